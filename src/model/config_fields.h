#pragma once

#include "model/config.h"

#include <span>
#include <variant>

// The parameter set's fields by name, in file order: for tools that list, compare or set
// fields generically (the command-line tool, tests).
namespace q720 {

using ConfigMember =
    std::variant<QByteArray CConfig::*, double CConfig::*, uint8_t CConfig::*, int32_t CConfig::*,
                 std::array<double, 4> CConfig::*, std::array<uint8_t, 4> CConfig::*>;

struct ConfigField {
    const char* name;  // the name in the code, e.g. "machineFactor"
    const char* label; // the name people know, e.g. "Machine Factor"
    ConfigMember member;

    bool IsArray() const { return member.index() >= 4; }
    int Count() const { return IsArray() ? 4 : 1; }
};

std::span<const ConfigField> ConfigFields();
const ConfigField* FindConfigField(std::string_view name);

// Field-by-field identity of two parameter sets (reals bit for bit), change flags excluded.
bool SameParameters(const CConfig& a, const CConfig& b);

} // namespace q720
