#pragma once

#include <QString>

namespace request_orders {

// A grid of text cells as the request routines see it: row 0 holds the titles, data rows are 1 and
// up, column 0 is the row-number column. The order list, the profile grids and the department
// request grid are such grids; tests use plain ones.
class TextGrid {
  public:
    virtual ~TextGrid() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void setTextMatrix(int row, int col, const QString& text) = 0;
    // Adds an empty row at the end.
    virtual void AddRow() = 0;
    // Removes a data row (never the last one left).
    virtual void RemoveRow(int row) = 0;

    int DataRows() const { return Rows() - 1; }
    int LastRow() const { return Rows() - 1; }
    // Blanks the cells of a row from one column to another (both included).
    void blank(int row, int fromCol, int toCol) {
        for (int c = fromCol; c <= toCol && c < Cols(); ++c)
            setTextMatrix(row, c, QString());
    }
};

} // namespace request_orders
