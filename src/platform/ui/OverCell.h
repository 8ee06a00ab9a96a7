#pragma once

#include <QRect>

class QWidget;

namespace ui {

class FlexGrid;

// Where a control laid over the grid's current cell goes: the cell's rectangle (scrolled into view
// first) in the coordinates of `parent`, the control's parent. The entry boxes and the lists laid over
// a grid's cells all place themselves with it, so that they cover the same place.
QRect currentCellIn(FlexGrid& grid, const QWidget& parent);

} // namespace ui
