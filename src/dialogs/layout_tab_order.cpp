/*
 * Walks a widget's layout tree depth-first, records its focusable widgets in on-screen order and
 * chains them with QWidget::setTabOrder. Collect picks the walk for each layout's kind, and
 * CollectItem descends into nested layouts and into a widget's own layout after the widget itself.
 * The grid and form walkers fix the order within their cells. A grid opts into column-first order
 * through a dynamic property that TabDownColumns sets and CollectGrid reads, so that call must
 * come before SetLayoutTabOrder.
 */
#include "dialogs/layout_tab_order.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace q720 {

namespace {

// Dynamic property name written by TabDownColumns and read by CollectGrid.
constexpr char kDownColumns[] = "q720TabDownColumns";

void Collect(QLayout* layout, std::vector<QWidget*>& order);

void CollectItem(QLayoutItem* item, std::vector<QWidget*>& order) {
    if (!item)
        return;
    if (QLayout* inner = item->layout()) {
        Collect(inner, order);
        return;
    }
    QWidget* widget = item->widget();
    if (!widget)
        return;
    QLayout* own = widget->layout();
    // A button box hands its focus to its first button: its buttons stand in its own layout.
    if (widget->focusPolicy() != Qt::NoFocus && !(own && widget->focusProxy()))
        order.push_back(widget);
    // Children follow the container's own entry, if it has one, so they take the container's place
    // in the chain.
    if (own)
        Collect(own, order);
}

void CollectGrid(QGridLayout* grid, std::vector<QWidget*>& order) {
    struct Cell {
        int row, column, index;
    };
    std::vector<Cell> cells;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // Only the top-left cell counts; a span does not move an item.
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        cells.push_back({row, column, i});
    }
    const bool downColumns = grid->property(kDownColumns).toBool();
    // Stable, so items sharing a cell keep their layout order. Example: items at (0,1), (1,0),
    // (0,0) go (0,0), (0,1), (1,0) by rows and (0,0), (1,0), (0,1) down columns.
    std::stable_sort(cells.begin(), cells.end(), [downColumns](const Cell& a, const Cell& b) {
        if (downColumns)
            return a.column != b.column ? a.column < b.column : a.row < b.row;
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Cell& cell : cells)
        CollectItem(grid->itemAt(cell.index), order);
}

void CollectForm(QFormLayout* form, std::vector<QWidget*>& order) {
    for (int row = 0; row < form->rowCount(); ++row)
        for (auto role :
             {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
            CollectItem(form->itemAt(row, role), order);
}

void Collect(QLayout* layout, std::vector<QWidget*>& order) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        CollectGrid(grid, order);
        return;
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        CollectForm(form, order);
        return;
    }
    auto* box = qobject_cast<QBoxLayout*>(layout);
    const bool backwards = box && (box->direction() == QBoxLayout::RightToLeft ||
                                   box->direction() == QBoxLayout::BottomToTop);
    const int count = layout->count();
    for (int i = 0; i < count; ++i)
        CollectItem(layout->itemAt(backwards ? count - 1 - i : i), order);
}

} // namespace

void SetLayoutTabOrder(QWidget* dialog) {
    if (!dialog->layout())
        return;
    std::vector<QWidget*> order;
    Collect(dialog->layout(), order);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TabDownColumns(QGridLayout* grid) {
    grid->setProperty(kDownColumns, true);
}

} // namespace q720
