/*
 * Reads the serial number, lets an editor propose a new one, checks it against eight digits, and
 * writes it inside service mode followed by a store. The device record takes the new number only
 * when entering, writing and storing all succeeded.
 */
#include "service/serial_number_service.h"

#include "comm/device_commands.h"
#include "comm/stop_request.h"
#include "entry/formats.h"
#include "entry/input_check.h"

namespace q720 {

const char kSerialNumberLogName[] = "Q720_ServiceLog.txt";

namespace {
constexpr int kSerialNumberControl = 675;
constexpr int kSerialNumberDigits = 8;
} // namespace

void CheckSerialNumberText(const QByteArray& text) {
    CInputCheck().CheckIntegerDigits(kSerialNumberControl, text, IDS_REPORT_SERIAL_NUMBER,
                                     kSerialNumberDigits);
}

ServiceOutcome RunSerialNumberService(const CommSeams& seams, uint8_t module, CDeviceInfo& device,
                                      const SerialNumberEditor& edit, ServiceMode* mode) {
    if (mode)
        *mode = ServiceMode::NotEntered;
    CDeviceCommands commands(seams);
    commands.OpenTrace(QString::fromLatin1(kSerialNumberLogName));
    int32_t serialNumber = 0;
    if (StopRequested())
        return ServiceOutcome::Stopped;
    if (!commands.ReadSerialNumber(module, serialNumber))
        return StopRequested() ? ServiceOutcome::Stopped : ServiceOutcome::ReadFailed;
    device.serialNumber = serialNumber;

    const std::optional<QByteArray> text = edit(FormatLong(serialNumber).toLatin1());
    if (!text)
        return ServiceOutcome::Cancelled;
    // Empty or unchanged text ends here without entering service mode.
    if (text->isEmpty() || *text == FormatLong(serialNumber).toLatin1())
        return ServiceOutcome::Unchanged;
    try {
        CheckSerialNumberText(*text);
    } catch (const CInputException& error) {
        // The check's error is reported through the engine's messages, and nothing is sent.
        error.ReportError(seams.messages);
        return ServiceOutcome::Refused;
    }
    const int32_t newNumber = text->toInt();
    if (StopRequested())
        return ServiceOutcome::Stopped;

    const bool entered = commands.EnterServiceMode(module);
    // Once the number is on its way it runs to its store; before that a stop only leaves.
    const bool stopped = StopRequested();
    const bool written = !stopped && commands.WriteSerialNumber(module, newNumber);
    const bool stored = !stopped && commands.StoreServiceData(module);
    // This is sent whatever happened before it, so the instrument is asked to leave after every
    // attempt to enter.
    const bool left = commands.LeaveServiceMode(module);
    if (mode)
        *mode = left ? ServiceMode::Ended : ServiceMode::MayStillBeOn;
    // The record follows the instrument even when only the leave failed.
    if (entered && written && stored)
        device.serialNumber = newNumber;
    if (stopped)
        return ServiceOutcome::Stopped;
    return entered && written && stored && left ? ServiceOutcome::Written
                                                : ServiceOutcome::WriteFailed;
}

} // namespace q720
