#pragma once

#include "history/history_store.h"
#include "history/shared_target.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QSqlQuery;

namespace q720 {

// A team's shared history on a PostgreSQL server: the records every PC forwarded, each once by
// its identity. Its tables are made on first use and carry a schema version, so that a later
// program can migrate them; a database holding another program's tables, or a newer schema, is
// refused and left alone. A store holds its own connection and belongs to the thread that
// opened it. Every failure leaves a message in Error(); nothing throws.
class SharedHistory {
public:
    static constexpr int kSchemaVersion = 1;

    SharedHistory();
    ~SharedHistory();
    SharedHistory(const SharedHistory&) = delete;
    SharedHistory& operator=(const SharedHistory&) = delete;

    // Connects and checks the schema, making it in an empty database. False with Error() set.
    bool Open(const SharedTarget& target);
    void Close();
    bool IsOpen() const;
    const SharedTarget& Target() const { return target_; }

    // Adds the records (with their parameters) in one transaction; a record whose identity is
    // there already is left as it is, so forwarding a record again is harmless.
    bool Forward(const std::vector<HistoryRecord>& records);

    // Where a listing stands: after the record it read last.
    struct Position {
        QString time; // as the server's listing gives it; empty: from the newest
        int64_t sequence = 0;
    };
    // The next records after `position`, newest first (by time, then as forwarded), at most
    // `count`, without the parameters; one serial number's when given. The position moves on.
    // Each page is one short query along an index, so a long listing reads at an even pace
    // and a reader that takes its time holds nothing open on the server.
    std::optional<std::vector<HistoryRecord>> Page(std::optional<int32_t> serialNumber,
                                                   Position& position, int count);
    std::optional<int64_t> Count(std::optional<int32_t> serialNumber = {});
    // One record with its parameters, by its identity.
    std::optional<HistoryRecord> Load(const QString& identity);

    const QString& Error() const { return error_; }

private:
    bool PrepareSchema();
    bool Failed(int textId, const QString& reason);
    bool QueryFailed(int textId, const QSqlQuery& query);

    QString connection_;
    SharedTarget target_;
    QString error_;
};

} // namespace q720
