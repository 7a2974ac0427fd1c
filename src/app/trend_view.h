#pragma once

#include "app/trend_series.h"

#include <QString>
#include <QWidget>

namespace q720 {

// The actual value over the last minutes, beside the measure data. Painted by hand: one line
// plot does not justify Qt Charts, and it repaints only when a sample comes or the size changes.
class TrendView : public QWidget {
    Q_OBJECT

public:
    explicit TrendView(QWidget* parent = nullptr);

    // ms comes from the caller's monotonic clock; the newest sample is the right edge ("now").
    void AddSample(qint64 ms, double value);
    void Clear();

    void SetCaption(const QString& caption);
    void SetEmptyText(const QString& text);
    const QString& Caption() const { return caption_; }
    const QString& EmptyText() const { return emptyText_; }
    const TrendSeries& Series() const { return series_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TrendSeries series_;
    QString caption_;
    QString emptyText_;
};

} // namespace q720
