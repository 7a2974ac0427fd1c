#pragma once

#include "history/history_store.h"
#include "history/shared_target.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace q720::cli {

// q720ctl's side of a team's shared history ("Settings"/"SharedHistory"). No instrument
// operation waits for the server: each step with it has a deadline of its own, and a server
// that cannot be reached is one line on standard error.

// How long q720ctl waits for the server before it goes on without it.
inline constexpr int kServerDeadlineMs = 3000;

// The shared history the settings name; nullopt without one, or (with the message printed)
// when its address cannot be used.
std::optional<SharedTarget> TeamTarget();

// Lists the shared history, every PC's records, when it can be reached, and the local history
// at `localPath` otherwise, saying on standard error which one and how many records wait to be
// forwarded. The exit status.
int ListTeamHistory(const SharedTarget& target, const QString& localPath,
                    std::optional<int32_t> serialNumber, bool json);
// The record with this identity, from the shared history when it can be reached, else from the
// local one; nullopt with the message printed. `endAtOnce` is set when the server did not
// answer in time: the caller then ends through EndProgram once it has printed the record.
std::optional<HistoryRecord> LoadTeamRecord(const SharedTarget& target, const QString& localPath,
                                            const QString& identity, bool& endAtOnce);
// q720ctl history sync ARGS; the exit status.
int RunSync(const QStringList& args, const QString& localPath);
// After a command that recorded something: forwards what waits, within the deadline, and
// returns `status` unchanged (or ends the program with it, when the server has not answered).
int ForwardAfterCommand(int status);

} // namespace q720::cli
