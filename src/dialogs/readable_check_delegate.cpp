/*
 * Lets the style draw each item. Then, only for items with a check state on a dark ground, it
 * draws a one-pixel outline around the check indicator.
 */
#include "dialogs/readable_check_delegate.h"

#include "dialogs/colour_contrast.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace q720 {

void ReadableCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // Items without a check state keep the style's drawing.
    if (!index.data(Qt::CheckStateRole).isValid())
        return;
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool alternate = item.features & QStyleOptionViewItem::Alternate;
    // A selected item lies on Highlight, an alternating row on AlternateBase, and any other item
    // on Base.
    const QColor ground = option.palette.color(selected    ? QPalette::Highlight
                                               : alternate ? QPalette::AlternateBase
                                                           : QPalette::Base);
    if (!IsDarkGround(ground))
        return;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, widget);
    if (!box.isValid())
        return;
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // The mean of ground and text is taken channel by channel. For example, a ground of (0,0,0)
    // and text of (255,255,255) give (127,127,127), which ReadableAgainst then works on with a
    // ratio of 3.0.
    const QColor halfway((ground.red() + text.red()) / 2, (ground.green() + text.green()) / 2,
                         (ground.blue() + text.blue()) / 2);
    // Shapes read well from 3:1.
    painter->save();
    // A width-0 pen with antialiasing off draws one crisp pixel.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(ReadableAgainst(halfway, ground, 3.0), 0));
    painter->setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so the outline's right and bottom edges stay inside the
    // box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->restore();
}

} // namespace q720
