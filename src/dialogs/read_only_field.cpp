#include "dialogs/read_only_field.h"

#include <QEvent>
#include <QLineEdit>

namespace q720 {

namespace {

void ApplyLook(QWidget* edit) {
    // Only the base and the text are the edit's own, the window's and its text's, which a
    // desktop sets to stand apart (where an input's base may be light on a dark window): every
    // other colour keeps following the desktop.
    QPalette own;
    own.setResolveMask(0);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        own.setBrush(group, QPalette::Base, edit->palette().brush(group, QPalette::Window));
        own.setBrush(group, QPalette::Text, edit->palette().brush(group, QPalette::WindowText));
    }
    edit->setPalette(own);
}

// A palette set on the edit would keep the old window colour when the desktop's palette
// changes; this takes the new one.
class ReadOnlyLook : public QObject {
public:
    explicit ReadOnlyLook(QWidget* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::PaletteChange && !applying_) {
            applying_ = true;
            ApplyLook(edit_);
            applying_ = false;
        }
        return false;
    }

private:
    QWidget* edit_;
    bool applying_ = false;
};

} // namespace

void MakeReadOnlyField(QLineEdit* edit) {
    edit->setReadOnly(true);
    GiveReadOnlyLook(edit);
}

void GiveReadOnlyLook(QWidget* field) {
    ApplyLook(field);
    field->installEventFilter(new ReadOnlyLook(field));
}

} // namespace q720
