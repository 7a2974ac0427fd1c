#include "dialogs/differences_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace q720 {

DifferencesDialog::DifferencesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Differences"));
    heading_ = new QLabel(this);
    heading_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Before the read"),
                            QStringLiteral("Read from the instrument")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

void DifferencesDialog::SetDifferences(const std::vector<ParameterDifference>& differences,
                                       const QString& source) {
    const QString count = differences.size() == 1
                              ? QStringLiteral("1 parameter")
                              : QStringLiteral("%1 parameters").arg(differences.size());
    heading_->setText(
        QStringLiteral("Read Parameters (%1) changed %2 of the document:").arg(source, count));
    list_->clear();
    for (const ParameterDifference& d : differences)
        list_->addTopLevelItem(new QTreeWidgetItem({d.label, d.before, d.after}));
    // The whole list without scrolling, up to a height every screen has.
    const int rows = list_->sizeHintForRow(0) * (int(differences.size()) + 2);
    resize(std::max(width(), std::max(560, sizeHint().width())),
           std::clamp(rows + heading_->sizeHint().height() + 90, 240, 600));
}

QString DifferencesDialog::Heading() const {
    return heading_->text();
}

} // namespace q720
