#include "entry/formats.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace q720 {

QByteArray FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char buffer[128];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    QByteArray text;
    if (n >= 0 && n < int(sizeof buffer)) {
        text = QByteArray(buffer, n);
    } else if (n >= 0) {
        // Huge values in %f run long; they must not be cut off.
        text.resize(n);
        std::vsnprintf(text.data(), size_t(n) + 1, format, again);
    }
    va_end(again);
    // A GUI process runs with the user's locale, which may write a decimal comma (or a longer
    // separator).
    const char* point = std::localeconv()->decimal_point;
    if (point && point[0] && QByteArray(point) != ".")
        text.replace(point, ".");
    return text;
}

QString FormatReal(double value) {
    QByteArray text = FormatC("%-#10.5G", value);
    int blank = text.indexOf(' ');
    if (blank >= 0)
        text.truncate(blank);
    int e = text.indexOf('E');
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
    return {};
}

QString FormatLong(int32_t value) {
    return QString::number(value);
}

QByteArray FormatHexByte(uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    const char text[2] = {digits[value >> 4], digits[value & 0x0F]};
    return QByteArray(text, 2);
}

QByteArray TextUpToBlank(const QByteArray& text) {
    int blank = text.indexOf(' ');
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
    value = on ? (value | mask) : (value & ~mask);
}

void SetBit(uint16_t& value, int bit, bool on) {
    const auto mask = static_cast<uint16_t>(1U << bit);
    value = on ? (value | mask) : (value & ~mask);
}

namespace {

bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsCSpace(*p))
        ++p;
    return p;
}

// The power of ten of a decimal number's first significant digit: below 0 for a number that is
// out of range because it is tiny, 0 or more for one that is too large.
long long DecimalExponent(const char* p, const char* end) {
    long long digitsBeforePoint = 0; // significant digits before the point
    long long zerosAfterPoint = 0;   // zeros between the point and the first significant digit
    bool inFraction = false;
    bool significant = false;
    for (; p < end && ((*p >= '0' && *p <= '9') || *p == '.'); ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        significant = significant || *p != '0';
        if (!inFraction && significant)
            ++digitsBeforePoint;
        else if (inFraction && !significant)
            ++zerosAfterPoint;
    }
    const long long position =
        digitsBeforePoint > 0 ? digitsBeforePoint - 1 : -(zerosAfterPoint + 1);
    long long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E'))
        exponent = std::clamp<long long>(
            std::strtoll(QByteArray(p + 1, end - p - 1).constData(), nullptr, 10), -1000000000LL,
            1000000000LL);
    return position + exponent;
}

} // namespace

double TextToReal(const QByteArray& text) {
    const char* end = text.constData() + text.size();
    const char* p = SkipBlanks(text.constData(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no sign of its own after ours; a second sign is no number.
    if (p < end && (*p == '+' || *p == '-'))
        return 0.0;
    double value = 0.0;
    auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // strtod gives the largest value or zero there; from_chars leaves value untouched.
        value = DecimalExponent(p, result.ptr) < 0 ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc{}) {
        return 0.0;
    }
    return negative ? -value : value;
}

double TextToReal(const QString& text) {
    return TextToReal(text.toLatin1());
}

int32_t TextToLong(const QByteArray& text) {
    const char* end = text.constData() + text.size();
    const char* p = SkipBlanks(text.constData(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t{1} << 32)
            value = int64_t{1} << 32; // far enough to saturate either way
    }
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t TextToLong(const QString& text) {
    return TextToLong(text.toLatin1());
}

} // namespace q720
