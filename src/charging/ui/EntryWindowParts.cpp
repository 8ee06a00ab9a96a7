#include "charging/ui/EntryWindowParts.h"

#include "charging/ChargePricing.h"
#include "charging/ChargingLookups.h"
#include "charging/EntryRowAmount.h"
#include "core/Module1.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace charging {

namespace {

const QString ListFormat = QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<Qty.|<Amount |<ChargeSlip #");
const int ListWidths[] = {1, 800, 800, 3900, 600, 1000, 800, 1600};
// The widths of a filled list, for a list 9,570 twips wide; the description gives or takes the rest.
const int FilledWidths[] = {1, 600, 800, 3100, 500, 900, 1200, 1950};
constexpr int FittedListWidth = 9570;

} // namespace

void FillPostedList(ui::FlexGrid* list, QWidget* noChargesNote, const db::Recordset& charges) {
    // The list is laid out once (titles, alignments, widths); a refill only brings its rows, in one bind.
    if (list->FormatString() != ListFormat) {
        list->Clear();
        list->setTextElideMode(Qt::ElideRight); // a description too long for its column ends in dots
        list->setRows(2);
        list->setCols(8);
        list->setFormatString(ListFormat);
        for (int c = 0; c < 8; ++c)
            list->setColWidth(c, ListWidths[c]);
    }
    // The list keeps its own headings over the procedure's field names. Amounts show with two decimals
    // as the entry grid shows them; no thousands commas, since the list's total and the cancel read the
    // column back as a number.
    static const QStringList titles = ListFormat.split(QLatin1Char('|'));
    QStringList names = charges.FieldNames();
    for (int c = 1; c < titles.size() && c <= names.size(); ++c)
        names[c - 1] = titles[c].mid(1);
    constexpr std::size_t amount = 4; // the list's column 5
    std::vector<std::vector<db::Value>> rows = charges.rows();
    for (std::vector<db::Value>& r : rows)
        if (r.size() > amount && !r[amount].toString().trimmed().isEmpty())
            r[amount] = db::Value(ListedAmount(r[amount]));
    list->bind(db::Recordset(std::move(names), std::move(rows)));
    // Once filled, the columns are fitted to the list's width, so that the slip number's heading and the
    // date show whole (lines are told apart by them); the description takes what is left and ends in
    // dots. The columns after the date are for the cancel, not for the eye.
    if (list->Cols() > 7)
        list->setTextMatrix(0, 7, QStringLiteral("Date"));
    const int widest = FilledWidths[3] + ui::pxToTwips(list->width()) - FittedListWidth;
    for (int c = 0; c < list->Cols(); ++c)
        list->setColWidth(c, c == 3 ? std::max(1500, widest) : c < 8 ? FilledWidths[c] : 0);
    if (list->Rows() <= 1) {
        noChargesNote->show();
        list->setEnabled(false);
    } else {
        noChargesNote->hide();
        list->setEnabled(true);
        if (list->Row() != 1) // a bind leaves its first row current
            list->setRow(1);
    }
}

PostedLine PostedLineAt(const ui::FlexGrid* list, int row) {
    auto cell = [&](int c) { return c < list->Cols() ? list->TextMatrix(row, c) : QString(); };
    PostedLine line;
    line.Department = cell(1);
    line.ItemCode = cell(2);
    line.Description = cell(3);
    line.Quantity = cell(4);
    line.Amount = cell(5);
    line.ChargeSlip = cell(6);
    line.Location = cell(9);
    line.DosageID = cell(11);
    line.LineID = cell(12);
    return line;
}

void ShowCancelRefusal(CancelResult result) {
    if (result == CancelResult::AlreadyCancelled)
        ui::MsgBox(CancelRefusal(result), ui::vbOKOnly, QStringLiteral("MESSAGE"));
    else
        ui::MsgBox(CancelRefusal(result), ui::vbCritical, QStringLiteral("Message"));
}

bool SaidAlreadyCancelled(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    if (!ItemReversedAlready(conn, idNum, line))
        return false;
    ShowCancelRefusal(CancelResult::AlreadyCancelled);
    return true;
}

bool ConfirmAndCancel(db::Connection& conn, Tolmera::clsDrugItem& drug, const CancelContext& context,
                      const PostedLine& line, CancelStart start) {
    if (const std::optional<CancelResult> refused = CancelRefused(conn, context.IdNum, line, start)) {
        ShowCancelRefusal(*refused);
        return false;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYesNo + ui::vbQuestion) !=
        ui::vbYes)
        return false;
    // Another workstation may have cancelled meanwhile: the rule is checked again under the save's lock.
    if (const CancelResult result = CancelPostedLine(conn, drug, context, line, start);
        result != CancelResult::Cancelled) {
        ShowCancelRefusal(result);
        return false;
    }
    return true;
}

void ShowSavedThenFailed(const QString& saved, const std::exception& e) {
    ui::MsgBox(saved + QStringLiteral(", but then this error occurred:\n") + ui::errorText(e), ui::vbCritical);
}

void ApplyRowRules(ui::CellEditor* editor, int row, int col) {
    enum : int {
        Department = 1,
        Code = 2,
        Price = 4,
        Quantity = 5,
        Amount = 6,
        ItemList = 7,
        PriceFlag = 8,
        Inventory = 9,
        Stat = 11
    };
    const ui::FlexGrid* grid = editor->grid();
    const auto at = [grid, row](int c) { return grid->TextMatrix(row, c); };
    const bool askPrice = col < 0 || col == Price;
    const OpenCells open = RowOpenCells(
        Module1.connection(), {at(Department), at(Code), at(ItemList), at(PriceFlag), at(Inventory)},
        Module1.ClientName == QLatin1String("TRESK"), askPrice);
    if (askPrice)
        editor->setLocked(Price, !open.price);
    editor->setLocked(Quantity, !open.quantity);
    editor->setLocked(Amount, !open.amount);
    editor->setLocked(Stat, !open.stat);
}

bool RefusedQuantity(ui::CellEditor* editor, const QString& text) {
    static const QRegularExpression plainNumber(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
    if (plainNumber.match(text).hasMatch())
        return false;
    ui::MsgBox(QStringLiteral("Quantity should be a number!"), ui::vbExclamation);
    editor->putBack();
    return true;
}

bool PricedOrPutBack(ui::CellEditor* editor, const std::function<void()>& step) {
    ui::FlexGrid* grid = editor->grid();
    const int row = grid->Row();
    QStringList cells;
    for (int c = 0; c < grid->Cols(); ++c)
        cells << grid->TextMatrix(row, c);
    try {
        step();
        return true;
    } catch (const db::Error& e) {
        if (e.Number != Money::OverflowError || row >= grid->Rows())
            throw;
        for (int c = 0; c < grid->Cols(); ++c)
            grid->setTextMatrix(row, c, cells[c]);
        ui::showError(e);
        editor->putBack();
        return false;
    }
}

void DoctorIdKeyPress(int& KeyAscii, const QLineEdit* doctorId, QWidget* doctorName,
                      const std::function<void()>& search) {
    if (KeyAscii != ui::vbKeyReturn) {
        KeyAscii = Module1State::UpperCaseKeyAscii(KeyAscii);
        return;
    }
    KeyAscii = 0;
    if (doctorId->text().trimmed() == QLatin1String("0"))
        doctorName->setFocus();
    else
        search();
}

bool RequestingDoctorAtSave(QLineEdit* doctorId) {
    if (!RequestingDoctorAccepted(Module1.connection(), doctorId->text()))
        return false;
    if (doctorId->text() != doctorId->text().trimmed())
        doctorId->setText(doctorId->text().trimmed());
    return true;
}

bool SearchRequestingDoctor(QLineEdit* doctorId, QLineEdit* doctorName) {
    Vistrel::clsCodeSearch& codeSearch = *Module1.CodeSearch;
    codeSearch.SearchMode = true;
    if (!codeSearch.SearchListing(doctorId->text(), Vistrel::csDoctor))
        return false;
    const Vistrel::clsDoctor& d = codeSearch.DoctorRecord;
    doctorName->setText("DR. " + d.LastName + ", " + d.FirstName + " " + d.MiddleName);
    doctorId->setText(d.ResultCode);
    return true;
}

void EmptyAfterFailedSave(ui::CellEditor* editor, ui::FlexGrid* grid, QLineEdit* gross, QWidget* save,
                          QWidget* packages, const QString& saved, const std::exception& e) {
    editor->hide();
    editor->reset();
    grid->setRows(2);
    for (int c = 1; c < grid->Cols(); ++c)
        grid->setTextMatrix(1, c, QString());
    gross->clear();
    save->setEnabled(false);
    packages->setEnabled(false);
    ShowSavedThenFailed(saved, e);
}

bool RefusedNegative(ui::CellEditor* editor, const QString& text, const QString& message) {
    if (CellNumber(text) >= 0)
        return false;
    ui::MsgBox(message, ui::vbExclamation);
    editor->putBack();
    return true;
}

} // namespace charging
