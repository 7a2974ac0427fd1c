/*
 * A QLineEdit that runs its rule on every text change. It reports a refused text and removes the
 * last keystroke with a synthetic Backspace. It emits its focus signals only for focus changes the
 * user caused.
 */
#include "dialogs/ruled_edit.h"

#include "entry/entry_errors.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace q720 {

RuledEdit::RuledEdit(int id, IUserMessages& messages, std::function<void(const QByteArray&)> rule,
                     QWidget* parent)
    : QLineEdit(parent), messages_(messages), rule_(std::move(rule)) {
    setObjectName(QStringLiteral("control%1").arg(id));
    // textChanged fires on setText as well as on typing, so text set by code is also checked.
    connect(this, &QLineEdit::textChanged, this, &RuledEdit::CheckKeystroke);
}

void RuledEdit::CheckKeystroke() {
    if (!rule_)
        return;
    try {
        rule_(text().toLatin1());
    } catch (const CInputException& e) {
        e.ReportError(messages_);
        // The Backspace deletes the character before the cursor. This changes the text again, so
        // the rule runs once more on the shortened text.
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                            QStringLiteral("\b"));
        QCoreApplication::sendEvent(this, &backspace);
    }
}

void RuledEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A box that closes gives the focus back; reacting to that would ask again what the box
    // just answered.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit focusEntered();
}

void RuledEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // When focus leaves because an error box took it, focusLeft is not emitted.
    if (event->reason() != Qt::PopupFocusReason && !IsMessageBoxActive())
        emit focusLeft();
}

} // namespace q720
