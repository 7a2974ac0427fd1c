#include "app/history_window.h"

#include "model/string_table.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace q720 {

HistoryWindow::HistoryWindow(HistoryStore& store, QWidget* parent)
    : QDialog(parent), store_(store) {
    setWindowTitle(LoadText(IDS_HISTORY_CAPTION));
    setObjectName(QStringLiteral("historyWindow"));

    auto* label = new QLabel(LoadText(IDS_HISTORY_FILTER_LABEL), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("serialFilter"));
    filter_->setValidator(new QIntValidator(0, std::numeric_limits<int32_t>::max(), filter_));
    filter_->setClearButtonEnabled(true);
    filter_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) * 2);
    label->setBuddy(filter_);
    status_ = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(filter_);
    top->addStretch(1);
    top->addWidget(status_);

    rows_ = new QTreeView(this);
    rows_->setObjectName(QStringLiteral("historyRows"));
    rows_->setModel(&model_);
    model_.failed = [this](const QString& error) { status_->setText(error); };
    rows_->setRootIsDecorated(false);
    rows_->setUniformRowHeights(true);
    rows_->setAlternatingRowColors(true);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->header()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    open_ = buttons->addButton(LoadText(IDS_HISTORY_OPEN), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("openRecord"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(open_, &QPushButton::clicked, this, &HistoryWindow::OpenSelected);
    connect(rows_, &QTreeView::doubleClicked, this, &HistoryWindow::OpenSelected);
    connect(filter_, &QLineEdit::textChanged, this, &HistoryWindow::Refill);
    connect(rows_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::UpdateOpenButton);
    connect(&model_, &QAbstractItemModel::modelReset, this, &HistoryWindow::UpdateOpenButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rows_, 1);
    layout->addWidget(buttons);

    Refill();
    for (int c = 0; c < HistoryModel::File; ++c)
        rows_->resizeColumnToContents(c);
    // Wide enough for every column but the file's, whose text can be any length.
    const int wanted = rows_->header()->length() + fontMetrics().averageCharWidth() * 40;
    resize(std::max(wanted, 640), fontMetrics().height() * 26);
}

void HistoryWindow::Refill() {
    const QString text = filter_->text().trimmed();
    std::optional<int32_t> serial;
    if (!text.isEmpty())
        serial = text.toInt();
    if (!model_.Show(store_, serial)) {
        status_->setText(store_.Error());
        return;
    }
    const std::optional<int64_t> count = store_.Count(serial);
    status_->setText(count ? LoadText(IDS_HISTORY_COUNT).arg(*count) : store_.Error());
    if (model_.rowCount() > 0)
        rows_->setCurrentIndex(model_.index(0, 0));
}

void HistoryWindow::UpdateOpenButton() {
    open_->setEnabled(rows_->selectionModel()->hasSelection());
}

void HistoryWindow::OpenSelected() {
    const QModelIndexList selected = rows_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    if (const int64_t id = model_.IdAt(selected.first().row())) {
        chosen_ = id;
        accept();
    }
}

} // namespace q720
