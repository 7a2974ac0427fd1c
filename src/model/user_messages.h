#pragma once

#include <QString>

// The seam through which the core talks to the user: a beep of a kind and a modal box.
// The desktop program shows QMessageBoxes; the command-line tool prints; tests record.
namespace q720 {

enum class BeepKind { Error, Question, Information, Warning };
enum class BoxIcon { None, Error, Question, Information, Warning };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Cancel, Yes, No };
// A box is owned by the main window unless the caller says it has none (start-up messages).
enum class BoxOwner { MainWindow, None };

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    virtual void Beep(BeepKind kind) = 0;
    virtual BoxAnswer ShowMessageBox(BoxOwner owner, const QString& text, const QString& caption,
                                     BoxButtons buttons, BoxIcon icon) = 0;
};

} // namespace q720
