#pragma once

#include <QProcess>
#include <QString>

namespace q720::test {

// The text a PDF reader finds in the file, in reading order (pdftotext).
inline QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace q720::test
