/*
 * Points the desktop module table at the history and printing linked in, so no module is loaded.
 */
#include "app/linked_modules.h"

#include "app/desktop_modules.h"
#include "app/history_part.h"
#include "app/printing_part.h"

namespace q720 {

void UseLinkedDesktopModules() {
    SetDesktopModules({[](QString*) { return LinkedDesktopHistory(); },
                       [](QString*) { return LinkedDesktopPrinting(); }});
}

} // namespace q720
