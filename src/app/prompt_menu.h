#pragma once

#include <QMenu>

namespace q720 {

// A menu whose items show their prompt in the main window's status bar whether enabled or not:
// QMenu only shows an enabled item's, and leaves the previous prompt standing over a disabled
// one.
class PromptMenu : public QMenu {
public:
    PromptMenu(const QString& title, QWidget* parent);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowPrompt(const QString& text);
    void ClearDisabledPrompt();

    bool showingDisabled_ = false;
};

} // namespace q720
