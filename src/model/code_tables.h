#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The texts that stand for the parameter set's codes, as the printout and the tools show them.
namespace q720 {

enum class CodeTable {
    FixTime,
    DisplayMode,
    AlarmDefinition,
    SensorType,
    SensorInput,
    OutputRange,
    LimitMode,
    LimitStatus,
    RelayAssignment,
    Acknowledge,
    ActuatorSelection,
};

// The text for a code, or an empty text when the table has no such code.
QString CodeText(CodeTable table, uint8_t code);
// The table a parameter set field (by its code name) takes its texts from, if any.
bool CodeTableOfField(std::string_view fieldName, CodeTable& table);

} // namespace q720
