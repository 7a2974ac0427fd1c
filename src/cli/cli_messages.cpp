#include "cli/cli_messages.h"

#include "entry/printable_text.h"

#include <QStringList>
#include <cstdio>

namespace q720::cli {

namespace {

// Questions get the answer that changes nothing, since nobody is there to answer them.
BoxAnswer Unanswered(BoxButtons buttons) {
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

} // namespace

BoxAnswer CliMessages::ShowMessageBox(BoxOwner, const QString& text, const QString& caption,
                                      BoxButtons buttons, BoxIcon) {
    PrintError(caption + QStringLiteral(": ") + text);
    return Unanswered(buttons);
}

BoxAnswer CollectedMessages::ShowMessageBox(BoxOwner, const QString& text, const QString& caption,
                                            BoxButtons buttons, BoxIcon) {
    QString box = (caption + QStringLiteral(": ") + text).simplified();
    if (!box.isEmpty() && !QStringLiteral(".!?").contains(box.back()))
        box += QLatin1Char('.');
    boxes_.append(box);
    return Unanswered(buttons);
}

QString CollectedMessages::Text() const {
    return boxes_.join(QLatin1Char(' '));
}

namespace {

// What a listing or message carries from a file, the instrument or the command line must not
// drive the terminal; its own line breaks stay. Written by length, so nothing cuts it short.
void Write(const QString& text, std::FILE* stream) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = PrintableText(line);
    const QByteArray bytes = lines.join(QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

void PrintError(const QString& line) {
    Write(line + QLatin1Char('\n'), stderr);
    std::fflush(stderr);
}

void PrintOut(const QString& text) {
    Write(text, stdout);
    std::fflush(stdout);
}

void PrintOutUtf8(QByteArrayView text) {
#ifdef Q_OS_WIN
    const QByteArray bytes = QString::fromUtf8(text).toLocal8Bit();
#else
    const QByteArrayView bytes = text; // the local 8-bit encoding is UTF-8
#endif
    std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace q720::cli
