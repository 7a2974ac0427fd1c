#include "model/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace q720 {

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
