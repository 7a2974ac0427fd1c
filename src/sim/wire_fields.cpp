/*
 * Encodes and decodes the fixed-width ASCII fields of the instrument's frames, and computes the
 * checksum as the byte sum modulo 256 written as two hex digits. Each encoder clamps values that
 * do not fit, so its text always fills its field. FieldReader reads fields from left to right
 * through Take, which advances a position over the payload and latches failure: once one field is
 * short or malformed, ok_ stays false and every later read fails as well.
 */
#include "sim/wire_fields.h"

#include "entry/formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace q720::sim {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts upper-case digits only, so a lower-case hex field makes Hex fail.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Returns 1 for a zero or negative exponent.
int64_t PowerOfTen(int exponent) {
    int64_t value = 1;
    while (exponent-- > 0)
        value *= 10;
    return value;
}

} // namespace

uint8_t ByteSum(const QByteArray& bytes) {
    unsigned sum = 0;
    for (char c : bytes)
        sum += static_cast<uint8_t>(c);
    // Keeps the low 8 bits: 0x80 + 0x90 = 0x110 becomes 0x10.
    return static_cast<uint8_t>(sum);
}

QByteArray HexDigits(uint8_t value) {
    return FormatHexByte(value);
}

QByteArray EncodeHex(uint8_t value) {
    return HexDigits(value);
}

QByteArray EncodeReal(double value) {
    // The field has no room for a sign or a three-digit exponent.
    if (!(value > 0.0))
        return "0.0000E+00";
    QByteArray text = FormatC("%.4E", value);
    // "%.4E" is 10 characters for a two-digit exponent. A three-digit one is 11, so 1E+100 becomes
    // the largest field and 1E-100 becomes zero.
    if (text.size() == 10)
        return text;
    return text.contains("E-") ? QByteArray("0.0000E+00") : QByteArray("9.9999E+99");
}

QByteArray EncodeScaled(double value, int factor) {
    double scaled = value * factor;
    if (!(scaled > -999.0))
        scaled = -999.0; // NaN too
    scaled = std::min(scaled, 9999.0);
    // Rounds to a whole number padded to four characters: 1.234 with factor 100 is 123.4 and gives
    // "0123".
    const QByteArray text = FormatC("%04.0f", scaled);
    return text == "-000" ? QByteArray("0000") : text; // small negatives round to zero
}

QByteArray EncodeInt(int32_t value, int width) {
    // The sign takes a column: for width 3 the range is -99 to 999.
    const int64_t high = PowerOfTen(width) - 1;
    const int64_t low = -(PowerOfTen(width - 1) - 1);
    const auto clamped = std::clamp<int64_t>(value, low, high);
    return FormatC("%0*lld", width, static_cast<long long>(clamped));
}

QByteArray EncodeText(const QByteArray& text, int width) {
    QByteArray field = text.left(width);
    // Text longer than the width is cut, and shorter text is padded with spaces to exactly the
    // width.
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

bool FieldReader::Take(int width, QByteArray* field) {
    // Too few bytes left fails and latches failure. The assignment both sets ok_ and returns
    // false.
    if (!ok_ || payload_.size() - pos_ < width)
        return ok_ = false;
    *field = payload_.mid(pos_, width);
    pos_ += width;
    return true;
}

bool FieldReader::Hex(uint8_t* value) {
    QByteArray field;
    if (!Take(2, &field))
        return false;
    const int high = HexValue(field[0]);
    const int low = HexValue(field[1]);
    if (high < 0 || low < 0)
        return ok_ = false;
    *value = static_cast<uint8_t>(high * 16 + low);
    return true;
}

bool FieldReader::Real(double* value) {
    QByteArray field;
    if (!Take(10, &field))
        return false;
    const char* begin = field.constData();
    const char* end = begin + field.size();
    double parsed = 0.0;
    // from_chars accepts no leading '+' and no blanks, exactly as strict as wanted here.
    auto result = std::from_chars(begin, end, parsed, std::chars_format::general);
    // The whole field must be used, so trailing blanks or other characters fail, as does an
    // infinite value.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(parsed))
        return ok_ = false;
    *value = parsed;
    return true;
}

bool FieldReader::Scaled(double* value, int factor) {
    QByteArray field;
    if (!Take(4, &field))
        return false;
    // Allows one leading '-' followed by digits only: "0123" with factor 100 gives 1.23.
    const auto digits = field.startsWith('-') ? field.mid(1) : field;
    if (!std::all_of(digits.begin(), digits.end(), IsDigit))
        return ok_ = false;
    *value = field.toInt() / static_cast<double>(factor);
    return true;
}

bool FieldReader::Int(int32_t* value, int width) {
    QByteArray field;
    if (!Take(width, &field))
        return false;
    const auto digits = field.startsWith('-') ? field.mid(1) : field;
    // A field of only "-", or a width of 0, leaves no digits and fails.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return ok_ = false;
    *value = static_cast<int32_t>(field.toLongLong());
    return true;
}

bool FieldReader::Text(QByteArray* text, int width) {
    return Take(width, text);
}

} // namespace q720::sim
