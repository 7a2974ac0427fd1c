#pragma once

#include "history/shared_target.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace q720 {

// What a forwarding did.
struct ForwardResult {
    int64_t forwarded = 0;          // records sent this time
    std::optional<int64_t> waiting; // records still waiting, when the local history could say
    QString error;                  // empty when every waiting record went
};

// Forwards the records of the local history at `databasePath` that wait, oldest first, to the
// shared history at `target`. Each batch is committed on the server before it is marked
// forwarded here, and the server keeps a record once by its identity: a forwarding stopped or
// killed anywhere loses nothing and forwards nothing twice. Opens connections of its own, so
// it may run on any thread (a worker, while the caller keeps a deadline). `stop`, when set, is
// looked at between batches; `connected` is called once the server has answered, and false
// from it stops the forwarding there.
ForwardResult ForwardWaiting(const QString& databasePath, const SharedTarget& target,
                             const std::atomic<bool>* stop = nullptr,
                             const std::function<bool()>& connected = {});

} // namespace q720
