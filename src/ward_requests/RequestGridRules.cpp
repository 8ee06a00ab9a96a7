/*
 * Holds the fixed settings of the two request grids and the rules for their rows, columns and
 * keys. The row rules take cell texts together with a settings object, so one function serves both
 * grids. ExemptColumn tells which columns are skipped, while the Home, End and Enter moves take
 * that answer as a callback and know nothing of codes or settings. The only state kept is the two
 * settings objects, constant once built.
 */
#include "ward_requests/RequestGridRules.h"

#include "charging/ChargePricing.h"

#include <algorithm>

namespace ward_requests {

const RequestGridSettings& PharmacyGrid() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    // CSRGrid calls this function while building its own settings; a call the other way round
    // would make the two initialisations wait on each other.
    static const RequestGridSettings s = [] {
        RequestGridSettings g;
        g.Cols = 8;
        g.FormatString =
            QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |");
        // The amount of a row typed by hand is typed whole, as wide as an amount is passed ("#####0.00").
        g.MaxLen = {0, 10, 35, 8, 3, static_cast<int>(QStringLiteral("#####0.00").size()), 30, 0};
        g.NumericCols = {colQuantity, colAmount};
        g.LoadSkippedEntry = 3;
        g.RequiredCols = {colAmount, colQuantity, colDosage, colCode};
        g.FreeItems = true;
        g.QualifiedLastCol = colMark;
        g.DuplicateSkipsCurrentRow = false;
        g.StockLocation = QStringLiteral("20");
        g.AmountWidth = 0;
        g.RemarksExtraWidth = 0;
        g.NotEditedCols = {colNumber, colMark};
        g.DeleteClearsToCol = colMark;
        g.KeyPreview = true;
        g.DosageSearchMode = true;
        g.Prompts = {{},
                     QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."),
                     {},
                     QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>...."),
                     QStringLiteral("Type Quantity to request then Press <Enter>...."),
                     {},
                     QStringLiteral("Type Addition Remarks and then Press <Enter>...."),
                     {}};
        return g;
    }();
    return s;
}

const RequestGridSettings& CSRGrid() {
    static const RequestGridSettings s = [] {
        RequestGridSettings g;
        g.Cols = 9;
        g.FormatString =
            QStringLiteral("<# |<Code |<Item Description  |<Frequency  |<Quantity|<Amount |<Remarks    |");
        g.MaxLen = {0, 5, 35, 8, 3, 3, 30, 0};
        g.NumericCols = {colQuantity, colAmount};
        g.LoadSkippedEntry = 2;
        g.RequiredCols = {colAmount, colQuantity, colCode};
        g.FreeItems = false;
        g.QualifiedLastCol = colOutPatientPrice;
        g.DuplicateSkipsCurrentRow = true;
        g.StockLocation = QStringLiteral("21");
        g.AmountWidth = 1;
        g.RemarksExtraWidth = 500;
        g.NotEditedCols = {colNumber, colMark, colOutPatientPrice};
        g.DeleteClearsToCol = colOutPatientPrice;
        g.KeyPreview = false;
        g.OutOfSightCols = {colAmount, colMark, colOutPatientPrice};
        // The prompts go by column number, as in the pharmacy grid.
        g.Prompts = PharmacyGrid().Prompts;
        // The copied list has 8 entries, for columns 0 to 7; the ninth is empty and belongs to the
        // hidden price column, so a look-up by column number stays in range.
        g.Prompts.resize(9);
        return g;
    }();
    return s;
}

bool IsFreeItemCode(const QString& codeCell) {
    return charging::IsWardTypedItem(codeCell);
}

bool ExemptColumn(const QString& codeCell, int col, const SkippedColumns& skipped, const RequestGridSettings& s) {
    // Where free items are off, the code is not looked at and the skipped list alone decides.
    // NotEditedCols is not consulted here, so keeping the editor out of the hidden columns is up
    // to the caller.
    if (s.FreeItems && IsFreeItemCode(codeCell))
        return false;
    return std::find(skipped.begin(), skipped.end(), col) != skipped.end();
}

bool CompleteRow(const QStringList& cells, const RequestGridSettings& s, bool itemFound) {
    // A cell beyond the end of the list reads as empty, so a short row is incomplete instead of an
    // error.
    for (int c : s.RequiredCols)
        if (cells.value(c).isEmpty())
            return false;
    return itemFound || (s.FreeItems && cells.value(colCode).trimmed() == QLatin1String("00"));
}

bool QualifiedRow(const QStringList& cells, const RequestGridSettings& s) {
    // Starts at Code because the row number in column 0 is no entry; a freshly numbered input row
    // therefore counts as empty.
    for (int c = colCode; c <= s.QualifiedLastCol; ++c)
        if (!cells.value(c).trimmed().isEmpty())
            return true;
    return false;
}

// With codes A, B, A and the third row current, A is found on row 1 and the answer is true. With
// row 1 current in the supply grid, row 1 is passed over, B differs and row 3 is not compared, so
// it is false. A list of one code or none gives false.
bool CodeOnAnotherRow(const QStringList& codes, const QString& code, int currentRow, const RequestGridSettings& s) {
    const QString wanted = code.trimmed();
    for (int r = 1; r < codes.size(); ++r) { // the last row (codes.size()) is the one being entered
        if (s.DuplicateSkipsCurrentRow && r == currentRow)
            continue;
        if (codes.at(r - 1).trimmed() == wanted)
            return true;
    }
    return false;
}

int HomeColumn(int col, const std::function<bool(int)>& exempt) {
    if (col <= colCode)
        return col;
    // From column 6 with column 5 skipped this gives 4; when every column down to 2 is skipped,
    // Code is returned without asking.
    for (int c = col - 1; c > colCode; --c)
        if (!exempt(c))
            return c;
    return colCode; // never skipped
}

int EndColumn(int col, int cols, const std::function<bool(int)>& exempt) {
    // The limit is column 5 with 8 columns and column 6 with 9. Starting at or beyond it the loop
    // does not run and the column stays.
    for (int c = col + 1; c <= cols - 3; ++c)
        if (!exempt(c))
            return c;
    return col;
}

int NextColumn(int col, int cols, const std::function<bool(int)>& exempt) {
    // Unlike End, this goes up to the last column, hidden ones included, so the callback has to
    // report those as skipped. Getting the same column back means there is nothing further right.
    for (int c = col + 1; c < cols; ++c)
        if (!exempt(c))
            return c;
    return col;
}

int NumericKey(int KeyAscii) {
    // Of the positive codes, 8 and 46 to 57 are left: "5" is 53 and passes, "-" is 45 and becomes
    // 0. Enter (13) becomes 0 too, so it has to be handled before this filter.
    if (KeyAscii >= 58 || (KeyAscii >= 9 && KeyAscii <= 45) || (KeyAscii >= 1 && KeyAscii <= 7))
        return 0;
    return KeyAscii;
}

QString PlainNumber(double value) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3.
    return QString::number(value, 'g', 15);
}

} // namespace ward_requests
