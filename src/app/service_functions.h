#pragma once

namespace q720 {

class CQX1720App;

// Gives the main window's Serial Number and Calibration commands (Ctrl+Shift+N and
// Ctrl+Shift+K) their handlers: each runs its service function on the document's device
// record, with its dialogs owned by the main window.
void BindServiceFunctions(CQX1720App& app);

} // namespace q720
