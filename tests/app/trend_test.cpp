#include "app/trend_series.h"
#include "app/trend_view.h"
#include "app_fixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace q720;

namespace {

std::vector<qint64> TimesOf(const TrendSeries& series) {
    std::vector<qint64> times;
    for (const TrendSample& sample : series.Samples())
        times.push_back(sample.ms);
    return times;
}

} // namespace

TEST(TrendWindow, KeepsTheLastWindowIncludingItsEdge) {
    TrendSeries series(10'000);
    for (qint64 ms = 0; ms <= 20'000; ms += 1'000)
        series.Add(ms, static_cast<double>(ms));
    const std::vector<qint64> times = TimesOf(series);
    ASSERT_EQ(times.size(), 11u);
    EXPECT_EQ(times.front(), 10'000);
    EXPECT_EQ(times.back(), 20'000);
    EXPECT_EQ(series.LatestMs(), 20'000);

    // A long pause leaves only the new sample.
    series.Add(60'000, 1.0);
    EXPECT_EQ(TimesOf(series), std::vector<qint64>{60'000});

    series.Clear();
    EXPECT_TRUE(series.IsEmpty());
    EXPECT_EQ(series.LatestMs(), 0);
}

TEST(TrendWindow, RestartsWhenTheClockGoesBack) {
    TrendSeries series;
    series.Add(5'000, 1.0);
    series.Add(6'000, 2.0);
    series.Add(1'000, 3.0);
    EXPECT_EQ(TimesOf(series), std::vector<qint64>{1'000});
}

TEST(TrendWindow, CapsTheCountWhateverTheRateKeepingTheNewest) {
    TrendSeries series; // five minutes: every sample below stays inside the window
    for (qint64 ms = 0; ms < 3 * TrendSeries::kDefaultMaxSamples; ++ms)
        series.Add(ms, 0.0);
    const std::vector<qint64> times = TimesOf(series);
    ASSERT_EQ(times.size(), static_cast<size_t>(TrendSeries::kDefaultMaxSamples));
    EXPECT_EQ(times.back(), 3 * TrendSeries::kDefaultMaxSamples - 1);
    EXPECT_EQ(times.front(), 2 * TrendSeries::kDefaultMaxSamples);
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RangeCase {
    const char* name;
    std::vector<double> values;
    int intervals;
    double low;
    double high;
    double step;
};

class TrendAxisRange : public ::testing::TestWithParam<RangeCase> {};

// True when step is 1, 2 or 5 times a power of ten.
bool IsNiceStep(double step) {
    const double fraction = step / std::pow(10.0, std::floor(std::log10(step)));
    for (double nice : {1.0, 2.0, 5.0, 10.0})
        if (std::abs(fraction - nice) < 1e-9)
            return true;
    return false;
}

} // namespace

TEST_P(TrendAxisRange, IsNiceAndHoldsEveryFiniteValue) {
    const RangeCase& c = GetParam();
    TrendSeries series;
    qint64 ms = 0;
    for (double value : c.values)
        series.Add(ms += 250, value);
    const TrendRange range = series.ValueRange(c.intervals);
    const double tolerance = std::abs(c.step) * 1e-9;
    EXPECT_NEAR(range.low, c.low, tolerance);
    EXPECT_NEAR(range.high, c.high, tolerance);
    EXPECT_NEAR(range.step, c.step, tolerance);
    for (double value : c.values) {
        if (std::isfinite(value)) {
            EXPECT_LE(range.low, value + tolerance);
            EXPECT_GE(range.high, value - tolerance);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrendAxisRange,
    ::testing::Values(RangeCase{"Empty", {}, 5, 0.0, 1.0, 0.2},
                      RangeCase{"OnlyNaN", {kNaN, kInf}, 5, 0, 1, 0.2},
                      RangeCase{"FlatZero", {0, 0, 0}, 5, 0.0, 1.0, 0.2},
                      RangeCase{"FlatSpeed", {1500, 1500}, 5, 1400, 1600, 50},
                      RangeCase{"FlatNegative", {-3, -3}, 5, -3.2, -2.8, 0.1},
                      RangeCase{"OneSample", {42}, 5, 39, 45, 1},
                      RangeCase{"Negative", {-120, -35}, 5, -120, -20, 20},
                      RangeCase{"AcrossZero", {12, -5}, 5, -5, 15, 5},
                      RangeCase{"Fractions", {0.31, 0.47}, 5, 0.3, 0.5, 0.05},
                      RangeCase{"Wide", {0, 120000}, 5, 0, 150000, 50000},
                      RangeCase{"FewerIntervals", {0, 100}, 2, 0, 100, 50},
                      RangeCase{"MoreIntervals", {0, 100}, 10, 0, 100, 10},
                      RangeCase{"NaNAndInfinitySkipped", {kNaN, 10, kInf, 20, -kInf}, 5, 10, 20, 2},
                      // Near the limits of double the plain bounds stand, but nothing overflows.
                      RangeCase{
                          "LimitsOfDouble", {-1.7e308, 1.7e308}, 5, -1.7e308, 1.7e308, 6.8e307}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(TrendAxis, StepsAreNiceForAnyMagnitude) {
    for (double high = 1e-6; high < 1e9; high *= 3.7) {
        const TrendRange range = NiceRange(-high / 3, high);
        EXPECT_TRUE(IsNiceStep(range.step)) << high << " step " << range.step;
        const double intervals = (range.high - range.low) / range.step;
        EXPECT_NEAR(intervals, std::round(intervals), 1e-6) << high;
        EXPECT_GE(intervals, 2.0) << high;
        EXPECT_LE(intervals, 7.0) << high;
    }
}

namespace {

const QColor kLine(255, 0, 255);
const QColor kPlaceholder(0, 160, 0);

// Pixels of the given colour, allowing for antialiased edges.
std::vector<QPoint> PixelsLike(const QImage& image, const QColor& colour) {
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 70 &&
                std::abs(pixel.green() - colour.green()) < 70 &&
                std::abs(pixel.blue() - colour.blue()) < 70)
                found.push_back({x, y});
        }
    }
    return found;
}

} // namespace

// The line takes the palette's highlight, runs where its samples are in time and value, and
// goes with Clear, which brings the empty-state text back.
TEST(TrendPlot, DrawsTheSamplesAndForgetsThemOnClear) {
    TrendView view;
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, kLine);
    palette.setColor(QPalette::PlaceholderText, kPlaceholder);
    view.setPalette(palette);
    view.resize(360, 200);

    EXPECT_TRUE(PixelsLike(view.grab().toImage(), kLine).empty());
    EXPECT_FALSE(PixelsLike(view.grab().toImage(), kPlaceholder).empty());

    // One minute of a rising speed, at the end of a five-minute window.
    for (qint64 ms = 0; ms <= 60'000; ms += 250)
        view.AddSample(1'000'000 + ms, static_cast<double>(ms) / 60.0);
    const QImage image = view.grab().toImage();
    const std::vector<QPoint> line = PixelsLike(image, kLine);
    ASSERT_GT(line.size(), 50u);
    EXPECT_TRUE(PixelsLike(image, kPlaceholder).empty());
    const auto [left, right] = std::minmax_element(
        line.begin(), line.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    // The newest fifth of the window: the right part of the plot only.
    EXPECT_GT(left->x(), image.width() * 3 / 5);
    EXPECT_GT(right->x(), image.width() * 9 / 10);
    // Rising: the newest point stands well above the oldest.
    EXPECT_LT(right->y(), left->y() - image.height() / 3);

    view.Clear();
    EXPECT_TRUE(PixelsLike(view.grab().toImage(), kLine).empty());
    EXPECT_FALSE(PixelsLike(view.grab().toImage(), kPlaceholder).empty());
}

// A sample that leaves the axes as they were repaints the plot's frame alone, and the window
// then shows what a whole repaint shows; one that moves the axes repaints the labels too.
TEST(TrendPlot, ASampleWithinTheAxesRepaintsTheFrameAloneAndShowsTheSame) {
    QWidget window;
    window.resize(420, 260);
    auto* view = new TrendView(&window);
    view->setGeometry(10, 10, 400, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QRect painted;
    struct Recorder : QObject {
        QRect* painted;
        explicit Recorder(QRect* p) : painted(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                *painted |= static_cast<QPaintEvent*>(event)->rect();
            return false;
        }
    } recorder(&painted);
    view->installEventFilter(&recorder);
    // What the window shows of the view, against a fresh paint of all of it.
    const auto showsAsFreshlyPainted = [&] {
        const QImage shown =
            window.screen()
                ->grabWindow(window.winId(), view->x(), view->y(), view->width(), view->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        return shown == view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    qint64 ms = 1'000'000;
    const auto add = [&](double value) {
        painted = QRect();
        view->AddSample(ms += 250, value);
        QCoreApplication::processEvents();
    };
    add(500.0);
    add(600.0);
    EXPECT_TRUE(showsAsFreshlyPainted());
    const QRect whole = view->rect();
    // At 250 ms a sample, about three samples fall within the time one pixel stands for: those
    // repaint the line's new end alone, the others the frame, as the line moves left.
    int endsAlone = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        add(550.0 + 40.0 * std::sin(i));
        EXPECT_FALSE(painted.isEmpty());
        EXPECT_LT(painted.width(), whole.width()) << "the labels were painted again";
        if (painted.width() < whole.width() / 8) {
            ++endsAlone;
            EXPECT_GE(painted.right(), whole.width() - 30) << "not the line's end";
        }
        EXPECT_TRUE(showsAsFreshlyPainted());
    }
    EXPECT_GE(endsAlone, 4);
    add(5000.0); // the axis grows: new tick labels
    EXPECT_EQ(painted, whole);
    EXPECT_TRUE(showsAsFreshlyPainted());
}

// The grid is drawn once for its axes and copied at each sample; a new palette (a dark desktop)
// or size draws it again, so the plot shows what a new one shows.
TEST(TrendPlot, TheGridFollowsANewPaletteAndSize) {
    const auto withSamples = [](TrendView& view) {
        view.resize(360, 200);
        for (qint64 ms = 0; ms <= 20'000; ms += 250)
            view.AddSample(1'000'000 + ms, std::sin(static_cast<double>(ms) / 3'000.0));
    };
    TrendView shown;
    withSamples(shown);
    shown.grab();
    QPalette dark = shown.palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 40));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Mid, Qt::red);
    shown.setPalette(dark);
    TrendView fresh;
    fresh.setPalette(dark);
    withSamples(fresh);
    EXPECT_EQ(shown.grab().toImage(), fresh.grab().toImage());

    shown.resize(300, 240);
    fresh.resize(300, 240);
    EXPECT_EQ(shown.grab().toImage(), fresh.grab().toImage());
}

// A long run drawn strip by strip has the pixels of the run drawn whole, whatever its shape and
// the scaling: the strips meet between and on samples, over repeated ones, and across segments
// wider than a strip.
TEST(TrendPlot, ARunDrawnInStripsLooksAsDrawnWhole) {
    struct Shape {
        const char* name;
        double spacing;
        std::function<double(int)> y;
    };
    const Shape shapes[] = {
        {"zigzag", 0.5, [](int i) { return i % 2 ? 20.0 : 180.0; }},
        {"sine", 0.5, [](int i) { return 100.0 + 80.0 * std::sin(i / 7.0); }},
        {"steps", 0.5, [](int i) { return 40.0 + (i / 23 % 3) * 50.0; }},
        {"flat", 0.5, [](int) { return 100.0; }},
        {"sparse", 23.0, [](int i) { return 100.0 + 80.0 * std::sin(i); }},
    };
    const QRect clip(8, 8, 304, 194);
    for (const qreal scale : {1.0, 2.0}) {
        for (const Shape& shape : shapes) {
            QPolygonF points;
            for (int i = 0; i < 300 && 10.0 + i * shape.spacing < 330.0; ++i) {
                points << QPointF(10.0 + i * shape.spacing, shape.y(i));
                if (i % 50 == 0)
                    points << points.back();
            }
            const auto draw = [&](bool inStrips) {
                QImage image(QSize(320, 210) * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setClipRect(clip);
                painter.setRenderHint(QPainter::Antialiasing);
                QPen pen(Qt::blue, 2.0);
                pen.setCosmetic(true);
                pen.setCapStyle(Qt::RoundCap);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                if (inStrips)
                    DrawPolylineInStrips(painter, points, clip, 16);
                else
                    painter.drawPolyline(points);
                return image;
            };
            EXPECT_EQ(draw(true), draw(false)) << shape.name << " at " << scale;
        }
    }
}

namespace {
// The first pixel where the two differ by more than `tolerance` in a channel ("" for none).
std::string FirstApart(const QImage& a, const QImage& b, int tolerance) {
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > tolerance ||
                std::abs(p.green() - q.green()) > tolerance ||
                std::abs(p.blue() - q.blue()) > tolerance)
                return QStringLiteral("%1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(p.name(), q.name())
                    .toStdString();
        }
    }
    return "";
}
} // namespace

// The line's picture moves with time by whole pixels and only its new end and its old start are
// drawn again; at every step it looks as a plot drawn afresh from the same samples (but for the
// rounding of antialiased edges, which falls a little differently where a stroke lies on other
// coordinates): over a
// window that fills and then slides, uneven intervals, gaps of unknown values, a lone value and
// a pause. At scale 1, and again at scale 2.
TEST(TrendPlot, TheLineMovingWithTimeLooksAsDrawnAfresh) {
    const QSize size(360, 200);
    TrendView moving;
    moving.resize(size);
    const auto value = [](int i) {
        // Within fixed bounds that recur, so the axes stay and the picture moves.
        if (i % 80 == 0)
            return i % 160 == 0 ? 100.0 : 900.0;
        if (i % 300 > 290)
            return std::numeric_limits<double>::quiet_NaN();
        if (i % 300 == 289)
            return 500.0; // alone between two gaps
        return 500.0 + 350.0 * std::sin(i / 9.0) * std::cos(i / 31.0);
    };
    qint64 ms = 1'000'000;
    int checked = 0;
    for (int i = 0; i < 2600; ++i) {
        ms += i == 1500 ? 40'000 : 250 + (i % 7) * 37; // a pause of 40 s once
        moving.AddSample(ms, value(i));
        const QImage shown = moving.grab().toImage();
        if (i % 97 != 0 && i != 1500 && i != 1501)
            continue;
        TrendView fresh;
        fresh.resize(size);
        for (const TrendSample& sample : moving.Series().Samples())
            fresh.AddSample(sample.ms, sample.value);
        EXPECT_EQ(FirstApart(shown, fresh.grab().toImage(), 16), "") << "sample " << i;
        ++checked;
    }
    EXPECT_GT(checked, 25);
}

TEST(TrendPlot, TheLineMovingWithTimeLooksAsDrawnAfreshAtScale2) {
    test::RunScaled(QStringLiteral("TrendPlot.TheLineMovingWithTimeLooksAsDrawnAfresh"), 2);
}
