// The program on a dark and on a high-contrast desktop: what it paints itself stays legible,
// and the report stays black on white.
#include "app_fixture.h"

#include "app/desktop_palettes.h"
#include "app/display_field.h"
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/measure_view.h"
#include "app/trend_view.h"
#include "dialogs/colour_contrast.h"
#include "dialogs/differences_dialog.h"
#include "entry/parameter_diff.h"
#include "model/document.h"
#include "report/report_printer.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

using namespace q720;
using namespace q720::test;

namespace {

// A light input on a dark window, as some desktops set it: a field drawn on the window's colour
// must take the window's text colour too.
QPalette LightInputsOnDarkWindow() {
    QPalette palette = DarkDesktopPalette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    return palette;
}

struct NamedPalette {
    const char* id;
    QPalette (*make)();
};
void PrintTo(const NamedPalette& palette, std::ostream* out) {
    *out << palette.id;
}
const NamedPalette kPalettes[] = {
    {"Dark", &DarkDesktopPalette},
    {"HighContrast", &HighContrastPalette},
    {"LightInputsOnDarkWindow", &LightInputsOnDarkWindow},
};

// The desktop's palette for one test, set before the windows are made.
class DesktopPalette {
public:
    explicit DesktopPalette(const QPalette& palette) : usual_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~DesktopPalette() {
        QApplication::setPalette(usual_);
        QCoreApplication::processEvents();
    }

private:
    QPalette usual_;
};

QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How far what `with` adds to `without` (a text, a line) stands out from what lies behind it
// there: the commonest colour of `without` where the two differ is the ground, and the added
// pixel farthest from it the ink (the rest is its antialiased edge). 0 when nothing was added.
double AddedContrast(const QImage& with, const QImage& without) {
    if (with.size() != without.size())
        return 0.0;
    QHash<QRgb, int> grounds;
    std::vector<QRgb> added;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++grounds[without.pixel(x, y)];
                added.push_back(with.pixel(x, y));
            }
    if (added.empty())
        return 0.0;
    QRgb ground = 0;
    int most = 0;
    for (auto g = grounds.cbegin(); g != grounds.cend(); ++g)
        if (g.value() > most) {
            most = g.value();
            ground = g.key();
        }
    double best = 1.0;
    for (const QRgb pixel : added)
        best = std::max(best, ContrastRatio(QColor(pixel), QColor(ground)));
    return best;
}

constexpr double kText = 4.5;

// One minute of a speed between 400 and 600, rising or falling, at the same axes.
void FeedTrend(TrendView& trend, bool rising, double offset) {
    trend.Clear();
    for (qint64 ms = 0; ms <= 60'000; ms += 250) {
        const double share = static_cast<double>(ms) / 60'000.0;
        trend.AddSample(1'000'000 + ms, offset + 400.0 + 200.0 * (rising ? share : 1.0 - share));
    }
}

class Palettes : public AppTest {};
class OnEachPalette : public AppTest, public ::testing::WithParamInterface<NamedPalette> {};

} // namespace

TEST(ColourContrast, FollowsWcagAndReachesTheRatioAsked) {
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x2a, 0x82, 0xda), QColor(0x2a, 0x2a, 0x2a)), 3.6, 0.05);
    const QColor blue(0x2a, 0x82, 0xda);
    for (const QColor ground : {QColor(0x2a, 0x2a, 0x2a), QColor(Qt::white)}) {
        const QColor readable = ReadableAgainst(blue, ground, 4.5);
        EXPECT_GE(ContrastRatio(readable, ground), 4.5) << ground.name().toStdString();
        EXPECT_LT(ContrastRatio(readable, ground), 4.7) << "no farther from the wanted colour";
    }
    EXPECT_EQ(ReadableAgainst(blue, Qt::black, 4.5), blue);
}

// The measure fields, the trend's line and labels, and the transmit and receive lights when lit
// stand out from what lies behind them as text must.
TEST_P(OnEachPalette, TheMeasureViewAndTheLightsStayLegible) {
    DesktopPalette desktop(GetParam().make());
    ASSERT_TRUE(Start());
    CQX1720_FormView& view = Frame().View();

    CDeviceInfo& info = Doc().DeviceInfo();
    info.actualValue = 1500.0;
    info.analogOutputPercent = 12.5;
    info.relayBits = 1;
    info.statusBytes = {0xff, 0xff, 0xff, 0xff};
    for (const MeasureField field : {MeasureField::ActualValue, MeasureField::Relay1}) {
        DisplayField& control = *view.FieldControl(field);
        view.OnUpdate(CQX1720_FormView::ClearMeasureData);
        const QImage empty = Grab(control);
        view.OnUpdate(CQX1720_FormView::ShowMeasureData);
        ASSERT_FALSE(control.text().isEmpty());
        EXPECT_GE(AddedContrast(Grab(control), empty), kText) << control.text().toStdString();
    }

    auto* trend = view.findChild<TrendView*>(QStringLiteral("actualValueTrend"));
    ASSERT_NE(trend, nullptr);
    // The line: rising against falling, at the same axes and labels.
    FeedTrend(*trend, true, 0.0);
    const QImage rising = Grab(*trend);
    FeedTrend(*trend, false, 0.0);
    EXPECT_GE(AddedContrast(rising, Grab(*trend)), kText) << "line";
    // The value labels: 400 to 600 against 700 to 900, as wide and at the same places.
    FeedTrend(*trend, true, 300.0);
    EXPECT_GE(AddedContrast(rising, Grab(*trend)), kText) << "labels";

    CMainStatusBar& bar = Frame().StatusBar();
    for (const int pane : {CMainStatusBar::Transmit, CMainStatusBar::Receive}) {
        auto* light = bar.findChild<QLabel*>(QStringLiteral("pane%1").arg(pane));
        ASSERT_NE(light, nullptr);
        bar.SetTransmit(false);
        bar.SetReceive(false);
        const QImage out = Grab(*light);
        (pane == CMainStatusBar::Transmit ? bar.SetTransmit(true) : bar.SetReceive(true));
        EXPECT_GE(AddedContrast(Grab(*light), out), kText) << "light " << pane;
    }
}

// The Differences window's check boxes, checked or not, stand out from the rows they stand in.
TEST_P(OnEachPalette, TheDifferencesChecksStandOut) {
    DesktopPalette desktop(GetParam().make());
    CConfig before, read;
    read.machineFactor = 42.0;
    read.limitLow[1] = 450.0;
    DifferencesDialog window;
    window.SetDifferences(CompareParameters(before, read), QStringLiteral("plant.qxc"));
    window.show();
    QTreeWidget& list = *window.List();
    list.clearSelection();
    list.setCurrentItem(nullptr);
    const QImage rows = list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette& colours = list.palette();
    for (int row = 0; row < 2; ++row) {
        const QColor ground = colours.color(row == 0 ? QPalette::Base : QPalette::AlternateBase);
        // The box lies before the label: between the row's start and its text's.
        const QRect cell = list.visualItemRect(list.topLevelItem(row));
        const int boxEnd = cell.left() + list.style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
        double best = 1.0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x < boxEnd; ++x)
                best = std::max(best, ContrastRatio(QColor(rows.pixel(x, y)), ground));
        EXPECT_GE(best, 3.0) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnEachPalette, ::testing::ValuesIn(kPalettes),
                         [](const ::testing::TestParamInfo<NamedPalette>& info) {
                             return std::string(info.param.id);
                         });

namespace {

// The page's commonest colour and the darkest of the rest.
struct PageLook {
    QColor page;
    QColor darkest;
};

PageLook LookOf(const QImage& image) {
    QHash<QRgb, int> counts;
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ++counts[pixel];
            if (qGray(pixel) < qGray(darkest))
                darkest = pixel;
        }
    QRgb page = 0;
    int most = 0;
    for (auto c = counts.cbegin(); c != counts.cend(); ++c)
        if (c.value() > most) {
            most = c.value();
            page = c.key();
        }
    return {QColor(page), QColor(darkest)};
}

} // namespace

// The report takes nothing of the desktop's palette: printed, exported and previewed on a dark
// desktop it is black text on a white page.
TEST_F(Palettes, TheReportStaysBlackOnWhite) {
    DesktopPalette desktop(DarkDesktopPalette());
    ASSERT_TRUE(Start());
    const ReportData data = ReportDataOf(Doc(), QDateTime::currentDateTime());

    // The PDF, as a reader shows it.
    const QString pdf = dir.Path(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(WriteReportPdf(pdf, data, DefaultReportPage(), &error)) << error.toStdString();
    const QString png = dir.Path(QStringLiteral("report"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), pdf, png});
    ASSERT_TRUE(render.waitForFinished(30000) && render.exitCode() == 0);
    const PageLook printed = LookOf(QImage(png + QStringLiteral(".png")));
    EXPECT_EQ(printed.page, QColor(Qt::white));
    EXPECT_LT(RelativeLuminance(printed.darkest), 0.02);

    // The preview: the page within the window's dark surroundings.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                     [&data](QPrinter* device) { PrintReport(*device, data, nullptr); });
    preview.resize(500, 700);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.fitInView();
    QImage shown = Grab(preview);
    // The page: the white part's bounds.
    QRect page;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 255, 255))
                page |= QRect(x, y, 1, 1);
    ASSERT_GT(page.width(), shown.width() / 3);
    const PageLook previewed = LookOf(shown.copy(page));
    EXPECT_EQ(previewed.page, QColor(Qt::white));
    EXPECT_LT(RelativeLuminance(previewed.darkest), 0.05);
}
