#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace q720 {

// The ASCII payload of one request or response with the instrument's field encodings. Appends
// add at the end; pops take from the end, so a response is decoded last field first.
//
// Nothing ever writes past the buffer: an append that would overflow it, or a value that does
// not fit its fixed-width field (a real with a sign, too many digits, not a number), adds
// nothing and marks the buffer as not sendable. A pop from a buffer holding less than the field
// decodes what is left.
class CAsciiBuffer {
public:
    static constexpr int kCapacity = 41;

    CAsciiBuffer() { Clear(); }

    // Zero-fills the whole buffer; also makes it sendable again.
    void Clear();
    // Replaces the contents with at most kCapacity bytes.
    void Assign(const uint8_t* data, int count);

    const char* Data() const { return data_.data(); }
    int Length() const { return length_; }
    QByteArray ToByteArray() const { return QByteArray(data_.data(), length_); }
    // False once a field did not fit; `Rejected()` is the value that did not fit, as text.
    bool Sendable() const { return rejected_.isNull(); }
    const QByteArray& Rejected() const { return rejected_; }

    void AppendHexByte(uint8_t value);
    // 10 characters "1.2345E+03"; there is no room for a sign.
    void AppendReal(double value);
    // value x factor (10 or 100), rounded, as 4 characters ("%04.0f"; "-005" fits).
    void AppendScaled(double value, int factor);
    // width 4 or 8 characters with leading zeros ("%04ld"; "-120" fits).
    void AppendInteger(int64_t value, int width);
    // As above, and refused outside [min, max] as well.
    void AppendInteger(int64_t value, int width, int64_t min, int64_t max);
    // Padded on the right with spaces, then cut to exactly `width` characters.
    void AppendText(const QByteArray& text, int width);

    uint8_t PopHexByte();
    double PopReal();
    // The 4 digits divided by 10 or 100.
    double PopScaled(int divisor);
    int32_t PopInteger(int width);
    // Every space removed, inner ones too; the text ends at a zero byte.
    QByteArray PopText(int width);

private:
    void Append(const QByteArray& field, int width);
    void Reject(const QByteArray& value);
    QByteArray Pop(int width);

    std::array<char, kCapacity> data_;
    int length_ = 0;
    QByteArray rejected_;
};

// The value of one hexadecimal digit: 0-9 and upper-case A-F; anything else counts as 0.
uint8_t HexDigitValue(uint8_t c);

} // namespace q720
