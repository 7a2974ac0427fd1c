#pragma once

#include "entry/parameter_diff.h"
#include "model/config.h"
#include "model/user_messages.h"

#include <span>

// Putting chosen values that a read changed back to what the document held before the read.
namespace q720 {

// Each chosen difference's element takes its value in `before` exactly (reals bit for bit), as
// if typed into its dialog: first every dialog that owns a chosen field runs its OK rules
// (ranges, then low/high pairs) over the document as it would be afterwards, the values not
// chosen as they are. The first broken rule is reported through `messages` as that dialog's
// error box and nothing is taken; otherwise the document takes them all and its change flags
// rise. Returns whether they were taken.
bool TakeBack(const CConfig& before, CConfig& document, std::span<const ParameterDifference> chosen,
              IUserMessages& messages);

} // namespace q720
