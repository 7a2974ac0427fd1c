/*
 * Turns configuration values and rule bounds into the text people see. ValueText visits the
 * field's member pointer and picks the formatting at compile time from the member's type: CP-1252
 * bytes are decoded, numbers are formatted by the field's display format, and codes become their
 * table text. ElementLabel and BoundsTexts give the label and the bounds shown in error boxes.
 */
#include "entry/field_text.h"

#include "entry/formats.h"
#include "model/codepage.h"
#include "model/string_table.h"

namespace q720 {

namespace {

QString NumberText(ValueFormat format, double value) {
    switch (format) {
    case ValueFormat::Fixed1:
        return FormatFixed(value, 1);
    case ValueFormat::Fixed2:
        return FormatFixed(value, 2);
    // Every format other than Fixed1 and Fixed2 is written as a real.
    default:
        return FormatReal(value);
    }
}

QString CodeOrNumber(const ConfigField& field, uint8_t code) {
    QString text = CodeText(field, code);
    // A code outside the table falls back to its number: code 7 in a three-entry table gives "7".
    return text.isEmpty() ? FormatLong(code) : text;
}

} // namespace

QString CodeText(const ConfigField& field, uint8_t code) {
    // The code texts are consecutive string ids starting at codeTexts, so code 2 loads the third
    // text. A code equal to or above codeCount gives the empty text.
    return code < field.codeCount ? LoadText(field.codeTexts + code) : QString();
}

QString ValueText(const CConfig& config, const ConfigField& field, int element) {
    return std::visit(
        [&](auto member) -> QString {
            // The element is used only by the array-typed members; the scalar branches ignore it.
            const auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QByteArray>)
                return FromCp1252(v);
            else if constexpr (std::is_same_v<T, double>)
                return NumberText(field.format, v);
            else if constexpr (std::is_same_v<T, std::array<double, 4>>)
                return NumberText(field.format, v[element]);
            else if constexpr (std::is_same_v<T, int32_t>)
                return FormatLong(v);
            else if constexpr (std::is_same_v<T, uint8_t>)
                return CodeOrNumber(field, v);
            else
                return CodeOrNumber(field, v[element]);
        },
        field.member);
}

QString ElementLabel(const ConfigField& field, int element) {
    const QString label = LoadText(field.label);
    // For array fields, element 1 of "Limit Low" gives "Limit Low 2".
    return field.IsArray() ? QStringLiteral("%1 %2").arg(label).arg(element + 1) : label;
}

std::pair<QString, QString> BoundsTexts(const RangeCheck& range) {
    switch (range.rule) {
    case RangeRule::Fixed:
        // Each bound is written with the rule's own decimals; FormatFixed gives the empty text for
        // any count other than 1 or 2.
        return {FormatFixed(range.min, uint8_t(range.decimals)),
                FormatFixed(range.max, uint8_t(range.decimals))};
    case RangeRule::Integer:
        return {FormatLong(int32_t(range.min)), FormatLong(int32_t(range.max))};
    case RangeRule::Real:
    case RangeRule::None:
        break;
    }
    // Real rules, and rules with no range at all, show their bounds in the real format.
    return {FormatReal(range.min), FormatReal(range.max)};
}

} // namespace q720
