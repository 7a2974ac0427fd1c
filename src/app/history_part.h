#pragma once

#include "app/desktop_modules.h"

namespace q720 {

// The commissioning history's table: the module's entry returns it, and the tests and tools
// that link the history in use it directly.
const DesktopHistoryModule* LinkedDesktopHistory();

} // namespace q720
