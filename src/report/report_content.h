#pragma once

#include "model/config.h"
#include "report/report_layout.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace q720 {

class CQX1720_Document;

// What the configuration report prints, taken from the document when printing starts.
struct ReportData {
    CConfig config;
    // The instrument's identity, printed only when the instrument was read or written.
    bool deviceKnown = false;
    QString model;
    int32_t serialNumber = 0;
    double softwareVersion = 0.0;
    QString calibrationDate;
    // The footer: the file's path (or the document's title) and its save state.
    QString fileName;
    QString fileStatus;
    QDateTime printed;
};

// Takes the document's parameters, identity and file state; `printed` is the printing time.
ReportData ReportDataOf(const CQX1720_Document& document, const QDateTime& printed);

// One thing to draw: a text with its top-left corner at (x, y) (top-right when right-aligned),
// or a horizontal rule from x to x2 at y.
struct ReportItem {
    enum class Kind { Text, RightText, Rule };
    Kind kind;
    int x;
    int y;
    QString text;
    int x2 = 0;
    bool operator==(const ReportItem&) const = default;
};

// Header, the blocks placed on page `page` (from 1) and footer, in drawing order.
std::vector<ReportItem> ReportPageItems(const ReportLayout& layout, const ReportData& data,
                                        int page);

} // namespace q720
