#pragma once

#include "string_ids.h"

#include <QString>

namespace q720 {

// The text with the given number; number 0 and unknown numbers give the empty text.
QString LoadText(int id);

// Texts without a number of their own, used by the configuration document.
namespace text {
inline constexpr char kFileOpenCaption[] = "File open";
inline constexpr char kNotAConfigFile[] = "This file is not a Q720 configuration file !";
inline constexpr char kNewerVersion[] =
    "This Q720 configuration file has been stored with a newer Q720 application (Version %1). "
    "Your Q720 application (Version %2) can't open this Q720 configuration file !";
// The toolkit's own file messages.
inline constexpr char kUnexpectedFileFormat[] = "Unexpected file format.";
inline constexpr char kFailedToOpen[] = "Failed to open document.";
inline constexpr char kFailedToSave[] = "Failed to save document.";
} // namespace text

} // namespace q720
