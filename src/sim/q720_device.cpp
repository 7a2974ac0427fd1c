/*
 * Simulates the Q720 instrument at the byte level, one request in and one reply out. Receive hands
 * each byte to the RequestParser, using RequestLength to tell it how long each command's payload
 * is. A complete frame addressed to this device goes to Answer, which first consumes any matching
 * injected faults and then either produces a NAK or builds a framed response. The framed response
 * comes from Execute, which handles the fixed commands itself and passes the rest to
 * ExecuteParameter or ExecuteService. These share the working parameters, the EEPROM copy, the
 * working and stored service data, the service-mode flag and the output override, while Measure
 * and StatusBytes derive the live readings from the time given.
 */
#include "sim/q720_device.h"

#include "entry/formats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace q720::sim {

namespace {

// The access code that the payload of '(' must carry before any service command other than ')' is
// accepted.
const QByteArray kServiceCode = "803514";

// Request payload and response data lengths of the fixed-size commands.
struct Layout {
    char command;
    int request;
    int response;
};
// Entries are looked up by a linear scan, and a command missing here is unknown. 'C' and 'D' are
// absent because their lengths depend on the firmware. A read command has a request length of 0
// and its write partner has a response length of 0.
constexpr Layout kLayouts[] = {
    {'A', 0, 24}, {'B', 24, 0}, {'E', 0, 26}, {'F', 26, 0}, {'G', 2, 24}, {'H', 26, 0},
    {'I', 0, 22}, {'J', 22, 0}, {'K', 0, 8},  {'L', 8, 0},  {'@', 0, 0},  {'<', 0, 4},
    {'=', 0, 4},  {':', 0, 8},  {'8', 0, 6},  {'>', 0, 8},  {'?', 0, 18}, {'(', 6, 0},
    {';', 8, 0},  {'*', 0, 0},  {')', 0, 0},  {'6', 0, 24}, {'7', 24, 0}, {'9', 6, 0},
    {'0', 2, 4},  {'3', 4, 0},
};

// '(' is not in this set, so entering service mode goes through Execute.
bool IsServiceCommand(char command) {
    return QByteArray(";*)67903").contains(command);
}

// Empty text counts as all digits.
bool AllDigits(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Strips only trailing blanks from the padded name, so "AB      " becomes "AB".
QByteArray TrimRight(QByteArray text) {
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

// All bytes are active low, so 0xFF means no condition. For "720U", bit 7 of byte 2 is cleared,
// and HasCurrentOutput reads that as a voltage output.
std::array<uint8_t, 4> DefaultStatusBytes(const QByteArray& modelCode) {
    return {0xFF, static_cast<uint8_t>(modelCode == "720U" ? 0x7F : 0xFF), 0xFF, 0xFF};
}

} // namespace

// settings_ is declared first, so the later initializers can read it. The working parameters and
// the EEPROM copy start equal, and so do the working and stored service data, so a ')' before any
// '*' restores the power-up values.
Q720Device::Q720Device(DeviceSettings settings)
    : settings_(std::move(settings)), parameters_(settings_.parameters),
      eeprom_(settings_.parameters),
      statusBytes_(settings_.statusBytes.value_or(DefaultStatusBytes(settings_.modelCode))),
      random_(settings_.randomSeed) {
    service_.serialNumber = settings_.serialNumber;
    service_.calibrationValues = settings_.calibrationValues;
    service_.calibrationDate = EncodeText(settings_.calibrationDate, 6);
    storedService_ = service_;
}

double Q720Device::FirmwareVersion() const {
    return TextToReal(settings_.firmware);
}

// The sensor block is 22 characters when the firmware is above 1.23, because it carries the two
// extra sensor-input digits. Otherwise it is 20.
int Q720Device::RequestLength(char command) const {
    if (command == 'C')
        return 0;
    if (command == 'D')
        return SensorBlockHasInput() ? 22 : 20;
    for (const Layout& layout : kLayouts)
        if (layout.command == command)
            return layout.request;
    return -1;
}

int Q720Device::ResponseLength(char command) const {
    if (command == 'C')
        return SensorBlockHasInput() ? 22 : 20;
    if (command == 'D')
        return 0;
    for (const Layout& layout : kLayouts)
        if (layout.command == command)
            return layout.response;
    return -1;
}

// A fault with count 0 would never fire, so it is not kept. A count of -1 is kept for ever.
void Q720Device::AddFault(const Fault& fault) {
    if (fault.count != 0)
        faults_.push_back(fault);
}

// Each fault matching the command, or set for every command (0), first uses up its skips and only
// then is taken. For example, with skip 2 and count 1, the third matching request gets the fault,
// after which it is erased. A count of -1 never reaches 0, so such a fault stays.
std::vector<Fault> Q720Device::TakeFaults(char command) {
    std::vector<Fault> taken;
    for (Fault& fault : faults_) {
        if (fault.command != 0 && fault.command != command)
            continue;
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        taken.push_back(fault);
        if (fault.count > 0)
            --fault.count;
    }
    std::erase_if(faults_, [](const Fault& fault) { return fault.count == 0; });
    return taken;
}

// Frames for other addresses are swallowed without counting. A bad checksum is answered with a NAK
// at the normal delay, and it consumes no faults.
std::optional<Reply> Q720Device::Receive(uint8_t byte, uint32_t nowMs) {
    std::optional<RequestFrame> frame =
        parser_.Feed(byte, [this](char command) { return RequestLength(command); });
    if (!frame || frame->address != settings_.address)
        return std::nullopt;
    ++requestCount_;
    lastRequest_ = frame->bytes;
    if (!frame->intact)
        return Reply{QByteArray(1, static_cast<char>(kNak)), settings_.responseDelayMs};
    return Answer(*frame, nowMs);
}

uint32_t Q720Device::ProcessingTime(char command) const {
    if (command == '@')
        return settings_.eepromDelayMs;
    if (command == ')')
        return settings_.leaveServiceDelayMs;
    return settings_.responseDelayMs;
}

// Faults are taken before anything else, so even a NoAnswer fault uses up its count. NoAnswer
// returns an empty reply with zero delay, discarding the delay computed just before it.
Reply Q720Device::Answer(const RequestFrame& frame, uint32_t nowMs) {
    const char command = frame.command;
    const std::vector<Fault> faults = TakeFaults(command);
    auto find = [&faults](FaultKind kind) -> const Fault* {
        for (const Fault& fault : faults)
            if (fault.kind == kind)
                return &fault;
        return nullptr;
    };

    Reply reply;
    reply.delayMs = ProcessingTime(command);
    // A negative delay value adds nothing.
    if (const Fault* delay = find(FaultKind::Delay))
        reply.delayMs += static_cast<uint32_t>(std::max(delay->value, 0));
    if (find(FaultKind::NoAnswer))
        return Reply{};

    if (find(FaultKind::Nak)) {
        reply.bytes = QByteArray(1, static_cast<char>(kNak));
    } else {
        Response response;
        if (const Fault* error = find(FaultKind::DeviceError)) {
            // The clamp turns a value of 0 into status 1, so this fault always reports an error.
            // Execute is skipped, so no state changes.
            response = Refuse(command, static_cast<uint8_t>(std::clamp(error->value, 1, 255)));
        } else {
            response = Execute(command, frame.payload, nowMs);
        }
        char echo = command;
        if (const Fault* wrongEcho = find(FaultKind::WrongEcho))
            echo = wrongEcho->value != 0 ? static_cast<char>(wrongEcho->value)
                                         : static_cast<char>(command + 1);
        reply.bytes.append(static_cast<char>(kStx));
        reply.bytes.append(echo);
        reply.bytes.append(HexDigits(response.status));
        reply.bytes.append(response.data);
        reply.bytes.append(static_cast<char>(kEtx));
        // The checksum covers STX through ETX. Later faults that replace the first byte or cut the
        // frame leave it computed over the intact frame.
        uint8_t sum = ByteSum(reply.bytes);
        if (find(FaultKind::WrongChecksum))
            ++sum;
        QByteArray digits = HexDigits(sum);
        if (find(FaultKind::LowercaseChecksum))
            digits = digits.toLower();
        reply.bytes.append(digits);
        if (find(FaultKind::Unintelligible))
            reply.bytes[0] = '#';
        if (const Fault* cut = find(FaultKind::CutShort))
            reply.bytes.truncate(cut->value > 0 ? cut->value : reply.bytes.size() / 2);
    }
    // The noise is prepended after any cut, so it survives CutShort, and it also precedes a NAK.
    if (const Fault* garbage = find(FaultKind::Garbage)) {
        const int count = garbage->value > 0 ? garbage->value : 4;
        QByteArray noise;
        for (int i = 0; i < count; ++i)
            noise.append(static_cast<char>(random_() & 0xFF));
        reply.bytes.prepend(noise);
    }
    return reply;
}

// For an unknown command ResponseLength is -1, which the max turns into empty data.
Q720Device::Response Q720Device::Refuse(char command, uint8_t status) const {
    // A refusal still fills the data field: the PC checks the frame at its expected length
    // before it looks at the status.
    return Response{status, QByteArray(std::max(ResponseLength(command), 0), '0')};
}

Q720Device::Response Q720Device::Execute(char command, const QByteArray& payload, uint32_t nowMs) {
    // 'C' has request length 0 here, so it passes this check.
    if (RequestLength(command) < 0)
        return Refuse(command, kStatusUnknownCommand);
    FieldReader fields(payload);
    if (IsServiceCommand(command))
        return ExecuteService(command, fields);

    Response r;
    switch (command) {
    case '<':
        r.data = EncodeText(settings_.modelCode, 4);
        return r;
    case '=':
        r.data = EncodeText(settings_.firmware, 4);
        return r;
    case ':':
        r.data = EncodeInt(service_.serialNumber, 8);
        return r;
    case '8':
        r.data = service_.calibrationDate;
        return r;
    case '>': {
        const auto status = StatusBytes(nowMs);
        // The status bytes are sent from byte 4 down to byte 1, each as hex.
        for (int i = 3; i >= 0; --i)
            r.data.append(EncodeHex(status[i]));
        return r;
    }
    case '?': {
        const MeasureValues values = Measure(nowMs);
        // The output percent is formatted to six characters, so 50 becomes " 50.00".
        r.data = EncodeReal(values.actualValue) +
                 EncodeText(FormatC("%6.2f", values.analogOutputPercent), 6) +
                 EncodeHex(values.relayBits);
        return r;
    }
    case '(': {
        QByteArray code;
        fields.Text(&code, 6);
        // Entering again while already in service mode just leaves the mode on.
        if (code != kServiceCode)
            return Refuse(command, kStatusWrongCode);
        serviceMode_ = true;
        return r;
    }
    case '@':
        // Copies the working parameters into the EEPROM. ProcessingTime gives this command the
        // longer EEPROM delay.
        eeprom_ = parameters_;
        ++eepromStores_;
        return r;
    default:
        return ExecuteParameter(command, fields);
    }
}

// Each write command parses into the copy n and assigns it only once every field has parsed, so a
// refused write leaves the parameters untouched.
Q720Device::Response Q720Device::ExecuteParameter(char command, FieldReader& fields) {
    CConfig& p = parameters_;
    Response r;
    switch (command) {
    case 'A':
        r.data = EncodeReal(p.machineFactor) + EncodeHex(p.fixTime) + EncodeHex(p.displayMode) +
                 EncodeReal(p.minDisplayedActual);
        return r;
    case 'B': {
        CConfig n = p;
        fields.Real(&n.machineFactor);
        fields.Hex(&n.fixTime);
        fields.Hex(&n.displayMode);
        fields.Real(&n.minDisplayedActual);
        if (!fields.Done())
            return Refuse(command, kStatusBadField);
        p = n;
        return r;
    }
    case 'C':
        r.data = EncodeScaled(p.sensorSupply, 100) + EncodeScaled(p.triggerLevel, 100) +
                 EncodeScaled(p.sensorCurrentMin, 10) + EncodeScaled(p.sensorCurrentMax, 10) +
                 EncodeHex(p.alarmDefinition) + EncodeHex(p.sensorType);
        if (SensorBlockHasInput())
            r.data += EncodeHex(p.sensorInput);
        return r;
    case 'D': {
        CConfig n = p;
        fields.Scaled(&n.sensorSupply, 100);
        fields.Scaled(&n.triggerLevel, 100);
        fields.Scaled(&n.sensorCurrentMin, 10);
        fields.Scaled(&n.sensorCurrentMax, 10);
        fields.Hex(&n.alarmDefinition);
        fields.Hex(&n.sensorType);
        if (SensorBlockHasInput())
            fields.Hex(&n.sensorInput);
        if (!fields.Done())
            return Refuse(command, kStatusBadField);
        p = n;
        return r;
    }
    case 'E':
        r.data = EncodeReal(p.outputZero) + EncodeReal(p.outputFull) + EncodeHex(p.outputRange) +
                 EncodeScaled(p.outputTimeConstant, 10);
        return r;
    case 'F': {
        CConfig n = p;
        int32_t tenths = 0;
        fields.Real(&n.outputZero);
        fields.Real(&n.outputFull);
        fields.Hex(&n.outputRange);
        // The time constant travels as tenths in four digits, so 25 becomes 2.5 s. 'E' sends it
        // back through EncodeScaled with factor 10.
        fields.Int(&tenths, 4);
        if (!fields.Done() || tenths < 0)
            return Refuse(command, kStatusBadField);
        // The range is checked only after all fields are well formed, so a malformed field reports
        // a bad field first.
        if (n.outputRange > 5)
            return Refuse(command, kStatusOutOfRange);
        n.outputTimeConstant = tenths / 10.0;
        p = n;
        return r;
    }
    case 'G':
    case 'H': {
        uint8_t number = 0;
        // For 'G', the payload is only the limit number. For 'H', the number is followed by the
        // new values.
        if (!fields.Hex(&number))
            return Refuse(command, kStatusBadField);
        // Limits 3 and 4 exist in the parameter set only; the instrument has two.
        if (number < 1 || number > 2)
            return Refuse(command, kStatusOutOfRange);
        // Limit 1 is index 0.
        const int i = number - 1;
        if (command == 'G') {
            r.data = EncodeReal(p.limitLow[i]) + EncodeReal(p.limitHigh[i]) +
                     EncodeHex(p.limitMode[i]) + EncodeHex(p.limitStatus[i]);
            return fields.Done() ? r : Refuse(command, kStatusBadField);
        }
        CConfig n = p;
        fields.Real(&n.limitLow[i]);
        fields.Real(&n.limitHigh[i]);
        fields.Hex(&n.limitMode[i]);
        fields.Hex(&n.limitStatus[i]);
        if (!fields.Done())
            return Refuse(command, kStatusBadField);
        p = n;
        return r;
    }
    case 'I':
        // Nine hex bytes followed by the four-digit delay. 'J' must parse them in the same order.
        for (uint8_t v : {p.relayA, p.relayB, p.acknowledgeA, p.acknowledgeB, p.relay3A, p.relay3B,
                          p.relay4A, p.relay4B, p.actuatorSelection})
            r.data += EncodeHex(v);
        r.data += EncodeInt(p.delayTime, 4);
        return r;
    case 'J': {
        CConfig n = p;
        for (uint8_t* v : {&n.relayA, &n.relayB, &n.acknowledgeA, &n.acknowledgeB, &n.relay3A,
                           &n.relay3B, &n.relay4A, &n.relay4B, &n.actuatorSelection})
            fields.Hex(v);
        fields.Int(&n.delayTime, 4);
        if (!fields.Done() || n.delayTime < 0)
            return Refuse(command, kStatusBadField);
        p = n;
        return r;
    }
    case 'K':
        r.data = EncodeText(p.configName, 8);
        return r;
    case 'L': {
        QByteArray name;
        fields.Text(&name, 8);
        // 'K' pads the name back to 8 characters.
        p.configName = TrimRight(name);
        return r;
    }
    default:
        return Refuse(command, kStatusUnknownCommand);
    }
}

Q720Device::Response Q720Device::ExecuteService(char command, FieldReader& fields) {
    // Leaving is always allowed: a PC that lost track of the mode can always get out of it.
    if (command == ')') {
        // The service data reverts to what '*' kept. The observer is told only if '3' was driving
        // the output, and by then OutputOverride is already empty.
        serviceMode_ = false;
        const bool wasDriven = outputOverride_.has_value();
        outputOverride_.reset();
        service_ = storedService_;
        if (wasDriven && outputObserver_)
            outputObserver_(*this);
        return {};
    }
    if (!serviceMode_)
        return Refuse(command, kStatusNotInService);
    Response r;
    switch (command) {
    case ';': {
        int32_t serial = 0;
        // The new serial stays a working value until '*' keeps it. ':' reads it at once.
        if (!fields.Int(&serial, 8) || serial < 0)
            return Refuse(command, kStatusBadField);
        service_.serialNumber = serial;
        return r;
    }
    case '*':
        // After this, a ')' restores these values instead of the earlier ones.
        storedService_ = service_;
        return r;
    case '6':
        for (int32_t v : service_.calibrationValues)
            r.data += EncodeInt(v, 4);
        return r;
    case '7': {
        std::array<int32_t, 6> values{};
        for (int32_t& v : values)
            fields.Int(&v, 4);
        if (!fields.Done())
            return Refuse(command, kStatusBadField);
        service_.calibrationValues = values;
        return r;
    }
    case '9': {
        QByteArray date;
        fields.Text(&date, 6);
        // The date must be all digits.
        if (!AllDigits(date))
            return Refuse(command, kStatusBadField);
        service_.calibrationDate = date;
        return r;
    }
    case '0': {
        uint8_t channel = 0;
        if (!fields.Hex(&channel))
            return Refuse(command, kStatusBadField);
        if (channel > 7)
            return Refuse(command, kStatusOutOfRange);
        // Channel 3 is the sensor current input; the others read nothing.
        r.data = EncodeInt(channel == 3 ? SensorCurrentReading() : 0, 4);
        return r;
    }
    case '3': {
        int32_t value = 0;
        if (!fields.Int(&value, 4))
            return Refuse(command, kStatusBadField);
        // The converter value must lie between 0 and 4095.
        if (value < 0 || value > 4095)
            return Refuse(command, kStatusOutOfRange);
        // Measure reports this as the output percent, 4095 giving 100.
        outputOverride_ = value;
        if (outputObserver_)
            outputObserver_(*this);
        return r;
    }
    default:
        return Refuse(command, kStatusUnknownCommand);
    }
}

// When the bit is set, the output is a current output; when it is clear, a voltage output.
bool Q720Device::HasCurrentOutput() const {
    return TestBit(statusBytes_[1], 7);
}

// The level is linear between c[0] (giving 0) and c[1] (giving full scale), and never below 0.
// With the defaults 410 and 4000, a current output driven at 2205 reads 0.01 A. Equal values fall
// back to a span of 1 to avoid dividing by zero. The factory values from the settings are used, so
// values written by '7' do not change what the meter reads.
std::optional<double> Q720Device::OutputLevel() const {
    if (!outputOverride_)
        return std::nullopt;
    const std::array<int32_t, 6>& c = settings_.calibrationValues;
    const double fullScale = HasCurrentOutput() ? 0.02 : 10.0;
    const double span = c[1] != c[0] ? c[1] - c[0] : 1.0;
    return std::max(0.0, fullScale * (*outputOverride_ - c[0]) / span);
}

// With the default value -120, the frequency is 1952.62 Hz.
double Q720Device::QuartzFrequency() const {
    return 1952.5 - settings_.calibrationValues[2] / 1000.0;
}

// The reading is interpolated over the 26.5 mA between 0.5 mA (c[4]) and 27 mA (c[5]). With the
// defaults, 13.75 mA gives 45 + 845 × 0.5, which rounds to 468. The result is clamped to four
// digits.
int32_t Q720Device::SensorCurrentReading() const {
    const std::array<int32_t, 6>& c = settings_.calibrationValues;
    const double reading = c[4] + (c[5] - c[4]) * (settings_.sensorCurrentMa - 0.5) / 26.5;
    return static_cast<int32_t>(std::clamp<long>(std::lround(reading), 0, 9999));
}

MeasureValues Q720Device::Measure(uint32_t nowMs) const {
    if (fixedMeasure_)
        return *fixedMeasure_;
    const CConfig& p = parameters_;
    MeasureValues values;
    // The period is at least 1 ms. With the defaults at nowMs 5000, the phase is pi/2 and the
    // speed is 600, which is then multiplied by machineFactor.
    const double period = std::max<uint32_t>(settings_.speedPeriodMs, 1);
    const double phase = 2.0 * std::numbers::pi * std::fmod(nowMs, period) / period;
    const double speed = settings_.speedBase + settings_.speedSwing * std::sin(phase);
    values.actualValue = settings_.fixedActual.value_or(std::max(0.0, speed * p.machineFactor));
    // The output percent comes from the pinned value first, then from '3', then from a linear map
    // between outputZero and outputFull clamped to 0–100. If outputZero equals outputFull, the
    // percent stays 0.
    if (settings_.fixedOutputPercent) {
        values.analogOutputPercent = *settings_.fixedOutputPercent;
    } else if (outputOverride_) {
        values.analogOutputPercent = *outputOverride_ * 100.0 / 4095.0;
    } else if (p.outputFull != p.outputZero) {
        values.analogOutputPercent =
            std::clamp((values.actualValue - p.outputZero) / (p.outputFull - p.outputZero) * 100.0,
                       0.0, 100.0);
    }
    if (settings_.fixedRelayBits) {
        values.relayBits = *settings_.fixedRelayBits;
        return values;
    }
    // Relay i is on while the actual value exceeds limitHigh of limit i+1. Only limits 1 and 2
    // exist.
    for (int i = 0; i < 2; ++i)
        if (values.actualValue > p.limitHigh[i])
            values.relayBits |= static_cast<uint8_t>(1U << i);
    return values;
}

std::array<uint8_t, 4> Q720Device::StatusBytes(uint32_t nowMs) const {
    std::array<uint8_t, 4> status = statusBytes_;
    const uint8_t relays = Measure(nowMs).relayBits;
    // Limit 1 and 2 conditions: bits 5 and 6 of status byte 2, active low.
    for (int i = 0; i < 2; ++i)
        SetBit(status[1], 5 + i, !TestBit(relays, i) && TestBit(statusBytes_[1], 5 + i));
    return status;
}

} // namespace q720::sim
