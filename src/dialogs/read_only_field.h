#pragma once

class QLineEdit;
class QWidget;

namespace q720 {

// Makes the edit a field the user reads but cannot change, drawn as the platform draws such a
// field: on the window's colour rather than an input's, so it does not invite typing. The look
// follows a later change of the palette (a dark desktop).
void MakeReadOnlyField(QLineEdit* edit);
// The same look for a field of another kind that shows a text.
void GiveReadOnlyLook(QWidget* field);

} // namespace q720
