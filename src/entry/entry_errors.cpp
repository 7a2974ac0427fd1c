/*
 * Implements the texts and error box of the entry exceptions, the information box, and the shared
 * flag that records whether one of these boxes is open. Every box opened here holds an ActiveBox
 * guard for its whole duration. FillArguments substitutes %1 and %2 for both the caption and the
 * message texts.
 */
#include "entry/entry_errors.h"

#include "model/string_table.h"

namespace q720 {

namespace {

// File-local flag, read only through IsMessageBoxActive.
bool messageBoxActive = false;

// Clears the flag however the box ends, an exception from the messages object included.
class ActiveBox {
public:
    ActiveBox() { messageBoxActive = true; }
    ~ActiveBox() { messageBoxActive = false; }
    ActiveBox(const ActiveBox&) = delete;
    ActiveBox& operator=(const ActiveBox&) = delete;
};

} // namespace

CQXException::CQXException(int controlId, StringId messageId, StringId labelId,
                           QString captionPrefix, QString argument1, QString argument2)
    : controlId_(controlId), messageId_(messageId), labelId_(labelId),
      captionPrefix_(std::move(captionPrefix)), argument1_(std::move(argument1)),
      argument2_(std::move(argument2)) {}

QString CQXException::CaptionText() const {
    // The caption template's %1 receives the group prefix, such as "Limit 1 : ", and its %2
    // receives the field's label text.
    return FillArguments(LoadText(IDS_INVALID_INPUT_CAPTION), captionPrefix_, LoadText(labelId_));
}

QString CQXException::MessageText() const {
    return FillArguments(LoadText(messageId_), argument1_, argument2_);
}

void CQXException::ReportError(IUserMessages& messages) const {
    // The guard comes first, so the flag is already set while the texts are built, the beep sounds
    // and the box is shown.
    ActiveBox active;
    const QString caption = CaptionText();
    const QString text = MessageText();
    messages.Beep(BeepKind::Error);
    messages.ShowMessageBox(BoxOwner::MainWindow, text, caption, BoxButtons::Ok, BoxIcon::Error);
}

bool IsMessageBoxActive() {
    return messageBoxActive;
}

void ShowInfoMessage(IUserMessages& messages, const QString& text, const QString& caption) {
    ActiveBox active;
    messages.Beep(BeepKind::Information);
    messages.ShowMessageBox(BoxOwner::MainWindow, text, caption, BoxButtons::Ok,
                            BoxIcon::Information);
}

void ShowInfoMessage(IUserMessages& messages, const QString& text, StringId caption) {
    ShowInfoMessage(messages, text, LoadText(caption));
}

// One left-to-right pass over the template. For example, "from %1 to %2" with "0" and "%2" gives
// "from 0 to %2": the inserted text is never rescanned. A "%" that is last, or that is followed by
// another character, is copied unchanged.
QString FillArguments(const QString& text, const QString& argument1, const QString& argument2) {
    QString result;
    // The reserved size is only an estimate; the result grows as needed.
    result.reserve(text.size() + argument1.size() + argument2.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() &&
            (text[i + 1] == u'1' || text[i + 1] == u'2')) {
            result += text[i + 1] == u'1' ? argument1 : argument2;
            // Skips the digit that was just consumed.
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace q720
