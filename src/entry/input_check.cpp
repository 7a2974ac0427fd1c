/*
 * Validates the 8-bit text of an edit field and throws on the first broken rule. The digit and
 * character checks walk the text once and stop at the first fault. The range checks convert the
 * whole text with TextToReal or TextToLong and compare it with inclusive bounds. Every failure
 * leaves through Refuse, OutOfRange or the low/high exception, each carrying the control, a
 * message id and the label, so the caller can point at the field; on success nothing happens.
 */
#include "entry/input_check.h"

#include "entry/formats.h"
#include "model/string_table.h"

namespace q720 {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameCharacter(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

// Never returns. The optional argument fills the message's placeholder, such as the digit limit,
// and stays empty for messages without one.
[[noreturn]] void Refuse(int control, StringId message, StringId label, QString argument = {}) {
    throw CInputException(control, message, label, {}, std::move(argument));
}

// Both bounds arrive already formatted, so each caller chooses how they are shown.
[[noreturn]] void OutOfRange(int control, StringId label, QString min, QString max) {
    throw CRangeException(control, IDS_OUT_OF_RANGE, label, {}, std::move(min), std::move(max));
}

// Written so that NaN fails: it compares false with everything.
bool InRange(double value, double min, double max) {
    return min <= value && value <= max;
}

} // namespace

void CInputCheck::CheckRealDigits(int control, const QByteArray& text, StringId label,
                                  int maxMantissa, int maxExponent) const {
    int mantissaDigits = 0;
    int exponentDigits = 0;
    int exponentValue = 0;
    bool exponentSeen = false;
    bool pointSeen = false;
    // A point after the exponent symbol ends the exponent as the conversion reads it: digits
    // after it still count as exponent digits, but add nothing to the exponent value, so
    // '1E2.5' passes and reads as 100.
    bool exponentFraction = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Digits after the E are counted here and never toward maxMantissa.
        if (IsDigit(c) && exponentSeen) {
            bool tooManyDigits = false;
            if (exponentDigits < maxExponent)
                ++exponentDigits;
            else
                tooManyDigits = true;
            // The value is built and checked before the digit count is refused, so the range
            // message wins. With maxExponent 1, '1E13' reaches 13 on its second digit and is
            // refused as out of range, not as too many digits.
            if (!exponentFraction) {
                exponentValue = exponentValue * 10 + (c - '0');
                if (exponentValue > 12)
                    Refuse(control, IDS_EXPONENT_RANGE, label);
            }
            if (tooManyDigits)
                Refuse(control, IDS_MAX_EXPONENT_DIGITS, label, FormatLong(maxExponent));
        } else if (IsDigit(c)) {
            // Zeros are free only until the first other digit, wherever the point is: '0.0012'
            // counts 2 mantissa digits and '100' counts 3.
            if (c == '0' && mantissaDigits == 0)
                continue; // leading zeros are free
            if (mantissaDigits >= maxMantissa)
                Refuse(control, IDS_MAX_MANTISSA_DIGITS, label, FormatLong(maxMantissa));
            ++mantissaDigits;
        } else if (c == '+' || c == '-') {
            // A sign may come only first or right after E or e, so '-1E-7' passes and '1-2' is
            // refused.
            const bool afterExponentSymbol = i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e');
            if (i != 0 && !afterExponentSymbol)
                Refuse(control, IDS_SIGN_POSITION, label, QString(QLatin1Char(c)));
        } else if (c == '.') {
            if (pointSeen)
                Refuse(control, IDS_ONE_POINT, label);
            pointSeen = true;
            exponentFraction = exponentSeen;
        } else if (c == 'E' || c == 'e') {
            if (exponentSeen)
                Refuse(control, IDS_ONE_EXPONENT, label);
            if (i == 0)
                Refuse(control, IDS_EXPONENT_FIRST, label);
            exponentSeen = true;
        } else {
            Refuse(control, IDS_BAD_CHARACTER, label);
        }
    }
}

void CInputCheck::CheckFixedDigits(int control, const QByteArray& text, StringId label,
                                   int maxBefore, int maxAfter) const {
    int before = 0;
    int after = 0;
    bool pointSeen = false;
    // Only digits and one point get through here, counted separately on each side of the point.
    for (const char c : text) {
        if (c == '.') {
            if (pointSeen)
                Refuse(control, IDS_ONE_POINT, label);
            pointSeen = true;
        } else if (!IsDigit(c)) {
            Refuse(control, IDS_BAD_CHARACTER, label);
        } else if (pointSeen) {
            // With maxAfter 1 the message speaks of a single decimal instead of naming the count.
            // Both Refuse calls throw, so only one is reached.
            if (after >= maxAfter) {
                if (maxAfter == 1)
                    Refuse(control, IDS_ONE_DECIMAL, label);
                Refuse(control, IDS_MAX_DECIMALS, label, FormatLong(maxAfter));
            }
            ++after;
        } else {
            if (before >= maxBefore)
                Refuse(control, IDS_MAX_INTEGER_DIGITS, label, FormatLong(maxBefore));
            ++before;
        }
    }
}

void CInputCheck::CheckIntegerDigits(int control, const QByteArray& text, StringId label,
                                     int maxDigits) const {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            Refuse(control, IDS_BAD_CHARACTER, label);
        // The index counts every character, leading zeros included: with maxDigits 3, '0012' is
        // refused at its fourth character.
        if (i >= maxDigits)
            Refuse(control, IDS_MAX_DIGITS, label, FormatLong(maxDigits));
    }
}

void CInputCheck::CheckName(int control, const QByteArray& text, StringId label,
                            int maxChars) const {
    // The length is checked before the characters, so an over-long text reports its length even
    // when it also holds a bad character.
    if (text.size() > maxChars)
        Refuse(control, IDS_TOO_MANY_CHARACTERS, label);
    for (const char c : text)
        if (!IsNameCharacter(c))
            Refuse(control, IDS_BAD_CHARACTER, label);
}

void CInputCheck::CheckRealRange(int control, const QByteArray& text, StringId label, double min,
                                 double max) const {
    if (!InRange(TextToReal(text), min, max))
        OutOfRange(control, label, FormatReal(min), FormatReal(max));
}

void CInputCheck::CheckFixedRange(int control, const QByteArray& text, StringId label, double min,
                                  double max, int decimals) const {
    // The bounds are shown with the field's own number of decimals.
    if (!InRange(TextToReal(text), min, max))
        OutOfRange(control, label, FormatFixed(min, uint8_t(decimals)),
                   FormatFixed(max, uint8_t(decimals)));
}

void CInputCheck::CheckIntegerRange(int control, const QByteArray& text, StringId label,
                                    int32_t min, int32_t max) const {
    // TextToLong saturates, so a text beyond 32 bits cannot wrap into the range.
    const int32_t value = TextToLong(text);
    if (value < min || value > max)
        OutOfRange(control, label, FormatLong(min), FormatLong(max));
}

void CInputCheck::CheckLowHigh(int control, const QByteArray& lowText, const QByteArray& highText,
                               StringId lowLabel, StringId highLabel, StringId pairLabel) const {
    // The test is a negated greater-than, so equal values and any NaN fail: low 5 with high 5 is
    // refused. The message names both fields by their loaded label texts.
    if (!(TextToReal(highText) > TextToReal(lowText)))
        throw CLowHighRangeException(control, IDS_LOW_NOT_BELOW_HIGH, pairLabel, {},
                                     LoadText(lowLabel), LoadText(highLabel));
}

} // namespace q720
