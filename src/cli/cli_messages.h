#pragma once

#include "model/user_messages.h"

#include <QByteArrayView>
#include <QStringList>

namespace q720::cli {

// Boxes become "caption: text" lines on standard error; questions get the answer that changes
// nothing (Cancel or No), since nobody is there to answer them.
class CliMessages final : public IUserMessages {
public:
    void Beep(BeepKind) override {}
    BoxAnswer ShowMessageBox(BoxOwner owner, const QString& text, const QString& caption,
                             BoxButtons buttons, BoxIcon icon) override;
};

// The same boxes kept as "caption: text" for one port's result line, when several ports run at
// once and their boxes would otherwise interleave on standard error.
class CollectedMessages final : public IUserMessages {
public:
    void Beep(BeepKind) override {}
    BoxAnswer ShowMessageBox(BoxOwner owner, const QString& text, const QString& caption,
                             BoxButtons buttons, BoxIcon icon) override;
    // Every box so far on one line, each ending in a full stop or its own mark, blank-separated.
    QString Text() const;

private:
    QStringList boxes_;
};

// Writes one line to standard error. Both escape control characters other than the line
// breaks, as PrintableText does.
void PrintError(const QString& line);
// Writes text to standard output.
void PrintOut(const QString& text);
// Writes UTF-8 text to standard output that its maker has already made printable, as PrintOut
// would (a listing of many records makes it directly, without a QString of its own).
void PrintOutUtf8(QByteArrayView text);

} // namespace q720::cli
