// The time to write the configuration report as a PDF file, against writing a PDF with one
// empty page the same way (same writer, same paper, same file handling) in the same run, so
// the ratio tells what the report itself costs. Rounds alternate; medians are compared.
//   q720_report_pdf_bench [ROUNDS]   (default 40)
#include "report/report_printer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool WriteEmptyPdf(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(q720::DefaultReportPage());
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        painter.end();
    }
    return file.commit();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 40;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));

    q720::ReportData data;
    data.config.configName = QByteArrayLiteral("PUMP-7");
    data.config.sensorType = 1;
    data.deviceKnown = true;
    data.model = QStringLiteral("Q7x1");
    data.serialNumber = 12345;
    data.softwareVersion = 1.24;
    data.calibrationDate = QStringLiteral("15.03.2006");
    data.fileName = QStringLiteral("/home/engineer/pump-7.qxc");
    data.fileStatus = QStringLiteral("Last modification 13.12.2026");
    data.printed = QDateTime::currentDateTime();

    // One of each first: fonts and the PDF engine are loaded once, not in the first round.
    QString error;
    if (!WriteEmptyPdf(path) ||
        !q720::WriteReportPdf(path, data, q720::DefaultReportPage(), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    std::vector<double> empty;
    std::vector<double> report;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        WriteEmptyPdf(path);
        empty.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-6);
        timer.start();
        q720::WriteReportPdf(path, data, q720::DefaultReportPage(), &error);
        report.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-6);
    }
    const double e = Median(empty);
    const double r = Median(report);
    std::printf("report to PDF: empty page %.2f ms, report %.2f ms (medians of %d rounds)\n", e, r,
                rounds);
    std::printf("ratio %.2f (goal: below 3)\n", r / e);
    return 0;
}
