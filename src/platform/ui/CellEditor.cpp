#include "platform/ui/CellEditor.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/OverCell.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHideEvent>
#include <QTimer>

namespace ui {

namespace {

// A step of the window that fails inside a focus event is shown the program's way; the event itself
// goes on. (Key handlers are guarded where they are installed.)
template <class Step>
void report(Step&& step) {
    guarded([&step] { step(); })();
}

// The mouse press that took the focus from a refused edit is spent on the refusal. The focus moves before
// the clicked control sees the press, so the refusal's message opened while the press was on its way; the
// window forgets the press while the message is up, and the message takes the release. Delivered now, the
// press would leave the control drawn pressed, with no release to come. A press on the grid's cells goes
// on: a move to another cell goes on after a refusal.
class SpentPress : public QObject {
  public:
    SpentPress(QObject* owner, const QWidget* cells) : QObject(owner), cells_(cells) {
        qApp->installEventFilter(this);
        // Only the press on its way now is spent: once the event loop turns, a press is the next click.
        QTimer::singleShot(0, this, [this] { done(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            return false;
        if (watched == cells_) {
            done();
            return false;
        }
        // Also the copies of the press that go up to the control's parents.
        return watched->isWidgetType();
    }

  private:
    void done() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    const QWidget* cells_;
};

} // namespace

CellEditor::CellEditor(FlexGrid* grid, QWidget* parent)
    : QLineEdit(parent ? parent : grid->parentWidget()), grid_(grid) {
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { copyToCell(text); });
    connect(grid, &FlexGrid::EnterCell, this, [this] {
        if (followsEnterCell_ && !moving_)
            place();
    });
    connect(grid, &FlexGrid::GotFocus, this, [this] {
        if (followsGridFocus_ && !moving_)
            place();
    });
    // Raised while the grid's current cell is still the one being left.
    connect(grid, &FlexGrid::LeaveCell, this, [this] { leave(); });
    connect(grid, &FlexGrid::ClickDone, this, [this] { clickDone(); });
    connect(grid, &FlexGrid::RowRemoved, this, [this](int row) { rowRemoved(row); });
    // Enter on the grid brings back an editor that Esc took off its cell.
    connect(grid, &FlexGrid::KeyPress, this, [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn && reenterAfterEscape())
            KeyAscii = 0;
    });
    keepEscape(this);
    // The grid's scroll bars come and go after a row is added: the editor follows its cell then.
    grid->viewport()->installEventFilter(this);
    onKeyDown(this, [this](int& KeyCode, int Shift) { keyDown(KeyCode, Shift); });
    onKeyPress(this, [this](int& KeyAscii) { keyPress(KeyAscii); });
}

void CellEditor::setLocked(int col, bool on) {
    if (col < 0)
        return;
    if (static_cast<size_t>(col) >= locked_.size())
        locked_.resize(static_cast<size_t>(col) + 1, false);
    locked_[static_cast<size_t>(col)] = on;
}

bool CellEditor::locked(int col) const {
    return col >= 0 && static_cast<size_t>(col) < locked_.size() && locked_[static_cast<size_t>(col)];
}

void CellEditor::unlockAll() {
    locked_.clear();
}

void CellEditor::reset() {
    unlockAll();
    cellRow_ = cellCol_ = -1;
    arrivalText_.clear();
}

void CellEditor::remember() {
    if (!grid_)
        return;
    cellRow_ = grid_->Row();
    cellCol_ = grid_->Col();
    arrivalText_ = grid_->Text();
    setModified(false);
}

void CellEditor::markCommitted() {
    remember();
}

bool CellEditor::holdsEdit() const {
    // Only what the user typed (or pasted) counts: the window's own steps write cells as they please.
    if (!isModified() || !grid_ || cellRow_ < 0 || cellRow_ >= grid_->Rows() || cellCol_ >= grid_->Cols())
        return false;
    return grid_->Row() == cellRow_ && grid_->Col() == cellCol_ &&
           grid_->TextMatrix(cellRow_, cellCol_) != arrivalText_;
}

bool CellEditor::leave() {
    if (leaving_ || entering_ || moving_ || !onLeaveCell || !holdsEdit())
        return true;
    leaving_ = true;
    bool ok = false;
    // A failing commit is shown; the move goes on.
    report([this, &ok] { ok = onLeaveCell(); });
    leaving_ = false;
    if (grid_ && grid_->Row() == cellRow_ && grid_->Col() == cellCol_)
        remember();
    return ok;
}

bool CellEditor::commitPending() {
    return leave();
}

void CellEditor::putBack() {
    if (!grid_ || cellRow_ < 0 || cellRow_ >= grid_->Rows() || cellCol_ >= grid_->Cols())
        return;
    grid_->setTextMatrix(cellRow_, cellCol_, arrivalText_);
    if (grid_->Row() == cellRow_ && grid_->Col() == cellCol_) {
        const QSignalBlocker quiet(this); // the cell has it already
        setText(arrivalText_);
    }
}

void CellEditor::setKeyFilter(int col, KeyFilter filter) {
    if (col < 0)
        return;
    if (static_cast<size_t>(col) >= filters_.size())
        filters_.resize(static_cast<size_t>(col) + 1);
    filters_[static_cast<size_t>(col)] = std::move(filter);
}

void CellEditor::setMaxLength(int col, int length) {
    if (col < 0)
        return;
    if (static_cast<size_t>(col) >= maxLengths_.size())
        maxLengths_.resize(static_cast<size_t>(col) + 1, 0);
    maxLengths_[static_cast<size_t>(col)] = length;
}

int CellEditor::filterKey(int KeyAscii) const {
    if (!grid_)
        return KeyAscii;
    const int col = grid_->Col();
    if (col < 0 || static_cast<size_t>(col) >= filters_.size() || !filters_[static_cast<size_t>(col)])
        return KeyAscii;
    return filters_[static_cast<size_t>(col)](KeyAscii);
}

void CellEditor::applyCellRules(int row, int col) const {
    if (cellRules && grid_ && row >= grid_->FixedRows() && row < grid_->Rows())
        cellRules(row, col);
}

bool CellEditor::askCellRules(int row, int col) const {
    bool asked = false;
    report([this, row, col, &asked] {
        applyCellRules(row, col);
        asked = true;
    });
    return asked;
}

void CellEditor::stayOnCell() {
    // The editor stays over its own cell, and the keys typed next go there: the grid's current cell goes
    // back to it, as after a click on a cell that does not take the editor.
    if (grid_ && isVisible() && cellRow_ >= grid_->FixedRows() && cellRow_ < grid_->Rows() &&
        cellCol_ < grid_->Cols() && (grid_->Row() != cellRow_ || grid_->Col() != cellCol_)) {
        grid_->restoreCell(cellRow_, cellCol_);
        setFocus();
    }
}

bool CellEditor::place() {
    if (!grid_)
        return false;
    // The cell's own row decides whether it takes the editor; rules that could not be asked keep it off.
    if (!askCellRules(grid_->Row(), grid_->Col()) || locked(grid_->Col()))
        return false;
    // Each step is tried in turn; one that fails is passed over.
    try {
        const int col = grid_->Col();
        const int max = static_cast<size_t>(col) < maxLengths_.size() ? maxLengths_[static_cast<size_t>(col)] : 0;
        ui::setMaxLength(this, max); // limits typing only: the cell's text is shown whole
        setText(grid_->Text());
        remember();
    } catch (const std::exception&) {
    }
    try {
        layOver();
    } catch (const std::exception&) {
    }
    show();
    raise();
    selectAll();
    arrived();
    return true;
}

void CellEditor::showOnCell() {
    if (!grid_)
        return;
    setText(grid_->Text());
    remember();
    layOver();
    show();
    raise();
    selectAll();
    arrived();
}

bool CellEditor::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize && grid_ && watched == grid_->viewport() && isVisible() &&
        grid_->Row() == cellRow_ && grid_->Col() == cellCol_)
        report([this] { layOver(); });
    return QLineEdit::eventFilter(watched, e);
}

bool CellEditor::reenterAfterEscape() {
    if (!grid_ || escapedRow_ < 0 || isVisible())
        return false;
    const bool same = grid_->Row() == escapedRow_ && grid_->Col() == escapedCol_;
    escapedRow_ = escapedCol_ = -1;
    if (!same)
        return false;
    // The grid raises no EnterCell for the cell it is on: the window's steps of entering it run as for
    // a move onto it.
    emit grid_->EnterCell();
    return true;
}

void CellEditor::clickDone() {
    if (reenterAfterEscape())
        return;
    if (!grid_ || !isVisible() || cellRow_ < 0 || !locked(grid_->Col()))
        return;
    if (grid_->Row() == cellRow_ && grid_->Col() == cellCol_)
        return;
    if (cellRow_ >= grid_->Rows() || cellCol_ >= grid_->Cols())
        return;
    grid_->restoreCell(cellRow_, cellCol_);
    setFocus();
}

void CellEditor::rowRemoved(int row) {
    if (!grid_ || cellRow_ < 0 || row > cellRow_)
        return; // nothing moved under the editor
    escapedRow_ = escapedCol_ = -1;
    // The rows below moved up under the editor: it goes with the grid's current cell, holding that cell's
    // text, or is put away when the cell takes no typing (by its own row's rules), so it never shows one
    // cell's text over another.
    const int col = grid_->Col();
    if (!askCellRules(grid_->Row(), col) || locked(col) || grid_->Row() < grid_->FixedRows() ||
        col < grid_->FixedCols()) {
        cellRow_ = cellCol_ = -1;
        if (isVisible())
            hide();
        return;
    }
    {
        const QSignalBlocker quiet(this); // the cell has the text already
        setText(grid_->Text());
    }
    remember();
    if (isVisible())
        report([this] { layOver(); });
}

void CellEditor::layOver() {
    if (!grid_ || !parentWidget())
        return;
    QRect r = currentCellIn(*grid_, *parentWidget());
    // Only the part of the cell in sight, never over the grid's scroll bars.
    const QWidget* view = grid_->viewport();
    const QRect shown(parentWidget()->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))), view->size());
    if (grid_->Row() >= grid_->FixedRows() && grid_->Col() >= grid_->FixedCols() && r.intersects(shown))
        r = r.intersected(shown);
    if (adjustGeometry)
        r = adjustGeometry(r);
    setGeometry(r);
}

void CellEditor::hideEditor() {
    // Hiding a focused box hands its focus on by itself; the grid's focus events of that hand-over are
    // not the grid getting the focus, which the next step gives it once.
    moving_ = true;
    hide();
    if (grid_)
        grid_->setFocus();
    moving_ = false;
    if (followsGridFocus_)
        place();
}

void CellEditor::arrived() {
    if (hasArrived_) {
        setFocus();
        return;
    }
    hasArrived_ = true; // before the focus event, so that it does not run the step a second time
    setFocus();
    if (onGotFocus)
        report(onGotFocus);
}

void CellEditor::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!hasArrived_ && isVisible()) {
        hasArrived_ = true;
        if (onGotFocus)
            report(onGotFocus);
    }
}

void CellEditor::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // A message box or another window taking the focus for a moment is not leaving the editor.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    hasArrived_ = false;
    // The focus goes to another control of the window (a click, Tab, an access key): the edit is
    // committed or put back before that control acts. A refused edit keeps the user on its cell, as Enter
    // does: the editor takes the focus back, still on the cell it never left, and the click that moved the
    // focus is spent on the refusal.
    if (!isVisible() || leave())
        return;
    if (e->reason() == Qt::MouseFocusReason)
        new SpentPress(this, grid_ ? grid_->viewport() : nullptr);
    if (isVisible() && grid_ && grid_->Row() == cellRow_ && grid_->Col() == cellCol_) {
        hasArrived_ = true;
        setFocus();
    }
}

void CellEditor::hideEvent(QHideEvent* e) {
    QLineEdit::hideEvent(e);
    if (!e->spontaneous())
        hasArrived_ = false;
}

void CellEditor::setVisible(bool visible) {
    // Hidden by a step while it has the focus, the editor hands the focus to its grid first: the next
    // control in the Tab order may be a button that the next Enter or Esc would press.
    if (!visible && hasFocus() && grid_ && grid_->isVisible() && !moving_) {
        moving_ = true;
        grid_->setFocus();
        moving_ = false;
    }
    if (visible)
        escapedRow_ = escapedCol_ = -1;
    QLineEdit::setVisible(visible);
}

int CellEditor::nextOpenColumn(int from) const {
    if (!grid_)
        return -1;
    for (int c = std::max(from, grid_->FixedCols()); c < grid_->Cols(); ++c)
        if (!locked(c))
            return c;
    return -1;
}

void CellEditor::setCurrentCell(int row, int col) {
    if (!grid_)
        return;
    leave(); // before the two-step move, whose first step would leave the cell unseen
    const bool rowMoves = row != grid_->Row();
    const bool colMoves = col != grid_->Col();
    if (rowMoves && colMoves) {
        moving_ = true;
        try {
            grid_->setRow(row);
        } catch (...) {
            moving_ = false;
            throw;
        }
        moving_ = false;
        grid_->setCol(col);
    } else if (rowMoves) {
        grid_->setRow(row);
    } else if (colMoves) {
        grid_->setCol(col);
    }
}

bool CellEditor::moveToNextCell() {
    if (!grid_)
        return false;
    const int row = grid_->Row();
    // Each row opens the cells of its own rules: those of the row moved along, then of the next one.
    applyCellRules(row, -1);
    const int right = nextOpenColumn(grid_->Col() + 1);
    if (right >= 0) {
        setCurrentCell(row, right);
        return true;
    }
    if (nextOpenColumn(grid_->FixedCols()) < 0)
        return false;
    if (row == grid_->Rows() - 1) {
        // The limit holds for rows typed by hand: rows that code added past it simply grow.
        if (rowLimit_ > 0 && row == rowLimit_) {
            if (onRowLimit)
                onRowLimit();
            return false;
        }
        grid_->setRows(grid_->Rows() + 1);
    }
    applyCellRules(row + 1, -1);
    const int first = nextOpenColumn(grid_->FixedCols());
    if (first < 0)
        return false;
    setCurrentCell(row + 1, first);
    return true;
}

void CellEditor::copyToCell(const QString& text) {
    if (!copiesToCell_ || !grid_)
        return;
    const int row = grid_->Row(), col = grid_->Col();
    if (locked(col) || row < grid_->FixedRows() || col < grid_->FixedCols())
        return;
    try {
        grid_->setTextMatrix(row, col, text);
    } catch (const std::exception&) {
    }
}

void CellEditor::keyDown(int& KeyCode, int) {
    if (!arrowKeysMove_ || !grid_)
        return;
    // A cell of the row above or below that its own row keeps from typing does not take the editor: it
    // stays where it was, as after a click on such a cell.
    if (KeyCode == vbKeyUp) {
        KeyCode = 0;
        if (grid_->Row() > grid_->FixedRows()) {
            setCurrentCell(grid_->Row() - 1, grid_->Col());
            if (!place())
                stayOnCell();
        }
    } else if (KeyCode == vbKeyDown) {
        KeyCode = 0;
        if (grid_->Row() < grid_->Rows() - 1) {
            setCurrentCell(grid_->Row() + 1, grid_->Col());
            if (!place())
                stayOnCell();
        }
    }
}

void CellEditor::keyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        if (grid_) {
            escapedRow_ = grid_->Row();
            escapedCol_ = grid_->Col();
            emit grid_->LeaveCell();
        }
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        int key = KeyAscii;
        KeyAscii = 0; // Enter is the window's; the text box has nothing to do with it
        // The Enter step commits the cell itself: the moves it makes leave nothing to commit.
        entering_ = true;
        try {
            if (onEnter) {
                onEnter(key);
            } else {
                moveToNextCell();
                place();
            }
        } catch (...) {
            // The step stopped with its error: what it left in the cell stands as entered.
            entering_ = false;
            if (grid_ && grid_->Row() == cellRow_ && grid_->Col() == cellCol_)
                remember();
            throw;
        }
        entering_ = false;
        if (grid_ && grid_->Row() == cellRow_ && grid_->Col() == cellCol_)
            remember();
        return;
    }
    KeyAscii = filterKey(KeyAscii);
}

} // namespace ui
