/*
 * Carries out the user's file commands on the one CQX1720_Document: New, Open, Save, Save As,
 * recent files and the configuration dialogs. Every path that would discard contents first goes
 * through SaveModified, which ends in the optional closeTimeCheck. Successful opens and saves
 * record the folder and the recent-file list in AppSettings. The `changed` and `replaced`
 * callbacks tell the window to refresh afterwards.
 */
#include "app/single_document.h"

#include "app/app_settings.h"
#include "app/file_prompt.h"
#include "app/recent_file_list.h"
#include "dialogs/analog_output_dialog.h"
#include "dialogs/config_name_dialog.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/protection_dialog.h"
#include "dialogs/relay_control_dialog.h"
#include "dialogs/sensor_dialog.h"
#include "dialogs/system_dialog.h"
#include "model/document.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace q720 {

namespace {
// Empty paths never match, so an untitled document never counts as the file being opened.
// absoluteFilePath makes relative and absolute spellings equal without resolving symlinks.
bool SamePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

SingleDocument::SingleDocument(CQX1720_Document& document, IUserMessages& messages,
                               AppSettings& settings, RecentFileList& recentFiles)
    : document_(document), messages_(messages), settings_(settings), recentFiles_(recentFiles) {}

QString SingleDocument::WindowTitle() const {
    return document_.Title() + QStringLiteral(" - ") + LoadText(IDS_APP_TITLE);
}

void SingleDocument::NotifyChanged() {
    if (changed)
        changed();
}

void SingleDocument::NotifyReplaced() {
    if (replaced)
        replaced();
}

bool SingleDocument::SaveModified() {
    if (document_.IsModified()) {
        const QString name = document_.PathName().isEmpty()
                                 ? document_.Title()
                                 : QDir::toNativeSeparators(document_.PathName());
        messages_.Beep(BeepKind::Question);
        const BoxAnswer answer = messages_.ShowMessageBox(
            BoxOwner::MainWindow,
            QCoreApplication::translate("q720::SingleDocument", "Save changes to %1?").arg(name),
            LoadText(IDS_APP_TITLE), BoxButtons::YesNoCancel, BoxIcon::Question);
        // Only Cancel, or a Yes whose save fails or is cancelled, stops the caller. No discards
        // the changes.
        if (answer == BoxAnswer::Cancel)
            return false;
        if (answer == BoxAnswer::Yes && !FileSave())
            return false;
    }
    // The check runs even when nothing was modified.
    return closeTimeCheck ? closeTimeCheck() : true;
}

bool SingleDocument::FileNew() {
    if (!SaveModified())
        return false;
    document_.OnNewDocument();
    NotifyReplaced();
    NotifyChanged();
    return true;
}

bool SingleDocument::FileOpen() {
    const QString path = PromptOpenFileName(dialogParent_, settings_.Get(settings::kLastFolder));
    return !path.isEmpty() && OpenDocumentFile(path);
}

bool SingleDocument::OpenDocumentFile(const QString& path) {
    // A document is never opened twice: the file that is open is read again from disk, after
    // the usual question about unsaved changes.
    if (SamePath(path, document_.currentFilePath) && !FileNew())
        return false;
    if (!SaveModified())
        return false;

    // Restored below only when reading failed outright.
    const QString previousPath = document_.currentFilePath;
    document_.currentFilePath = path;
    const bool opened = document_.OnOpenDocument(path);
    // A refused file leaves a New document, which has no path; a file that could not be read
    // at all leaves the document as it was.
    if (opened || document_.currentFilePath != path)
        NotifyReplaced();
    if (opened) {
        RememberFolderOf(path);
        recentFiles_.Add(path);
        recentFiles_.Save(settings_);
    } else if (document_.currentFilePath == path) {
        // The file could not be read at all, so the document still holds the previous one (a
        // refused file leaves a New document, which has no path).
        document_.currentFilePath = previousPath;
    }
    NotifyChanged();
    return opened;
}

void SingleDocument::RememberFolderOf(const QString& path) {
    settings_.Set(settings::kLastFolder, QFileInfo(path).absolutePath());
}

bool SingleDocument::OpenRecentFile(int index) {
    // value() yields an empty string for an out-of-range index, so a bad index opens nothing.
    const QString path = recentFiles_.Entries().value(index);
    if (path.isEmpty())
        return false;
    if (OpenDocumentFile(path))
        return true;
    // Only a file that could not be read leaves the list; a refused question keeps it.
    if (!QFileInfo::exists(path)) {
        recentFiles_.Remove(index);
        recentFiles_.Save(settings_);
        // The list shrank, so the menu must be rebuilt.
        NotifyChanged();
    }
    return false;
}

bool SingleDocument::FileSave() {
    const QString path = document_.PathName();
    const QFileInfo info(path);
    // An existing read-only file forces the Save As prompt. A path whose file no longer exists is
    // written without asking.
    const bool needsName = path.isEmpty() || (info.exists() && !info.isWritable());
    return DoSave(path, needsName);
}

bool SingleDocument::FileSaveAs() {
    return DoSave(document_.PathName(), true);
}

bool SingleDocument::DoSave(const QString& path, bool prompt) {
    QString target = path;
    if (prompt) {
        // An untitled document called "Pump" proposes "Pump.qxc"; an existing path is proposed as
        // it stands.
        const QString proposed = path.isEmpty() ? document_.Title() + QStringLiteral(".qxc") : path;
        target = PromptSaveFileName(dialogParent_, proposed);
        if (target.isEmpty())
            return false;
    }
    const QString previousPath = document_.currentFilePath;
    // A failed save may have moved the document's path to the target, so the previous path is put
    // back.
    if (!document_.OnSaveDocument(target)) {
        document_.currentFilePath = previousPath;
        return false;
    }
    RememberFolderOf(target);
    recentFiles_.Add(target);
    recentFiles_.Save(settings_);
    NotifyChanged();
    return true;
}

// Each Dialog must take (messages, parent) and provide Load and WriteBack. A cancelled dialog
// leaves the parameter set, the flag and the window untouched.
template <class Dialog> bool SingleDocument::RunConfigDialog() {
    Dialog dialog(messages_, dialogParent_);
    dialog.Load(document_.Config());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    CConfig& config = document_.Config();
    dialog.WriteBack(config);
    // This can also clear the modified flag, when the set reports no unsaved changes.
    document_.SetModifiedFlag(config.unsavedChanges != 0);
    NotifyChanged();
    return true;
}

bool SingleDocument::ConfigSystem() {
    return RunConfigDialog<SystemDialog>();
}

bool SingleDocument::ConfigLimits() {
    return RunConfigDialog<LimitsDialog>();
}

bool SingleDocument::ConfigRelayControl() {
    return RunConfigDialog<RelayControlDialog>();
}

bool SingleDocument::ConfigProtection() {
    return RunConfigDialog<ProtectionDialog>();
}

bool SingleDocument::ConfigSensor() {
    return RunConfigDialog<SensorDialog>();
}

bool SingleDocument::ConfigAnalogOutput() {
    return RunConfigDialog<AnalogOutputDialog>();
}

bool SingleDocument::ConfigName() {
    return RunConfigDialog<ConfigNameDialog>();
}

} // namespace q720
