#include "app_fixture.h"
#include "dialogs/every_window.h"

#include "app/history_model.h"
#include "app/history_window.h"
#include "app/main_status_bar.h"
#include "dialogs/differences_dialog.h"
#include "model/config_file.h"
#include "model/translations.h"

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
#include <algorithm>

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

// A window in a language: the letters are the translators' choice, so each language is walked.
struct KeysCase {
    WindowCase window;
    const char* language;
};

std::vector<KeysCase> InEachLanguage() {
    std::vector<KeysCase> cases;
    for (const char* language : {kEnglish, kGerman})
        for (const WindowCase& window : EveryWindow())
            cases.push_back({window, language});
    return cases;
}

class DialogKeys : public ::testing::TestWithParam<KeysCase> {
protected:
    const Translations translations{QString::fromLatin1(GetParam().language)};
};

class MenuKeys : public AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    const Translations translations{QString::fromLatin1(GetParam())};
};
using NoteKeys = AppTest;

std::string LanguageName(const char* language) {
    return language == std::string(kEnglish) ? "English" : "German";
}

} // namespace

TEST_P(DialogKeys, EachLetterOnceEachLabelsLetterReachesItsFieldAndEscCloses) {
    ASSERT_TRUE(translations.Loaded());
    WindowContext context;
    std::unique_ptr<QWidget> window = ShowWindow(GetParam().window, context);
    const QString name = QString::fromLatin1(GetParam().window.name);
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

INSTANTIATE_TEST_SUITE_P(, DialogKeys, ::testing::ValuesIn(InEachLanguage()), [](const auto& info) {
    return std::string(info.param.window.name) + LanguageName(info.param.language);
});

// The menu bar with the window's own controls counts as one menu; each menu as another. A
// menu's letter opens it, and a command's letter in it runs the command.
TEST_P(MenuKeys, EachLetterOnceInAMenuAndTheLettersReachTheirMenusAndCommands) {
    ASSERT_TRUE(translations.Loaded());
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

    // View > Toolbar with their letters: Alt+V, T in English.
    QAction* toolbar = Frame().Action(ID_VIEW_TOOLBAR);
    const auto view =
        std::find_if(bar->actions().cbegin(), bar->actions().cend(), [toolbar](QAction* title) {
            return title->menu() && title->menu()->actions().contains(toolbar);
        });
    ASSERT_NE(view, bar->actions().cend());
    if (GetParam() == std::string(kEnglish)) {
        EXPECT_EQ(QKeySequence::mnemonic((*view)->text()), QKeySequence(Qt::ALT | Qt::Key_V));
        EXPECT_EQ(QKeySequence::mnemonic(toolbar->text()), QKeySequence(Qt::ALT | Qt::Key_T));
    }
    ASSERT_TRUE(Frame().ToolBar().isVisible());
    Press(QKeySequence::mnemonic((*view)->text()));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    const QKeySequence letter = QKeySequence::mnemonic(toolbar->text());
    Press(QKeySequence(letter[0].key()));
    EXPECT_FALSE(Frame().ToolBar().isVisible());
}

INSTANTIATE_TEST_SUITE_P(, MenuKeys, ::testing::Values(kEnglish, kGerman),
                         [](const auto& info) { return LanguageName(info.param); });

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
TEST_F(NoteKeys, TabReachesTheNoteOfChangesAndSpaceOpensTheDifferences) {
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
