#pragma once

#include "model/config_fields.h"

#include <QString>
#include <utility>

// Parameter values and entry bounds as people see them, each in its field's display format.
namespace q720 {

// The code's text from the field's table; empty when the field has no table or no such code.
QString CodeText(const ConfigField& field, uint8_t code);
// One element in the field's display format: texts decoded, numbers formatted, codes as their
// text (the number when the table has none).
QString ValueText(const CConfig& config, const ConfigField& field, int element);
// The field's label, with the element's number (from 1) for the four-element fields:
// "Machine Factor", "Limit Low 2".
QString ElementLabel(const ConfigField& field, int element);
// The bounds of a range rule as its error box shows them, e.g. "1.0000E-07", "9.9999E+07".
std::pair<QString, QString> BoundsTexts(const RangeCheck& range);

} // namespace q720
