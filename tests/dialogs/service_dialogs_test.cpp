/*
 * Exercises the service dialogs against a simulated instrument: serial number entry, output,
 * quartz and sensor calibration, the calibration list that runs them, and the two main-window
 * service commands. Most tests build a bench, or a ServiceBench that first puts the simulated
 * device into service mode, construct a dialog on its seams, show it so focus and keys work, then
 * drive controls by numeric id. They check the device's output override and the recorded message
 * boxes. Each action that shows a box is preceded by messages.Expect with the answer that box
 * gets. CalibrationDialog tests swap in lambdas for the item runner and the saver, so order and
 * state are checked without nested dialogs.
 */
#include "app_fixture.h"
#include "comm/bench.h"
#include "dialog_controls.h"
#include "history/history_store.h"

#include "comm/device_commands.h"
#include "dialogs/calibration_dialog.h"
#include "dialogs/output_calibration_dialog.h"
#include "dialogs/quartz_calibration_dialog.h"
#include "dialogs/sensor_calibration_dialog.h"
#include "dialogs/serial_number_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <tuple>

using namespace q720;
using namespace q720::test;

namespace {

using Item = CalibrationItem;

// Key clicks and focus checks need the dialog to be the active window, so this waits for
// activation and records a failed expectation if it never comes.
void Show(QWidget& dialog) {
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// In these tests id 1 accepts a dialog and id 2 cancels it, as the accepted and rejected results
// below show.
QPushButton* Button(QWidget& dialog, int id) {
    return Find<QPushButton>(dialog, id);
}

// The simulated instrument in service mode, as the calibration service leaves it for its
// dialogs.
struct ServiceBench : Bench {
    // Service mode is entered once here, so every dialog built on this bench starts with the
    // device already in it; a refusal is reported as a failed expectation, not an abort.
    explicit ServiceBench(sim::DeviceSettings settings = {}) : Bench(std::move(settings)) {
        CDeviceCommands commands(seams);
        EXPECT_TRUE(commands.EnterServiceMode(0));
    }
};

TEST(SerialNumberDialog, KeepsToEightDigitsAndNormalisesOnLeaving) {
    MessageRecorder messages;
    SerialNumberDialog dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), "Service  < Serial Number >");
    dialog.SetText("12345678");
    Show(dialog);

    messages.Expect(BoxAnswer::Ok);
    // Nine digits are typed into a field that holds eight: the ninth is refused, the text stays
    // "12345678", and exactly one Ok box explains why.
    Type(dialog, 675, "123456789");
    EXPECT_EQ(dialog.Text(), "12345678");
    ASSERT_EQ(messages.Lines().size(), 1U);
    EXPECT_EQ(messages.Lines()[0],
              "Invalid Input  < Serial Number >: Maximum 8 digits are allowed !");

    // Normalising happens when the field loses focus: Tab strips "0012345" to "12345", and an
    // emptied field becomes "0".
    for (const auto& [typed, left] : {std::pair{"0012345", "12345"}, std::pair{"", "0"}}) {
        Type(dialog, 675, typed);
        QTest::keyClick(EditOf(dialog, 675), Qt::Key_Tab);
        EXPECT_EQ(dialog.Text(), left) << typed;
    }
    // Enter confirms while the field still has the focus: the zeros stay.
    Type(dialog, 675, "0012345");
    QTest::keyClick(EditOf(dialog, 675), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Text(), "0012345");
}

// The dialog checks a typed measurement against a window before it shows a value. Steps of one
// then move the output, and closing sets the output to 0.
TEST(OutputCalibrationDialog, DrivesTheOutputAndComputesTheValue) {
    ServiceBench b;
    auto dialog =
        std::make_unique<OutputCalibrationDialog>(b.seams, Item::CurrentStart, false, 0, 100, 3000);
    EXPECT_EQ(dialog->windowTitle(), "Kalibration  < Stromausgang Startwert >");
    EXPECT_TRUE(ControlText(Find<QWidget>(*dialog, 203)).contains("(Messbereich: 0.5 V) ."));
    Show(*dialog);
    // Showing the dialog already drives the output to the start point's nominal value, 680.
    EXPECT_EQ(b.device.OutputOverride(), 680);
    // Accept, the calculate button 175 and the +1/-1 buttons 205 and 206 all wait for a
    // measurement.
    for (int id : {1, 175, 205, 206})
        EXPECT_FALSE(Button(*dialog, id)->isEnabled()) << id;

    // 0.174 lies just under the window's lower bound of 0.175 V, so it is refused below.
    Type(*dialog, 174, "0.174");
    EXPECT_TRUE(Button(*dialog, 175)->isEnabled());
    {
        b.messages.Expect(BoxAnswer::Ok);
        Button(*dialog, 175)->click();
        ASSERT_EQ(b.messages.Lines().size(), 1U);
        EXPECT_EQ(b.messages.Lines()[0],
                  "Kalibration  < Stromausgang Startwert >: Der Stromausgang kann nicht "
                  "kalibriert werden !\nDer Messwert muss im Bereich von 0.175 ... 0.225 V "
                  "liegen !");
        EXPECT_EQ(b.messages.Beeps().back(), BeepKind::Information);
        // A refused measurement leaves the computed value at "0".
        EXPECT_EQ(EditOf(*dialog, 273)->text(), "0");
    }

    // 0.2 lies inside the window 0.175 ... 0.225, so the value 680 is shown, and accept is enabled
    // and focused for Enter.
    Type(*dialog, 174, "0.2");
    Button(*dialog, 175)->click();
    EXPECT_EQ(EditOf(*dialog, 273)->text(), "680");
    EXPECT_TRUE(Button(*dialog, 1)->isEnabled());
    EXPECT_TRUE(Button(*dialog, 1)->hasFocus());
    // Each step is sent to the device at once: +1 takes 680 to 681.
    Button(*dialog, 205)->click();
    EXPECT_EQ(b.device.OutputOverride(), 681);
    // Two -1 clicks go 681, 680, 679; Value() and the device both follow the field.
    Button(*dialog, 206)->click();
    Button(*dialog, 206)->click();
    EXPECT_EQ(dialog->Value(), 679);
    EXPECT_EQ(b.device.OutputOverride(), 679);

    Button(*dialog, 1)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(b.device.OutputOverride(), 0) << "closing drives the output to 0";
    // Only the one refusal box was shown during the whole run.
    EXPECT_EQ(b.messages.Boxes().size(), 1U);
}

// The value is kept in 0 ... 4095: a step that reaches an end disables its own button. The other
// buttons stay usable, and the device follows each step.
TEST(OutputCalibrationDialog, StepsStopAtTheConverterRange) {
    ServiceBench b;
    OutputCalibrationDialog dialog(b.seams, Item::CurrentEnd, false, 0, 100, 3000);
    Show(dialog);
    EXPECT_EQ(b.device.OutputOverride(), 3000);
    struct Case {
        const char* typed;
        int button;
        const char* after;
        int disabled;
    };
    // 4094 plus one gives 4095 and disables +1; 1 minus one gives 0 and disables -1.
    for (const Case& c : {Case{"4094", 205, "4095", 205}, Case{"1", 206, "0", 206}}) {
        Type(dialog, 273, c.typed);
        Button(dialog, c.button)->click();
        EXPECT_EQ(EditOf(dialog, 273)->text(), c.after);
        EXPECT_FALSE(Button(dialog, c.disabled)->isEnabled());
        EXPECT_TRUE(Button(dialog, 1)->isEnabled());
        EXPECT_EQ(b.device.OutputOverride(), QString(c.after).toInt());
    }

    // A typed 40950 is never sent: the output stays at 4095.
    Type(dialog, 273, "4095");
    b.messages.Expect(BoxAnswer::Ok);
    // Appending one key turns 4095 into 40950. The box is shown, the device keeps 4095, and both
    // accept and +1 are disabled.
    QTest::keyClicks(EditOf(dialog, 273), "0");
    EXPECT_EQ(b.device.OutputOverride(), 4095);
    ASSERT_EQ(b.messages.Boxes().size(), 1U);
    EXPECT_TRUE(b.messages.Boxes()[0].text.startsWith("The value 40950 can't be sent to Q720"));
    EXPECT_FALSE(Button(dialog, 1)->isEnabled());
    EXPECT_FALSE(Button(dialog, 205)->isEnabled());
    // Confirmed all the same (Enter reaches no disabled button): the range rule keeps it open.
    b.messages.Expect(BoxAnswer::Ok);
    // accept() is called directly to bypass the disabled button. The range check still refuses and
    // keeps the dialog open, adding the second message line.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(b.messages.Lines().size(), 2U);
    EXPECT_EQ(b.messages.Lines()[1], "Invalid Input  < Kalibrierwert >: The input value must be "
                                     "within the range\n0 ... 4095 !");

    // Rejecting also sets the output back to 0.
    dialog.reject();
    EXPECT_EQ(b.device.OutputOverride(), 0);
}

// On model code 720U the voltage start point is driven to 1128. Its window is printed with four
// decimals: 1.99 lies below 1.9975 and is refused.
TEST(OutputCalibrationDialog, VoltageWindowWithFourDecimals) {
    sim::DeviceSettings settings;
    settings.modelCode = "720U";
    ServiceBench b(settings);
    OutputCalibrationDialog dialog(b.seams, Item::VoltageStart, true, 0, 410, 4000);
    Show(dialog);
    EXPECT_EQ(b.device.OutputOverride(), 1128);
    Type(dialog, 174, "1.99");
    b.messages.Expect(BoxAnswer::Ok);
    Button(dialog, 175)->click();
    ASSERT_EQ(b.messages.Boxes().size(), 1U);
    EXPECT_EQ(b.messages.Boxes()[0].caption, "Kalibration  < Spannungsausgang Startwert >");
    EXPECT_EQ(b.messages.Boxes()[0].text,
              "Der Spannungsausgang kann nicht kalibriert werden !\nDer Messwert muss im "
              "Bereich von 1.9975 ... 2.0025 V liegen !");
}

// With the output driven to 2047, a measurement inside 1940 ... 1965 Hz yields a whole correction.
// A measurement outside it is refused and keeps the previous one.
TEST(QuartzCalibrationDialog, ComputesTheCorrectionWithinTheWindow) {
    ServiceBench b;
    QuartzCalibrationDialog dialog(b.seams, 0);
    EXPECT_EQ(dialog.windowTitle(), "Kalibration  < Quarzfrequenz >");
    Show(dialog);
    EXPECT_EQ(b.device.OutputOverride(), 2047);
    EXPECT_FALSE(Button(dialog, 1)->isEnabled());
    for (const auto& [measured, value] :
         // Computed as -99.99999999990905: a whole -100, not -98.
         {std::pair{"1950.0", "2500"}, std::pair{"1952.6", "-100"}}) {
        // 1950.0 gives 2500 and 1952.6 gives -100; each enables accept.
        Type(dialog, 174, measured);
        Button(dialog, 175)->click();
        EXPECT_EQ(EditOf(dialog, 176)->text(), value);
        EXPECT_TRUE(Button(dialog, 1)->isEnabled());
    }
    // 1939 lies under the lower bound of 1940, so the box is shown and the earlier -100 stays as
    // the dialog's value.
    Type(dialog, 174, "1939");
    b.messages.Expect(BoxAnswer::Ok);
    Button(dialog, 175)->click();
    ASSERT_EQ(b.messages.Lines().size(), 1U);
    EXPECT_EQ(b.messages.Lines()[0],
              "Kalibration  < Quarzfrequenz >: Die Quarzfrequenz kann nicht kalibriert werden "
              "!\nDer Messwert muss im Bereich von 1940.000 ... 1965.000 Hz liegen !");
    EXPECT_EQ(dialog.Value(), -100);
    // The correction can only be computed, never typed.
    EXPECT_TRUE(EditOf(dialog, 176)->isReadOnly());
}

// Inside the window, yet beyond the four characters the instrument keeps the correction in.
TEST(QuartzCalibrationDialog, RefusesACorrectionTheInstrumentCannotHold) {
    struct Case {
        const char* measured;
        const char* value; // shown; empty when refused
    };
    // Every case stays inside 1940 ... 1965 Hz, but only 1942.501 ... 1953.499 gives a correction
    // that fits: 1953.499 gives -999 and 1942.501 gives 9999. The bounds 1942.5 and 1953.5, and
    // 1960, are refused.
    for (const Case& c : {Case{"1953.5", ""}, Case{"1942.5", ""}, Case{"1960", ""},
                          Case{"1953.499", "-999"}, Case{"1942.501", "9999"}}) {
        SCOPED_TRACE(c.measured);
        // A fresh bench per case keeps each case's box count starting at zero.
        ServiceBench b;
        QuartzCalibrationDialog dialog(b.seams, 0);
        Show(dialog);
        Type(dialog, 174, c.measured);
        // An empty expected value marks a case that must be refused, with an empty field, accept
        // disabled and no Value().
        const bool refused = QString(c.value).isEmpty();
        if (refused)
            b.messages.Expect(BoxAnswer::Ok);
        Button(dialog, 175)->click();
        EXPECT_EQ(EditOf(dialog, 176)->text(), c.value);
        EXPECT_EQ(Button(dialog, 1)->isEnabled(), !refused);
        EXPECT_EQ(dialog.Value().has_value(), !refused);
        if (refused) {
            ASSERT_EQ(b.messages.Boxes().size(), 1U);
            EXPECT_EQ(b.messages.Boxes()[0].caption, "Kalibration  < Quarzfrequenz >");
            EXPECT_TRUE(b.messages.Boxes()[0].text.endsWith(
                "passt nicht ins Q720 !\nDer Messwert muss im Bereich von 1942.501 ... "
                "1953.499 Hz liegen !"))
                << b.messages.Boxes()[0].text.toStdString();
        }
    }
}

TEST(SensorCalibrationDialog, AcceptsOnlyAValueInTheItemsRange) {
    // Ten readings of 999: the mean 999 suits the end point, not the start point.
    sim::DeviceSettings settings;
    // The sixth value, 999, is the simulated reading, so every reading below averages to 999.
    settings.calibrationValues = {410, 4000, -120, 0, 45, 999};
    ServiceBench b(settings);
    struct Case {
        Item item;
        const char* setValue;
        bool accepted;
    };
    for (const Case& c :
         {Case{Item::SensorEnd, "27", true}, Case{Item::SensorStart, "0.5", false}}) {
        SensorCalibrationDialog dialog(b.seams, c.item, 0);
        Show(dialog);
        EXPECT_EQ(EditOf(dialog, 177)->text(), c.setValue);
        EXPECT_FALSE(Button(dialog, 1)->isEnabled());
        Button(dialog, 175)->click();
        EXPECT_EQ(EditOf(dialog, 176)->text(), "999");
        EXPECT_EQ(Button(dialog, 1)->isEnabled(), c.accepted);
    }

    // A failed reading: its message, no value, and no "Kalibration OK".
    SensorCalibrationDialog dialog(b.seams, Item::SensorEnd, 0);
    Show(dialog);
    Button(dialog, 175)->click();
    EXPECT_TRUE(Button(dialog, 1)->isEnabled());
    // A device-error fault is queued on the simulated device, so the next reading fails. It must
    // clear the earlier good value rather than keep it.
    b.device.AddFault({sim::FaultKind::DeviceError, '0', 1, 0x0A, 3});
    b.messages.Expect(BoxAnswer::Ok);
    Button(dialog, 175)->click();
    EXPECT_EQ(EditOf(dialog, 176)->text(), "");
    EXPECT_FALSE(Button(dialog, 1)->isEnabled());
    EXPECT_EQ(dialog.Value(), std::nullopt);
    EXPECT_EQ(b.messages.Boxes().size(), 1U);
}

// Six calibration values plus the output type. The third, -120, is the quartz correction shown in
// control 268; the saved array below has it at the same place.
CalibrationSelection Selection(bool voltage) {
    return SelectionFromValues({100, 3000, -120, 0, 45, 890}, voltage, 0);
}

// Only the rows of the instrument's output type are usable. The quartz and sensor rows always are,
// and nothing can be run or saved until a box is checked.
TEST(CalibrationDialog, RowsOfTheInstrumentsOutputType) {
    for (bool voltage : {false, true}) {
        SCOPED_TRACE(voltage);
        Bench b;
        CalibrationDialog dialog(b.seams, Selection(voltage));
        EXPECT_EQ(dialog.windowTitle(), "Kalibration Q720");
        for (int i = 0; i < 4; ++i) {
            // Rows 0 and 1 are the current output's start and end, rows 2 and 3 the voltage
            // output's; for voltage true, own holds for i 2 and 3.
            const bool own = (i >= 2) == voltage;
            EXPECT_EQ(Find<QCheckBox>(dialog, 720 + i)->isEnabled(), own) << i;
            EXPECT_EQ(EditOf(dialog, 264 + i)->isEnabled(), own) << i;
            // Odd rows are end points showing 3000, even rows start points showing 680; foreign
            // rows stay empty.
            EXPECT_EQ(EditOf(dialog, 264 + i)->text(), own ? (i % 2 ? "3000" : "680") : "");
        }
        for (int id : {724, 725, 726})
            EXPECT_TRUE(Find<QCheckBox>(dialog, id)->isEnabled());
        EXPECT_EQ(EditOf(dialog, 268)->text(), "-120");
        EXPECT_EQ(ControlText(Find<QWidget>(dialog, 726)), "Sensorstrom Endwert");
        EXPECT_FALSE(Button(dialog, 729)->isEnabled());
        EXPECT_FALSE(Button(dialog, 1)->isEnabled());
        EXPECT_EQ(ControlText(Button(dialog, 1)), "Speichern");
    }
}

// Items run in the dialog's order, whatever the click order. An item that yields a value is
// unchecked, even an unchanged one, and a cancelled item stays checked.
TEST(CalibrationDialog, RunsTheCheckedItemsInOrder) {
    Bench b;
    CalibrationDialog dialog(b.seams, Selection(false));
    Show(dialog);
    std::vector<Item> run;
    dialog.SetItemRunner([&run](Item item, const CalibrationSelection&) -> std::optional<int64_t> {
        run.push_back(item);
        switch (item) {
        case Item::CurrentStart:
            return 700;
        case Item::SensorEnd:
            return 890; // the value it had
        default:
            return std::nullopt; // cancelled
        }
    });
    // Clicked from the bottom up: SensorEnd, Quartz, CurrentStart.
    for (int id : {726, 724, 720})
        Find<QCheckBox>(dialog, id)->click();
    EXPECT_TRUE(Button(dialog, 729)->isEnabled());
    Button(dialog, 729)->click();

    EXPECT_EQ(run, (std::vector<Item>{Item::CurrentStart, Item::Quartz, Item::SensorEnd}));
    EXPECT_FALSE(Find<QCheckBox>(dialog, 720)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, 724)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, 726)->isChecked());
    EXPECT_EQ(EditOf(dialog, 264)->text(), "700");
    EXPECT_TRUE(dialog.Selection().changed);
    EXPECT_TRUE(dialog.Selection().outputRecalibrated);
    EXPECT_TRUE(Button(dialog, 1)->isEnabled());
    EXPECT_TRUE(Button(dialog, 1)->hasFocus());
    EXPECT_TRUE(Button(dialog, 729)->isEnabled()) << "the quartz is still checked";

    // Abbrechen asks first; No keeps the dialog open on "Speichern".
    b.messages.Expect(BoxAnswer::No);
    Button(dialog, 2)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Button(dialog, 1)->hasFocus());
    ASSERT_EQ(b.messages.Boxes().size(), 1U);
    EXPECT_EQ(b.messages.Boxes()[0].caption, "Kalibration Q720");
    EXPECT_EQ(b.messages.Boxes()[0].icon, BoxIcon::Question);
    EXPECT_TRUE(b.messages.Boxes()[0].text.startsWith("Sie haben neue Kalibrierwerte ermittelt"));
    b.messages.Expect(BoxAnswer::Yes);
    Button(dialog, 2)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A saver that fails leaves the dialog open with the new value and Speichern focused. A second
// click sends the same value again and closes accepted.
TEST(CalibrationDialog, AFailedSaveKeepsTheValuesForAnotherTry) {
    Bench b;
    CalibrationDialog dialog(b.seams, Selection(false));
    std::vector<int32_t> sent;
    dialog.SetSaver([&sent](const CalibrationSelection& s) {
        sent.push_back(s.quartz);
        return sent.size() > 1; // the first save fails
    });
    dialog.SetItemRunner([](Item, const CalibrationSelection&) { return int64_t{2500}; });
    Show(dialog);
    Find<QCheckBox>(dialog, 724)->click();
    Button(dialog, 729)->click();
    Button(dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(EditOf(dialog, 268)->text(), "2500");
    EXPECT_TRUE(Button(dialog, 1)->isEnabled());
    EXPECT_TRUE(Button(dialog, 1)->hasFocus());
    Button(dialog, 1)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sent, (std::vector<int32_t>{2500, 2500}));
}

// A run that gives back the stored -120 counts as no change. Speichern stays disabled, the quartz
// row is unchecked so Kalibration is disabled, and Cancel closes with no question, since none is
// expected.
TEST(CalibrationDialog, SameValuesAreNoChange) {
    Bench b;
    CalibrationDialog dialog(b.seams, Selection(false));
    Show(dialog);
    dialog.SetItemRunner([](Item, const CalibrationSelection&) { return int64_t{-120}; });
    Find<QCheckBox>(dialog, 724)->click();
    Button(dialog, 729)->click();
    EXPECT_FALSE(dialog.Selection().changed);
    EXPECT_FALSE(Button(dialog, 1)->isEnabled());
    EXPECT_FALSE(Button(dialog, 729)->isEnabled());
    Button(dialog, 2)->click(); // no question
    EXPECT_FALSE(dialog.isVisible());
}

// The output items get the output's zero point and full scale, the voltage items as the current
// items: the end point's nominal value is the end point itself.
TEST(CalibrationDialog, OutputItemsWorkFromZeroAndFullScale) {
    // Each output item's nominal value is 680 for a start point and 3000 for an end point, for
    // current and voltage alike.
    for (const auto& [item, voltage, nominal] :
         {std::tuple{Item::CurrentStart, false, 680}, std::tuple{Item::CurrentEnd, false, 3000},
          std::tuple{Item::VoltageStart, true, 680}, std::tuple{Item::VoltageEnd, true, 3000}}) {
        ServiceBench b;
        int64_t shown = -1;
        // The handler runs once the modal dialog opens; rejecting it makes RunItemDialog return no
        // value and set the output back to 0.
        WhenModal<OutputCalibrationDialog>([&shown](OutputCalibrationDialog& dialog) {
            shown = dialog.NominalValue();
            dialog.reject();
        });
        EXPECT_EQ(CalibrationDialog::RunItemDialog(b.seams, item, Selection(voltage), nullptr),
                  std::nullopt);
        EXPECT_EQ(shown, nominal) << static_cast<int>(item);
        EXPECT_EQ(b.device.OutputOverride(), 0);
    }
}

// The history check opens the database named in the Settings/HistoryDatabase setting, the same one
// the main window writes to.
class ServiceCommand : public AppTest {
protected:
    std::vector<HistoryRecord> HistoryRecords() {
        HistoryStore store;
        EXPECT_TRUE(store.Open(settings->Value("Settings", "HistoryDatabase").toString()));
        // A failed listing yields an empty list, so the size assertion catches it.
        return store.List().value_or(std::vector<HistoryRecord>{});
    }
};

// The command runs only with the Service/PW-SerialNumber setting set before Start. An accepted
// 4711 reaches the document, the device's stored service data and one SerialNumberChange history
// record, with no box.
TEST_F(ServiceCommand, SerialNumberThroughTheMainWindow) {
    ConnectInstrument();
    Set("Service", "PW-SerialNumber", "5550193827004");
    ASSERT_TRUE(Start());
    // Registered before RunCommand, since the modal dialog blocks until the handler closes it.
    WhenModal<SerialNumberDialog>([](SerialNumberDialog& dialog) {
        EXPECT_EQ(dialog.Text(), "12345678");
        dialog.SetText("4711");
        dialog.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SERVICE_SERIAL_NUMBER));
    EXPECT_EQ(Doc().DeviceInfo().serialNumber, 4711);
    EXPECT_EQ(
        instrument->WithDevice([](sim::Q720Device& d) { return d.StoredService().serialNumber; }),
        4711);
    EXPECT_TRUE(messages.Boxes().empty());
    const std::vector<HistoryRecord> records = HistoryRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].operation, HistoryOperation::SerialNumberChange);
    EXPECT_EQ(records[0].serialNumber, 4711);
}

// Checking the quartz and running it through the nested dialog gives 2500, as in the quartz test.
// Saving stores it as the third value, sets today's calibration date and writes one
// CalibrationSave record.
TEST_F(ServiceCommand, CalibrationThroughTheMainWindow) {
    ConnectInstrument();
    Set("Service", "PW-Calibration", "5550284716004");
    ASSERT_TRUE(Start());
    WhenModal<CalibrationDialog>([](CalibrationDialog& dialog) {
        dialog.Box(Item::Quartz)->click();
        // The nested handler must be registered before 729 opens the quartz dialog.
        WhenModal<QuartzCalibrationDialog>([](QuartzCalibrationDialog& quartz) {
            Type(quartz, 174, "1950");
            Button(quartz, 175)->click();
            Button(quartz, 1)->click();
        });
        Button(dialog, 729)->click();
        Button(dialog, 1)->click();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SERVICE_CALIBRATION));
    const auto stored = instrument->WithDevice(
        [](sim::Q720Device& d) { return d.StoredService().calibrationValues; });
    EXPECT_EQ(stored, (std::array<int32_t, 6>{410, 4000, 2500, 0, 45, 890}));
    EXPECT_EQ(Doc().DeviceInfo().calibrationDate,
              QDate::currentDate().toString("dd.MM.yyyy").toLatin1());
    EXPECT_TRUE(messages.Boxes().empty());
    const std::vector<HistoryRecord> records = HistoryRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].operation, HistoryOperation::CalibrationSave);
}

} // namespace
