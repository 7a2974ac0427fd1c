/*
 * Escapes C0 controls, DEL and C1 controls in a text. It scans once first, so a text with none
 * returns without a new string being built.
 */
#include "entry/printable_text.h"

#include <algorithm>

namespace q720 {

namespace {

bool IsControl(char16_t u) {
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

} // namespace

QString PrintableText(const QString& text) {
    const auto* begin = reinterpret_cast<const char16_t*>(text.utf16());
    if (std::none_of(begin, begin + text.size(), IsControl))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!IsControl(u)) {
            out += c;
            continue;
        }
        switch (u) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            // Every control is below 0x100, so two lowercase hex digits always suffice: ESC
            // becomes \x1b.
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

} // namespace q720
