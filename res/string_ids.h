#pragma once

// The names of the string table's texts (string_table.inc beside this file).
namespace q720 {

enum StringId : int {
#define Q720_STRING(name, number, text) name = number,
#include "string_table.inc"
#undef Q720_STRING
};

} // namespace q720
