#include "app/svg_icon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace q720 {

namespace {

class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : path_(std::move(path)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        const Key key{size.width(), size.height(), mode};
        if (const auto found = drawn_.constFind(key); found != drawn_.cend())
            return *found;
        QPixmap pixmap = Draw(size);
        // Disabled, active and selected images are made from the normal one by the style, as
        // for any icon with one image.
        if (!pixmap.isNull() && mode != QIcon::Normal)
            if (const auto* application =
                    qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                pixmap = application->style()->generatedIconPixmap(mode, pixmap, &option);
            }
        drawn_.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }

    QIconEngine* clone() const override { return new SvgIconEngine(path_); }
    QString key() const override { return QStringLiteral("q720-svg"); }
    bool isNull() override { return false; }

private:
    struct Key {
        int width;
        int height;
        int mode;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.width, key.height, key.mode);
    }

    QPixmap Draw(const QSize& size) const {
        QSvgRenderer renderer(path_);
        if (!renderer.isValid())
            return {};
        QSize drawn = renderer.defaultSize();
        if (!drawn.isNull())
            drawn.scale(size, Qt::KeepAspectRatio);
        if (drawn.isEmpty())
            return {};
        QPixmap pixmap(drawn);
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
