#pragma once

namespace q720 {

// The history and printing linked into this program instead of loaded as modules: for the
// tests and tools, which use them in-process.
void UseLinkedDesktopModules();

} // namespace q720
