/*
 * Builds the program's main window in code and leads from its menus and buttons to the charging,
 * assessment, results, receivables, request and settings windows. The constructor creates the
 * widgets, then registers the window as the rights target and main window link. Form_Load fills
 * the captions from Module1, applies the user's menu settings and loads the patient list.
 * SetPatient keeps the chosen patient in patient_; commands that need one ask
 * RequireSelectedPatient first. The two RightsItem methods set and read what the user may open.
 */
#include "shell/ui/frmGenMain.h"
#include "admin/AuditReport.h"
#include "admin/ui/frmAuditReport.h"
#include "admin/ui/frmGenericSettings.h"
#include "admin/ui/frmUserRights.h"
#include "admin/ui/frmGenericRights.h"
#include "admin/ui/frmTrails.h"
#include "admin/ui/frmUserSettings.h"
#include "assessment/ui/frmAssessStatus.h"
#include "assessment/ui/frmAssessmentEntry.h"

#include "shell/GenMainActions.h"
#include "charging/ui/frmPostCharges.h"
#include "core/Module1.h"
#include "core/PatientAccount.h"
#include "shell/ui/Startup.h"
#include "shell/ui/frmBackground.h"
#include "core/ui/frmPassEntry.h"
#include "shell/ui/frmSearchPatient.h"
#include "core/modFunctions.h"
#include "core/ui/modFunctions_ui.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Wait.h"
#include "core/clsUserSetting.h"
#include "platform/components/clsCurrentUser.h"
#include "receivables/ui/frmReceivable.h"
#include "results/ui/frmResultEntry.h"
#include "ward_requests/ui/frmCSEntry.h"
#include "ward_requests/ui/frmPHEntry.h"
#include "ward_requests/ui/frmNursingRequest.h"

#include <QAction>
#include <QDateTime>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int DatePanelWidth = 2540; // twips, the date and the time panels alike
constexpr int ToolbarIcon = 32;      // pixels

// The toolbar's pictures come from the desktop's icon theme, named explicitly so that the program
// looks the same under every desktop.
QIcon themeIcon(const char* name) {
    // The theme name holds for the whole application, so it is set only when it differs. A picture
    // the theme lacks comes back null, and the button then shows its caption alone.
    if (QIcon::themeName() != QLatin1String("Adwaita")) QIcon::setThemeName("Adwaita");
    // Drawn from the large picture, so that every button's picture has the same size.
    const QPixmap large = QIcon::fromTheme(QString::fromLatin1(name)).pixmap(QSize(48, 48));
    return QIcon(large.scaled(ToolbarIcon, ToolbarIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QFont arial(double points, bool bold = false) {
    return ui::makeFont("Arial", points, bold);
}

} // namespace

frmGenMain::frmGenMain(QWidget* parent) : ui::Form<frmGenMain>(parent) {
    setObjectName("frmGenMain");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The order of the build calls matters: buildMenus creates the menuBar handed to the layout,
    // and buildHeader creates picToolBar, the parent of the toolbar buttons and of the patient
    // frame.
    buildMenus();
    layout->setMenuBar(menuBar);
    buildHeader();
    buildToolbar();
    buildPatientFrame();
    layout->addWidget(picToolBar);

    mdiArea = new QMdiArea(this);
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    // Only the workspace has a stretch factor, so it takes the height left over by the toolbar
    // strip and the status bar.
    layout->addWidget(mdiArea, 1);
    ui::setMdiArea(mdiArea);

    buildStatusBar();
    layout->addWidget(sbStatusBar);
    initNotices();
    connectOpeners();
    // Both registrations hold a plain pointer to this window; the destructor takes them back.
    setRightsTarget(this);
    MainWindow::setLink(this);
}

// Each registration is cleared only if it still names this window, so that destroying it does not
// remove another window registered since.
frmGenMain::~frmGenMain() {
    if (rightsTarget() == this)
        setRightsTarget(nullptr);
    if (MainWindow::link() == this)
        MainWindow::setLink(nullptr);
}

void frmGenMain::buildHeader() {
    picToolBar = new QWidget(this);
    picToolBar->setObjectName("picToolBar");
    // The buttons start at 360 twips and are 855 high, so they end at 1215, inside this strip of
    // 1275.
    picToolBar->setFixedHeight(ui::twipsToPxY(1275));

    auto header = [&](const char* name, int left, int width) {
        auto* l = new QLabel(picToolBar);
        l->setObjectName(name);
        l->setFont(arial(14.25, true));
        l->setStyleSheet("color: #404040; background: transparent;");
        ui::place(l, left, 0, width, 375);
        return l;
    };
    lblDefaultDeptDesc = header("lblDefaultDeptDesc", 120, 5565);
    lblRevenue = header("lblRevenue", 5760, 3645);

    lblDefaultDeptCode = new QLabel(picToolBar);
    lblDefaultDeptCode->setObjectName("lblDefaultDeptCode");
    lblDefaultDeptCode->setFont(arial(18, true));
    lblDefaultDeptCode->setToolTip("Revenue Code");
    ui::place(lblDefaultDeptCode, 0, 120, 1215, 435);
    // Hidden, yet kept up to date: SetDepartment writes the code into it and Form_Resize keeps it
    // near the right edge.
    lblDefaultDeptCode->hide();
}

void frmGenMain::buildToolbar() {
    // The member pointer comes in by reference, so the lambda both creates the button and stores
    // it. Lefts step by 1320 twips while the usual width is 1335, so neighbours overlap by 15
    // twips.
    auto button = [&](QToolButton*& b, const char* name, int left, int width, const char* caption,
                      const char* tooltip, const char* icon) {
        b = new QToolButton(picToolBar);
        b->setObjectName(name);
        b->setText(QString::fromUtf8(caption));
        if (*tooltip) b->setToolTip(QString::fromUtf8(tooltip));
        b->setIcon(themeIcon(icon));
        b->setIconSize(QSize(ToolbarIcon, ToolbarIcon));
        ui::setFont(b, "Arial", 8.25);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        ui::place(b, left, 360, width, 855);
    };
    button(cmdPatientList, "cmdPatientList", 120, 1335, "&Patient List", "Patient List", "x-office-address-book");
    button(cmdCash, "cmdCash", 1440, 1335, "Cash &Assess.", "Cash Assessment", "accessories-calculator");
    button(cmdPostCharge, "cmdPostCharge", 2760, 1335, "Post &Charge", "Post Charge", "x-office-spreadsheet");
    button(cmdResultEntry, "cmdResultEntry", 4080, 1335, "&Results", "", "x-office-document");
    button(cmdReceivables, "cmdReceivables", 5400, 1335, "Receivables", "CSR", "document-open-recent");
    button(cmdCSRRequest, "cmdCSRRequest", 6720, 1335, "C&SR Request", "CSR", "package-x-generic");
    button(cmdPharmacy, "cmdPharmacy", 8040, 1335, "&Pharmacy ", "", "applications-science");
    button(cmdCommunication, "cmdCommunication", 9360, 1575, "Pending Req&uests", "Nurse Pending Requests",
           "mail-unread");
    // Disabled until the rights allow them. Each button and its menu item are separate RightsItem
    // values, so a right has to be set for both.
    cmdCash->setEnabled(false);
    cmdPostCharge->setEnabled(false);

}

void frmGenMain::buildPatientFrame() {
    fraPat = new QGroupBox("Selected Patient", picToolBar);
    fraPat->setObjectName("fraPat");
    fraPat->setFont(arial(9.75));
    fraPat->setStyleSheet("QGroupBox { color: grey; }");
    // Starts to the right of the last button, which ends at 9360 + 1575 = 10935 twips.
    ui::place(fraPat, 11280, 240, 3855, 975);

    auto box = [&](const char* name, int left, int top, int width, const char* tooltip, bool centred) {
        auto* t = new QLineEdit(fraPat);
        t->setObjectName(name);
        t->setReadOnly(true);
        t->setFrame(false);
        t->setFont(arial(9.75));
        t->setStyleSheet("QLineEdit { color: white; background: grey; }");
        t->setToolTip(QString::fromUtf8(tooltip));
        if (centred) t->setAlignment(Qt::AlignCenter);
        // Keeps the display boxes out of the tab order and prevents a click from taking the focus
        // from the window being worked in.
        t->setFocusPolicy(Qt::NoFocus);
        ui::place(t, left, top, width, 285);
        return t;
    };
    txtPatName = box("txtPatName", 120, 240, 3615, "Patient Name", false);
    txtHospNum = box("txtHospNum", 120, 600, 1215, "Hosptial Num / Patient ID", true);
    txtIDNum = box("txtIDNum", 1440, 600, 1215, "ID Num / Reg. Num", true);
    txtPatInOut = box("txtPatInOut", 2760, 600, 975, "In/Out Patient", true);
    // Stays hidden until SetPatient has something to show.
    fraPat->hide();
}

void frmGenMain::buildStatusBar() {
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName("sbStatusBar");
    sbStatusBar->setSizeGripEnabled(false);
    sbPanel1 = new QLabel(sbStatusBar);
    sbPanel2 = new QLabel(sbStatusBar);
    sbPanel3 = new QLabel(sbStatusBar);
    sbPanel2->setAlignment(Qt::AlignCenter);
    sbPanel3->setAlignment(Qt::AlignCenter);
    sbPanel2->setFixedWidth(ui::twipsToPx(DatePanelWidth));
    sbPanel3->setFixedWidth(ui::twipsToPx(DatePanelWidth));
    // The user panel follows the window's width but never holds the window wide: the window must shrink
    // to a small screen's width.
    sbPanel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The stretch of 1 gives this panel the width left beside the two fixed panels.
    sbStatusBar->addWidget(sbPanel1, 1);
    sbStatusBar->addPermanentWidget(sbPanel2);
    sbStatusBar->addPermanentWidget(sbPanel3);
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
    clock_->start(1000);
    // The timer first fires after a second; this call fills the panels at once.
    updateClock();
}

// The time is taken once, so that date and time belong together even at midnight. At 15:07 the
// panel reads "3:07 PM"; seconds are not shown, so a tick each second is close enough to the
// change of minute.
void frmGenMain::updateClock() {
    const QDateTime now = QDateTime::currentDateTime();
    sbPanel2->setText(now.toString("MM/dd/yyyy"));
    sbPanel3->setText(now.toString("h:mm AP"));
}

void frmGenMain::buildMenus() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    // Creates the action, stores it in the member passed by reference and gives it the member's
    // name as its object name.
    auto item = [&](QMenu* menu, QAction*& a, const char* name, const char* caption) {
        a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
    };

    mnuFile = menuBar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    item(mnuFile, mnuCashAssessment, "mnuCashAssessment", "Cash Assessment");
    item(mnuFile, mnuPostCharge, "mnuPostCharge", "Post Charge");
    item(mnuFile, mCurrentUserRights, "mCurrentUserRights", "Department Access");
    item(mnuFile, mRevenueAccess, "mRevenueAccess", "Revenue Access");
    item(mnuFile, mnuUserRights, "mnuUserRights", "User Rights");
    item(mnuFile, mnuModSetting, "mnuModSetting", "Module Setting");
    item(mnuFile, mnuLogs, "mnuLogs", "User Logs");
    mnuFile->addSeparator();
    item(mnuFile, mnuExit, "mnuExit", "Exit");

    // The menu titles' access keys leave Alt+P, A, C, R, S and U to the toolbar buttons' captions and
    // the patient list's keys to the list; every letter of "Reports" is taken by one or the other.
    mnuReports = menuBar->addMenu("Reports");
    mnuReports->setObjectName("mnuReports");
    item(mnuReports, mnuAudit, "mnuAudit", "Audit Report");
    item(mnuReports, mnSummary, "mnSummary", "Summary Report");
    mnuIncomeReport = mnuReports->addMenu("Income Report");
    mnuIncomeReport->setObjectName("mnuIncomeReport");
    item(mnuIncomeReport, mnuIncomeReportDetailed, "mnuIncomeReportDetailed", "Detailed");
    item(mnuIncomeReport, mnuIncomeReportSummart, "mnuIncomeReportSummart", "Summary");
    item(mnuReports, mnuPriceList, "mnuPriceList", "Price List");

    mnuAssessment = menuBar->addMenu("Assess&ment");
    mnuAssessment->setObjectName("mnuAssessment");
    item(mnuAssessment, mnuAssessmentStatus, "mnuAssessmentStatus", "Assessment Status");

    mnuResults = menuBar->addMenu("Resul&ts");
    mnuResults->setObjectName("mnuResults");
    item(mnuResults, mnuResultEntry, "mnuResultEntry", "Result Entry");
    item(mnuResults, mnuResultInquiry, "mnuResultInquiry", "Result Inquiry");

    // The rights-governed items start disabled; start-up enables them from the user's rights.
    mnuCashAssessment->setEnabled(false);
    mnuPostCharge->setEnabled(false);
    mnuModSetting->setEnabled(false);
    mnuAssessment->setEnabled(false);
    mnuResults->setEnabled(false);
    mnuResultEntry->setEnabled(false);
    mnuResultInquiry->setEnabled(false); // its Ctrl+I goes with the Results menu's right

}

void frmGenMain::Form_Load() {
    // Maximized before anything is placed, so that the background is centred in the final workspace.
    ui::maximize(this);
    setWindowTitle(GenMain::Caption());
    // CurrentUser must be signed in and Module1 loaded before this form is shown: the captions and
    // the menu settings below are read from them.
    sbPanel1->setText(GenMain::StatusUserText(Module1.CurrentUser->Employeename(), Module1.CurrentUser->ServerName()));

    Startup::LogStartupStep("Background");
    frmBackground::get().Show(ui::vbModeless);

    Startup::LogStartupStep("SetDepartment");
    SetDepartment();
    SetRevenue();

    Startup::LogStartupStep("Initialize_Menu");
    // Comes after the constructor has disabled the rights-governed items, so that the settings are
    // applied on top of that closed state.
    Module1.UserSetting->Initialize_Menu();

    showMaximized();
    {
        ui::WaitCursor wait;
        // Lets the window paint before the patient data is loaded, which would otherwise hold up
        // the drawing.
        ui::DoEvents();

        // Shown before its data is loaded and given a turn of the event loop, so that the user
        // sees the list window during the wait.
        frmSearchPatient::get().Show();
        ui::DoEvents();
        frmSearchPatient::get().LoadPatientData();

        // Called directly for a first check now, without waiting for a timer to fire.
        tmrCheckPending_Timer();
    }
    // Outside the block, so the character is loaded with the normal pointer back.
    LoadCharacter();
}

void frmGenMain::Form_Resize() {
    lblDefaultDeptCode->move(width() - lblDefaultDeptCode->width() - ui::twipsToPx(500), lblDefaultDeptCode->y());
    // The width left for the user panel after both date panels and a margin of 500 twips. A window
    // of 15360 twips leaves 15360 - 5080 - 500 = 9780. In a very narrow window the result is not
    // positive and the old maximum stays, since a widget cannot take a negative one.
    const int panel1 = width() - 2 * ui::twipsToPx(DatePanelWidth) - ui::twipsToPx(500);
    if (panel1 > 0) sbPanel1->setMaximumWidth(panel1);
}

void frmGenMain::Form_Unload(int& Cancel) {
    // When the program is already ending, the window goes without a question and Cancel stays as
    // it came.
    if (ProgramEnding) return;
    if (ui::MsgBox("Are you sure you want to exit this program?", ui::vbOKCancel | ui::vbQuestion, "") ==
        ui::vbCancel) {
        // A value other than 0 tells the caller to keep the window open; nothing has been unloaded
        // at this point.
        Cancel = 1;
        return;
    }
    // The other forms are unloaded only after the user has agreed, so a cancelled exit leaves them
    // as they were.
    modFunctions::UnloadAllForms();
}

void frmGenMain::SetPatient(const QString& hospNum, const QString& idNum, const QString& name, const QString& type) {
    // Filled by position, so the order must match the fields of the patient structure. Commands
    // read this copy and not the text boxes, which are for display.
    patient_ = {hospNum, idNum, name, type};
    txtHospNum->setText(hospNum);
    txtIDNum->setText(idNum);
    txtPatName->setText(name);
    // The tooltip shows the whole name when it is too long for the box.
    txtPatName->setToolTip(name);
    txtPatInOut->setText(type);
    if (auto tip = GenMain::PatientTypeTooltip(type)) txtPatInOut->setToolTip(*tip);
    fraPat->show();
}

void frmGenMain::ShowStatus(const QString& text, int milliseconds) {
    // Qt hides the user panel while the message is up, but not the date and time, which are
    // permanent widgets. A time of 0 leaves the message until another replaces it or it is
    // cleared.
    sbStatusBar->showMessage(text, milliseconds);
}

void frmGenMain::SetDepartment() {
    // The labels are copies of the shared state, so this must be called again whenever the
    // department changes; the same goes for SetRevenue and the revenue.
    lblDefaultDeptCode->setText(Module1.DeptCode);
    lblDefaultDeptDesc->setText(GenMain::DepartmentCaption());
}

void frmGenMain::SetRevenue() {
    lblRevenue->setText(GenMain::RevenueCaption());
}

// Returns false even though it brings up the patient list: the command that asked stops, and the
// user starts it again after choosing.
bool frmGenMain::RequireSelectedPatient() {
    if (patient_.isSelected()) return true;
    ui::MsgBox("Please select a patient first.", ui::vbInformation, "Message");
    // loaded() is tested first, so that isVisible() is asked only of a form that already exists.
    if (!frmSearchPatient::loaded() || !frmSearchPatient::get().isVisible()) frmSearchPatient::get().Show();
    return false;
}

void frmGenMain::OpenPharmacyEntry() {
    frmPHEntry::Open(patient_, this);
}

void frmGenMain::cmdPatientList_Click() { frmSearchPatient::get().Show(); }

void frmGenMain::cmdCash_Click() {
    if (!RequireSelectedPatient()) return;
    // Element 0 stands for cash assessment and element 1 for posting charges. Both are written, so
    // that exactly one is true, and before the form opens, so that it can read the mode as it
    // loads.
    Module1.TransactionMode[0] = true;
    Module1.TransactionMode[1] = false;
    frmAssessmentEntry::get().Show(ui::vbModal);
}

void frmGenMain::cmdPostCharge_Click() {
    if (!RequireSelectedPatient()) return;
    // The check is given the mode left by the previous command; the flags are switched below only
    // once the patient has been accepted.
    if (PatientAccount::PersonalAccountRefused(Module1.connection(), patient_.HospNum, patient_.IdNum,
                                               Module1.TransactionMode[1])) {
        ui::MsgBox("Patient`s with Personal Account is Not Allowed.\n"
                   "Please Use Cash Assessment Entry Option for this Patient.",
                   ui::vbInformation, "Message");
        return;
    }
    Module1.TransactionMode[1] = true;
    Module1.TransactionMode[0] = false;
    frmPostCharges::get().Show();
}

// The main window is passed as owner, and the list is modeless, so both can be used side by side.
void frmGenMain::cmdReceivables_Click() {
    // No selected patient is needed: the list finds its own.
    frmReceivable::get().Show(ui::vbModeless, this);
}

void frmGenMain::mnuResultEntry_Click() {
    frmResultEntry::ShowMode(QStringLiteral("Entry"));
}

void frmGenMain::mnuResultInquiry_Click() {
    frmResultEntry::ShowMode(QStringLiteral("Inquiry"));
}

void frmGenMain::cmdResultEntry_Click() {
    mnuResultEntry_Click();
    // The flag is cleared after ShowMode has returned, not before the window is opened.
    Module1.ResultInquiryMode = false;
}

void frmGenMain::cmdCSRRequest_Click() {
    if (!RequireSelectedPatient()) return;
    frmCSEntry::Open(patient_);
}

// The checks run in a fixed order, and two of them end the command: a clearing by "PH" and a
// closed account. The note on patient's medicine in between only informs. A patient with that note
// and a closed account therefore gets two messages and no entry window.
void frmGenMain::cmdPharmacy_Click() {
    if (!RequireSelectedPatient()) return;
    db::Connection& conn = Module1.connection();
    const QString& idNum = patient_.IdNum;
    if (PatientAccount::IsClearedByDepartment(conn, idNum, "PH")) {
        ui::MsgBox("Patient is already cleared by (Pharmacy Department). "
                   "If you have requests to make, notify the Billing staff"
                   " immediately for further instructions.....",
                   ui::vbInformation, "Message");
        return;
    }
    if (PatientAccount::IsUnderPatientsMedicine(conn, idNum))
        ui::MsgBox("Records indicate that this Patient is under patients medicine.", ui::vbInformation, "Message");
    // Unlike the checks above, this one goes through the shared PatientSearch object and needs the
    // hospital number and patient type besides the admission.
    if (PatientAccount::IsClosed(*Module1.PatientSearch, idNum, patient_.HospNum, patient_.PatientType)) {
        ui::MsgBox("The patient's account has already been closed . "
                   "If you have charges to make, notify the Billing staff"
                   " immediately for further instructions.....",
                   ui::vbExclamation, "Message");
        return;
    }
    OpenPharmacyEntry();
}

void frmGenMain::cmdCommunication_Click() {
    // Modeless and without owner; a list already open only comes forward, with the rows it shows.
    frmNursingRequest::get().Show();
}

void frmGenMain::mnuUserRights_Click() {
    // The modal Show returns only when the password window has closed; CanAccess is meaningful
    // only after that. Without access the code falls through to the message, and the settings
    // window does not open.
    frmPassEntry::get().Show(ui::vbModal, this);
    if (frmPassEntry::get().CanAccess()) {
        frmUserSettings::get().Show(ui::vbModal, this);
        return;
    }
    ui::MsgBox("Invalid entry.", ui::vbOKOnly, "");
}

void frmGenMain::mRevenueAccess_Click() {
    frmGenericRights::ShowFor(this);
}

void frmGenMain::lblDefaultDeptDesc_Click() {
    // The department label opens the revenue codes too, as a window of its own without an owner.
    frmGenericRights::ShowFor(nullptr);
}

void frmGenMain::mnuLogs_Click() {
    // The same password step as for the user rights, leading to the logs instead.
    frmPassEntry::get().Show(ui::vbModal, this);
    if (frmPassEntry::get().CanAccess()) {
        frmTrails::ShowModal();
        return;
    }
    ui::MsgBox("Access denied", ui::vbCritical, "");
}

void frmGenMain::mCurrentUserRights_Click() {
    frmUserRights::ShowFor();
}

void frmGenMain::mnuModSetting_Click() {
    // Here the signed-in user's own settings decide; no password is asked for.
    if (Module1.CurrentUser->CheckUserSettings()) {
        frmGenericSettings::get().Show(ui::vbModal, this);
        return;
    }
    ui::MsgBox("Invalid entry.", ui::vbOKOnly, "");
}

void frmGenMain::mnuExit_Click() {
    // Closes the window instead of ending the program outright, so that the question in
    // Form_Unload can still stop it.
    close();
}

void frmGenMain::mnuPriceList_Click() {
    // The report is opened with the hospital's name and address, in that order, before the viewer
    // is shown.
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\PriceList.rpt",
                             {Module1.HospitalCompany, Module1.HospitalAddress});
    modFunctions::ShowReportViewer(true, "Price List", false);
}

// The audit, summary and both income reports share one form; the AuditReport value passed in is
// what sets them apart.
void frmGenMain::mnuAudit_Click() {
    frmAuditReport::ShowFor(AuditReport::Audit, this);
}

void frmGenMain::mnSummary_Click() {
    frmAuditReport::ShowFor(AuditReport::Summary, this);
}

void frmGenMain::mnuIncomeReportDetailed_Click() {
    frmAuditReport::ShowFor(AuditReport::IncomeDetailed, this);
}

void frmGenMain::mnuIncomeReportSummart_Click() {
    frmAuditReport::ShowFor(AuditReport::IncomeSummary, this);
}

void frmGenMain::mnuAssessmentStatus_Click() {
    frmAssessStatus::get().Show(ui::vbModal);
}

// Switches one menu, menu item or button. Menu and toolbar twins are separate items, so allowing
// cash assessment takes both mnuCashAssessment and cmdCash. A new RightsItem value needs a case
// here and in rightsItemEnabled; without one this method does nothing.
void frmGenMain::setRightsItemEnabled(RightsItem item, bool enabled) {
    switch (item) {
    case RightsItem::mnuFile: mnuFile->setEnabled(enabled); break;
    case RightsItem::mnuCashAssessment: mnuCashAssessment->setEnabled(enabled); break;
    case RightsItem::cmdCash: cmdCash->setEnabled(enabled); break;
    case RightsItem::mnuPostCharge: mnuPostCharge->setEnabled(enabled); break;
    case RightsItem::cmdPostCharge: cmdPostCharge->setEnabled(enabled); break;
    case RightsItem::mnuUserRights: mnuUserRights->setEnabled(enabled); break;
    case RightsItem::mnuModSetting: mnuModSetting->setEnabled(enabled); break;
    case RightsItem::mnuAssessment: mnuAssessment->setEnabled(enabled); break;
    case RightsItem::mnuAssessmentStatus: mnuAssessmentStatus->setEnabled(enabled); break;
    // Result Inquiry has no case of its own and follows the Results menu. Result Entry is a right
    // of its own, so it can stay disabled inside an enabled menu.
    case RightsItem::mnuResults:
        mnuResults->setEnabled(enabled);
        mnuResultInquiry->setEnabled(enabled);
        break;
    case RightsItem::mnuResultEntry: mnuResultEntry->setEnabled(enabled); break;
    }
}

// Reads the state from the widgets themselves; no separate copy of the rights is kept. For a
// toolbar button Qt also answers false while a parent widget is disabled, whatever was last set
// for the button.
bool frmGenMain::rightsItemEnabled(RightsItem item) const {
    switch (item) {
    case RightsItem::mnuFile: return mnuFile->isEnabled();
    case RightsItem::mnuCashAssessment: return mnuCashAssessment->isEnabled();
    case RightsItem::cmdCash: return cmdCash->isEnabled();
    case RightsItem::mnuPostCharge: return mnuPostCharge->isEnabled();
    case RightsItem::cmdPostCharge: return cmdPostCharge->isEnabled();
    case RightsItem::mnuUserRights: return mnuUserRights->isEnabled();
    case RightsItem::mnuModSetting: return mnuModSetting->isEnabled();
    case RightsItem::mnuAssessment: return mnuAssessment->isEnabled();
    case RightsItem::mnuAssessmentStatus: return mnuAssessmentStatus->isEnabled();
    case RightsItem::mnuResults: return mnuResults->isEnabled();
    case RightsItem::mnuResultEntry: return mnuResultEntry->isEnabled();
    }
    // Reached only by a value without a case, which counts as not allowed.
    return false;
}
