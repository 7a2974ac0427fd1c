#pragma once

#include "model/config_fields.h"

#include <QString>
#include <vector>

// What differs between two parameter sets, field by field, as people read it.
namespace q720 {

struct ParameterDifference {
    const ConfigField* field;
    int element; // 0 for a field of one element
    QString label;
    QString before;
    QString after;
};

// Every element that differs from `before` to `after`, in the field table's order. Reals differ
// as SetIfChanged takes them (by 1e-7 or more, NaN always); texts and codes when not equal. The
// values are in the field's display format; two reals that differ but show alike get their
// exact values added, so no line reads "1.0000 -> 1.0000".
std::vector<ParameterDifference> CompareParameters(const CConfig& before, const CConfig& after);

} // namespace q720
