#include "ward_requests/ui/frmPHEntry.h"

#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "ward_requests/PharmacySave.h"
#include "ward_requests/ui/RequestEntryGrid.h"

using namespace ward_requests;

frmPHEntry::frmPHEntry() {
    setObjectName(QStringLiteral("frmPHEntry"));
    setWindowTitle(QStringLiteral("Pharmacy Request Entry"));
    // A fixed dialog border without minimise and maximise buttons, and no button in the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setFont(this, QStringLiteral("Arial"), 8.25);
    ui::setSize(this, 11700, 5820);
    setFixedSize(size());
    ui::centreOnScreen(this);

    mshflexEntry = new ui::FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    ui::place(mshflexEntry, 120, 120, 11460, 4920);
    txtEntry = new ui::CellEditor(mshflexEntry, this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 255, 255); color: black; }"));
    txtEntry->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(ui::makeFont(QStringLiteral("Arial"), 9, true));
    lblMessage->setWordWrap(true);
    ui::place(lblMessage, 120, 5160, 6900, 495);

    // Left to right: Delete, Save, Cancel.
    const char* captions[] = {"&Save", "&Cancel", "&Delete"};
    const int lefts[] = {8640, 10125, 7155};
    for (int i = 0; i < 3; ++i) {
        cmdMedOption[static_cast<size_t>(i)] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdMedOption[static_cast<size_t>(i)]->setObjectName(QStringLiteral("cmdMedOption%1").arg(i));
        cmdMedOption[static_cast<size_t>(i)]->setFont(ui::makeFont(QStringLiteral("Arial"), 9));
        ui::place(cmdMedOption[static_cast<size_t>(i)], lefts[i], 5160, 1455, 435);
        ui::on(cmdMedOption[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
    }
    ui::setCancel(cmdMedOption[1]);
    setTabOrder(txtEntry, cmdMedOption[2]);
    setTabOrder(cmdMedOption[2], cmdMedOption[0]);
    setTabOrder(cmdMedOption[0], cmdMedOption[1]);
    setTabOrder(cmdMedOption[1], mshflexEntry);

    grid_ = new RequestEntryGrid(this, mshflexEntry, txtEntry, lblMessage, PharmacyGrid(), SkippedCols);
    grid_->onEnter = [this](int col) { return EnterStep(col); };
}

void frmPHEntry::Open(const SelectedPatient& patient, QWidget* owner) {
    frmPHEntry& w = get();
    w.Patient = patient;
    w.Show(ui::vbModal, owner);
}

void frmPHEntry::Form_Load() {
    grid_->Load();
    txtEntry->setFocus();
}

void frmPHEntry::PutTextBox(int col, int row) {
    grid_->PutTextBox(col, row);
}

bool frmPHEntry::ExcemptCol(int col) const {
    return grid_->ExcemptCol(col);
}

bool frmPHEntry::CompleteRow(int row) const {
    return grid_->CompleteRow(row);
}

void frmPHEntry::AddRow(int row) {
    grid_->AddRow(row);
}

void frmPHEntry::DeleteRow(int row) {
    grid_->DeleteRow(row);
}

bool frmPHEntry::Check_Code(const QString& code) const {
    return grid_->Check_Code(code);
}

bool frmPHEntry::QualifiedRow(int row) const {
    return grid_->QualifiedRow(row);
}

int frmPHEntry::RowCount() const {
    return grid_->RowCount;
}

double frmPHEntry::StockOnHand() const {
    return grid_->StockOnHand;
}

int frmPHEntry::MaxLen(int col) const {
    return col >= 0 && static_cast<size_t>(col) < grid_->MaxLen.size() ? grid_->MaxLen[static_cast<size_t>(col)] : 0;
}

void frmPHEntry::cmdMedOption_Click(int Index) {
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

void frmPHEntry::Save() {
    // Text typed and not entered is not requested: the editor shows the cell again.
    grid_->PutBack();
    std::vector<PharmacyRequestRow> rows;
    const int count = mshflexEntry->Rows() - 1;
    for (int r = 1; r <= count; ++r) {
        if (!CompleteRow(r))
            continue;
        rows.push_back({grid_->Cell(r, colCode), grid_->Cell(r, colDescription), grid_->Cell(r, colDosage),
                        grid_->Cell(r, colQuantity), grid_->RowAmount(r), grid_->Cell(r, colRemarks),
                        grid_->Cell(r, colMark)});
    }
    PharmacySaveContext c;
    c.Patient = Patient;
    c.DoctorCode = AttendingDoctorCode(*Module1.PatientSearch, Patient);
    c.EmployeeCode = Module1.CurrentUser->employeecode();
    c.RevenueCode = Module1.RevenueCode;
    SavePharmacyRequest(Module1.connection(), rows, c);
    Unload();
}
