/*
 * Builds the live measure data view: a fixed-size form of group boxes, labels and read-only fields
 * placed from the dialog-unit tables below, with a trend beside it that takes the spare width.
 * OnUpdate handles the two view hints by recomputing or emptying the texts and feeding the trend,
 * then UpdateData writes only the changed texts into the fields. The group boxes are captured once
 * through their WidgetLooks after the event loop has painted them. The clock started in the
 * constructor supplies each trend sample's time.
 */
#include "app/measure_view.h"

#include "app/display_field.h"
#include "app/trend_view.h"
#include "dialogs/dialog_units.h"
#include "dialogs/read_only_field.h"
#include "dialogs/widget_looks.h"
#include "model/document.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace q720 {

namespace {

using F = MeasureField;

// Where a field stands on the form, in dialog units: its label's left edge, the edit's left
// edge and width, and the row.
struct Placement {
    F field;
    int labelX;
    int editX;
    int editWidth;
    int y;
};

// Height of every label and field. A label ends 2 units before its field, so ActualValue's label
// spans 80 - 12 - 2 = 66 units.
constexpr int kRowHeight = 12;
constexpr Placement kPlacements[] = {
    {F::ActualValue, 12, 80, 64, 16},     {F::AnalogOutputValue, 154, 230, 44, 16},
    {F::Relay1, 12, 80, 44, 54},          {F::Relay2, 154, 230, 44, 54},
    {F::Relay3, 12, 80, 44, 54},          {F::Relay4, 154, 230, 44, 54},
    {F::GlobalAlarm, 8, 64, 34, 94},      {F::SystemAlarm, 8, 64, 34, 112},
    {F::SensorCurrent, 8, 64, 34, 130},   {F::SensorVoltage, 8, 64, 34, 148},
    {F::Limit1, 114, 146, 36, 94},        {F::Limit2, 114, 146, 36, 112},
    {F::Window, 114, 146, 36, 130},       {F::Limit3, 114, 146, 36, 148},
    {F::BinaryInputB1, 188, 248, 36, 94}, {F::SwitchAB, 188, 248, 36, 112},
    {F::Limit4, 188, 248, 36, 130},       {F::BinaryInputB2, 188, 248, 36, 148},
};

struct Group {
    const char* title;
    int x, y, width, height;
};

// The titles are only marked here under the view's own translation context, so that tr() in
// BuildForm finds their translations.
constexpr Group kGroups[] = {
    {QT_TRANSLATE_NOOP("q720::CQX1720_FormView", "Actual Measure Data"), 4, 2, 286, 34},
    {QT_TRANSLATE_NOOP("q720::CQX1720_FormView", "Actual Relay Status"), 4, 40, 286, 34},
    {QT_TRANSLATE_NOOP("q720::CQX1720_FormView", "Alarm Messages"), 4, 80, 98, 78},
    {QT_TRANSLATE_NOOP("q720::CQX1720_FormView", "Status Messages"), 108, 80, 182, 78},
};

// Covers every group: the widest ends at 4 + 286 = 290 units and the lowest at 80 + 78 = 158.
constexpr QSize kFormSize{294, 162};

} // namespace

// The form gets stretch 0 and sits top-left at its fixed size, so the trend with stretch 1 takes
// all the extra room.
CQX1720_FormView::CQX1720_FormView(CQX1720_Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("measureDataView"));
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("measureForm"));
    BuildForm(form);
    trend_ = new TrendView(this);
    trend_->setObjectName(QStringLiteral("actualValueTrend"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(form, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(trend_, 1);
    clock_.start();
}

void CQX1720_FormView::BuildForm(QWidget* form) {
    const DialogUnits units(*form);
    form->setFixedSize(units.Size(kFormSize));
    for (const Group& g : kGroups) {
        auto* box = new QGroupBox(tr(g.title), form);
        box->setGeometry(units.Rect(g.x, g.y, g.width, g.height));
        // Keeps each box beneath the labels and fields drawn over it.
        box->lower();
        // Each box is paired with its WidgetLooks, which TakeBoxLooks fills later.
        boxes_.push_back({box, new WidgetLooks(box, 1, [] { return 0; })});
    }
    for (const Placement& p : kPlacements) {
        const MeasureFieldInfo& info = MeasureFieldOf(p.field);
        auto* label =
            new QLabel(QCoreApplication::translate(kMeasureFieldContext, info.label), form);
        label->setGeometry(units.Rect(p.labelX, p.y, p.editX - p.labelX - 2, kRowHeight));
        auto* edit = new DisplayField(form);
        edit->setObjectName(QStringLiteral("control%1").arg(info.controlId));
        GiveReadOnlyLook(edit);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setGeometry(units.Rect(p.editX, p.y, p.editWidth, kRowHeight));
        label->setBuddy(edit);
        // A hidden field still gets its edit and its slot in edits_, so UpdateData can set every
        // index.
        label->setVisible(info.shown);
        edit->setVisible(info.shown);
        // Every index below kMeasureFieldCount must be filled here, because UpdateData
        // dereferences each slot.
        edits_[static_cast<size_t>(p.field)] = edit;
        if (p.field == F::AnalogOutputValue) {
            auto* percent = new QLabel(QStringLiteral("%"), form);
            // The percent sign sits 2 units after the field: 230 + 44 + 2 = 276.
            percent->setGeometry(units.Rect(p.editX + p.editWidth + 2, p.y, 8, kRowHeight));
        }
    }
}

void CQX1720_FormView::OnUpdate(int hint) {
    if (hint == ShowMeasureData) {
        texts_ = ComputeMeasureTexts(document_.DeviceInfo());
        // The trend draws what the field shows: 0 while the value is suppressed.
        const bool suppressed = FieldText(MeasureField::ActualValue) == QLatin1String("0");
        // The sample time is in milliseconds since the view was built.
        trend_->AddSample(clock_.elapsed(), suppressed ? 0.0 : document_.DeviceInfo().actualValue);
    } else if (hint == ClearMeasureData) {
        texts_ = MeasureTexts{};
        trend_->Clear();
    } else {
        return;
    }
    UpdateData();
}

void CQX1720_FormView::UpdateData() {
    // The group boxes stand behind the fields that change: drawn once, when the event loop is
    // free, they are copied after.
    if (std::any_of(boxes_.begin(), boxes_.end(),
                    [](const auto& box) { return !box.second->Taken(); }))
        QTimer::singleShot(0, this, &CQX1720_FormView::TakeBoxLooks);
    for (size_t i = 0; i < edits_.size(); ++i) {
        // Most fields keep their text from one cycle to the next: only a change is painted.
        if (edits_[i]->text() == texts_[i])
            continue;
        edits_[i]->setText(texts_[i]);
    }
}

void CQX1720_FormView::TakeBoxLooks() {
    for (const auto& [box, looks] : boxes_)
        if (!looks->Taken() && box->isVisible())
            looks->Take([box = box](int) { return box->grab(); });
}

} // namespace q720
