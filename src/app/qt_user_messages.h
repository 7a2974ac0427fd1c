#pragma once

#include "model/user_messages.h"

#include <QPointer>
#include <QWidget>

namespace q720 {

// The user-message seam shown with QMessageBox and the platform beep.
class QtUserMessages final : public IUserMessages {
public:
    // The owner of boxes shown "owned by the main window" (or by the modal dialog open over
    // it); none until the window exists.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    void Beep(BeepKind kind) override;
    BoxAnswer ShowMessageBox(BoxOwner owner, const QString& text, const QString& caption,
                             BoxButtons buttons, BoxIcon icon) override;

private:
    QPointer<QWidget> mainWindow_;
};

} // namespace q720
