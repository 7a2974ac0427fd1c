#pragma once

#include <QByteArray>
#include <cstdint>

// The instrument's side of the frame bytes and payload fields. The PC side has its own encoder;
// this one is written separately so that a fault in either shows up in tests of the other.
namespace q720::sim {

inline constexpr uint8_t kEot = 0x04;
inline constexpr uint8_t kSoh = 0x01;
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr uint8_t kNak = 0x15;

// The sum of the bytes modulo 256.
uint8_t ByteSum(const QByteArray& bytes);
// Two upper-case hex digits.
QByteArray HexDigits(uint8_t value);

// Field encoders, each giving exactly the width of its field. Values that do not fit are
// clamped to the nearest value that does: the instrument never breaks its own frame.
QByteArray EncodeHex(uint8_t value);                      // 2 characters
QByteArray EncodeReal(double value);                      // 10 characters, 1.2345E+03
QByteArray EncodeScaled(double value, int factor);        // 4 characters, value x factor
QByteArray EncodeInt(int32_t value, int width);           // width digits with leading zeros
QByteArray EncodeText(const QByteArray& text, int width); // padded with spaces, cut to width

// Reads request fields from the front, strictly: a field with a character its encoding never
// produces fails, and the reader stays failed.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& payload) : payload_(payload) {}

    bool Hex(uint8_t* value);
    bool Real(double* value);
    bool Scaled(double* value, int factor);
    bool Int(int32_t* value, int width);
    bool Text(QByteArray* text, int width);

    // True when every field so far was well-formed and the payload is used up.
    bool Done() const { return ok_ && pos_ == payload_.size(); }
    bool Ok() const { return ok_; }

private:
    bool Take(int width, QByteArray* field);

    QByteArray payload_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

} // namespace q720::sim
