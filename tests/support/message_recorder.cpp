/*
 * Answers the recorder's message boxes. Each box is stored first, then answered from the front of
 * the queue that Expect fills, so answers go out in the order they were scripted. Lines flattens
 * the stored boxes into "caption: text" strings, and Clear empties the script, the boxes and the
 * beeps together.
 */
#include "support/message_recorder.h"

#include <gtest/gtest.h>

namespace q720::test {

BoxAnswer MessageRecorder::ShowMessageBox(BoxOwner owner, const QString& text,
                                          const QString& caption, BoxButtons buttons,
                                          BoxIcon icon) {
    boxes_.push_back({owner, text, caption, buttons, icon});
    // A box without a scripted answer is still recorded, fails the test and gets Cancel, so the
    // code under test can carry on.
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << caption.toStdString() << ": "
                      << text.toStdString();
        return BoxAnswer::Cancel;
    }
    BoxAnswer answer = script_.front();
    script_.pop_front();
    return answer;
}

std::vector<QString> MessageRecorder::Lines() const {
    std::vector<QString> lines;
    for (const Box& b : boxes_)
        lines.push_back(b.caption + QStringLiteral(": ") + b.text);
    return lines;
}

void MessageRecorder::Clear() {
    script_.clear();
    boxes_.clear();
    beeps_.clear();
}

} // namespace q720::test
