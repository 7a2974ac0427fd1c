#pragma once

#include "entry/measure_texts.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QGroupBox;
class QPageLayout;
class QPrinter;

namespace q720 {

class CQX1720_Document;
class DisplayField;
class IUserMessages;
class TrendView;
class WidgetLooks;

// The main window's client: the instrument's live measure data in read-only fields. The texts
// change only through the two view hints, so the fields keep what the last hint left.
class CQX1720_FormView : public QWidget {
    Q_OBJECT
public:
    enum Hint { ShowMeasureData = 1, ClearMeasureData = 2 };

    CQX1720_FormView(CQX1720_Document& document, QWidget* parent = nullptr);

    // Hint 1: texts from the document's device record, and the actual value into the trend;
    // hint 2: every text empty and the trend cleared; others change nothing.
    void OnUpdate(int hint);

    const QString& FieldText(MeasureField field) const { return TextOf(texts_, field); }
    DisplayField* FieldControl(MeasureField field) const {
        return edits_[static_cast<size_t>(field)];
    }

    // The document's configuration report as a PDF file the user names, on `page`'s paper (its
    // printing is the printing module's).
    void OnFileExportPdf(const QPageLayout& page, IUserMessages& messages);

private:
    void BuildForm(QWidget* form);
    void UpdateData();
    void TakeBoxLooks();

    CQX1720_Document& document_;
    MeasureTexts texts_;
    std::array<DisplayField*, kMeasureFieldCount> edits_{};
    std::vector<std::pair<QGroupBox*, WidgetLooks*>> boxes_;
    TrendView* trend_ = nullptr;
    QElapsedTimer clock_;
};

} // namespace q720
