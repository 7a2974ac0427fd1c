// The main window's handling of the device operations' notifications.
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/qx1720_app.h"

#include <algorithm>

namespace q720 {

namespace {
constexpr int32_t kShortestInterval = 10;
} // namespace

intptr_t CQX1720_MainFrame::Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_COMM_ACTIVITY:
        if (wParam == 0)
            statusBar_->SetMessage(static_cast<StringId>(lParam));
        else if (wParam == 1)
            statusBar_->SetTransmit(lParam != 0);
        else if (wParam == 2)
            statusBar_->SetReceive(lParam != 0);
        else
            statusBar_->RepaintIndicators();
        // The transaction blocks the event loop, so the panes above painted themselves at once.
        // A box or menu that closed over the window just before left its picture there, which
        // only the event loop would paint over: the whole window is painted once.
        if (uncovered_ && isVisible()) {
            uncovered_ = false;
            repaint();
        }
        return 0;
    case WM_READ_FAILED:
    case WM_WRITE_FAILED:
        failureTold_ = failureTold_ || wParam != 0;
        notices_.Handle(message, wParam, lParam);
        return 0;
    case WM_READ_DONE:
    case WM_WRITE_DONE:
        notices_.Handle(message, wParam, lParam);
        return 0;
    case WM_MEASURE_DONE:
        if (updateViews)
            updateViews(1);
        // As short as the platform's timers go; a stored 0 must not spin.
        measureTimer_.start(std::max(app_.m_displayInterval, kShortestInterval), this);
        return 0;
    case WM_MEASURE_FAILED:
        polling_ = false;
        if (updateViews)
            updateViews(2);
        return 0;
    default:
        return 0;
    }
}

} // namespace q720
