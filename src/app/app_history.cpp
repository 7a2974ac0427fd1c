// The commissioning history of the desktop program: recording the instrument operations, and
// File > History.
#include "app/app_settings.h"
#include "app/history_window.h"
#include "app/main_frame.h"
#include "app/qx1720_app.h"
#include "app/single_document.h"
#include "model/config_file.h"
#include "model/document.h"
#include "model/string_table.h"

namespace q720 {

void CQX1720App::RecordHistory(HistoryOperation operation) {
    if (!history_)
        history_ = std::make_unique<HistoryRecorder>(
            HistoryDatabasePath(settings_.Store()), QStringLiteral("q720"),
            [this](const QString& text) {
                messages_.Beep(BeepKind::Warning);
                messages_.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_APP_TITLE),
                                         BoxButtons::Ok, BoxIcon::Warning);
            });
    const uint8_t module = document_->currentModule;
    // The service functions read no parameters: the document's may belong to another instrument.
    if (operation == HistoryOperation::SerialNumberChange ||
        operation == HistoryOperation::CalibrationSave)
        history_->Record(operation, document_->deviceInfo[module]);
    else
        history_->Record(operation, document_->deviceInfo[module], document_->config[module],
                         document_->PathName());
}

void CQX1720App::OnFileHistory() {
    const auto warn = [this](const QString& text, BoxIcon icon) {
        messages_.Beep(icon == BoxIcon::Warning ? BeepKind::Warning : BeepKind::Information);
        messages_.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_HISTORY_CAPTION),
                                 BoxButtons::Ok, icon);
    };
    // Looking makes no history and sets no damaged one aside; recording does.
    HistoryStore store;
    if (!store.Open(HistoryDatabasePath(settings_.Store()), HistoryStore::Access::Look)) {
        warn(store.Error(), BoxIcon::Warning);
        return;
    }
    // Looking reads only what it shows. A history whose newest record cannot be read (damaged
    // from the start) is one warning and no window, as one that cannot be opened.
    if (!store.Page({}, HistoryStore::kFromTheNewest, 1)) {
        warn(store.Error(), BoxIcon::Warning);
        return;
    }
    HistoryWindow window(store, frame_.get());
    if (window.exec() != QDialog::Accepted)
        return;

    const std::optional<HistoryRecord> record = store.Load(window.ChosenRecord());
    CConfig config;
    if (!record) {
        warn(store.Error(), BoxIcon::Warning);
        return;
    }
    if (record->parameters.isEmpty()) {
        warn(LoadText(IDS_HISTORY_NO_PARAMETERS).arg(record->id), BoxIcon::Information);
        return;
    }
    if (LoadConfig(record->parameters, config).status != ConfigLoadResult::Status::Ok) {
        warn(LoadText(IDS_HISTORY_RECORD_DAMAGED).arg(record->id), BoxIcon::Warning);
        return;
    }
    if (!documents_->SaveModified())
        return;
    // A new, unsaved document: saving it never overwrites the file the record names.
    document_->OnNewDocument();
    CConfig& target = document_->Config();
    target = config;
    target.unsavedChanges = 1;
    target.unwrittenChanges = 1;
    document_->SetModifiedFlag(true);
    if (documents_->changed)
        documents_->changed();
}

} // namespace q720
