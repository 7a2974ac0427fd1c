/*
 * Counts the live ServerWork objects in one atomic, which any thread may change.
 */
#include "app/server_work.h"

#include <atomic>

namespace q720 {

namespace {

std::atomic<int> underWay{0};

} // namespace

ServerWork::ServerWork() {
    ++underWay;
}

ServerWork::~ServerWork() {
    --underWay;
}

bool ServerWork::UnderWay() {
    return underWay.load() > 0;
}

} // namespace q720
