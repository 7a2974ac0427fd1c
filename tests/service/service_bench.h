#pragma once

#include "comm/bench.h"

#include <QByteArray>

namespace q720::test {

// The command characters of every request frame written on the bench's line, in order.
inline QByteArray SentCommands(const Bench& b) {
    QByteArray commands;
    const QByteArray& written = b.line.Written();
    for (qsizetype i = written.indexOf('\x04'); i >= 0; i = written.indexOf('\x04', i + 1))
        if (i + 5 < written.size())
            commands += written[i + 5];
    return commands;
}

} // namespace q720::test
