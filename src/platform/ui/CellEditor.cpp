#include "platform/ui/CellEditor.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/OverCell.h"

#include <QFocusEvent>
#include <QHideEvent>

namespace ui {

namespace {

// A step of the window that fails inside a focus event is shown the program's way; the event itself
// goes on. (Key handlers are guarded where they are installed.)
template <class Step>
void report(Step&& step) {
    guarded([&step] { step(); })();
}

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
    connect(grid, &FlexGrid::ClickDone, this, [this] { clickDone(); });
    keepEscape(this);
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

bool CellEditor::place() {
    if (!grid_ || locked(grid_->Col()))
        return false;
    // Each step is tried in turn; one that fails is passed over.
    try {
        const int col = grid_->Col();
        const int max = static_cast<size_t>(col) < maxLengths_.size() ? maxLengths_[static_cast<size_t>(col)] : 0;
        QLineEdit::setMaxLength(max > 0 ? max : 32767);
        setText(grid_->Text());
    } catch (const std::exception&) {
    }
    try {
        layOver();
    } catch (const std::exception&) {
    }
    show();
    raise();
    selectAll();
    placedRow_ = grid_->Row();
    placedCol_ = grid_->Col();
    arrived();
    return true;
}

void CellEditor::showOnCell() {
    if (!grid_)
        return;
    setText(grid_->Text());
    layOver();
    show();
    raise();
    selectAll();
    placedRow_ = grid_->Row();
    placedCol_ = grid_->Col();
    arrived();
}

void CellEditor::clickDone() {
    if (!grid_ || !isVisible() || placedRow_ < 0 || !locked(grid_->Col()))
        return;
    if (grid_->Row() == placedRow_ && grid_->Col() == placedCol_)
        return;
    if (placedRow_ >= grid_->Rows() || placedCol_ >= grid_->Cols())
        return;
    grid_->restoreCell(placedRow_, placedCol_);
    setFocus();
}

void CellEditor::layOver() {
    if (!grid_ || !parentWidget())
        return;
    QRect r = currentCellIn(*grid_, *parentWidget());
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
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        hasArrived_ = false;
}

void CellEditor::hideEvent(QHideEvent* e) {
    QLineEdit::hideEvent(e);
    if (!e->spontaneous())
        hasArrived_ = false;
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
    const int right = nextOpenColumn(grid_->Col() + 1);
    if (right >= 0) {
        setCurrentCell(row, right);
        return true;
    }
    const int first = nextOpenColumn(grid_->FixedCols());
    if (first < 0)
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
    if (KeyCode == vbKeyUp) {
        KeyCode = 0;
        if (grid_->Row() > grid_->FixedRows()) {
            setCurrentCell(grid_->Row() - 1, grid_->Col());
            place();
        }
    } else if (KeyCode == vbKeyDown) {
        KeyCode = 0;
        if (grid_->Row() < grid_->Rows() - 1) {
            setCurrentCell(grid_->Row() + 1, grid_->Col());
            place();
        }
    }
}

void CellEditor::keyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyEscape) {
        KeyAscii = 0;
        if (grid_)
            emit grid_->LeaveCell();
        return;
    }
    if (KeyAscii == vbKeyReturn) {
        int key = KeyAscii;
        KeyAscii = 0; // Enter is the window's; the text box has nothing to do with it
        if (onEnter) {
            onEnter(key);
        } else {
            moveToNextCell();
            place();
        }
        return;
    }
    KeyAscii = filterKey(KeyAscii);
}

} // namespace ui
