/*
 * Builds the charge entry window and prepares it for one patient at each load. The constructor
 * creates the widgets and then wires their events; Form_Load takes the session's switches from
 * Module1, reads the selected patient, and lays out an empty entry grid and the legend. The entry
 * grid is the store of the charge rows: columns of zero width carry stock, specimen and request
 * data next to the visible cells. entryRow turns a grid row into a value and joins it to the ward
 * request it came from. Old requests must be dropped before new ones are kept.
 */
#include "charging/ui/frmPostCharges.h"

#include "charging/ChargingLookups.h"
#include "charging/PricingHelpers.h"
#include "charging/ui/clsRevenueCode.h"
#include "core/Module1.h"
#include "core/MainWindow.h"
#include "platform/text/Format.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/Color.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/components/clsCurrentUser.h"

namespace {

// Makes one labelled, read-only box of a header group; the parent owns both widgets. The label
// sits 30 twips lower and is 30 shorter than the box (30 + 255 = 285), so their bottom edges meet.
QLineEdit* headerBox(QWidget* parent, const QString& label, int labelLeft, int labelWidth, int left, int top,
                     int width) {
    auto* l = new QLabel(label, parent);
    ui::place(l, labelLeft, top + 30, labelWidth, 255);
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus); // shown, copied from, but not on the keyboard's way
    ui::place(box, left, top, width, 285);
    l->setBuddy(box);
    return box;
}

// A borderless frame that only groups widgets: the positions of its children count from its own
// corner, so a group moves by changing one place call.
QFrame* plainFrame(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

} // namespace

// The layout must come first: the widget pointers have no value until buildLayout sets them, and
// the event connections need the widgets.
frmPostCharges::frmPostCharges() {
    buildLayout();
    connectEvents();
}

// Defined here and not in the header, where clsRevenueCode is only declared: the unique_ptr member
// needs the complete class to delete it.
frmPostCharges::~frmPostCharges() = default;

// The order of creation matters. Among siblings, Qt stacks a later widget above an earlier one
// and, by default, lets Tab follow the same order, so moving a block can change what covers what
// and where the keyboard goes next.
void frmPostCharges::buildLayout() {
    setWindowTitle("Post Charges");
    // With the customize hint, the title bar gets just the buttons named here: the system menu and
    // Close, without minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is set first because the next line freezes whatever size the window has by then. At
    // 15 twips to the pixel, 17655 by 8610 is 1177 by 574 pixels.
    ui::place(this, 0, 0, 17655, 8610);
    setFixedSize(size());

    // Patient and admission header.
    frame3 = new QGroupBox("Patient Info", this);
    ui::place(frame3, 120, 120, 6480, 1575);
    txtLastName = headerBox(frame3, "Last Name", 120, 1000, 1140, 240, 2160);
    txtFirstName = headerBox(frame3, "First Name", 3420, 900, 4340, 240, 2020);
    txtMiddleName = headerBox(frame3, "Middle Name", 120, 1000, 1140, 555, 2160);
    txtDob = headerBox(frame3, "Birthdate", 3420, 900, 4340, 555, 2020);
    txtSex = headerBox(frame3, "Sex", 120, 1000, 1140, 870, 600);
    txtAge = headerBox(frame3, "Age", 1860, 400, 2280, 870, 1020);
    txtStatus = headerBox(frame3, "Status", 3420, 900, 4340, 870, 2020);
    txtAddress = headerBox(frame3, "Address", 120, 1000, 1140, 1185, 5220);

    Frame1 = new QGroupBox("Hospital Info", this);
    ui::place(Frame1, 6720, 120, 5040, 1635);
    txtId = headerBox(Frame1, "OPD/Adm No.", 120, 1100, 1240, 240, 1200);
    txtPno = headerBox(Frame1, "Hospital No.", 2520, 1230, 3780, 240, 1140);
    txtRoom = headerBox(Frame1, "Room No.", 120, 1100, 1240, 555, 1200);
    txtDateAdmitted = headerBox(Frame1, "Admission Date", 2520, 1230, 3780, 555, 1140);
    txtDoctorName = headerBox(Frame1, "Attending Dr.:", 120, 1100, 1240, 870, 3680);
    txtCompanyName = headerBox(Frame1, "Company :", 120, 1100, 1240, 1185, 3680);
    // Never shown, but not idle: it holds the patient type that LoadPatientInfo passes to the
    // patient query and that Form_Load copies into PatientType.
    txtInOut = new QLineEdit(Frame1);
    txtInOut->setReadOnly(true);
    ui::place(txtInOut, 4680, 1185, 240, 285);
    txtInOut->hide();

    // Requesting doctor and the total.
    Frame2 = plainFrame(this);
    ui::place(Frame2, 90, 1800, 11535, 645);
    lblDoctor = new QLabel("Requesting &Doctor", Frame2);
    ui::place(lblDoctor, 30, 90, 1500, 255);
    txtDoctorID = new QLineEdit(Frame2);
    ui::place(txtDoctorID, 1560, 45, 1095, 315);
    lblDoctor->setBuddy(txtDoctorID);
    cmdDoctor = new QPushButton("...", Frame2);
    ui::place(cmdDoctor, 2700, 45, 420, 315);
    txtDoctor = new QLineEdit(Frame2);
    ui::place(txtDoctor, 3165, 45, 4560, 315);
    lblGross = new QLabel("TOTAL AMOUNT", Frame2);
    ui::place(lblGross, 7920, 90, 1500, 255);
    txtGross = new QLineEdit(Frame2);
    // Read-only and also disabled: the total is computed from the rows, so the box takes neither
    // typing nor focus.
    txtGross->setReadOnly(true);
    txtGross->setEnabled(false);
    txtGross->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(txtGross, 9420, 0, 2055, 405);
    {
        // The size is scaled from the box's own font, so it follows the user's settings: 10 points
        // become 14.
        QFont f = txtGross->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.4);
        txtGross->setFont(f);
    }

    // The entry grid and its editor.
    fraExams = plainFrame(this);
    ui::place(fraExams, 0, 2400, 11655, 2355);
    grdTable = new ui::FlexGrid(fraExams);
    grdTable->setObjectName("grdTable");
    grdTable->setTextElideMode(Qt::ElideRight); // a description too long for its column ends in dots
    ui::place(grdTable, 120, 120, 11535, 2220);
    // One editor serves the whole grid. It is a sibling of the grid in the same frame, made after
    // it, and so lies above the cells it is placed on.
    txtEntry = new ui::CellEditor(grdTable, fraExams);
    txtEntry->setObjectName("txtEntry");
    txtEntry->setText("Entry");
    {
        QPalette p = txtEntry->palette();
        // VB colour constants keep blue in the high byte: vbCyan is FFFF00, which would be yellow
        // if taken as red-green-blue, hence the conversion.
        p.setColor(QPalette::Base, ui::bgr(ui::vbCyan));
        txtEntry->setPalette(p);
    }
    // The limit is for typing. Code that walks the rows, such as KeepHandedOverRequests, goes by
    // the grid's real row count instead.
    txtEntry->setRowLimit(MaxEntryRows);

    // Remarks (its frame lies partly under the list's frame, which is drawn above it).
    fraRemarks = plainFrame(this);
    // The frame reaches down to 5505 and the list's frame starts at 5160, but the text box ends at
    // 4800 + 345 = 5145, so none of it is covered. A taller box would disappear under the list.
    ui::place(fraRemarks, 120, 4800, 9705, 705);
    lblRemarks = new QLabel("Remarks", fraRemarks);
    ui::place(lblRemarks, 0, 60, 780, 255);
    txtRemarks = new QPlainTextEdit(fraRemarks);
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::place(txtRemarks, 810, 0, 8895, 345);

    // Posted charges (filled by the list's own operations).
    fraList = new QGroupBox("List of Charges Entered", this);
    ui::place(fraList, 120, 5160, 11535, 2775);
    mshflexList = new ui::FlexGrid(fraList);
    mshflexList->setObjectName("mshflexList");
    mshflexList->setClickFollowsKeys(true);
    ui::place(mshflexList, 120, 240, 9570, 2130);
    cmdListofCharges = new QPushButton("&List Charges Entered", fraList);
    ui::place(cmdListofCharges, 9810, 240, 1605, 495);
    cmdReprint = new QPushButton("re-&Print ChargeSlip", fraList);
    ui::place(cmdReprint, 9810, 795, 1605, 495);
    cmdReprint->setEnabled(false);
    cmdCancelCharge = new QPushButton("C&ancel Charges", fraList);
    ui::place(cmdCancelCharge, 9810, 1350, 1605, 495);
    cmdCancelCharge->setEnabled(false);
    lblCancelHint = new QLabel("Double-click on the entry you want to be cancelled.", fraList);
    ui::place(lblCancelHint, 120, 2430, 5400, 255);
    lblTotalChargeCaption = new QLabel("Total Charges", fraList);
    ui::place(lblTotalChargeCaption, 6480, 2430, 1200, 255);
    lblTotalCharge = new QLabel(fraList);
    lblTotalCharge->setFrameShape(QFrame::Panel);
    lblTotalCharge->setFrameShadow(QFrame::Sunken);
    lblTotalCharge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(lblTotalCharge, 7710, 2400, 1980, 300);
    // Lies over the middle of the list, above it because it is made later, and stays hidden until
    // there is a reason to show it.
    txtMessage = new QLineEdit("No Charges Entered........", fraList);
    txtMessage->setReadOnly(true);
    txtMessage->setAlignment(Qt::AlignCenter);
    ui::place(txtMessage, 2400, 1050, 4800, 375);
    txtMessage->hide();

    // Action buttons.
    Frame5 = plainFrame(this);
    ui::place(Frame5, 11880, 2520, 1635, 2505);
    cmdSave = new QPushButton("&Save/Print", Frame5);
    ui::place(cmdSave, 0, 0, 1635, 495);
    cmdDelete = new QPushButton("D&elete", Frame5);
    ui::place(cmdDelete, 0, 600, 1635, 495);
    cmdPackages = new QPushButton("&View Packages", Frame5);
    ui::place(cmdPackages, 0, 1200, 1635, 495);
    cmdExit = new QPushButton("E&xit", Frame5);
    ui::place(cmdExit, 0, 1800, 1635, 495);
    ui::setCancel(cmdExit);

    // Legend of the department codes the user may charge.
    lblLegend = new QLabel("Charge Codes Legend", this);
    lblLegend->setAlignment(Qt::AlignCenter);
    ui::place(lblLegend, 13920, 300, 3495, 255);
    shpLegend = new QFrame(this);
    shpLegend->setFrameShape(QFrame::Box);
    ui::place(shpLegend, 13860, 540, 3615, 6420);
    grdRevenue = new ui::FlexGrid(this);
    grdRevenue->setObjectName("grdRevenue");
    ui::place(grdRevenue, 13920, 600, 3495, 6300);

    // Present but never shown: the mark-up labels, the Stat and Discount boxes, the discount panel.
    frmMarkUps = new QGroupBox(this);
    ui::place(frmMarkUps, 11880, 5160, 1635, 1335);
    lblHolidayRate = new QLabel("Holiday Rate: ", frmMarkUps);
    ui::place(lblHolidayRate, 60, 120, 1515, 255);
    lblWeekendRate = new QLabel("Weekend Rate:", frmMarkUps);
    ui::place(lblWeekendRate, 60, 420, 1515, 255);
    lblAfterFivePmRate = new QLabel("After Five PM Rate:", frmMarkUps);
    ui::place(lblAfterFivePmRate, 60, 720, 1515, 255);
    lblStatRate = new QLabel("Stat Rate:", frmMarkUps);
    ui::place(lblStatRate, 60, 1020, 1515, 255);
    frmMarkUps->hide();

    Frame4 = plainFrame(this);
    ui::place(Frame4, 13920, 7020, 3495, 375);
    chkStat = new QCheckBox("Stat", Frame4);
    ui::place(chkStat, 120, 60, 1200, 255);
    chkDiscount = new QCheckBox("Discount", Frame4);
    ui::place(chkDiscount, 1560, 60, 1500, 255);
    Frame4->hide();

    // Although hidden, its boxes are in use: DiscountTypeBox and DiscountTypeDescBox hand two of
    // them to the discount-type dialog to write into, so they must exist.
    fraDiscount = new QGroupBox("Discount Type/Rate", this);
    ui::place(fraDiscount, 120, 8700, 9705, 735);
    txtDiscType = new QLineEdit(fraDiscount);
    ui::place(txtDiscType, 120, 300, 900, 315);
    cmdDiscSearch = new QPushButton("...", fraDiscount);
    ui::place(cmdDiscSearch, 1050, 300, 420, 315);
    txtDiscTypeDesc = new QLineEdit(fraDiscount);
    txtDiscTypeDesc->setReadOnly(true);
    ui::place(txtDiscTypeDesc, 1500, 300, 5400, 315);
    txtDiscountRate = new QLineEdit("20", fraDiscount);
    txtDiscountRate->setAlignment(Qt::AlignCenter);
    ui::place(txtDiscountRate, 6960, 300, 900, 315);
    cmdDiscount = new QPushButton("&Save", fraDiscount);
    ui::place(cmdDiscount, 7920, 270, 1200, 375);
    fraDiscount->hide();

    // Not hidden like the panels before it, yet out of sight: its top, 8760, is below the window's
    // fixed height of 8610.
    lblChargeslip = new QLabel(this);
    ui::place(lblChargeslip, 120, 8760, 3000, 255);

    // The list's frame lies over the lower part of the remarks frame.
    fraList->raise();
    Frame4->raise();
}

bool frmPostCharges::ColumnLocked(int col) const {
    return txtEntry->locked(col);
}

void frmPostCharges::setColumnLocked(int col, bool locked) {
    txtEntry->setLocked(col, locked);
}

// Row first, then column. Row 0 holds the titles, so entries start at row 1.
QString frmPostCharges::cell(int row, int col) const {
    return grdTable->TextMatrix(row, col);
}

void frmPostCharges::setCell(int row, int col, const QString& text) {
    grdTable->setTextMatrix(row, col, text);
}

// Returns a copy of the row, hidden columns included; later changes to the grid do not reach it,
// so a caller that has changed cells must ask again.
charging::ChargeEntryRow frmPostCharges::entryRow(int row) const {
    charging::ChargeEntryRow entry;
    for (int c = 0; c < ColumnCount; ++c)
        entry[c] = cell(row, c);
    // The request is found by the number in the row's colRequestNum cell, and the first match
    // wins. Without a match, or outside ward request mode, handedOver stays as the entry was
    // constructed.
    if (NurseRequestMode && !entry.typed())
        for (const charging::HandedOverRequest& request : WardRequests)
            if (request.requestNum == entry[colRequestNum]) {
                entry.handedOver = request;
                break;
            }
    return entry;
}

// Call it once per hand-over, after pricing, since it stores the rows as they stand. It appends: a
// second call before the next load would add each request again, and entryRow would go on finding
// the first copy with its earlier amounts.
void frmPostCharges::KeepHandedOverRequests() {
    for (int r = 1; r < grdTable->Rows(); ++r)
        if (const charging::ChargeEntryRow row = entryRow(r); !row.typed())
            WardRequests.push_back(charging::HandedOverRequest::of(row));
}

// ---- Opening -----------------------------------------------------------------------------------------

void frmPostCharges::Form_Load() {
    Module1.PackageCode.clear(); // a package accepted for an earlier patient never goes with these rows
    SearchDrugWithPatient = charging::GetInventorySwitch89(Module1.connection());
    // Copied into the window because entryRow needs it as long as the rows exist, while the shared
    // flag can change under another window.
    NurseRequestMode = Module1.NurseRequestMode;
    WardRequests.clear();
    // Must run before the next line: it fills the box from which PatientType is read.
    LoadPatientInfo();
    PatientType = txtInOut->text();
    InitEntryGrid();
    FormatRevenueLegend();
    LoadRevenueLegend();
    cmdSave->setEnabled(true);
    cmdPackages->setEnabled(true);
    mshflexList->setCols(7);
    LoadMarkupRates();
    if (!Module1.AllowShowDiscount)
        chkDiscount->hide();
    // The ward request's doctor is fixed; one that the doctor table lacks is typed, so that the request
    // can still be saved.
    if (NurseRequestMode && LoadRequestingDoctor(Module1.NurseRequestDoctorID)) {
        txtDoctorID->setEnabled(false);
        txtDoctor->setEnabled(false);
    } else {
        txtDoctorID->setFocus(); // the clerk starts with the requesting doctor, then Enter leads to the grid
    }
}

void frmPostCharges::Form_Unload(int&) {
    // The hand-over of ward requests ends with the window that took them.
    Module1.NurseRequestMode = false;
}

void frmPostCharges::cmdExit_Click() {
    Unload();
}

// Fills the header and settles what prices depend on: the room class and whether company item
// rates apply.
void frmPostCharges::LoadPatientInfo() {
    const SelectedPatient patient = MainWindow::Patient();
    txtId->setText(patient.IdNum);
    txtPno->setText(patient.HospNum);
    txtInOut->setText(patient.PatientType);

    // Nothing of an earlier patient may price this one: the class and the company rates start afresh.
    RoomClassID.clear();
    CompanyAccountRates = false;
    CompanyAccountNum.clear();

    const db::Recordset rs = Module1.connection().exec("Clinical_Area..spGeneric_GetPatientInfo",
                                                       {txtInOut->text(), txtPno->text(), txtId->text()});
    // The reset above has already run, so a patient without a record keeps the selected numbers
    // and type but gets no room class and no company rates.
    if (rs.Eof())
        return;
    auto text = [&rs](const char* field) { return rs.Fields(field).toString(); };
    txtLastName->setText(text("LastName").trimmed());
    txtFirstName->setText(text("FirstName").trimmed());
    txtMiddleName->setText(text("MiddleName").trimmed());
    txtDob->setText(fmt::Format(rs.Fields("BirthDate"), "mm/dd/yyyy"));
    txtSex->setText(text("Sex"));
    txtAge->setText(text("Age"));
    txtStatus->setText(text("CivilStatus"));
    txtAddress->setText(text("Barangay"));
    txtRoom->setText(text("Room"));
    txtDateAdmitted->setText(fmt::Format(rs.Fields("AdmDate"), "mm/dd/yyyy"));
    txtDoctorName->setText(text("Doctor"));
    txtCompanyName->setText(text("account"));

    const QString accountNum = text("AccountNum");
    RoomClassID = text("RoomClassID");
    // Comes after the room's class is stored, because it replaces it: a company account under the
    // HMO rate is priced as class "H" whatever the room.
    if (charging::IsCompanyAccount(Module1.connection(), accountNum) && Module1.IsHmoRate)
        RoomClassID = "H";
    // Independent of the test above: one account can have both class "H" and company item rates.
    if (charging::CanAddItems(Module1.connection(), accountNum)) {
        CompanyAccountRates = true;
        CompanyAccountNum = accountNum;
    }
}

// Fills captions only. Each rate replaces the whole caption, so a rate of 30 shows as "30%";
// without a settings record the captions stay as built.
void frmPostCharges::LoadMarkupRates() {
    const db::Recordset rs = Module1.connection().exec("Clinical_Area..spGeneric_ModuleSettings");
    if (rs.Eof())
        return;
    lblHolidayRate->setText(rs.Fields("HolidayRate").toString() + "%");
    lblStatRate->setText(rs.Fields("STATRATE").toString() + "%");
    lblAfterFivePmRate->setText(rs.Fields("AfterFivePmRate").toString() + "%");
    lblWeekendRate->setText(rs.Fields("WeekendRate").toString() + "%");
}

// Brings the grid and its editor back to the opening state: one empty row, with locks, look-up
// marks and key filters set anew.
void frmPostCharges::InitEntryGrid() {
    // Locks can be changed while the window is in use through setColumnLocked, so they are all
    // lifted before the opening set is applied below.
    txtEntry->unlockAll();
    ColumnLookup.fill(false);
    ColumnKeyFilter.fill(filterNone);

    grdTable->setCols(ColumnCount);
    // The title row and one empty entry row. Row 1 is cleared cell by cell below, so that no text
    // of an earlier load stays in it.
    grdTable->setRows(2);
    grdTable->setFixedCols(1);
    grdTable->setFixedRows(1);
    for (int c = 1; c < ColumnCount; ++c)
        grdTable->setTextMatrix(1, c, QString());
    // Stat and the untitled last column take narrow widths of their own, so that the grid's columns
    // fit its width also once the vertical scroll bar shows (the eighth row): the grid never scrolls
    // sideways, and the Department column stays in sight.
    static const int widths[ColumnCount] = {300, 1000, 1000, 3900, 1000, 1000, 1380, 0, 0,
                                            0,   0,    480,  0,    0,    0,    0,    1000, 195};
    // The widths add up to 11255 of the grid's 11535 twips, which leaves 280 for the scroll bar;
    // widening one column means narrowing another. Zero hides a column but keeps its cells, and a
    // negative width would leave the default.
    for (int c = 0; c < ColumnCount; ++c)
        if (widths[c] >= 0)
            grdTable->setColWidth(c, widths[c]);
    static const char* titles[ColumnCount] = {"", "Department", "Code", "Description", "Price", "Quantity",
                                              "Amount", "", "", "", "", "Stat", "", "", "", "", "Dosage ID", ""};
    for (int c = 0; c < ColumnCount; ++c)
        grdTable->setTextMatrix(0, c, titles[c]);

    ColumnKeyFilter[colDepartment] = filterUpperCase;
    ColumnKeyFilter[colCode] = filterUpperCase;
    ColumnKeyFilter[colQuantity] = filterDigits;
    ColumnKeyFilter[colPrice] = filterPrice;
    // The filters are copied into the editor here, once. A later change to ColumnKeyFilter alone
    // does not alter which keys the editor takes.
    for (int c = 1; c < ColumnCount; ++c) {
        switch (ColumnKeyFilter[c]) {
        case filterUpperCase: txtEntry->setKeyFilter(c, Module1State::UpperCaseKeyAscii); break;
        case filterDigits: txtEntry->setKeyFilter(c, ui::digitsOnlyKey); break;
        // filterNone and filterPrice both end here: the price column keeps its mark in
        // ColumnKeyFilter, but the editor gets no key filter for it.
        default: txtEntry->setKeyFilter(c, nullptr); break;
        }
    }
    // These cells are filled by the look-up and pricing steps or by the Stat rule, not by plain
    // typing. Department, Code, Quantity and Dosage ID stay open.
    for (int c : {colDescription, colPrice, colAmount, colItemList, colPriceFlag, colInventory, colLocation,
                  colStat, colSpecimen, colLabSection, colDiscount, colRequestNum})
        setColumnLocked(c, true);
    setColumnLocked(colDosage, false);
    ColumnLookup[colCode] = true;
}

// Together 3400 twips, just inside the legend grid's width of 3495.
void frmPostCharges::FormatRevenueLegend() {
    grdRevenue->setColWidth(0, 600);
    grdRevenue->setColWidth(1, 2800);
}

// Lists the departments that the access table grants the signed-in user, looked up by employee
// code.
void frmPostCharges::LoadRevenueLegend() {
    const db::Recordset rs = Module1.connection().open(
        "SELECT RevenueID, RevenueName FROM Clinical_Area..tbGenericAccess "
        "WHERE userid = ? AND RevTransSetting = 'Y' AND Status = 1",
        {Module1.CurrentUser->employeecode()});
    if (rs.Eof())
        return;
    // One row more than the records, since row 0 is left for the heading: three departments give
    // four rows and fill rows 1 to 3.
    grdRevenue->setRows(static_cast<int>(rs.RecordCount()) + 1);
    int row = 1;
    for (const auto& r : rs.rows()) {
        grdRevenue->setTextMatrix(row, 0, r[0].toString() + " -");
        grdRevenue->setTextMatrix(row, 1, r[1].toString());
        ++row;
    }
}

// Only the existence of a row counts, so an exam of another section and an unknown exam both give
// false.
bool frmPostCharges::CheckLabSection(const QString& labExamId) {
    const db::Recordset rs = Module1.connection().open(
        "SELECT LabSectionID FROM Build_File..tbcoLabExam WHERE LabExamID = ? AND LabSectionID = '2'", {labExamId});
    return !rs.Eof();
}
