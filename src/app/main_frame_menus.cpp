// Menus, toolbar and the recent-file entries of the main window, built from the command table.
#include "app/main_frame.h"
#include "app/prompt_menu.h"
#include "app/qx1720_app.h"
#include "app/recent_file_list.h"
#include "app/single_document.h"
#include "app/svg_icon.h"
#include "model/string_table.h"

#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <variant>
#include <vector>

namespace q720 {

namespace {

// The menu text without mnemonic and dots, as a tooltip.
QString ToolTipOf(QString text) {
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

} // namespace

std::function<void()> CQX1720_MainFrame::Bind(const CommandRow& row) {
    // Plain pointers rather than `this` captured through lambdas nested in a visitor: g++ 12's
    // vptr sanitizer took that `this` for a stale stack object. The document's window side is
    // looked up when the command runs: it is made after the frame.
    CQX1720_MainFrame* frame = this;
    CQX1720App* app = &app_;
    if (const auto* h = std::get_if<FrameHandler>(&row.handler))
        return [frame, h = *h] { (frame->*h)(); };
    if (const auto* h = std::get_if<AppHandler>(&row.handler))
        return [app, h = *h] { (app->*h)(); };
    if (const auto* h = std::get_if<DocumentHandler>(&row.handler))
        return [app, h = *h] { (app->Documents().*h)(); };
    if (const auto* h = std::get_if<RecentFileHandler>(&row.handler))
        return [app, h = *h, index = row.id - ID_FILE_MRU_FILE1] { (app->Documents().*h)(index); };
    return {};
}

void CQX1720_MainFrame::NewAction(const CommandRow& row) {
    const int id = row.id;
    auto* action = new QAction(CommandText(row), this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setData(id);
    action->setStatusTip(LoadText(id));
    action->setToolTip(ToolTipOf(action->text()));
    if (row.icon) {
        action->setIcon(SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.icon))));
        action->setIconVisibleInMenu(false);
    }
    action->setCheckable(row.style == CommandStyle::Check);
    if (row.shortcut) {
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        // Without a menu entry or button the key only works when the window holds the action.
        if (row.menu == CommandMenu::None && row.toolGroup == ToolGroup::None)
            addAction(action);
    }
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    Command& command = commands_[id];
    command.action = action;
    command.handler = Bind(row);
    command.enabling = row.enabling;
}

void CQX1720_MainFrame::CreateActions() {
    for (const CommandRow& row : CommandTable())
        NewAction(row);
}

void CQX1720_MainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    for (const MenuTitle& title : MenuTitles()) {
        auto* menu = new PromptMenu(MenuTitleText(title), bar);
        bar->addMenu(menu);
        for (const CommandRow& row : CommandTable()) {
            if (row.menu != title.menu)
                continue;
            if (row.separatorBefore)
                menu->addSeparator();
            // Stands in for the recent-file list while it is empty.
            if (row.style == CommandStyle::RecentFile && !recentPlaceholder_) {
                recentPlaceholder_ = menu->addAction(tr("Recent File"));
                recentPlaceholder_->setEnabled(false);
            }
            menu->addAction(Action(row.id));
        }
        // Menus are brought up to date as they open, like the toolbar at idle time.
        connect(menu, &QMenu::aboutToShow, this, &CQX1720_MainFrame::UpdateCommandUI);
    }
    RebuildRecentFileMenu();
}

void CQX1720_MainFrame::CreateToolBar() {
    toolBar_ = new QToolBar(tr("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    std::vector<const CommandRow*> buttons;
    for (const CommandRow& row : CommandTable())
        if (row.toolGroup != ToolGroup::None)
            buttons.push_back(&row);
    std::stable_sort(buttons.begin(), buttons.end(), [](const CommandRow* a, const CommandRow* b) {
        return a->toolGroup < b->toolGroup;
    });
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0 && buttons[i]->toolGroup != buttons[i - 1]->toolGroup)
            toolBar_->addSeparator();
        toolBar_->addAction(Action(buttons[i]->id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CQX1720_MainFrame::RebuildRecentFileMenu() {
    const RecentFileList& recent = app_.RecentFiles();
    const int count = static_cast<int>(recent.Entries().size());
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        QAction* action = Action(ID_FILE_MRU_FILE1 + i);
        action->setVisible(i < count);
        if (i < count)
            action->setText(recent.MenuText(i));
    }
    recentPlaceholder_->setVisible(count == 0);
}

} // namespace q720
