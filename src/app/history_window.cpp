#include "app/history_window.h"

#include "entry/formats.h"
#include "entry/printable_text.h"
#include "model/codepage.h"
#include "model/string_table.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace q720 {

void HistoryModel::SetRecords(std::vector<HistoryRecord> records) {
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

const HistoryRecord* HistoryModel::At(int row) const {
    return row >= 0 && row < int(records_.size()) ? &records_[size_t(row)] : nullptr;
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(records_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    const HistoryRecord* r = At(index.row());
    if (!r)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Record || index.column() == SerialNumber ||
                       index.column() == Firmware
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // Recorded texts are shown escaped: a line break in a file name would otherwise cut the
    // row's text short.
    switch (index.column()) {
    case Record:
        return QString::number(r->id);
    case Time:
        return r->time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Operation:
        return OperationText(r->operation);
    case Type:
        return PrintableText(FromCp1252(r->model));
    case SerialNumber:
        return QString::number(r->serialNumber);
    case Firmware:
        return r->firmware < 0 ? QString() : FormatFixed(r->firmware, 2);
    case Program:
        return PrintableText(r->program);
    case File:
        return PrintableText(QDir::toNativeSeparators(r->file));
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return LoadText(IDS_HISTORY_COLUMNS).split(QLatin1Char('|')).value(section);
}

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
    auto records = store_.List(serial);
    if (!records) {
        model_.SetRecords({});
        status_->setText(store_.Error());
        return;
    }
    status_->setText(LoadText(IDS_HISTORY_COUNT).arg(records->size()));
    model_.SetRecords(std::move(*records));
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
    if (const HistoryRecord* r = model_.At(selected.first().row())) {
        chosen_ = r->id;
        accept();
    }
}

} // namespace q720
