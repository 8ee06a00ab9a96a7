/*
 * Lets the user enter several examinations of one department in a grid and moves them into the
 * request form's order list on Accept. A single text box, txtEntry, is laid over the current cell:
 * EnterCell loads and shows it, LeaveCell hides it and opens a new row when the current one is
 * complete. exempt_ holds the columns the box must skip, and rowCounter_ the number of the last
 * row. Profile members wait in a hidden grid until Accept. If ordersBefore_ is still set when the
 * window unloads, the request form's orders are put back from it.
 */
#include "request_dialogs/ui/frmRequest.h"

#include "core/Module1.h"
#include "platform/components/KeyPress.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "request_orders/OrderList.h"
#include "request_orders/Profiles.h"
#include "request_orders/ui/RequestForm.h"
#include "request_orders/ui/RequestRoutines.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Headings for columns 0 to 7, the first blank for the row number. Form_Load sets the widths
// itself afterwards.
const QString EntryFormat =
    QStringLiteral(" |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION|STAT|<REMARKS");

// Hints of the editor's columns.
QString hintOf(int col) {
    // Columns without a hint give an empty text, which leaves the message box blank.
    switch (col) {
    case frmRequest::colCode:
        return QStringLiteral("Type the Examination Code or first few Letter(s) of the Examination name then press "
                              "the <Enter> Key.");
    case frmRequest::colStat:
        return QStringLiteral("Type [Y]-YES if the Examination is STAT and [N]-NO if it is ROUTINE.");
    case frmRequest::colRemarks:
        return QStringLiteral("Type additional Remarks.");
    default:
        return {};
    }
}

} // namespace

frmRequest::frmRequest() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setFont(this, QStringLiteral("Arial"), 8.25);
    ui::setSize(this, 11520, 4530);
    setFixedSize(size());
    // Centres the window: its own half size is taken off the middle of the free screen area to get
    // the top left corner. Without a screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    fraReq = new QGroupBox(this);
    ui::place(fraReq, 60, 0, 11415, 3855);
    mshflexEntry = new ui::FlexGrid(fraReq);
    ui::place(mshflexEntry, 60, 180, 11295, 3600);
    txtEntry = new ui::CellEditor(mshflexEntry, fraReq);
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 255, 255); color: palette(tooltip-text); }"));
    txtEntry->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));
    // What is typed reaches the cell only with Enter; the window places the editor itself.
    txtEntry->setCopiesToCell(false);
    txtEntry->setFollowsEnterCell(false);
    txtEntry->setFollowsGridFocus(false);
    txtEntry->setArrowKeysMove(false);

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setStyleSheet(QStringLiteral("QGroupBox { color: palette(highlight); }"));
    // The code's hint is longer than one line of the box: it takes two, up to the Delete button.
    ui::place(fraMessage, 60, 3855, 7920, 675);
    lblMessage = new QLabel(fraMessage);
    lblMessage->setFrameShape(QFrame::Box);
    lblMessage->setFont(ui::makeFont(QStringLiteral("Arial"), 9.75));
    lblMessage->setWordWrap(true);
    ui::place(lblMessage, 60, 195, 7800, 450);

    // The position in these arrays is the index cmdOption_Click gets: 0 accepts, 1 leaves, 2
    // deletes. On screen Delete stands leftmost.
    const char* captions[] = {"&Accept", "&Exit", "&Delete"};
    const int lefts[] = {9240, 10380, 8040};
    for (int i = 0; i < 3; ++i) {
        cmdOption[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOption[i]->setFont(ui::makeFont(QStringLiteral("MS Sans Serif"), 8.25));
        ui::place(cmdOption[i], lefts[i], 3960, 1035, 435);
        ui::on(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    // Never shown; accept and ExamAlreadyOrdered read the department code from it.
    txtDept = new QLineEdit(this);
    txtDept->setReadOnly(true);
    ui::place(txtDept, 7320, 4080, 315, 315);
    txtDept->hide();
    // Holds the members of entered profiles out of sight until CopyProfileList passes them on.
    mshflexProfileList = new ui::FlexGrid(this);
    ui::place(mshflexProfileList, 3060, 2340, 4935, 2175);
    mshflexProfileList->hide();

    // Column settings of the editor: digits for the quantity, upper case elsewhere.
    for (int c = 0; c <= colRemarks; ++c) {
        txtEntry->setMaxLength(c, MaxLengths[static_cast<size_t>(c)]);
        if (c == colQty)
            txtEntry->setKeyFilter(c, [](int k) { return k == 0 || k == ui::vbKeyBack || (k >= 46 && k <= 57) ? k : 0; });
        else
            txtEntry->setKeyFilter(c, [](int k) { return Module1.KeyPressHelper->AllUppers(k); });
    }
    // Enter is handled with the other keys of the editor's KeyDown.
    txtEntry->onEnter = [](int&) {};
    txtEntry->onGotFocus = [this] { txtEntry_GotFocus(); };
    ui::onKeyDown(txtEntry, [this](int& KeyCode, int Shift) { txtEntry_KeyDown(KeyCode, Shift); });

    ui::setKeyPreview(this);
    ui::onKeyPress(this, [this](int& KeyAscii) { Form_KeyPress(KeyAscii); });
    ui::onKeyDown(this, [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); });

    ui::on(mshflexEntry, &ui::FlexGrid::EnterCell, this, [this] { mshflexEntry_EnterCell(); });
    ui::on(mshflexEntry, &ui::FlexGrid::LeaveCell, this, [this] { mshflexEntry_LeaveCell(); });
    ui::on(mshflexEntry, &ui::FlexGrid::Scroll, this, [this] { mshflexEntry_Scroll(); });
}

// Builds an empty grid with one entry row and puts the editor on its code cell. Both the row
// counter and the kept copy of the orders start afresh here.
void frmRequest::Form_Load() {
    txtEntry->clear();
    rowCounter_ = 1;
    ordersBefore_.reset();

    ui::FlexGrid& g = *mshflexEntry;
    g.Clear();
    g.setRedraw(false);
    g.setRows(2);
    g.setCols(EntryCols);
    g.setFormatString(EntryFormat);
    // A thirteenth of the grid's width is the unit for the narrow columns. At 15 twips a pixel the
    // grid is 11295 wide, so the unit is 869, the section gets 1069 and the remarks 3519.
    const int w13 = static_cast<int>(std::lround(ui::pxToTwips(g.width()) / 13.0));
    // One twip wide, like the amount below: the cells still hold their values but take practically
    // no room.
    g.setColWidth(0, 1);
    g.setColWidth(colDescription, g.ColWidth(0) + 4000);
    g.setColWidth(colCode, w13);
    g.setColWidth(colQty, w13);
    g.setColWidth(colAmount, 1);
    g.setColWidth(colSection, w13 + 200);
    g.setColWidth(colStat, w13);
    g.setColWidth(colRemarks, w13 + 2650);
    // The request details (the reason too) are kept out of sight.
    for (int c = colSpecimen; c <= colReason; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
    g.setRow(1);
    g.setCol(colCode);
    applyMaxLength(g.Col());
    PutTextBox(g.Col(), g.Row());

    ui::FlexGrid& p = *mshflexProfileList;
    p.Clear();
    p.setRows(2);
    p.setCols(5);
    p.setFormatString(request_orders::ProfileFormat);
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        p.setColWidth(c, widths[c]);
}

// Opens the quantity column for these six departments; for another one it is skipped like the
// description.
void frmRequest::Form_Activate() {
    const QString d = Department.trimmed();
    const bool qty = d == QLatin1String("MR") || d == QLatin1String("MI") || d == QLatin1String("US") ||
                     d == QLatin1String("CT") || d == QLatin1String("XR") || d == QLatin1String("LB");
    setExempt(qty);
    // The first keys typed go into the code of the current row.
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

void frmRequest::Form_Unload(int&) {
    // Left without Accept: the request form gets back the members a profile took out of its list.
    if (ordersBefore_)
        request_orders::PutBackOrders(*ordersBefore_);
    // accept has already dropped the copy by the time it unloads, so accepted orders are not put
    // back.
    ordersBefore_.reset();
}

// Lists the columns closed to typing. The two sets differ only in column 3, the quantity; the
// code, stat and remarks columns are in neither.
void frmRequest::setExempt(bool qtyEditable) {
    exempt_ = qtyEditable ? std::set<int>{0, 2, 4, 5} : std::set<int>{0, 2, 3, 4, 5};
}

bool frmRequest::ExcemptCol(int col) const {
    return exempt_.count(col) > 0;
}

// MaxLengths is indexed by column and read here only up to the remarks, so the range is checked
// first and another column gets 0.
void frmRequest::applyMaxLength(int col) {
    const int max = col >= 0 && col <= colRemarks ? MaxLengths[static_cast<size_t>(col)] : 0;
    ui::setMaxLength(txtEntry, max);
}

// Lays the editor over a cell and shows the hint of its column. For a closed column it only loads
// the text and leaves the editor's place and visibility as they are. The caller sets the focus.
void frmRequest::PutTextBox(int col, int row) {
    if (!ExcemptCol(col)) {
        // Nothing but the code can be typed before the row holds an examination.
        if (mshflexEntry->TextMatrix(row, colDescription).isEmpty() && col > colCode)
            return;
        lblMessage->clear();
        lblMessage->setText(hintOf(col));
        txtEntry->layOver();
        // isHidden looks at the editor's own state, whereas isVisible would be false as long as
        // the window is not on screen, as during Form_Load.
        if (txtEntry->isHidden()) {
            txtEntry->show();
            txtEntry->raise();
        }
    }
    txtEntry->setText(mshflexEntry->TextMatrix(row, col));
}

// The request details past the remarks have no editor. In the other columns the cell's text is
// selected, so the first key typed replaces it.
void frmRequest::mshflexEntry_EnterCell() {
    const int col = mshflexEntry->Col();
    if (col > colRemarks)
        return;
    applyMaxLength(col);
    txtEntry->setText(mshflexEntry->Text());
    txtEntry->selectAll();
    PutTextBox(col, mshflexEntry->Row());
    // In a closed column the editor stays hidden after LeaveCell and must not take the focus.
    if (txtEntry->isVisible()) {
        txtEntry->selectAll();
        txtEntry->setFocus();
    }
}

// Clears the editor without writing to the cell, so text not confirmed with Enter is lost. A row
// filled from code to amount gets a follower, except when the current column is the remarks.
void frmRequest::mshflexEntry_LeaveCell() {
    txtEntry->hide();
    txtEntry->clear();
    const int row = mshflexEntry->Row();
    if (CompleteRow(row) && mshflexEntry->Col() < colRemarks)
        AddRow(row);
}

void frmRequest::mshflexEntry_Scroll() {
    txtEntry->hide();
    // The cell under the editor has moved, so the editor is put away. Column 0 is closed for every
    // department, and PutTextBox does not show the editor there.
    mshflexEntry->setCol(0);
}

void frmRequest::txtEntry_GotFocus() {
    applyMaxLength(mshflexEntry->Col());
}

void frmRequest::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == '\'')
        KeyAscii = 0;
}

// F3 deletes the current row at once, while the Delete button asks first.
void frmRequest::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyF3) {
        KeyCode = 0;
        DeleteRow(mshflexEntry->Row());
    }
}

// The amount counts too, although its column is too narrow to see. A cell with only a space passes
// as filled, unlike in QualifiedRow.
bool frmRequest::CompleteRow(int row) const {
    for (int c = colCode; c <= colAmount; ++c)
        if (mshflexEntry->TextMatrix(row, c).isEmpty())
            return false;
    return true;
}

// One cell with text is enough, and the details kept out of sight are looked at as well.
bool frmRequest::QualifiedRow(int row) const {
    for (int c = colCode; c <= colReason; ++c)
        if (!mshflexEntry->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

// Keeps at most one unfinished row at the end. With row 1 complete and Rows() at 2, the grid grows
// to 3 and the new row is numbered 2; a second call does nothing until row 2 is complete too.
void frmRequest::AddRow(int row) {
    ui::FlexGrid& g = *mshflexEntry;
    if (g.Rows() - 1 >= 2 && !CompleteRow(g.Rows() - 1))
        return;
    if (!CompleteRow(row))
        return;
    ++rowCounter_;
    g.setRows(g.Rows() + 1);
    g.setTextMatrix(g.Rows() - 1, 0, QString::number(rowCounter_));
}

void frmRequest::DeleteRow(int row) {
    ui::FlexGrid& g = *mshflexEntry;
    // The members of a profile go with its row.
    request_orders::RemoveGridRowsByCode(g.TextMatrix(row, colCode).trimmed(), *mshflexProfileList);
    // The first entry row is emptied instead of removed, so the grid keeps a row to type in.
    if (row == g.FixedRows()) {
        for (int c = colCode; c <= colPortable; ++c)
            g.setTextMatrix(row, c, QString());
    } else {
        g.RemoveItem(row);
        --rowCounter_;
    }
    // The editor goes to the code of the last row, and the current cell with it.
    const int last = g.Rows() - 1;
    if (g.Row() != last || g.Col() != colCode) {
        txtEntry->hide();
        g.setRow(last);
        g.setCol(colCode);
    }
    // Loaded directly because the current cell may not have changed, and then no EnterCell
    // refreshes the editor.
    txtEntry->setText(g.TextMatrix(last, colCode));
    PutTextBox(colCode, last);
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

// Looks for the code in the rows before the last one, ignoring blanks around it. The current row
// is passed over so that it does not count as its own duplicate.
bool frmRequest::ExamAlreadyEntered(const QString& code) const {
    const ui::FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows() - 1; ++r)
        if (r != g.Row() && g.TextMatrix(r, colCode).trimmed() == code.trimmed())
            return true;
    return false;
}

// The same code under another department is no match. Only a result above 0 counts as a found
// order row.
bool frmRequest::ExamAlreadyOrdered(const QString& code) const {
    request_orders::FlexTextGrid orders(request_orders::requestForm().Orders());
    return request_orders::FindOrder(orders, txtDept->text().trimmed(), code) > 0;
}

void frmRequest::cmdOption_Click(int Index) {
    switch (Index) {
    case 0:
        accept();
        break;
    case 1:
        Unload();
        break;
    case 2:
        deleteButton();
        break;
    default:
        break;
    }
}

// Appends the entered rows to the request form's orders, then the profile members to its list.
// Both lists are copied beforehand and restored if anything throws; the exception then goes on,
// and the window is not unloaded here.
void frmRequest::accept() {
    using namespace request_orders;
    request_orders::RequestForm& form = request_orders::requestForm();
    FlexTextGrid orders(form.Orders());
    FlexTextGrid profiles(form.ProfileList());
    // An error half-way leaves the request form's lists as they were.
    const GridCopy ordersBefore = CopyGrid(orders);
    const GridCopy profilesBefore = CopyGrid(profiles);
    try {
        const ui::FlexGrid& g = *mshflexEntry;
        const QString dept = txtDept->text().trimmed();
        for (int r = 1; r < g.Rows(); ++r) {
            // Passes over rows without a code, such as the open one AddRow leaves at the end.
            if (g.TextMatrix(r, colCode).isEmpty())
                continue;
            const int target = NewOrderRow(orders);
            // Pairs of order column and entry column. The department is written separately because
            // the entry grid has no column for it.
            const std::pair<int, int> columns[] = {
                {ocCode, colCode},         {ocDescription, colDescription}, {ocQty, colQty},
                {ocAmount, colAmount},     {ocSection, colSection},         {ocStat, colStat},
                {ocRemarks, colRemarks},   {ocSpecimen, colSpecimen},       {ocTransplant, colTransplant},
                {ocDialysis, colDialysis}, {ocAMPickUp, colAMPickUp},       {ocPortable, colPortable},
                {ocReason, colReason}};
            orders.setTextMatrix(target, ocDept, dept);
            for (const auto& [to, from] : columns)
                orders.setTextMatrix(target, to, g.TextMatrix(r, from));
        }
        // Inside the try block, so a failure here also takes back the order rows written above.
        CopyProfileList();
        // What the profiles took out of the request form's list stays out: they are ordered now.
        ordersBefore_.reset();
    } catch (...) {
        RestoreGrid(orders, ordersBefore);
        RestoreGrid(profiles, profilesBefore);
        throw;
    }
    // Counted once both lists are final, and before the window unloads.
    form.CountRequests();
    Unload();
}

// Appends the members to those already in the request form's list. A hidden grid with just its one
// blank row means there is nothing to copy.
void frmRequest::CopyProfileList() {
    const ui::FlexGrid& hidden = *mshflexProfileList;
    ui::FlexGrid& target = request_orders::requestForm().ProfileList();
    if (hidden.TextMatrix(1, 1).isEmpty() && hidden.Rows() - 1 <= 1)
        return;
    for (int r = 1; r < hidden.Rows(); ++r) {
        // A blank row 1 in the target is used first. With two members and an empty list, the first
        // goes to row 1, then Rows() grows from 2 to 3 and the second goes to row 2.
        int row = 1;
        if (!target.TextMatrix(1, 1).isEmpty()) {
            target.setRows(target.Rows() + 1);
            row = target.Rows() - 1;
        }
        for (int c = 1; c <= 4; ++c)
            target.setTextMatrix(row, c, hidden.TextMatrix(r, c));
    }
}

void frmRequest::deleteButton() {
    ui::FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!QualifiedRow(row)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation,
                   QStringLiteral("Notification"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbYesNo + ui::vbQuestion,
                   QStringLiteral("Confirmation")) == ui::vbYes) {
        // The profile members are found by the row's code, so they go before the row does.
        request_orders::RemoveGridRowsByCode(g.TextMatrix(row, colCode).trimmed(), *mshflexProfileList);
        // The only entry row is emptied and kept; otherwise the row goes and the counter follows,
        // so AddRow numbers the next one correctly.
        if (g.Rows() - 1 == 1) {
            txtEntry->clear();
            for (int c = colCode; c < g.Cols(); ++c)
                g.setTextMatrix(row, c, QString());
        } else {
            g.RemoveItem(row);
            --rowCounter_;
            txtEntry->setText(g.Text());
        }
        txtEntry->hide();
    }
    // Closes the gap in the numbers: after row 2 of 3 is removed, the rows marked 1 and 3 become 1
    // and 2.
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
}

// Clears from the code up to and including toCol; the row number in column 0 stays.
void frmRequest::emptyRow(int row, int toCol) {
    for (int c = colCode; c <= toCol; ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}
