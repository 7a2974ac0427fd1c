/*
 * Builds one-element variants of a CConfig for round-trip tests. It walks the ConfigFields table,
 * changes one element through VisitElement, and names differences found by CompareParameters with
 * the same Name format. A test can then compare the changed element's name with what
 * DifferingElements reports after a round trip.
 */
#include "support/one_field_change.h"

#include "entry/parameter_diff.h"

#include <type_traits>

namespace q720::test {

std::string FieldElement::Name() const {
    if (!field->IsArray())
        return field->name;
    return std::string(field->name) + "[" + std::to_string(element) + "]";
}

std::vector<FieldElement> EveryFieldElement() {
    std::vector<FieldElement> elements;
    // A single field has a Count of 1 and gives one entry with element 0. An array field gives one
    // entry per index.
    for (const ConfigField& field : ConfigFields())
        for (int element = 0; element < field.Count(); ++element)
            elements.push_back({&field, element});
    return elements;
}

CConfig WithOneChange(CConfig config, const FieldElement& which) {
    const ConfigField& field = *which.field;
    VisitElement(config, field.member, which.element, [&field](auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        // Text swaps between two words, so it always differs. A coded field steps to the next code
        // and wraps at codeCount, so code 3 of 4 becomes 0. Other integers go up by one.
        if constexpr (std::is_same_v<T, QByteArray>)
            value = value == "TRIP" ? "ROUND" : "TRIP";
        else if constexpr (std::is_same_v<T, double>)
            value += 1.5;
        else if constexpr (std::is_same_v<T, int32_t>)
            value += 1;
        else
            value =
                static_cast<T>(field.HasCodeTable() ? (value + 1) % field.codeCount : value + 1);
    });
    return config;
}

std::vector<std::string> DifferingElements(const CConfig& a, const CConfig& b) {
    std::vector<std::string> names;
    for (const ParameterDifference& d : CompareParameters(a, b))
        names.push_back(FieldElement{d.field, d.element}.Name());
    return names;
}

} // namespace q720::test
