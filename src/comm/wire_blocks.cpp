/*
 * Describes each parameter block as it travels on the wire: an ordered table of config members,
 * each with an encoding and, for text and scaled fields, a size. BlockLength, AppendBlock and
 * PopBlock walk the same table, so the width, the written text and the parsed text stay in step. A
 * field whose firmware predicate rejects the instrument's version is left out of all three.
 * PopBlock takes the fields in reverse table order, mirroring the order AppendBlock lays them
 * down.
 */
#include "comm/wire_blocks.h"

#include "comm/device_rules.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace q720 {

namespace {

using C = CConfig;
using E = WireEncoding;

// Rows by member type, so that no encoding can be given to a member it does not fit.
constexpr WireField Hex(uint8_t C::*member, bool (*carriedBy)(double) = nullptr) {
    // Only single-byte hex members may carry a firmware predicate; every other row is built with
    // none.
    return {member, E::HexByte, 0, carriedBy};
}
constexpr WireField Hex(std::array<uint8_t, 4> C::*member) {
    return {member, E::HexByte, 0, nullptr};
}
constexpr WireField Real(double C::*member) {
    return {member, E::Real, 0, nullptr};
}
constexpr WireField Real(std::array<double, 4> C::*member) {
    return {member, E::Real, 0, nullptr};
}
constexpr WireField Integer(int32_t C::*member) {
    return {member, E::Integer, 0, nullptr};
}
constexpr WireField Text(QByteArray C::*member, int width) {
    return {member, E::Text, width, nullptr};
}
constexpr WireField Scaled(double C::*member, int factor) {
    return {member, E::Scaled, factor, nullptr};
}
constexpr WireField Tenths(double C::*member) {
    return {member, E::Tenths, 0, nullptr};
}

// Order in each table is the order on the wire; changing it changes the frame.
constexpr WireField kSystem[] = {
    Real(&C::machineFactor),
    Hex(&C::fixTime),
    Hex(&C::displayMode),
    Real(&C::minDisplayedActual),
};

constexpr WireField kSensor[] = {
    Scaled(&C::sensorSupply, 100),
    Scaled(&C::triggerLevel, 100),
    Scaled(&C::sensorCurrentMin, 10),
    Scaled(&C::sensorCurrentMax, 10),
    Hex(&C::alarmDefinition),
    Hex(&C::sensorType),
    Hex(&C::sensorInput, SensorBlockCarriesInput),
};

constexpr WireField kAnalogOutput[] = {
    Real(&C::outputZero),
    Real(&C::outputFull),
    Hex(&C::outputRange),
    Tenths(&C::outputTimeConstant),
};

constexpr WireField kLimit[] = {
    Real(&C::limitLow),
    Real(&C::limitHigh),
    Hex(&C::limitMode),
    Hex(&C::limitStatus),
};

constexpr WireField kRelayControl[] = {
    Hex(&C::relayA),        Hex(&C::relayB),  Hex(&C::acknowledgeA),
    Hex(&C::acknowledgeB),  Hex(&C::relay3A), Hex(&C::relay3B),
    Hex(&C::relay4A),       Hex(&C::relay4B), Hex(&C::actuatorSelection),
    Integer(&C::delayTime),
};

constexpr WireField kConfigurationName[] = {
    Text(&C::configName, 8),
};

// Characters a field takes in the frame; text fields use their own size, e.g. 8 for the
// configuration name.
int Width(const WireField& field) {
    switch (field.encoding) {
    case E::HexByte:
        return 2;
    case E::Real:
        return 10;
    case E::Text:
        return field.size;
    case E::Integer:
    case E::Scaled:
    case E::Tenths:
        return 4;
    }
    // Reached only for a value outside the enumerators, which then adds nothing to a length.
    return 0;
}

// Whole tenths toward zero. Anything that is no number or far beyond the field becomes the
// largest integer, which the four-digit field refuses: it must never pass as a small value.
int64_t TruncatedTenths(double seconds) {
    // E.g. 1.29 s gives 12.9, truncated to 12; -0.35 s gives -3.
    const double tenths = std::trunc(seconds * 10.0);
    if (!std::isfinite(tenths) || std::fabs(tenths) > 1e12)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(tenths);
}

// For Scaled the row's size is the factor (100 or 10 here); Tenths go out as a four-digit integer;
// everything else as a Real.
void Append(CAsciiBuffer& out, const WireField& field, double value) {
    if (field.encoding == E::Scaled)
        out.AppendScaled(value, field.size);
    else if (field.encoding == E::Tenths)
        out.AppendInteger(TruncatedTenths(value), 4);
    else
        out.AppendReal(value);
}
void Append(CAsciiBuffer& out, const WireField&, uint8_t value) {
    out.AppendHexByte(value);
}
void Append(CAsciiBuffer& out, const WireField& field, int32_t value) {
    out.AppendInteger(value, Width(field));
}
void Append(CAsciiBuffer& out, const WireField& field, const QByteArray& value) {
    out.AppendText(value, field.size);
}

// Tenths are read back as a Scaled field with factor 10, the counterpart of writing whole tenths.
void Pop(CAsciiBuffer& in, const WireField& field, double& value) {
    if (field.encoding == E::Scaled)
        value = in.PopScaled(field.size);
    else if (field.encoding == E::Tenths)
        value = in.PopScaled(10);
    else
        value = in.PopReal();
}
void Pop(CAsciiBuffer& in, const WireField&, uint8_t& value) {
    value = in.PopHexByte();
}
void Pop(CAsciiBuffer& in, const WireField& field, int32_t& value) {
    value = in.PopInteger(Width(field));
}
void Pop(CAsciiBuffer& in, const WireField& field, QByteArray& value) {
    value = in.PopText(field.size);
}

} // namespace

// Each block pairs two command letters with its field table; the last member is true only for the
// limit block.
const WireBlock kSystemBlock{'A', 'B', kSystem, false};
const WireBlock kSensorBlock{'C', 'D', kSensor, false};
const WireBlock kAnalogOutputBlock{'E', 'F', kAnalogOutput, false};
const WireBlock kLimitBlock{'G', 'H', kLimit, true};
const WireBlock kRelayControlBlock{'I', 'J', kRelayControl, false};
const WireBlock kConfigurationNameBlock{'K', 'L', kConfigurationName, false};

// E.g. the sensor block is four scaled fields of 4 plus three hex bytes of 2, 22 characters, or 20
// when the firmware carries no sensor input.
int BlockLength(const WireBlock& block, double firmware) {
    int length = 0;
    for (const WireField& field : block.fields)
        if (field.CarriedBy(firmware))
            length += Width(field);
    return length;
}

void AppendBlock(CAsciiBuffer& out, const WireBlock& block, int element, const CConfig& config,
                 double firmware) {
    // `element` is handed to VisitElement together with the member, so array members such as the
    // four-entry ones are written one entry at a time.
    for (const WireField& field : block.fields)
        if (field.CarriedBy(firmware))
            VisitElement(config, field.member, element,
                         [&](const auto& value) { Append(out, field, value); });
}

void PopBlock(CAsciiBuffer& in, const WireBlock& block, int element, CConfig& config,
              double firmware) {
    // Reverse iterators rather than a reversed view: clang 14 with libstdc++ 12 (the fuzz build)
    // cannot compile std::views::reverse over a span.
    for (auto it = block.fields.rbegin(); it != block.fields.rend(); ++it) {
        const WireField& field = *it;
        VisitElement(config, field.member, element, [&](auto& stored) {
            // Starts value-initialized: 0, 0.0 or an empty byte array.
            std::remove_cvref_t<decltype(stored)> value{};
            if (field.CarriedBy(firmware))
                Pop(in, field, value);
            // Every field goes through SetIfChanged, carried or not; an uncarried field is offered
            // the value-initialized default rather than being skipped.
            config.SetIfChanged(stored, value);
        });
    }
}

} // namespace q720
