/*
 * Builds the cash assessment entry window and fills it for the patient selected in the main
 * window. The constructor creates the controls and connects their events; Form_Load then reads the
 * doctor, room class, revenue legend and mark-up rates and lays out the entry grid. Typing goes
 * through one cell editor, txtEntry, which holds the column locks and calls back on Enter, on
 * leaving a cell and at the row limit. The entered rows live only as text in the grid's cells, so
 * a step that changes amounts or removes a row has to sum the total again.
 */
#include "assessment/ui/frmAssessmentEntry.h"

#include "assessment/AssessmentEntry.h"
#include "charging/PricingHelpers.h"
#include "charging/ui/EntryWindowParts.h"
#include "core/Module1.h"
#include "core/MainWindow.h"
#include "platform/text/Money.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// One width per grid column, in the order of the Column enum. The seven zeros hide columns 7 to
// 13, which carry a row's working data such as its price flag, stat mark and specimen. A column
// added to the enum needs a width here, or InitEntryGrid reads past the end.
const int GridWidths[] = {300, 1000, 1000, 3900, 1000, 1000, 1200, 0, 0, 0, 0, 0, 0, 0};
} // namespace

// Creates the controls and connects them without reading any data, which waits for Form_Load.
// Positions are in twips and relative to the parent, so what sits in Frame1 or fraExams moves with
// it.
frmAssessmentEntry::frmAssessmentEntry() {
    setObjectName(QStringLiteral("frmAssessmentEntry"));
    setCaption(QStringLiteral("Assessment Entry - Cash Transaction "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    ui::setSize(this, 14880, 7095);
    // Freezes the size just set, so it has to come after setSize.
    setFixedSize(size());
    // Centred over the main window, which fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Patient and requesting doctor.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::place(Frame1, 120, 60, 12000, 960);
    auto label = [](QWidget* parent, const char* caption, int left, int top, int width) {
        auto* l = new QLabel(QString::fromUtf8(caption), parent);
        ui::place(l, left, top, width, 255);
        return l;
    };
    auto box = [](QWidget* parent, const char* name, int left, int top, int width) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QString::fromUtf8(name));
        ui::place(b, left, top, width, 315);
        return b;
    };
    lblSname = label(Frame1, "Patient Name", 0, 90, 1230);
    txtSname = box(Frame1, "txtSname", 1260, 60, 4380);
    txtSname->setReadOnly(true);
    ui::setMaxLength(txtSname, 30);
    lblHospNum = label(Frame1, "Hospital No.", 5790, 90, 1050);
    txtHospNum = box(Frame1, "txtHospNum", 6870, 60, 1710);
    txtHospNum->setReadOnly(true);
    lblIdnum = label(Frame1, "Admission No.", 8730, 90, 1230);
    txtIdnum = box(Frame1, "txtIdnum", 9990, 60, 1890);
    txtIdnum->setReadOnly(true);
    lblDoctor = label(Frame1, "Requesting &Doctor", 0, 540, 1500);
    txtDoctorID = box(Frame1, "txtDoctorID", 1500, 510, 1260);
    cmdDoctor = new QPushButton(QStringLiteral("..."), Frame1);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    ui::place(cmdDoctor, 2790, 510, 375, 315);
    txtDoctor = box(Frame1, "txtDoctor", 3210, 510, 5370);
    // The & in the caption makes Alt+D go to the buddy, which is the code box and not the name
    // box.
    lblDoctor->setBuddy(txtDoctorID);

    chkStat = new QCheckBox(QStringLiteral("S&AT"), this);
    chkStat->setObjectName(QStringLiteral("chkStat"));
    ui::setFont(chkStat, QStringLiteral("MS Sans Serif"), 9.75, true);
    ui::place(chkStat, 12360, 600, 1000, 315);

    // The revenue codes the user may charge.
    lblRevenueCodes = label(this, "Revenue Codes", 120, 1140, 2700);
    ui::setFont(lblRevenueCodes, QStringLiteral("MS Sans Serif"), 8.25, true);
    grdRevenue = new ui::FlexGrid(this);
    grdRevenue->setObjectName(QStringLiteral("grdRevenue"));
    ui::place(grdRevenue, 120, 1410, 2760, 5550);

    // The entry grid with its cell editor.
    fraExams = new QGroupBox(QStringLiteral("Examinations"), this);
    fraExams->setObjectName(QStringLiteral("fraExams"));
    ui::place(fraExams, 3000, 1080, 10200, 5085);
    grdTable = new ui::FlexGrid(fraExams);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setTextElideMode(Qt::ElideRight); // a description too long for its column ends in dots
    ui::place(grdTable, 120, 270, 9960, 4695);
    txtEntry = new ui::CellEditor(grdTable, fraExams);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background-color: #00FFFF; }"));
    txtEntry->setRowLimit(RowLimit);

    // Mark-up rates and the total.
    frmMarkUps = new QFrame(this);
    frmMarkUps->setObjectName(QStringLiteral("frmMarkUps"));
    ui::place(frmMarkUps, 3000, 6270, 7200, 720);
    const char* captions[] = {"Holiday Rate", "After Five PM Rate", "Weekend Rate", "Stat Rate"};
    std::array<QLabel*, 4> values{};
    for (int i = 0; i < 4; ++i) {
        // Two columns by two rows: i = 3, the stat rate, gives left 3600 and top 360, with its
        // value at 3600 + 1830 = 5430.
        const int left = (i % 2) * 3600, top = (i / 2) * 330 + 30;
        lblMarkUpCaption[static_cast<size_t>(i)] = label(frmMarkUps, captions[i], left, top, 1800);
        values[static_cast<size_t>(i)] = new QLabel(frmMarkUps);
        ui::place(values[static_cast<size_t>(i)], left + 1830, top, 1200, 255);
        ui::setFont(values[static_cast<size_t>(i)], QStringLiteral("MS Sans Serif"), 8.25, true);
    }
    // These indexes follow the order of the captions array; changing one without the other would
    // show a rate under the wrong caption.
    lblHolidayRate = values[0];
    lblAfterFivePmRate = values[1];
    lblWeekendRate = values[2];
    lblStatRate = values[3];
    lblHolidayRate->setObjectName(QStringLiteral("lblHolidayRate"));
    lblAfterFivePmRate->setObjectName(QStringLiteral("lblAfterFivePmRate"));
    lblWeekendRate->setObjectName(QStringLiteral("lblWeekendRate"));
    lblStatRate->setObjectName(QStringLiteral("lblStatRate"));

    lblGross = label(this, "Total ", 10380, 6360, 600);
    ui::setFont(lblGross, QStringLiteral("MS Sans Serif"), 9.75, true);
    txtGross = new QLineEdit(this);
    txtGross->setObjectName(QStringLiteral("txtGross"));
    txtGross->setReadOnly(true);
    txtGross->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setFont(txtGross, QStringLiteral("MS Sans Serif"), 9.75, true);
    ui::place(txtGross, 11040, 6300, 2160, 375);

    // The buttons, in a column at the right.
    auto button = [this](QPushButton*& b, const char* name, const char* caption, int top) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        ui::place(b, 13380, top, 1380, 450);
    };
    button(cmdExit, "cmdExit", "&Cancel", 1140);
    button(cmdSave, "cmdSave", "&Save", 1680);
    button(cmdSavePrint, "cmdSavePrint", "S&ave/Print", 2220);
    button(cmdDelete, "cmdDelete", "Dele&te", 2760);
    button(cmdPackage, "cmdPackage", "&View Packages", 3300);
    ui::setCancel(cmdExit);

    ui::on(cmdExit, &QPushButton::clicked, this, &frmAssessmentEntry::cmdExit_Click);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmAssessmentEntry::cmdSave_Click);
    ui::on(cmdSavePrint, &QPushButton::clicked, this, &frmAssessmentEntry::cmdSavePrint_Click);
    ui::on(cmdDelete, &QPushButton::clicked, this, &frmAssessmentEntry::cmdDelete_Click);
    ui::on(cmdDoctor, &QPushButton::clicked, this, &frmAssessmentEntry::cmdDoctor_Click);
    ui::on(cmdPackage, &QPushButton::clicked, this, &frmAssessmentEntry::cmdPackage_Click);
    // Qt sends clicked for the user's own click and not for setChecked, so ticking the box from
    // code would not price the rows again.
    ui::on(chkStat, &QCheckBox::clicked, this, &frmAssessmentEntry::chkStat_Click);
    // The key goes by reference so that the handler can change it, or set it to 0 to drop it.
    ui::onKeyPress(txtDoctorID, [this](int& KeyAscii) { txtDoctorID_KeyPress(KeyAscii); });
    ui::onKeyPress(txtDoctor, [this](int& KeyAscii) { txtDoctor_KeyPress(KeyAscii); });
    txtEntry->onEnter = [this](int& KeyAscii) { txtEntry_Enter(KeyAscii); };
    // The result goes back to the editor: false means the value was refused.
    txtEntry->onLeaveCell = [this] { return txtEntry_LeaveCell(); };
    txtEntry->cellRules = [this](int row, int col) { charging::ApplyRowRules(txtEntry, row, col); };
    // At the limit no further row can be entered, so the focus goes to Save. The 8 is written out
    // in the message and has to change together with RowLimit.
    txtEntry->onRowLimit = [this] {
        ui::MsgBox(QStringLiteral("Data entry is limited to 8 items only."), ui::vbInformation);
        cmdSave->setFocus();
    };
}

// Reads everything that depends on the patient before the grids are set up, so the room class is
// in place before a row can be priced.
void frmAssessmentEntry::Form_Load() {
    db::Connection& c = Module1.connection();
    DrugSearchWithIdNum = charging::GetInventorySwitch89(c);

    // The patient is the main window's selected one.
    const SelectedPatient patient = MainWindow::Patient();
    // Without a doctor on file for the admission both boxes stay as they are, for the user to fill
    // in.
    if (const auto doctor = assessment::LoadRequestingDoctor(c, patient.IdNum)) {
        txtDoctorID->setText(doctor->DoctorID);
        txtDoctor->setText(doctor->DoctorName);
    }
    // Taken from the box and not from the record, so that it matches what is shown even when no
    // doctor was loaded.
    DoctorNamedBy = txtDoctorID->text();
    txtSname->setText(patient.Name);
    txtIdnum->setText(patient.IdNum);
    txtHospNum->setText(patient.HospNum);
    // This patient's rate class, and no package of an earlier window or patient.
    RoomClassID = charging::PatientRoomClass(c, patient.PatientType, patient.HospNum, patient.IdNum, Module1.IsHmoRate);
    Module1.PackageCode.clear();

    FormatRevenueLegend();
    LoadRevenueLegend();
    InitEntryGrid();
    LoadMarkupRates();
}

// Acts on the first activation only. Later ones, as when a dialog closes, must not pull the focus
// from the cell being worked on.
void frmAssessmentEntry::Form_Activate() {
    if (FirstActivationDone)
        return;
    txtDoctorID->setEnabled(true);
    txtDoctorID->setReadOnly(false);
    txtDoctorID->setFocus();
    FirstActivationDone = true;
}

void frmAssessmentEntry::FormatRevenueLegend() {
    grdRevenue->setCols(2);
    grdRevenue->setColWidth(0, 400);
    grdRevenue->setColWidth(1, 2200);
}

// Lists the revenue codes for the current user's employee code. With none the grid is left as it
// is.
void frmAssessmentEntry::LoadRevenueLegend() {
    const auto rows = assessment::LoadRevenueLegend(Module1.connection(), Module1.CurrentUser->employeecode());
    if (rows.empty())
        return;
    // One row more than there are codes, because row 0 is kept free: three codes make four rows,
    // filled from 1 to 3.
    grdRevenue->setRows(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        grdRevenue->setTextMatrix(static_cast<int>(i) + 1, 0, rows[i].first + QStringLiteral(" -"));
        grdRevenue->setTextMatrix(static_cast<int>(i) + 1, 1, rows[i].second);
    }
}

// Brings the grid to its starting state: headings, one empty row, and the rules for each column.
// Only department, code and quantity start open; price and amount are unlocked later by the Enter
// steps, when the row's item calls for it.
void frmAssessmentEntry::InitEntryGrid() {
    ui::FlexGrid* g = grdTable;
    g->setCols(EntryColumns);
    g->setRows(2);
    g->setFixedCols(1);
    g->setFixedRows(1);
    g->Clear();
    const char* headers[EntryColumns] = {"", "Department", "Code", "Particular", "Price", "Quantity", "Amount",
                                         "", "", "", "", "Stat", "", ""};
    for (int c = 0; c < EntryColumns; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(headers[c]));
        g->setColWidth(c, GridWidths[c]);
    }
    // Comes before the loop, so that the locks and key filters set there are the ones that stay.
    txtEntry->reset();
    // Starts at 1 because column 0 holds the row number and is not typed in.
    for (int c = 1; c < EntryColumns; ++c) {
        setLocked(c, !(c == colDepartment || c == colCode || c == colQuantity));
        ColumnKeyFilter[static_cast<size_t>(c)] = (c == colDepartment || c == colCode) ? 1 : c == colQuantity ? 2 : 0;
        // Enter in the code column runs LookupCode instead of just moving to the next cell.
        LookupColumns[static_cast<size_t>(c)] = c == colCode;
        switch (ColumnKeyFilter[static_cast<size_t>(c)]) {
        case 1:
            txtEntry->setKeyFilter(c, ui::upperCaseKey);
            break;
        case 2:
            txtEntry->setKeyFilter(c, ui::digitsOnlyKey);
            break;
        default:
            txtEntry->setKeyFilter(c, nullptr);
            break;
        }
    }
    g->setRow(1);
    g->setCol(colDepartment);
}

// Fills the labels for display only; the stat pass reads its rates from the database itself. With
// no rates found the labels stay blank.
void frmAssessmentEntry::LoadMarkupRates() {
    if (const auto labels = assessment::LoadMarkupRates(Module1.connection())) {
        lblHolidayRate->setText(labels->HolidayRate);
        lblStatRate->setText(labels->StatRate);
        lblAfterFivePmRate->setText(labels->AfterFivePmRate);
        lblWeekendRate->setText(labels->WeekendRate);
    }
}

// Lets the department step note the amount's lock before changing it, and restore it when the
// department is refused.
bool frmAssessmentEntry::LockedColumns(int col) const {
    return txtEntry->locked(col);
}

void frmAssessmentEntry::setLocked(int col, bool locked) {
    txtEntry->setLocked(col, locked);
}

// Follows the grid's current row, so a step that moves to another row must read what it needs
// first.
QString frmAssessmentEntry::cell(int col) const {
    return grdTable->TextMatrix(grdTable->Row(), col);
}

void frmAssessmentEntry::setCell(int col, const QString& text) {
    grdTable->setTextMatrix(grdTable->Row(), col, text);
}

// A row counts as used when any column from 1 to 13 holds more than blanks, hidden ones included.
// Column 0 is left out because its row number is there even in an empty row.
bool frmAssessmentEntry::QualifiedRow(int row) const {
    for (int c = 1; c <= colLabSection; ++c)
        if (!grdTable->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

// Prices the rows again at once only under the new stat rate setting and when row 1 has a code.
// Otherwise the box takes effect at the next pricing step, which reads it anew. ApplyStatRates
// writes only the rows, so the total is summed after it.
void frmAssessmentEntry::chkStat_Click() {
    if (Module1.AllowNewStatRate && !grdTable->TextMatrix(1, colCode).isEmpty()) {
        ApplyStatRates();
        SumGrossAmount();
    }
}

// Deletes the current row after a confirmation, and refuses a row that has no entries.
void frmAssessmentEntry::cmdDelete_Click() {
    const int r = grdTable->Row();
    if (!QualifiedRow(r)) {
        ui::MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to delete the request?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("MESSAGE")) == ui::vbYes) {
        // The grid must keep one row to type in, so the last one is emptied instead of removed.
        if (grdTable->Rows() - grdTable->FixedRows() > 1) {
            grdTable->RemoveItem(r);
            // Another row may now be under the editor, which would otherwise still show the
            // deleted row's text.
            txtEntry->setText(grdTable->Text());
        } else {
            txtEntry->setText(QString());
            for (int c = 1; c <= colLabSection; ++c)
                grdTable->setTextMatrix(r, c, QString());
        }
        txtEntry->markCommitted(); // the rows moved up under the editor hold what they held
        // The total no longer counts the deleted row.
        SumGrossAmount();
    }
    // Removing a row leaves a gap in the numbers: with row 2 of 4 gone, the old 3 and 4 become 2
    // and 3. After a No this writes the same numbers again.
    for (int i = grdTable->FixedRows(); i < grdTable->Rows(); ++i)
        grdTable->setTextMatrix(i, colRow, QString::number(i));
}

// Also run from the doctor code box's key handler. A search without a result returns before
// DoctorNamedBy changes, so that it keeps naming the doctor last found.
void frmAssessmentEntry::cmdDoctor_Click() {
    if (!charging::SearchRequestingDoctor(txtDoctorID, txtDoctor))
        return;
    DoctorNamedBy = txtDoctorID->text();
    grdTable->setFocus();
}

// Closes without a question and without saving the rows.
void frmAssessmentEntry::cmdExit_Click() {
    Unload();
}
