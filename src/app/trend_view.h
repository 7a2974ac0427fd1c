#pragma once

#include "app/trend_series.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QPainter;
class QPolygonF;

namespace q720 {

// The actual value over the last minutes, beside the measure data. Painted by hand: one line
// plot does not justify Qt Charts, and it repaints only when a sample comes or the size changes.
// A sample that leaves the axes as they are repaints the plot's frame alone: the caption and tick
// labels around it stay as painted, and the grid inside it is copied from a picture drawn once
// for those axes.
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
    void changeEvent(QEvent* event) override;

private:
    // Where the plot's parts stand for the samples held, the size and the font.
    struct Layout {
        bool empty = true;
        TrendRange range{0.0, 1.0, 1.0};
        int ticks = 0;
        QRect frame; // empty: too small to plot
        bool operator==(const Layout& other) const;
    };
    Layout ComputeLayout() const;
    struct Scales;
    // What the newest sample changes in the frame since the line was last painted.
    QRect ChangedPart(const Layout& layout) const;

    // Base, grid and frame: what changes only with the layout.
    void PaintBackdrop(QPainter& painter, const Layout& layout) const;
    // The backdrop drawn once for this layout and scaling.
    const QPixmap& Backdrop(const Layout& layout, qreal scale);
    void PaintEmptyFrame(QPainter& painter, const QRect& frame) const;
    void PaintLabels(QPainter& painter, const Layout& layout) const;
    // The line within `area` (frame coordinates) onto a painter whose origin is the frame's
    // top left, `right` being the quantum of time at the data's right edge.
    void PaintSeries(QPainter& painter, const Layout& layout, const QRect& area, qint64 right,
                     qreal scale) const;
    // The line's picture for this layout and scaling, brought up to the newest sample.
    const QImage& Line(const Layout& layout, qreal scale);
    // The grid with the line over it, opaque, brought up to the newest sample: copied into the
    // window at each sample instead of blending the line over the grid there.
    const QImage& Plot(const Layout& layout, qreal scale);

    TrendSeries series_;
    // The layout of the last paint that drew the labels too.
    Layout shown_;
    bool shownValid_ = false;
    QPixmap backdrop_;
    Layout backdropLayout_;
    bool backdropValid_ = false;
    // The line alone, over a transparent ground, as the frame shows it: time moves it left by
    // whole device pixels, so that after a sample only the strips where it changed are drawn
    // (its new end, and its old start where samples left the window); drawing all of a long
    // run at each sample cost more than the rest of a measure cycle.
    QImage line_;
    Layout lineLayout_;
    qint64 lineRight_ = 0;
    qint64 lineNewestMs_ = 0;
    qint64 lineOldestMs_ = 0;
    bool lineValid_ = false;
    // What changed in the line's picture since the plot took it: all of it, or a move by whole
    // device pixels and the columns drawn again.
    bool lineChangedWhole_ = true;
    int lineShift_ = 0;
    std::vector<std::pair<int, int>> lineColumns_;
    // The grid's own picture in device pixels, and its columns that differ from a plain one
    // (the time lines and the frame's sides): where the plot moves, those are composed again.
    QImage plotBackdrop_;
    std::vector<int> backdropColumns_;
    QImage plot_;
    bool plotValid_ = false;
    QString caption_;
    QString emptyText_;
};

// Draws `points`, whose x never decreases, as QPainter::drawPolyline draws them within `clip`,
// in strips `strip` pixels wide: Qt's rasterizer walks a whole outline again for each band of
// rows its fixed memory holds, so one fill of a long zigzag costs the square of its length. A
// strip's fill holds only the segments that reach it, and a pixel's coverage depends only on the
// outline near it, so the pixels are the same where the scaling is of whole pixels.
void DrawPolylineInStrips(QPainter& painter, const QPolygonF& points, const QRect& clip, int strip);

} // namespace q720
