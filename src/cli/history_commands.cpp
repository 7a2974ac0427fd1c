/*
 * Implements q720ctl's history command and its recording of instrument operations. RunHistory
 * dispatches on the first argument to show, sync or the listing. The listing and show read either
 * the local history database, opened only to look, or the shared team history when one is set and
 * --database is not given. show loads one record by number or by identity, then prints its
 * parameters under a heading of the record's details, prints their JSON, or saves them as a
 * configuration file. RecordInHistory builds a HistoryRecorder on the database the user's settings
 * name and prints each failure as one line on standard error.
 */
#include "cli/history_commands.h"

#include "cli/cli_messages.h"
#include "cli/field_access.h"
#include "cli/history_listing.h"
#include "cli/shared_history_commands.h"
#include "cli/usage.h"
#include "comm/port_link.h"
#include "history/history_recorder.h"
#include "history/record_identity.h"
#include "history/record_texts.h"
#include "history/server_deadline.h"
#include "model/config_fields.h"
#include "model/config_file.h"
#include "model/constants.h"
#include "model/document.h"
#include "model/string_table.h"

#include "entry/printable_text.h"

#include <QDir>
#include <QSettings>

namespace q720::cli {

namespace {

// Several lines from the store's messages become one, as every message of this tool is.
QString OneLine(QString text) {
    // Each newline becomes a blank, so a store message over several lines prints as one.
    return text.replace(QStringLiteral("\n"), QStringLiteral(" "));
}

void AddDatabaseOption(Usage& usage) {
    // The help names the settings key, so a user can see which setting picks the database when
    // --database is left out.
    usage.AddOption("", "database", "FILE",
                    "Use this history database instead of the one the desktop program's "
                    "settings name (" +
                        SettingName(settings::kHistoryDatabase) +
                        ", by default history.sqlite in the user's data folder; a relative "
                        "setting is taken in that folder).");
}

QString DatabasePath(const Usage& usage) {
    const QString given = usage.Value(QStringLiteral("database"));
    // An empty --database value counts as not given and falls back to the path the settings name.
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

int RunList(const QStringList& args) {
    Usage usage("history", "",
                "Lists the commissioning history, newest first: every completed Read Parameters, "
                "Write Parameters, serial number change and calibration of the desktop program "
                "and of q720ctl, with the instrument's type, serial number and firmware and the "
                "file involved. 'q720ctl history show ID' gives a record's parameters. With a "
                "shared history set (" +
                    SettingName(settings::kSharedHistory) +
                    "), lists every PC's records from it, and this PC's own when it cannot be "
                    "reached; 'q720ctl history sync' forwards the records that wait.");
    usage.AddOption("", "serial", "N", "Only the records of the instrument with serial number N.");
    usage.AddFlag("json",
                  "Print a JSON array for scripts: one object a record with id, time (UTC), "
                  "operation, model, serialNumber, firmware, program and file.");
    AddDatabaseOption(usage);
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();
    // Stays empty without --serial, and then every instrument's records are listed.
    std::optional<int32_t> serial;
    if (usage.IsSet(QStringLiteral("serial"))) {
        bool ok = false;
        // Blanks around the number are ignored; anything else that is not a whole number is wrong
        // usage, status 2.
        serial = usage.Value(QStringLiteral("serial")).trimmed().toInt(&ok);
        if (!ok) {
            PrintError(QStringLiteral("q720ctl history: --serial takes a whole number"));
            return 2;
        }
    }

    const bool json = usage.IsSet(QStringLiteral("json"));
    // --database names one history file to look at; the team's history is the settings' own.
    if (!usage.IsSet(QStringLiteral("database")))
        if (const std::optional<SharedTarget> team = TeamTarget())
            return ListTeamHistory(*team, DatabasePath(usage), serial, json);
    // Reached with --database or when no shared history is set: only the single local file is
    // listed.
    HistoryStore store;
    if (!OpenStore(store, DatabasePath(usage)))
        return 1;
    return PrintHistory(store, serial, json) ? 0 : 1;
}

int ShowRecord(const HistoryRecord& record, const QString& id, const QString& output, bool json,
               bool team);

int RunSyncCommand(const QStringList& args) {
    Usage usage("history sync", "",
                "Forwards the records of this PC that wait to the shared history (" +
                    SettingName(settings::kSharedHistory) +
                    "), oldest first, each once. Every recording command forwards them too; this "
                    "is for the records that waited while the server could not be reached.");
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();
    // Sync always uses the database the settings name; the Usage here only checks that no
    // arguments were given, and RunSync still gets the original arguments.
    return RunSync(args, HistoryDatabasePath(*OpenUserSettings()));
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
    const QString given = usage.Positional(0).trimmed();
    // A number is taken as the listed ID; only text that is not a number is tried as a record
    // identity, and text that is neither is wrong usage.
    const qlonglong id = given.toLongLong(&ok);
    const bool identity = !ok && IsRecordIdentity(given);
    if (!ok && !identity) {
        PrintError(QStringLiteral("q720ctl history show: ID is the number 'q720ctl history' "
                                  "lists, or a record's identity (its Record column)"));
        return 2;
    }
    const QString path = DatabasePath(usage);
    const QString output = usage.Value(QStringLiteral("output"));
    // An -o naming the history database being read is refused before any record is loaded, as
    // wrong usage with status 2.
    if (!output.isEmpty() && HistoryStore::IsDatabaseFile(output, path)) {
        PrintError(QStringLiteral("q720ctl history show: -o %1 would overwrite the history "
                                  "database %2; nothing was saved")
                       .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(path)));
        return 2;
    }
    const std::optional<SharedTarget> team =
        usage.IsSet(QStringLiteral("database")) ? std::nullopt : TeamTarget();
    bool endAtOnce = false;
    std::optional<HistoryRecord> record;
    // Only an identity is looked up in the team history, and only when one is set; a numeric ID
    // always comes from the local store.
    if (identity && team) {
        record = LoadTeamRecord(*team, path, given, endAtOnce);
        // When LoadTeamRecord has set endAtOnce, a missing record calls EndProgram(1) rather than
        // only returning; otherwise it returns 1.
        if (!record)
            endAtOnce ? EndProgram(1) : void();
        if (!record)
            return 1;
    } else {
        HistoryStore store;
        if (!OpenStore(store, path))
            return 1;
        // The same local store serves both forms: the identity text or the numeric ID.
        record = identity ? store.Load(given) : store.Load(id);
        if (!record) {
            PrintError(QStringLiteral("q720ctl: ") + OneLine(store.Error()));
            return 1;
        }
    }
    // The ID appears as the user gave it: the identity text, or the number formatted again.
    const int status = ShowRecord(*record, identity ? given : QString::number(id), output,
                                  usage.IsSet(QStringLiteral("json")), team.has_value());
    // After a team lookup that asked to end at once, the program ends with the show's own status.
    if (endAtOnce)
        EndProgram(status);
    return status;
}

// Prints the record's parameters, or saves them as `output`; `id` as the user gave it.
int ShowRecord(const HistoryRecord& found, const QString& id, const QString& output, bool json,
               bool team) {
    const std::optional<HistoryRecord> record = found;
    // A record without a stored parameter set, such as one recorded for a service function, which
    // passes none, has nothing to print or save.
    if (record->parameters.isEmpty()) {
        PrintError(QStringLiteral("q720ctl: ") + LoadText(IDS_HISTORY_NO_PARAMETERS).arg(id));
        return 1;
    }
    CliMessages messages;
    CQX1720_Document document(messages);
    CConfig& config = document.Config();
    // The parameters are loaded into the document's configuration so that the save, JSON and
    // listing used for files apply; any status but Ok counts as a damaged record.
    if (LoadConfig(record->parameters, config).status != ConfigLoadResult::Status::Ok) {
        PrintError(QStringLiteral("q720ctl: ") + LoadText(IDS_HISTORY_RECORD_DAMAGED).arg(id));
        return 1;
    }

    // -o wins over --json: the parameters are saved and nothing is printed.
    if (!output.isEmpty())
        return document.OnSaveDocument(output) ? 0 : 1;
    if (json) {
        // The JSON gives this program's file format version, since no file was read.
        PrintOut(QString::fromUtf8(ConfigJson(config, QByteArray(kFileFormatVersion))));
        return 0;
    }
    const RecordTexts texts;
    std::vector<std::pair<QString, QString>> heading{
        {QStringLiteral("Record"), QString::number(record->id)},
        {QStringLiteral("Time"), texts.Time(*record)},
        {QStringLiteral("Operation"), texts.Operation(record->operation)},
        {QStringLiteral("Type"), texts.Type(*record)},
        {QStringLiteral("Serial number"), QString::number(record->serialNumber)},
        {QStringLiteral("Firmware"), texts.Firmware(record->firmware)},
        {QStringLiteral("Program"), RecordTexts::Program(*record)},
        {QStringLiteral("File"), RecordTexts::File(*record)}};
    // Only a team lookup adds the identity, PC and user, after the file.
    if (team) {
        heading.emplace_back(QStringLiteral("Identity"), record->identity);
        heading.emplace_back(QStringLiteral("PC"), PrintableText(record->pc));
        heading.emplace_back(QStringLiteral("User"), PrintableText(record->user));
    }
    PrintOut(ParameterListing(config, heading));
    return 0;
}

} // namespace

int RunHistory(const QStringList& args) {
    // Only an exact first argument of show or sync picks those subcommands; anything else, and no
    // argument at all, goes to the listing, whose parse refuses positional arguments.
    if (!args.isEmpty() && args.first() == QLatin1String("show"))
        return RunShowRecord(args.mid(1));
    if (!args.isEmpty() && args.first() == QLatin1String("sync"))
        return RunSyncCommand(args.mid(1));
    return RunList(args);
}

namespace {
std::unique_ptr<HistoryRecorder> Recorder() {
    // Each call makes a fresh recorder on the database the settings name at that moment.
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    return std::make_unique<HistoryRecorder>(
        HistoryDatabasePath(*settings), QStringLiteral("q720ctl"),
        [](const QString& text) { PrintError(QStringLiteral("q720ctl: ") + OneLine(text)); });
}
} // namespace

void RecordInHistory(HistoryOperation operation, const CQX1720_Document& document,
                     const QString& file) {
    // Only the current module's device information and parameter set go into the record.
    const uint8_t module = document.currentModule;
    Recorder()->Record(operation, document.deviceInfo[module], document.config[module], file);
}

void RecordInHistory(HistoryOperation operation, const CDeviceInfo& device) {
    // A service function's record gets the device information alone, with no file or parameter
    // set.
    Recorder()->Record(operation, device);
}

} // namespace q720::cli
