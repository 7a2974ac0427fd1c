// The commissioning history as a module of the desktop program.
#include "app/history_part.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const q720::DesktopHistoryModule* q720_history_module() {
    return q720::LinkedDesktopHistory();
}
