/*
 * Turns the simulator's option text into an InstrumentOptions. ParseInstrumentOptions splits a
 * comma list into name=value items and hands each one to ApplyInstrumentOption, which checks the
 * value and stores it in the device settings or the option fields. ParseFault decodes the
 * colon-separated fault specifications. One table of kind names serves the lookups in both
 * directions and the wrapped list in the help text. Every parser returns false on bad input, with
 * a message when an error pointer is given; items applied before a failing one stay applied.
 */
#include "sim/instrument_options.h"

#include "entry/formats.h"

#include <QStringList>

namespace q720::sim {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
};
// Also the order in which the help text lists the kinds; FaultKindName gives empty text for a kind
// missing here.
constexpr KindName kKindNames[] = {
    {FaultKind::NoAnswer, "no-answer"},
    {FaultKind::Nak, "nak"},
    {FaultKind::WrongChecksum, "wrong-checksum"},
    {FaultKind::LowercaseChecksum, "lowercase-checksum"},
    {FaultKind::WrongEcho, "wrong-echo"},
    {FaultKind::Unintelligible, "unintelligible"},
    {FaultKind::CutShort, "cut-short"},
    {FaultKind::DeviceError, "device-error"},
    {FaultKind::Delay, "delay"},
    {FaultKind::Garbage, "garbage"},
};

// Returns false so that a parser can set the message and fail in one return statement; a null
// `error` just drops the message.
bool Fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// Base 10 after trimming. Text that is not a number, or is out of range, leaves *value untouched:
// with 0 to 99, " 42 " gives 42 and "0x2A" fails.
bool ParseInt(const QString& text, long long low, long long high, long long* value) {
    bool ok = false;
    const long long parsed = text.trimmed().toLongLong(&ok, 10);
    if (!ok || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

// Far below what the instrument's real field holds, and plenty for any machine.
constexpr double kMaxMeasured = 1e9;

// The range test is negated so that NaN, for which both comparisons are false, fails too. *value
// is written only on success.
bool ParseReal(const QString& text, double low, double high, double* value) {
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || !(parsed >= low && parsed <= high))
        return false;
    *value = parsed;
    return true;
}

// Case-insensitive after trimming; anything outside the two word sets fails and leaves *value
// untouched.
bool ParseSwitch(const QString& text, bool* value) {
    const QString t = text.trimmed().toLower();
    if (t == "on" || t == "yes" || t == "true" || t == "1")
        return *value = true, true;
    if (t == "off" || t == "no" || t == "false" || t == "0")
        return *value = false, true;
    return false;
}

// The model code is stored through toLatin1, so characters above U+00FF, which it cannot hold, are
// refused.
bool IsLatin1(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Takes the COMMAND field off the front of `rest` (the text after "KIND:").
bool TakeCommand(QString& rest, char* command) {
    // On success `rest` starts after the COMMAND field's closing ':', at COUNT. Examples: "A:2"
    // gives 'A' and "2", "all" gives 0 and "", "0x41:3" gives 'A' and "3".
    int used = 0;
    if (rest.isEmpty() ||
        (rest.startsWith(QLatin1Char(':')) && rest.size() > 1 && rest[1] != QLatin1Char(':'))) {
        // "nak:" and "nak::3" name every command; "nak::" and "nak:::3" name ':'.
        *command = 0;
        used = 0;
    } else if (rest.startsWith("all") && (rest.size() == 3 || rest[3] == ':')) {
        *command = 0;
        used = 3;
    } else if (rest.startsWith("0x") && rest.size() >= 4 && (rest.size() == 4 || rest[4] == ':')) {
        bool ok = false;
        const int code = rest.mid(2, 2).toInt(&ok, 16);
        // Exactly two hex digits. Code 0 is refused because a zero command stands for every
        // command. A longer field such as "0x414" misses this branch and fails as a single
        // character.
        if (!ok || code == 0)
            return false;
        *command = static_cast<char>(code);
        used = 4;
    } else {
        // Any other field is one printable ASCII character. A longer field such as "AB" or "allx"
        // fails below, because the character after the first is not ':'.
        if (rest[0].unicode() > 0x7F || rest[0].unicode() < 0x20)
            return false;
        *command = static_cast<char>(rest[0].unicode());
        used = 1;
    }
    rest = rest.mid(used);
    if (rest.isEmpty())
        return true;
    if (!rest.startsWith(':'))
        return false;
    rest = rest.mid(1);
    return true;
}

} // namespace

// Linear search of the table; empty text for a kind the table does not list.
QString FaultKindName(FaultKind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

// Case-insensitive, so "NAK" and "nak" both give Nak. ParseFault trims the name before calling
// this.
std::optional<FaultKind> FaultKindFromName(const QString& name) {
    for (const KindName& k : kKindNames)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

bool ParseFault(const QString& text, Fault* fault, QString* error) {
    // Every message starts with the whole specification, so the user can see which fault item
    // failed.
    const QString bad = QStringLiteral("bad fault \"%1\": ").arg(text);
    const qsizetype colon = text.indexOf(':');
    // Without a colon the whole text is the kind, and the fault keeps the defaults Fault gives it.
    const QString kindName = colon < 0 ? text : text.left(colon);
    const std::optional<FaultKind> kind = FaultKindFromName(kindName.trimmed());
    if (!kind)
        return Fail(error, bad + QStringLiteral("unknown kind \"%1\"").arg(kindName));
    Fault parsed{*kind};
    if (colon >= 0) {
        QString rest = text.mid(colon + 1);
        if (!TakeCommand(rest, &parsed.command))
            return Fail(error, bad + "COMMAND is one character, all or 0xHH");
        // An empty remainder has no numeric fields. Otherwise an empty field keeps its default:
        // "nak:A::5" leaves COUNT as it is and sets VALUE to 5.
        const QStringList numbers = rest.isEmpty() ? QStringList() : rest.split(':');
        if (numbers.size() > 3)
            return Fail(error, bad + "too many fields");
        long long number = 0;
        if (numbers.size() >= 1 && !numbers[0].isEmpty()) {
            // "always" must be lower case. The number route also allows -1 and refuses 0, so COUNT
            // ends up as -1 or 1 to 1000000.
            if (numbers[0] == "always")
                parsed.count = -1;
            else if (ParseInt(numbers[0], -1, 1000000, &number) && number != 0)
                parsed.count = static_cast<int>(number);
            else
                return Fail(error, bad + "COUNT is a number from 1, or -1 or always");
        }
        if (numbers.size() >= 2 && !numbers[1].isEmpty()) {
            if (!ParseInt(numbers[1], 0, 1000000, &number))
                return Fail(error, bad + "VALUE is a number from 0 to 1000000");
            parsed.value = static_cast<int>(number);
        }
        // Unlike COUNT and VALUE, an empty SKIP is refused, because ParseInt fails on empty text:
        // "nak:A:1:2:" fails.
        if (numbers.size() == 3) {
            if (!ParseInt(numbers[2], 0, 1000000, &number))
                return Fail(error, bad + "SKIP is a number from 0 to 1000000");
            parsed.skip = static_cast<int>(number);
        }
    }
    // A device error needs a nonzero status, so a VALUE of 0 becomes 1. Above 255 it fails:
    // "device-error:all::300" is refused.
    if (parsed.kind == FaultKind::DeviceError && parsed.value == 0)
        parsed.value = 1;
    if (parsed.kind == FaultKind::DeviceError && parsed.value > 255)
        return Fail(error, bad + "a device error is 1 to 255");
    *fault = parsed;
    return true;
}

bool ApplyInstrumentOption(const QString& name, const QString& value, InstrumentOptions& options,
                           QString* error) {
    // `value` is trimmed here and `name` is matched as given, case-sensitively. Each branch writes
    // its target only when the value passes. "fault" appends, so each repetition adds a fault,
    // while every other name overwrites.
    DeviceSettings& device = options.device;
    const QString v = value.trimmed();
    long long number = 0;
    if (name == "model") {
        if (v.isEmpty() || v.size() > 4 || !IsLatin1(v))
            return Fail(error, "model: a code of 1 to 4 characters, e.g. 720I or 720U");
        device.modelCode = v.toLatin1();
    } else if (name == "firmware") {
        // The text is kept as given, but TextToReal must read it as more than zero: "0.00" and
        // "abc" fail.
        if (v.isEmpty() || v.size() > 4 || !(TextToReal(v) > 0.0))
            return Fail(error, "firmware: a version of up to 4 characters, e.g. 1.24");
        device.firmware = v.toLatin1();
    } else if (name == "serial") {
        if (!ParseInt(v, 0, 99999999, &number))
            return Fail(error, "serial: a number from 0 to 99999999");
        device.serialNumber = static_cast<int32_t>(number);
    } else if (name == "date") {
        // Only the length and the number are checked, not the day or the month, so "999999"
        // passes.
        if (v.size() != 6 || !ParseInt(v, 0, 999999, &number))
            return Fail(error, "date: six digits DDMMYY, e.g. 150306");
        device.calibrationDate = v.toLatin1();
    } else if (name == "address") {
        if (!ParseInt(v, 0, 99, &number))
            return Fail(error, "address: a module address from 0 to 99");
        device.address = static_cast<int>(number);
    } else if (name == "status") {
        bool ok = v.size() == 8;
        std::array<uint8_t, 4> bytes{};
        // Two hex digits for each byte, with status byte 1 first; the loop stops at the first pair
        // toUInt refuses. "FF7FFFFF" gives FF, 7F, FF, FF.
        for (int i = 0; ok && i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(v.mid(2 * i, 2).toUInt(&ok, 16));
        if (!ok)
            return Fail(error, "status: eight hex digits, status bytes 1 to 4, e.g. FFFFFFFF");
        device.statusBytes = bytes;
    } else if (name == "speed") {
        if (!ParseReal(v, 0.0, kMaxMeasured, &device.speedBase))
            return Fail(error, "speed: a speed from 0 to 1E+9, e.g. 400");
    } else if (name == "swing") {
        if (!ParseReal(v, 0.0, kMaxMeasured, &device.speedSwing))
            return Fail(error, "swing: a speed from 0 to 1E+9, e.g. 200");
    } else if (name == "period") {
        if (!ParseInt(v, 1, 86400000, &number))
            return Fail(error, "period: milliseconds from 1 to 86400000");
        device.speedPeriodMs = static_cast<uint32_t>(number);
    } else if (name == "actual") {
        // Parsed into a local first, so the pinned value is assigned only on success.
        double actual = 0.0;
        if (!ParseReal(v, 0.0, kMaxMeasured, &actual))
            return Fail(error, "actual: an actual value from 0 to 1E+9, e.g. 1500");
        device.fixedActual = actual;
    } else if (name == "output") {
        double percent = 0.0;
        if (!ParseReal(v, 0.0, 100.0, &percent))
            return Fail(error, "output: a percentage from 0 to 100, e.g. 12.5");
        device.fixedOutputPercent = percent;
    } else if (name == "relays") {
        bool ok = v.size() == 2;
        // toUInt runs only for two characters, so any other length leaves ok false.
        const uint bits = ok ? v.toUInt(&ok, 16) : 0;
        if (!ok)
            return Fail(error, "relays: two hex digits, relay 1 in bit 0, e.g. 05");
        device.fixedRelayBits = static_cast<uint8_t>(bits);
    } else if (name == "sensor-current") {
        if (!ParseReal(v, 0.0, 50.0, &device.sensorCurrentMa))
            return Fail(error, "sensor-current: milliamperes from 0 to 50, e.g. 0.5");
    } else if (name == "fault") {
        Fault fault{FaultKind::NoAnswer};
        if (!ParseFault(v, &fault, error))
            return false;
        options.faults.push_back(fault);
    } else if (name == "pace") {
        if (!ParseSwitch(v, &options.pace))
            return Fail(error, "pace: on or off");
    } else if (name == "no-pace" && v.isEmpty()) {
        options.pace = false;
    } else if (name == "verbose" && v.isEmpty()) {
        options.verbose = true;
    } else if (name == "link") {
        if (v.isEmpty())
            return Fail(error, "link: a path");
        options.linkPath = v;
    } else {
        return Fail(error, QStringLiteral("unknown option \"%1\"").arg(name));
    }
    return true;
}

bool ParseInstrumentOptions(const QString& text, InstrumentOptions& options, QString* error) {
    // Whitespace-only text leaves the options untouched.
    if (text.trimmed().isEmpty())
        return true;
    // Items are applied left to right, so a later item overrides an earlier one with the same
    // name, except fault. An empty item, as in "a=1,,b=2", has an empty name and fails as an
    // unknown option. No value can contain a comma.
    for (const QString& item : text.split(',')) {
        const qsizetype equals = item.indexOf('=');
        const QString name = (equals < 0 ? item : item.left(equals)).trimmed();
        // Only the first '=' splits, so a value may contain more of them. The value is passed on
        // untrimmed; ApplyInstrumentOption trims it.
        const QString value = equals < 0 ? QString() : item.mid(equals + 1);
        if (equals >= 0 && (name == "no-pace" || name == "verbose"))
            return Fail(error, QStringLiteral("%1 takes no value").arg(name));
        if (!ApplyInstrumentOption(name, value, options, error))
            return false;
    }
    return true;
}

QString InstrumentOptionsHelp() {
    // The kinds, wrapped to fit beside the option column.
    QString kinds;
    qsizetype lineLength = 0;
    // Each name counts as its length plus two for the ", " after it. When adding the next name
    // would pass 54, the line breaks and continues under the first kind after "KIND: ". For
    // example, "no-answer" counts 11, and "nak" then brings the line to 16.
    for (const KindName& k : kKindNames) {
        const QString name = QString::fromLatin1(k.name);
        if (!kinds.isEmpty()) {
            kinds += ',';
            if (lineLength + name.size() + 2 > 54) {
                kinds += "\n                          ";
                lineLength = 0;
            } else {
                kinds += ' ';
            }
        }
        kinds += name;
        lineLength += name.size() + 2;
    }
    // The kind list fills %1 on the KIND line. The entries start two columns in, and callers may
    // indent them further, as q720-sim's HelpText does.
    return QStringLiteral(
               "  model=CODE        model code the instrument reports (default 720I; 720U has a\n"
               "                    voltage output; any other code is no Q720)\n"
               "  firmware=X.YY     firmware version (default 1.24; 1.23 and older have no\n"
               "                    sensor input byte)\n"
               "  serial=N          serial number (default 12345678)\n"
               "  date=DDMMYY       calibration date (default 150306)\n"
               "  address=N         module address it answers to (default 0)\n"
               "  status=HHHHHHHH   status bytes 1 to 4 in hex, active low (default FFFFFFFF,\n"
               "                    FF7FFFFF for 720U)\n"
               "  speed=N           measured speed at the middle of its swing (default 400)\n"
               "  swing=N           how far the speed swings either way (default 200)\n"
               "  period=MS         time of one swing (default 20000)\n"
               "  actual=VALUE      pins the actual value; the output and relays 1 and 2 follow\n"
               "                    it unless pinned too\n"
               "  output=PERCENT    pins the analog output, 0 to 100\n"
               "  relays=HH         pins the relay byte in hex, relay 1 in bit 0, e.g. 05\n"
               "  sensor-current=MA what a calibrator feeds into the sensor current input\n"
               "                    (default 27)\n"
               "  fault=SPEC        a fault, repeatable: KIND[:COMMAND[:COUNT[:VALUE[:SKIP]]]]\n"
               "                    KIND: %1\n"
               "                    COMMAND: one character (':' too), all or 0xHH (default all)\n"
               "                    COUNT: requests it applies to, or always (default 1)\n"
               "                    VALUE: bytes for cut-short and garbage, status for\n"
               "                    device-error, milliseconds for delay, echo code for\n"
               "                    wrong-echo\n"
               "                    SKIP: requests answered normally first (default 0)\n"
               "  pace=on|off       requests and replies at the pace of 2400 baud (default on);\n"
               "                    no-pace = off\n"
               "  link=PATH         symbolic link to the pseudo-terminal, removed at the end\n"
               "  verbose           every request and reply on standard error\n")
        .arg(kinds);
}

} // namespace q720::sim
