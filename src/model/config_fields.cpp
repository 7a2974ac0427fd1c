#include "model/config_fields.h"

#include <bit>

namespace q720 {

namespace {

const ConfigField kFields[] = {
    {"configName", "Configuration Name", &CConfig::configName},
    {"machineFactor", "Machine Factor", &CConfig::machineFactor},
    {"fixTime", "Fix Time", &CConfig::fixTime},
    {"displayMode", "Q720 Display", &CConfig::displayMode},
    {"minDisplayedActual", "Minimal displayed Actual Value", &CConfig::minDisplayedActual},
    {"sensorSupply", "Sensor Supply", &CConfig::sensorSupply},
    {"triggerLevel", "Trigger Level", &CConfig::triggerLevel},
    {"sensorCurrentMin", "Sensor Current Minimum", &CConfig::sensorCurrentMin},
    {"sensorCurrentMax", "Sensor Current Maximum", &CConfig::sensorCurrentMax},
    {"alarmDefinition", "Alarm Definition", &CConfig::alarmDefinition},
    {"sensorType", "Sensor-Type", &CConfig::sensorType},
    {"sensorInput", "Sensor Input", &CConfig::sensorInput},
    {"outputZero", "Zero Value", &CConfig::outputZero},
    {"outputFull", "Full Value", &CConfig::outputFull},
    {"outputRange", "Output Range", &CConfig::outputRange},
    {"outputTimeConstant", "Time Constant", &CConfig::outputTimeConstant},
    {"limitLow", "Limit Low", &CConfig::limitLow},
    {"limitHigh", "Limit High", &CConfig::limitHigh},
    {"limitMode", "Limit Mode", &CConfig::limitMode},
    {"limitStatus", "Limit Status", &CConfig::limitStatus},
    {"relayA", "Relay Control A", &CConfig::relayA},
    {"relayB", "Relay Control B", &CConfig::relayB},
    {"acknowledgeA", "Acknowledge A", &CConfig::acknowledgeA},
    {"acknowledgeB", "Acknowledge B", &CConfig::acknowledgeB},
    {"relay3A", "Relay 3 Control A", &CConfig::relay3A},
    {"relay3B", "Relay 3 Control B", &CConfig::relay3B},
    {"relay4A", "Relay 4 Control A", &CConfig::relay4A},
    {"relay4B", "Relay 4 Control B", &CConfig::relay4B},
    {"actuatorSelection", "Selection of Actuator", &CConfig::actuatorSelection},
    {"delayTime", "Delay Time", &CConfig::delayTime},
    {"protectionBits1", "Parameter Protection 1", &CConfig::protectionBits1},
    {"protectionBits2", "Parameter Protection 2", &CConfig::protectionBits2},
    {"protectionBits3", "Parameter Protection 3", &CConfig::protectionBits3},
    {"protectionBits4", "Parameter Protection 4", &CConfig::protectionBits4},
    {"passNumber", "Pass Number", &CConfig::passNumber},
};

bool SameReal(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

std::span<const ConfigField> ConfigFields() {
    return kFields;
}

const ConfigField* FindConfigField(std::string_view name) {
    for (const ConfigField& f : kFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

bool SameParameters(const CConfig& a, const CConfig& b) {
    for (const ConfigField& f : kFields) {
        bool same = std::visit(
            [&](auto member) {
                const auto& x = a.*member;
                const auto& y = b.*member;
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, double>) {
                    return SameReal(x, y);
                } else if constexpr (std::is_same_v<T, std::array<double, 4>>) {
                    for (int i = 0; i < 4; ++i)
                        if (!SameReal(x[i], y[i]))
                            return false;
                    return true;
                } else {
                    return x == y;
                }
            },
            f.member);
        if (!same)
            return false;
    }
    return true;
}

} // namespace q720
