#include "app_fixture.h"

#include "app/main_status_bar.h"
#include "app/single_document.h"
#include "dialogs/differences_dialog.h"

#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

using namespace q720;
using namespace q720::test;

namespace {
using Differences = AppTest;

sim::InstrumentOptions HoldingMachineFactor(double value) {
    sim::InstrumentOptions options = AppTest::FastInstrument();
    options.device.parameters.machineFactor = value;
    options.device.parameters.limitLow[1] = 450.0;
    return options;
}

QStringList Row(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList{};
}

} // namespace

TEST_F(Differences, ReadThatChangesParametersListsThemInTheirWindow) {
    ConnectInstrument(HoldingMachineFactor(42.0));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    // The specified flow is untouched: the question, no further box.
    EXPECT_EQ(messages.Boxes().size(), 1u);
    // The message pane says what it always says; the note beside it tells of the list.
    EXPECT_EQ(Frame().StatusBar().PaneText(0), "Ready.");
    QToolButton* note = Frame().StatusBar().Note();
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "The read changed 2 parameters - see View > Differences");
    EXPECT_TRUE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());

    note->click();
    auto* window = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Heading().startsWith("Read Parameters (NoName, "));
    ASSERT_EQ(window->List()->topLevelItemCount(), 2);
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
        EXPECT_TRUE(Frame().StatusBar().Note()->isHidden());
        EXPECT_FALSE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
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

    instrument->Stop();
    messages.Clear();
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Ok})
        messages.Expect(answer);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    EXPECT_EQ(Frame().Differences().size(), 2u);
    EXPECT_TRUE(Frame().Action(ID_VIEW_DIFFERENCES)->isEnabled());
}
