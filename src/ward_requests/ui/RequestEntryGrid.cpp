#include "ward_requests/ui/RequestEntryGrid.h"

#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "core/Module1.h"
#include "platform/components/KeyPress.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace ward_requests {

namespace {

// The narrowest the editor is drawn; a column narrower than this (a hidden one that a row typed by hand
// edits) gets the width of the column before it.
constexpr int MinEditorTwips = 300;

} // namespace

RequestEntryGrid::RequestEntryGrid(QWidget* window, ui::FlexGrid* grid, ui::CellEditor* editor, QLabel* prompt,
                                   const RequestGridSettings& settings, SkippedColumns& skipped)
    : QObject(window), SkippedCols(skipped), settings_(settings), window_(window), grid_(grid), editor_(editor),
      prompt_(prompt) {
    // What is typed reaches the cell only with Enter, and the window places the editor itself.
    editor_->setCopiesToCell(false);
    editor_->setFollowsEnterCell(false);
    editor_->setFollowsGridFocus(false);
    editor_->setArrowKeysMove(false);
    editor_->onEnter = [](int&) {}; // Enter is handled with the editor's other keys, in its KeyDown
    for (int c = 0; c < settings_.Cols; ++c)
        editor_->setKeyFilter(c, [this](int KeyAscii) {
            const int col = grid_->Col();
            if (col >= 0 && static_cast<size_t>(col) < NumericCols.size() && NumericCols[static_cast<size_t>(col)])
                return NumericKey(KeyAscii);
            return Module1.KeyPressHelper->AllUppers(KeyAscii);
        });
    editor_->adjustGeometry = [this](const QRect& cell) {
        QRect r = cell;
        const int col = grid_->Col();
        if (r.width() < ui::twipsToPx(MinEditorTwips) && col > 0)
            r.setWidth(ui::twipsToPx(grid_->ColWidth(col - 1)));
        return r;
    };
    editor_->onGotFocus = [this] { EditorGotFocus(); };
    ui::onKeyDown(editor_, [this](int& KeyCode, int Shift) { EditorKeyDown(KeyCode, Shift); });
    ui::on(editor_, &QLineEdit::textChanged, this, [this] { EditorChange(); });
    ui::on(editor_, &QLineEdit::textEdited, this, [this] { typeOver_ = false; });
    editor_->installEventFilter(this);
    ui::on(grid_, &ui::FlexGrid::EnterCell, this, [this] { EnterCell(); });
    ui::on(grid_, &ui::FlexGrid::LeaveCell, this, [this] { LeaveCell(); });
    if (settings_.KeyPreview) {
        ui::setKeyPreview(window_);
        ui::onKeyDown(window_, [this](int& KeyCode, int Shift) { FormKeyDown(KeyCode, Shift); });
    } else {
        // Without key preview F3 reaches the row from the editor and from the grid, where the keys are.
        ui::onKeyDown(grid_, [this](int& KeyCode, int Shift) { FormKeyDown(KeyCode, Shift); });
    }
}

void RequestEntryGrid::Load() {
    ui::FlexGrid& g = *grid_;
    g.setCols(settings_.Cols);
    MaxLen = settings_.MaxLen;
    MaxLen.resize(static_cast<size_t>(settings_.Cols), 0);
    // Amount is always skipped; what an earlier opening's Enter put into the list stays there.
    if (std::find(SkippedCols.begin(), SkippedCols.end(), colAmount) == SkippedCols.end())
        SkippedCols[static_cast<size_t>(settings_.LoadSkippedEntry)] = colAmount;
    NumericCols.assign(static_cast<size_t>(settings_.Cols), false);
    for (int c : settings_.NumericCols)
        NumericCols[static_cast<size_t>(c)] = true;
    RowCount = 1;

    g.Clear();
    g.setFormatString(settings_.FormatString);
    g.setCols(settings_.Cols);
    g.setRows(2);
    g.setTextMatrix(1, colNumber, QStringLiteral("1"));
    unitPrices_.assign(2, std::nullopt);

    const int w = ui::pxToTwips(g.width());
    const int quantity = w / 11;
    const int number = g.ColWidth(colDosage) / 3 + 50; // from the width the titles gave Dosage
    g.setColWidth(colQuantity, quantity);
    g.setColWidth(colNumber, number);
    g.setColWidth(colCode, number + 500);
    g.setColWidth(colDescription, (number + 500) * 4);
    g.setColWidth(colDosage, number + 500);
    g.setColWidth(colAmount, settings_.AmountWidth);
    g.setColWidth(colRemarks, quantity * 2 + settings_.RemarksExtraWidth);
    for (int c = colMark; c < settings_.Cols; ++c)
        g.setColWidth(c, 1);

    MoveTo(1, colCode);
    prompt_->setText(settings_.Prompts.at(colCode));
    SetEditorLength(g.Col());
    PutTextBox(colCode, 1);
}

bool RequestEntryGrid::TakesEditor(int col) const {
    const auto& never = settings_.NotEditedCols;
    return std::find(never.begin(), never.end(), col) == never.end();
}

void RequestEntryGrid::SetEditorLength(int col) {
    const int max = col >= 0 && static_cast<size_t>(col) < MaxLen.size() ? MaxLen[static_cast<size_t>(col)] : 0;
    ui::setMaxLength(editor_, max);
}

void RequestEntryGrid::PutTextBox(int col, int row) {
    if (ExcemptCol(col) || !TakesEditor(col))
        return; // the editor keeps its place, text and visibility
    editor_->layOver();
    if (editor_->isHidden()) {
        editor_->show();
        editor_->raise();
    }
    editor_->setText(grid_->TextMatrix(row, col));
    editor_->selectAll(); // what is typed replaces what the cell holds
    typeOver_ = true;
}

bool RequestEntryGrid::eventFilter(QObject* watched, QEvent* event) {
    // The window taking the focus back from a pick list or a message has the editor's selection
    // dropped on the way; the cell's text, untouched, is selected again to be typed over.
    if (watched == editor_ && event->type() == QEvent::FocusIn && typeOver_)
        editor_->selectAll();
    return QObject::eventFilter(watched, event);
}

bool RequestEntryGrid::ExcemptCol(int col) const {
    return ExemptColumn(grid_->TextMatrix(grid_->Row(), colCode), col, SkippedCols, settings_);
}

void RequestEntryGrid::EnterCell() {
    if (quiet_ > 0)
        return;
    const auto& outOfSight = settings_.OutOfSightCols;
    if (std::find(outOfSight.begin(), outOfSight.end(), grid_->Col()) != outOfSight.end()) {
        // A column too narrow to see is never worked in: the nearest one on its left that takes the
        // editor is current instead (Code at the most, which always does).
        int c = grid_->Col() - 1;
        while (c > colCode && (ExcemptCol(c) || !TakesEditor(c)))
            --c;
        MoveTo(grid_->Row(), c, true);
    }
    SetEditorLength(grid_->Col());
    ShowOnCurrentCell();
}

void RequestEntryGrid::ShowOnCurrentCell() {
    const int col = grid_->Col();
    if (ExcemptCol(col) || !TakesEditor(col)) {
        // A cell the editor may not enter: the keys go to the grid, never to another control.
        editor_->hide();
        grid_->setFocus();
        return;
    }
    PutTextBox(col, grid_->Row());
    editor_->setFocus();
}

void RequestEntryGrid::LeaveCell() {
    if (quiet_ > 0)
        return;
    editor_->hide();
    editor_->clear();
    if (grid_->Col() < colMark && CompleteRow(grid_->Row()))
        AddRow(grid_->Row());
}

void RequestEntryGrid::EditorChange() {
    const QString& text = settings_.Prompts.at(static_cast<size_t>(std::clamp(grid_->Col(), 0, settings_.Cols - 1)));
    if (!text.isEmpty())
        prompt_->setText(text);
}

void RequestEntryGrid::EditorGotFocus() {
    SetEditorLength(grid_->Col());
}

void RequestEntryGrid::FormKeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyF3)
        DeleteRow(grid_->Row());
}

QString RequestEntryGrid::Cell(int row, int col) const {
    return grid_->TextMatrix(row, col);
}

void RequestEntryGrid::SetCell(int row, int col, const QString& text) {
    grid_->setTextMatrix(row, col, text);
}

QStringList RequestEntryGrid::RowCells(int row) const {
    QStringList cells;
    for (int c = 0; c < grid_->Cols(); ++c)
        cells << grid_->TextMatrix(row, c);
    return cells;
}

std::optional<Money> RequestEntryGrid::UnitPrice(int row) const {
    return row >= 0 && static_cast<size_t>(row) < unitPrices_.size() ? unitPrices_[static_cast<size_t>(row)]
                                                                    : std::nullopt;
}

void RequestEntryGrid::SetUnitPrice(int row, std::optional<Money> price) {
    if (row < 0)
        return;
    if (static_cast<size_t>(row) >= unitPrices_.size())
        unitPrices_.resize(static_cast<size_t>(row) + 1);
    unitPrices_[static_cast<size_t>(row)] = price;
}

QString RequestEntryGrid::RowAmount(int row) const {
    const std::optional<Money> price = UnitPrice(row);
    if (!price)
        return Cell(row, colAmount);
    return (*price * fmt::Val(Cell(row, colQuantity))).toPlain();
}

void RequestEntryGrid::EmptyCells(int row, int fromCol, int toCol) {
    for (int c = fromCol; c <= toCol && c < grid_->Cols(); ++c)
        grid_->setTextMatrix(row, c, QString());
    if (fromCol <= colCode)
        SetUnitPrice(row, std::nullopt);
}

bool RequestEntryGrid::CompleteRow(int row) const {
    return ward_requests::CompleteRow(RowCells(row), settings_, UnitPrice(row).has_value());
}

bool RequestEntryGrid::QualifiedRow(int row) const {
    return ward_requests::QualifiedRow(RowCells(row), settings_);
}

bool RequestEntryGrid::Check_Code(const QString& code) const {
    QStringList codes;
    for (int r = 1; r < grid_->Rows(); ++r)
        codes << grid_->TextMatrix(r, colCode);
    return CodeOnAnotherRow(codes, code, grid_->Row(), settings_);
}

void RequestEntryGrid::AddRow(int row) {
    ui::FlexGrid& g = *grid_;
    const int last = g.Rows() - 1;
    if (last > 1 && !CompleteRow(last))
        return;
    if (!CompleteRow(row))
        return;
    ++RowCount;
    g.setRows(g.Rows() + 1);
    g.setTextMatrix(g.Rows() - 1, colNumber, QString::number(RowCount));
    unitPrices_.resize(static_cast<size_t>(g.Rows()));
}

void RequestEntryGrid::RemoveRow(int row) {
    ui::FlexGrid& g = *grid_;
    const int col = g.Col();
    // The row below takes the removed row's place as the current one (the last row when it was the
    // last); the grid's cell events of the removal are not a user's move.
    ++quiet_;
    try {
        g.RemoveItem(row);
        if (static_cast<size_t>(row) < unitPrices_.size())
            unitPrices_.erase(unitPrices_.begin() + row);
        --RowCount;
    } catch (...) {
        --quiet_;
        throw;
    }
    --quiet_;
    MoveTo(std::min(row, g.Rows() - 1), col, true);
}

void RequestEntryGrid::Renumber() {
    for (int r = 1; r < grid_->Rows(); ++r)
        grid_->setTextMatrix(r, colNumber, QString::number(r));
}

void RequestEntryGrid::DeleteRow(int row) {
    ui::FlexGrid& g = *grid_;
    if (row == g.FixedRows()) {
        // The first row is emptied, never removed; its mark stays.
        EmptyCells(g.Row(), colCode, colRemarks);
    } else {
        RemoveRow(row);
        Renumber();
    }
    // The editor goes to the Code of the last row, and the current cell with it.
    const int last = g.Rows() - 1;
    MoveTo(last, colCode, true);
    editor_->setText(g.TextMatrix(last, colCode));
    PutTextBox(colCode, last);
    editor_->setFocus();
}

void RequestEntryGrid::GetStockOnHand(const QString& itemID) {
    StockOnHand = 0;
    StockOnHand = charging::GetStockOnHand(Module1.connection(), itemID, settings_.StockLocation);
}

bool RequestEntryGrid::RefusedForStock(const QString& itemID, const QString& name) {
    charging::LoadHospitalSwitches(Module1.connection(), Module1);
    if (!Module1.AllowZeroOnHand)
        return false;
    GetStockOnHand(itemID);
    if (StockOnHand > 0)
        return false;
    ui::MsgBox(name + QStringLiteral(" has no stocks left. The system can't process the specified item."),
               ui::vbInformation, QString());
    EmptyCells(grid_->Row(), colCode, colAmount);
    return true;
}

bool RequestEntryGrid::EnterDosage() {
    Vistrel::clsCodeSearch& search = *Module1.CodeSearch;
    if (settings_.DosageSearchMode)
        search.SearchMode = true;
    if (!search.SearchListing(editor_->text(), Vistrel::csDosage)) {
        ui::MsgBox(QStringLiteral("Dosage Code Does not Exist !"), ui::vbOKOnly, QString());
        return false;
    }
    const int row = grid_->Row();
    SetCell(row, colDosage, search.DosageRecord.ResultCode);
    SetCell(row, colQuantity, search.DosageRecord.Frequency);
    return true;
}

bool RequestEntryGrid::EnterQuantity(bool unstocked) {
    const int row = grid_->Row();
    const QString typed = editor_->text();
    const double quantity = fmt::Val(typed);
    charging::LoadHospitalSwitches(Module1.connection(), Module1);
    if (Module1.AllowZeroOnHand && !unstocked) {
        GetStockOnHand(Cell(row, colCode));
        if (quantity > StockOnHand) {
            ui::MsgBox(QStringLiteral("Available stockOnhand for this item is : (") + PlainNumber(StockOnHand) +
                           QStringLiteral(") \r\n Please enter quantity not greater than the stock onhand"),
                       ui::vbInformation, QString());
            editor_->clear();
            return false;
        }
    }
    if (!(quantity > 0)) {
        ui::MsgBox(QStringLiteral("Quantity should be greater than zero!"), ui::vbOKOnly, QString());
        return false;
    }
    SetCell(row, colQuantity, typed);
    // Priced from the unit price the look-up found, so that a quantity entered again does not multiply
    // the amount already in the cell; an item without one (typed by hand) is priced 0.
    SetCell(row, colAmount, (UnitPrice(row).value_or(Money()) * quantity).toPlain());
    return true;
}

void RequestEntryGrid::DeleteButton() {
    ui::FlexGrid& g = *grid_;
    const int row = g.Row();
    if (!QualifiedRow(row)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        editor_->setFocus();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbYesNo + ui::vbQuestion,
                   QStringLiteral("MESSAGE")) == ui::vbYes) {
        if (g.Rows() - 1 == 1) {
            editor_->clear();
            EmptyCells(row, colCode, settings_.DeleteClearsToCol);
        } else {
            RemoveRow(row);
        }
    }
    Renumber();
    // The editor shows the cell that is current now, laid over it.
    ShowOnCurrentCell();
}

void RequestEntryGrid::MoveTo(int row, int col, bool quiet) {
    ui::FlexGrid& g = *grid_;
    if (row == g.Row() && col == g.Col())
        return;
    // The grid's own cell events are held back during the move: the steps of leaving and entering run
    // once, around the whole move (not at all when quiet), never on a cell passed on the way.
    if (!quiet)
        LeaveCell();
    ++quiet_;
    try {
        if (row != g.Row())
            g.setRow(row);
        if (col != g.Col())
            g.setCol(col);
    } catch (...) {
        --quiet_;
        throw;
    }
    --quiet_;
    if (!quiet)
        EnterCell();
}

void RequestEntryGrid::PlaceEditor() {
    SetEditorLength(grid_->Col());
    PutTextBox(grid_->Col(), grid_->Row());
}

void RequestEntryGrid::PutBack() {
    if (editor_->isVisible())
        editor_->setText(grid_->Text());
}

bool RequestEntryGrid::CommitTyped() {
    // Only what the user typed counts: the window's own steps set the editor's text as they place it.
    if (!editor_->isVisible() || !editor_->isModified() || editor_->text() == grid_->Text())
        return true;
    if (!onEnter || onEnter(grid_->Col())) {
        editor_->setModified(false);
        return true;
    }
    editor_->setFocus();
    editor_->selectAll();
    return false;
}

void RequestEntryGrid::Advance(int c0) {
    ui::FlexGrid& g = *grid_;
    if (c0 < colMark && CompleteRow(g.Row()))
        AddRow(g.Row());
    if (c0 == colRemarks) {
        MoveTo(g.Row() < g.Rows() - 1 ? g.Row() + 1 : g.Row(), colCode);
    } else {
        MoveTo(g.Row(), NextColumn(c0, g.Cols(), [this](int c) { return ExcemptCol(c) || !TakesEditor(c); }));
    }
    PlaceEditor();
}

void RequestEntryGrid::EditorKeyDown(int& KeyCode, int Shift) {
    ui::FlexGrid& g = *grid_;
    const auto exempt = [this](int c) { return ExcemptCol(c); };
    switch (KeyCode) {
    case ui::vbKeyReturn: {
        const int c0 = g.Col();
        if (!onEnter || onEnter(c0))
            Advance(c0);
        else
            editor_->selectAll(); // refused: the text stays, to be corrected or typed over
        break;
    }
    case ui::vbKeyHome:
        MoveTo(g.Row(), HomeColumn(g.Col(), exempt));
        PlaceEditor();
        KeyCode = 0; // the editor holds the cell's text, selected, so that typing replaces it
        break;
    case ui::vbKeyEnd:
        MoveTo(g.Row(), EndColumn(g.Col(), g.Cols(), exempt));
        PlaceEditor();
        KeyCode = 0;
        break;
    case ui::vbKeyUp:
        if (g.Row() > 1)
            MoveTo(g.Row() - 1, g.Col());
        PlaceEditor();
        KeyCode = 0;
        break;
    case ui::vbKeyDown:
        if (g.Row() < g.Rows() - 1)
            MoveTo(g.Row() + 1, g.Col());
        PlaceEditor();
        KeyCode = 0;
        break;
    case ui::vbKeyLeft:
    case ui::vbKeyRight:
        PlaceEditor(); // then the caret moves in the cell's text
        break;
    case ui::vbKeyF3:
        if (!settings_.KeyPreview) // else the window has deleted the row already
            FormKeyDown(KeyCode, Shift);
        break;
    default:
        break;
    }
}

} // namespace ward_requests
