/*
 * Turns the one-byte codes of the parameter set into English texts and tells which table a field's
 * code name takes them from. Each table is a static vector whose position is the code, built once
 * on the first call to Texts. CodeText indexes that vector and gives an empty text past its end.
 * CodeTableOfField is a linear search over field names, several of which share one table.
 */
#include "model/code_tables.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace q720 {

namespace {

// Position n holds the text of code n, so reordering a list changes what every stored code shows.
// For example, FixTime code 3 gives "20 ms".
const std::vector<const char*>& Texts(CodeTable table) {
    static const std::vector<const char*> fixTime{"2 ms",  "5 ms",   "10 ms",  "20 ms",
                                                  "50 ms", "100 ms", "200 ms", "500 ms",
                                                  "1 s",   "2 s",    "5 s"};
    static const std::vector<const char*> displayMode{"Actual Value", "Analog Output Value",
                                                      "Relay Status", "Maximum Actual Value",
                                                      "% Difference", "Acceleration"};
    static const std::vector<const char*> alarm{"ONLY System Error",
                                                "System Error OR Sensor Monitoring"};
    static const std::vector<const char*> sensorType{"Passive", "Active"};
    static const std::vector<const char*> sensorInput{"Analog (Sign.)", "Digital (IQ)"};
    static const std::vector<const char*> outputRange{"0 ... 20 mA", "4 ... 20 mA", "0 ... 10 V",
                                                      "2 ... 10 V",  "0 ... 5 mA",  "1 ... 5 mA"};
    static const std::vector<const char*> limitMode{"Normal", "Inverse"};
    static const std::vector<const char*> limitStatus{"On", "Off"};
    static const std::vector<const char*> relay{
        "Alarm", "SensorMon.", "Limit 1", "Limit 2", "Limit 3", "Limit 4", "Window", "On", "Off"};
    static const std::vector<const char*> acknowledge{"none (no hold function)",
                                                      "with (hold function, relay active)",
                                                      "with (hold function, relay inactive)"};
    static const std::vector<const char*> actuator{"none (always Control A)", "Binary Input B1",
                                                   "Binary Input B2"};
    switch (table) {
    case CodeTable::FixTime:
        return fixTime;
    case CodeTable::DisplayMode:
        return displayMode;
    case CodeTable::AlarmDefinition:
        return alarm;
    case CodeTable::SensorType:
        return sensorType;
    case CodeTable::SensorInput:
        return sensorInput;
    case CodeTable::OutputRange:
        return outputRange;
    case CodeTable::LimitMode:
        return limitMode;
    case CodeTable::LimitStatus:
        return limitStatus;
    case CodeTable::RelayAssignment:
        return relay;
    case CodeTable::Acknowledge:
        return acknowledge;
    case CodeTable::ActuatorSelection:
        return actuator;
    }
    // Reached only for a value outside the enumerators, since each enumerator returns inside the
    // switch; it falls back to the fix-time table so a reference is still returned.
    return fixTime;
}

} // namespace

QString CodeText(CodeTable table, uint8_t code) {
    const auto& texts = Texts(table);
    // The bound is each table's own size. RelayAssignment has nine texts, so code 8 gives "Off"
    // and code 9 gives an empty text.
    return code < texts.size() ? QString::fromLatin1(texts[code]) : QString();
}

bool CodeTableOfField(std::string_view name, CodeTable& table) {
    // Six relay fields share RelayAssignment and both acknowledge fields share Acknowledge. A name
    // not listed here, such as "delayTime", makes the function return false and leaves table as it
    // was.
    static const std::pair<std::string_view, CodeTable> map[] = {
        {"fixTime", CodeTable::FixTime},
        {"displayMode", CodeTable::DisplayMode},
        {"alarmDefinition", CodeTable::AlarmDefinition},
        {"sensorType", CodeTable::SensorType},
        {"sensorInput", CodeTable::SensorInput},
        {"outputRange", CodeTable::OutputRange},
        {"limitMode", CodeTable::LimitMode},
        {"limitStatus", CodeTable::LimitStatus},
        {"relayA", CodeTable::RelayAssignment},
        {"relayB", CodeTable::RelayAssignment},
        {"relay3A", CodeTable::RelayAssignment},
        {"relay3B", CodeTable::RelayAssignment},
        {"relay4A", CodeTable::RelayAssignment},
        {"relay4B", CodeTable::RelayAssignment},
        {"acknowledgeA", CodeTable::Acknowledge},
        {"acknowledgeB", CodeTable::Acknowledge},
        {"actuatorSelection", CodeTable::ActuatorSelection},
    };
    // Linear scan over seventeen entries; the first exact, case-sensitive name match wins.
    for (const auto& [field, t] : map)
        if (field == name) {
            table = t;
            return true;
        }
    return false;
}

} // namespace q720
