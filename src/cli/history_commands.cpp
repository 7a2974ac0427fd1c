#include "cli/history_commands.h"

#include "cli/cli_messages.h"
#include "cli/field_access.h"
#include "cli/usage.h"
#include "comm/port_link.h"
#include "entry/formats.h"
#include "entry/printable_text.h"
#include "history/history_recorder.h"
#include "model/codepage.h"
#include "model/config_fields.h"
#include "model/config_file.h"
#include "model/constants.h"
#include "model/document.h"
#include "model/string_table.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace q720::cli {

namespace {

// Several lines from the store's messages become one, as every message of this tool is.
QString OneLine(QString text) {
    return text.replace(QStringLiteral("\n"), QStringLiteral(" "));
}

void AddDatabaseOption(Usage& usage) {
    usage.AddOption("", "database", "FILE",
                    "Use this history database instead of the one the desktop program's "
                    "settings name (" +
                        SettingName(settings::kHistoryDatabase) +
                        ", by default history.sqlite in the user's data folder; a relative "
                        "setting is taken in that folder).");
}

QString DatabasePath(const Usage& usage) {
    const QString given = usage.Value(QStringLiteral("database"));
    return given.isEmpty() ? HistoryDatabasePath(*OpenUserSettings()) : given;
}

// Opens the history to look at it, which never makes, changes or renames a file: a history
// not started yet is an empty one. False with the message printed.
bool OpenStore(HistoryStore& store, const QString& path) {
    if (store.Open(path, HistoryStore::Access::Look))
        return true;
    PrintError(QStringLiteral("q720ctl: ") + OneLine(store.Error()));
    return false;
}

QString FirmwareText(double firmware) {
    return firmware < 0 ? QString() : FormatFixed(firmware, 2);
}

QString LocalTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int RunList(const QStringList& args) {
    Usage usage("history", "",
                "Lists the commissioning history, newest first: every completed Read Parameters, "
                "Write Parameters, serial number change and calibration of the desktop program "
                "and of q720ctl, with the instrument's type, serial number and firmware and the "
                "file involved. 'q720ctl history show ID' gives a record's parameters.");
    usage.AddOption("", "serial", "N", "Only the records of the instrument with serial number N.");
    usage.AddFlag("json",
                  "Print a JSON array for scripts: one object a record with id, time (UTC), "
                  "operation, model, serialNumber, firmware, program and file.");
    AddDatabaseOption(usage);
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();
    std::optional<int32_t> serial;
    if (usage.IsSet(QStringLiteral("serial"))) {
        bool ok = false;
        serial = usage.Value(QStringLiteral("serial")).trimmed().toInt(&ok);
        if (!ok) {
            PrintError(QStringLiteral("q720ctl history: --serial takes a whole number"));
            return 2;
        }
    }

    HistoryStore store;
    if (!OpenStore(store, DatabasePath(usage)))
        return 1;
    auto listed = store.List(serial);
    if (!listed) {
        PrintError(QStringLiteral("q720ctl: ") + OneLine(store.Error()));
        return 1;
    }
    const std::vector<HistoryRecord> records = std::move(*listed);

    if (usage.IsSet(QStringLiteral("json"))) {
        QJsonArray array;
        for (const HistoryRecord& r : records)
            array.append(QJsonObject{
                {"id", qint64(r.id)},
                {"time", r.time.toUTC().toString(Qt::ISODateWithMs)},
                {"operation", OperationKey(r.operation)},
                {"model", FromCp1252(r.model)},
                {"serialNumber", r.serialNumber},
                {"firmware", r.firmware},
                {"program", r.program},
                {"file", r.file},
            });
        PrintOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
        return 0;
    }
    QString out =
        QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
            .arg(QStringLiteral("ID").rightJustified(6), QStringLiteral("Time").leftJustified(19),
                 QStringLiteral("Operation").leftJustified(16),
                 QStringLiteral("Type").leftJustified(6),
                 QStringLiteral("Serial").rightJustified(8),
                 QStringLiteral("Firmware").rightJustified(8),
                 QStringLiteral("Program").leftJustified(7), QStringLiteral("File"));
    // A recorded text may hold a line break (a file name may): escaped, it cannot forge a line.
    for (const HistoryRecord& r : records)
        out +=
            QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
                .arg(QString::number(r.id).rightJustified(6), LocalTime(r.time).leftJustified(19),
                     OperationText(r.operation).leftJustified(16),
                     PrintableText(FromCp1252(r.model)).leftJustified(6),
                     QString::number(r.serialNumber).rightJustified(8),
                     FirmwareText(r.firmware).rightJustified(8),
                     PrintableText(r.program).leftJustified(7),
                     PrintableText(QDir::toNativeSeparators(r.file)));
    PrintOut(out);
    return 0;
}

int RunShowRecord(const QStringList& args) {
    Usage usage("history show", "ID",
                "Prints the parameter set of history record ID as 'q720ctl show' does, or saves "
                "it as a configuration file with -o, for example to write back what an "
                "instrument held before a write.");
    usage.AddOption("o", "output", "FILE", "Save the parameters as the configuration file FILE.");
    usage.AddFlag("json", "Print the parameters as 'q720ctl show --json' does.");
    AddDatabaseOption(usage);
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();
    bool ok = false;
    const qlonglong id = usage.Positional(0).toLongLong(&ok);
    if (!ok) {
        PrintError(
            QStringLiteral("q720ctl history show: ID is the number 'q720ctl history' lists"));
        return 2;
    }
    const QString path = DatabasePath(usage);
    const QString output = usage.Value(QStringLiteral("output"));
    if (!output.isEmpty() && HistoryStore::IsDatabaseFile(output, path)) {
        PrintError(QStringLiteral("q720ctl history show: -o %1 would overwrite the history "
                                  "database %2; nothing was saved")
                       .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(path)));
        return 2;
    }
    HistoryStore store;
    if (!OpenStore(store, path))
        return 1;
    const std::optional<HistoryRecord> record = store.Load(id);
    if (!record) {
        PrintError(QStringLiteral("q720ctl: ") + OneLine(store.Error()));
        return 1;
    }
    if (record->parameters.isEmpty()) {
        PrintError(QStringLiteral("q720ctl: ") + LoadText(IDS_HISTORY_NO_PARAMETERS).arg(id));
        return 1;
    }
    CliMessages messages;
    CQX1720_Document document(messages);
    CConfig& config = document.Config();
    if (LoadConfig(record->parameters, config).status != ConfigLoadResult::Status::Ok) {
        PrintError(QStringLiteral("q720ctl: ") + LoadText(IDS_HISTORY_RECORD_DAMAGED).arg(id));
        return 1;
    }

    if (!output.isEmpty())
        return document.OnSaveDocument(output) ? 0 : 1;
    if (usage.IsSet(QStringLiteral("json"))) {
        PrintOut(QString::fromUtf8(ConfigJson(config, QByteArray(kFileFormatVersion))));
        return 0;
    }
    PrintOut(ParameterListing(
        config, {{QStringLiteral("Record"), QString::number(record->id)},
                 {QStringLiteral("Time"), LocalTime(record->time)},
                 {QStringLiteral("Operation"), OperationText(record->operation)},
                 {QStringLiteral("Type"), PrintableText(FromCp1252(record->model))},
                 {QStringLiteral("Serial number"), QString::number(record->serialNumber)},
                 {QStringLiteral("Firmware"), FirmwareText(record->firmware)},
                 {QStringLiteral("Program"), PrintableText(record->program)},
                 {QStringLiteral("File"), PrintableText(QDir::toNativeSeparators(record->file))}}));
    return 0;
}

} // namespace

int RunHistory(const QStringList& args) {
    if (!args.isEmpty() && args.first() == QLatin1String("show"))
        return RunShowRecord(args.mid(1));
    return RunList(args);
}

namespace {
std::unique_ptr<HistoryRecorder> Recorder() {
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    return std::make_unique<HistoryRecorder>(
        HistoryDatabasePath(*settings), QStringLiteral("q720ctl"),
        [](const QString& text) { PrintError(QStringLiteral("q720ctl: ") + OneLine(text)); });
}
} // namespace

void RecordInHistory(HistoryOperation operation, const CQX1720_Document& document,
                     const QString& file) {
    const uint8_t module = document.currentModule;
    Recorder()->Record(operation, document.deviceInfo[module], document.config[module], file);
}

void RecordInHistory(HistoryOperation operation, const CDeviceInfo& device) {
    Recorder()->Record(operation, device);
}

} // namespace q720::cli
