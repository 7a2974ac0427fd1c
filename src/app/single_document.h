#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace q720 {

class AppSettings;
class CQX1720_Document;
class IUserMessages;
class RecentFileList;

// The window side of the single document: New, Open, Save and Save As with their file dialogs,
// the question whether to save changes, and the recent-file list.
class SingleDocument {
public:
    SingleDocument(CQX1720_Document& document, IUserMessages& messages, AppSettings& settings,
                   RecentFileList& recentFiles);

    // The owner of the file dialogs.
    void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }
    // Runs after the question whether to save changes allowed going on; false keeps the
    // document.
    std::function<bool()> closeTimeCheck;
    // Told whenever the document's name or the recent-file list may have changed.
    std::function<void()> changed;
    // Told when New or Open put other contents in place of the document's.
    std::function<void()> replaced;

    // The question "Save changes to ...?", then the close-time check. False: keep the contents.
    bool SaveModified();

    bool FileNew();
    bool FileOpen();
    bool FileSave();
    bool FileSaveAs();
    // Opens a file given by path (command line, recent files, dropped files, Open). The file
    // that is already open is read again from disk.
    bool OpenDocumentFile(const QString& path);
    bool OpenRecentFile(int index);
    // Configuration dialogs: on OK the parameter set takes the dialog's values and the
    // document's modified flag follows the set's unsaved changes.
    bool ConfigSystem();
    bool ConfigLimits();
    bool ConfigRelayControl();
    bool ConfigProtection();
    bool ConfigSensor();
    bool ConfigAnalogOutput();
    bool ConfigName();

    // "<name> - Tachometer Q720".
    QString WindowTitle() const;

private:
    bool DoSave(const QString& path, bool prompt);
    // Where the next Open starts.
    void RememberFolderOf(const QString& path);
    void NotifyChanged();
    void NotifyReplaced();
    template <class Dialog> bool RunConfigDialog();

    CQX1720_Document& document_;
    IUserMessages& messages_;
    AppSettings& settings_;
    RecentFileList& recentFiles_;
    QWidget* dialogParent_ = nullptr;
};

} // namespace q720
