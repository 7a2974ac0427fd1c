/*
 * Tests the System and Configuration Name dialogs on their own and through the desktop commands
 * that open them. Dialog tests build a dialog over a MessageRecorder, type into controls found by
 * numeric id, and read back texts, enabled states, list items and the recorded boxes; the
 * parameterised cases check that a rejected keystroke brings a box and is removed again. Two tests
 * use the real QtUserMessages and reach the modal box from a zero-delay timer that runs inside its
 * event loop. The ConfigCommand fixture prepares the document's CConfig, registers a handler for
 * the next modal dialog with WhenModal, runs the command, then checks stored values, change
 * counters and the modified state.
 */
#include "app_fixture.h"
#include "dialog_controls.h"

#include "app/qt_user_messages.h"
#include "app/single_document.h"
#include "dialogs/config_name_dialog.h"
#include "dialogs/system_dialog.h"
#include "entry/entry_errors.h"
#include "model/config_fields.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <memory>
#include <tuple>

using namespace q720;
using namespace q720::test;

namespace {

using ConfigCommand = AppTest;

} // namespace

TEST(SystemDialog, ShowsItsControlsTextsAndItems) {
    MessageRecorder messages;
    SystemDialog dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), "Configuration  < System >");
    const std::pair<int, const char*> texts[] = {
        {513, "Machine Factor"},
        {515, "Calculate..."},
        {516, "Fix Time"},
        {518, "Q720 Display"},
        {519, "Display while normal operation"},
        {521, "Minimal displayed Actual Value"},
        {524, "Alarm Definition "},
        {525, "Global Alarm"},
        {1, "OK"},
        {2, "Cancel"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(ControlText(dialog.Control(id)), text) << id;
    // Controls 515, 519 and 520 start disabled, while the edits and lists that hold parameters are
    // enabled.
    for (int id : {515, 519, 520})
        EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    for (int id : {514, 517, 521, 522, 525, 526})
        EXPECT_TRUE(dialog.Control(id)->isEnabled()) << id;
    // OK is the default button, so Enter accepts.
    EXPECT_TRUE(Find<QPushButton>(dialog, 1)->isDefault());
    // List 517 has eleven items, and its index is stored as the fix time code, as
    // OkStoresEditsAndPicks shows with index 10.
    EXPECT_EQ(Items(Find<QComboBox>(dialog, 517)),
              (QStringList{"2 ms", "5 ms", "10 ms", "20 ms", "50 ms", "100 ms", "200 ms", "500 ms",
                           "1 s", "2 s", "5 s"}));
    EXPECT_EQ(Items(Find<QComboBox>(dialog, 520)),
              (QStringList{"Actual Value", "Analog Output Value", "Relay Status",
                           "Maximum Actual Value", "% Difference", "Acceleration"}));
    EXPECT_EQ(Items(Find<QComboBox>(dialog, 526)),
              (QStringList{"ONLY System Error", "System Error OR Sensor Monitoring"}));
}

TEST(ConfigNameDialog, ShowsItsControls) {
    MessageRecorder messages;
    ConfigNameDialog dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), "Configuration  < Configuration Name >");
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    // The dialog holds exactly one label.
    EXPECT_EQ(labels, QStringList{"Configuration Name"});
    EXPECT_NE(EditOf(dialog, 677), nullptr);
    EXPECT_TRUE(Find<QPushButton>(dialog, 1)->isDefault());
}

namespace {
// Each case types a text into one control and expects either a box with the given caption and
// text, or no box when both are null, and then the text left in the field: 1.23456 ends as 1.2345,
// 1E13 as 1E1, and ABCDEFGHI as its first eight characters.
constexpr KeystrokeCase kKeystrokeCases[] = {
    {"SixthMantissaDigit", 512, 514, "1.23456", "Invalid Input  < Machine Factor >",
     "Maximum 5 mantissa digits are allowed !", "1.2345"},
    {"ExponentTooLarge", 512, 522, "1E13", "Invalid Input  < Minimal displayed Actual Value >",
     "The exponent input value must be within the range\n-12 ... +12  !", "1E1"},
    {"SmallFactorPasses", 512, 514, "0.00001", nullptr, nullptr, "0.00001"},
    {"NameTooLong", 728, 677, "ABCDEFGHI", "Invalid Input  < Configuration Name >",
     "Too many characters entered!", "ABCDEFGH"},
    {"BlankInName", 728, 677, "A B", "Invalid Input  < Configuration Name >",
     "An unacceptable character has been entered !", "AB"},
    {"NameWithDashAndUnderscore", 728, 677, "Line_2-A", nullptr, nullptr, "Line_2-A"},
};
class DialogKeystroke : public ::testing::TestWithParam<KeystrokeCase> {};
} // namespace

TEST_P(DialogKeystroke, BoxThenTheCharacterIsRemoved) {
    RunKeystrokeCase(GetParam());
}

// The empty prefix leaves the suite name as it is, and each case is named by its own name field.
INSTANTIATE_TEST_SUITE_P(, DialogKeystroke, ::testing::ValuesIn(kKeystrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemDialog, OutOfRangeOnOkKeepsTheDialogOpenWithTheFocusInTheField) {
    MessageRecorder messages;
    auto dialog = Open<SystemDialog>(messages);
    QLineEdit* factor = EditOf(*dialog, 514);
    factor->clear();
    // 1E-8 passes the keystroke rule but lies below 1.0000E-07, so it is caught only when OK is
    // pressed.
    QTest::keyClicks(factor, QStringLiteral("1E-8"));
    // The focus is moved away first to show that the failed OK puts it back into the offending
    // field.
    EditOf(*dialog, 522)->setFocus();
    messages.Expect(BoxAnswer::Ok);
    Click(*dialog, 1);
    ASSERT_EQ(messages.Lines().size(), 1u);
    // Recorded lines join the caption and the text with ": ".
    EXPECT_EQ(messages.Lines()[0], "Invalid Input  < Machine Factor >: The input value must be "
                                   "within the range\n1.0000E-07 ... 9.9999E+07 !");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->focusWidget(), factor);

    // The smallest factor the keystroke rule lets through in plain digits passes.
    factor->clear();
    // 0.00001 is 1E-05, inside the range, so the dialog accepts and no second box is shown.
    QTest::keyClicks(factor, QStringLiteral("0.00001"));
    Click(*dialog, 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(messages.Boxes().size(), 1u);
}

TEST(SystemDialog, LeavingAFieldRewritesEveryNumberInItsDisplayFormat) {
    MessageRecorder messages;
    auto dialog = Open<SystemDialog>(messages);
    QLineEdit* factor = EditOf(*dialog, 514);
    QLineEdit* minimum = EditOf(*dialog, 522);
    // Each step types into one field, moves the focus to the other, and checks the text shown with
    // five significant digits: 1e3 becomes 1000.0 and 2 becomes 2.0000.
    const std::tuple<QLineEdit*, const char*, QLineEdit*, const char*> steps[] = {
        {minimum, "1e3", minimum, "1000.0"},
        {factor, "2", factor, "2.0000"},
        // A lone sign reads as zero.
        {minimum, "-", minimum, "0.0000"},
    };
    for (const auto& [typedInto, typed, checked, shown] : steps) {
        SCOPED_TRACE(typed);
        typedInto->setFocus();
        ASSERT_TRUE(typedInto->hasFocus());
        typedInto->clear();
        QTest::keyClicks(typedInto, QString::fromLatin1(typed));
        (typedInto == factor ? minimum : factor)->setFocus();
        EXPECT_EQ(checked->text(), shown);
        // The dialog's Text for the control id agrees with what the edit shows.
        EXPECT_EQ(dialog->Text(checked == factor ? 514 : 522), shown);
    }
    // Leaving one field rewrites the other's text too.
    factor->setFocus();
    minimum->clear();
    // Typing into minimum while factor has the focus and then focusing minimum leaves factor, yet
    // minimum is still rewritten, to 500.00.
    QTest::keyClicks(minimum, QStringLiteral("5e2"));
    minimum->setFocus();
    EXPECT_EQ(minimum->text(), "500.00");
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST(SystemDialog, NoRewriteWhileAnErrorBoxHasTheFocus) {
    MessageRecorder messages;
    auto dialog = Open<SystemDialog>(messages);
    QLineEdit* factor = EditOf(*dialog, 514);
    factor->setFocus();
    factor->clear();
    QTest::keyClicks(factor, QStringLiteral("2"));
    // The box takes the focus from the field while it is open.
    struct FocusThief final : IUserMessages {
        QWidget* to;
        void Beep(BeepKind) override {}
        BoxAnswer ShowMessageBox(BoxOwner, const QString&, const QString&, BoxButtons,
                                 BoxIcon) override {
            to->setFocus();
            return BoxAnswer::Ok;
        }
    } thief;
    thief.to = EditOf(*dialog, 522);
    // A range error for field 514 reported through it makes the factor field lose the focus while
    // the box is up.
    CRangeException(514, IDS_OUT_OF_RANGE, IDS_MACHINE_FACTOR).ReportError(thief);
    // Losing the focus to the box does not reformat the field: 2 stays 2 rather than becoming
    // 2.0000.
    EXPECT_EQ(factor->text(), "2");
}

TEST(SystemDialog, AStoredTextThatBreaksItsRuleIsReportedAtTheFirstChangeAnywhere) {
    MessageRecorder messages;
    CConfig config;
    // Loading writes 1.0000E+20 into the field without checking it, so no box appears yet.
    config.machineFactor = 1e20;
    auto dialog = Open<SystemDialog>(messages, config);
    EXPECT_EQ(EditOf(*dialog, 514)->text(), "1.0000E+20");
    EXPECT_TRUE(messages.Boxes().empty());

    messages.Expect(BoxAnswer::Ok);
    QLineEdit* minimum = EditOf(*dialog, 522);
    minimum->selectAll();
    // The first keystroke anywhere checks the stored factor text. It breaks its rule, so a box
    // names Machine Factor and the factor's last character is removed, giving 1.0000E+2, while the
    // 5 typed into the other field stays.
    QTest::keyClicks(minimum, QStringLiteral("5"));
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].caption, "Invalid Input  < Machine Factor >");
    EXPECT_EQ(EditOf(*dialog, 514)->text(), "1.0000E+2");
    EXPECT_EQ(minimum->text(), "5");
}

TEST(SystemDialog, TheDesktopProgramShowsTheErrorBoxOverTheDialogThenRemovesTheCharacter) {
    QMainWindow window;
    QtUserMessages messages;
    messages.SetMainWindow(&window);
    SystemDialog dialog(messages, &window);
    dialog.Load(CConfig());
    QLineEdit* factor = EditOf(dialog, 514);
    QString caption;
    QWidget* owner = nullptr;
    // The outer timer runs once exec has started the dialog's loop. The inner one is queued before
    // the typing, so it first runs inside the error box's own loop, where it checks and closes the
    // box; the outer then goes on and rejects the dialog.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(IsMessageBoxActive());
            caption = box->windowTitle();
            owner = box->parentWidget();
            box->accept();
        });
        factor->clear();
        QTest::keyClicks(factor, QStringLiteral("1.23456"));
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(caption, "Invalid Input  < Machine Factor >");
    // The box is owned by the dialog, not by the main window set on the messages object.
    EXPECT_EQ(owner, &dialog);
    // After the box closed, the sixth mantissa digit was removed.
    EXPECT_EQ(factor->text(), "1.2345");
    EXPECT_FALSE(IsMessageBoxActive());
}

// A box is at least as wide as its caption, whatever the length of its text: the title bar sets
// it in bold, beside the window's icon and three buttons, each about as wide as the bar is high.
TEST(MessageBoxWidth, ABoxIsAsWideAsItsCaption) {
    struct Case {
        const char* caption;
        const char* text;
        BoxButtons buttons;
    };
    const Case cases[] = {
        {"Invalid Input  < Analog Output : Percent of Full Scale >", "Digit expected.",
         BoxButtons::Ok},
        {"Invalid Input  < Limit 2 : Limit Low >", "Range: 0 ... 9.9999E+12", BoxButtons::Ok},
        {"Confirmation  < Write Parameters >", "Sure ?", BoxButtons::YesNo},
    };
    QtUserMessages messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        int width = 0;
        // Queued before the blocking ShowMessageBox call, this runs inside the box's loop,
        // measures the box and closes it.
        QTimer::singleShot(0, [&width] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            box->reject();
        });
        messages.ShowMessageBox(BoxOwner::MainWindow, QString::fromLatin1(c.text),
                                QString::fromLatin1(c.caption), c.buttons, BoxIcon::Error);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The three title bar buttons plus the window icon, each counted as one title bar height.
        const int buttons = 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
        EXPECT_GE(width,
                  QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(c.caption)) + buttons);
    }
}

// The whole command: dialog from the document's parameter set, write-back on OK.
TEST_F(ConfigCommand, OkWithoutChangeAfterNewLeavesTheDocumentUnmodified) {
    ASSERT_TRUE(Start());
    for (int command : {ID_CONFIG_SYSTEM, ID_CONFIG_NAME}) {
        SCOPED_TRACE(command);
        // Both dialogs derive from ConfigurationDialog, so one handler presses OK in whichever
        // dialog the command opens.
        WhenModal<ConfigurationDialog>([](ConfigurationDialog& dialog) { Click(dialog, 1); });
        ASSERT_TRUE(Frame().RunCommand(command));
        // After New, OK without edits stores the same values, so neither counter moves and the
        // document stays unmodified.
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Doc().Config().unsavedChanges, 0u);
        EXPECT_EQ(Doc().Config().unwrittenChanges, 0u);
        // UpdateCommandUI refreshes the action states, so Save is checked only after it.
        Frame().UpdateCommandUI();
        EXPECT_FALSE(Frame().Action(ID_FILE_SAVE)->isEnabled());
    }
    EXPECT_TRUE(Frame().Action(ID_CONFIG_SYSTEM)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_CONFIG_NAME)->isEnabled());
}

TEST_F(ConfigCommand, OkWritesBackTheDisplayedTextsSoALongRealComesBackRounded) {
    ASSERT_TRUE(Start());
    Doc().Config().machineFactor = 1.234567;
    WhenModal<SystemDialog>([](SystemDialog& dialog) {
        // The field shows five significant digits, so 1.234567 appears as 1.2346. OK writes that
        // text back, which changes the value and counts one unsaved and one unwritten change.
        EXPECT_EQ(EditOf(dialog, 514)->text(), "1.2346");
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_SYSTEM));
    EXPECT_DOUBLE_EQ(Doc().Config().machineFactor, 1.2346);
    EXPECT_EQ(Doc().Config().unsavedChanges, 1u);
    EXPECT_EQ(Doc().Config().unwrittenChanges, 1u);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().Action(ID_FILE_SAVE)->isEnabled());
    // The frame's title begins with the document's title.
    EXPECT_TRUE(Frame().windowTitle().startsWith(Doc().Title()));
}

TEST_F(ConfigCommand, OkStoresEditsAndPicks) {
    ASSERT_TRUE(Start());
    Doc().Config().displayMode = 4;
    WhenModal<SystemDialog>([](SystemDialog& dialog) {
        EditOf(dialog, 514)->clear();
        QTest::keyClicks(EditOf(dialog, 514), QStringLiteral("12.5"));
        // Index 10 of list 517 is stored as fixTime 10 and index 1 of list 526 as alarmDefinition
        // 1, while displayMode, whose list is disabled, keeps 4.
        Find<QComboBox>(dialog, 517)->setCurrentIndex(10);
        Find<QComboBox>(dialog, 526)->setCurrentIndex(1);
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_SYSTEM));
    const CConfig& c = Doc().Config();
    EXPECT_DOUBLE_EQ(c.machineFactor, 12.5);
    EXPECT_EQ(c.fixTime, 10);
    EXPECT_EQ(c.alarmDefinition, 1);
    EXPECT_EQ(c.displayMode, 4);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ConfigCommand, CancelAfterEditsChangesNothing) {
    ASSERT_TRUE(Start());
    const CConfig before = Doc().Config();
    for (int command : {ID_CONFIG_SYSTEM, ID_CONFIG_NAME}) {
        SCOPED_TRACE(command);
        WhenModal<ConfigurationDialog>([command](ConfigurationDialog& dialog) {
            QLineEdit* edit = EditOf(dialog, command == ID_CONFIG_SYSTEM ? 514 : 677);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("7"));
            // Only the System dialog has a list named control517; in the name dialog the lookup
            // yields null and the step is skipped.
            if (auto* list = dialog.findChild<QComboBox*>(QStringLiteral("control517")))
                list->setCurrentIndex(9);
            // Button 2 is Cancel.
            Click(dialog, 2);
        });
        ASSERT_TRUE(Frame().RunCommand(command));
        EXPECT_TRUE(SameParameters(Doc().Config(), before));
        EXPECT_EQ(Doc().Config().unsavedChanges, 0u);
        EXPECT_EQ(Doc().Config().unwrittenChanges, 0u);
        EXPECT_FALSE(Doc().IsModified());
    }
}

TEST_F(ConfigCommand, AStoredCodeWithoutItemShowsNoSelectionAndIsKept) {
    ASSERT_TRUE(Start());
    // Codes with no matching item: list 517 holds indices 0 to 10 and list 526 holds 0 to 1.
    Doc().Config().fixTime = 11;
    Doc().Config().alarmDefinition = 7;
    WhenModal<SystemDialog>([](SystemDialog& dialog) {
        EXPECT_EQ(Find<QComboBox>(dialog, 517)->currentIndex(), -1);
        EXPECT_EQ(Find<QComboBox>(dialog, 526)->currentIndex(), -1);
        // Another list picked meanwhile does not disturb the one without selection.
        Find<QComboBox>(dialog, 526)->setCurrentIndex(0);
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_SYSTEM));
    EXPECT_EQ(Doc().Config().fixTime, 11);
    // The untouched list keeps 11, and the list set to index 0 stores 0 in place of 7.
    EXPECT_EQ(Doc().Config().alarmDefinition, 0);
}

TEST_F(ConfigCommand, AStoredNameWithABlankOpensCutAndOkStoresTheShortName) {
    ASSERT_TRUE(Start());
    Doc().Config().configName = "AB CD";
    WhenModal<ConfigNameDialog>([](ConfigNameDialog& dialog) {
        // The stored name is cut at its blank when loaded, so AB CD opens as AB, and OK stores the
        // shorter name as one unsaved change.
        EXPECT_EQ(EditOf(dialog, 677)->text(), "AB");
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_NAME));
    EXPECT_EQ(Doc().Config().configName, QByteArray("AB"));
    EXPECT_EQ(Doc().Config().unsavedChanges, 1u);
    EXPECT_TRUE(Doc().IsModified());

    // An empty name is accepted.
    WhenModal<ConfigNameDialog>([](ConfigNameDialog& dialog) {
        // Clearing the edit and pressing OK stores an empty name.
        EditOf(dialog, 677)->clear();
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_NAME));
    EXPECT_EQ(Doc().Config().configName, QByteArray());
}
