/*
 * Builds the receivable entry window and fills it for one patient. The constructor creates and
 * places the controls and connects their signals; patient data waits for Form_Load, which copies
 * the chosen patient's keys from Module1 into the window and calls Opening. Opening loads the
 * header first, because that step also sets the room class and company account behind the prices,
 * then prepares the grids, the legend, the mark-up captions and the switches. It can run again on
 * the same window for the same keys, so its steps overwrite what an earlier run left.
 */
#include "receivables/ui/frmReceivableEntry.h"

#include "charging/ChargeWindowHelpers.h"
#include "charging/ChargingLookups.h"
#include "charging/PatientInfo.h"
#include "charging/PricingHelpers.h"
#include "charging/ui/clsRevenueCode.h"
#include "core/Module1.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "receivables/ReceivableEntry.h"
#include "platform/components/clsCurrentUser.h"

namespace {

// A read-only header box.
QLineEdit* headerBox(QWidget* parent, const char* name) {
    // Qt's parent owns the box and deletes it with the window, so the pointers kept in the class
    // are never deleted by hand. The same holds for label and button below.
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Read-only rather than disabled, so the text can still be selected and copied.
    box->setReadOnly(true);
    // Tab and the window's first focus go to what is typed: the requesting doctor, then the grid.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// Left and top are twips measured from the parent, so a label inside a group box moves with that
// box. The height is fixed at 255.
QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* l = new QLabel(caption, parent);
    ui::place(l, left, top, width, 255);
    return l;
}

// Leaves the placing to the caller, since the button columns are positioned in loops.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The order matters: the class's control pointers have no value until the build steps have run, so
// wiring and connecting come after them. Creation order also gives Qt's default tab order and puts
// later siblings on top of earlier ones, which the overlapping controls rely on.
frmReceivableEntry::frmReceivableEntry() {
    setObjectName(QStringLiteral("frmReceivableEntry"));
    setCaption(QStringLiteral("ReceivableEntry"));
    // Fixed border as the charge window's: its controls stand where they are placed, so maximising
    // would only add empty space.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    ui::setFont(this, QStringLiteral("Arial"), 8.25);
    // 15285 x 8460 twips outside: the inside, without title bar and borders.
    ui::setSize(this, 15165, 8055);
    // Freezes whatever size the window has at this moment, so it must follow setSize.
    setFixedSize(size());

    buildHeader();
    buildEntryArea();
    buildPostedList();
    buildHiddenFrames();

    lblLegend = label(this, QStringLiteral("Charge Codes Legend"), 11460, 60, 3600);
    grdRevenue = new ui::FlexGrid(this);
    grdRevenue->setObjectName(QStringLiteral("grdRevenue"));
    // The legend is only read; without this a click or Tab would take the keyboard away from the
    // entry fields.
    grdRevenue->setFocusPolicy(Qt::NoFocus);
    // The legend takes the right-hand column: 11460 + 3645 = 15105, which leaves 60 twips to the
    // inside width of 15165.
    ui::place(grdRevenue, 11460, 330, 3645, 7680);

    wireEntryGrid();
    wirePostedList();
    ui::on(cmdExit, &QPushButton::clicked, this, &frmReceivableEntry::cmdExit_Click);
    ui::on(cmdSave, &QPushButton::clicked, this, &frmReceivableEntry::cmdSave_Click);
    ui::setCancel(cmdExit);
}

// Positions inside the two group boxes count from the box's own corner, while those of the doctor
// and total line count from the window.
void frmReceivableEntry::buildHeader() {
    fraPatientInfo = new QGroupBox(QStringLiteral("Patient Info"), this);
    ui::place(fraPatientInfo, 60, 0, 6000, 1815);
    label(fraPatientInfo, QStringLiteral("Last Name"), 120, 210, 1860);
    label(fraPatientInfo, QStringLiteral("First Name"), 2040, 210, 1860);
    label(fraPatientInfo, QStringLiteral("Middle Name"), 3960, 210, 1920);
    txtLastName = headerBox(fraPatientInfo, "txtLastName");
    txtFirstName = headerBox(fraPatientInfo, "txtFirstName");
    txtMiddleName = headerBox(fraPatientInfo, "txtMiddleName");
    ui::place(txtLastName, 120, 450, 1860, 300);
    ui::place(txtFirstName, 2040, 450, 1860, 300);
    ui::place(txtMiddleName, 3960, 450, 1920, 300);
    label(fraPatientInfo, QStringLiteral("Sex"), 120, 810, 660);
    label(fraPatientInfo, QStringLiteral("Status"), 840, 810, 1380);
    label(fraPatientInfo, QStringLiteral("Birthdate"), 2280, 810, 1260);
    label(fraPatientInfo, QStringLiteral("Age"), 3600, 810, 720);
    txtSex = headerBox(fraPatientInfo, "txtSex");
    txtStatus = headerBox(fraPatientInfo, "txtStatus");
    txtDob = headerBox(fraPatientInfo, "txtDob");
    txtAge = headerBox(fraPatientInfo, "txtAge");
    ui::place(txtSex, 120, 1050, 660, 300);
    ui::place(txtStatus, 840, 1050, 1380, 300);
    ui::place(txtDob, 2280, 1050, 1260, 300);
    ui::place(txtAge, 3600, 1050, 720, 300);
    label(fraPatientInfo, QStringLiteral("Address"), 120, 1440, 720);
    txtAddress = headerBox(fraPatientInfo, "txtAddress");
    ui::place(txtAddress, 840, 1410, 5040, 300);

    fraHospitalInfo = new QGroupBox(QStringLiteral("Hospital Info"), this);
    // Starts 60 twips after the patient box ends (60 + 6000 = 6060) and ends at 6120 + 5280 =
    // 11400. The total, the remarks, the button column and the posted list end at the same edge,
    // so widening one means moving the legend at 11460 too.
    ui::place(fraHospitalInfo, 6120, 0, 5280, 1815);
    label(fraHospitalInfo, QStringLiteral("OPD/Adm No."), 120, 270, 1200);
    label(fraHospitalInfo, QStringLiteral("Hospital No."), 2700, 270, 1200);
    txtId = headerBox(fraHospitalInfo, "txtId");
    txtPno = headerBox(fraHospitalInfo, "txtPno");
    ui::place(txtId, 1320, 240, 1320, 300);
    ui::place(txtPno, 3900, 240, 1260, 300);
    label(fraHospitalInfo, QStringLiteral("Room No."), 120, 600, 1200);
    label(fraHospitalInfo, QStringLiteral("Admission Date"), 2700, 600, 1200);
    txtRoom = headerBox(fraHospitalInfo, "txtRoom");
    txtDateAdmitted = headerBox(fraHospitalInfo, "txtDateAdmitted");
    ui::place(txtRoom, 1320, 570, 1320, 300);
    ui::place(txtDateAdmitted, 3900, 570, 1260, 300);
    label(fraHospitalInfo, QStringLiteral("Attending Dr.:"), 120, 930, 1200);
    // A second attending-doctor box lies under the shown one; nothing fills it.
    txtAttendingDr = headerBox(fraHospitalInfo, "txtAttendingDr");
    ui::place(txtAttendingDr, 1320, 900, 3840, 300);
    txtDoctorName = headerBox(fraHospitalInfo, "txtDoctorName");
    // Same place and size as the box before it; being created later, it is the one on top.
    ui::place(txtDoctorName, 1320, 900, 3840, 300);
    lblCompany = label(fraHospitalInfo, QStringLiteral("Company"), 120, 1260, 1200);
    txtCompanyName = headerBox(fraHospitalInfo, "txtCompanyName");
    ui::place(txtCompanyName, 1320, 1230, 3840, 300);
    // Never on screen, but not idle: LoadPatientInfo puts the patient type here, uses it as a
    // search key, and Opening reads it back into PatientType.
    txtInOut = headerBox(fraHospitalInfo, "txtInOut");
    txtInOut->setVisible(false);
    ui::place(txtInOut, 120, 1530, 600, 240);

    lblRequestingDoctor = label(this, QStringLiteral("Requesting &Doctor"), 60, 1935, 1380);
    txtDoctorID = new QLineEdit(this);
    txtDoctorID->setObjectName(QStringLiteral("txtDoctorID"));
    // The buddy makes the ampersand in the caption work: Alt+D moves the focus to the doctor ID
    // box. It can only be set once that box exists.
    lblRequestingDoctor->setBuddy(txtDoctorID);
    ui::place(txtDoctorID, 1440, 1890, 1080, 315);
    cmdDoctor = button(this, "cmdDoctor", QStringLiteral("..."));
    ui::place(cmdDoctor, 2550, 1890, 375, 315);
    txtDoctor = new QLineEdit(this);
    txtDoctor->setObjectName(QStringLiteral("txtDoctor"));
    ui::place(txtDoctor, 2955, 1890, 4245, 315);
    lblTotalAmount = label(this, QStringLiteral("TOTAL AMOUNT"), 7680, 1935, 1440);
    lblTotalAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGross = new QLineEdit(this);
    txtGross->setObjectName(QStringLiteral("txtGross"));
    txtGross->setReadOnly(true);
    // Disabled as well as read-only, so the total can neither be typed into nor take the focus.
    txtGross->setEnabled(false);
    txtGross->setAlignment(Qt::AlignRight);
    ui::setFont(txtGross, QStringLiteral("Arial"), 9.75, true);
    ui::place(txtGross, 9180, 1890, 2220, 315);
}

void frmReceivableEntry::buildEntryArea() {
    fraExams = new QGroupBox(this);
    fraExams->setObjectName(QStringLiteral("fraExams"));
    fraExams->setFlat(true);
    ui::place(fraExams, 60, 2265, 10125, 2430);
    grdTable = new ui::FlexGrid(fraExams);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setTextElideMode(Qt::ElideRight); // a description too long for its column ends in dots
    ui::place(grdTable, 0, 0, 10125, 2430);
    // The editor shares the grid's parent, so both use the same coordinates, and it is created
    // after the grid so that it lies above the cells it covers.
    txtEntry = new ui::CellEditor(grdTable, fraExams);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setText(QStringLiteral("Entry"));
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background: cyan; }"));

    cmdSave = button(this, "cmdSave", QStringLiteral("&Save/Print"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("D&elete"));
    cmdPackages = button(this, "cmdPackages", QStringLiteral("&View Packages"));
    cmdExit = button(this, "cmdExit", QStringLiteral("E&xit"));
    // Each button is 480 high and the step is 540, leaving gaps of 60. The tops are 2265, 2805,
    // 3345 and 3885, so the last one ends at 4365, clear of the remarks at 4740. A fifth button
    // would end at 4905 and run into them.
    int top = 2265;
    for (QPushButton* b : {cmdSave, cmdDelete, cmdPackages, cmdExit}) {
        ui::place(b, 10215, top, 1185, 480);
        top += 540;
    }

    lblRemarks = label(this, QStringLiteral("Remarks"), 60, 4755, 840);
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would insert a tab character into the remarks and the keyboard could not
    // leave the box that way.
    txtRemarks->setTabChangesFocus(true);
    ui::place(txtRemarks, 900, 4740, 10500, 510);
}

void frmReceivableEntry::buildPostedList() {
    fraList = new QGroupBox(QStringLiteral("List of Charges Entered"), this);
    ui::place(fraList, 60, 5310, 11340, 2715);
    mshflexList = new ui::FlexGrid(fraList);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setClickFollowsKeys(true);
    mshflexList->setSelectionMode(ui::flexSelectionByRow);
    ui::place(mshflexList, 120, 240, 9180, 2055);
    // Lies over the middle of the list: it has the same parent and is created after the grid, so
    // once made visible it covers the rows beneath it.
    txtMessage = new QLineEdit(QStringLiteral("No Charges Entered........"), fraList);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setAlignment(Qt::AlignCenter);
    ui::setFont(txtMessage, QStringLiteral("Arial"), 9.75, true);
    txtMessage->setVisible(false);
    ui::place(txtMessage, 2400, 1020, 4380, 375);
    lblCancelHint = label(fraList, QStringLiteral("Double-click on the entry you want to be cancelled."), 120, 2370, 6000);

    cmdListofCharges = button(fraList, "cmdListofCharges", QStringLiteral("&List Charges Entered"));
    cmdReprint = button(fraList, "cmdReprint", QStringLiteral("re-&Print ChargeSlip"));
    cmdCancelCharge = button(fraList, "cmdCancelCharge", QStringLiteral("C&ancel Charges"));
    // The tops are 240, 720 and 1200; the last button ends at 1620, above the total's caption at
    // 1740.
    int top = 240;
    for (QPushButton* b : {cmdListofCharges, cmdReprint, cmdCancelCharge}) {
        ui::place(b, 9390, top, 1830, 420);
        top += 480;
    }
    // Both start disabled because no posted charge is listed yet when the window is built. Opening
    // does not touch either of them.
    cmdReprint->setEnabled(false);
    cmdCancelCharge->setEnabled(false);
    lblTotalChargeCaption = label(fraList, QStringLiteral("Total Charges"), 9390, 1740, 1830);
    lblTotalCharge = new QLabel(fraList);
    lblTotalCharge->setObjectName(QStringLiteral("lblTotalCharge"));
    lblTotalCharge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalCharge->setFrameShape(QFrame::Panel);
    lblTotalCharge->setFrameShadow(QFrame::Sunken);
    ui::setFont(lblTotalCharge, QStringLiteral("Arial"), 9.75, true);
    ui::place(lblTotalCharge, 9390, 1995, 1830, 330);
}

// These controls exist although their frames are hidden, because other steps still write to them:
// LoadMarkupRates sets the rate labels and Opening may hide chkDiscount. Frame4 and frmMarkUps
// occupy the same area as the remarks box, so showing them would cover it.
void frmReceivableEntry::buildHiddenFrames() {
    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    ui::place(Frame4, 7680, 4740, 1800, 480);
    chkStat = new QCheckBox(QStringLiteral("Stat"), Frame4);
    chkStat->setObjectName(QStringLiteral("chkStat"));
    ui::place(chkStat, 120, 150, 720, 255);
    chkDiscount = new QCheckBox(QStringLiteral("Discount"), Frame4);
    chkDiscount->setObjectName(QStringLiteral("chkDiscount"));
    ui::place(chkDiscount, 840, 150, 900, 255);
    Frame4->setVisible(false);

    frmMarkUps = new QGroupBox(this);
    frmMarkUps->setObjectName(QStringLiteral("frmMarkUps"));
    ui::place(frmMarkUps, 60, 4740, 7560, 480);
    const QString captions[] = {QStringLiteral("Holiday Rate: "), QStringLiteral("Weekend Rate:"),
                                QStringLiteral("After Five PM Rate:"), QStringLiteral("Stat Rate:")};
    // Holds the addresses of the member pointers, so the loop can assign the class's own fields.
    // The three arrays run in parallel: an entry moved in one must move in the others, or a rate
    // appears under the wrong caption.
    QLabel** rates[] = {&lblHolidayRate, &lblWeekendRate, &lblAfterFivePmRate, &lblStatRate};
    const char* names[] = {"lblHolidayRate", "lblWeekendRate", "lblAfterFivePmRate", "lblStatRate"};
    for (int i = 0; i < 4; ++i) {
        // Each pair takes 1860 twips. For i = 2 the caption stands at 60 + 3720 = 3780 and its
        // value at 1260 + 3720 = 4980; the last value ends at 7440, inside the frame's 7560.
        label(frmMarkUps, captions[i], 60 + i * 1860, 150, 1200);
        *rates[i] = label(frmMarkUps, QString(), 1260 + i * 1860, 150, 600);
        (*rates[i])->setObjectName(QString::fromLatin1(names[i]));
    }
    frmMarkUps->setVisible(false);

    // Placed below the window's bottom edge; only the never-shown discount box would bring it up.
    fraDiscount = new QGroupBox(QStringLiteral("Discount Type/Rate"), this);
    fraDiscount->setObjectName(QStringLiteral("fraDiscount"));
    ui::place(fraDiscount, 60, 8460, 7200, 720);
    txtDiscType = new QLineEdit(fraDiscount);
    txtDiscType->setObjectName(QStringLiteral("txtDiscType"));
    ui::place(txtDiscType, 120, 270, 900, 315);
    cmdDiscSearch = button(fraDiscount, "cmdDiscSearch", QStringLiteral("..."));
    ui::place(cmdDiscSearch, 1050, 270, 375, 315);
    txtDiscTypeDesc = new QLineEdit(fraDiscount);
    txtDiscTypeDesc->setObjectName(QStringLiteral("txtDiscTypeDesc"));
    txtDiscTypeDesc->setReadOnly(true);
    ui::place(txtDiscTypeDesc, 1455, 270, 3300, 315);
    txtDiscountRate = new QLineEdit(QStringLiteral("20"), fraDiscount);
    txtDiscountRate->setObjectName(QStringLiteral("txtDiscountRate"));
    ui::place(txtDiscountRate, 4800, 270, 720, 315);
    cmdDiscount = button(fraDiscount, "cmdDiscount", QStringLiteral("&Save"));
    ui::place(cmdDiscount, 5580, 240, 1020, 375);
    fraDiscount->setVisible(false);
}

// Defined here and not in the header because revenueCode_ is a unique_ptr to a class the header
// only declares; destroying it needs the full definition, which this file includes.
frmReceivableEntry::~frmReceivableEntry() = default;

void frmReceivableEntry::Form_Load() {
    ui::centreOnScreen(this);
    // The patient this window charges is the one chosen in the receivable list when it loads; a later
    // choice there does not change it.
    ReceivableHospNum = Module1.ReceivableHospNum;
    ReceivableIdNum = Module1.ReceivableIdNum;
    ReceivablePatientType = Module1.ReceivablePatientType;
    // Must come after the three copies, since LoadPatientInfo works from them and not from
    // Module1.
    Opening();
}

// Relies on the Receivable keys being set already. Whatever is added here must be repeatable,
// because a second run meets filled controls instead of new ones.
void frmReceivableEntry::Opening() {
    // A package accepted for another patient is never saved with this one's rows.
    Module1.PackageCode.clear();
    LoadPatientInfo();
    // Valid only after LoadPatientInfo, which fills this box before its early return, so the type
    // is set even when the patient is not found.
    PatientType = txtInOut->text();
    InitEntryGrid();
    FormatRevenueLegend();
    LoadRevenueLegend();
    // Enabled explicitly because the window may already have been in use, with the button
    // disabled, when Opening runs again.
    cmdSave->setEnabled(true);
    cmdPackages->setEnabled(true);
    mshflexList->setCols(7);
    LoadMarkupRates();
    // This step only hides. When the setting allows discounts the box is left as it was, inside
    // Frame4, which is built hidden.
    if (!Module1.AllowShowDiscount)
        chkDiscount->setVisible(false);
    InventorySwitch89 = charging::GetInventorySwitch89(Module1.connection());
    NurseRequestMode = Module1.NurseRequestMode;
    // The ward request's doctor is fixed; one that the doctor table lacks is typed, so that the rows can
    // still be saved.
    if (NurseRequestMode && LoadRequestingDoctor(Module1.NurseRequestDoctorID)) {
        // Disabled boxes also drop out of the tab order, so typing starts further on. In the other
        // cases both boxes are left as they are.
        txtDoctorID->setEnabled(false);
        txtDoctor->setEnabled(false);
    }
}

// Leaves out txtId, txtPno and txtInOut: LoadPatientInfo has just written the new patient's keys
// there and searches with them next, so clearing them would make the search run on empty keys.
void frmReceivableEntry::clearHeader() {
    for (QLineEdit* box : {txtLastName, txtFirstName, txtMiddleName, txtSex, txtStatus, txtDob, txtAge, txtAddress,
                           txtRoom, txtDateAdmitted, txtDoctorName, txtCompanyName})
        box->clear();
}

// Works in three stages: show the keys, reset everything that depends on the patient, then look
// the patient up and fill in the result. The reset comes before the look-up so that a failed
// search cannot leave old values behind.
void frmReceivableEntry::LoadPatientInfo() {
    txtId->setText(ReceivableIdNum);
    txtPno->setText(ReceivableHospNum);
    txtInOut->setText(ReceivablePatientType);
    // Nothing of an earlier patient may stay in the header or the prices.
    clearHeader();
    RoomClassID.clear();
    CompanyAccountRates = false;
    CompanyAccountNum.clear();

    db::Connection& conn = Module1.connection();
    const std::optional<PatientInfo> p =
        charging::GetPatientInfo(conn, txtInOut->text(), txtPno->text(), txtId->text());
    // With no patient found, the window shows the three keys over an empty header, the room class
    // is empty and company rates are off.
    if (!p)
        return;
    txtLastName->setText(p->LastName.trimmed());
    txtFirstName->setText(p->FirstName.trimmed());
    txtMiddleName->setText(p->MiddleName.trimmed());
    txtSex->setText(p->Sex);
    txtStatus->setText(p->CivilStatus);
    // The mm here is the month, unlike in Qt's own date-time formats, where it means minutes. A
    // birth date of 5 March 1980 shows as 03/05/1980.
    txtDob->setText(fmt::Format(p->BirthDate, QStringLiteral("mm/dd/yyyy")));
    txtAge->setText(p->Age);
    txtAddress->setText(p->Barangay);
    txtRoom->setText(p->Room);
    txtDateAdmitted->setText(fmt::Format(p->AdmDate, QStringLiteral("mm/dd/yyyy")));
    txtDoctorName->setText(p->Doctor);
    txtCompanyName->setText(p->Account);

    // The patient's own room class goes in first and is then replaced by H when the account is a
    // company account and HMO rates are switched on. If either condition fails, the room's class
    // stays. Swapping the two steps would lose the H.
    RoomClassID = p->RoomClassID;
    if (charging::IsCompanyAccount(conn, p->AccountNum) && Module1.IsHmoRate)
        RoomClassID = QStringLiteral("H");
    // Independent of the HMO test above, so a patient can have both class H and company item
    // rates. The account number is stored only together with the flag; while the flag is false it
    // stays empty.
    if (charging::CanAddItems(conn, p->AccountNum)) {
        CompanyAccountRates = true;
        CompanyAccountNum = p->AccountNum;
    }
}

// When no rates are found, the labels keep what they had: empty text in a new window, or the
// captions of the previous run.
void frmReceivableEntry::LoadMarkupRates() {
    const std::optional<receivables::MarkupRateCaptions> rates = receivables::LoadMarkupRates(Module1.connection());
    if (!rates)
        return;
    lblHolidayRate->setText(rates->HolidayRate);
    lblStatRate->setText(rates->StatRate);
    lblAfterFivePmRate->setText(rates->AfterFivePmRate);
    lblWeekendRate->setText(rates->WeekendRate);
}

void frmReceivableEntry::FormatRevenueLegend() {
    grdRevenue->setColWidth(0, 600);
    grdRevenue->setColWidth(1, 2800);
}

// The rows are fetched for the logged-in user's employee code. An empty result leaves the grid
// untouched.
void frmReceivableEntry::LoadRevenueLegend() {
    const std::vector<receivables::RevenueLegendRow> rows =
        receivables::LoadRevenueLegend(Module1.connection(), Module1.CurrentUser->employeecode());
    if (rows.empty())
        return;
    // One row more than the data, because row 0 is kept for the titles: three revenue codes give
    // four grid rows, filled from 1 to 3. Setting the count on each load also drops surplus rows
    // from a longer earlier list.
    grdRevenue->setRows(static_cast<int>(rows.size()) + 1);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // The code gets a trailing dash, so an ID of 12 would read "12 -" beside its name in the
        // next column.
        grdRevenue->setTextMatrix(i + 1, 0, rows[static_cast<size_t>(i)].RevenueID + " -");
        grdRevenue->setTextMatrix(i + 1, 1, rows[static_cast<size_t>(i)].RevenueName);
    }
}

// Both boxes are written only after the name is found, so a failed look-up leaves their texts
// alone and never shows an ID without its name. Opening uses the result to decide whether to lock
// them.
bool frmReceivableEntry::LoadRequestingDoctor(const QString& doctorID) {
    const std::optional<QString> name = charging::LoadRequestingDoctor(Module1.connection(), doctorID);
    if (!name)
        return false;
    txtDoctor->setText(*name);
    txtDoctorID->setText(doctorID);
    return true;
}

void frmReceivableEntry::cmdExit_Click() {
    Unload();
}
