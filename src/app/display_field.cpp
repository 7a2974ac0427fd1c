/*
 * Draws a widget that looks like a read-only line edit without being one: the style draws a sunken
 * frame panel, and a one-line QTextLayout draws the text inside the style's line-edit contents
 * rectangle. setText only stores the text, marks the layout stale and schedules a repaint;
 * paintEvent lays the text out again only while laidOut_ is false. The panel is kept as a pixmap
 * and redrawn only when its key of size, scale, state, palette, frame width and style changes. The
 * first field made installs an accessibility factory that presents every field as read-only
 * editable text.
 */
#include "app/display_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLine>
#include <cmath>

namespace q720 {

namespace {

// The margins a line edit keeps around its text inside the style's contents rectangle.
constexpr int kHorizontalMargin = 2;

// sizeHint and paintEvent both build their option here, so the size asked for and the panel drawn
// agree on frame width and state.
QStyleOptionFrame PanelOption(const QWidget& field) {
    // As a read-only line edit with a frame describes itself to the style.
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.contentsRect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

class DisplayFieldAccessible : public QAccessibleWidget {
public:
    explicit DisplayFieldAccessible(QWidget* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    // Only the Value text is the field's own text; every other kind comes from QAccessibleWidget
    // unchanged.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return static_cast<const DisplayField*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

// Qt asks each installed factory with an object's class name; null for any other class leaves it
// to other factories. The name must match the meta-object's name, namespace included.
QAccessibleInterface* AccessibleFor(const QString& className, QObject* object) {
    if (className == QLatin1String("q720::DisplayField") && object && object->isWidgetType())
        return new DisplayFieldAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

DisplayField::DisplayField(QWidget* parent) : QWidget(parent) {
    // A function-local static installs the factory once per process, at the first field made,
    // however many fields follow.
    static const bool accessible = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout_.setCacheEnabled(true);
}

void DisplayField::setText(const QString& text) {
    // An unchanged text returns early, so it sends neither a repaint nor an accessibility value
    // event.
    if (text == text_)
        return;
    text_ = text;
    laidOut_ = false;
    update();
    QAccessibleValueChangeEvent event(this, text_);
    QAccessible::updateAccessibility(&event);
}

QSize DisplayField::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    QStyleOptionFrame option = PanelOption(*this);
    // Room for 17 'x' advances plus both margins, and one font height plus 2; with a 7-pixel 'x'
    // and a 16-pixel height that is 123 by 18, which sizeFromContents then grows by the style's
    // frame.
    const QSize contents(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                         metrics.height() + 2);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
}

void DisplayField::changeEvent(QEvent* event) {
    // Font and direction change the glyphs and their order, so the next paint must lay the text
    // out again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        laidOut_ = false;
    QWidget::changeEvent(event);
}

void DisplayField::Layout() {
    // As a line edit lays out its one line.
    layout_.setText(text_);
    layout_.setFont(font());
    QTextOption option = layout_.textOption();
    option.setTextDirection(layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.beginLayout();
    // A line given no width is not wrapped, so the whole text stays on this one line.
    layout_.createLine();
    layout_.endLayout();
    laidOut_ = true;
}

void DisplayField::PaintPanel(QPainter& painter, const QStyleOptionFrame& option) {
    // The panel is the same at each paint of one size and look: its rounded, antialiased frame
    // is drawn once into a picture and copied, where a copy falls on the same pixels.
    const qreal scale = devicePixelRatioF();
    // A fractional device pixel ratio, or an empty rectangle, is drawn through the style at each
    // paint, because a copied pixmap would not land on the same pixels.
    if (scale != std::floor(scale) || option.rect.isEmpty()) {
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        return;
    }
    // The style's address is part of the key, so a change of style draws the panel again.
    const QString key = QStringLiteral("%1x%2@%3:%4:%5:%6:%7")
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(scale)
                            .arg(static_cast<int>(option.state))
                            .arg(option.palette.cacheKey())
                            .arg(option.lineWidth)
                            .arg(reinterpret_cast<quintptr>(style()));
    if (key != panelKey_) {
        // The pixmap is in device pixels: a 200 by 24 rectangle at scale 2 needs 400 by 48, and
        // the ratio makes it draw back at 200 by 24.
        panel_ = QPixmap(option.rect.size() * scale);
        panel_.setDevicePixelRatio(scale);
        panel_.fill(Qt::transparent);
        QStyleOptionFrame at = option;
        // The panel is drawn at the pixmap's origin, then placed at the rectangle's corner by
        // drawPixmap.
        at.rect.moveTopLeft(QPoint(0, 0));
        QPainter drawing(&panel_);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &at, &drawing, this);
        panelKey_ = key;
    }
    painter.drawPixmap(option.rect.topLeft(), panel_);
}

void DisplayField::paintEvent(QPaintEvent*) {
    if (!laidOut_)
        Layout();
    QPainter painter(this);
    const QPalette& colours = palette();
    const QStyleOptionFrame option = PanelOption(*this);
    PaintPanel(painter, option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    painter.setClipRect(contents);

    const QFontMetrics metrics = fontMetrics();
    // At least one font height, so an empty or short text still gets a full line.
    const int height = std::max(metrics.boundingRect(text_).height(), metrics.height());
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    const QRect line(contents.x() + kHorizontalMargin, top,
                     contents.width() - 2 * kHorizontalMargin, height);
    // Left aligned: the text starts at the line's left edge whether or not it fits, as a line
    // edit with its cursor at the start shows it.
    const QTextLine textLine = layout_.lineAt(0);
    const int ascent = qRound(textLine.ascent());
    // Moves the layout by the difference between its line ascent and the font's ascent, so the
    // baseline sits where the font metrics put it.
    const QPoint at = line.topLeft() - QPoint(0, ascent - metrics.ascent());
    painter.setPen(colours.text().color());
    // Passing the contents rectangle as the clip keeps text that does not fit from drawing over
    // the frame.
    layout_.draw(&painter, at, {}, contents);
}

} // namespace q720
