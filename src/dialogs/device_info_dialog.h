#pragma once

#include "comm/comm_seams.h"
#include "entry/identity_texts.h"
#include "model/device_info.h"

#include <QDialog>

class QLineEdit;

namespace q720 {

// "About Q720": reads the connected instrument's identity into a record of its own while it
// initialises, before it shows, and presents it. After a failure every field stays empty.
class DeviceInfoDialog : public QDialog, public INotifications {
    Q_OBJECT
public:
    explicit DeviceInfoDialog(const CommSeams& seams, QWidget* parent = nullptr);

    // The initialisation its opener runs before exec(): reads the instrument (unless a read is
    // already running) and fills the fields, before anything shows.
    void InitDialog();

    // The read's outcome: WM_INFO_DONE fills the texts, WM_INFO_FAILED leaves them empty.
    intptr_t Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    const IdentityTexts& Texts() const { return texts_; }
    const CDeviceInfo& Record() const { return record_; }
    bool IsBusy() const { return busy_ != 0; }

private:
    QLineEdit* AddField(int id);
    void UpdateData();

    CommSeams seams_;
    CDeviceInfo record_;
    IdentityTexts texts_;
    uint32_t busy_ = 0;
    QLineEdit* type_ = nullptr;
    QLineEdit* softwareVersion_ = nullptr;
    QLineEdit* serialNumber_ = nullptr;
    QLineEdit* calibrationDate_ = nullptr;
    QLineEdit* name_ = nullptr;
};

} // namespace q720
