/*
 * Builds one history record per operation and writes it through a HistoryStore. The store is
 * opened on first use and dropped after any failure, so the next Record opens it again. Every
 * message goes through Tell, which passes notices on each time but lets only one failure through
 * per recorder.
 */
#include "history/history_recorder.h"

#include "model/config_file.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace q720 {

HistoryRecorder::HistoryRecorder(QString databasePath, QString program, Warn warn)
    : path_(std::move(databasePath)), program_(std::move(program)), warn_(std::move(warn)) {}

HistoryRecorder::~HistoryRecorder() = default;

// A recorder without a warn callback stays silent, but a failure still sets failureTold_.
void HistoryRecorder::Tell(const QString& text, bool failure) {
    if (failure) {
        if (failureTold_)
            return;
        failureTold_ = true;
    }
    if (warn_)
        warn_(text);
}

bool HistoryRecorder::Record(HistoryOperation operation, const CDeviceInfo& device,
                             const CConfig& config, const QString& file) noexcept {
    return Record(operation, device, &config, file);
}

bool HistoryRecorder::Record(HistoryOperation operation, const CDeviceInfo& device) noexcept {
    return Record(operation, device, nullptr, QString());
}

bool HistoryRecorder::Record(HistoryOperation operation, const CDeviceInfo& device,
                             const CConfig* config, const QString& file) noexcept {
    try {
        HistoryRecord record;
        record.operation = operation;
        record.model = device.model;
        record.serialNumber = device.serialNumber;
        record.firmware = device.softwareVersion;
        record.program = program_;
        // An empty file name is stored as a null string rather than passed to QFileInfo.
        record.file = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
        if (config)
            record.parameters = StoreConfig(*config);

        // Opened again after a failure: the folder may have become writable since.
        if (!store_ || !store_->IsOpen()) {
            store_ = std::make_unique<HistoryStore>();
            const bool opened = store_->Open(path_);
            // The store's notice, such as a damaged history set aside, is told even when the open
            // then fails, and it comes before the failure.
            if (!store_->Notice().isEmpty())
                Tell(store_->Notice(), false);
            if (!opened) {
                Tell(LoadText(IDS_HISTORY_NOT_RECORDED).arg(store_->Error()), true);
                store_.reset();
                return false;
            }
        }
        const bool recorded = store_->Record(record);
        if (!store_->Notice().isEmpty())
            Tell(store_->Notice(), false);
        if (!recorded) {
            Tell(LoadText(IDS_HISTORY_NOT_RECORDED).arg(store_->Error()), true);
            // Dropping the store makes the next Record open the history anew.
            store_.reset();
        }
        return recorded;
    } catch (...) {
        store_.reset();
        // This gets its own try because LoadText, translate or warn may throw, and an exception
        // leaving this noexcept function would end the program.
        try {
            Tell(LoadText(IDS_HISTORY_NOT_RECORDED)
                     .arg(QCoreApplication::translate("q720::HistoryRecorder",
                                                      "unexpected failure")),
                 true);
        } catch (...) {
        }
        return false;
    }
}

} // namespace q720
