#pragma once

#include <QString>
#include <cstdint>

// The output name of a read on several instruments: a pattern with {serial} (the instrument's
// serial number) and {port} (the port's tag, as the trace files carry it).
namespace q720::cli {

// Whether `pattern` holds {serial} or {port}, so that each instrument gets a name of its own.
bool HasPortPlaceholder(const QString& pattern);

QString ExpandOutputPattern(QString pattern, int32_t serialNumber, const QString& portTag);

} // namespace q720::cli
