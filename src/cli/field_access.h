#pragma once

#include "model/config.h"
#include "model/config_fields.h"
#include "model/user_messages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Fields of the parameter set as the command-line tool shows and sets them.
namespace q720::cli {

// One element's value in its display format, with the code's text where it has one.
QString DisplayText(const CConfig& config, const ConfigField& field, int index);
// Lines of "label  value" as show prints them: the heading's pairs, then every element of the
// parameter set with its label and display text.
QString ParameterListing(const CConfig& config,
                         const std::vector<std::pair<QString, QString>>& heading);
// A JSON string, ASCII only.
QByteArray JsonText(const QString& text);
// The whole parameter set as a JSON object, fields in the field table's order, reals that read back
// exactly.
QByteArray ConfigJson(const CConfig& config, const QByteArray& formatVersion);

// Applies "FIELD=VALUE" or "FIELD[i]=VALUE" assignments through SetIfChanged. A value of a field
// its dialog lets people type passes that dialog's rules first, as if typed there: every
// keystroke rule, then every range rule, then the low/high pairs, the first broken one reported
// through `messages`. On a refusal returns false and leaves `config` untouched; `error` says
// why unless `messages` did.
bool ApplyAssignments(CConfig& config, const QStringList& assignments, IUserMessages& messages,
                      QString& error);

// One element's value as `set` takes it after "FIELD=" or "FIELD[i]=": codes and whole numbers
// in decimal, texts as they are, reals in their shortest form that reads back exactly. A real
// that its dialog lets people type is given as the keystroke rule lets it be typed: exactly
// where a text within the rule reads back exactly, else as the dialog shows it (nearest within
// the rule). What `set` refuses (a code outside its table, a real that is no number, a name
// breaking its rule) is given all the same, and `set` says why.
QString AssignableText(const CConfig& config, const ConfigField& field, int index);

// Every dialog's OK rules on the values in their display formats, and its codes against their
// tables; reports each dialog's first broken rule through `messages` and returns how many
// dialogs broke one.
int CheckDialogRules(const CConfig& config, IUserMessages& messages);

// Reports each code of a checked element that lies outside its field's table, as `check` does,
// and returns how many there are.
int CheckCodeTables(const CConfig& config, IUserMessages& messages);

} // namespace q720::cli
