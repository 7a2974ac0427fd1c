#pragma once

#include "model/user_messages.h"

#include <QString>
#include <deque>
#include <vector>

namespace q720::test {

// Records beeps and boxes. Each box is answered from the script given by Expect(); a box that
// was not expected fails the test.
class MessageRecorder final : public IUserMessages {
public:
    struct Box {
        BoxOwner owner;
        QString text;
        QString caption;
        BoxButtons buttons;
        BoxIcon icon;
    };

    // The next box will get this answer.
    void Expect(BoxAnswer answer) { script_.push_back(answer); }
    // Every box so far, and every beep, in order.
    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<BeepKind>& Beeps() const { return beeps_; }
    // "caption: text" of every box, for compact assertions.
    std::vector<QString> Lines() const;
    bool AllAnswered() const { return script_.empty(); }
    void Clear();

    void Beep(BeepKind kind) override { beeps_.push_back(kind); }
    BoxAnswer ShowMessageBox(BoxOwner owner, const QString& text, const QString& caption,
                             BoxButtons buttons, BoxIcon icon) override;

private:
    std::deque<BoxAnswer> script_;
    std::vector<Box> boxes_;
    std::vector<BeepKind> beeps_;
};

} // namespace q720::test
