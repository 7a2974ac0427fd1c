#pragma once

#include "app/desktop_modules.h"

namespace q720 {

// Printing's table: the module's entry returns it, and the tests and tools that link printing
// in use it directly.
const DesktopPrintingModule* LinkedDesktopPrinting();

} // namespace q720
