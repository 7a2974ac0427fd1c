// The main window's handling of the device operations' notifications.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/qx1720_app.h"
#include "comm/device_rules.h"
#include "comm/parameter_procedures.h"
#include "entry/formats.h"
#include "model/code_tables.h"
#include "model/codepage.h"
#include "model/constants.h"
#include "model/document.h"
#include "model/string_table.h"

#include <algorithm>

namespace q720 {

namespace {
enum Text : int {
    kCurrentInsteadOfVoltageText = 2090,
    kVoltageInsteadOfCurrentText = 2091,
    kOldFirmware = 2079,
    kConfigurationCaption = 2085,
    kOutputRangeNotSupported = 2086,
    kNotReadable = 2094,
    kNotWritable = 2095,
    kCommunicationWarning = 5178,
    kNotWritten = 5181,
    kNotRead = 5183,
    kComparisonCaption = 5186,
    kIdentical = 5187,
};

constexpr int32_t kShortestInterval = 10;

constexpr uint16_t ModuleBit(uint8_t module) {
    return static_cast<uint16_t>(1u << module);
}
} // namespace

QString CQX1720_MainFrame::DeviceType() const {
    return FromCp1252(document_.deviceInfo[document_.currentModule].model);
}

void CQX1720_MainFrame::ShowBox(BeepKind beep, BoxIcon icon, const QString& text, int captionId) {
    messages_.Beep(beep);
    messages_.MessageBox(BoxOwner::MainWindow, text, LoadText(captionId), BoxButtons::Ok, icon);
}

intptr_t CQX1720_MainFrame::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_COMM_ACTIVITY:
        if (wParam == 0)
            statusBar_->SetMessage(static_cast<int>(lParam));
        else if (wParam == 1)
            statusBar_->SetTransmit(lParam != 0);
        else if (wParam == 2)
            statusBar_->SetReceive(lParam != 0);
        // The panes repaint themselves at once: the transaction blocks the event loop.
        return 0;
    case WM_READ_DONE:
        OnReadDone();
        return 0;
    case WM_READ_FAILED:
        OnReadFailed(wParam);
        return 0;
    case WM_WRITE_DONE:
        OnWriteDone(lParam);
        return 0;
    case WM_WRITE_FAILED:
        OnWriteFailed(wParam);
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

void CQX1720_MainFrame::OnReadDone() {
    CConfig& config = document_.Config();
    document_.deviceKnownBits |= ModuleBit(document_.currentModule);
    document_.SetModifiedFlag(config.unsavedChanges != 0);
    statusBar_->SetMessage(IDS_IDLE_MESSAGE);
    // The read sets unwrittenChanges whenever it stores a value that differs from the file.
    if (config.unwrittenChanges == 0)
        ShowBox(BeepKind::Information, BoxIcon::Information, LoadText(kIdentical).arg(DeviceType()),
                kComparisonCaption);
    config.unwrittenChanges = 0;
}

void CQX1720_MainFrame::OnReadFailed(uintptr_t reason) {
    CConfig& config = document_.Config();
    if (reason == kReadCommFailed) {
        document_.deviceKnownBits &= static_cast<uint16_t>(~ModuleBit(document_.currentModule));
        document_.SetModifiedFlag(config.unsavedChanges != 0);
        statusBar_->SetMessage(IDS_IDLE_MESSAGE);
        ShowBox(BeepKind::Information, BoxIcon::Information,
                LoadText(kNotRead).arg(QString(), DeviceType()), kCommunicationWarning);
        config.unwrittenChanges = 0;
    } else if (reason == kReadNotQ720) {
        ShowBox(BeepKind::Error, BoxIcon::Error,
                LoadText(kNotReadable).arg(DeviceType(), QLatin1String(kDeviceName)),
                kConfigurationCaption);
    }
}

void CQX1720_MainFrame::OnWriteDone(intptr_t outcome) {
    document_.deviceKnownBits |= ModuleBit(document_.currentModule);
    document_.Config().unwrittenChanges = 0;
    statusBar_->SetMessage(IDS_IDLE_MESSAGE);
    const auto* record = reinterpret_cast<const WriteOutcome*>(outcome);
    if (record && record->oldFirmware == 1) {
        QString text = LoadText(kOldFirmware);
        text.replace(QLatin1String("%.2f"), FormatFixed(record->version, 2));
        messages_.MessageBox(BoxOwner::MainWindow, text, LoadText(IDS_APP_TITLE), BoxButtons::Ok,
                             BoxIcon::None);
    }
}

void CQX1720_MainFrame::OnWriteFailed(uintptr_t reason) {
    const QString type = DeviceType();
    const auto outputRangeRefusal = [&](int outputText) {
        const QString range = CodeText(CodeTable::OutputRange, document_.Config().outputRange);
        return LoadText(kOutputRangeNotSupported).arg(type, range) + QStringLiteral("\n\n") +
               LoadText(outputText).arg(type);
    };
    switch (reason) {
    case kWriteCommFailed:
        document_.deviceKnownBits &= static_cast<uint16_t>(~ModuleBit(document_.currentModule));
        statusBar_->SetMessage(IDS_IDLE_MESSAGE);
        ShowBox(BeepKind::Information, BoxIcon::Information,
                LoadText(kNotWritten).arg(QString(), type), kCommunicationWarning);
        break;
    case kWriteNotQ720:
        ShowBox(BeepKind::Error, BoxIcon::Error,
                LoadText(kNotWritable).arg(type, QLatin1String(kDeviceName)),
                kConfigurationCaption);
        break;
    case kVoltageInsteadOfCurrent:
        ShowBox(BeepKind::Error, BoxIcon::Error, outputRangeRefusal(kVoltageInsteadOfCurrentText),
                kConfigurationCaption);
        break;
    case kCurrentInsteadOfVoltage:
        ShowBox(BeepKind::Error, BoxIcon::Error, outputRangeRefusal(kCurrentInsteadOfVoltageText),
                kConfigurationCaption);
        break;
    default:
        break;
    }
}

} // namespace q720
