/*
 * Formats numbers through printf, then rewrites the locale's decimal separator to '.'. FormatReal
 * trims the padding of %G and forces an exponent of at least two digits. FormatFixed, FormatLong
 * and FormatHexByte build on this. The bit helpers test or set one bit of an 8-bit or 16-bit flag
 * value.
 */
#include "entry/formats.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>

namespace q720 {

QByteArray FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf consumes args, so a copy is kept for a possible second pass.
    va_copy(again, args);
    char buffer[128];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    QByteArray text;
    // n is the length without the terminator, so the text fits the buffer only while n is 127 or
    // less; a negative n leaves the text empty.
    if (n >= 0 && n < int(sizeof buffer)) {
        text = QByteArray(buffer, n);
    } else if (n >= 0) {
        // Huge values in %f run long; they must not be cut off.
        text.resize(n);
        // After resize(n), the QByteArray has room for its own terminator, so n+1 is the size the
        // call may write.
        std::vsnprintf(text.data(), size_t(n) + 1, format, again);
    }
    va_end(again);
    // A GUI process runs with the user's locale, which may write a decimal comma (or a longer
    // separator).
    const char* point = std::localeconv()->decimal_point;
    // Every occurrence of the locale's separator is replaced, even a separator longer than one
    // character.
    if (point && point[0] && QByteArray(point) != ".")
        text.replace(point, ".");
    return text;
}

QString FormatReal(double value) {
    // The format pads on the right to 10 characters, keeps the point (#) and uses 5 significant
    // digits: 12345 gives "12345.    ", which the blank cut trims to "12345.".
    QByteArray text = FormatC("%-#10.5G", value);
    int blank = text.indexOf(' ');
    if (blank >= 0)
        text.truncate(blank);
    int e = text.indexOf('E');
    // The exponent's sign is at e+1 and its digits follow. Digits "005" lose zeros down to "05",
    // and a single "5" is padded to "05".
    if (e >= 0 && e + 2 <= text.size()) {
        QByteArray digits = text.mid(e + 2);
        while (digits.size() > 2 && digits.startsWith('0'))
            digits.remove(0, 1);
        while (digits.size() < 2)
            digits.prepend('0');
        text = text.left(e + 2) + digits;
    }
    return QString::fromLatin1(text);
}

QString FormatFixed(double value, uint8_t decimals) {
    if (decimals == 1)
        return QString::fromLatin1(FormatC("%-.1f", value));
    if (decimals == 2)
        return QString::fromLatin1(FormatC("%-.2f", value));
    // Any decimal count other than 1 or 2 gives the empty text.
    return {};
}

QString FormatLong(int32_t value) {
    return QString::number(value);
}

QByteArray FormatHexByte(uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    // The high nibble comes first: 0x3C gives "3C".
    const char text[2] = {digits[value >> 4], digits[value & 0x0F]};
    return QByteArray(text, 2);
}

QByteArray TextUpToBlank(const QByteArray& text) {
    int blank = text.indexOf(' ');
    // "AB CD" gives "AB"; a text with no blank is returned whole.
    return blank < 0 ? text : text.left(blank);
}

QString TextUpToBlank(const QString& text) {
    int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

bool TestBit(uint8_t value, int bit) {
    return (value >> bit) & 1U;
}
bool TestBit(uint16_t value, int bit) {
    return (value >> bit) & 1U;
}

void SetBit(uint8_t& value, int bit, bool on) {
    const auto mask = static_cast<uint8_t>(1U << bit);
    // SetBit(v, 0, false) with v = 0b0101 gives 0b0100; on = true sets the bit with the same mask.
    value = on ? (value | mask) : (value & ~mask);
}

void SetBit(uint16_t& value, int bit, bool on) {
    const auto mask = static_cast<uint16_t>(1U << bit);
    value = on ? (value | mask) : (value & ~mask);
}

} // namespace q720
