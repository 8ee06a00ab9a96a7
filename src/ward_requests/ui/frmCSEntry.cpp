#include "ward_requests/ui/frmCSEntry.h"

#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "ward_requests/PharmacySave.h"
#include "ward_requests/SupplySave.h"
#include "ward_requests/ui/RequestEntryGrid.h"

#include <QScrollBar>

using namespace ward_requests;

frmCSEntry::frmCSEntry() {
    setObjectName(QStringLiteral("frmCSEntry"));
    setWindowTitle(QStringLiteral("CSR Request Entry"));
    // A fixed single border without minimise and maximise buttons; a window of its own in the task bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setFont(this, QStringLiteral("Arial"), 8.25);
    ui::setSize(this, 10440, 6390);
    setFixedSize(size());
    ui::centreOnScreen(this);

    mshflexEntry = new ui::FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    ui::place(mshflexEntry, 120, 120, 8655, 5640);
    txtEntry = new ui::CellEditor(mshflexEntry, this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    txtEntry->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));
    lblMessage->setWordWrap(true);
    ui::place(lblMessage, 240, 5880, 4335, 495);

    // One column right of the grid, top to bottom: Cancel, Save, Delete.
    const char* captions[] = {"&Save", "&Cancel", "&Delete"};
    const int tops[] = {720, 120, 1320};
    for (int i = 0; i < 3; ++i) {
        QPushButton*& b = cmdMedOption[static_cast<size_t>(i)];
        b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("cmdMedOption%1").arg(i));
        b->setFont(ui::makeFont(QStringLiteral("Arial"), 9));
        ui::place(b, 8880, tops[i], 1455, 435);
        ui::on(b, &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
    }
    ui::setCancel(cmdMedOption[1]);
    setTabOrder(txtEntry, cmdMedOption[1]);
    setTabOrder(cmdMedOption[1], cmdMedOption[0]);
    setTabOrder(cmdMedOption[0], cmdMedOption[2]);
    setTabOrder(cmdMedOption[2], mshflexEntry);

    grid_ = new RequestEntryGrid(this, mshflexEntry, txtEntry, lblMessage, CSRGrid(), SkippedCols);
    grid_->onEnter = [this](int col) { return EnterStep(col); };
}

void frmCSEntry::Open(const SelectedPatient& patient) {
    frmCSEntry& w = get();
    w.Patient = patient;
    w.Show(ui::vbModal, nullptr);
}

void frmCSEntry::Form_Load() {
    grid_->Load();
    mshflexEntry->verticalScrollBar()->setTracking(true); // the rows move while the scroll box is dragged
    txtEntry->setFocus();
}

void frmCSEntry::PutTextBox(int col, int row) {
    grid_->PutTextBox(col, row);
}

bool frmCSEntry::ExcemptCol(int col) const {
    return grid_->ExcemptCol(col);
}

bool frmCSEntry::CompleteRow(int row) const {
    return grid_->CompleteRow(row);
}

void frmCSEntry::AddRow(int row) {
    grid_->AddRow(row);
}

void frmCSEntry::DeleteRow(int row) {
    grid_->DeleteRow(row);
}

bool frmCSEntry::Check_Code(const QString& code) const {
    return grid_->Check_Code(code);
}

bool frmCSEntry::QualifiedRow(int row) const {
    return grid_->QualifiedRow(row);
}

int frmCSEntry::RowCount() const {
    return grid_->RowCount;
}

double frmCSEntry::StockOnHand() const {
    return grid_->StockOnHand;
}

int frmCSEntry::MaxLen(int col) const {
    return col >= 0 && static_cast<size_t>(col) < grid_->MaxLen.size() ? grid_->MaxLen[static_cast<size_t>(col)] : 0;
}

void frmCSEntry::cmdMedOption_Click(int Index) {
    switch (Index) {
    case 0:
        Save();
        break;
    case 1:
        Unload();
        break;
    case 2:
        grid_->DeleteButton();
        break;
    default:
        break;
    }
}

void frmCSEntry::Save() {
    // Text typed and not entered is not requested: the editor shows the cell again.
    grid_->PutBack();
    std::vector<SupplyRequestRow> rows;
    const int count = mshflexEntry->Rows() - 1;
    for (int r = 1; r <= count; ++r) {
        if (!CompleteRow(r))
            continue;
        rows.push_back({grid_->Cell(r, colCode), grid_->Cell(r, colDescription), grid_->Cell(r, colDosage),
                        grid_->Cell(r, colQuantity), grid_->RowAmount(r), grid_->Cell(r, colRemarks),
                        grid_->Cell(r, colMark)});
    }
    SupplySaveContext c;
    c.Patient = Patient;
    c.DoctorCode = AttendingDoctorCode(*Module1.PatientSearch, Patient);
    c.EmployeeCode = Module1.CurrentUser->employeecode();
    c.DeptCode = Module1.DeptCode;
    c.ServerNow = [] { return Module1.GetServerDate(); };
    // A failure rolls everything back and keeps the window with its rows; the confirmation comes only
    // once the requests are committed.
    SaveSupplyRequest(Module1.connection(), rows, c);
    ui::MsgBox(QStringLiteral("Transaction successfully saved ."), ui::vbOKOnly, QStringLiteral("message"));
    Unload();
}
