#include "comm/transfer_notices.h"

#include "comm/device_rules.h"
#include "comm/parameter_procedures.h"
#include "entry/formats.h"
#include "model/code_tables.h"
#include "model/codepage.h"
#include "model/constants.h"
#include "model/string_table.h"

namespace q720 {

namespace {
enum Text : int {
    kOldFirmware = 2079,
    kConfigurationCaption = 2085,
    kOutputRangeNotSupported = 2086,
    kCurrentInsteadOfVoltageText = 2090,
    kVoltageInsteadOfCurrentText = 2091,
    kNotReadable = 2094,
    kNotWritable = 2095,
    kCommunicationWarning = 5178,
    kNotWritten = 5181,
    kNotRead = 5183,
    kComparisonCaption = 5186,
    kIdentical = 5187,
    kApplicationTitle = 57344,
    kReady = 57345,
};
} // namespace

TransferNotices::TransferNotices(CQX1720_Document& document, IUserMessages& messages,
                                 std::function<void(int)> setStatus)
    : document_(document), messages_(messages), setStatus_(std::move(setStatus)) {}

bool TransferNotices::Handle(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_READ_DONE:
        OnReadDone();
        return true;
    case WM_READ_FAILED:
        OnReadFailed(wParam);
        return true;
    case WM_WRITE_DONE:
        OnWriteDone(lParam);
        return true;
    case WM_WRITE_FAILED:
        OnWriteFailed(wParam);
        return true;
    default:
        return false;
    }
}

QString TransferNotices::DeviceType() const {
    return FromCp1252(document_.deviceInfo[document_.currentModule].model);
}

uint16_t TransferNotices::ModuleBit() const {
    return static_cast<uint16_t>(1u << document_.currentModule);
}

void TransferNotices::SetStatus(int textId) {
    if (setStatus_)
        setStatus_(textId);
}

void TransferNotices::ShowBox(BeepKind beep, BoxIcon icon, const QString& text, int captionId) {
    messages_.Beep(beep);
    messages_.MessageBox(BoxOwner::MainWindow, text, LoadText(captionId), BoxButtons::Ok, icon);
}

void TransferNotices::OnReadDone() {
    CConfig& config = document_.Config();
    document_.deviceKnownBits |= ModuleBit();
    document_.SetModifiedFlag(config.unsavedChanges != 0);
    SetStatus(kReady);
    // The read raises unwrittenChanges whenever it stores a value that differs from the file.
    if (config.unwrittenChanges == 0)
        ShowBox(BeepKind::Information, BoxIcon::Information, LoadText(kIdentical).arg(DeviceType()),
                kComparisonCaption);
    config.unwrittenChanges = 0;
}

void TransferNotices::OnReadFailed(uintptr_t reason) {
    CConfig& config = document_.Config();
    if (reason == kReadCommFailed) {
        document_.deviceKnownBits &= static_cast<uint16_t>(~ModuleBit());
        document_.SetModifiedFlag(config.unsavedChanges != 0);
        SetStatus(kReady);
        ShowBox(BeepKind::Information, BoxIcon::Information,
                LoadText(kNotRead).arg(QString(), DeviceType()), kCommunicationWarning);
        config.unwrittenChanges = 0;
    } else if (reason == kReadNotQ720) {
        ShowBox(BeepKind::Error, BoxIcon::Error,
                LoadText(kNotReadable).arg(DeviceType(), QLatin1String(kDeviceName)),
                kConfigurationCaption);
    }
}

void TransferNotices::OnWriteDone(intptr_t outcome) {
    document_.deviceKnownBits |= ModuleBit();
    document_.Config().unwrittenChanges = 0;
    SetStatus(kReady);
    const auto* record = reinterpret_cast<const WriteOutcome*>(outcome);
    if (record && record->oldFirmware == 1) {
        QString text = LoadText(kOldFirmware);
        text.replace(QLatin1String("%.2f"), FormatFixed(record->version, 2));
        messages_.MessageBox(BoxOwner::MainWindow, text, LoadText(kApplicationTitle),
                             BoxButtons::Ok, BoxIcon::None);
    }
}

void TransferNotices::OnWriteFailed(uintptr_t reason) {
    const QString type = DeviceType();
    const auto outputRangeRefusal = [&](int outputText) {
        const QString range = CodeText(CodeTable::OutputRange, document_.Config().outputRange);
        return LoadText(kOutputRangeNotSupported).arg(type, range) + QStringLiteral("\n\n") +
               LoadText(outputText).arg(type);
    };
    switch (reason) {
    case kWriteCommFailed:
        document_.deviceKnownBits &= static_cast<uint16_t>(~ModuleBit());
        SetStatus(kReady);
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
