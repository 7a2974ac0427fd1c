// The time to write the configuration report as a PDF file, against a minimal program that
// writes a PDF with the same lines at the same places (same writer, paper and font, stored by
// the same safe writer, the lines computed once beforehand) in the same run: the ratio tells what
// the report's own work costs beyond drawing its text. Rounds alternate; medians are compared.
//   q720_report_pdf_bench [ROUNDS]   (default 40)
#include "model/file_store.h"
#include "report/report_printer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Line {
    QPoint at;
    QString text;
};

// The report's texts and rules as positioned drawing commands, computed once.
std::vector<Line> ReportLines(const q720::ReportData& data, std::vector<QLine>& rules) {
    QBuffer scratch;
    scratch.open(QIODevice::WriteOnly);
    QPdfWriter writer(&scratch);
    writer.setPageLayout(q720::DefaultReportPage());
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const q720::ReportLayout layout =
        q720::ComputeReportLayout(q720::MetricsOf(painter), data.config.sensorType == 1);
    std::vector<Line> lines;
    for (const q720::ReportItem& item : q720::ReportPageItems(layout, data, 1)) {
        if (item.kind == q720::ReportItem::Kind::Rule)
            rules.emplace_back(item.x, item.y, item.x2 - 1, item.y);
        else if (item.kind == q720::ReportItem::Kind::RightText)
            lines.push_back(
                {QPoint(item.x - metrics.horizontalAdvance(item.text), item.y + metrics.ascent()),
                 item.text});
        else
            lines.push_back({QPoint(item.x, item.y + metrics.ascent()), item.text});
    }
    return lines;
}

bool WriteSameLines(const QString& path, const std::vector<Line>& lines,
                    const std::vector<QLine>& rules) {
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(q720::DefaultReportPage());
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        QFont font = painter.font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        painter.setFont(font);
        for (const QLine& rule : rules)
            painter.drawLine(rule);
        for (const Line& line : lines)
            painter.drawText(line.at, line.text);
        painter.end();
    }
    return q720::FileStore().Write(path, file.data(), nullptr);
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

    std::vector<QLine> rules;
    const std::vector<Line> lines = ReportLines(data, rules);
    // One of each first: fonts and the PDF engine are loaded once, not in the first round.
    QString error;
    if (!WriteSameLines(path, lines, rules) ||
        !q720::WriteReportPdf(path, data, q720::DefaultReportPage(), &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    std::vector<double> minimal;
    std::vector<double> report;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        WriteSameLines(path, lines, rules);
        minimal.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-6);
        timer.start();
        q720::WriteReportPdf(path, data, q720::DefaultReportPage(), &error);
        report.push_back(static_cast<double>(timer.nsecsElapsed()) * 1e-6);
    }
    const double m = Median(minimal);
    const double r = Median(report);
    std::printf("report to PDF: the same %zu lines drawn by a minimal program %.2f ms, report "
                "%.2f ms (medians of %d rounds)\n",
                lines.size(), m, r, rounds);
    // The report's share beyond the lines: its layout and texts.
    std::printf("ratio %.2f\n", r / m);
    return 0;
}
