/*
 * Renders an SVG file into pixmaps on demand through a custom QIconEngine and caches each result
 * by size, mode and window colour. On a light window the file is rendered as it is. On a dark one
 * its stroke colours and its ink fills are first rewritten to the nearest colour that meets the
 * contrast ratio against that window. Icon modes other than Normal are derived from the normal
 * pixmap by the application style.
 */
#include "app/svg_icon.h"

#include "dialogs/colour_contrast.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <optional>

namespace q720 {

namespace {

// The images are drawn for a light window, in a dark ink. On a dark one their lines (and the ink
// wherever it is used) would vanish: they take the colour nearest to theirs that stands out
// from that window.
constexpr char kInk[] = "#2b3a4a";
// The minimum contrast ratio passed to ReadableAgainst for each rewritten colour.
constexpr double kLineContrast = 4.5;

QByteArray ReadableOn(const QColor& window, const QByteArray& svg) {
    // Matches stroke="" or stroke="#hex" with 3 to 6 hex digits, and fill only when it is exactly
    // the ink. Named strokes such as "none" and other fills are left alone.
    static const QRegularExpression line(
        QStringLiteral("(stroke=\"|fill=\"%1)(#[0-9a-fA-F]{3,6})?\"").arg(QLatin1String(kInk)));
    const QString text = QString::fromUtf8(svg);
    QString out;
    qsizetype from = 0;
    for (auto match = line.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // An empty second capture (stroke="" or the ink fill) starts from the ink colour.
        const QString colour = m.captured(2).isEmpty() ? QLatin1String(kInk) : m.captured(2);
        const QString attribute = m.captured(1).startsWith(QLatin1String("fill"))
                                      ? QStringLiteral("fill")
                                      : QStringLiteral("stroke");
        // Text between matches is copied unchanged, and each matched attribute is replaced by the
        // readable colour's #rrggbb name.
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QStringLiteral("%1=\"%2\"")
                   .arg(attribute, ReadableAgainst(QColor(colour), window, kLineContrast).name());
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : path_(std::move(path)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        const bool dark = IsDarkGround(window);
        // Every light window shares 0 in the key, so light palettes reuse the same pixmaps. Each
        // dark window colour gets its own drawings.
        const Key key{size.width(), size.height(), mode, dark ? window.rgba() : 0};
        if (const auto found = drawn_.constFind(key); found != drawn_.cend())
            return *found;
        QPixmap pixmap = Draw(size, dark ? std::optional<QColor>(window) : std::nullopt);
        // Disabled, active and selected images are made from the normal one by the style, as
        // for any icon with one image.
        if (!pixmap.isNull() && mode != QIcon::Normal)
            if (const auto* application =
                    qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                pixmap = application->style()->generatedIconPixmap(mode, pixmap, &option);
            }
        // Null pixmaps are cached as well, so an unreadable file is not parsed again for the same
        // key.
        drawn_.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize size = rect.size();
        // On a 2x device a 16x16 rect asks for a 32x32 pixmap, which drawPixmap scales back into
        // the rect.
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The size may be smaller than asked for: a 200x100 image asked for at 32x32 comes back
        // 32x16.
        return pixmap(size, mode, state).size();
    }

    QIconEngine* clone() const override { return new SvgIconEngine(path_); }
    QString key() const override { return QStringLiteral("q720-svg"); }
    // Always false, so a missing or invalid file still gives a non-null icon whose pixmaps are
    // null.
    bool isNull() override { return false; }

private:
    struct Key {
        int width;
        int height;
        int mode;
        QRgb darkWindow; // 0 on a light one
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.width, key.height, key.mode, key.darkWindow);
    }

    QPixmap Draw(const QSize& size, const std::optional<QColor>& darkWindow) const {
        QSvgRenderer renderer;
        if (!darkWindow) {
            renderer.load(path_);
        } else {
            QFile file(path_);
            // If the file cannot be opened, nothing is loaded, and the invalid renderer below
            // yields an empty pixmap.
            if (file.open(QIODevice::ReadOnly))
                renderer.load(ReadableOn(*darkWindow, file.readAll()));
        }
        if (!renderer.isValid())
            return {};
        QSize drawn = renderer.defaultSize();
        // An SVG with no default size stays null, and isEmpty then rejects it.
        if (!drawn.isNull())
            drawn.scale(size, Qt::KeepAspectRatio);
        if (drawn.isEmpty())
            return {};
        QPixmap pixmap(drawn);
        // Transparent first, so the parts the SVG leaves unpainted show the background.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        return pixmap;
    }

    QString path_;
    QHash<Key, QPixmap> drawn_;
};

} // namespace

QIcon SvgIcon(const QString& path) {
    return QIcon(new SvgIconEngine(path));
}

} // namespace q720
