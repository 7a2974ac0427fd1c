/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 text one unit at a time. kHigh is the only
 * table, used for the 0x80..0x9F bytes that differ from Latin-1.
 */
#include "model/codepage.h"

namespace q720 {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to the same code point.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString FromCp1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        char16_t u = b;
        // Every other byte, and each slot marked 0, becomes the code point of the same value; for
        // example, 0x41 gives U+0041 and 0xE9 gives U+00E9.
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            u = kHigh[b - 0x80];
        text.append(QChar(u));
    }
    return text;
}

QByteArray ToCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Works per UTF-16 unit, so a character outside the Basic Multilingual Plane gives two '?'
    // bytes.
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        char out = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out = static_cast<char>(u);
        } else {
            for (int i = 0; i < 32; ++i) {
                // A reverse search of the table. A code point in 0x80..0x9F whose slot holds 0
                // maps back to the same byte, so such bytes survive a round trip.
                if ((kHigh[i] != 0 && kHigh[i] == u) || (kHigh[i] == 0 && u == 0x80 + i)) {
                    out = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        bytes.append(out);
    }
    return bytes;
}

} // namespace q720
