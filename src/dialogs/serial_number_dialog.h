#pragma once

#include <QByteArray>
#include <QDialog>

namespace q720 {

class IUserMessages;
class RuledEdit;

// "Service  < Serial Number >": one field for the serial number's text, at most 8 digits. On
// leaving the field its text becomes the number it reads as (00123 becomes 123).
class SerialNumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit SerialNumberDialog(IUserMessages& messages, QWidget* parent = nullptr);
    ~SerialNumberDialog() override;

    void SetText(const QByteArray& text);
    QByteArray Text() const;

    void done(int result) override;

private:
    bool closing_ = false;
    RuledEdit* number_ = nullptr;
};

} // namespace q720
