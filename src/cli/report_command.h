#pragma once

#include <QStringList>

namespace q720::cli {

// q720ctl report FILE -o OUT.pdf: the configuration report of a file as a PDF.
int RunReport(const QStringList& args);

} // namespace q720::cli
