/*
 * Builds an output name for one instrument by replacing each {serial} and {port} in the pattern; a
 * pattern with neither gives every port the same name.
 */
#include "cli/output_pattern.h"

namespace q720::cli {

namespace {

const QString kSerial = QStringLiteral("{serial}");
const QString kPort = QStringLiteral("{port}");

} // namespace

bool HasPortPlaceholder(const QString& pattern) {
    return pattern.contains(kSerial) || pattern.contains(kPort);
}

QString ExpandOutputPattern(QString pattern, int32_t serialNumber, const QString& portTag) {
    return pattern.replace(kSerial, QString::number(serialNumber)).replace(kPort, portTag);
}

} // namespace q720::cli
