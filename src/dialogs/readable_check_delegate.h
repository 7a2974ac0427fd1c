#pragma once

#include <QStyledItemDelegate>

namespace q720 {

// Draws a list's check boxes as the style does, and on a dark ground outlines them in a colour
// that stands out: styles such as Fusion outline a box a shade darker than the window, which
// vanishes on a dark or black list. On a light ground it leaves the style's drawing as it is.
class ReadableCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace q720
