/*
 * Edits a serial number in a RuledEdit checked by CheckSerialNumberText. When focus leaves the
 * field, the text is rewritten through TextToLong and FormatLong. While the dialog is closing it
 * is not, so OK takes the text as typed. The destructor disconnects the field's signals before the
 * base class destroys the children. SetText and Text convert through Latin-1, one byte per
 * character.
 */
#include "dialogs/serial_number_dialog.h"

#include "dialogs/dialog_units.h"
#include "dialogs/layout_tab_order.h"
#include "dialogs/ruled_edit.h"
#include "entry/formats.h"
#include "model/string_table.h"
#include "service/serial_number_service.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace q720 {

namespace {
constexpr int kSerialNumber = 675;
} // namespace

SerialNumberDialog::SerialNumberDialog(IUserMessages& messages, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog680"));
    setWindowTitle(tr("Service  < Serial Number >"));

    number_ = new RuledEdit(kSerialNumber, messages, &CheckSerialNumberText, this);
    connect(number_, &RuledEdit::focusLeft, this, [this] {
        // OK with the focus still in the field takes the text as typed, zeros and all.
        if (!closing_)
            number_->setText(FormatLong(TextToLong(number_->text())));
    });
    auto* label = new QLabel(LoadText(IDS_REPORT_SERIAL_NUMBER), this);
    label->setBuddy(number_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons get the control ids 1 and 2.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("control1"));
    // Enter accepts the dialog even while focus is in the field.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("control2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(number_);
    layout->addStretch(1);
    layout->addWidget(buttons);
    SetLayoutTabOrder(this);
    // The size is taken in dialog units and grown to the layout's hint, so every widget fits.
    setFixedSize(DialogUnits(*this).Size(QSize(160, 65)).expandedTo(layout->sizeHint()));
}

SerialNumberDialog::~SerialNumberDialog() {
    // The field loses its focus while the base class takes the children down, when this part
    // of the dialog is already gone.
    disconnect(number_, nullptr, this, nullptr);
}

void SerialNumberDialog::SetText(const QByteArray& text) {
    // setText fires textChanged, so the rule checks the given text as well.
    number_->setText(QString::fromLatin1(text));
}

void SerialNumberDialog::done(int result) {
    // The flag must be set before QDialog::done hides the dialog and focus leaves the field.
    closing_ = true;
    QDialog::done(result);
}

QByteArray SerialNumberDialog::Text() const {
    return number_->text().toLatin1();
}

} // namespace q720
