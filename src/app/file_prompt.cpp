#include "app/file_prompt.h"

#include <QFileDialog>
#include <QFileInfo>

namespace q720 {

namespace {
const QStringList& Filters() {
    static const QStringList filters{QStringLiteral("Q720 Files (*.qxc)"),
                                     QStringLiteral("All Files (*)")};
    return filters;
}

QString Run(QFileDialog& dialog) {
    dialog.setNameFilters(Filters());
    dialog.setDefaultSuffix(QStringLiteral("qxc"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString PromptOpenFileName(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

QString PromptSaveFileName(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QFileInfo info(proposed);
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    return Run(dialog);
}

} // namespace q720
