#pragma once

#include "platform/text/Money.h"
#include "ward_requests/RequestGridRules.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QWidget;

namespace ui {
class CellEditor;
class FlexGrid;
} // namespace ui

namespace ward_requests {

// The steps that the medicine and supply request windows share: the grid's load, the editor laid over
// the current cell, its key filter and prompts, row completion, appending, emptying and removing rows,
// the duplicate and entry tests, the stock query, the Delete button, and the editor's moves (Home, End,
// the arrows and the advance after an Enter). The window makes the grid, the editor and the prompt line,
// hands them here with its settings and its skipped columns (which outlive the window), and keeps its
// own Enter steps in onEnter.
class RequestEntryGrid : public QObject {
    Q_OBJECT
  public:
    RequestEntryGrid(QWidget* window, ui::FlexGrid* grid, ui::CellEditor* editor, QLabel* prompt,
                     const RequestGridSettings& settings, SkippedColumns& skipped);

    // The window's Enter step for the column that was current when Enter was pressed: true to go on to
    // the row completion and advance, false when the step refused (the key press ends there).
    std::function<bool(int col)> onEnter;

    const RequestGridSettings& Settings() const { return settings_; }

    // The window's state.
    std::vector<int> MaxLen;       // per column
    std::vector<bool> NumericCols; // per column
    SkippedColumns& SkippedCols;
    int RowCount = 1;
    double StockOnHand = 0;

    // The grid's steps.
    void Load();                          // a new opening: one numbered empty row, the editor on its Code
    void PutTextBox(int col, int row);    // the editor over the cell, with the cell's text
    bool ExcemptCol(int col) const;       // the column is skipped on the current row
    bool CompleteRow(int row) const;
    void AddRow(int row);                 // a numbered empty row below, when the row and the last are complete
    void DeleteRow(int row);              // F3: the first row emptied, another removed
    bool Check_Code(const QString& code) const; // the code stands on another row
    bool QualifiedRow(int row) const;           // the row has an entry
    void GetStockOnHand(const QString& itemID); // StockOnHand at the grid's stock location
    // The look-up's stock test on the item named `name`: while the hospital tests stock (its switches are
    // read again first, so that a change applies at once), an item without stock at the grid's location
    // is refused with a message and the row's Code to Amount emptied. True when it was refused.
    bool RefusedForStock(const QString& itemID, const QString& name);
    void DeleteButton();                        // the Delete button: asks, then empties or removes the row

    // The Enter steps that both grids take alike; false when the step refused the entry.
    // The dosage (the supply grid's frequency) code typed in the editor: its code and its frequency as
    // the quantity; the search mode of the code search is switched on first where the grid says so.
    bool EnterDosage();
    // The quantity typed in the editor, tested against the stock (unless the row's item is not stocked:
    // `unstocked`) and for being above zero; the amount is priced from the row's unit price.
    bool EnterQuantity(bool unstocked);

    // The editor placement that ends every handled key: its length, then PutTextBox on the current cell.
    void PlaceEditor();
    // The row completion and advance after an Enter in column c0 that no step refused.
    void Advance(int c0);
    // Makes the cell current in one move (the editor follows it, unless quiet).
    void MoveTo(int row, int col, bool quiet = false);
    // Puts the editor's text back to what the cell holds (what is typed reaches a cell only with Enter).
    void PutBack();
    // Before a save: text typed over the current cell and not yet entered goes through the column's Enter
    // step, its checks and messages included, so that what is saved is what the window shows. False when
    // the step refused it (the editor keeps the text for the user to correct).
    bool CommitTyped();

    // The cells of the grid, and the unit price a look-up found for a row, kept beside the rows so that
    // a quantity entered again is priced from it, never from the amount already in the cell.
    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString& text);
    // Empties the cells of a row from one column to another; emptying the Code forgets the row's item.
    void EmptyCells(int row, int fromCol, int toCol);
    std::optional<Money> UnitPrice(int row) const;
    void SetUnitPrice(int row, std::optional<Money> price);
    // The amount a row is requested with: its unit price times its quantity where the look-up priced
    // it (also when the quantity proposed by the dosage was never entered), else its Amount cell.
    QString RowAmount(int row) const;
    QStringList RowCells(int row) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void EnterCell();
    void LeaveCell();
    void FormKeyDown(int& KeyCode, int Shift);
    void EditorKeyDown(int& KeyCode, int Shift);
    void EditorChange();
    void EditorGotFocus();
    // The editor over the current cell when it may go there, else hidden with the grid holding the focus.
    void ShowOnCurrentCell();
    bool TakesEditor(int col) const;
    void SetEditorLength(int col);
    void RemoveRow(int row);
    void Renumber();

    const RequestGridSettings& settings_;
    QWidget* window_;
    ui::FlexGrid* grid_;
    ui::CellEditor* editor_;
    QLabel* prompt_;
    std::vector<std::optional<Money>> unitPrices_; // by row, row 0 the titles
    int quiet_ = 0; // the grid's LeaveCell and EnterCell steps are not run
    bool typeOver_ = false; // the editor holds the cell's text as placed, untouched: the first key replaces it
};

} // namespace ward_requests
