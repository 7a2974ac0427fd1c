/*
 * Keeps the document's state in step with its file. New resets the parameter set to defaults. Open
 * reads bytes through the file store and hands them to LoadConfig, and Save writes what
 * StoreConfig produces. Each failure is reported through the message interface before false is
 * returned. Only success updates the path, the version text and the change flags.
 */
#include "model/document.h"

#include "model/config_file.h"
#include "model/constants.h"
#include "model/string_table.h"

#include <QFileInfo>

namespace q720 {

namespace {
constexpr char kDefaultDocumentName[] = "NoName";
} // namespace

CQX1720_Document::CQX1720_Document(IUserMessages& messages, FileStore* files)
    : messages_(messages), files_(files ? files : &defaultFiles_) {
    OnNewDocument();
}

void CQX1720_Document::OnNewDocument() {
    pathName_.clear();
    fileVersion_.clear();
    modified_ = false;
    currentFilePath.clear();
    CConfig& c = config[0];
    c.unwrittenChanges = 0;
    c.unsavedChanges = 0;
    c.SetDefaults();
    deviceKnownBits = 0;
    currentModule = 0;
    isNewDocument = true;
}

QString CQX1720_Document::Title() const {
    return pathName_.isEmpty() ? QString::fromLatin1(kDefaultDocumentName)
                               : QFileInfo(pathName_).fileName();
}

void CQX1720_Document::ReportFileError(const char* text, const QString& reason) {
    QString message = text::Text(text);
    if (!reason.isEmpty())
        message += QLatin1Char('\n') + reason;
    messages_.Beep(BeepKind::Warning);
    messages_.ShowMessageBox(BoxOwner::MainWindow, message, LoadText(IDS_APP_TITLE), BoxButtons::Ok,
                             BoxIcon::Warning);
}

bool CQX1720_Document::OnOpenDocument(const QString& path) {
    const std::optional<QByteArray> bytes = files_->Read(path);
    if (!bytes) {
        // Nothing was loaded yet, so the document keeps its state.
        ReportFileError(text::kFailedToOpen);
        return false;
    }

    // LoadConfig changes the current parameter set only when it returns Ok.
    const ConfigLoadResult result = LoadConfig(*bytes, config[currentModule]);
    using Status = ConfigLoadResult::Status;
    switch (result.status) {
    case Status::Ok:
        break;
    case Status::NotConfigFile:
        messages_.Beep(BeepKind::Error);
        messages_.ShowMessageBox(BoxOwner::MainWindow, text::Text(text::kNotAConfigFile),
                                 text::Text(text::kFileOpenCaption), BoxButtons::Ok,
                                 BoxIcon::Error);
        break;
    case Status::NewerVersion:
        messages_.Beep(BeepKind::Error);
        messages_.ShowMessageBox(
            BoxOwner::MainWindow,
            text::Text(text::kNewerVersion)
                .arg(QString::fromLatin1(result.version), QString::fromLatin1(kApplicationVersion)),
            text::Text(text::kFileOpenCaption), BoxButtons::Ok, BoxIcon::Error);
        break;
    case Status::Truncated:
        ReportFileError(text::kUnexpectedFileFormat);
        break;
    }
    // Every status but Ok leads here, after its message has been shown.
    if (result.status != Status::Ok) {
        // The refused file was already read, so what the document held is given up.
        OnNewDocument();
        return false;
    }

    CConfig& c = config[0];
    c.unwrittenChanges = 0;
    c.unsavedChanges = 0;
    isNewDocument = false;
    modified_ = false;
    // Stored as an absolute path, so Title shows the bare file name whatever form of path was
    // given.
    pathName_ = QFileInfo(path).absoluteFilePath();
    fileVersion_ = result.version;
    return true;
}

bool CQX1720_Document::OnSaveDocument(const QString& path) {
    currentFilePath = path;
    QString reason;
    if (!files_->Write(path, StoreConfig(config[currentModule]), &reason)) {
        ReportFileError(text::kFailedToSave, reason);
        return false;
    }
    isNewDocument = false;
    // Only the unsaved flag is cleared; unwrittenChanges keeps its value.
    config[0].unsavedChanges = 0;
    modified_ = false;
    pathName_ = QFileInfo(path).absoluteFilePath();
    // StoreConfig always writes the current format version, so that is the file's version now.
    fileVersion_ = kFileFormatVersion;
    return true;
}

} // namespace q720
