#pragma once

#include "string_ids.h"

#include <QString>
#include <QtGlobal>

namespace q720 {

// The context the string table's texts are translated in (string_table.inc marks them).
inline constexpr char kStringTableContext[] = "StringTable";

// The text with the given number in the language of the installed translator, English without
// one; number 0 and unknown numbers give the empty text.
QString LoadText(int id);

// Texts without a number of their own, used by the configuration document; translated in the
// string table's context (Text below).
namespace text {
inline constexpr char kFileOpenCaption[] = QT_TRANSLATE_NOOP("StringTable", "File open");
inline constexpr char kNotAConfigFile[] =
    QT_TRANSLATE_NOOP("StringTable", "This file is not a Q720 configuration file !");
inline constexpr char kNewerVersion[] = QT_TRANSLATE_NOOP(
    "StringTable",
    "This Q720 configuration file has been stored with a newer Q720 application (Version %1). "
    "Your Q720 application (Version %2) can't open this Q720 configuration file !");
// The toolkit's own file messages.
inline constexpr char kUnexpectedFileFormat[] =
    QT_TRANSLATE_NOOP("StringTable", "Unexpected file format.");
inline constexpr char kFailedToOpen[] =
    QT_TRANSLATE_NOOP("StringTable", "Failed to open document.");
inline constexpr char kFailedToSave[] =
    QT_TRANSLATE_NOOP("StringTable", "Failed to save document.");

// One of the texts above in the language of the installed translator.
QString Text(const char* text);
} // namespace text

} // namespace q720
