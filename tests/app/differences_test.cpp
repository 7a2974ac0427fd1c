/*
 * Tests View > Differences. After Read Parameters from a simulated instrument, the frame keeps a
 * list of the parameters whose values the read changed. The list is shown in a DifferencesDialog
 * and announced by a note in the status bar. Checked rows can be taken back: this restores the
 * document's earlier value without sending anything to the instrument, so the next Write
 * Parameters carries it. Each test connects the instrument before Start and queues every box
 * answer in the recorder before the command that raises the box.
 */
#include "app_fixture.h"

#include "app/main_status_bar.h"
#include "app/single_document.h"
#include "dialogs/differences_dialog.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <bit>

using namespace q720;
using namespace q720::test;

namespace {
using Differences = AppTest;

// A fresh document holds Machine Factor 1.0000 and Limit Low 2 400.00, as the expected rows below
// show. Against it, an instrument built with these options makes a read change exactly those two
// parameters.
sim::InstrumentOptions HoldingMachineFactor(double value) {
    sim::InstrumentOptions options = AppTest::FastInstrument();
    options.device.parameters.machineFactor = value;
    options.device.parameters.limitLow[1] = 450.0;
    return options;
}

// Columns 0 to 2 hold the label, the value before the read and the value read. A missing row gives
// an empty list, so a comparison fails instead of dereferencing null.
QStringList Row(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList{};
}

// The row of the difference with this label; -1 when none.
int RowOf(const QTreeWidget& list, const QString& label) {
    // Returns the first row whose label matches. A label not shown returns -1, which the callers
    // turn into a failed assertion.
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        if (list.topLevelItem(row)->text(0) == label)
            return row;
    return -1;
}

// The Limits dialog's own error box, in the recorder's "caption: text" form.
const char kLimitPairBroken[] = "Invalid Input  < Limit 1 : Limit >: < Limit Low >  must be "
                                "smaller than\n< Limit High >  !";

// One take-back scenario. The instrument is prepared by holds, the listed rows are checked, and
// the expected box or resulting values are compared.
struct TakeBackCase {
    const char* name;
    std::function<void(CConfig& instrument)> holds; // what the instrument holds
    // The labels must match column 0 exactly, or RowOf finds nothing and the test stops.
    std::vector<QString> checked;                   // labels of the rows checked
    QString box;                                    // the refusal; empty: taken back
    // The values the document, and after Write Parameters the instrument, should hold.
    std::function<void(const CConfig&)> expect = [](const CConfig&) {};
};

// The document starts from a file whose Machine Factor needs every bit of its real.
const double kFileFactor = 0.1 + 0.2;

const TakeBackCase kTakeBackCases[] = {
    {"OneValue",
     [](CConfig& c) {
         c.machineFactor = 42.0;
         c.limitLow[1] = 450.0;
     },
     {"Machine Factor"},
     {},
     [](const CConfig& c) {
         EXPECT_NEAR(c.machineFactor, kFileFactor, 1e-9);
         EXPECT_EQ(c.limitLow[1], 450.0);
     }},
    {"PairWithOneEndBack",
     [](CConfig& c) {
         c.limitLow[0] = 250.0;
         c.limitHigh[0] = 350.0;
     },
     {"Limit High 1"},
     {},
     [](const CConfig& c) {
         EXPECT_EQ(c.limitLow[0], 250.0);
         EXPECT_EQ(c.limitHigh[0], 300.0);
     }},
    {"RefusedByThePairRule",
     [](CConfig& c) {
         c.limitLow[0] = 320.0;
         c.limitHigh[0] = 400.0;
     },
     {"Limit High 1"},
     kLimitPairBroken},
};

class TakeBack : public AppTest, public ::testing::WithParamInterface<TakeBackCase> {};

} // namespace

// The order is: open the file, read with Yes, open the window, check rows, save, then take back.
// The save clears the modified flag, so the flag afterwards shows whether anything was taken back.
TEST_P(TakeBack, PutsCheckedValuesBackForTheNextWrite) {
    const TakeBackCase& c = GetParam();
    sim::InstrumentOptions options = FastInstrument();
    c.holds(options.device.parameters);
    ConnectInstrument(options);
    ASSERT_TRUE(StartWith(WriteConfigFile(QStringLiteral("plant.qxc"), kFileFactor)));
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    // BeforeRead holds the document as it was before the read. The values taken back come from it,
    // and without it the window would have nothing to offer.
    ASSERT_TRUE(Frame().BeforeRead().has_value());
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_DIFFERENCES));
    auto* window = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(window, nullptr);
    QTreeWidget& list = *window->List();
    for (const QString& label : c.checked) {
        const int row = RowOf(list, label);
        ASSERT_GE(row, 0) << label.toStdString();
        list.topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    // Saved, so that taking back shows in the modified flag.
    ASSERT_TRUE(app->Documents().FileSave());
    ASSERT_FALSE(Doc().IsModified());
    const CConfig read = Doc().Config();
    // The request count is compared before and after the click, proving that taking back changes
    // only the document.
    const int requests = InstrumentRequests();
    messages.Clear();
    if (!c.box.isEmpty())
        messages.Expect(BoxAnswer::Ok);
    window->TakeBackButton()->click();
    EXPECT_EQ(InstrumentRequests(), requests) << "taking back sends nothing";

    // On refusal nothing changes. The rows stay checked and marked "Value read", and the button
    // stays enabled, so the user can change the checks and try again.
    if (!c.box.isEmpty()) {
        // The Limits dialog's own box on OK; the document stays as read.
        EXPECT_EQ(messages.Lines(), std::vector<QString>{c.box});
        EXPECT_EQ(messages.Boxes()[0].icon, BoxIcon::Error);
        EXPECT_TRUE(SameParameters(Doc().Config(), read));
        EXPECT_FALSE(Doc().IsModified());
        for (const QString& label : c.checked) {
            EXPECT_EQ(list.topLevelItem(RowOf(list, label))->checkState(0), Qt::Checked);
            EXPECT_EQ(list.topLevelItem(RowOf(list, label))->text(3), "Value read");
        }
        EXPECT_TRUE(window->TakeBackButton()->isEnabled());
        return;
    }
    // On success no box appears, and the document counts one unwritten change. The taken-back rows
    // stay in the list, marked "Taken back", and the button is disabled because nothing is checked
    // any more.
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().Config().unwrittenChanges, 1u);
    c.expect(Doc().Config());
    if (std::find(c.checked.begin(), c.checked.end(), "Machine Factor") != c.checked.end()) {
        // The document holds the file's real again, every bit.
        EXPECT_EQ(std::bit_cast<uint64_t>(Doc().Config().machineFactor),
                  std::bit_cast<uint64_t>(kFileFactor));
    }
    for (const QString& label : c.checked)
        EXPECT_EQ(list.topLevelItem(RowOf(list, label))->text(3), "Taken back");
    EXPECT_EQ(list.topLevelItemCount(), int(Frame().Differences().size()));
    EXPECT_FALSE(window->TakeBackButton()->isEnabled());

    // The write sends the document. Reading the simulated instrument's EEPROM through WithDevice
    // then shows the taken-back values arrived there too.
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    EXPECT_EQ(messages.Lines().back(), kWriteQuestion);
    c.expect(instrument->WithDevice([](sim::Q720Device& d) { return d.Eeprom(); }));
}

// Each instance is named after its case, so a failure names the scenario.
INSTANTIATE_TEST_SUITE_P(, TakeBack, ::testing::ValuesIn(kTakeBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The keyboard alone: arrows move, Space checks the current row, Alt+T takes back; a row taken
// back stays, and neither Space nor the window opened again offers its check.
TEST_F(Differences, KeyboardChecksAndTakesBackRows) {
    // A fresh document read against this instrument lists two rows: Machine Factor first, then
    // Limit Low 2.
    ConnectInstrument(HoldingMachineFactor(42.0));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_DIFFERENCES));
    auto* window = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTreeWidget* list = window->List();
    QPushButton* button = window->TakeBackButton();
    // Alt+T belongs to Take Back alone.
    for (const QAbstractButton* other : window->findChildren<QAbstractButton*>()) {
        if (other != button) {
            EXPECT_NE(QKeySequence::mnemonic(other->text()), QKeySequence("Alt+T"))
                << other->text().toStdString();
        }
    }
    // Takes a snapshot of the check state of every row, top to bottom.
    const auto checks = [list] {
        std::vector<Qt::CheckState> states;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            states.push_back(list->topLevelItem(row)->checkState(0));
        return states;
    };
    using S = std::vector<Qt::CheckState>;
    // Nothing is checked at first, so Take Back starts disabled. The button follows the checks
    // rather than the selection.
    EXPECT_EQ(checks(), (S{Qt::Unchecked, Qt::Unchecked}));
    EXPECT_FALSE(button->isEnabled());

    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(checks(), (S{Qt::Checked, Qt::Unchecked}));
    EXPECT_TRUE(button->isEnabled());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(checks(), (S{Qt::Checked, Qt::Checked}));
    // A click on a value leaves the current cell beside the check box: Space still checks.
    const QRect value = list->visualRect(list->model()->index(1, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, value.center());
    ASSERT_EQ(list->currentIndex(), list->model()->index(1, 2));
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(checks(), (S{Qt::Unchecked, Qt::Unchecked}));
    EXPECT_FALSE(button->isEnabled());

    // Machine Factor back; Limit Low 2 keeps the value read.
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_T, Qt::AltModifier);
    // A mnemonic presses its button as a click would be shown: a moment later.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isEnabled(); }));
    // 1.0 is the fresh document's Machine Factor, from before the read. The unchecked Limit Low 2
    // stays at the 450 that was read.
    EXPECT_EQ(Doc().Config().machineFactor, 1.0);
    EXPECT_EQ(Doc().Config().limitLow[1], 450.0);
    EXPECT_FALSE(button->isEnabled());
    // A taken-back row loses its check box entirely: both the flag and the check role are cleared.
    // Pressing Space on it afterwards therefore changes nothing.
    const auto takenBack = [list] {
        QTreeWidgetItem* row = list->topLevelItem(0);
        EXPECT_EQ(row->text(0), "Machine Factor");
        EXPECT_EQ(row->text(3), "Taken back");
        EXPECT_FALSE(row->flags() & Qt::ItemIsUserCheckable);
        EXPECT_FALSE(row->data(0, Qt::CheckStateRole).isValid());
        EXPECT_EQ(list->topLevelItem(1)->text(3), "Value read");
    };
    takenBack();
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
    takenBack();
    EXPECT_FALSE(button->isEnabled());

    // Reopening builds the window again from the frame's list, which must still mark row 0 as
    // taken back.
    window->close();
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_DIFFERENCES));
    window = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(window, nullptr);
    list = window->List();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    takenBack();
}

TEST_F(Differences, ReadThatChangesParametersListsThemInTheirWindow) {
    ConnectInstrument(HoldingMachineFactor(42.0));
    ASSERT_TRUE(Start());
    // Before any read there is nothing to compare, so the command starts disabled.
    EXPECT_FALSE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    // The specified flow is untouched: the question, no further box.
    EXPECT_EQ(messages.Boxes().size(), 1u);
    // The message pane says what it always says; the note beside it tells of the list.
    EXPECT_EQ(Frame().StatusBar().PaneText(0), "Ready.");
    QToolButton* note = Frame().StatusBar().Note();
    EXPECT_FALSE(note->isHidden());
    // The note counts the changed parameters, here the two the instrument was built with.
    EXPECT_EQ(note->text(), "The read changed 2 parameters - see View > Differences");
    EXPECT_TRUE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());

    // A click on the note opens the same window as View > Differences.
    note->click();
    auto* window = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Heading().startsWith("Read Parameters (NoName, "));
    ASSERT_EQ(window->List()->topLevelItemCount(), 2);
    // Each value is formatted per parameter: the factor with four decimals before and three after,
    // the limit with two.
    EXPECT_EQ(Row(*window->List(), 0), (QStringList{"Machine Factor", "1.0000", "42.000"}));
    EXPECT_EQ(Row(*window->List(), 1), (QStringList{"Limit Low 2", "400.00", "450.00"}));
}

TEST_F(Differences, IdenticalReadLeavesNothingToShow) {
    ConnectInstrument(HoldingMachineFactor(42.0));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_DIFFERENCES));
    auto* window = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(window, nullptr);

    // The same read again: the document already holds what the instrument holds. The open
    // window follows; the "identical" box stays as it is.
    messages.Clear();
    // The question, "save the changes first?" and "identical".
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Ok})
        messages.Expect(answer);
    // The boxes are answered in order: the question with Yes, "save first?" with No, and
    // "identical" with Ok. A read that changes nothing empties the list, so the open window shows
    // no rows, the command is disabled and the note is hidden.
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_EQ(messages.Boxes().size(), 3u);
    EXPECT_TRUE(messages.Boxes()[2].text.contains("identical"))
        << messages.Boxes()[2].text.toStdString();
    EXPECT_TRUE(Frame().Differences().empty());
    EXPECT_EQ(window->List()->topLevelItemCount(), 0);
    EXPECT_FALSE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
    EXPECT_TRUE(Frame().StatusBar().Note()->isHidden());
}

// The list and its note describe the document the read changed: they go with it.
TEST_F(Differences, NewAndOpenTakeTheListWithTheDocument) {
    const QString file = WriteConfigFile(QStringLiteral("other.qxc"));
    const std::pair<const char*, std::function<bool(CQX1720App&)>> replacements[] = {
        {"New", [](CQX1720App& a) { return a.Documents().FileNew(); }},
        {"Open", [&file](CQX1720App& a) { return a.Documents().OpenDocumentFile(file); }},
    };
    // Each pass starts its own program and instrument. The end of the loop exits and destroys both
    // and clears the recorder, so the second pass begins as a fresh test would.
    for (const auto& [name, replace] : replacements) {
        SCOPED_TRACE(name);
        ConnectInstrument(HoldingMachineFactor(42.0));
        ASSERT_TRUE(Start());
        messages.Expect(BoxAnswer::Yes);
        ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
        ASSERT_TRUE(Frame().RunCommand(ID_VIEW_DIFFERENCES));
        const QPointer<DifferencesDialog> window = Frame().findChild<DifferencesDialog*>();
        ASSERT_NE(window, nullptr);

        messages.Expect(BoxAnswer::No); // "Save changes to NoName?"
        ASSERT_TRUE(replace(*app));
        EXPECT_TRUE(Frame().Differences().empty());
        EXPECT_FALSE(Frame().BeforeRead().has_value());
        EXPECT_TRUE(Frame().StatusBar().Note()->isHidden());
        EXPECT_FALSE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
        // The window may already be destroyed, which leaves the QPointer null, or merely hidden.
        // Either way it no longer shows the old list.
        EXPECT_TRUE(!window || window->isHidden());
        app->ExitInstance();
        app.reset();
        instrument.reset();
        messages.Clear();
    }
}

TEST_F(Differences, FailedReadKeepsTheLastList) {
    ConnectInstrument(HoldingMachineFactor(42.0));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_EQ(Frame().Differences().size(), 2u);

    // With the instrument stopped, the read fails. The answers are: the question Yes, "save
    // first?" No, then two Ok boxes for the failure.
    instrument->Stop();
    messages.Clear();
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok})
        messages.Expect(answer);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    // The failed read leaves the earlier two entries and the enabled command untouched.
    EXPECT_EQ(Frame().Differences().size(), 2u);
    EXPECT_TRUE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
}
