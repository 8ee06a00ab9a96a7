#pragma once

#include "platform/ui/Color.h"

#include <QPixmap>
#include <QTableWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace db {
class Recordset;
class Value;
}

namespace ui {

// Cell alignment of ColAlignment and CellAlignment.
enum : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // text left, numbers right
};

// SelectionMode.
enum : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

// A row or column outside the grid, or a row that cannot be removed; Number is the original's.
class GridError : public std::runtime_error {
  public:
    GridError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), Number(number), Description(description) {}
    int Number;
    QString Description;
};

// The flex grid: a grid of text cells in which the fixed (title) rows and columns are cells like the
// others, addressed by row and column from 0. Row 0 holds the titles when there is a fixed row.
// The grid is not edited in place: windows lay their own editor over the current cell
// (CellLeft/CellTop/CellWidth/CellHeight). Sizes are in twips.
class FlexGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return rows_; }
    void setRows(int rows);
    int Cols() const { return cols_; }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    // Column width in twips; 0 hides the column. Column -1 sets every column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips); // row -1: every row
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment); // column -1: every column

    // "|<Code |Employee Name": one entry per column, separated by "|"; a leading "<", "^" or ">"
    // aligns the column left, centre or right; the rest is the title in row 0. Widths follow the titles.
    QString FormatString() const { return formatString_; }
    void setFormatString(const QString& format);

    // The current cell. Setting Row or Col also sets RowSel or ColSel and raises LeaveCell, EnterCell and
    // RowColChange, as a click on the cell would.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    int SelectionMode() const { return selectionMode_; }
    void setSelectionMode(int mode);
    // First data row shown at the top.
    int TopRow() const;
    void setTopRow(int row);
    // The cell under the mouse at the last click.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // Place of the current cell inside the grid, in twips (the cell is scrolled into view first).
    int CellLeft();
    int CellTop();
    int CellWidth();
    int CellHeight();
    // The same place in the grid's own pixels, for an editor laid over the cell.
    QRect cellGeometry() { return cellRect(); }

    // Formatting of the current cell. Colours are the original's numbers (ui::bgr).
    int CellBackColor() const;
    void setCellBackColor(int color);
    int CellForeColor() const;
    void setCellForeColor(int color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontUnderline() const;
    void setCellFontUnderline(bool underline);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& picture);

    // Adds a row (at the end, or before row `index`) whose cells, from column 0, are the tab-separated
    // parts of `text`.
    void AddItem(const QString& text, int index = -1);
    // Removes a data row; a fixed row or the last data row cannot be removed. The current row keeps its
    // number (the last row's when it is past the end): removing the current row makes the row that takes
    // its place current. No cell event is raised.
    void RemoveItem(int row);
    // Empties every cell (texts, pictures, formatting); rows, columns and widths stay.
    void Clear();
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);
    void Refresh() { viewport()->update(); }

    // Shows a recordset (DataSource): one column per field after the fixed columns, the field names as
    // titles in row 0, one row per record after the fixed rows. Widths already set stay.
    void bind(const db::Recordset& rs);
    void setDataSource(const db::Recordset& rs) { bind(rs); }
    // Adds rows after the last one, one per record, shown as bind shows them in the columns it made; the
    // current cell stays (a grid without data rows gets its first one current, as bind leaves it).
    void appendRecords(const std::vector<std::vector<db::Value>>& records);
    // Puts records into the data rows from `firstRow` on, which must exist, as bind shows them in the
    // columns it made; the other rows and the current cell stay.
    void refillRecords(int firstRow, const std::vector<std::vector<db::Value>>& records);

    // What a mouse click or double-click on a cell does (also used by tests): the cell becomes current
    // (a fixed cell only sets MouseRow/MouseCol), then Click (and DblClick).
    void userClick(int row, int col);
    void userDblClick(int row, int col);

    // A list's Click follows a move of the current row by the keyboard (arrows, pages, Home, End), as a
    // click on the row would. Off by default: in a grid whose Click marks or edits a cell a walk through
    // the rows must not click each of them.
    void setClickFollowsKeys(bool on) { clickFollowsKeys_ = on; }
    // Enter on a data row raises DblClick, for a list whose rows a double-click opens and whose window
    // gives Enter no other step (a KeyPress handler that takes Enter keeps it). Off by default.
    void setEnterDblClicks(bool on) { enterDblClicks_ = on; }
    // Makes the cell current without LeaveCell and EnterCell (a click that the cell editor refused is
    // taken back).
    void restoreCell(int row, int col) { moveTo(row, col, false); }

  signals:
    void Click();
    void DblClick();
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int Shift);
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void GotFocus();
    void LostFocus();
    void Scroll();
    // After Click's handlers ran for a click on a cell (the cell editor checks where it left the grid).
    void ClickDone();
    // After RemoveItem took the row out (the cell editor follows the rows that moved up).
    void RowRemoved(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    int hr() const { return fixedRows_ > 0 ? 1 : 0; } // rows kept in the column titles
    int hc() const { return fixedCols_ > 0 ? 1 : 0; } // columns kept in the row titles
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    bool moveAlongHiddenColumn(int key);
    void check(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    QTableWidgetItem* cell(int row, int col) const; // nullptr when the cell holds nothing yet
    QTableWidgetItem* makeCell(int row, int col);   // the cell's item, made when missing
    QTableWidgetItem* current() { return makeCell(row_, col_); }
    void styleCell(QTableWidgetItem* it, int row, int col) const;
    void alignCell(QTableWidgetItem* it, int col) const;
    void restructure(int rows, int cols, int fixedRows, int fixedCols);
    // Fills the cells of records shown from `firstRow` (a kept row's cells are refilled or emptied), with
    // the model's signals held by the caller.
    void fillRecords(int firstRow, const std::vector<std::vector<db::Value>>& records);
    void syncView();
    void syncHeaders();
    void moveTo(int row, int col, bool events);
    void onCurrentChanged(int viewRow, int viewCol);
    void applyWidth(int col);
    QRect cellRect(); // the current cell in the grid's pixels

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    int selectionMode_ = flexSelectionFree;
    bool clickFollowsKeys_ = false;
    bool enterDblClicks_ = false;
    bool redraw_ = true;
    bool syncing_ = false;
    bool holding_ = false; // a bind under way: titles, widths and the current cell wait for its end
    QString formatString_;
    std::vector<int> widths_;                  // twips per column, -1: default width
    std::vector<int> alignments_;              // per column
    std::unique_ptr<QTableWidgetItem> corner_; // cell (0, 0) when both a fixed row and column exist
    QWidget* cornerButton_ = nullptr;          // the view's corner, where cell (0, 0) is drawn
};

} // namespace ui
