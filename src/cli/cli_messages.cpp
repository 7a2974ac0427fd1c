#include "cli/cli_messages.h"

#include <cstdio>

namespace q720::cli {

BoxAnswer CliMessages::ShowMessageBox(BoxOwner, const QString& text, const QString& caption,
                                      BoxButtons buttons, BoxIcon) {
    PrintError(caption + QStringLiteral(": ") + text);
    switch (buttons) {
    case BoxButtons::Ok:
        return BoxAnswer::Ok;
    case BoxButtons::OkCancel:
    case BoxButtons::YesNoCancel:
        return BoxAnswer::Cancel;
    case BoxButtons::YesNo:
        return BoxAnswer::No;
    }
    return BoxAnswer::Cancel;
}

void PrintError(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void PrintOut(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace q720::cli
