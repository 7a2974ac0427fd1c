/*
 * Turns the four end-of-transfer notifications into changes to the document and messages for the
 * user. Handle picks the handler by message id. Each handler works on the document's current
 * module: it sets or clears that module's bit in deviceKnownBits, may reset the config's
 * unwrittenChanges counter, puts the idle text in the status line, and shows a box through
 * IUserMessages. The message texts are string-table entries filled with the module's device type.
 */
#include "comm/transfer_notices.h"

#include "comm/device_rules.h"
#include "comm/parameter_procedures.h"
#include "entry/field_text.h"
#include "entry/formats.h"
#include "model/codepage.h"
#include "model/constants.h"
#include "model/string_table.h"

namespace q720 {

namespace {} // namespace

TransferNotices::TransferNotices(CQX1720_Document& document, IUserMessages& messages,
                                 std::function<void(StringId)> setStatus)
    : document_(document), messages_(messages), setStatus_(std::move(setStatus)) {}

// Returning true tells the caller the message was consumed; the main window and q720ctl can then
// skip their own handling of it.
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

// The model bytes stored for the current module, decoded as CP1252 so non-ASCII model names show
// correctly.
QString TransferNotices::DeviceType() const {
    return FromCp1252(document_.deviceInfo[document_.currentModule].model);
}

// One bit per module number, e.g. currentModule 3 gives 0x0008.
uint16_t TransferNotices::ModuleBit() const {
    return static_cast<uint16_t>(1u << document_.currentModule);
}

// Without a callback (the constructor's default) status updates are simply dropped.
void TransferNotices::SetStatus(StringId text) {
    if (setStatus_)
        setStatus_(text);
}

// Always a single OK box owned by the main window, preceded by the matching beep; the caption is
// looked up by its string-table id.
void TransferNotices::ShowBox(BeepKind beep, BoxIcon icon, const QString& text, int captionId) {
    messages_.Beep(beep);
    messages_.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(captionId), BoxButtons::Ok, icon);
}

void TransferNotices::OnReadDone() {
    CConfig& config = document_.Config();
    document_.deviceKnownBits |= ModuleBit();
    // The modified flag follows only unsavedChanges, so a read that changed values against the
    // file does not by itself mark the document modified here.
    document_.SetModifiedFlag(config.unsavedChanges != 0);
    SetStatus(IDS_IDLE_MESSAGE);
    // The read raises unwrittenChanges whenever it stores a value that differs from the file.
    if (config.unwrittenChanges == 0)
        ShowBox(BeepKind::Information, BoxIcon::Information,
                LoadText(IDS_IDENTICAL).arg(DeviceType()), IDS_COMPARISON_CAPTION);
    // Reset after the check so the next read counts its differences from zero.
    config.unwrittenChanges = 0;
}

void TransferNotices::OnReadFailed(uintptr_t reason) {
    CConfig& config = document_.Config();
    // Any reason other than these two changes nothing and shows nothing.
    if (reason == kReadCommFailed) {
        // A failed read leaves the module's state unknown again.
        document_.deviceKnownBits &= static_cast<uint16_t>(~ModuleBit());
        document_.SetModifiedFlag(config.unsavedChanges != 0);
        SetStatus(IDS_IDLE_MESSAGE);
        ShowBox(BeepKind::Information, BoxIcon::Information,
                LoadText(IDS_NOT_READ).arg(QString(), DeviceType()), IDS_COMMUNICATION_WARNING);
        config.unwrittenChanges = 0;
    } else if (reason == kReadNotQ720) {
        ShowBox(BeepKind::Error, BoxIcon::Error,
                LoadText(IDS_NOT_READABLE).arg(DeviceType(), QLatin1String(kDeviceName)),
                IDS_CONFIGURATION_CAPTION);
    }
}

void TransferNotices::OnWriteDone(intptr_t outcome) {
    document_.deviceKnownBits |= ModuleBit();
    document_.Config().unwrittenChanges = 0;
    SetStatus(IDS_IDLE_MESSAGE);
    // lParam carries a pointer to a WriteOutcome, or null; with null no firmware notice is shown.
    const auto* record = reinterpret_cast<const WriteOutcome*>(outcome);
    if (record && record->oldFirmware == 1) {
        QString text = LoadText(IDS_OLD_FIRMWARE);
        // The string-table text holds a printf-style "%.2f", replaced here by the version with two
        // decimals.
        text.replace(QLatin1String("%.2f"), FormatFixed(record->version, 2));
        messages_.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_APP_TITLE),
                                 BoxButtons::Ok, BoxIcon::None);
    }
}

void TransferNotices::OnWriteFailed(uintptr_t reason) {
    const QString type = DeviceType();
    // Both output-range refusals start with the same sentence naming the type and the configured
    // range, then a blank line, then the reason-specific text.
    const auto outputRangeRefusal = [&](int outputText) {
        const QString range =
            CodeText(FieldOf(&CConfig::outputRange), document_.Config().outputRange);
        return LoadText(IDS_OUTPUT_RANGE_NOT_SUPPORTED).arg(type, range) + QStringLiteral("\n\n") +
               LoadText(outputText).arg(type);
    };
    switch (reason) {
    case kWriteCommFailed:
        document_.deviceKnownBits &= static_cast<uint16_t>(~ModuleBit());
        SetStatus(IDS_IDLE_MESSAGE);
        ShowBox(BeepKind::Information, BoxIcon::Information,
                LoadText(IDS_NOT_WRITTEN).arg(QString(), type), IDS_COMMUNICATION_WARNING);
        break;
    case kWriteNotQ720:
        ShowBox(BeepKind::Error, BoxIcon::Error,
                LoadText(IDS_NOT_WRITABLE).arg(type, QLatin1String(kDeviceName)),
                IDS_CONFIGURATION_CAPTION);
        break;
    case kVoltageInsteadOfCurrent:
        ShowBox(BeepKind::Error, BoxIcon::Error, outputRangeRefusal(IDS_VOLTAGE_NOT_CURRENT),
                IDS_CONFIGURATION_CAPTION);
        break;
    case kCurrentInsteadOfVoltage:
        ShowBox(BeepKind::Error, BoxIcon::Error, outputRangeRefusal(IDS_CURRENT_NOT_VOLTAGE),
                IDS_CONFIGURATION_CAPTION);
        break;
    // Unlisted reasons are ignored; deviceKnownBits and the status line stay as they were.
    default:
        break;
    }
}

} // namespace q720
