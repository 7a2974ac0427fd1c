#pragma once

#include <QString>

class QWidget;

namespace q720 {

// The file dialogs of Open and Save As, for configuration files. Empty when cancelled.
QString PromptOpenFileName(QWidget* parent);
QString PromptSaveFileName(QWidget* parent, const QString& proposed);

} // namespace q720
