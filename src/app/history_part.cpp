// The commissioning history of the desktop program: recording the instrument operations, and
// the History window's choice of a record.
#include "app/history_part.h"

#include "app/history_forwarding.h"
#include "app/history_window.h"
#include "app/server_work.h"
#include "history/history_recorder.h"
#include "model/config_file.h"
#include "model/constants.h"
#include "model/string_table.h"
#include "model/user_messages.h"

namespace q720 {

namespace {

class Recording final : public IHistoryRecording {
public:
    Recording(const QString& databasePath, QString program, std::optional<SharedTarget> target,
              HistoryRecorder::Warn warn, std::function<void(const QString&)> note)
        : recorder_(databasePath, std::move(program), std::move(warn)),
          forwarding_(databasePath, std::move(target), std::move(note)) {}

    void Record(HistoryOperation operation, const CDeviceInfo& device, const CConfig* config,
                const QString& file) override {
        const bool recorded = config ? recorder_.Record(operation, device, *config, file)
                                     : recorder_.Record(operation, device);
        if (recorded)
            forwarding_.Forward();
    }
    void Forward() override { forwarding_.Forward(); }

private:
    HistoryRecorder recorder_;
    BackgroundForwarding forwarding_;
};

std::unique_ptr<IHistoryRecording> MakeRecording(const QString& databasePath,
                                                 const QString& program, const QSettings& settings,
                                                 std::function<void(const QString&)> warn,
                                                 std::function<void(const QString&)> note) {
    // An address that cannot be used is told once, as the first forwarding would fail.
    QString error;
    std::optional<SharedTarget> target = SharedTargetOf(settings, error);
    if (!error.isEmpty())
        note(error);
    return std::make_unique<Recording>(databasePath, program, std::move(target), std::move(warn),
                                       std::move(note));
}

// The parameters of the record opened: one without them, or whose set cannot be loaded, is told.
std::optional<CConfig> ParametersOf(const std::optional<HistoryRecord>& record,
                                    const QString& error, const HistoryWarning& warn) {
    if (!record) {
        warn(error, BoxIcon::Warning);
        return std::nullopt;
    }
    if (record->parameters.isEmpty()) {
        warn(LoadText(IDS_HISTORY_NO_PARAMETERS).arg(record->id), BoxIcon::Information);
        return std::nullopt;
    }
    CConfig config;
    if (LoadConfig(record->parameters, config).status != ConfigLoadResult::Status::Ok) {
        warn(LoadText(IDS_HISTORY_RECORD_DAMAGED).arg(record->id), BoxIcon::Warning);
        return std::nullopt;
    }
    return config;
}

std::optional<CConfig> ChooseFrom(const QString& databasePath,
                                  const std::optional<SharedTarget>& shared,
                                  const QString& addressError, QWidget* parent,
                                  const HistoryWarning& warn) {
    // Looking makes no history and sets no damaged one aside; recording does.
    HistoryStore store;
    if (!store.Open(databasePath, HistoryStore::Access::Look)) {
        warn(store.Error(), BoxIcon::Warning);
        return std::nullopt;
    }
    // Looking reads only what it shows. A history whose newest record cannot be read (damaged
    // from the start) is one warning and no window, as one that cannot be opened.
    if (!store.Page({}, HistoryStore::kFromTheNewest, 1)) {
        warn(store.Error(), BoxIcon::Warning);
        return std::nullopt;
    }
    HistoryWindow window(store, parent, shared, addressError);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    if (window.SharedChosen())
        return ParametersOf(window.ChosenShared(), window.SharedError(), warn);
    const std::optional<HistoryRecord> record = store.Load(window.ChosenRecord());
    return ParametersOf(record, store.Error(), warn);
}

std::optional<CConfig> Choose(const QString& databasePath, QWidget* parent,
                              const HistoryWarning& warn) {
    return ChooseFrom(databasePath, std::nullopt, {}, parent, warn);
}

std::optional<CConfig> ChooseShared(const QString& databasePath, const QSettings& settings,
                                    QWidget* parent, const HistoryWarning& warn) {
    // An address that cannot be used is the window's status line, as a server that is away.
    QString error;
    const std::optional<SharedTarget> target = SharedTargetOf(settings, error);
    return ChooseFrom(databasePath, target, error, parent, warn);
}

bool ServerWorkUnderWay() {
    return ServerWork::UnderWay();
}

} // namespace

const DesktopHistoryModule* LinkedDesktopHistory() {
    static const DesktopHistoryModule table{{kApplicationVersion, sizeof(DesktopHistoryModule)},
                                            &MakeRecording,
                                            &Choose,
                                            &ChooseShared,
                                            &ServerWorkUnderWay};
    return &table;
}

} // namespace q720
