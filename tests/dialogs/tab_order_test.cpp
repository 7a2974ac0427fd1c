#include "comm/bench.h"
#include "dialog_controls.h"

#include "comm/device_commands.h"
#include "dialogs/analog_output_dialog.h"
#include "dialogs/calibration_dialog.h"
#include "dialogs/config_name_dialog.h"
#include "dialogs/device_info_dialog.h"
#include "dialogs/display_interval_dialog.h"
#include "dialogs/interface_dialog.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/output_calibration_dialog.h"
#include "dialogs/protection_dialog.h"
#include "dialogs/quartz_calibration_dialog.h"
#include "dialogs/relay_control_dialog.h"
#include "dialogs/sensor_calibration_dialog.h"
#include "dialogs/sensor_dialog.h"
#include "dialogs/serial_number_dialog.h"
#include "dialogs/system_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

using namespace q720;
using namespace q720::test;

namespace {

// What a dialog needs to live: the boxes it may show and, for the service dialogs, the
// simulated instrument in service mode.
struct Context {
    Context() { EXPECT_TRUE(CDeviceCommands(bench.seams).EnterServiceMode(0)); }
    Bench bench;
};

using Factory = std::function<std::unique_ptr<QDialog>(Context&)>;

template <class Dialog> Factory Configuration(std::function<void(CConfig&)> edit = {}) {
    return [edit](Context& c) {
        auto dialog = std::make_unique<Dialog>(c.bench.messages);
        CConfig config;
        if (edit)
            edit(config);
        dialog->Load(config);
        return dialog;
    };
}

QStringList Ids(std::initializer_list<int> ids) {
    QStringList names;
    for (int id : ids)
        names << QStringLiteral("control%1").arg(id);
    return names;
}

QStringList InterfaceOrder() {
    QStringList order{"portList"};
#ifndef Q_OS_WIN
    order += {"deviceList", "&Rescan"};
#endif
    return order + QStringList{"answerDelay", "OK", "Cancel"};
}

struct TabCase {
    const char* name;
    Factory open;
    // Every control Tab reaches, in layout order, and the one that has the focus on opening.
    QStringList order;
    QString initial;
};

const TabCase kCases[] = {
    {"System", Configuration<SystemDialog>(), Ids({514, 517, 522, 526, 1, 2}), "control514"},
    {"SensorActive", Configuration<SensorDialog>(), Ids({280, 281, 538, 541, 1, 2}), "control280"},
    // Passive below active: Tab into the group lands on the checked button wherever it is.
    {"SensorPassive", Configuration<SensorDialog>([](CConfig& c) { c.sensorType = 0; }),
     Ids({279, 281, 1, 2}), "control279"},
    {"SensorDigital", Configuration<SensorDialog>([](CConfig& c) { c.sensorInput = 1; }),
     Ids({282, 538, 541, 1, 2}), "control282"},
    {"AnalogOutput", Configuration<AnalogOutputDialog>(), Ids({547, 549, 551, 511, 1, 2}),
     "control547"},
    {"Limits", Configuration<LimitsDialog>(), Ids({569, 573, 561, 565, 570, 574, 562, 566, 1, 2}),
     "control569"},
    {"RelayControl", Configuration<RelayControlDialog>(), Ids({611, 613, 617, 619, 626, 628, 1, 2}),
     "control611"},
    // Down the left column of items, then down the right one, then the pass number below.
    {"Protection", Configuration<ProtectionDialog>(),
     Ids({641, 642, 643, 644, 645, 646, 647, 648, 649}) +
         Ids({650, 651, 652, 653, 654, 655, 656, 657, 658}) + Ids({660, 1, 2}),
     "control641"},
    {"ConfigurationName", Configuration<ConfigNameDialog>(), Ids({677, 1, 2}), "control677"},
    {"Interface",
     [](Context&) { return std::make_unique<InterfaceDialog>(1, InterfaceDialog::DeviceOf{}); },
     InterfaceOrder(), "portList"},
    {"DisplayInterval",
     [](Context&) { return std::make_unique<DisplayIntervalDialog>(2500); },
     {"intervalList", "OK", "Cancel"},
     "intervalList"},
    {"SerialNumber",
     [](Context& c) { return std::make_unique<SerialNumberDialog>(c.bench.messages); },
     Ids({675, 1, 2}), "control675"},
    // The current output's rows; the voltage rows, "Kalibration..." and "Speichern" are
    // disabled.
    {"Calibration",
     [](Context& c) {
         return std::make_unique<CalibrationDialog>(
             c.bench.seams, SelectionFromValues({100, 3000, -120, 0, 45, 890}, false, 0));
     },
     Ids({720, 264, 721, 265, 724, 268, 725, 269, 726, 270, 2, 9}), "control720"},
    // Entering the calibration value enables "+1" and "Kalibration OK"; "-1" stays off at 0.
    {"OutputCalibration",
     [](Context& c) {
         return std::make_unique<OutputCalibrationDialog>(
             c.bench.seams, CalibrationItem::CurrentStart, false, 0, 100, 3000);
     },
     Ids({174, 273, 205, 1, 2}), "control174"},
    {"QuartzCalibration",
     [](Context& c) { return std::make_unique<QuartzCalibrationDialog>(c.bench.seams, 0); },
     Ids({174, 176, 2}), "control174"},
    {"SensorCalibration",
     [](Context& c) {
         return std::make_unique<SensorCalibrationDialog>(c.bench.seams,
                                                          CalibrationItem::SensorStart, 0);
     },
     Ids({177, 175, 176, 2}), "control175"},
    {"DeviceInformation",
     [](Context& c) { return std::make_unique<DeviceInfoDialog>(c.bench.seams); },
     Ids({673, 674, 675, 676, 677, 1}), "control673"},
};

// The control as the table names it: a spin box's inner edit by its spin box, a button without
// a name by its text.
QString NameOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
    }
    return QStringLiteral("(none)");
}

// The controls the focus visits from the current one on with real key presses, until it comes
// back round.
QStringList Walk(Qt::KeyboardModifiers modifiers) {
    QWidget* start = QApplication::focusWidget();
    QStringList visited{NameOf(start)};
    for (int n = 0; n < 40; ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        if (QApplication::focusWidget() == start)
            break;
        visited << NameOf(QApplication::focusWidget());
    }
    return visited;
}

// `order` as a round that starts at `first`.
QStringList From(const QStringList& order, const QString& first) {
    const qsizetype at = order.indexOf(first);
    if (at < 0)
        return order;
    return order.mid(at) + order.first(at);
}

const TabCase& CaseNamed(std::string_view name) {
    return *std::find_if(std::begin(kCases), std::end(kCases),
                         [name](const TabCase& c) { return c.name == name; });
}

std::unique_ptr<QDialog> Show(const TabCase& c, Context& context) {
    std::unique_ptr<QDialog> dialog = c.open(context);
    dialog->show();
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
}

class TabOrder : public ::testing::TestWithParam<TabCase> {};

} // namespace

TEST_P(TabOrder, FollowsTheLayoutBothWaysFromTheFirstFocus) {
    const TabCase& c = GetParam();
    Context context;
    std::unique_ptr<QDialog> dialog = Show(c, context);
    ASSERT_EQ(NameOf(QApplication::focusWidget()), c.initial);

    const QStringList forward = From(c.order, c.initial);
    EXPECT_EQ(Walk(Qt::NoModifier), forward);
    QStringList backward = From(c.order, c.initial);
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(Walk(Qt::ShiftModifier), backward);
}

INSTANTIATE_TEST_SUITE_P(, TabOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The checked button is the group's stop even when it changed while the other had the focus:
// choosing digital makes the sensor active, and back on analog Tab returns to "Sensor active",
// not to "Sensor passive" that had the focus first.
TEST(SensorDialogTab, EntersARadioGroupAtItsCheckedButton) {
    Context context;
    std::unique_ptr<QDialog> dialog = Show(CaseNamed("SensorPassive"), context);
    ASSERT_EQ(NameOf(QApplication::focusWidget()), "control279");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(NameOf(QApplication::focusWidget()), "control281");

    // The arrows move within the group and check as they go.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(RadioOf(*dialog, 282)->isChecked());
    ASSERT_TRUE(RadioOf(*dialog, 280)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    ASSERT_TRUE(RadioOf(*dialog, 281)->isChecked());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(NameOf(QApplication::focusWidget()), "control280");
    EXPECT_EQ(Walk(Qt::NoModifier), Ids({280, 281, 538, 541, 1, 2}));
}
