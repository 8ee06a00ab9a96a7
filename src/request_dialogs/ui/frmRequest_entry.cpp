// The keys of the department request grid's editor: the look-up of a code, the quantity, the priority
// and the remarks, and the moves between cells.
#include "request_dialogs/ui/frmRequest.h"

#include "core/Module1.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "request_dialogs/RequestLookup.h"
#include "request_dialogs/RequestQuantity.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_orders/OrderList.h"
#include "request_orders/RequestChecks.h"
#include "request_orders/ui/RequestForm.h"
#include "request_orders/ui/RequestRoutines.h"

namespace {

// Decides whether enterCode sets the QTY column open or closed after a look-up. The match is exact
// and case-sensitive, so "lb" does not pass.
bool isExamDept(const QString& d) {
    return d == QLatin1String("LB") || d == QLatin1String("XR") || d == QLatin1String("US");
}

void notify(const QString& text, int icon) {
    ui::MsgBox(text, icon, QStringLiteral("Notification"));
}

} // namespace

// Return is dispatched on the grid's current column, so the current cell and not the editor
// decides which enter step runs. Return, Home, End, Up and Down are consumed by setting KeyCode to
// 0; Left and Right keep theirs, so the caret can still move.
void frmRequest::txtEntry_KeyDown(int& KeyCode, int) {
    ui::FlexGrid& g = *mshflexEntry;
    switch (KeyCode) {
    case ui::vbKeyReturn: {
        KeyCode = 0;
        const int col = g.Col();
        if (col == colCode) {
            enterCode();
        } else if (col == colQty) {
            enterQty();
        } else if (col == colStat) {
            enterStat();
        } else {
            if (col == colRemarks)
                g.setTextMatrix(g.Row(), colRemarks, txtEntry->text());
            enterTail(col);
        }
        break;
    }
    case ui::vbKeyHome: {
        KeyCode = 0;
        // Home goes to the nearest open column on the left, not to the first one: from column 7,
        // with 6, 5 and 4 exempt, it stops at 3. When none is open the column stays.
        for (int c = g.Col() - 1; c >= colCode; --c)
            if (!ExcemptCol(c)) {
                g.setCol(c);
                break;
            }
        closingStep(true);
        break;
    }
    case ui::vbKeyEnd: {
        KeyCode = 0;
        // End looks no further than REMARKS, because the columns after it are filled by enterCode
        // and are not typed.
        for (int c = g.Col() + 1; c <= colRemarks; ++c)
            if (!ExcemptCol(c)) {
                g.setCol(c);
                break;
            }
        closingStep(true);
        break;
    }
    case ui::vbKeyUp:
        KeyCode = 0;
        // Row 1 is the first request row, so Up stops there; Down stops at the last row and adds
        // none.
        if (g.Row() > 1)
            g.setRow(g.Row() - 1);
        closingStep(true);
        break;
    case ui::vbKeyDown:
        KeyCode = 0;
        if (g.Row() < g.Rows() - 1)
            g.setRow(g.Row() + 1);
        closingStep(true);
        break;
    case ui::vbKeyLeft:
    case ui::vbKeyRight:
        // Only refilled from the cell: what was typed and not entered is dropped; the caret then moves.
        closingStep(false);
        break;
    default:
        break;
    }
}

// Fills the row first and checks it afterwards, so each refusal has to empty the row again. The
// checks go from this grid to the order list, then to earlier requests, laboratory profiles and
// the remarks dialog. A return at one of them skips the rest, enterTail included, so the cursor
// does not advance to the next column.
void frmRequest::enterCode() {
    using namespace request_dialogs;
    ui::FlexGrid& g = *mshflexEntry;
    request_orders::RequestForm& form = request_orders::requestForm();
    const QString dept = txtDept->text().trimmed();
    const auto found = LookUpExam(*Module1.CodeSearch, dept, txtEntry->text());
    if (!found)
        return; // nothing found: the typed text stays, and the cursor
    const int row = g.Row();
    // Another examination replaces the row's earlier one: a profile's members go with it.
    if (const QString previous = g.TextMatrix(row, colCode).trimmed();
        !previous.isEmpty() && previous != found->Code.trimmed())
        request_orders::RemoveGridRowsByCode(previous, *mshflexProfileList);
    txtEntry->setText(found->Code);
    g.setTextMatrix(row, colCode, found->Code);
    g.setTextMatrix(row, colDescription, found->Description);

    db::Connection& conn = Module1.connection();
    const QString id = form.IdNumber();
    const auto rate = RateFor(*found, request_orders::GetPatientRateClass(
                                          conn, id, request_orders::PatientTypeOf(id), form.Room()));
    // A class that gives no price leaves no price of an earlier look-up behind.
    g.setTextMatrix(row, colAmount, rate ? rate->toPlain() : QString());
    if (dept == QLatin1String("LB"))
        g.setTextMatrix(row, colSection, found->Section);
    // Every look-up starts again at quantity 1, to agree with the amount just written. enterQty
    // works out the price of one from these two cells, so they have to be changed together.
    g.setTextMatrix(row, colQty, QStringLiteral("1"));

    const QString code = g.TextMatrix(row, colCode).trimmed();
    if (ExamAlreadyEntered(txtEntry->text())) {
        notify(QStringLiteral("Can't Request the Same Examination!"), ui::vbExclamation);
        txtEntry->clear();
        emptyRow(row, colAMPickUp);
        return;
    }
    if (ExamAlreadyOrdered(txtEntry->text())) {
        notify(QStringLiteral("Examination is already in the Orders List!"), ui::vbExclamation);
        txtEntry->clear();
        emptyRow(row, colAMPickUp);
        return;
    }
    // The second check runs only when the first one finds nothing; either of them ends the entry.
    if (request_orders::IsExamAlreadyRequested(id, code, dept) ||
        request_orders::DeclineRepeatOfPostedExam(id, code, dept)) {
        emptyRow(row, colAMPickUp);
        return;
    }
    if (dept == QLatin1String("LB")) {
        // The result tells a profile from a single examination. For a profile, its members are now
        // in mshflexProfileList and are taken out of this grid or the order list; a single
        // examination is instead looked for among the profiles already entered.
        if (request_orders::LoadProfileExams(txtEntry->text().trimmed(), *mshflexProfileList)) {
            if (request_orders::IsOrderInProfile(*mshflexProfileList, g, colCode)) {
                request_orders::RemoveProfileExamsFromOrders(*mshflexProfileList, g, colCode);
                // The profile's row stays the current one, wherever the removals moved it.
                for (int r = 1; r < g.Rows(); ++r)
                    if (g.TextMatrix(r, colCode).trimmed() == code && r != g.Row()) {
                        g.setRow(r);
                        break;
                    }
                return;
            }
            // The copy is taken before the first removal and is not replaced by a later one. If
            // one profile takes two of five orders out and a second takes another, the copy still
            // holds all five.
            if (request_orders::IsOrderInProfile(*mshflexProfileList, form.Orders(),
                                                 request_orders::ocCode)) {
                // Kept until Accept: leaving the grid otherwise gives the members back.
                if (!ordersBefore_)
                    ordersBefore_ = request_orders::CopyGrid(request_orders::FlexTextGrid(form.Orders()));
                request_orders::RemoveProfileExamsFromOrders(*mshflexProfileList, form.Orders(),
                                                             request_orders::ocCode);
                form.CountRequests();
                return;
            }
        } else if (request_orders::IsExamInProfile(code, *mshflexProfileList) ||
                   request_orders::IsExamInProfile(code, form.ProfileList())) {
            // The examination is already covered by a profile, entered here or on the request
            // form, so it gets no row of its own.
            emptyRow(row, colAMPickUp);
            return;
        }
    }

    if (!frmRemarks::Ask(dept, code, this)) {
        // Esc ends this row's ordering: nothing of it is handed over, no profile members either.
        if (dept == QLatin1String("LB"))
            request_orders::RemoveGridRowsByCode(code, *mshflexProfileList);
        emptyRow(row, colReason);
        return;
    }
    // The dialog's answers are read from Module1's fields, which hold one examination's answers at
    // a time, so they are copied into the row at once.
    g.setTextMatrix(row, colStat, Module1.ExamStat);
    QString remarks = Module1.ExamRemarks;
    // Each line-break character becomes one blank, so the cell stays on one line; a CR LF pair
    // leaves two blanks.
    remarks.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    g.setTextMatrix(row, colRemarks, remarks);
    g.setTextMatrix(row, colSpecimen, Module1.ExamSpecimenID);
    g.setTextMatrix(row, colTransplant, Module1.TransplantID);
    g.setTextMatrix(row, colDialysis, Module1.DialysisID);
    g.setTextMatrix(row, colAMPickUp, Module1.AMPickUp ? QStringLiteral("1") : QStringLiteral("0"));
    g.setTextMatrix(row, colPortable, Module1.UsePortable ? QStringLiteral("1") : QStringLiteral("0"));
    g.setTextMatrix(row, colReason, Module1.ProcedureReason);

    // Has to come before enterTail, which skips exempt columns. With a largest quantity of 1 there
    // is nothing to choose, and the cell keeps the 1 written above.
    if (isExamDept(dept))
        setExempt(request_dialogs::LargestQuantity(Module1.connection(), dept, code) > 1);
    enterTail(colCode);
}

void frmRequest::enterQty() {
    ui::FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString typed = txtEntry->text();
    const double largest =
        request_dialogs::LargestQuantity(Module1.connection(), Department, g.TextMatrix(row, colCode));
    // A refused quantity leaves QTY and AMOUNT as they were and enters the same cell again.
    if (const auto refusal = request_dialogs::QuantityRefusal(typed, largest)) {
        notify(*refusal, ui::vbInformation);
        mshflexEntry_EnterCell();
        return;
    }
    const int q = typed.trimmed().toInt();
    // Priced from the price of one, so a second entry does not multiply the first.
    const QString amount = g.TextMatrix(row, colAmount);
    // QTY must still hold the old quantity here: 300 for 2 is 150 each, so 3 cost 450. Writing the
    // new quantity first would spoil the price of one. An empty amount means no price and stays
    // empty.
    if (!amount.isEmpty())
        g.setTextMatrix(row, colAmount,
                        request_dialogs::AmountForQuantity(amount, g.TextMatrix(row, colQty), q).toPlain());
    g.setTextMatrix(row, colQty, QString::number(q));
    enterTail(colQty);
}

void frmRequest::enterStat() {
    ui::FlexGrid& g = *mshflexEntry;
    const QString typed = txtEntry->text().toUpper();
    // A small y or n is accepted and stored as a capital. Other text does not reach the cell,
    // which keeps its earlier value; the move to the next column follows in both cases.
    if (typed == QLatin1String("Y") || typed == QLatin1String("N")) {
        g.setTextMatrix(g.Row(), colStat, typed);
    } else {
        txtEntry->clear();
        notify(QStringLiteral("Please enter Y (STAT) or N (Routine)."), ui::vbInformation);
    }
    enterTail(colStat);
}

void frmRequest::enterTail(int enterCol) {
    ui::FlexGrid& g = *mshflexEntry;
    // Done before the move, so that the last-row test below already counts a row added here.
    if (CompleteRow(g.Row()))
        AddRow(g.Row());
    // Enter on REMARKS goes to CODE of the next row; on the last row it goes back to CODE of the
    // same row.
    if (enterCol == colRemarks) {
        if (g.Row() != g.Rows() - 1) {
            txtEntry->hide();
            g.setRow(g.Row() + 1);
        }
        g.setCol(colCode);
    } else {
        // From CODE the search starts at column 2; with 2 exempt and QTY open it stops at 3. When
        // no column is open the current one stays.
        for (int c = enterCol + 1; c <= colRemarks; ++c)
            if (!ExcemptCol(c)) {
                g.setCol(c);
                break;
            }
    }
    closingStep(true);
}

// The length limit belongs to the column, so it is set again after a move, before the cell is
// entered. Left and Right stay in their column and pass false.
void frmRequest::closingStep(bool setLength) {
    if (setLength)
        applyMaxLength(mshflexEntry->Col());
    mshflexEntry_EnterCell();
}
