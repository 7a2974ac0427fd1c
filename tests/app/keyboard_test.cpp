#include "app_fixture.h"
#include "dialogs/every_window.h"

#include "app/history_model.h"
#include "app/history_window.h"
#include "app/main_status_bar.h"
#include "dialogs/differences_dialog.h"
#include "model/config_file.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace q720;
using namespace q720::test;

namespace {

// One '&' letter and the text that carries it.
struct Mnemonic {
    QKeySequence keys;
    QString text;
};

void AddMnemonic(const QString& text, std::vector<Mnemonic>& found) {
    const QKeySequence keys = QKeySequence::mnemonic(text);
    if (!keys.isEmpty())
        found.push_back({keys, text});
}

// The letters of a window's own controls: buttons, check boxes, labels with a buddy, group
// boxes and tabs, as far as they are shown.
std::vector<Mnemonic> MnemonicsOf(QWidget& window) {
    std::vector<Mnemonic> found;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            AddMnemonic(button->text(), found);
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            AddMnemonic(label->text(), found);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            AddMnemonic(group->title(), found);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                AddMnemonic(tabs->tabText(i), found);
    }
    return found;
}

std::vector<Mnemonic> MnemonicsOf(const QList<QAction*>& actions) {
    std::vector<Mnemonic> found;
    for (const QAction* action : actions)
        if (action->isVisible() && !action->isSeparator())
            AddMnemonic(action->text(), found);
    return found;
}

// Fails naming the place and each letter that two of its texts use.
void ExpectEachLetterOnce(const std::vector<Mnemonic>& mnemonics, const QString& where) {
    QHash<QKeySequence, QString> seen;
    for (const Mnemonic& m : mnemonics) {
        if (seen.contains(m.keys))
            ADD_FAILURE() << where.toStdString() << ": " << m.keys.toString().toStdString()
                          << " is used by \"" << seen.value(m.keys).toStdString() << "\" and \""
                          << m.text.toStdString() << "\"";
        else
            seen.insert(m.keys, m.text);
    }
}

// The keys as the keyboard gives them: to an open menu, else to the focus.
void Press(const QKeySequence& keys) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to)
        to = QApplication::focusWidget() ? QApplication::focusWidget()
                                         : QApplication::activeWindow();
    QTest::keyClick(to, keys[0].key(), keys[0].keyboardModifiers());
}

class DialogKeys : public ::testing::TestWithParam<WindowCase> {};
using MenuKeys = AppTest;

} // namespace

TEST_P(DialogKeys, EachLetterOnceEachLabelsLetterReachesItsFieldAndEscCloses) {
    WindowContext context;
    std::unique_ptr<QWidget> window = ShowWindow(GetParam(), context);
    const QString name = QString::fromLatin1(GetParam().name);
    ExpectEachLetterOnce(MnemonicsOf(*window), name);

    for (QLabel* label : window->findChildren<QLabel*>()) {
        const QKeySequence keys = QKeySequence::mnemonic(label->text());
        if (!label->buddy() || keys.isEmpty() || !label->isVisibleTo(window.get()))
            continue;
        label->buddy()->clearFocus();
        Press(keys);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == label->buddy() || label->buddy()->isAncestorOf(focus)))
            << name.toStdString() << ": " << keys.toString().toStdString() << " of \""
            << label->text().toStdString() << "\"";
    }

    Press(QKeySequence(Qt::Key_Escape));
    EXPECT_FALSE(window->isVisible()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, DialogKeys, ::testing::ValuesIn(EveryWindow()),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu bar with the window's own controls counts as one menu; each menu as another. A
// menu's letter opens it, and a command's letter in it runs the command.
TEST_F(MenuKeys, EachLetterOnceInAMenuAndTheLettersReachTheirMenusAndCommands) {
    ASSERT_TRUE(Start());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QMenuBar* bar = Frame().menuBar();
    std::vector<Mnemonic> barLetters = MnemonicsOf(bar->actions());
    for (const Mnemonic& m : MnemonicsOf(Frame()))
        barLetters.push_back(m);
    ExpectEachLetterOnce(barLetters, QStringLiteral("menu bar"));

    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu || !title->isVisible())
            continue;
        emit menu->aboutToShow(); // the recent files and enabled states as the menu shows them
        ExpectEachLetterOnce(MnemonicsOf(menu->actions()), title->text());

        Press(QKeySequence::mnemonic(title->text()));
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << title->text().toStdString();
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }

    // View > Toolbar with Alt+V, T.
    ASSERT_TRUE(Frame().ToolBar().isVisible());
    Press(QKeySequence(Qt::ALT | Qt::Key_V));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Press(QKeySequence(Qt::Key_T));
    EXPECT_FALSE(Frame().ToolBar().isVisible());
}

// The button Enter presses in the window: the first in the desktop's order of the buttons, Close
// under GNOME.
class HistoryKeys : public ::testing::TestWithParam<QDialogButtonBox::StandardButton> {};

// The list is reached with Tab from the filter, the arrows choose a record and Enter opens it
// as Open does, whichever button is the window's default.
TEST_P(HistoryKeys, ArrowsChooseARecordAndEnterOpensIt) {
    WindowContext context;
    HistoryRecord second;
    second.operation = HistoryOperation::WriteParameters;
    second.serialNumber = 4712;
    second.parameters = StoreConfig(CConfig{});
    ASSERT_TRUE(context.history.Record(second));
    HistoryWindow window(context.history);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Filter().setFocus();
    ASSERT_EQ(window.Rows().model()->rowCount(), 2);
    QPushButton* close = window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
    (GetParam() == QDialogButtonBox::Close ? close : &window.OpenButton())->setDefault(true);

    Press(QKeySequence(Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), &window.Rows());
    Press(QKeySequence(Qt::Key_Down));
    Press(QKeySequence(Qt::Key_Return));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.ChosenRecord(),
              window.Rows().model()->index(1, HistoryModel::Record).data().toLongLong());
    EXPECT_NE(window.ChosenRecord(), second.id) << "the second row, the older record";
}

INSTANTIATE_TEST_SUITE_P(, HistoryKeys,
                         ::testing::Values(QDialogButtonBox::Open, QDialogButtonBox::Close),
                         [](const auto& info) {
                             return info.param == QDialogButtonBox::Close ? "CloseIsDefault"
                                                                          : "OpenIsDefault";
                         });

// The note of what a read changed is a stop of the main window's Tab chain; Space on it opens
// the Differences window, as View > Differences does.
TEST_F(MenuKeys, TabReachesTheNoteOfChangesAndSpaceOpensTheDifferences) {
    sim::InstrumentOptions options = FastInstrument();
    options.device.parameters.machineFactor = 42.0;
    ConnectInstrument(options);
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    QToolButton* note = Frame().StatusBar().Note();
    ASSERT_TRUE(note->isVisible());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    for (int n = 0; n < 20 && QApplication::focusWidget() != note; ++n)
        Press(QKeySequence(Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), note);
    QTest::keyClick(note, Qt::Key_Space);
    auto* differences = Frame().findChild<DifferencesDialog*>();
    ASSERT_NE(differences, nullptr);
    EXPECT_TRUE(differences->isVisible());
}
