#pragma once

#include <QDialog>

namespace q720 {

// The program's About box: icon, name, purpose and version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace q720
