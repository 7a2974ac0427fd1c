#pragma once

namespace q720 {

// The desktop program's work with the shared history on threads of its own (forwarding, the
// History window's reading), those given up at their deadline included: such work may be
// blocked in the network, where the program's exit handlers would pull its connection from
// under it, so the program ends without them while any is under way.
class ServerWork {
public:
    // Counts one piece of work for as long as the object lives.
    ServerWork();
    ~ServerWork();
    ServerWork(const ServerWork&) = delete;
    ServerWork& operator=(const ServerWork&) = delete;

    static bool UnderWay();
};

} // namespace q720
