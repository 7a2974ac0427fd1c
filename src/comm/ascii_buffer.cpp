/*
 * Implements CAsciiBuffer as a fixed 41-byte array plus a length. Each typed append formats its
 * value to fixed-width text and checks that the text fills the width. It then goes through Append,
 * which copies the field only when it fits the remaining capacity; otherwise Reject keeps the
 * first value that failed. Pops cut fields from the end, zero the bytes they free and decode them
 * with TextToReal or TextToLong.
 */
#include "comm/ascii_buffer.h"

#include "entry/formats.h"

#include <algorithm>
#include <cmath>

namespace q720 {

namespace {

// Exactly `width` characters of a decimal number; a minus sign takes one of them.
bool FillsWidth(const QByteArray& text, int width) {
    // The empty check refuses a width of 0.
    if (text.size() != width || text.isEmpty())
        return false;
    // For width 3, "-12" passes, while "-", "+12" and "1 2" fail.
    const auto digits = text.startsWith('-') ? text.mid(1) : text;
    return !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

uint8_t HexDigitValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Lower-case digits count as 0 too: "ff" decodes to 0.
    return 0;
}

void CAsciiBuffer::Clear() {
    data_.fill('\0');
    length_ = 0;
    rejected_ = QByteArray();
}

void CAsciiBuffer::Assign(const uint8_t* data, int count) {
    Clear();
    // A negative count leaves the buffer empty; anything beyond 41 bytes is dropped.
    length_ = std::clamp(count, 0, kCapacity);
    std::copy_n(data, length_, data_.begin());
}

void CAsciiBuffer::Append(const QByteArray& field, int width) {
    if (field.size() != width) {
        Reject(field);
        return;
    }
    // For example, a length of 38 plus a 4-wide field gives 42, which is over 41: the field is
    // refused and the buffer stays as it was.
    if (length_ + width > kCapacity) {
        Reject("(payload too long)");
        return;
    }
    std::copy(field.begin(), field.end(), data_.begin() + length_);
    length_ += width;
}

void CAsciiBuffer::Reject(const QByteArray& value) {
    // Only the first rejection is kept. An empty value is stored as a quoted pair so that
    // rejected_ is no longer null and Sendable() turns false.
    if (rejected_.isNull())
        rejected_ = value.isEmpty() ? QByteArray("\"\"") : value;
}

void CAsciiBuffer::AppendHexByte(uint8_t value) {
    Append(FormatHexByte(value), 2);
}

void CAsciiBuffer::AppendReal(double value) {
    // -0.0 compares equal to 0.0, so the assignment replaces it with +0.0.
    if (value == 0.0)
        value = 0.0; // -0.0 would print a sign
    QByteArray text = FormatC("%.4E", value);
    // A sign, a three-digit exponent, inf and nan all miss the fixed layout.
    if (text.size() != 10 || text[0] < '0' || text[0] > '9') {
        Reject(text);
        return;
    }
    Append(text, 10);
}

void CAsciiBuffer::AppendScaled(double value, int factor) {
    // 4.3 with factor 10 gives 43, printed as "0043". 12345.6 gives "123456", six characters,
    // which is refused. -0.04 gives -0.4, printed as "-000". A refusal reports the unscaled value.
    QByteArray text = FormatC("%04.0f", value * factor);
    if (text == "-000")
        text = "0000"; // small negatives round to zero
    if (!FillsWidth(text, 4)) {
        Reject(FormatC("%g", value));
        return;
    }
    Append(text, 4);
}

void CAsciiBuffer::AppendInteger(int64_t value, int width) {
    // The width comes from the argument: -120 at width 4 is "-120", while 12345 gives five
    // characters and is refused.
    const QByteArray text = FormatC("%0*lld", width, static_cast<long long>(value));
    if (!FillsWidth(text, width)) {
        Reject(text);
        return;
    }
    Append(text, width);
}

void CAsciiBuffer::AppendInteger(int64_t value, int width, int64_t min, int64_t max) {
    if (value < min || value > max) {
        Reject(FormatC("%lld", static_cast<long long>(value)));
        return;
    }
    AppendInteger(value, width);
}

void CAsciiBuffer::AppendText(const QByteArray& text, int width) {
    // "AB" at width 4 becomes "AB  ", and a longer text is cut to 4 characters.
    QByteArray field = text.left(width);
    field.append(width - field.size(), ' ');
    Append(field, width);
}

QByteArray CAsciiBuffer::Pop(int width) {
    // A width larger than the length takes what is left, so the field comes back shorter.
    const int n = std::clamp(width, 0, length_);
    length_ -= n;
    QByteArray field(data_.data() + length_, n);
    std::fill_n(data_.begin() + length_, n, '\0');
    return field;
}

uint8_t CAsciiBuffer::PopHexByte() {
    const QByteArray field = Pop(2);
    uint8_t value = 0;
    // The digits are read most significant first: "3F" gives 3 * 16 + 15 = 63.
    for (char c : field)
        value = static_cast<uint8_t>(value * 16 + HexDigitValue(static_cast<uint8_t>(c)));
    return value;
}

double CAsciiBuffer::PopReal() {
    return TextToReal(Pop(10));
}

double CAsciiBuffer::PopScaled(int divisor) {
    // Times 0.1 or 0.01, as the instrument's values have always been read: 0043 gives
    // 4.3000000000000007, which every display format shows as 4.3.
    return TextToReal(Pop(4)) * (divisor == 100 ? 0.01 : 0.1);
}

int32_t CAsciiBuffer::PopInteger(int width) {
    return TextToLong(Pop(width));
}

QByteArray CAsciiBuffer::PopText(int width) {
    QByteArray field = Pop(width);
    // The text ends at the first zero byte, which covers a field shorter than its width.
    const int zero = field.indexOf('\0');
    if (zero >= 0)
        field.truncate(zero);
    field.replace(" ", "");
    return field;
}

} // namespace q720
