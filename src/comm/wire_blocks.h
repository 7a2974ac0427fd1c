#pragma once

#include "comm/ascii_buffer.h"
#include "model/config_fields.h"

#include <span>

// The parameter blocks the instrument reads and writes: each block's fields in the order of a
// write request, with their encodings. A read's answer holds the same fields the same way.
namespace q720 {

enum class WireEncoding {
    HexByte, // 2 hex digits
    Real,    // 10 characters, 1.2345E+03
    Integer, // 4 digits with leading zeros
    Text,    // `size` characters, padded with spaces; read back without any space
    Scaled,  // the value times `size` (10 or 100), rounded, as 4 digits; read back divided
    Tenths,  // whole tenths toward zero as 4 digits; read back as Scaled by 10
};

struct WireField {
    ConfigMember member;
    WireEncoding encoding;
    int size = 0;                                 // Text: characters; Scaled: the factor
    bool (*carriedBy)(double firmware) = nullptr; // nullptr: every firmware carries it

    bool CarriedBy(double firmware) const { return !carriedBy || carriedBy(firmware); }
};

struct WireBlock {
    char readCommand;
    char writeCommand;
    std::span<const WireField> fields;
    // The limit blocks: each request starts with the limit's number (element + 1) as a hex byte,
    // and the four-element members are read and written at that element.
    bool numbered = false;
};

extern const WireBlock kSystemBlock;
extern const WireBlock kSensorBlock;
extern const WireBlock kAnalogOutputBlock;
extern const WireBlock kLimitBlock;
extern const WireBlock kRelayControlBlock;
extern const WireBlock kConfigurationNameBlock;

// The characters of the block's fields for a firmware: the length of a read's answer.
int BlockLength(const WireBlock& block, double firmware);
// The fields a firmware carries, in order.
void AppendBlock(CAsciiBuffer& out, const WireBlock& block, int element, const CConfig& config,
                 double firmware);
// The fields from the end of a read's answer, last first, each stored through SetIfChanged. A
// field the firmware does not carry is set to zero: without the sensor input, the sensor is
// analog.
void PopBlock(CAsciiBuffer& in, const WireBlock& block, int element, CConfig& config,
              double firmware);

} // namespace q720
