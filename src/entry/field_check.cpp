/*
 * Connects the field table's rule descriptions to CInputCheck calls. Each check function returns
 * early for an unchecked element or a missing rule. Otherwise it runs the check inside WithPrefix,
 * which catches the exception, stamps it with the element's caption prefix and rethrows it.
 * FieldCaptionPrefix builds that prefix from the field's prefix text and the element number.
 */
#include "entry/field_check.h"

#include "model/string_table.h"

namespace q720 {

namespace {

// Runs a rule and gives a failure the element's caption prefix.
template <typename Rule> void WithPrefix(const ConfigField& field, int element, Rule rule) {
    try {
        rule();
    } catch (CQXException& e) {
        // The exception is caught by non-const reference, so the prefix is set on the exception
        // already in flight. The bare throw rethrows that same object, which keeps its derived
        // type for the handler.
        e.SetCaptionPrefix(FieldCaptionPrefix(field, element));
        throw;
    }
}

} // namespace

QString FieldCaptionPrefix(const ConfigField& field, int element) {
    // A field with no prefix text gets an empty prefix.
    if (field.captionPrefix == StringId{})
        return {};
    // The element is numbered from 1: element 0 fills %1 with "1 : ", and %2 gets the empty text.
    return FillArguments(LoadText(field.captionPrefix),
                         QString::number(element + 1) + QStringLiteral(" : "), {});
}

void CheckFieldKeystroke(const ConfigField& field, int element, int control,
                         const QByteArray& text) {
    // Elements that the table leaves unchecked pass without any check.
    if (!field.IsChecked(element))
        return;
    const KeystrokeCheck& k = field.keystroke;
    const CInputCheck check;
    WithPrefix(field, element, [&] {
        switch (k.rule) {
        case KeystrokeRule::RealDigits:
            check.CheckRealDigits(control, text, field.label, k.first, k.second);
            break;
        case KeystrokeRule::FixedDigits:
            check.CheckFixedDigits(control, text, field.label, k.first, k.second);
            break;
        case KeystrokeRule::IntegerDigits:
            check.CheckIntegerDigits(control, text, field.label, k.first);
            break;
        case KeystrokeRule::Name:
            check.CheckName(control, text, field.label, k.first);
            break;
        case KeystrokeRule::None:
            break;
        }
    });
}

void CheckFieldRange(const ConfigField& field, int element, int control, const QByteArray& text) {
    if (!field.IsChecked(element))
        return;
    const RangeCheck& r = field.range;
    const CInputCheck check;
    WithPrefix(field, element, [&] {
        switch (r.rule) {
        case RangeRule::Real:
            check.CheckRealRange(control, text, field.label, r.min, r.max);
            break;
        case RangeRule::Fixed:
            check.CheckFixedRange(control, text, field.label, r.min, r.max, r.decimals);
            break;
        case RangeRule::Integer:
            // The range bounds are narrowed to int32_t for the integer check.
            check.CheckIntegerRange(control, text, field.label, int32_t(r.min), int32_t(r.max));
            break;
        case RangeRule::None:
            break;
        }
    });
}

void CheckFieldCode(const ConfigField& field, int element, int control, int code) {
    // A field without a code table passes whatever code it holds.
    if (!field.HasCodeTable() || !field.IsChecked(element))
        return;
    WithPrefix(field, element, [&] {
        // The code is written as decimal text and checked against the range 0 to codeCount-1. For
        // example, with a codeCount of 3, codes 0, 1 and 2 pass and code 5 is refused as the
        // integer range rule refuses it.
        CInputCheck().CheckIntegerRange(control, QByteArray::number(code), field.label, 0,
                                        field.codeCount - 1);
    });
}

void CheckFieldPair(const ConfigField& lowField, int element, int control,
                    const QByteArray& lowText, const QByteArray& highText) {
    const LowHighPair& p = lowField.pair;
    // A field that is not the low end of a pair passes.
    if (p.highField == nullptr || !lowField.IsChecked(element))
        return;
    WithPrefix(lowField, element, [&] {
        CInputCheck().CheckLowHigh(control, lowText, highText, p.lowLabel, p.highLabel,
                                   p.pairLabel);
    });
}

} // namespace q720
