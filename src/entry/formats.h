#pragma once

#include "model/number_text.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The display formats in which every number of the program is written (the conversions of texts
// back to numbers come with them), and the bit helpers for packed flag bytes. None depends on
// the locale.
namespace q720 {

// "%-#10.5G" with the padding cut and a two-digit exponent (three where the value has them):
// 12345 -> "12345.", 123456 -> "1.2346E+05", 1e150 -> "1.0000E+150".
QString FormatReal(double value);
// One or two decimals ("%.1f", "%.2f"); any other count gives the empty text.
QString FormatFixed(double value, uint8_t decimals);
QString FormatLong(int32_t value);
// Two upper-case hex digits.
QByteArray FormatHexByte(uint8_t value);
QByteArray TextUpToBlank(const QByteArray& text);
QString TextUpToBlank(const QString& text);

bool TestBit(uint8_t value, int bit);
bool TestBit(uint16_t value, int bit);
void SetBit(uint8_t& value, int bit, bool on);
void SetBit(uint16_t& value, int bit, bool on);

// printf-style formatting that always uses '.' as decimal point, whatever the locale.
#if defined(__GNUC__)
#define Q720_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define Q720_PRINTF_FORMAT
#endif
QByteArray FormatC(const char* format, ...) Q720_PRINTF_FORMAT;

} // namespace q720
