/*
 * Builds the history dialog and keeps two row sources in step: the local HistoryModel filled from
 * the store and, with a shared target, a SharedHistoryModel fed by a reader that answers through
 * callbacks. Refill runs on every change to the filter and updates whichever source is open.
 * Opened, the deadline timer and the failure callbacks switch between the sources through
 * ShowLocal and SetModel. Counts are asked of the shared history in the background and tagged with
 * counts_, so only the newest reply reaches the status. Open either keeps a local id or loads a
 * shared record through the reader, then accepts.
 */
#include "app/history_window.h"

#include "app/history_forwarding.h"
#include "model/string_table.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace q720 {

HistoryWindow::HistoryWindow(HistoryStore& store, QWidget* parent,
                             std::optional<SharedTarget> shared, const QString& addressError)
    : QDialog(parent), store_(store) {
    // True also when only the address failed, so the status still gets its own wrapped line even
    // though no reader exists.
    const bool team = shared || !addressError.isEmpty();
    setWindowTitle(LoadText(IDS_HISTORY_CAPTION));
    setObjectName(QStringLiteral("historyWindow"));

    auto* label = new QLabel(LoadText(IDS_HISTORY_FILTER_LABEL), this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("serialFilter"));
    // Only digits up to the int32 maximum get in, so SerialFilter's toInt always fits; an empty
    // field stays allowed and means no filter.
    filter_->setValidator(new QIntValidator(0, std::numeric_limits<int32_t>::max(), filter_));
    filter_->setClearButtonEnabled(true);
    // Twice the width of ten digits, the length of the largest int32.
    filter_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) * 2);
    label->setBuddy(filter_);
    status_ = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(filter_);
    top->addStretch(1);
    // A shared history's status names the server and can hold its words: a line of its own,
    // wrapped, never widening the window.
    if (!team)
        top->addWidget(status_);
    status_->setWordWrap(team);

    rows_ = new QTreeView(this);
    rows_->setObjectName(QStringLiteral("historyRows"));
    rows_->setAccessibleName(tr("Records"));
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
    // Enter on the list opens the selected record, as a double click does.
    rows_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, &HistoryWindow::Refill);
    connect(rows_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::UpdateOpenButton);
    connect(&model_, &QAbstractItemModel::modelReset, this, &HistoryWindow::UpdateOpenButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    if (team)
        layout->addWidget(status_);
    layout->addWidget(rows_, 1);
    layout->addWidget(buttons);

    // When both an address error and a target are given, the asking state set below replaces this
    // one, though sharedError_ keeps the address error.
    if (!addressError.isEmpty()) {
        sharedState_ = IDS_HISTORY_LOCAL_SHARED_FAILED;
        sharedError_ = addressError;
    }
    if (shared) {
        sharedState_ = IDS_HISTORY_LOCAL_ASKING;
        reader_ = std::make_unique<SharedHistoryReader>(
            *shared, [this](bool ok, const QString& error) { Opened(ok, error); });
        shared_ = std::make_unique<SharedHistoryModel>(*reader_);
        connect(shared_.get(), &QAbstractItemModel::modelReset, this,
                &HistoryWindow::UpdateOpenButton);
        // The first rows swap the view over to the shared model and size every column before the
        // file's. Later calls, for example after a new filter, only select the first row.
        shared_->shown = [this] {
            if (!ShowsShared()) {
                SetModel(shared_.get());
                for (int c = 0; c < SharedHistoryModel::File; ++c)
                    rows_->resizeColumnToContents(c);
            }
            if (shared_->rowCount() > 0)
                rows_->setCurrentIndex(shared_->index(0, 0));
        };
        // Clearing sharedOpen_ makes later Refills and count replies leave the server alone and
        // show the local rows.
        shared_->failed = [this](const QString& error) {
            sharedOpen_ = false;
            ShowLocal(IDS_HISTORY_LOCAL_SHARED_FAILED, error);
        };
        // The server's connection may take any time; meanwhile the local records are there.
        QTimer::singleShot(BackgroundForwarding::kDeadlineMs, this, [this] {
            if (!answered_)
                ShowLocal(IDS_HISTORY_LOCAL_NOT_ANSWERED);
        });
    }
    Refill();
    for (int c = 0; c < HistoryModel::File; ++c)
        rows_->resizeColumnToContents(c);
    // Wide enough for every column but the file's, whose text can be any length.
    const int wanted = rows_->header()->length() + fontMetrics().averageCharWidth() * 40;
    resize(std::max(wanted, 640), fontMetrics().height() * 26);
}

HistoryWindow::~HistoryWindow() {
    // The view lets go of the shared rows before they go.
    if (ShowsShared())
        SetModel(&model_);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rows_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelected();
            // Consumed, so the tree view does not act on the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool HistoryWindow::ShowsShared() const {
    return shared_ && rows_->model() == shared_.get();
}

// setModel gives the view a new selection model without deleting the old one, so the old one is
// deleted here. The new one needs its own connection to keep the Open button current.
void HistoryWindow::SetModel(QAbstractItemModel* model) {
    QItemSelectionModel* old = rows_->selectionModel();
    rows_->setModel(model);
    delete old;
    connect(rows_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::UpdateOpenButton);
    UpdateOpenButton();
}

std::optional<int32_t> HistoryWindow::SerialFilter() const {
    const QString text = filter_->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The validator allows only digits, so "007" gives 7.
    return text.toInt();
}

void HistoryWindow::Refill() {
    const std::optional<int32_t> serial = SerialFilter();
    // The local rows follow the filter too: they are what stays when the server goes away.
    const bool local = model_.Show(store_, serial);
    // While the shared history is open its model and count replace the local status; the return
    // keeps the local count from overwriting them.
    if (sharedOpen_) {
        shared_->Show(serial);
        AskCount();
        return;
    }
    if (!local) {
        status_->setText(store_.Error());
        return;
    }
    // A stored shared state, such as a failure or a missing answer, keeps its wording when the
    // filter changes.
    if (sharedState_)
        ShowLocal(sharedState_, sharedError_);
    else
        status_->setText(LocalCountText(store_.Count(serial)));
    // Selecting the first row enables Open without a click.
    if (model_.rowCount() > 0)
        rows_->setCurrentIndex(model_.index(0, 0));
}

QString HistoryWindow::LocalCountText(std::optional<int64_t> count) const {
    // A missing count means the store failed, and its error text is shown instead.
    return count ? LoadText(IDS_HISTORY_COUNT).arg(*count) : store_.Error();
}

QString HistoryWindow::WaitingText() {
    const std::optional<int64_t> waiting = store_.WaitingCount();
    // Unknown or zero gives no text at all; 1 takes the singular wording, and 1500 is shown with
    // the locale's grouping, for example "1,500".
    if (!waiting || *waiting <= 0)
        return {};
    return *waiting == 1 ? LoadText(IDS_HISTORY_WAITING_ONE)
                         : LoadText(IDS_HISTORY_WAITING).arg(QLocale().toString(*waiting));
}

void HistoryWindow::ShowLocal(int stateText, const QString& error) {
    // The view is swapped only when it shows the shared rows; the local model has kept following
    // the filter all along.
    if (ShowsShared()) {
        SetModel(&model_);
        if (model_.rowCount() > 0)
            rows_->setCurrentIndex(model_.index(0, 0));
    }
    // Kept for a filter typed later.
    sharedState_ = stateText;
    sharedError_ = error;
    const std::optional<int64_t> count = store_.Count(SerialFilter());
    if (!count) {
        status_->setText(store_.Error());
        return;
    }
    // One line, whatever the server's words hold.
    const QString why = stateText == IDS_HISTORY_LOCAL_SHARED_FAILED
                            ? QString(error).replace(QLatin1Char('\n'), QLatin1Char(' '))
                            : reader_->Target().shown;
    status_->setText(LoadText(stateText).arg(QLocale().toString(*count), why) + WaitingText());
}

void HistoryWindow::Opened(bool ok, const QString& error) {
    answered_ = true;
    if (!ok) {
        ShowLocal(IDS_HISTORY_LOCAL_SHARED_FAILED, error);
        return;
    }
    // Set before Show, so a Refill from now on goes to the shared model.
    sharedOpen_ = true;
    // The local rows stay until the shared ones are there.
    shared_->Show(SerialFilter());
    AskCount();
}

void HistoryWindow::AskCount() {
    // With "1" and then "12" typed, the asks carry 1 and 2; if the reply to 1 arrives after 2 was
    // asked, it is dropped.
    const uint64_t asked = ++counts_;
    // The filter is captured now, and the store's answer goes back in a Reply closure that checks
    // whether it is still wanted.
    reader_->Ask([this, asked, serial = SerialFilter()](SharedHistory& store) {
        const std::optional<int64_t> count = store.Count(serial);
        return SharedHistoryReader::Reply([this, asked, count, error = store.Error()] {
            if (asked != counts_ || !sharedOpen_)
                return;
            if (!count) {
                // A failed count gives up the shared history, just as a failed model does.
                sharedOpen_ = false;
                ShowLocal(IDS_HISTORY_LOCAL_SHARED_FAILED, error);
                return;
            }
            status_->setText(LoadText(IDS_HISTORY_SHARED_SHOWN)
                                 .arg(reader_->Target().shown, QLocale().toString(*count)) +
                             WaitingText());
        });
    });
}

void HistoryWindow::UpdateOpenButton() {
    // Kept disabled while a shared record loads, so no second load can start.
    open_->setEnabled(rows_->selectionModel()->hasSelection() && !loading_);
}

void HistoryWindow::OpenSelected() {
    const QModelIndexList selected = rows_->selectionModel()->selectedRows();
    // Checking the button's state also stops Enter and double clicks during a load.
    if (selected.isEmpty() || !open_->isEnabled())
        return;
    if (ShowsShared()) {
        const HistoryRecord* record = shared_->RecordAt(selected.first().row());
        if (!record)
            return;
        // Loaded off the window's thread; the window stays usable (Close works) meanwhile.
        loading_ = true;
        UpdateOpenButton();
        status_->setText(LoadText(IDS_HISTORY_LOADING)
                             .arg(QString::number(record->id), RecordTexts::Pc(*record)));
        reader_->Ask([this, identity = record->identity](SharedHistory& store) {
            std::optional<HistoryRecord> loaded = store.Load(identity);
            // The reply accepts even when loading failed: ChosenShared is then nullopt and
            // SharedError says why.
            return SharedHistoryReader::Reply(
                [this, loaded = std::move(loaded), error = store.Error()] {
                    sharedChosen_ = true;
                    chosenShared_ = loaded;
                    chosenError_ = error;
                    accept();
                });
        });
        return;
    }
    // IdAt gives 0 when the row has no record, and then nothing happens.
    if (const int64_t id = model_.IdAt(selected.first().row())) {
        chosen_ = id;
        accept();
    }
}

} // namespace q720
