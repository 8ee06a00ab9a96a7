#pragma once

#include "core/MainWindow.h"
#include "core/MenuRights.h"
#include "shell/PendingCheck.h"
#include "core/SelectedPatient.h"
#include "platform/ui/Form.h"

#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;
namespace agent {
class Agent;
}

// The program's main window: who works under which department and revenue, the selected patient, and
// the toolbar and menus that open the work windows. Closing it ends the program.
class frmGenMain : public ui::Form<frmGenMain>, public RightsTarget, public MainWindow::Link {
    Q_OBJECT
public:
    explicit frmGenMain(QWidget* parent = nullptr);
    ~frmGenMain() override;

    // The selected patient: written only by SetPatient, which shows it in the four boxes of fraPat.
    // Windows read it through Patient() and hand it to their widget-free partners.
    void SetPatient(const QString& hospNum, const QString& idNum, const QString& name, const QString& type) override;
    const SelectedPatient& Patient() const override { return patient_; }
    void SetDepartment();
    void SetRevenue() override;
    // True when a patient is selected; otherwise says so and shows the patient list.
    bool RequireSelectedPatient();
    void OpenPharmacyEntry();

    // Menu rights.
    void setRightsItemEnabled(RightsItem item, bool enabled) override;
    bool rightsItemEnabled(RightsItem item) const;

    void ShowStatus(const QString& text, int milliseconds) override;

    // Handlers.
    void cmdPatientList_Click();
    void cmdCash_Click();
    void cmdPostCharge_Click();
    void cmdResultEntry_Click();
    void cmdCSRRequest_Click();
    void cmdPharmacy_Click();
    void cmdCommunication_Click();
    void cmdReceivables_Click();
    void mnuResultEntry_Click();
    void mnuResultInquiry_Click();
    void mnuUserRights_Click();
    void mCurrentUserRights_Click();
    void mRevenueAccess_Click();
    void lblDefaultDeptDesc_Click();
    void mnuModSetting_Click();
    void mnuLogs_Click();
    void mnuExit_Click();
    void mnuPriceList_Click();
    void mnuAudit_Click();
    void mnSummary_Click();
    void mnuIncomeReportDetailed_Click();
    void mnuIncomeReportSummart_Click();
    void mnuAssessmentStatus_Click();

    // Header.
    QWidget* picToolBar = nullptr;
    QLabel* lblDefaultDeptDesc = nullptr;
    QLabel* lblRevenue = nullptr;
    QLabel* lblDefaultDeptCode = nullptr;

    // Toolbar.
    QToolButton* cmdPatientList = nullptr;
    QToolButton* cmdCash = nullptr;
    QToolButton* cmdPostCharge = nullptr;
    QToolButton* cmdResultEntry = nullptr;
    QToolButton* cmdReceivables = nullptr;
    QToolButton* cmdCSRRequest = nullptr;
    QToolButton* cmdPharmacy = nullptr;
    QToolButton* cmdCommunication = nullptr;

    // Selected patient.
    QGroupBox* fraPat = nullptr;
    QLineEdit* txtPatName = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QLineEdit* txtPatInOut = nullptr;

    // Status bar: user and server, date, time.
    QStatusBar* sbStatusBar = nullptr;
    QLabel* sbPanel1 = nullptr;
    QLabel* sbPanel2 = nullptr;
    QLabel* sbPanel3 = nullptr;

    // Menus.
    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuCashAssessment = nullptr;
    QAction* mnuPostCharge = nullptr;
    QAction* mCurrentUserRights = nullptr;
    QAction* mRevenueAccess = nullptr;
    QAction* mnuUserRights = nullptr;
    QAction* mnuModSetting = nullptr;
    QAction* mnuLogs = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuReports = nullptr;
    QAction* mnuAudit = nullptr;
    QAction* mnSummary = nullptr;
    QMenu* mnuIncomeReport = nullptr;
    QAction* mnuIncomeReportDetailed = nullptr;
    QAction* mnuIncomeReportSummart = nullptr;
    QAction* mnuPriceList = nullptr;
    QMenu* mnuAssessment = nullptr;
    QAction* mnuAssessmentStatus = nullptr;
    QMenu* mnuResults = nullptr;
    QAction* mnuResultEntry = nullptr;
    QAction* mnuResultInquiry = nullptr;

    // The workspace that holds the child windows.
    QMdiArea* mdiArea = nullptr;

    // Set when start-up failed: the window then goes without asking.
    bool ProgramEnding = false;

    // Pending requests, discharge notices and the announcing character (frmGenMain_notices.cpp).
    QTimer* tmrCheckPending = nullptr;
    QTimer* tmrPending = nullptr;
    QTimer* tmrNotice = nullptr;
    QTimer* tmrMerlin = nullptr;
    agent::Agent* Agent1 = nullptr;
    QAction* mnuDeparmentalStaff = nullptr;
    void tmrCheckPending_Timer() override;
    void tmrPending_Timer();
    void tmrNotice_Timer();
    void AnnounceDischargeNotice();
    void Agent1_Click(const QString& CharacterID, int Button, int Shift, int x, int y);
    void mnuDeparmentalStaff_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;

private:
    void buildHeader();
    void buildToolbar();
    void buildPatientFrame();
    void buildStatusBar();
    void buildMenus();
    void connectOpeners();
    void updateClock();
    void initNotices();
    void LoadCharacter();
    void showPendingColour();
    SelectedPatient patient_;
    PendingCheck pendingCheck_;
    PendingBlink pendingBlink_;

    QTimer* clock_ = nullptr;
};
