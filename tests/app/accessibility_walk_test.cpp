#include "app_fixture.h"
#include "dialogs/every_window.h"

#include "app/display_field.h"
#include "app/main_status_bar.h"
#include "app/measure_view.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace q720;
using namespace q720::test;

namespace {

// A control as a screen reader speaks it: its role, its name, the labels linked to it, the group
// box it stands in and its description. On Linux Qt names a list box by the item it shows, so a
// list box's name is only the one it was given.
struct Spoken {
    QString control; // which control: its class, object name and text, for the failure
    QString name;
    QString labels;
    QString group;
    QString description;
    int role = 0;

    QString Key() const {
        return QStringList{QString::number(role), name, labels, group, description}.join(u'|');
    }
};

QString TextOf(const QWidget& w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
        return edit->text();
    if (const auto* field = qobject_cast<const DisplayField*>(&w))
        return field->text();
    if (const auto* box = qobject_cast<const QComboBox*>(&w))
        return box->currentText();
    const QVariant text = w.property("text");
    return text.isValid() ? text.toString() : QString();
}

QString Describe(const QWidget& w) {
    return QStringLiteral("%1 '%2' \"%3\"")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(), TextOf(w));
}

QString GroupOf(QAccessibleInterface* control) {
    for (QAccessibleInterface* p = control->parent(); p; p = p->parent())
        if (p->role() == QAccessible::Grouping)
            return p->text(QAccessible::Name);
    return {};
}

// What a user reaches: every control Tab or a click can focus, and every field that shows a
// value, wherever a screen reader's review finds it. Hidden ones and other windows are left out.
void Collect(QAccessibleInterface* parent, std::vector<Spoken>& controls) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (!child || child->state().invisible)
            continue;
        auto* widget = qobject_cast<QWidget*>(child->object());
        if (!widget || widget->isWindow())
            continue;
        const bool valueField =
            child->role() == QAccessible::EditableText && child->state().readOnly;
        if (widget->focusPolicy() != Qt::NoFocus || valueField) {
            Spoken s;
            s.control = Describe(*widget);
            s.role = child->role();
            s.name = qobject_cast<QComboBox*>(widget) ? widget->accessibleName()
                                                      : child->text(QAccessible::Name);
            QStringList labels;
            for (const auto& [label, relation] : child->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            s.labels = labels.join(u", ");
            s.group = GroupOf(child);
            s.description = child->text(QAccessible::Description);
            controls.push_back(s);
            // A field that shows a value tells it.
            if (valueField) {
                EXPECT_EQ(child->text(QAccessible::Value), TextOf(*widget))
                    << s.control.toStdString();
            }
        }
        Collect(child, controls);
    }
}

// Fails naming each control that a screen reader could not name, and each two it would speak
// alike.
void ExpectEveryControlNamedApart(QWidget& window, const QString& where) {
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(root, nullptr);
    std::vector<Spoken> controls;
    Collect(root, controls);
    EXPECT_FALSE(controls.empty()) << where.toStdString();
    QHash<QString, QString> seen;
    for (const Spoken& c : controls) {
        EXPECT_FALSE(c.name.trimmed().isEmpty() && c.labels.trimmed().isEmpty())
            << where.toStdString() << ": " << c.control.toStdString()
            << " has neither a name nor a label";
        const QString key = c.Key();
        if (seen.contains(key))
            ADD_FAILURE() << where.toStdString() << ": " << c.control.toStdString() << " and "
                          << seen.value(key).toStdString() << " are spoken alike ("
                          << key.toStdString() << ")";
        else
            seen.insert(key, c.control);
    }
}

class EveryWindowSpoken : public ::testing::TestWithParam<WindowCase> {};

using MainWindowSpoken = AppTest;

} // namespace

TEST_P(EveryWindowSpoken, NamesEachControlApart) {
    WindowContext context;
    std::unique_ptr<QWidget> window = ShowWindow(GetParam(), context);
    ExpectEveryControlNamedApart(*window, QString::fromLatin1(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(, EveryWindowSpoken, ::testing::ValuesIn(EveryWindow()),
                         [](const auto& info) { return std::string(info.param.name); });

// The main window while it reads measure data, with the note of a read's changes.
TEST_F(MainWindowSpoken, NamesEachControlApartWhileReadingMeasureData) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    ASSERT_FALSE(Frame().View().FieldText(MeasureField::ActualValue).isEmpty());
    Frame().StatusBar().SetNote(QStringLiteral("The read changed 2 parameters"));
    ExpectEveryControlNamedApart(Frame(), QStringLiteral("main window"));
    // The form's fields are read by their labels, their values as they show them.
    QAccessibleInterface* actual = QAccessible::queryAccessibleInterface(
        Frame().View().FieldControl(MeasureField::ActualValue));
    EXPECT_EQ(actual->text(QAccessible::Name), "Actual Value");
    EXPECT_EQ(actual->text(QAccessible::Value),
              Frame().View().FieldText(MeasureField::ActualValue));
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_STOP));
}

// Qt's print preview, with the names this program gives what Qt leaves unnamed.
TEST_F(MainWindowSpoken, NamesEachControlOfThePrintPreviewApart) {
    ASSERT_TRUE(Start());
    bool walked = false;
    WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        ExpectEveryControlNamedApart(dialog, QStringLiteral("print preview"));
        walked = true;
        dialog.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(walked);
}

// The transmit and receive lights say what they are and whether they are lit, and still look
// as they did: their text shows only while lit.
TEST(IndicatorPanes, TellTheirNameAndState) {
    CMainStatusBar bar;
    bar.show();
    struct Light {
        int pane;
        const char* name;
        void (CMainStatusBar::*set)(bool);
        const char* text;
    };
    for (const Light& light :
         {Light{CMainStatusBar::Transmit, "Transmit (TXD)", &CMainStatusBar::SetTransmit, "TXD"},
          Light{CMainStatusBar::Receive, "Receive (RXD)", &CMainStatusBar::SetReceive, "RXD"}}) {
        auto* pane = bar.findChild<QLabel*>(QStringLiteral("pane%1").arg(light.pane));
        ASSERT_NE(pane, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(pane);
        EXPECT_EQ(spoken->text(QAccessible::Name), light.name);
        EXPECT_EQ(spoken->text(QAccessible::Description), "off");
        EXPECT_EQ(bar.PaneText(light.pane), "");
        (bar.*light.set)(true);
        EXPECT_EQ(spoken->text(QAccessible::Description), "on") << light.name;
        EXPECT_EQ(bar.PaneText(light.pane), light.text);
        (bar.*light.set)(false);
        EXPECT_EQ(spoken->text(QAccessible::Description), "off") << light.name;
        EXPECT_EQ(bar.PaneText(light.pane), "");
    }
}
