#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <vector>

namespace ui {

class FlexGrid;

// The entry grids are not edited in place: a borderless text box is laid exactly over the grid's
// current cell. This is that box, with what every entry grid's editor has in common:
// - it follows the grid's EnterCell (and GotFocus) and lays itself over the current cell, unless the
//   current column is locked (a locked column keeps the editor where it was, with its text);
// - every change of its text is copied into the current cell at once (never into a locked one);
// - each column has its own key filter (upper case, digits only, an apostrophe stored as a back-quote,
//   or any function of the key code) and its own maximum length;
// - Up and Down move to the row above and below, Enter runs the window's own Enter step (by default
//   it moves on to the next open cell), and moving on past the last open cell of the last row
//   appends a row, up to a row limit;
// - Esc only leaves the cell (LeaveCell): the window's cancel button does not take it, and the grid and
//   the editor stay as they are; when the window's LeaveCell took the editor away, Enter on the grid or
//   a click on that same cell enters the cell again (EnterCell), which brings the editor back;
// - a click on a cell that the editor may not enter leaves the editor where it was, and the grid's
//   current cell with it, so that the keys typed next go to the editor's cell;
// - an edit is never left half done: when the editor leaves its cell other than by Enter, the window
//   commits the text through the column's Enter steps or puts it back (onLeaveCell); a step that refuses
//   the text says so, and a button that acts on the rows stops on that refusal (commitPending);
// - a row removed at or above the editor's cell takes the editor to the grid's current cell (the row
//   that took the removed row's place), with that cell's text, or puts it away on a locked column;
// - a cell's locks are its own row's: wherever the editor is about to be laid over a cell (a click, an
//   arrow, Enter moving on, the grid taking the focus, Home or End on the grid, a row removed under it) the
//   window's cellRules set them for that row first, so that no lock left by another row decides; an arrow
//   or a click onto a cell they lock leaves the editor on the cell it was on, and the current cell with it.
// Each window keeps its own Enter steps and look-ups: it sets onEnter and reads and changes the locks.
class CellEditor : public QLineEdit {
    Q_OBJECT
  public:
    // A key filter: takes the typed character code and returns the code to type, 0 to drop the key.
    using KeyFilter = std::function<int(int KeyAscii)>;

    // The editor lives in `parent` (by default the grid's parent), where it is laid over the grid.
    explicit CellEditor(FlexGrid* grid, QWidget* parent = nullptr);
    FlexGrid* grid() const { return grid_; }

    // --- Column rules -----------------------------------------------------------------------------
    // A locked column does not take the editor: placing it there does nothing, moving on skips it,
    // and nothing typed is copied into its cells. Locks belong to columns, not to rows.
    void setLocked(int col, bool locked);
    bool locked(int col) const;
    // Every column opened (all unlocked).
    void unlockAll();
    // The grid was laid out afresh: every column opens and the editor holds no cell (nothing to commit).
    void reset();
    void setKeyFilter(int col, KeyFilter filter); // nullptr: keys pass unchanged
    void setMaxLength(int col, int length);       // 0: no limit (the default)
    // The last row that moving on may reach (rows added by code are not limited); 0: no limit.
    void setRowLimit(int lastRow) { rowLimit_ = lastRow; }
    int rowLimit() const { return rowLimit_; }
    // Whether a change of the text is copied into the current cell (on by default).
    void setCopiesToCell(bool on) { copiesToCell_ = on; }
    // Whether the editor is placed when the grid's current cell changes (EnterCell), and when the grid
    // gets the focus (GotFocus); both on by default.
    void setFollowsEnterCell(bool on) { followsEnterCell_ = on; }
    void setFollowsGridFocus(bool on) { followsGridFocus_ = on; }
    // Whether Up and Down move between rows (on by default).
    void setArrowKeysMove(bool on) { arrowKeysMove_ = on; }
    // Adjusts the place laid over a cell (the cell's rectangle in the editor's parent, in pixels).
    std::function<QRect(const QRect& cell)> adjustGeometry;
    // The rules of a row's cells: the window opens and locks the columns whose rule is the row's own (a
    // price typed or from the rate file, an amount typed or priced) by the row's values. Asked for the
    // cell (row, col) the editor is about to be placed on, and for every cell of the row (col -1) that
    // moving on looks along. Unset: the locks are the columns' alone.
    std::function<void(int row, int col)> cellRules;

    // --- The window's steps -----------------------------------------------------------------------
    // Enter typed in the editor. KeyAscii may be set to 0 to end the key. Unset: moves on to the next
    // open cell and places the editor there.
    std::function<void(int& KeyAscii)> onEnter;
    // Moving on from the last open cell of the row limit: the window says so (the move does not happen).
    std::function<void()> onRowLimit;
    // The editor has taken the focus: placed on a cell while it did not have the focus, or entered by
    // the user. Runs once per arrival, not again while the editor keeps the focus.
    std::function<void()> onGotFocus;
    // The editor leaves its cell other than by Enter (an arrow key, a click on another cell, the focus
    // going to another control of the window, such as a button) while the cell holds what the user typed
    // there since the editor arrived: the window commits it through the column's Enter steps, or puts it
    // back (putBack), and returns false when a step refused it (the step's message has been shown and the
    // cell holds what the refusal left there). The grid's current cell is still the one being left; a
    // move goes on afterwards, an action that asked for the commit (commitPending) stops, and a control
    // that took the focus gives it back to the refused cell; clicked, the control neither acts nor stays
    // pressed.
    std::function<bool()> onLeaveCell;

    // --- Operations -------------------------------------------------------------------------------
    // Places the editor on the current cell (the grid's EnterCell): nothing when the current column is
    // locked; otherwise its text := the cell's, laid over the cell, shown, all selected, focused. A step
    // that fails is passed over. Returns whether it was placed.
    bool place();
    // The same without the lock test; a failing step stops it.
    void showOnCell();
    // Lays the editor over the current cell without touching its text.
    void layOver();
    // Hides the editor and gives the focus to the grid (whose GotFocus places it again when the editor
    // follows the grid's focus).
    void hideEditor();
    // Moves the current cell to the next open column of the row, or to the first open column of the
    // next row (appending an empty row at the grid's end). At the row limit the window's onRowLimit
    // runs and nothing moves: returns false then. The editor is not placed: the caller places it.
    bool moveToNextCell();
    // The first unlocked column from `from` on (inclusive) up to the last; -1 when there is none.
    int nextOpenColumn(int from) const;
    // Makes (row, col) the current cell in one move (the editor follows it as for EnterCell).
    void setCurrentCell(int row, int col);

    // The filter of the current column applied to a typed key (what the editor's KeyPress does).
    int filterKey(int KeyAscii) const;

    // The cell the editor is on gets back the text it held when the editor arrived (so does the editor).
    void putBack();
    // Runs onLeaveCell now when the editor's cell holds an edit not yet committed (a button that acts on
    // the rows calls it first, whether or not the focus came to it). False when a step refused the value
    // (its message has been shown) or the commit failed (its error has been shown): the button's action
    // stops there, with the rows as the refusal left them.
    bool commitPending();
    // The current cell's text counts as committed: a step rewrote the rows under the editor.
    void markCommitted();
    // What the editor's cell held when the editor arrived on it, or after its last commit: a cell whose
    // text is this at Enter was entered again unchanged.
    const QString& arrivalText() const { return arrivalText_; }
    // Hidden while it has the focus, the editor leaves the focus in its grid.
    void setVisible(bool visible) override;

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void arrived();
    void clickDone();
    bool reenterAfterEscape(); // the editor, taken off its cell by Esc, comes back on it
    void rowRemoved(int row);  // the grid removed a row at or above the editor's cell
    void applyCellRules(int row, int col) const; // the window's rules of the row, when it exists
    bool askCellRules(int row, int col) const;   // the same, a failure shown: false when it failed
    void stayOnCell();              // a move refused: the grid's current cell goes back to the editor's
    void remember();                // the current cell is the editor's, with the text it holds now
    bool holdsEdit() const;         // the editor's cell is current and holds another text than on arrival
    bool leave();                   // onLeaveCell for an edit not yet committed; false when it was refused
                                    // or failed
    void copyToCell(const QString& text);
    void keyDown(int& KeyCode, int Shift);
    void keyPress(int& KeyAscii);

    QPointer<FlexGrid> grid_;
    std::vector<bool> locked_;
    std::vector<KeyFilter> filters_;
    std::vector<int> maxLengths_;
    int rowLimit_ = 0;
    bool copiesToCell_ = true;
    bool followsEnterCell_ = true;
    bool followsGridFocus_ = true;
    bool arrowKeysMove_ = true;
    bool hasArrived_ = false; // the editor holds the focus as far as the window's steps are concerned
    bool moving_ = false;     // moving or hiding: the grid's events of the intermediate state are ignored
    int cellRow_ = -1, cellCol_ = -1; // the cell the editor was laid over (-1: none)
    QString arrivalText_;             // what that cell held then, or after its last commit (typing since
                                      // then sets the box's modified flag)
    bool entering_ = false;           // the window's Enter step runs: it commits the cell itself
    bool leaving_ = false;            // onLeaveCell runs
    int escapedRow_ = -1, escapedCol_ = -1; // the cell that Esc left, while the editor stays off it
};

} // namespace ui
