#pragma once

#include <QByteArray>
#include <QString>

// Texts of the parameter set are 8-bit Windows-1252; the user interface works in Unicode.
namespace q720 {

QString FromCp1252(const QByteArray& bytes);
// Characters without a Windows-1252 form become '?'.
QByteArray ToCp1252(const QString& text);

} // namespace q720
