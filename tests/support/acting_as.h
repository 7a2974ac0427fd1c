#pragma once

#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace q720::test {

// An ordinary user without a group of its own on any device.
inline constexpr uid_t kNobody = 65534;

// The whole process runs as another user until destroyed; root can come back because its saved
// uid stays 0.
class ActingAs {
public:
    explicit ActingAs(uid_t uid) { ok_ = ::seteuid(uid) == 0; }
    ~ActingAs() {
        // The rest of the run must not go on as that user.
        if (ok_ && ::seteuid(0) != 0)
            std::abort();
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

} // namespace q720::test
