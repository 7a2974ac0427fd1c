// The commissioning history of the desktop program, through its module: recording the
// instrument operations, and File > History.
#include "app/app_settings.h"
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/qx1720_app.h"
#include "app/single_document.h"
#include "model/document.h"
#include "model/settings_catalogue.h"
#include "model/string_table.h"

#include <QCoreApplication>

namespace q720 {

bool CQX1720App::StartHistory() {
    if (!history_) {
        auto warn = [this](const QString& text) {
            messages_.Beep(BeepKind::Warning);
            messages_.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_APP_TITLE),
                                     BoxButtons::Ok, BoxIcon::Warning);
        };
        QString why;
        const DesktopHistoryModule* module = CurrentDesktopModules().history(&why);
        if (!module) {
            // As any history that cannot be written: told once a run, the operation stands.
            if (!historyMissingTold_)
                warn(QCoreApplication::translate("q720::CQX1720App",
                                                 "The commissioning history is not available: "
                                                 "its module %1.")
                         .arg(why));
            historyMissingTold_ = true;
            return false;
        }
        historyModule_ = module;
        // A forwarding that failed is one line where the user looks, never a box.
        auto note = [this](const QString& text) {
            if (frame_)
                frame_->StatusBar().SetMessageText(text);
        };
        history_ = module->makeRecording(HistoryDatabasePath(settings_.Store()),
                                         QStringLiteral("q720"), settings_.Store(), warn, note);
    }
    return true;
}

void CQX1720App::ForwardHistory() {
    // Records that wait from an earlier run go as soon as the window is up; without a shared
    // history the history module is not even loaded.
    if (ReadSetting(settings_.Store(), settings::kSharedHistory).isEmpty() || !StartHistory())
        return;
    history_->Forward();
}

bool CQX1720App::HistoryForwarding() const {
    // The History window reads the shared history without recording anything.
    return historyModule_ && historyModule_->serverWorkUnderWay();
}

void CQX1720App::RecordHistory(HistoryOperation operation) {
    if (!StartHistory())
        return;
    const uint8_t module = document_->currentModule;
    // The service functions read no parameters: the document's may belong to another instrument.
    if (operation == HistoryOperation::SerialNumberChange ||
        operation == HistoryOperation::CalibrationSave)
        history_->Record(operation, document_->deviceInfo[module], nullptr, {});
    else
        history_->Record(operation, document_->deviceInfo[module], &document_->config[module],
                         document_->PathName());
}

void CQX1720App::OnFileHistory() {
    const auto warn = [this](const QString& text, BoxIcon icon) {
        messages_.Beep(icon == BoxIcon::Warning ? BeepKind::Warning : BeepKind::Information);
        messages_.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_HISTORY_CAPTION),
                                 BoxButtons::Ok, icon);
    };
    QString why;
    const DesktopHistoryModule* module = CurrentDesktopModules().history(&why);
    if (!module) {
        warn(QCoreApplication::translate("q720::CQX1720App",
                                         "The commissioning history is not available: "
                                         "its module %1.")
                 .arg(why),
             BoxIcon::Warning);
        return;
    }
    historyModule_ = module;
    const std::optional<CConfig> config = module->chooseShared(
        HistoryDatabasePath(settings_.Store()), settings_.Store(), frame_.get(), warn);
    if (!config)
        return;
    if (!documents_->SaveModified())
        return;
    // A new, unsaved document: saving it never overwrites the file the record names.
    document_->OnNewDocument();
    CConfig& target = document_->Config();
    target = *config;
    target.unsavedChanges = 1;
    target.unwrittenChanges = 1;
    document_->SetModifiedFlag(true);
    if (documents_->changed)
        documents_->changed();
}

} // namespace q720
