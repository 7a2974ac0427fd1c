#pragma once

#include "history/history_store.h"
#include "model/config.h"
#include "model/device_info.h"
#include "model/settings_catalogue.h" // HistoryDatabasePath: where both programs record

#include <QString>
#include <functional>
#include <memory>

namespace q720 {

// Adds each completed operation with an instrument to the history. The operation is done by
// then, so a history that cannot be written must not undo or hold it up: Record never throws,
// and of its failures only the first of this recorder's life is told (one warning a run).
class HistoryRecorder {
public:
    using Warn = std::function<void(const QString& text)>;

    HistoryRecorder(QString databasePath, QString program, Warn warn);
    ~HistoryRecorder();

    // One record of the operation; `file` is the configuration file involved, if any. False
    // when it could not be recorded (told through `warn` unless told before).
    bool Record(HistoryOperation operation, const CDeviceInfo& device, const CConfig& config,
                const QString& file) noexcept;
    // A record without a parameter set, for the service functions, which read none.
    bool Record(HistoryOperation operation, const CDeviceInfo& device) noexcept;

    const QString& DatabasePath() const { return path_; }

private:
    bool Record(HistoryOperation operation, const CDeviceInfo& device, const CConfig* config,
                const QString& file) noexcept;
    void Tell(const QString& text, bool failure);

    QString path_;
    QString program_;
    Warn warn_;
    std::unique_ptr<HistoryStore> store_;
    bool failureTold_ = false;
};

} // namespace q720
