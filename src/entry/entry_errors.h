#pragma once

#include "model/user_messages.h"
#include "string_ids.h"

#include <QString>
#include <utility>

// The entry-error family: a broken keystroke, range or low/high rule, with what its error box
// needs. Thrown by value, caught by reference; the handler calls ReportError, then repairs.
namespace q720 {

class CQXException {
public:
    virtual ~CQXException() = default;

    int ControlId() const { return controlId_; }
    StringId MessageId() const { return messageId_; }
    StringId LabelId() const { return labelId_; }
    const QString& CaptionPrefix() const { return captionPrefix_; }
    const QString& Argument1() const { return argument1_; }
    const QString& Argument2() const { return argument2_; }
    // A dialog names the group of the field here (e.g. "Limit 1 : ") before reporting.
    void SetCaptionPrefix(const QString& prefix) { captionPrefix_ = prefix; }

    // The error box: caption "Invalid Input  < prefix label >", the message with its
    // arguments, error beep and icon, one OK button; the message-box-active flag is set while
    // it is open.
    virtual void ReportError(IUserMessages& messages) const;

    QString CaptionText() const;
    QString MessageText() const;

protected:
    // Only the derived classes are thrown: a handler tells keystroke from range errors by type.
    CQXException(int controlId, StringId messageId, StringId labelId, QString captionPrefix,
                 QString argument1, QString argument2);

private:
    int controlId_;
    StringId messageId_;
    StringId labelId_;
    QString captionPrefix_;
    QString argument1_;
    QString argument2_;
};

class CInputException : public CQXException {
public:
    CInputException(int controlId, StringId messageId, StringId labelId, QString captionPrefix = {},
                    QString argument1 = {}, QString argument2 = {})
        : CQXException(controlId, messageId, labelId, std::move(captionPrefix),
                       std::move(argument1), std::move(argument2)) {}
};

class CRangeException : public CQXException {
public:
    CRangeException(int controlId, StringId messageId, StringId labelId, QString captionPrefix = {},
                    QString argument1 = {}, QString argument2 = {})
        : CQXException(controlId, messageId, labelId, std::move(captionPrefix),
                       std::move(argument1), std::move(argument2)) {}
};

class CLowHighRangeException : public CRangeException {
public:
    using CRangeException::CRangeException;
};

// True exactly while an error box of ReportError or a box of ShowInfoMessage is open; focus-loss
// handlers check nothing then, since the box itself took the focus.
bool IsMessageBoxActive();

// An information box (information beep and icon, OK), with the flag set while it is open.
void ShowInfoMessage(IUserMessages& messages, const QString& text, const QString& caption);
void ShowInfoMessage(IUserMessages& messages, const QString& text, StringId caption);

// "%1" and "%2" replaced in one pass, so an argument's own "%2" stays as it is.
QString FillArguments(const QString& text, const QString& argument1, const QString& argument2);

} // namespace q720
