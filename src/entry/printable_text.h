#pragma once

#include <QString>

namespace q720 {

// The text as a terminal may safely show it on one line: every control character (a NUL, a
// line break, an escape sequence's ESC) written as \n, \r, \t or \xHH, the rest unchanged. A
// name or a file name from a file or the command line could otherwise cut a listing short,
// forge a line of it or drive the terminal. A text with nothing to escape comes back as it is,
// not copied.
QString PrintableText(const QString& text);

} // namespace q720
