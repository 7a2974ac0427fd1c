#pragma once

#include "entry/entry_errors.h"

#include <QByteArray>
#include <cstdint>

// The keystroke rules (run on every change of a field's text; they throw CInputException) and
// the range rules (run on OK; they throw CRangeException, CLowHighRangeException for a pair).
// Texts are the 8-bit texts of the edit fields.
namespace q720 {

class CInputCheck {
public:
    // Reals such as -1.2345E-07: counted mantissa digits, exponent digits, exponent -12 ... +12.
    void CheckRealDigits(int control, const QByteArray& text, StringId label, int maxMantissa,
                         int maxExponent) const;
    // Fixed point without sign or exponent.
    void CheckFixedDigits(int control, const QByteArray& text, StringId label, int maxBefore,
                          int maxAfter) const;
    // Unsigned integers; leading zeros count.
    void CheckIntegerDigits(int control, const QByteArray& text, StringId label,
                            int maxDigits) const;
    // ASCII letters, digits, '-' and '_'.
    void CheckName(int control, const QByteArray& text, StringId label, int maxChars) const;

    // Inclusive bounds; the box shows them with FormatReal, FormatFixed or FormatLong.
    void CheckRealRange(int control, const QByteArray& text, StringId label, double min,
                        double max) const;
    void CheckFixedRange(int control, const QByteArray& text, StringId label, double min,
                         double max, int decimals) const;
    void CheckIntegerRange(int control, const QByteArray& text, StringId label, int32_t min,
                           int32_t max) const;
    // The high value must be strictly above the low one.
    void CheckLowHigh(int control, const QByteArray& lowText, const QByteArray& highText,
                      StringId lowLabel, StringId highLabel, StringId pairLabel) const;
};

} // namespace q720
