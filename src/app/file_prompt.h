#pragma once

#include <QString>

class QWidget;

namespace q720 {

// The file dialogs of Open and Save As, for configuration files. Empty when cancelled.
// Open starts in `folder` (or its nearest parent that still exists); empty: the dialog's own
// choice.
QString PromptOpenFileName(QWidget* parent, const QString& folder = QString());
QString PromptSaveFileName(QWidget* parent, const QString& proposed);
// The Save dialog for a PDF file.
QString PromptPdfFileName(QWidget* parent, const QString& proposed);

} // namespace q720
