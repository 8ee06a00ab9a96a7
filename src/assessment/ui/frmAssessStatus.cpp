/*
 * Shows the assessment status list and lets the user search it, revoke a line, reprint a slip or
 * open the cash credit memo. Each list goes through showRows, which binds the rows, puts the
 * headings back and sets the Revoke button for the current line. The buttons depend on the status
 * text of that line: moving the row updates only whether Revoke is enabled, while a click also
 * decides which buttons are visible. Double-click and Enter in the grid rely on the enabled state
 * of Revoke, so it has to be kept in step with the current row.
 */
#include "assessment/ui/frmAssessStatus.h"

#include "assessment/AssessmentStatus.h"
#include "assessment/ui/frmCashCM.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/report/ReportSettings.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "core/clsGlobal.h"
#include "platform/components/clsCurrentUser.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
using namespace AssessmentStatus;

// The leading bar gives column 0 an empty heading. Split at the bars this makes eight headings,
// for columns 0 to 7; the revoke key in column 8 keeps the name that came with the rows, under a
// width of 0.
const QString HeadingFormat =
    QStringLiteral("|TransNum |Patient Name |Code |Description |Assessment # |Amount |Status");
// Widths of the columns 0 to 10: the fixed marker, then the list's columns (hidden ones 0).
const int Widths[] = {250, 0, 4000, 0, 3250, 1250, 1000, 1250, 0, 0, 0};
} // namespace

frmAssessStatus::frmAssessStatus() {
    setObjectName(QStringLiteral("frmAssessStatus"));
    setCaption(QStringLiteral("Assessment Status"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::place(this, 0, 0, 13260, 6705);
    // Fixes the size that place has just set, and the centring below relies on it as well, so
    // these steps must stay in this order.
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lblHeading = new QLabel(QStringLiteral("Assessment Status     "), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setStyleSheet(QStringLiteral("background-color: #c0c0c0; padding-left: 8px;"));
    ui::setFont(lblHeading, QStringLiteral("Tahoma"), 12, true);
    ui::place(lblHeading, 0, 0, 13260, 540);

    lblSearch = new QLabel(QStringLiteral("&Search Text :"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblSearch->setBuddy(txtSearch);
    ui::place(lblSearch, 120, 720, 1215, 255);
    ui::place(txtSearch, 1335, 675, 4455, 315);

    grdTable = new ui::FlexGrid(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setTextElideMode(Qt::ElideRight); // a description too long for its column ends in dots
    grdTable->setClickFollowsKeys(true);
    grdTable->setSelectionMode(ui::flexSelectionByRow);
    ui::place(grdTable, 120, 1110, 11400, 5010);

    lblHint = new QLabel(QStringLiteral("* Double-Click on the List to Revoke the Item."), this);
    lblHint->setStyleSheet(QStringLiteral("color: #800000;"));
    ui::place(lblHint, 120, 6210, 6000, 255);

    auto button = [this](QPushButton*& b, const char* name, const char* caption, int top) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        ui::place(b, 11640, top, 1500, 435);
    };
    button(cmdClose, "cmdClose", "&Close", 1110);
    button(cmdRefresh, "cmdRefresh", "Re&fresh", 1620);
    button(cmdReprint, "cmdReprint", "Re&Print", 2130);
    button(cmdRevoke, "cmdRevoke", "&Revoke", 2640);
    button(cmdCM, "cmdCM", "&Cash Credit Memo", 3150);
    // Hidden until grdTable_Click finds a paid line and the hospital's switch allows the memo.
    cmdCM->hide();
    ui::setCancel(cmdClose);

    ui::on(cmdClose, &QPushButton::clicked, this, &frmAssessStatus::cmdClose_Click);
    ui::on(cmdRefresh, &QPushButton::clicked, this, &frmAssessStatus::cmdRefresh_Click);
    ui::on(cmdReprint, &QPushButton::clicked, this, &frmAssessStatus::cmdReprint_Click);
    ui::on(cmdRevoke, &QPushButton::clicked, this, &frmAssessStatus::cmdRevoke_Click);
    ui::on(cmdCM, &QPushButton::clicked, this, &frmAssessStatus::cmdCM_Click);
    ui::onKeyPress(txtSearch, [this](int& KeyAscii) { txtSearch_KeyPress(KeyAscii); });
    ui::on(grdTable, &ui::FlexGrid::Click, this, &frmAssessStatus::grdTable_Click);
    ui::on(grdTable, &ui::FlexGrid::RowColChange, this, &frmAssessStatus::grdTable_RowColChange);
    ui::on(grdTable, &ui::FlexGrid::DblClick, this, &frmAssessStatus::grdTable_DblClick);
    ui::on(grdTable, &ui::FlexGrid::KeyPress, this, &frmAssessStatus::grdTable_KeyPress);
}

void frmAssessStatus::Form_Load() {
    // The rows are bound before the widths are applied, because applyWidths goes over the columns
    // the grid has at that moment.
    showRows(LoadList(Module1.connection(), Module1.CurrentUser->employeecode()));
    applyWidths();
}

void frmAssessStatus::showRows(const db::Recordset& rs) {
    grdTable->setFixedCols(1);
    grdTable->setFixedRows(1);
    grdTable->bind(rs);
    // The list keeps its own headings over whatever the procedure names its columns.
    const QStringList headings = HeadingFormat.split(QLatin1Char('|'));
    // Bounded by both counts, so a result with fewer columns than headings is not written past its
    // last column.
    for (int c = 0; c < headings.size() && c < grdTable->Cols(); ++c)
        grdTable->setTextMatrix(0, c, headings[c]);
    // Every amount in one form, whatever form the procedure gives it in; the column is only read by eye.
    for (int r = 1; r < grdTable->Rows() && grdTable->Cols() > colAmount; ++r)
        if (const QString amount = grdTable->TextMatrix(r, colAmount); !amount.trimmed().isEmpty())
            grdTable->setTextMatrix(r, colAmount, fmt::FormatText(amount, QStringLiteral("#,##0.00")));
    // The rows came without a move of the current row, which now stands on the first line: Revoke follows
    // it as after any move, so a paid or revoked line is never offered for revoking.
    followCurrentRow();
}

// Sets only whether the button is enabled, not whether it is visible. The row is tested first, so
// the status cell is not read when the grid has no data row.
void frmAssessStatus::followCurrentRow() {
    cmdRevoke->setEnabled(onDataRow() &&
                          StatusOf(grdTable->TextMatrix(grdTable->Row(), colStatus)) == Status::Pending);
}

void frmAssessStatus::applyWidths() {
    // Columns beyond the eleven listed widths get 0, so an extra column from a procedure stays
    // hidden.
    for (int c = 0; c < grdTable->Cols(); ++c)
        grdTable->setColWidth(c, c < static_cast<int>(std::size(Widths)) ? Widths[c] : 0);
}

// With one heading row and three lines Rows is 4, and rows 1 to 3 pass. With the heading row alone
// nothing passes, which is how the handlers recognise an empty list.
bool frmAssessStatus::onDataRow() const {
    return grdTable->Row() >= grdTable->FixedRows() && grdTable->Row() < grdTable->Rows();
}

void frmAssessStatus::CheckGenericSettings() {
    // Cleared before the read, so that a failing query leaves the memo switched off instead of
    // keeping the previous answer.
    Module1.AllowCashCreditMemo = false;
    Module1.AllowCashCreditMemo = CashCreditMemoSwitch(Module1.connection());
}

void frmAssessStatus::cmdClose_Click() {
    Unload();
}

void frmAssessStatus::cmdRefresh_Click() {
    // Brings in every user's lines; a search or a revoke goes back to the user's own.
    showRows(RefreshList(Module1.connection()));
    applyWidths();
}

void frmAssessStatus::txtSearch_KeyPress(int& KeyAscii) {
    if (KeyAscii != ui::vbKeyReturn)
        return;
    // The key is used up here, so Enter is not handled any further after it has started the
    // search.
    KeyAscii = 0;
    showRows(SearchList(Module1.connection(), txtSearch->text(), Module1.CurrentUser->employeecode()));
}

void frmAssessStatus::grdTable_Click() {
    if (!onDataRow())
        return;
    // The callback runs only for a paid line. CheckGenericSettings leaves its answer in the shared
    // Module1 flag, and the lambda reads it from there.
    const Buttons b = OnClick(StatusOf(grdTable->TextMatrix(grdTable->Row(), colStatus)), [this] {
        CheckGenericSettings();
        return Module1.AllowCashCreditMemo;
    });
    // All four properties are set on every click, so nothing carries over from the line clicked
    // before: a revoked line shows Revoke greyed, a paid one hides it.
    cmdRevoke->setVisible(b.RevokeVisible);
    cmdRevoke->setEnabled(b.RevokeEnabled);
    cmdCM->setVisible(b.CMVisible);
    cmdCM->setEnabled(b.CMEnabled);
}

void frmAssessStatus::grdTable_RowColChange() {
    // A move to a heading row leaves the button as it was.
    if (!onDataRow())
        return;
    followCurrentRow();
}

void frmAssessStatus::grdTable_DblClick() {
    // The enabled state stands in for a status test, since cmdRevoke_Click does not look at the
    // status itself.
    if (cmdRevoke->isEnabled())
        cmdRevoke_Click();
}

void frmAssessStatus::grdTable_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyReturn && cmdRevoke->isEnabled())
        cmdRevoke_Click();
}

void frmAssessStatus::cmdRevoke_Click() {
    // An empty list has no line to revoke.
    if (!onDataRow())
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke the assessment entry?"), ui::vbQuestion | ui::vbYesNo) !=
        ui::vbYes)
        return;
    // The row is kept in r so that the three cells passed to Revoke come from one line.
    const int r = grdTable->Row();
    const bool revoked =
        Revoke(Module1.connection(), grdTable->TextMatrix(r, colTransNum), grdTable->TextMatrix(r, colAssessmentNum),
               grdTable->TextMatrix(r, colRevokeKey), Module1.CurrentUser->employeecode());
    if (revoked)
        ui::MsgBox(QStringLiteral("Assessment has been revoked."), ui::vbInformation);
    else
        ui::MsgBox(QStringLiteral("Assessment was not revoked: it has been paid or revoked meanwhile."),
                   ui::vbExclamation);
    // Reloaded after a refusal too, so that a line paid or revoked elsewhere shows its present
    // status. The reload also ends a search or a Refresh view, as it brings only the user's own
    // lines.
    showRows(LoadList(Module1.connection(), Module1.CurrentUser->employeecode()));
}

// Has no status test: pending, paid and revoked lines can all be reprinted.
void frmAssessStatus::cmdReprint_Click() {
    if (!onDataRow())
        return;
    const QString number = grdTable->TextMatrix(grdTable->Row(), colAssessmentNum).trimmed();
    // Logged before the report is opened, so a reprint that fails afterwards is still on record.
    Module1.SharedGlobal->SaveAuditTrail_UserLogFile(QStringLiteral("GC"), Module1.CurrentUser->employeecode(),
                                                     QStringLiteral("Re-Print Assessment Slip : ") + number);
    // The report receives its values by position, the assessment number third and the "REPRINT
    // COPY" text last.
    modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\ChargeSlipNew.rpt"),
                             {Module1.HospitalCompany, Module1.HospitalAddress, number, QStringLiteral("CASH"),
                              QStringLiteral("1"), QStringLiteral("REPRINT COPY")});
    modFunctions::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
}

// Does not test the status; the button is made visible only by grdTable_Click.
void frmAssessStatus::cmdCM_Click() {
    if (!onDataRow())
        return;
    const int r = grdTable->Row();
    // The list shows the patient; the line's ID number and receipt number are read by its transaction number.
    const CreditMemoSource source = FindCreditMemoSource(Module1.connection(), grdTable->TextMatrix(r, colTransNum));
    frmCashCM::ShowFor(source.IdNum, grdTable->TextMatrix(r, colPatientName), source.ORNumber, this);
}
