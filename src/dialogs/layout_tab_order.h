#pragma once

class QGridLayout;
class QWidget;

namespace q720 {

// Chains Tab through the focusable controls of `dialog` as its layout shows them: box layouts
// in their direction, grids row by row, group boxes and button boxes where they stand. The
// controls are created in the order their rules run, which is not the order on screen. Call
// once the layout is complete; hidden controls keep their place and are passed over.
void SetLayoutTabOrder(QWidget* dialog);

// A grid that lists its items down its columns: Tab goes down each column in turn.
void TabDownColumns(QGridLayout* grid);

} // namespace q720
