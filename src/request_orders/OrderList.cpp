/*
 * Keeps the order list's rows in a grid that always retains at least one data row, so an empty
 * list is a single blank row 1. Removing the only order blanks it, and the next new order reuses
 * it instead of adding a row. A whole grid can also be copied and put back later.
 */
#include "request_orders/OrderList.h"

namespace request_orders {

bool OrdersEmpty(const TextGrid& orders) {
    return orders.TextMatrix(1, ocDept).isEmpty();
}

int NewOrderRow(TextGrid& orders) {
    if (OrdersEmpty(orders))
        return 1;
    orders.AddRow();
    return orders.LastRow();
}

int CountRequests(const TextGrid& orders) {
    if (orders.DataRows() == 1 && orders.TextMatrix(1, ocCode).isEmpty())
        return 0;
    return orders.DataRows();
}

void RemoveOrderRow(TextGrid& orders, int row) {
    if (orders.DataRows() > 1)
        orders.RemoveRow(row);
    else
        orders.blank(row, 1, orders.Cols() - 1);
}

int FindOrder(const TextGrid& orders, const QString& dept, const QString& code) {
    for (int r = 1; r < orders.Rows(); ++r)
        if (orders.TextMatrix(r, ocDept).trimmed() == dept.trimmed() &&
            orders.TextMatrix(r, ocCode).trimmed() == code.trimmed())
            return r;
    return 0;
}

GridCopy CopyGrid(const TextGrid& grid) {
    GridCopy copy{grid.Rows(), grid.Cols(), {}};
    copy.Cells.reserve(static_cast<size_t>(copy.Rows * copy.Cols));
    for (int r = 0; r < copy.Rows; ++r)
        for (int c = 0; c < copy.Cols; ++c)
            copy.Cells.push_back(grid.TextMatrix(r, c));
    return copy;
}

// The row count is matched first, then every cell is written over. Cells lie row after row: with
// 20 columns, row 2, column 3 is cell 2 * 20 + 3 = 43.
void RestoreGrid(TextGrid& grid, const GridCopy& copy) {
    while (grid.Rows() > copy.Rows && grid.DataRows() > 1)
        grid.RemoveRow(grid.LastRow());
    while (grid.Rows() < copy.Rows)
        grid.AddRow();
    for (int r = 0; r < copy.Rows; ++r)
        for (int c = 0; c < copy.Cols && c < grid.Cols(); ++c)
            grid.setTextMatrix(r, c, copy.Cells[static_cast<size_t>(r * copy.Cols + c)]);
}

} // namespace request_orders
