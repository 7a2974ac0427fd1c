#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <functional>

namespace q720 {

class IUserMessages;

// An edit field of the service dialogs with a keystroke rule: a rejected keystroke is reported
// and taken away again, as a Backspace would.
class RuledEdit : public QLineEdit {
    Q_OBJECT
public:
    // `rule` throws CInputException for a text it refuses; none: every text goes.
    RuledEdit(int id, IUserMessages& messages, std::function<void(const QByteArray&)> rule,
              QWidget* parent);

signals:
    // Focus came by the user's doing: not back from a closing box or menu.
    void focusEntered();
    // Focus went, and no error box took it.
    void focusLeft();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void CheckKeystroke();

    IUserMessages& messages_;
    std::function<void(const QByteArray&)> rule_;
};

} // namespace q720
