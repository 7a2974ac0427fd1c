/*
 * Links q720ctl to a team's shared history server, with the local history database as the
 * fallback. Each step with the server runs inside RunWithDeadline, limited to kServerDeadlineMs.
 * The worker lambda copies the target and writes its results into the caller's locals only after
 * `connected()` has returned true. Afterwards, `reached` and `inTime` decide what happens next:
 * use the server's answer, fall back to the local store, or end the program through EndProgram
 * once the local work is done. Each message about the server is a single line on standard error.
 */
#include "cli/shared_history_commands.h"

#include "cli/cli_messages.h"
#include "cli/history_listing.h"
#include "comm/port_link.h"
#include "history/history_forwarder.h"
#include "history/server_deadline.h"
#include "history/shared_history.h"
#include "model/settings_catalogue.h"

#include <QDir>
#include <QSettings>

namespace q720::cli {

namespace {

// Server and store errors may span several lines; turning each newline into a space keeps every
// message on one line of standard error.
QString OneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The deadline is shown in whole seconds: 3000 ms prints as "within 3 s".
QString NotAnswered(const SharedTarget& target) {
    return QStringLiteral("the shared history %1 did not answer within %2 s")
        .arg(target.shown)
        .arg(kServerDeadlineMs / 1000);
}

// nullopt comes from WaitingIn when the local store could not be opened.
QString Waiting(std::optional<int64_t> waiting) {
    if (!waiting)
        return QStringLiteral("how many records wait to be forwarded is not known");
    return *waiting == 1
               ? QStringLiteral("1 record of this PC waits to be forwarded")
               : QStringLiteral("%1 records of this PC wait to be forwarded").arg(*waiting);
}

// Opens the store with Look access only to count the records that wait. If the open fails, the
// result is nullopt rather than a printed error.
std::optional<int64_t> WaitingIn(const QString& localPath) {
    HistoryStore local;
    if (!local.Open(localPath, HistoryStore::Access::Look))
        return std::nullopt;
    return local.WaitingCount();
}

} // namespace

// When SharedTargetOf fills `error`, that message is printed whether or not a target came back.
std::optional<SharedTarget> TeamTarget() {
    QString error;
    auto target = SharedTargetOf(*OpenUserSettings(), error);
    if (!error.isEmpty())
        PrintError(QStringLiteral("q720ctl: ") + OneLine(error));
    return target;
}

int ListTeamHistory(const SharedTarget& target, const QString& localPath,
                    std::optional<int32_t> serialNumber, bool json) {
    // The count is taken before the server is tried, so the same number is shown whichever history
    // ends up listed.
    const std::optional<int64_t> waiting = WaitingIn(localPath);
    int status = 1;
    bool reached = false;
    QString failure;
    const bool inTime = RunWithDeadline(
        [&, target](const std::function<bool()>& connected) {
            SharedHistory shared;
            const bool opened = shared.Open(target);
            // Unless connected() is true, the worker returns without touching status, reached or
            // failure.
            if (!connected())
                return;
            if (!opened) {
                failure = shared.Error();
                return;
            }
            // `reached` is set before the listing starts. Once the server has opened, its
            // listing's status is returned even if the listing fails part way, and the local
            // history is not listed.
            reached = true;
            PrintError(QStringLiteral("q720ctl: the shared history %1, every PC's records; %2")
                           .arg(target.shown, Waiting(waiting)));
            SharedHistory::Position position;
            // `position` lives outside the callback, so each call carries on from where the
            // previous page ended.
            const NextRecords next = [&](int count) {
                return shared.Page(serialNumber, position, count);
            };
            status = PrintRecords(
                         next, [&] { return shared.Error(); }, json, true)
                         ? 0
                         : 1;
        },
        kServerDeadlineMs);
    if (reached)
        return status;
    // When the run was in time but nothing was reached, the server answered with a failure and
    // `failure` holds it; otherwise the deadline passed.
    PrintError(QStringLiteral("q720ctl: ") + OneLine(inTime ? failure : NotAnswered(target)));
    PrintError(QStringLiteral("q720ctl: the local history %1, this PC's records; %2")
                   .arg(QDir::toNativeSeparators(localPath), Waiting(waiting)));
    HistoryStore local;
    if (!local.Open(localPath, HistoryStore::Access::Look)) {
        PrintError(QStringLiteral("q720ctl: ") + OneLine(local.Error()));
        status = 1;
    } else {
        local.ReadIdentities(true);
        // Starts at the newest record. Each page moves `olderThan` to the id of its last record,
        // so the next page starts below it; an empty page leaves it unchanged.
        int64_t olderThan = HistoryStore::kFromTheNewest;
        const NextRecords next = [&](int count) {
            auto page = local.Page(serialNumber, olderThan, count);
            if (page && !page->empty())
                olderThan = page->back().id;
            return page;
        };
        status = PrintRecords(
                     next, [&] { return local.Error(); }, json, true)
                     ? 0
                     : 1;
    }
    // When the server never answered in time, the program is ended with this status instead of
    // returning to the caller.
    if (!inTime)
        EndProgram(status);
    return status;
}

std::optional<HistoryRecord> LoadTeamRecord(const SharedTarget& target, const QString& localPath,
                                            const QString& identity, bool& endAtOnce) {
    std::optional<HistoryRecord> record;
    bool reached = false;
    QString failure;
    const bool inTime = RunWithDeadline(
        [&, target, identity](const std::function<bool()>& connected) {
            SharedHistory shared;
            const bool opened = shared.Open(target);
            if (!connected())
                return;
            if (!opened) {
                failure = shared.Error();
                return;
            }
            reached = true;
            record = shared.Load(identity);
            if (!record)
                failure = shared.Error();
        },
        kServerDeadlineMs);
    // When the server was reached but had no such record, nothing is printed yet; the local store
    // is tried first.
    if (reached) {
        // A record of this PC that waits to be forwarded is not on the server yet.
        if (record)
            return record;
    } else {
        PrintError(QStringLiteral("q720ctl: ") + OneLine(inTime ? failure : NotAnswered(target)));
    }
    HistoryStore local;
    if (local.Open(localPath, HistoryStore::Access::Look))
        record = local.Load(identity);
    // The server's failure text is shown only when the server was reached and the local store
    // reported no error. For example, the server lacks the record, the local open succeeds and
    // Load finds nothing with an empty Error(): the server's message is printed. Otherwise the
    // local error is printed.
    if (!record)
        PrintError(QStringLiteral("q720ctl: ") +
                   OneLine(reached && local.Error().isEmpty() ? failure : local.Error()));
    // Set whenever the deadline passed, even when a record was found locally.
    endAtOnce = !inTime;
    return record;
}

// Sync takes no options, so its arguments go unused.
int RunSync(const QStringList& args, const QString& localPath) {
    Q_UNUSED(args);
    const std::optional<SharedTarget> target = TeamTarget();
    if (!target) {
        PrintError(QStringLiteral("q720ctl history sync: no shared history is set (%1)")
                       .arg(SettingName(settings::kSharedHistory)));
        return 1;
    }
    ForwardResult result;
    const bool inTime = RunWithDeadline(
        [&, target = *target](const std::function<bool()>& connected) {
            // `connected` is handed on to ForwardWaiting as well.
            ForwardResult done = ForwardWaiting(localPath, target, nullptr, connected);
            if (connected())
                result = done;
        },
        kServerDeadlineMs);
    // On a time-out, `result` was never filled, so the waiting count is read again from the local
    // store before the program ends with 1.
    if (!inTime) {
        PrintError(QStringLiteral("q720ctl: ") + NotAnswered(*target) + QStringLiteral("; ") +
                   Waiting(WaitingIn(localPath)));
        EndProgram(1);
    }
    // The singular is used for exactly one record: forwarded 1 prints "1 record", 5 prints "5
    // records".
    PrintOut(QStringLiteral("%1 forwarded to the shared history %2; %3\n")
                 .arg(result.forwarded == 1 ? QStringLiteral("1 record")
                                            : QStringLiteral("%1 records").arg(result.forwarded),
                      target->shown, Waiting(result.waiting)));
    // Even when some records were forwarded, an error makes the exit status 1.
    if (result.error.isEmpty())
        return 0;
    PrintError(QStringLiteral("q720ctl: ") + OneLine(result.error));
    return 1;
}

// Forwarding problems are printed but never change the exit status of the command that ran before.
int ForwardAfterCommand(int status) {
    const std::optional<SharedTarget> target = TeamTarget();
    if (!target)
        return status;
    const QString localPath = HistoryDatabasePath(*OpenUserSettings());
    ForwardResult result;
    bool answered = false;
    // `answered` is filled by RunWithDeadline. Below, it tells a server that answered but overran
    // the deadline from one that never answered.
    const bool inTime = RunWithDeadline(
        [&, target = *target](const std::function<bool()>& connected) {
            ForwardResult done = ForwardWaiting(localPath, target, nullptr, connected);
            if (connected())
                result = done;
        },
        kServerDeadlineMs, true, &answered);
    if (!inTime) {
        // What the server took stays there; the rest goes next time, none of it twice.
        PrintError(QStringLiteral("q720ctl: ") +
                   (answered ? QStringLiteral("forwarding to the shared history %1 took longer "
                                              "than %2 s; the rest waits here and is forwarded "
                                              "later ('q720ctl history sync')")
                                   .arg(target->shown)
                                   .arg(kServerDeadlineMs / 1000)
                             : NotAnswered(*target) +
                                   QStringLiteral("; the records wait here and are forwarded "
                                                  "later")));
        EndProgram(status);
    }
    // The error line also says how many records still wait.
    if (!result.error.isEmpty())
        PrintError(QStringLiteral("q720ctl: ") + OneLine(result.error) + QStringLiteral("; ") +
                   Waiting(result.waiting));
    return status;
}

} // namespace q720::cli
