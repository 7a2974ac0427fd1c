#pragma once

#include "model/config.h"
#include "model/config_fields.h"

#include <QByteArray>
#include <QString>

// Fields of the parameter set as the command-line tool shows and sets them.
namespace q720::cli {

// One element's value in its display format, with the code's text where it has one.
QString DisplayText(const CConfig& config, const ConfigField& field, int index);
// The whole parameter set as a JSON object, fields in the field table's order, reals that read back
// exactly.
QByteArray ConfigJson(const CConfig& config, const QByteArray& formatVersion);

// Applies "FIELD=VALUE" or "FIELD[i]=VALUE" through SetIfChanged. On a refusal returns false,
// leaves `config` untouched and says why in `error`.
bool ApplyAssignment(CConfig& config, const QString& assignment, QString& error);

} // namespace q720::cli
