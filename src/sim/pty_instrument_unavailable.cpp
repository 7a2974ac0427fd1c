// Systems without pseudo-terminals (Windows) build this in place of the terminal server: the
// simulated instrument is then refused with a clear message instead of failing to build.
#include "sim/pty_instrument.h"

namespace q720::sim {

PtyInstrument::PtyInstrument(InstrumentOptions options)
    : options_(std::move(options)), device_(options_.device) {}

PtyInstrument::~PtyInstrument() = default;

bool PtyInstrument::Start(QString* error) {
    if (error)
        *error = QStringLiteral("the simulated instrument needs a pseudo-terminal, which this "
                                "system does not offer");
    return false;
}

void PtyInstrument::Stop() {}

} // namespace q720::sim
