#include "app/prompt_menu.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStatusTipEvent>

namespace q720 {

PromptMenu::PromptMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void PromptMenu::ShowPrompt(const QString& text) {
    // A menu is a window of its own, so the tip would stop at it: it goes where QMenu sends
    // the enabled items' prompts, the window the menu bar belongs to.
    QWidget* owner = parentWidget();
    while (qobject_cast<QMenu*>(owner))
        owner = owner->parentWidget();
    if (!owner)
        return;
    QStatusTipEvent tip(text);
    QCoreApplication::sendEvent(owner->window(), &tip);
}

void PromptMenu::ClearDisabledPrompt() {
    if (showingDisabled_) {
        showingDisabled_ = false;
        ShowPrompt(QString());
    }
}

void PromptMenu::mouseMoveEvent(QMouseEvent* event) {
    QMenu::mouseMoveEvent(event);
    if (!isVisible())
        return;
    QAction* action = actionAt(event->position().toPoint());
    if (!action || action->isSeparator()) {
        ClearDisabledPrompt();
    } else if (!action->isEnabled()) {
        showingDisabled_ = true;
        ShowPrompt(action->statusTip());
    } else {
        // QMenu has shown this one's prompt itself.
        showingDisabled_ = false;
    }
}

void PromptMenu::leaveEvent(QEvent* event) {
    QMenu::leaveEvent(event);
    ClearDisabledPrompt();
}

void PromptMenu::hideEvent(QHideEvent* event) {
    QMenu::hideEvent(event);
    ClearDisabledPrompt();
}

} // namespace q720
