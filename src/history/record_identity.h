#pragma once

#include <QString>

namespace q720 {

// Who made a record, so that a team's shared history tells its PCs and users apart, and the
// identity that keeps a record forwarded from several PCs, or twice, one record.

// A new identity: a random UUID in its usual text form, lower case, without braces.
QString NewRecordIdentity();
// Whether `text` is such an identity (any case).
bool IsRecordIdentity(const QString& text);
// This PC's host name and the user this program runs as; empty when the system does not say.
QString ThisPc();
QString ThisUser();

} // namespace q720
