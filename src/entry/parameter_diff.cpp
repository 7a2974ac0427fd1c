/*
 * Lists the elements that differ between two parameter sets. It walks the field table and compares
 * each element according to its member's type, then builds each line from the label and value
 * texts. RealOf is consulted only when the two display texts come out equal.
 */
#include "entry/parameter_diff.h"

#include "entry/field_text.h"

#include <QLocale>
#include <cmath>

namespace q720 {

namespace {

// The comparison is negated so that NaN on either side counts as a difference. 1.0 against
// 1.00000005 does not differ; a gap of 1e-7 or more does.
bool RealsDiffer(double a, double b) {
    return !(std::fabs(a - b) < 1e-7);
}

// The element's value as a double when it is a real, for the exact texts.
bool RealOf(const CConfig& config, const ConfigField& field, int element, double* value) {
    return std::visit(
        [&](auto member) {
            const auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                *value = v;
                return true;
            } else if constexpr (std::is_same_v<T, std::array<double, 4>>) {
                *value = v[element];
                return true;
            } else {
                return false;
            }
        },
        field.member);
}

// A four-element array is compared only at the element asked for. Any other member type is
// compared whole with !=, so a field of one element ignores `element`.
bool ElementsDiffer(const CConfig& a, const CConfig& b, const ConfigField& field, int element) {
    return std::visit(
        [&](auto member) {
            const auto& x = a.*member;
            const auto& y = b.*member;
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, double>)
                return RealsDiffer(x, y);
            else if constexpr (std::is_same_v<T, std::array<double, 4>>)
                return RealsDiffer(x[element], y[element]);
            else if constexpr (std::is_same_v<T, std::array<uint8_t, 4>>)
                return x[element] != y[element];
            else
                return x != y;
        },
        field.member);
}

} // namespace

std::vector<ParameterDifference> CompareParameters(const CConfig& before, const CConfig& after) {
    std::vector<ParameterDifference> differences;
    for (const ConfigField& field : ConfigFields()) {
        for (int element = 0; element < field.Count(); ++element) {
            if (!ElementsDiffer(before, after, field, element))
                continue;
            ParameterDifference d{&field, element, ElementLabel(field, element),
                                  ValueText(before, field, element),
                                  ValueText(after, field, element)};
            double x = 0;
            double y = 0;
            // This applies only to two reals whose texts match. If both show "1.0000", the lines
            // become "1.0000 (1)" and "1.0000 (1.0000002)", each the shortest text that reads back
            // as its exact double.
            if (d.before == d.after && RealOf(before, field, element, &x) &&
                RealOf(after, field, element, &y)) {
                d.before += QStringLiteral(" (%1)").arg(
                    QString::number(x, 'g', QLocale::FloatingPointShortest));
                d.after += QStringLiteral(" (%1)").arg(
                    QString::number(y, 'g', QLocale::FloatingPointShortest));
            }
            differences.push_back(std::move(d));
        }
    }
    return differences;
}

} // namespace q720
