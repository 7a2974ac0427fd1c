/*
 * Runs the serial-number and calibration service functions as device operations of the main
 * window, with their dialogs parented to that window. A written result is added to the
 * commissioning history. When a stop was requested, the user is told what was stored and the
 * service mode reached. BindServiceFunctions ties both functions to their command identifiers.
 */
#include "app/service_functions.h"

#include "app/main_frame.h"
#include "app/qx1720_app.h"
#include "app/signal_ending.h"
#include "comm/stop_request.h"
#include "dialogs/calibration_dialog.h"
#include "dialogs/serial_number_dialog.h"
#include "history/history_store.h"
#include "model/document.h"
#include "service/calibration_service.h"
#include "service/serial_number_service.h"

#include <QDate>

namespace q720 {

namespace {

void RunSerialNumber(CQX1720App& app) {
    CQX1720_MainFrame& frame = app.MainFrame();
    CQX1720_Document& document = app.Document();
    // These defaults stand when the operation ends before the service sets them, so that case
    // counts as nothing written.
    ServiceOutcome outcome = ServiceOutcome::Cancelled;
    ServiceMode mode = ServiceMode::NotEntered;
    frame.RunDeviceOperation([&] {
        const CommSeams seams = app.Seams();
        // The service gets an empty result when the dialog is not accepted, and otherwise the
        // edited text.
        const auto edit = [&](const QByteArray& text) -> std::optional<QByteArray> {
            SerialNumberDialog dialog(seams.messages, &frame);
            dialog.SetText(text);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.Text();
        };
        outcome = RunSerialNumberService(seams, document.currentModule, document.DeviceInfo(), edit,
                                         &mode);
    });
    // The history is written after RunDeviceOperation has returned, and only for a written
    // outcome.
    if (outcome == ServiceOutcome::Written)
        app.RecordHistory(HistoryOperation::SerialNumberChange);
    // After a stop, the message tells whether the new number was stored and then the mode text.
    if (StopRequested())
        TellStopped((outcome == ServiceOutcome::Written
                         ? QStringLiteral("the serial number was written and stored; ")
                         : QStringLiteral("the serial number was not changed; ")) +
                    ServiceModeText(mode));
}

void RunCalibration(CQX1720App& app) {
    CQX1720_MainFrame& frame = app.MainFrame();
    CQX1720_Document& document = app.Document();
    ServiceOutcome outcome = ServiceOutcome::Cancelled;
    ServiceMode mode = ServiceMode::NotEntered;
    frame.RunDeviceOperation([&] {
        const CommSeams seams = app.Seams();
        // The dialog's result code is not used: the selection it ends with goes back to the
        // service either way, and saving goes through the saver the service hands in.
        const auto edit = [&](CalibrationSelection& selection, const CalibrationSaver& save) {
            CalibrationDialog dialog(seams, selection, &frame);
            dialog.SetSaver(save);
            dialog.exec();
            selection = dialog.Selection();
        };
        outcome = RunCalibrationService(seams, document.currentModule, document.DeviceInfo(), edit,
                                        QDate::currentDate(), &mode);
    });
    if (outcome == ServiceOutcome::Written)
        app.RecordHistory(HistoryOperation::CalibrationSave);
    // Three outcomes give three messages: a full save, an incomplete one (WriteFailed), and any
    // other outcome as nothing saved.
    if (StopRequested())
        TellStopped((outcome == ServiceOutcome::Written
                         ? QStringLiteral("the calibration values were saved; ")
                     : outcome == ServiceOutcome::WriteFailed
                         ? QStringLiteral("the calibration values were not saved completely; ")
                         : QStringLiteral("no calibration value was saved; ")) +
                    ServiceModeText(mode));
}

} // namespace

void BindServiceFunctions(CQX1720App& app) {
    // Both handlers hold the application by reference, so it must outlive the main frame's
    // handlers.
    app.MainFrame().SetCommandHandler(ID_SERVICE_SERIAL_NUMBER, [&app] { RunSerialNumber(app); });
    app.MainFrame().SetCommandHandler(ID_SERVICE_CALIBRATION, [&app] { RunCalibration(app); });
}

} // namespace q720
