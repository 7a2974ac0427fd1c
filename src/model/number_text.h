#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Decimal texts to numbers, as the C library reads them and whatever the locale: the file's
// version text, the instrument's fields and the values people type all go through these.
namespace q720 {

// Leading blanks skipped, longest valid prefix, 0 when there is none.
double TextToReal(const QByteArray& text);
double TextToReal(const QString& text);
// The same way to an integer; values beyond 32 bits saturate.
int32_t TextToLong(const QByteArray& text);
int32_t TextToLong(const QString& text);

} // namespace q720
