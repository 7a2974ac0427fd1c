/*
 * Runs modal Qt file dialogs for opening and saving configuration files and for exporting PDF.
 * Each public function sets up one QFileDialog: Open with a starting folder that still exists,
 * Save with a proposed file. It then hands the dialog to Run, which sets the name filters and
 * default suffix and returns the first selected path, or an empty string on cancel. Filter texts
 * are translated anew each time a dialog is made.
 */
#include "app/file_prompt.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace q720 {

namespace {

QString AllFiles() {
    // Every text of this file uses the "q720::FilePrompt" translation context.
    return QCoreApplication::translate("q720::FilePrompt", "All Files (*)");
}

// Made at each prompt, in the language of the moment.
QStringList Filters() {
    return {QCoreApplication::translate("q720::FilePrompt", "Q720 Files (*.qxc)"), AllFiles()};
}

// The folder, or its nearest parent that still exists (a USB stick pulled out, a damaged
// entry); empty when there is none.
QString ExistingFolder(const QString& folder) {
    if (folder.isEmpty())
        return QString();
    QString path = QFileInfo(folder).absoluteFilePath();
    // Walks up until a folder exists: for a path on a removed stick, the first parent still
    // present is returned. At the root, path() returns the path itself, which ends the walk with
    // an empty result.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QString();
        path = parent;
    }
    return path;
}

QString Run(QFileDialog& dialog, const QStringList& filters = Filters(),
            const QString& suffix = QStringLiteral("qxc")) {
    dialog.setNameFilters(filters);
    // The default suffix is added to a typed name that has none.
    dialog.setDefaultSuffix(suffix);
    // An accepted dialog with no selected file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString PromptSave(QWidget* parent, const QString& title, const QString& proposed,
                   const QStringList& filters, const QString& suffix) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QFileInfo info(proposed);
    // A relative proposal keeps the dialog's own folder; only its file name is filled in.
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    return Run(dialog, filters, suffix);
}
} // namespace

QString PromptOpenFileName(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QCoreApplication::translate("q720::FilePrompt", "Open"));
    const QString start = ExistingFolder(folder);
    if (!start.isEmpty())
        dialog.setDirectory(start);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

QString PromptSaveFileName(QWidget* parent, const QString& proposed) {
    return PromptSave(parent, QCoreApplication::translate("q720::FilePrompt", "Save As"), proposed,
                      Filters(), QStringLiteral("qxc"));
}

QString PromptPdfFileName(QWidget* parent, const QString& proposed) {
    return PromptSave(
        parent, QCoreApplication::translate("q720::FilePrompt", "Export to PDF"), proposed,
        {QCoreApplication::translate("q720::FilePrompt", "PDF Files (*.pdf)"), AllFiles()},
        QStringLiteral("pdf"));
}

} // namespace q720
