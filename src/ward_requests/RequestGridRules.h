#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The medicine and supply request grids work one way: one item per row, typed through an editor laid
// over the current cell, a length and a digits-only flag per column, columns the editor skips, and a
// numbered input row appended below a complete last row. The rules of their rows live here, widget-free;
// what tells the two grids apart is a RequestGridSettings.
namespace ward_requests {

// The columns both grids have in the same place.
enum RequestCol : int {
    colNumber = 0,
    colCode = 1,
    colDescription = 2,
    colDosage = 3, // Frequency in the supply grid
    colQuantity = 4,
    colAmount = 5,
    colRemarks = 6,
    colMark = 7, // hidden: "0" for an item found by the look-up (the supply grid: the request kind)
    colOutPatientPrice = 8, // the supply grid only, hidden: the item's out-patient unit price
};

// What one request grid is made of.
struct RequestGridSettings {
    int Cols = 8;
    QString FormatString;
    std::vector<int> MaxLen;      // the editor's maximum length per column; 0: none
    std::vector<int> NumericCols; // columns that take digits, "." and "/" only
    int LoadSkippedEntry = 3;     // the entry of the skipped columns that Load sets to the Amount column
    std::vector<int> RequiredCols; // the cells a complete row has filled (blanks count as filled)
    bool FreeItems = false;        // a row coded exactly "00" is an item typed by hand, skipping nothing
    int QualifiedLastCol = 7;      // a row with text in any column from Code up to this one has entries
    bool DuplicateSkipsCurrentRow = false; // the duplicate test leaves the current row out
    QString StockLocation;                 // the stock location of the grid's items
    int AmountWidth = 0;                   // twips
    int RemarksExtraWidth = 0;             // twips added to Remarks' twice-the-Quantity width
    std::vector<int> NotEditedCols;        // the row number and the hidden marks never take the editor
    int DeleteClearsToCol = 7;             // Delete on the only row empties Code up to this column
    bool KeyPreview = true;                // F3 deletes a row wherever the focus is (else from the editor and the grid)
    std::vector<int> OutOfSightCols;       // a click or a grid key that lands in one of these narrow columns goes
                                           // on to the nearest column on its left that takes the editor
    std::vector<QString> Prompts;          // the prompt line's text per column; empty: left as it was
    bool DosageSearchMode = false;         // the dosage look-up switches the code search's search mode on
};

// The pharmacy request grid.
const RequestGridSettings& PharmacyGrid();
// The supply request grid: no items typed by hand, the out-patient price in a second hidden column.
const RequestGridSettings& CSRGrid();

// The columns the editor skips on rows not typed by hand; an unset entry holds 0, the row number.
using SkippedColumns = std::array<int, 6>;

// A Code cell that is exactly "00" (no blanks): a free item typed by hand.
bool IsFreeItemCode(const QString& codeCell);

// Whether the editor skips the column on a row with that Code cell.
bool ExemptColumn(const QString& codeCell, int col, const SkippedColumns& skipped, const RequestGridSettings& s);

// A row is complete when its required cells hold text and its item is known: found by the look-up
// (`itemFound`) or, where the grid has them, typed by hand under the code "00". A code that was never
// found holds no item, so such a row is never requested.
bool CompleteRow(const QStringList& cells, const RequestGridSettings& s, bool itemFound);

// Whether the row has any entry (trimmed text in a column from Code to the last that counts).
bool QualifiedRow(const QStringList& cells, const RequestGridSettings& s);

// Whether the code (trimmed, case kept) stands on another row: `codes` are the Code cells of the data
// rows from the first; the row being entered (the last) is not compared, nor, where the grid says so,
// the current one (rows counted from 1).
bool CodeOnAnotherRow(const QStringList& codes, const QString& code, int currentRow, const RequestGridSettings& s);

// The moves of the editor's keys over the columns of one row; `exempt` tells the skipped columns.
// Home: the nearest column to the left that is not skipped, column 1 at the most.
int HomeColumn(int col, const std::function<bool(int)>& exempt);
// End: the nearest column to the right that is not skipped, up to the grid's column count less 3; the
// column stays when there is none.
int EndColumn(int col, int cols, const std::function<bool(int)>& exempt);
// After an Enter: the nearest column to the right that is not skipped; the column stays when there is none.
int NextColumn(int col, int cols, const std::function<bool(int)>& exempt);

// The key filter of the numeric columns: Backspace, ".", "/" and the digits pass; every other key is 0.
int NumericKey(int KeyAscii);

// A number as plain decimal text: 12, 2.5.
QString PlainNumber(double value);

} // namespace ward_requests
