#pragma once

#include "comm/notifications.h"
#include "model/document.h"
#include "model/string_table.h"
#include "model/user_messages.h"

#include <functional>

namespace q720 {

// How the end of a parameter read or write changes the document and what the user is told:
// the "identical" box, the refusals, the communication warnings and the old-firmware notice.
// The main window and q720ctl both hand the procedures' notifications to it.
class TransferNotices {
public:
    // `setStatus` shows a string-table text in the status line (IDS_IDLE_MESSAGE is "Ready.").
    TransferNotices(CQX1720_Document& document, IUserMessages& messages,
                    std::function<void(StringId text)> setStatus = {});

    // Handles WM_READ_DONE, WM_READ_FAILED, WM_WRITE_DONE and WM_WRITE_FAILED; false for any
    // other message.
    bool Handle(uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    void OnReadDone();
    void OnReadFailed(uintptr_t reason);
    void OnWriteDone(intptr_t outcome);
    void OnWriteFailed(uintptr_t reason);
    void ShowBox(BeepKind beep, BoxIcon icon, const QString& text, int captionId);
    void SetStatus(StringId text);
    QString DeviceType() const;
    uint16_t ModuleBit() const;

    CQX1720_Document& document_;
    IUserMessages& messages_;
    std::function<void(StringId)> setStatus_;
};

} // namespace q720
