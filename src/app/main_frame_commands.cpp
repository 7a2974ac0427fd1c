// Read Parameters, Write Parameters, the report commands and the close-time check of the main
// window.
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/measure_view.h"
#include "app/qx1720_app.h"
#include "app/signal_ending.h"
#include "app/single_document.h"
#include "comm/device_commands.h"
#include "comm/measure_cycle.h"
#include "comm/parameter_procedures.h"
#include "comm/stop_request.h"
#include "dialogs/device_info_dialog.h"
#include "dialogs/differences_dialog.h"
#include "entry/take_back.h"
#include "model/document.h"
#include "model/string_table.h"

#include <QPageLayout>
#include <QTime>

namespace q720 {

namespace {
// The firmware-version request serves as the probe for a connected instrument.
constexpr char kProbeCommand = '=';
constexpr int kProbeLength = 4;
} // namespace

// Beeps the question sound first, then shows a Question box owned by the main window and hands
// back whichever button the user chose.
BoxAnswer CQX1720_MainFrame::Ask(const QString& text, const QString& caption, BoxButtons buttons) {
    messages_.Beep(BeepKind::Question);
    return messages_.ShowMessageBox(BoxOwner::MainWindow, text, caption, buttons,
                                    BoxIcon::Question);
}

// Built afresh for each transfer, so it always uses the module that is current at the moment of
// the call, together with that module's device info and configuration.
ParameterJob CQX1720_MainFrame::Job() {
    const uint8_t module = document_.currentModule;
    return ParameterJob{module, *this, document_.deviceInfo[module], document_.config[module]};
}

void CQX1720_MainFrame::OnReadParameters() {
    if (Ask(LoadText(IDS_READ_QUESTION), LoadText(IDS_READ_CAPTION), BoxButtons::YesNo) !=
        BoxAnswer::Yes)
        return;
    // Cancel, or a save that does not succeed, abandons the read; No reads over the unsaved
    // changes.
    if (document_.Config().unsavedChanges) {
        const BoxAnswer save = Ask(LoadText(IDS_SAVE_BEFORE_READING), LoadText(IDS_APP_TITLE),
                                   BoxButtons::YesNoCancel);
        if (save == BoxAnswer::Cancel)
            return;
        if (save == BoxAnswer::Yes && !app_.Documents().SaveModified())
            return;
    }
    statusBar_->SetMessage(IDS_READING);
    // This copy serves twice: it is restored if the read is stopped, and it is the old side of the
    // comparison afterwards.
    const CConfig before = document_.Config();
    bool completed = false;
    // RunDeviceOperation skips the lambda when a stop is already requested, so completed stays
    // false in that case too.
    RunDeviceOperation([this, &completed] { completed = ReadParameters(app_.Seams(), Job()); });
    if (!completed && StopRequested()) {
        // The program ends: the document keeps what it held rather than half a read.
        document_.Config() = before;
        TellStopped(QStringLiteral("the parameters were not read completely; the document keeps "
                                   "its parameters"));
        return;
    }
    // A read that failed without a stop leaves the previous differences, window and note as they
    // were.
    if (!completed)
        return;
    app_.RecordHistory(HistoryOperation::ReadParameters);
    differences_ = CompareParameters(before, document_.Config());
    // One flag per difference row, all reset, so rows from an earlier read cannot be counted as
    // taken back.
    takenBack_.assign(differences_.size(), false);
    beforeRead_.reset();
    // The old configuration is kept only when something changed, so take-back is refused after a
    // read that found nothing to restore.
    if (!differences_.empty())
        beforeRead_ = before;
    differencesSource_ = QStringLiteral("%1, %2").arg(
        document_.Title(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    if (differencesWindow_)
        differencesWindow_->SetDifferences(differences_, differencesSource_);
    const QString count =
        differences_.size() == 1 ? tr("1 parameter") : tr("%1 parameters").arg(differences_.size());
    statusBar_->SetNote(differences_.empty() ? QString()
                                             : LoadText(IDS_DIFFERENCES_HINT).arg(count));
    UpdateCommandUI();
}

void CQX1720_MainFrame::ForgetDifferences() {
    differences_.clear();
    differencesSource_.clear();
    beforeRead_.reset();
    takenBack_.clear();
    statusBar_->SetNote(QString());
    if (differencesWindow_)
        differencesWindow_->close();
    UpdateCommandUI();
}

void CQX1720_MainFrame::OnViewDifferences() {
    // Created once and reused while open; because it deletes itself on close, a later call builds
    // a new one.
    if (!differencesWindow_) {
        differencesWindow_ = new DifferencesDialog(this);
        differencesWindow_->setAttribute(Qt::WA_DeleteOnClose);
        differencesWindow_->takeBack = [this](const std::vector<int>& rows) {
            TakeBackDifferences(rows);
        };
    }
    differencesWindow_->SetDifferences(differences_, differencesSource_);
    differencesWindow_->ShowTakenBack(takenBack_);
    differencesWindow_->show();
    differencesWindow_->raise();
    differencesWindow_->activateWindow();
}

void CQX1720_MainFrame::TakeBackDifferences(const std::vector<int>& rows) {
    // Not in the middle of a transfer, whose document it is.
    if (!beforeRead_ || IsDeviceBusy())
        return;
    // Rows outside the list or already taken back are skipped; with five differences and rows {-1,
    // 3, 9}, only row 3 is passed on, if it is not yet taken back.
    std::vector<ParameterDifference> chosen;
    for (int row : rows)
        if (row >= 0 && size_t(row) < differences_.size() && !takenBack_[size_t(row)])
            chosen.push_back(differences_[size_t(row)]);
    if (chosen.empty() || !TakeBack(*beforeRead_, document_.Config(), chosen, messages_))
        return;
    // Flags are set only after TakeBack succeeded, and for every valid row given, including those
    // skipped above as already taken back.
    for (int row : rows)
        if (row >= 0 && size_t(row) < takenBack_.size())
            takenBack_[size_t(row)] = true;
    // As an edit in a dialog marks it: New, Open and Exit ask whether to save.
    document_.SetModifiedFlag(document_.Config().unsavedChanges != 0);
    if (differencesWindow_)
        differencesWindow_->ShowTakenBack(takenBack_);
    UpdateCommandUI();
}

void CQX1720_MainFrame::OnWriteParameters() {
    if (Ask(LoadText(IDS_WRITE_QUESTION), LoadText(IDS_WRITE_CAPTION), BoxButtons::YesNo) !=
        BoxAnswer::Yes)
        return;
    statusBar_->SetMessage(IDS_WRITING);
    // Cleared here so that only failure notices arriving during this write, handled in Notify,
    // decide which stop message follows.
    failureTold_ = false;
    bool written = false;
    RunDeviceOperation([this, &written] {
        written = WriteParameters(app_.Seams(), Job());
        if (written)
            app_.RecordHistory(HistoryOperation::WriteParameters);
    });
    // Without a stop request, the outcome is left to the notices sent by the operation itself.
    if (!StopRequested())
        return;
    if (written)
        TellStopped(QStringLiteral("the write had begun and ran to its store in the EEPROM"));
    else if (!failureTold_)
        TellStopped(QStringLiteral("no parameter has been sent; the instrument keeps its "
                                   "parameters"));
    else
        TellStopped(QStringLiteral("the write did not complete"));
}

// deviceBusy_ counts nested device operations; the failed port is reopened only when the outermost
// one begins.
void CQX1720_MainFrame::RunDeviceOperation(const std::function<void()>& operation) {
    if (StopRequested())
        return;
    // Reopening here means a port that failed earlier gets another try at the start of the next
    // operation rather than staying closed.
    if (deviceBusy_ == 0)
        app_.ReopenFailedPort();
    ++deviceBusy_;
    operation();
    // When the last nested operation ends and a measure tick was held back meanwhile, the timer is
    // restarted with zero delay, but only if polling is still on.
    if (--deviceBusy_ == 0 && tickHeldBack_) {
        tickHeldBack_ = false;
        if (polling_)
            measureTimer_.start(0, this);
    }
}

void CQX1720_MainFrame::OnMeasureStart() {
    RunDeviceOperation([this] {
        StartPolling(app_.Seams(), document_.currentModule, document_.DeviceInfo(), polling_);
    });
}

void CQX1720_MainFrame::OnMeasureStop() {
    StopPolling(*this, polling_);
}

void CQX1720_MainFrame::OnAboutQ720() {
    // No parent, as the dialog is its own window; modal all the same.
    DeviceInfoDialog dialog(app_.Seams());
    // The dialog's device queries run under RunDeviceOperation, so they are skipped once a stop is
    // requested and the dialog then opens without them.
    RunDeviceOperation([&dialog] { dialog.InitDialog(); });
    dialog.exec();
}

void CQX1720_MainFrame::OnFilePrint() {
    if (IPrinting* printing = app_.Printing())
        printing->Print(this, document_, messages_);
}

void CQX1720_MainFrame::OnFilePrintPreview() {
    if (IPrinting* printing = app_.Printing())
        printing->Preview(this, document_);
}

void CQX1720_MainFrame::OnFileExportPdf() {
    view_->OnFileExportPdf(app_.ReportPage(), messages_);
}

bool CQX1720_MainFrame::CloseTimeCheck() {
    // Nothing to ask when no port is open, nothing is left unwritten, or the document is new.
    if (!app_.IsPortOpen() || document_.Config().unwrittenChanges == 0 || document_.isNewDocument)
        return true;

    // Ask about the instrument only when one answers; a silent line must stay silent.
    CProtocol::SetQuietMode(true);
    bool answered = false;
    RunDeviceOperation([this, &answered] {
        CDeviceCommands probe(app_.Seams());
        // The probe is sent with an empty payload, so it asks the instrument for something without
        // sending it any data.
        probe.SendPayload().Clear();
        answered = probe.Execute(document_.currentModule, kProbeCommand, kProbeLength);
    });
    CProtocol::SetQuietMode(false);
    if (!answered)
        return true;

    switch (
        Ask(LoadText(IDS_WRITE_BEFORE_CLOSING), LoadText(IDS_APP_TITLE), BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes:
        // The write runs to its end, outcome boxes included, before this returns.
        OnWriteParameters();
        // Closing goes ahead only if the write really cleared the unwritten changes; a failed or
        // stopped write keeps the window open.
        return document_.Config().unwrittenChanges == 0;
    case BoxAnswer::No:
        return true;
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}

} // namespace q720
