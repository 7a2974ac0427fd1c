#pragma once

#include "model/config.h"
#include "model/config_fields.h"

#include <string>
#include <vector>

// Parameter sets that differ in one element of one field, named as scripts name it, for the
// round trips through every codec.
namespace q720::test {

struct FieldElement {
    const ConfigField* field;
    int element; // 0 for a field of one element

    // "machineFactor", "limitLow[2]"
    std::string Name() const;
};

// Every element of every field, in the field table's order.
std::vector<FieldElement> EveryFieldElement();

// `config` with that one element changed to a value every encoding of it carries: the next code
// of its table, one more, 1.5 more, or another text.
CConfig WithOneChange(CConfig config, const FieldElement& which);

// The elements that differ from `a` to `b` (reals by 1e-7 or more, as SetIfChanged sees it).
std::vector<std::string> DifferingElements(const CConfig& a, const CConfig& b);

} // namespace q720::test
