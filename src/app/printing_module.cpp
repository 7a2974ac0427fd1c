// Printing as a module of the desktop program.
#include "app/printing_part.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const q720::DesktopPrintingModule* q720_printing_module() {
    return q720::LinkedDesktopPrinting();
}
