#include "history/history_forwarder.h"

#include "history/history_store.h"
#include "history/shared_history.h"

#include <QFileInfo>

namespace q720 {

namespace {

// Records a transaction on the server takes: large enough that the round trips cost little,
// small enough that a server gone away mid-way costs little to send again.
constexpr int kBatch = 500;

} // namespace

ForwardResult ForwardWaiting(const QString& databasePath, const SharedTarget& target,
                             const std::atomic<bool>* stop,
                             const std::function<bool()>& connected) {
    ForwardResult result;
    if (!QFileInfo::exists(databasePath)) {
        result.waiting = 0; // nothing recorded yet, nothing to forward
        return result;
    }
    SharedHistory shared;
    const bool reached = shared.Open(target);
    if (connected && !connected()) {
        result.error = shared.Error();
        return result;
    }
    HistoryStore local;
    if (!local.Open(databasePath, HistoryStore::Access::Forward)) {
        result.error = local.Error();
        return result;
    }
    if (!reached) {
        result.error = shared.Error();
        result.waiting = local.WaitingCount();
        return result;
    }
    for (int64_t after = 0;;) {
        if (stop && stop->load())
            break;
        const auto batch = local.Waiting(after, kBatch);
        if (!batch) {
            result.error = local.Error();
            break;
        }
        if (batch->empty())
            break;
        if (!shared.Forward(*batch)) {
            result.error = shared.Error();
            break;
        }
        std::vector<int64_t> ids;
        ids.reserve(batch->size());
        for (const HistoryRecord& r : *batch)
            ids.push_back(r.id);
        // Sent but not marked (the disk full, say): sent again next time, which the server's
        // identities make harmless.
        if (!local.MarkForwarded(ids)) {
            result.error = local.Error();
            break;
        }
        result.forwarded += int64_t(batch->size());
        after = batch->back().id;
    }
    result.waiting = local.WaitingCount();
    return result;
}

} // namespace q720
