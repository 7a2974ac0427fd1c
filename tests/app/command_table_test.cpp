#include "app_fixture.h"

#include "app/command_table.h"
#include "model/string_table.h"

#include <QFile>
#include <QMenuBar>
#include <QToolBar>
#include <set>

using namespace q720;
using namespace q720::test;

using MenusAndToolbar = AppTest;

// A new row that misses a part would otherwise show up only as a blank prompt, a button
// without image or a command nobody can reach.
TEST(CommandTable, EveryRowIsComplete) {
    std::set<int> ids;
    std::set<CommandMenu> menus{CommandMenu::None};
    for (const MenuTitle& m : MenuTitles())
        menus.insert(m.menu);
    for (const CommandRow& row : CommandTable()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "listed twice";
        EXPECT_FALSE(LoadText(row.id).isEmpty()) << "no prompt";
        EXPECT_EQ(row.text == nullptr, row.style == CommandStyle::RecentFile);
        EXPECT_TRUE(menus.count(row.menu)) << "menu without title";
        EXPECT_EQ(row.icon != nullptr, row.toolGroup != ToolGroup::None);
        if (row.icon) {
            EXPECT_TRUE(
                QFile::exists(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.icon))))
                << row.icon;
        }
        if (row.menu == CommandMenu::None && row.toolGroup == ToolGroup::None) {
            EXPECT_NE(row.shortcut, nullptr) << "unreachable";
        }
    }
}

namespace {
// How often the action appears in each menu of the menu bar, by title.
std::map<QString, int> MenusHolding(const QMenuBar& bar, const QAction* action) {
    std::map<QString, int> out;
    for (const QAction* menu : bar.actions())
        if (const int n = menu->menu()->actions().count(action))
            out[menu->text()] = n;
    return out;
}
} // namespace

TEST_F(MenusAndToolbar, WindowOffersEveryRowAsTheTableSays) {
    ASSERT_TRUE(Start());
    Frame().UpdateCommandUI();
    std::map<CommandMenu, QString> titles;
    for (const MenuTitle& m : MenuTitles())
        titles[m.menu] = QString::fromLatin1(m.title);
    const QList<QAction*> buttons = Frame().ToolBar().actions();
    const CommandState idle{}; // no port, not polling, no codes, unmodified

    for (const CommandRow& row : CommandTable()) {
        SCOPED_TRACE(row.id);
        QAction* action = Frame().Action(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), QStringLiteral("command%1").arg(row.id));
        EXPECT_EQ(action->statusTip(), LoadText(row.id));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        EXPECT_EQ(action->isCheckable(), row.style == CommandStyle::Check);
        const std::map<QString, int> holding = MenusHolding(*Frame().menuBar(), action);
        const std::map<QString, int> want = row.menu == CommandMenu::None
                                                ? std::map<QString, int>{}
                                                : std::map<QString, int>{{titles[row.menu], 1}};
        EXPECT_EQ(holding, want);
        EXPECT_EQ(buttons.count(action), row.toolGroup == ToolGroup::None ? 0 : 1);
        // Every kind of handler is bound to its object. (A hidden action, as an unused
        // recent-file entry, is always disabled.)
        const bool hasHandler = !std::holds_alternative<std::monostate>(row.handler);
        if (action->isVisible()) {
            EXPECT_EQ(action->isEnabled(), hasHandler && Allows(row.enabling, idle));
        }
    }
}
