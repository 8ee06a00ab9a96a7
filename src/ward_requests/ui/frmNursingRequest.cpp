#include "ward_requests/ui/frmNursingRequest.h"

#include "charging/ChargePricing.h"
#include "charging/ChargingLookups.h"
#include "charging/ui/frmPostCharges.h"
#include "core/MainWindow.h"
#include "core/MenuRights.h"
#include "core/Module1.h"
#include "core/clsGlobal.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "ward_requests/PendingRequests.h"

#include <QStyle>
#include <QTimer>

using namespace ward_requests;

namespace {

// A long list shows this many rows first, and reads the rest this many at a time while the program is idle.
constexpr qsizetype FirstRows = 64;
constexpr qsizetype RowsAtATime = 2048;

// Widths of the list's columns in twips; 0 hides a column.
const int kWidths[PendingColumnCount] = {0, 900, 3000, 1000, 0, 800, 2500, 2500, 0, 0, 1150, 0, 0, 0};

// The band across the top and the column of buttons at the right (twips).
constexpr int kBandHeight = 660;
constexpr int kButtonWidth = 1800;
constexpr int kButtonHeight = 435;
constexpr int kMargin = 120;

// Whether Post Charges holds rows that its user typed or was handed and has not saved.
bool HasUnsavedEntries(const frmPostCharges& w) {
    for (int r = w.grdTable->FixedRows(); r < w.grdTable->Rows(); ++r)
        if (!w.cell(r, frmPostCharges::colDepartment).trimmed().isEmpty() ||
            !w.cell(r, frmPostCharges::colCode).trimmed().isEmpty())
            return true;
    return false;
}

// What a hand-over changes outside the list, kept so that a failure midway puts it back.
struct HandOverState {
    SelectedPatient patient = MainWindow::Patient();
    bool mode = Module1.NurseRequestMode;
    QString doctorID = Module1.NurseRequestDoctorID;
    QString stationID = Module1.NurseRequestStationID;
    bool chargeWindowOpen = frmPostCharges::loaded();
};

} // namespace

frmNursingRequest::frmNursingRequest() {
    setObjectName(QStringLiteral("frmNursingRequest"));
    setCaption(QStringLiteral("Pending Requests"));
    ui::setSize(this, 14700, 6720);
    setMinimumSize(ui::twipsToPx(9000), ui::twipsToPxY(4200));

    fraBand = new QFrame(this);
    fraBand->setObjectName(QStringLiteral("fraBand"));
    fraBand->setAutoFillBackground(true);
    QPalette band = fraBand->palette();
    band.setColor(QPalette::Window, QColor(64, 64, 64));
    band.setColor(QPalette::WindowText, Qt::white);
    fraBand->setPalette(band);
    lblTitle = new QLabel(QStringLiteral("Pending Requests"), fraBand);
    lblTitle->setFont(ui::makeFont(QStringLiteral("Arial"), 14, true));
    ui::place(lblTitle, 120, 150, 3300, 375);
    imgBand = new QLabel(fraBand);
    imgBand->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    ui::place(imgBand, 3480, 150, 420, 375);
    lblInstruction = new QLabel(QStringLiteral("  Double-click on the patient you want to process."), fraBand);
    lblInstruction->setFont(ui::makeFont(QStringLiteral("Arial"), 9));
    ui::place(lblInstruction, 3960, 195, 6000, 300);

    grdRequest = new ui::FlexGrid(this);
    grdRequest->setObjectName(QStringLiteral("grdRequest"));
    grdRequest->setSelectionMode(ui::flexSelectionByRow);

    auto button = [this](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(ui::makeFont(QStringLiteral("Arial"), 9));
    };
    button(cmdRefresh, "cmdRefresh", "&Refresh");
    button(cmdClose, "cmdClose", "&Close");
    button(cmdCancel, "cmdCancel", "&Cancel Request");
    button(Command1, "Command1", "&Print RequestForm");
    button(cmdProcess, "cmdProcess", "Process");
    cmdCancel->setEnabled(false);
    cmdProcess->setEnabled(false);
    ui::setCancel(cmdClose);

    setTabOrder(grdRequest, cmdRefresh);
    setTabOrder(cmdRefresh, cmdClose);
    setTabOrder(cmdClose, cmdCancel);
    setTabOrder(cmdCancel, Command1);
    setTabOrder(Command1, cmdProcess);

    ui::on(grdRequest, &ui::FlexGrid::Click, this, &frmNursingRequest::grdRequest_Click);
    ui::on(grdRequest, &ui::FlexGrid::KeyPress, this, [this](int& KeyAscii) { grdRequest_KeyPress(KeyAscii); });
    ui::on(grdRequest, &ui::FlexGrid::DblClick, this, &frmNursingRequest::grdRequest_DblClick);
    ui::on(grdRequest, &ui::FlexGrid::KeyDown, this, [this](int& KeyCode, int) { grdRequest_KeyDown(KeyCode); });
    ui::on(cmdRefresh, &QPushButton::clicked, this, &frmNursingRequest::cmdRefresh_Click);
    ui::on(cmdClose, &QPushButton::clicked, this, &frmNursingRequest::cmdClose_Click);
    ui::on(cmdCancel, &QPushButton::clicked, this, &frmNursingRequest::cmdCancel_Click);
    ui::on(Command1, &QPushButton::clicked, this, &frmNursingRequest::Command1_Click);
    ui::on(cmdProcess, &QPushButton::clicked, this, &frmNursingRequest::cmdProcess_Click);

    Form_Resize();
    ui::centreOnScreen(this);
}

frmNursingRequest::~frmNursingRequest() = default;

void frmNursingRequest::Form_Load() {
    LoadPendingRequests();
    grdRequest->setFocus();
}

void frmNursingRequest::Form_Resize() {
    // The band spans the window, the buttons keep to the right edge and the list takes the rest.
    const int w = width() * 15;
    const int h = height() * 15;
    ui::place(fraBand, 0, 0, w, kBandHeight);
    const int buttonsLeft = std::max(w - kMargin - kButtonWidth, 4000);
    ui::place(grdRequest, kMargin, kBandHeight + kMargin, buttonsLeft - 2 * kMargin,
              std::max(h - kBandHeight - 2 * kMargin, 1000));
    int top = kBandHeight + kMargin;
    for (QPushButton* b : {cmdRefresh, cmdClose, cmdCancel, Command1, cmdProcess}) {
        ui::place(b, buttonsLeft, top, kButtonWidth, kButtonHeight);
        top += kButtonHeight + 105;
    }
}

QString frmNursingRequest::cell(int row, int col) const {
    return grdRequest->TextMatrix(row, col);
}

int frmNursingRequest::dataRow() const {
    const int row = grdRequest->Row();
    if (grdRequest->Rows() <= grdRequest->FixedRows() || row < grdRequest->FixedRows())
        return 0;
    // A row not yet read afresh after a Refresh may hold a request charged or revoked meanwhile.
    if (row - grdRequest->FixedRows() >= freshRows_)
        return 0;
    return row;
}

void frmNursingRequest::LoadPendingRequests() {
    // The first screens show as soon as they are read; the rest follows while the program is idle.
    pending_.reset();
    auto list = std::make_unique<PendingRows>(Module1.connection(), Module1.CurrentUser->employeecode());
    std::vector<std::vector<db::Value>> rows;
    const bool more = list->readMore(FirstRows, rows);
    const int fixed = grdRequest->FixedRows();
    const int shown = grdRequest->Rows() - fixed;
    freshRows_ = static_cast<int>(rows.size());
    if (shown > freshRows_ + RowsAtATime && grdRequest->Cols() == PendingColumnCount) {
        // A long list read again: taking its tens of thousands of rows away would cost many times the
        // reading. The first screen goes into the rows on the screen, and the rows after it are read
        // afresh into the rows that follow while the program is idle; until then they act as no request.
        grdRequest->refillRecords(fixed, rows);
        grdRequest->restoreCell(fixed, grdRequest->FixedCols());
        grdRequest->setTopRow(fixed);
    } else {
        grdRequest->bind(db::Recordset(PendingHeaders(), std::move(rows)));
        grdRequest->setTextMatrix(0, 0, QString());
        for (int c = 0; c < PendingColumnCount; ++c) {
            grdRequest->setColWidth(c, kWidths[c]);
            grdRequest->setColAlignment(c, c == pcIdNum || c == pcItemID ? ui::flexAlignCenterCenter
                                                                           : ui::flexAlignGeneral);
        }
    }
    if (more || freshRows_ < grdRequest->Rows() - fixed) {
        pending_ = std::move(list);
        QTimer::singleShot(0, this, ui::guarded([this] { readRest(); }));
    }
}

void frmNursingRequest::readRest() {
    if (!pending_)
        return;
    const int fixed = grdRequest->FixedRows();
    std::vector<std::vector<db::Value>> rows;
    bool more = false;
    try {
        more = pending_->readMore(RowsAtATime, rows);
    } catch (...) {
        // The list keeps what it read; rows of the list before are taken away. Refresh reads it again.
        pending_.reset();
        grdRequest->setRows(fixed + freshRows_);
        throw;
    }
    // The rows still holding the list before take the rows read, the others are added after them.
    const auto stale = static_cast<std::size_t>(std::max(grdRequest->Rows() - fixed - freshRows_, 0));
    const std::size_t into = std::min(stale, rows.size());
    if (into > 0) {
        std::vector<std::vector<db::Value>> head(std::make_move_iterator(rows.begin()),
                                                 std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(into)));
        grdRequest->refillRecords(fixed + freshRows_, head);
    }
    if (into < rows.size())
        grdRequest->appendRecords({std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(into)),
                                   std::make_move_iterator(rows.end())});
    freshRows_ += static_cast<int>(rows.size());
    if (more) {
        QTimer::singleShot(0, this, ui::guarded([this] { readRest(); }));
        return;
    }
    pending_.reset();
    if (grdRequest->Rows() - fixed > freshRows_) // the list is shorter than before
        grdRequest->setRows(fixed + freshRows_);
}

void frmNursingRequest::grdRequest_Click() {
    cmdCancel->setEnabled(grdRequest->Rows() > grdRequest->FixedRows());
    cmdProcess->setEnabled(true);
}

void frmNursingRequest::grdRequest_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        ProcessRequest();
    }
}

void frmNursingRequest::grdRequest_KeyDown(int KeyCode) {
    // A row chosen from the keyboard is chosen as by a click, so that a clerk without a mouse can revoke
    // and process it too.
    switch (KeyCode) {
    case ui::vbKeyUp:
    case ui::vbKeyDown:
    case ui::vbKeyPageUp:
    case ui::vbKeyPageDown:
    case ui::vbKeyHome:
    case ui::vbKeyEnd:
        grdRequest_Click();
        break;
    default:
        break;
    }
}

void frmNursingRequest::grdRequest_DblClick() {
    // The band asks for a double-click on the patient: it processes the row as Enter does.
    ProcessRequest();
}

void frmNursingRequest::cmdRefresh_Click() {
    LoadPendingRequests();
}

void frmNursingRequest::cmdClose_Click() {
    Unload();
}

void frmNursingRequest::cmdProcess_Click() {
    ProcessRequest();
}

void frmNursingRequest::cmdCancel_Click() {
    const int row = dataRow();
    if (row == 0)
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke the request?"), ui::vbYesNo + ui::vbDefaultButton2,
                   QStringLiteral("Notification")) == ui::vbYes) {
        const RevokeResult result = RevokeRequest(Module1.connection(), cell(row, pcRequestNum),
                                                  cell(row, pcItemID), Module1.CurrentUser->employeecode());
        if (result == RevokeResult::Revoked)
            ui::MsgBox(QStringLiteral("Request has been revoked."), ui::vbInformation);
        else
            ui::MsgBox(QStringLiteral("The request is no longer pending."), ui::vbInformation);
    }
    LoadPendingRequests();
}

void frmNursingRequest::Command1_Click() {
    const int row = dataRow();
    if (row == 0)
        return;
    const QString name = cell(row, pcPatientName);
    const QString employee = Module1.CurrentUser->employeecode();
    clsGlobal::SaveAuditTrail_UserLogFile(Module1.connection(), QStringLiteral("GC"), employee,
                                          PrintAuditRemark(name));
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\GenericNurseRequestForm.rpt",
                             {cell(row, pcIdNum), cell(row, pcRequestNum), Module1.HospitalCompany,
                              Module1.HospitalAddress, name, cell(row, pcHospNum), cell(row, pcRequestDate),
                              cell(row, pcNurse), Module1.CurrentUser->Employeename()});
    modFunctions::ShowReportViewer(false, QStringLiteral("Nurse Request Form"), false);
}

// ---- Hand-over to Post Charges -------------------------------------------------------------------------

void frmNursingRequest::ProcessRequest() {
    const int row = dataRow();
    if (row == 0)
        return;
    // Handing requests over is posting charges: a user whose rights withhold Post Charge does not get the
    // charge window this way either.
    if (!HasMenuRight(Module1.connection(), Module1.CurrentUser->employeecode(), RightsItem::mnuPostCharge)) {
        ui::MsgBox(QStringLiteral("You have no access to Post Charge."), ui::vbExclamation);
        return;
    }
    // Entries not yet saved in Post Charges are never replaced by another patient's requests.
    if (frmPostCharges::loaded() && HasUnsavedEntries(frmPostCharges::get())) {
        ui::MsgBox(QStringLiteral("Post Charges is open with charges not yet saved. Save or close it first."),
                   ui::vbExclamation);
        return;
    }
    const HandOverState before;
    chargeWindowReplaced_ = false;
    try {
        MainWindow::SetPatient(
            {cell(row, pcHospNum), cell(row, pcIdNum), cell(row, pcPatientName), cell(row, pcPatientType)});
        LoadExam(MainWindow::Patient().IdNum, cell(row, pcStationID).trimmed(), cell(row, pcDoctorID));
    } catch (...) {
        // Nothing of a hand-over that stopped midway stays: no half-filled Post Charges, the patient and
        // the nursing-request values as they were, Post Charges open again when it was.
        if (chargeWindowReplaced_ && frmPostCharges::loaded())
            frmPostCharges::Unload();
        MainWindow::SetPatient(before.patient);
        Module1.NurseRequestMode = before.mode;
        Module1.NurseRequestDoctorID = before.doctorID;
        Module1.NurseRequestStationID = before.stationID;
        if (before.chargeWindowOpen && !frmPostCharges::loaded()) {
            try {
                frmPostCharges::get().Show();
            } catch (...) {
                // The first failure is the one the user is told of.
            }
        }
        throw;
    }
}

void frmNursingRequest::LoadExam(const QString& idNum, const QString& stationID, const QString& doctorID) {
    db::Connection& c = Module1.connection();
    const db::Recordset rs =
        c.exec(QStringLiteral("CLinical_Area..spGeneric_LoadExamEntry"), {idNum, Module1.CurrentUser->employeecode()});
    if (!rs.empty()) {
        // An open Post Charges (without entries) is loaded anew, for this patient and these requests; its
        // unload ends the nursing-request values of its own opening, so they are set after it.
        chargeWindowReplaced_ = true;
        if (frmPostCharges::loaded())
            frmPostCharges::Unload();
        Module1.NurseRequestMode = true;
        Module1.NurseRequestDoctorID = doctorID;
        Module1.NurseRequestStationID = stationID;
        frmPostCharges& w = frmPostCharges::get();
        w.grdTable->setEnabled(true);
        const int fields = std::min(rs.FieldCount(), frmPostCharges::ColumnCount - 1);
        w.grdTable->setRows(static_cast<int>(rs.RecordCount()) + 1);
        int r = 1;
        for (const std::vector<db::Value>& values : rs.rows()) {
            for (int f = 0; f < fields; ++f)
                w.setCell(r, f + 1, values[static_cast<std::size_t>(f)].toString());
            ++r;
        }
        if (w.CompanyAccountRates) {
            const QString account = Get_AccountNum(idNum, MainWindow::Patient().PatientType);
            if (!account.isEmpty()) {
                for (int row = 1; row < w.grdTable->Rows(); ++row) {
                    const Money rate = charging::GetItemRate(c, account, w.cell(row, frmPostCharges::colDepartment),
                                                             w.cell(row, frmPostCharges::colCode));
                    const CompanyPrice priced = PriceAtCompanyRate(rate, w.cell(row, frmPostCharges::colQuantity));
                    w.setCell(row, frmPostCharges::colPrice, priced.Price);
                    w.setCell(row, frmPostCharges::colAmount, priced.Amount);
                }
            }
        }
        // A request that came without an amount (a laboratory request the form could not price, a supply
        // asked for by its generic name) is priced as its code would be typed here; one still without an
        // amount is refused at Save rather than charged at nothing.
        for (int row = 1; row < w.grdTable->Rows(); ++row)
            if (charging::CellAmount(w.cell(row, frmPostCharges::colAmount)).isZero())
                w.PriceAsTyped(row);
        // Each row as priced now is the request it charges, at the amount it shows.
        w.KeepHandedOverRequests();
        w.Get_Charges();
        w.GetTotalCharges();
        w.HideCellEditor();
        w.Show();
    }
    Unload();
}

QString frmNursingRequest::Get_AccountNum(const QString& idNum, const QString& patientType) {
    return GetAccountNum(Module1.connection(), idNum, patientType);
}
