/*
 * Converts the grid's cell rectangle to the parent's coordinates by way of global screen
 * coordinates.
 */
#include "platform/ui/OverCell.h"

#include "platform/ui/FlexGrid.h"

namespace ui {

QRect currentCellIn(FlexGrid& grid, const QWidget& parent) {
    const QRect cell = grid.cellGeometry();
    return QRect(parent.mapFromGlobal(grid.mapToGlobal(cell.topLeft())), cell.size());
}

} // namespace ui
