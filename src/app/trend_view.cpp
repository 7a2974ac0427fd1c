#include "app/trend_view.h"

#include "dialogs/colour_contrast.h"

#include "entry/measure_texts.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace q720 {

namespace {

// Tick labels stand at least this many text lines apart.
constexpr double kLinesPerTick = 1.8;
constexpr int kMostIntervals = 5;
constexpr int kMostTimeIntervals = 6;
// The line's contrast against the plot, as for text.
constexpr double kReadableContrast = 4.5;
// Beyond this the range is one of the fallbacks near the limits of double: no grid at all.
constexpr int kMostTicks = 50;

QColor Blend(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(
        static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

// Decimals enough to tell the ticks apart and no more; thousands as "k" and millions as "M"
// where the step allows, so the label column stays narrow.
QString TickText(double value, double step) {
    const bool zero = std::abs(value) < step * 1e-6;
    if (zero)
        value = 0.0; // neither "-0.0" nor "0k"
    const double magnitude = std::max(std::abs(value), step);
    if (magnitude >= 1e12 || step < 1e-6)
        return QString::number(value, 'g', 4);
    double divisor = 1.0;
    const char* suffix = "";
    if (zero) {
        // The step alone sets the decimals.
    } else if (magnitude >= 1e7 && step >= 1e6) {
        divisor = 1e6;
        suffix = "M";
    } else if (magnitude >= 1e4 && step >= 1e3) {
        divisor = 1e3;
        suffix = "k";
    }
    const double scaledStep = step / divisor;
    const int decimals =
        scaledStep >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(scaledStep) - 1e-9));
    return QString::number(value / divisor, 'f', decimals) + QLatin1String(suffix);
}

struct TimeTicks {
    qint64 stepMs = 0;
    bool minutes = false;
};

QString AgoText(qint64 ms, bool minutes) {
    if (ms == 0)
        return LoadText(IDS_TREND_NOW);
    return minutes ? LoadText(IDS_TREND_MINUTES_AGO).arg(ms / 60000)
                   : LoadText(IDS_TREND_SECONDS_AGO).arg(ms / 1000);
}

// The finest step whose labels keep a label's width apart, and no finer than a sixth of the
// window: "-4 min" reads better than "-240 s".
TimeTicks ChooseTimeTicks(const QFontMetrics& metrics, qint64 windowMs, double width) {
    static constexpr std::array<qint64, 13> kSteps = {1000,   2000,    5000,   10000,  15000,
                                                      30000,  60000,   120000, 300000, 600000,
                                                      900000, 1800000, 3600000};
    for (qint64 step : kSteps) {
        if (step * kMostTimeIntervals < windowMs)
            continue;
        const bool minutes = step % 60000 == 0;
        const int widest = std::max(metrics.horizontalAdvance(AgoText(windowMs, minutes)),
                                    metrics.horizontalAdvance(LoadText(IDS_TREND_NOW)));
        const double spacing = width * static_cast<double>(step) / static_cast<double>(windowMs);
        if (spacing >= widest + metrics.averageCharWidth() * 2)
            return {step, minutes};
    }
    return {};
}

// The data stay clear of the frame, so a line at the range's edge (a speed of 0) shows.
constexpr double kInset = 4.0;
// A run longer than this is drawn in strips this wide (DrawPolylineInStrips); a shorter one is
// drawn faster whole.
constexpr qsizetype kStripsFrom = 100;
constexpr int kStripWidth = 16;
constexpr double kLineWidth = 2.0;
// Beyond this a stroke's edge, with its round cap or join and its antialiasing, reaches no pixel.
constexpr double kLineReach = kLineWidth / 2 + 2.0;

// The line's picture keeps its pixels where a scaling of a power of two makes a time's x exact.
bool LinePictureKept(qreal scale) {
    return scale == 1.0 || scale == 2.0 || scale == 4.0;
}

// Moves the picture left by whole pixels; the columns that come free are transparent.
void ScrollLeft(QImage& image, int pixels) {
    const int keep = image.width() - pixels;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        std::memmove(row, row + pixels, static_cast<size_t>(keep) * sizeof(quint32));
        std::fill(row + keep, row + image.width(), 0u);
    }
}

} // namespace

// Where a value and a time (before the newest sample) stand in the frame.
struct TrendView::Scales {
    Scales(const QRect& frame, const TrendRange& range, qint64 windowMs)
        : data(QRectF(frame).adjusted(kInset, kInset, -kInset, -kInset)), range(range),
          windowMs(windowMs) {}
    double Y(double value) const {
        return data.bottom() - (value - range.low) / (range.high - range.low) * data.height();
    }
    double X(qint64 ago) const {
        return data.right() -
               static_cast<double>(ago) / static_cast<double>(windowMs) * data.width();
    }
    // The line's time runs in quanta of one device pixel: a time's x in device pixels from the
    // frame's left, when `right` is the quantum at the data's right edge. The quanta are whole,
    // so the x of two such moments differ by whole pixels exactly and the line's picture moves
    // without drawing it again.
    double MsPerPixel(qreal scale) const {
        return static_cast<double>(windowMs) / (data.width() * scale);
    }
    qint64 Quantum(qint64 ms, qreal scale) const {
        return static_cast<qint64>(std::ceil(static_cast<double>(ms) / MsPerPixel(scale)));
    }
    double LineX(qint64 ms, qint64 right, qreal scale) const {
        const double rightEdge = (data.width() + kInset) * scale; // from the frame's left
        return static_cast<double>(ms) / MsPerPixel(scale) -
               static_cast<double>(right - static_cast<qint64>(rightEdge));
    }
    QRectF data;
    TrendRange range;
    qint64 windowMs;
};

TrendView::TrendView(QWidget* parent)
    : QWidget(parent), caption_(QCoreApplication::translate(
                           kMeasureFieldContext, MeasureFieldOf(MeasureField::ActualValue).label)),
      emptyText_(LoadText(IDS_TREND_NO_DATA)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrendView::AddSample(qint64 ms, double value) {
    series_.Add(ms, value);
    const Layout layout = ComputeLayout();
    if (shownValid_ && layout == shown_ && !layout.frame.isEmpty())
        update(ChangedPart(layout));
    else
        update();
}

QRect TrendView::ChangedPart(const Layout& layout) const {
    // Only where the picture of the line stays put (a sample within the time quantum of the
    // last one painted) is less than the whole frame known to change: its new end.
    const qreal scale = devicePixelRatioF();
    if (layout.empty || !LinePictureKept(scale) || !lineValid_ || !(lineLayout_ == layout) ||
        line_.devicePixelRatio() != scale || series_.IsEmpty())
        return layout.frame;
    const Scales scales(layout.frame, layout.range, series_.WindowMs());
    const qint64 right = scales.Quantum(series_.LatestMs(), scale);
    if (right != lineRight_ || series_.Samples().front().ms != lineOldestMs_)
        return layout.frame;
    const double from = scales.LineX(lineNewestMs_, right, scale) / scale - kLineReach;
    const int left = std::clamp(static_cast<int>(std::floor(from)), 0, layout.frame.width());
    return layout.frame.adjusted(left, 0, 0, 0);
}

void TrendView::Clear() {
    series_.Clear();
    lineValid_ = false;
    plotValid_ = false;
    update();
}

void TrendView::changeEvent(QEvent* event) {
    // The labels are laid out in the font; a new palette shows everywhere.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        shownValid_ = false;
        backdropValid_ = false;
        lineValid_ = false;
        plotValid_ = false;
    }
    QWidget::changeEvent(event);
}

bool TrendView::Layout::operator==(const Layout& other) const {
    return empty == other.empty && range.low == other.range.low && range.high == other.range.high &&
           range.step == other.range.step && ticks == other.ticks && frame == other.frame;
}

TrendView::Layout TrendView::ComputeLayout() const {
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const int pad = std::max(line / 2, 2);

    // Caption above the plot, ticks left of and below it.
    QRectF plot(pad, pad + line + pad / 2, width() - 2 * pad,
                height() - (2 * pad + line + pad / 2));
    plot.setBottom(plot.bottom() - (line + pad / 2));

    Layout layout;
    layout.empty = series_.IsEmpty();
    if (!layout.empty) {
        const int intervals =
            std::clamp(static_cast<int>(plot.height() / (line * kLinesPerTick)), 1, kMostIntervals);
        layout.range = series_.ValueRange(intervals);
        const TrendRange& range = layout.range;
        const double count = std::round((range.high - range.low) / range.step);
        layout.ticks =
            std::isfinite(count) && count <= kMostTicks ? static_cast<int>(count) + 1 : 0;
        int labelWidth = 0;
        for (int i = 0; i < layout.ticks; ++i)
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(TickText(
                                                  range.low + i * range.step, range.step)));
        plot.setLeft(plot.left() + labelWidth + pad);
    }
    // Whole pixels inside the frame, so the frame and grid stay crisp at any scaling.
    if (plot.width() >= 4 && plot.height() >= 4)
        layout.frame = plot.toAlignedRect().adjusted(0, 0, -1, -1);
    return layout;
}

void TrendView::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TrendView::SetEmptyText(const QString& text) {
    emptyText_ = text;
    update();
}

QSize TrendView::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 60, metrics.height() * 14};
}

QSize TrendView::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 26, metrics.height() * 6};
}

void TrendView::paintEvent(QPaintEvent* event) {
    const Layout layout = ComputeLayout();
    // The caption and the labels stand outside the frame: a paint of the frame alone (a sample
    // that left the axes as they were) keeps them as painted.
    const bool labels = !layout.frame.contains(event->rect());
    if (labels) {
        shown_ = layout;
        shownValid_ = true;
    }
    // The view paints all it covers (the frame's picture is opaque), so that the window behind
    // it does not paint at each sample.
    QPainter painter(this);
    if (labels || palette().color(QPalette::Base).alpha() != 255)
        painter.fillRect(event->rect(), palette().window());
    if (layout.frame.isEmpty())
        return;

    if (layout.empty) {
        PaintEmptyFrame(painter, layout.frame);
    } else {
        const qreal scale = devicePixelRatioF();
        if (LinePictureKept(scale) && palette().color(QPalette::Base).alpha() == 255) {
            // The grid and the line composed, opaque: one copy of the part being painted.
            painter.drawImage(layout.frame.topLeft(), Plot(layout, scale));
        } else {
            // The grid only moves with the axes: drawn once for them, it is copied at each
            // sample. A scaling of whole pixels only: elsewhere the copy would not fall on the
            // same pixels.
            if (scale == std::floor(scale))
                painter.drawPixmap(layout.frame.topLeft(), Backdrop(layout, scale));
            else
                PaintBackdrop(painter, layout);
            if (LinePictureKept(scale)) {
                painter.drawImage(layout.frame.topLeft(), Line(layout, scale));
            } else {
                const Scales scales(layout.frame, layout.range, series_.WindowMs());
                painter.save();
                painter.translate(layout.frame.topLeft());
                PaintSeries(painter, layout, QRect(QPoint(0, 0), layout.frame.size()),
                            scales.Quantum(series_.LatestMs(), scale), scale);
                painter.restore();
            }
        }
    }
    if (labels)
        PaintLabels(painter, layout);
}

const QPixmap& TrendView::Backdrop(const Layout& layout, qreal scale) {
    if (backdropValid_ && backdropLayout_ == layout && backdrop_.devicePixelRatio() == scale)
        return backdrop_;
    // The frame's outline runs along its right and bottom edge one device pixel beyond the
    // rectangle, so nothing in the picture lets the window through: it is copied, not blended.
    backdrop_ = QPixmap(layout.frame.size() * scale + QSize(1, 1));
    backdrop_.setDevicePixelRatio(scale);
    const QColor base = palette().color(QPalette::Base);
    backdrop_.fill(base.alpha() == 255 ? base : QColor(Qt::transparent));
    QPainter painter(&backdrop_);
    painter.translate(-layout.frame.topLeft());
    PaintBackdrop(painter, layout);
    backdropLayout_ = layout;
    backdropValid_ = true;
    plotBackdrop_ = QImage();
    return backdrop_;
}

const QImage& TrendView::Plot(const Layout& layout, qreal scale) {
    const QPixmap& backdrop = Backdrop(layout, scale);
    QImage line = Line(layout, scale);
    line.setDevicePixelRatio(1.0); // composed in device pixels
    const int width = line.width();
    std::vector<std::pair<int, int>> columns;
    if (plotBackdrop_.isNull() || !plotValid_ || lineChangedWhole_ || plot_.size() != line.size()) {
        plotBackdrop_ = backdrop.toImage().convertToFormat(QImage::Format_RGB32);
        plotBackdrop_.setDevicePixelRatio(1.0);
        // The grid's plain column (base and row lines) is the most common one; the others are
        // its time lines and the frame's sides. Columns are told apart by a hash of their
        // pixels, taken row by row.
        std::vector<quint64> hashes(static_cast<size_t>(plotBackdrop_.width()), 0);
        for (int y = 0; y < plotBackdrop_.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(plotBackdrop_.constScanLine(y));
            for (size_t x = 0; x < hashes.size(); ++x)
                hashes[x] = hashes[x] * 0x100000001b3ULL + row[x];
        }
        QHash<quint64, int> counts;
        for (const quint64 hash : hashes)
            ++counts[hash];
        quint64 plain = 0;
        int most = 0;
        for (auto count = counts.cbegin(); count != counts.cend(); ++count)
            if (count.value() > most) {
                most = count.value();
                plain = count.key();
            }
        backdropColumns_.clear();
        for (size_t x = 0; x < hashes.size(); ++x)
            if (hashes[x] != plain)
                backdropColumns_.push_back(static_cast<int>(x));
        plot_ = QImage(line.size(), QImage::Format_RGB32);
        columns.push_back({0, width});
    } else {
        const int shift = std::min(lineShift_, width);
        if (shift > 0) {
            ScrollLeft(plot_, shift);
            columns.push_back({width - shift, width});
            // What the grid had in its own columns moved with the line; they are the grid's
            // again, and so are the columns it moved to.
            for (const int x : backdropColumns_) {
                columns.push_back({x, x + 1});
                if (x - shift >= 0)
                    columns.push_back({x - shift, x - shift + 1});
            }
        }
        columns.insert(columns.end(), lineColumns_.begin(), lineColumns_.end());
    }
    plot_.setDevicePixelRatio(1.0);
    if (!columns.empty()) {
        QPainter painter(&plot_);
        for (const auto& [from, to] : columns) {
            const QRect area(from, 0, std::min(to, width) - from, plot_.height());
            if (area.width() <= 0)
                continue;
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(area, plotBackdrop_, area);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(area, line, area);
        }
    }
    plot_.setDevicePixelRatio(scale);
    lineChangedWhole_ = false;
    lineShift_ = 0;
    lineColumns_.clear();
    plotValid_ = true;
    return plot_;
}

void TrendView::PaintEmptyFrame(QPainter& painter, const QRect& frame) const {
    const QPalette& colours = palette();
    painter.fillRect(frame, colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::PlaceholderText));
    painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
    painter.setPen(QPen(colours.color(QPalette::Mid), 0));
    painter.drawRect(frame);
}

void TrendView::PaintBackdrop(QPainter& painter, const Layout& layout) const {
    const QPalette& colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QRect& frame = layout.frame;
    const Scales scales(frame, layout.range, series_.WindowMs());
    painter.fillRect(frame, base);
    painter.setPen(QPen(Blend(base, colours.color(QPalette::Text), 0.15), 0));
    for (int i = 1; i + 1 < layout.ticks; ++i) {
        const int y =
            static_cast<int>(std::round(scales.Y(layout.range.low + i * layout.range.step)));
        painter.drawLine(frame.left(), y, frame.right(), y);
    }
    const TimeTicks time = ChooseTimeTicks(fontMetrics(), scales.windowMs, scales.data.width());
    for (qint64 ago = time.stepMs; time.stepMs > 0 && ago < scales.windowMs; ago += time.stepMs) {
        const int x = static_cast<int>(std::round(scales.X(ago)));
        painter.drawLine(x, frame.top(), x, frame.bottom());
    }
    painter.setPen(QPen(colours.color(QPalette::Mid), 0));
    painter.drawRect(frame);
}

void TrendView::PaintLabels(QPainter& painter, const Layout& layout) const {
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const int pad = std::max(line / 2, 2);
    const QRect& frame = layout.frame;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(frame.left(), pad, width() - frame.left() - pad, line),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption_, Qt::ElideRight, width() - frame.left() - pad));
    if (layout.empty)
        return;

    const TrendRange& range = layout.range;
    const Scales scales(frame, range, series_.WindowMs());
    for (int i = 0; i < layout.ticks; ++i) {
        const double value = range.low + i * range.step;
        const int y = static_cast<int>(std::round(scales.Y(value)));
        painter.drawText(QRectF(pad, y - line / 2.0, frame.left() - 1.5 * pad, line),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(value, range.step));
    }

    // Time ticks: "now" at the right edge, the oldest aligned inwards at the left. Those are
    // wider than their share, so a label that would touch its right neighbour is left out.
    const qint64 windowMs = scales.windowMs;
    const TimeTicks time = ChooseTimeTicks(metrics, windowMs, scales.data.width());
    const double labelTop = frame.bottom() + pad / 2.0;
    double freeRight = width();
    for (qint64 ago = 0; time.stepMs > 0 && ago <= windowMs; ago += time.stepMs) {
        const int x = static_cast<int>(std::round(scales.X(ago)));
        const QString text = AgoText(ago, time.minutes);
        const int textWidth = metrics.horizontalAdvance(text);
        double left = x - textWidth / 2.0;
        if (ago == 0)
            left = frame.right() + 1 - textWidth;
        else if (ago == windowMs)
            left = frame.left();
        if (left + textWidth > freeRight)
            continue;
        freeRight = left - 2 * metrics.averageCharWidth();
        painter.drawText(QRectF(left, labelTop, textWidth, line), Qt::AlignCenter, text);
    }
}

const QImage& TrendView::Line(const Layout& layout, qreal scale) {
    const Scales scales(layout.frame, layout.range, series_.WindowMs());
    const QSize size = layout.frame.size() * scale + QSize(1, 1);
    const qint64 right = scales.Quantum(series_.LatestMs(), scale);
    const qint64 oldestMs = series_.IsEmpty() ? 0 : series_.Samples().front().ms;
    const QRect all(QPoint(0, 0), layout.frame.size());
    const bool again = !lineValid_ || !(lineLayout_ == layout) || line_.size() != size ||
                       line_.devicePixelRatio() != scale || right < lineRight_ ||
                       right - lineRight_ >= size.width() || oldestMs < lineOldestMs_;
    if (again) {
        line_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        line_.setDevicePixelRatio(scale);
        line_.fill(Qt::transparent);
        QPainter painter(&line_);
        PaintSeries(painter, layout, all, right, scale);
        lineChangedWhole_ = true;
    } else if (right != lineRight_ || series_.LatestMs() != lineNewestMs_ ||
               oldestMs != lineOldestMs_) {
        ScrollLeft(line_, static_cast<int>(right - lineRight_));
        lineShift_ += static_cast<int>(right - lineRight_);
        for (auto& [from, to] : lineColumns_) { // drawn before, moved since
            from -= static_cast<int>(right - lineRight_);
            to -= static_cast<int>(right - lineRight_);
        }
        QPainter painter(&line_);
        // The new end, from where the last sample drawn reaches (its cap becomes a join).
        const double from = scales.LineX(lineNewestMs_, right, scale) / scale - kLineReach;
        const int left = std::max(0, static_cast<int>(std::floor(from)));
        PaintSeries(painter, layout, QRect(left, 0, all.width() - left, all.height()), right,
                    scale);
        lineColumns_.push_back({static_cast<int>(left * scale), size.width()});
        // The old start, where samples left the window (the first kept one gets a cap).
        if (oldestMs != lineOldestMs_) {
            const double to = scales.LineX(oldestMs, right, scale) / scale + kLineReach;
            const int width = std::min(all.width(), static_cast<int>(std::ceil(to)));
            if (width > 0) {
                PaintSeries(painter, layout, QRect(0, 0, width, all.height()), right, scale);
                lineColumns_.push_back({0, static_cast<int>(std::ceil(width * scale))});
            }
        }
    }
    // Changes no plot takes (a palette whose base lets the window through) are not kept.
    if (lineColumns_.size() > 64) {
        lineChangedWhole_ = true;
        lineColumns_.clear();
    }
    lineLayout_ = layout;
    lineRight_ = right;
    lineNewestMs_ = series_.LatestMs();
    lineOldestMs_ = oldestMs;
    lineValid_ = true;
    return line_;
}

void TrendView::PaintSeries(QPainter& painter, const Layout& layout, const QRect& area,
                            qint64 right, qreal scale) const {
    const Scales scales(layout.frame, layout.range, series_.WindowMs());
    const QRect clip = area & QRect(QPoint(0, 0), layout.frame.size());
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(clip, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // The selection's colour, as a plot's line commonly takes, made readable on the plot: a
    // dark desktop's blue is too dim on its dark base.
    const QPalette& colours = palette();
    const QColor base = colours.color(QPalette::Base);
    QPen pen(ReadableAgainst(colours.color(QPalette::Highlight),
                             base.alpha() == 255 ? base : colours.color(QPalette::Window),
                             kReadableContrast),
             kLineWidth);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(pen.color());
    // Only the samples whose strokes can reach the area, and one beyond on each side, whose
    // caps lie out of reach.
    const std::deque<TrendSample>& samples = series_.Samples();
    const auto msAt = [&](double x) {
        return static_cast<qint64>(
            std::floor((x * scale - scales.LineX(0, right, scale)) * scales.MsPerPixel(scale)));
    };
    const qint64 fromMs = msAt(clip.left() - kLineReach);
    const qint64 toMs = msAt(clip.right() + 1 + kLineReach) + 1;
    auto first = std::lower_bound(samples.begin(), samples.end(), fromMs,
                                  [](const TrendSample& s, qint64 ms) { return s.ms < ms; });
    auto last = std::upper_bound(first, samples.end(), toMs,
                                 [](qint64 ms, const TrendSample& s) { return ms < s.ms; });
    if (first != samples.begin())
        --first;
    if (last != samples.end())
        ++last;
    // One polyline per run of finite values, a dot for a lone one.
    QPolygonF run;
    auto flush = [&] {
        if (run.size() == 1)
            painter.drawEllipse(run.front(), kInset / 2, kInset / 2);
        else if (run.size() > kStripsFrom)
            DrawPolylineInStrips(painter, run, clip, kStripWidth);
        else if (run.size() > 1)
            painter.drawPolyline(run);
        run.clear();
    };
    for (auto sample = first; sample != last; ++sample) {
        if (!std::isfinite(sample->value)) {
            flush();
            continue;
        }
        run.append(QPointF(scales.LineX(sample->ms, right, scale) / scale,
                           scales.Y(sample->value) - layout.frame.top()));
    }
    flush();
    painter.restore();
}

void DrawPolylineInStrips(QPainter& painter, const QPolygonF& points, const QRect& clip,
                          int strip) {
    // Beyond this a segment's stroke, cap or join reaches no pixel.
    const double reach = 2.0 * painter.pen().widthF() + 2.0;
    const auto xBelow = [](const QPointF& point, double x) { return point.x() < x; };
    const auto xAbove = [](double x, const QPointF& point) { return x < point.x(); };
    for (int left = clip.left(); left <= clip.right(); left += strip) {
        const QRect area(left, clip.top(), std::min(strip, clip.right() + 1 - left), clip.height());
        // The segments that reach the strip: their outer ends lie beyond reach, so the run's caps
        // paint nothing in the strip, and the joins within it are the line's.
        const auto from =
            std::lower_bound(points.begin(), points.end(), area.left() - reach, xBelow);
        const auto to = std::upper_bound(from, points.end(), area.right() + 1 + reach, xAbove);
        if (from == points.end() || to == points.begin())
            continue;
        const qsizetype first = std::max<qsizetype>(from - points.begin() - 1, 0);
        const qsizetype last = std::min<qsizetype>(to - points.begin(), points.size() - 1);
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.drawPolyline(points.constData() + first, static_cast<int>(last - first + 1));
        painter.restore();
    }
}

} // namespace q720
