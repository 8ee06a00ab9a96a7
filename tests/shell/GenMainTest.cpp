/*
 * Drives the main window and the windows opened from it: captions, the selected patient, refusals,
 * menu rights, access keys, a report preview and the exit. The fixture tests first call open(),
 * which seeds the database, signs in, fills the global Module1 and then takes the window.
 * SetPatient() chooses the patient that the later actions work on, and the flags in Module1 show
 * which action went through. ScriptedDialogs records message boxes and modal windows alike; an
 * onModal callback runs while such a window is open and can look into it or close it. Tests that
 * go through several set-ups close the windows and flush the deletions before they open again.
 */
#include "charging/ui/frmPostCharges.h"
#include "core/CoreFixture.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "shell/ui/frmBackground.h"
#include "core/ui/frmPassEntry.h"
#include "core/ui/frmReportViewer.h"
#include "shell/ui/frmSearchPatient.h"
#include "shell/ui/frmSplash.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "core/clsUserSetting.h"
#include "platform/components/clsPatientSearch.h"
#include "ward_requests/ui/frmCSEntry.h"
#include "ward_requests/ui/frmPHEntry.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace coretest;
using testsupport::ScriptedDialogs;

namespace {

// In-patients 5001-5005 and out-patient visits 7001B-7002B, each with what the checks look at.
const QString PatientsSql = R"SQL(
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AccountNum, BillingDate) VALUES
  ('5001', 'H1', 'H1', NULL),
  ('5002', 'H2', 'ACME', NULL),
  ('5003', 'H3', 'H3', '2026-12-01 08:00:00'),
  ('5004', 'H4', 'H4', NULL),
  ('5005', 'H5', 'H5', '2026-12-02 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, BillingDate) VALUES
  ('7001B', 'H6', 'H6', '2026-12-03 08:00:00'),
  ('7002B', 'H7', 'H7', NULL);
INSERT INTO Patient_Data..tbPatient2 (IdNum, PatientsMed) VALUES ('5004', 1), ('5003', 1);
INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate) VALUES
  ('5003', 'PH', '2026-12-01 09:00:00'), ('5001', 'LB', '2026-12-01 09:00:00');
)SQL";

const QString PleaseSelect = "Please select a patient first.";

// Has open() in place of a SetUp, so that a test can pass its own SQL and can open several times
// in a loop.
class GenMainTest : public ::testing::Test {
protected:
    // extraSql follows PatientsSql, so it can add rows to the seeded tables or drop them. The
    // window is taken last because its labels show the department and revenue names that Module1
    // holds at that moment.
    void open(const QString& extraSql = {}) {
        auto c = hospital(PatientsSql + extraSql);
        signInAs(c);
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*c, "");
        Module1.DeptCode = "GC";
        Module1.DeptName = "Generic Charging";
        Module1.SetGenericTableNames(); // as start-up does: the result windows refuse without it
        Module1.RevenueCode = "LB";
        Module1.RevenueName = "LABORATORY";
        main = &frmGenMain::get();
    }
    void TearDown() override {
        closeEverything();
        testsupport::flushDeletes();
    }

    // Points at the window that frmGenMain::get() hands out. After closeEverything() it must not
    // be used until open() has set it again.
    frmGenMain* main = nullptr;
};

TEST_F(GenMainTest, LoadShowsTheUserTheDepartmentAndTheRevenue) {
    open();
    EXPECT_EQ(main->windowTitle(), "VARNEX Tessaly. Version: 1.0.0");
    EXPECT_EQ(main->sbPanel1->text(), "User: Reyes, Ana Cruz           SERVER NAME: (local)");
    EXPECT_EQ(main->lblDefaultDeptDesc->text(), "GC Generic Charging");
    EXPECT_EQ(main->lblDefaultDeptCode->text(), "GC");
    EXPECT_EQ(main->lblRevenue->text(), "LB LABORATORY");
    // Nobody is selected yet, so the patient frame stays hidden until SetPatient() is called.
    EXPECT_FALSE(main->fraPat->isVisible());
    EXPECT_TRUE(frmBackground::loaded());

    Module1.RevenueCode = "XR";
    Module1.RevenueName = "X-RAY";
    // The label holds a copy of the revenue code and name, so a change in Module1 has to be
    // followed by SetRevenue() to be shown.
    main->SetRevenue();
    EXPECT_EQ(main->lblRevenue->text(), "XR X-RAY");
}

TEST_F(GenMainTest, SetPatientFillsTheFrameAndNamesTheType) {
    open();
    struct Case {
        const char* type;
        const char* tooltip;
    } cases[] = {{"I", "In-Patient"}, {"O", "Out-Patient"}, {"C", "Cash Patient"}, {"X", "Cash Patient"},
                 {"i", "Cash Patient"}, {"O", "Out-Patient"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        main->SetPatient("H1", "5001", "DELA CRUZ, JUAN", c.type);
        EXPECT_EQ(main->txtHospNum->text(), "H1");
        EXPECT_EQ(main->txtIDNum->text(), "5001");
        EXPECT_EQ(main->txtPatName->text(), "DELA CRUZ, JUAN");
        EXPECT_EQ(main->txtPatName->toolTip(), "DELA CRUZ, JUAN");
        EXPECT_EQ(main->txtPatInOut->text(), c.type);
        EXPECT_EQ(main->txtPatInOut->toolTip(), c.tooltip);
        EXPECT_TRUE(main->fraPat->isVisible());
    }
}

TEST_F(GenMainTest, TheSelectedPatientIsOneValueThatTheBoxesShow) {
    open();
    EXPECT_FALSE(main->Patient().isSelected());
    struct Case {
        const char* hospNum;
        const char* idNum;
        const char* type;
        bool visit;
    } cases[] = {{"H6", "7001B", "O", true}, {"H1", "5001", "I", false}, {"H9", "B5001", "I", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idNum);
        main->SetPatient(c.hospNum, c.idNum, "SANTOS, ANA", c.type);
        const SelectedPatient& p = main->Patient();
        EXPECT_TRUE(p.isSelected());
        // Compares the four fields with the four boxes in one step, so a field that is set in one
        // place and not in the other is noticed.
        EXPECT_EQ(QStringList({p.HospNum, p.IdNum, p.Name, p.PatientType}),
                  QStringList({main->txtHospNum->text(), main->txtIDNum->text(), main->txtPatName->text(),
                               main->txtPatInOut->text()}));
        EXPECT_EQ(p.IdNum, c.idNum);
        EXPECT_EQ(p.IsOutPatientVisit(), c.visit);
    }
}

TEST_F(GenMainTest, ActionsThatNeedAPatientRefuseWithoutOne) {
    open();
    ScriptedDialogs dialogs;
    // Without any rights rows these four items are off, and a click on a disabled button does
    // nothing, so the refusal could not be reached.
    main->setRightsItemEnabled(RightsItem::mnuCashAssessment, true);
    main->setRightsItemEnabled(RightsItem::mnuPostCharge, true);
    main->setRightsItemEnabled(RightsItem::cmdCash, true);
    main->setRightsItemEnabled(RightsItem::cmdPostCharge, true);

    struct Case {
        const char* what;
        std::function<void()> act;
        // True for the actions that work on the selected patient. The patient list, results,
        // receivables and pending requests have to open without one.
        bool refused;
    } cases[] = {
        {"Cash Assess.", [&] { testsupport::click(main->cmdCash); }, true},
        {"Post Charge", [&] { testsupport::click(main->cmdPostCharge); }, true},
        {"CSR Request", [&] { testsupport::click(main->cmdCSRRequest); }, true},
        {"Pharmacy", [&] { testsupport::click(main->cmdPharmacy); }, true},
        {"menu Cash Assessment", [&] { main->mnuCashAssessment->trigger(); }, true},
        {"menu Post Charge", [&] { main->mnuPostCharge->trigger(); }, true},
        {"Patient List", [&] { testsupport::click(main->cmdPatientList); }, false},
        {"Results", [&] { testsupport::click(main->cmdResultEntry); }, false},
        {"Receivables", [&] { testsupport::click(main->cmdReceivables); }, false},
        {"Pending Requests", [&] { testsupport::click(main->cmdCommunication); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // Both flags are reset before the action, so the check after a refusal shows that this
        // very action left them alone.
        Module1.TransactionMode = {false, false};
        c.act();
        if (c.refused) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.last().prompt, PleaseSelect);
            EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
            EXPECT_EQ(dialogs.last().title, "Message");
            EXPECT_EQ(Module1.TransactionMode, (std::array<bool, 2>{false, false}));
        } else {
            // Modal windows are recorded among the messages too, so an empty list also says that
            // none of these actions opened one.
            EXPECT_TRUE(dialogs.messages().empty());
        }
    }
}

TEST_F(GenMainTest, ResultsButtonClearsTheInquiryMode) {
    open();
    // Starts from true, so the test fails if the button leaves the flag as it was.
    Module1.ResultInquiryMode = true;
    testsupport::click(main->cmdResultEntry);
    EXPECT_FALSE(Module1.ResultInquiryMode);
}

TEST_F(GenMainTest, CashAssessmentAndChargePostingSetTheTransactionMode) {
    // Switch 3 lets patients with a personal account be charged. The first patient, 5002, has the
    // company account ACME and would pass without it; 5001, set further down, has her own hospital
    // number H1 as account.
    open("INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', 1);");
    ScriptedDialogs dialogs;
    main->SetPatient("H2", "5002", "SANTOS, MARIA", "I");
    // Cash assessment opens its window modally, in cash-assessment mode.
    dialogs.onModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Assessment Entry - Cash Transaction ");
        // Looked at inside the callback because the flags have to be set by the time the window is
        // open, not just after it has closed.
        EXPECT_EQ(Module1.TransactionMode, (std::array<bool, 2>{true, false}));
    });
    // Calls the handler itself and not the button, so the rights that would keep the button
    // disabled play no part here.
    main->cmdCash_Click();
    EXPECT_EQ(dialogs.messages().size(), 1u);
    main->cmdPostCharge_Click();
    // Position 0 stands for cash assessment and position 1 for charge posting; switching one on
    // has switched the other off.
    EXPECT_EQ(Module1.TransactionMode, (std::array<bool, 2>{false, true}));
    // Still the one entry from the assessment window, so the charge window came up without a
    // message and not as a modal window.
    EXPECT_EQ(dialogs.messages().size(), 1u);
    // The charge window opens for the selected patient; a second click only brings it forward.
    ASSERT_TRUE(frmPostCharges::loaded());
    EXPECT_TRUE(frmPostCharges::get().isVisible());
    EXPECT_EQ(frmPostCharges::get().txtId->text(), "5002");
    // The selection moves to 5001 while the charge window is open, yet the window keeps 5002: an
    // entry already begun is not turned over to another patient.
    main->SetPatient("H1", "5001", "REYES, ANA", "I");
    main->cmdPostCharge_Click();
    EXPECT_EQ(frmPostCharges::get().txtId->text(), "5002");
}

TEST_F(GenMainTest, AssessmentStatusMenuOpensTheStatusList) {
    open();
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* w) { EXPECT_EQ(w->windowTitle(), "Assessment Status"); });
    main->mnuAssessmentStatus->trigger();
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

// An account is the patient's own when AccountNum equals HospNum: 5001 has H1 in both, while 5002
// has ACME against H2. Posting a charge for a patient's own account is refused unless switch 3 is
// on, and a missing switch row counts as off.
TEST_F(GenMainTest, PersonalAccountRule) {
    const QString refusal = "Patient`s with Personal Account is Not Allowed.\n"
                            "Please Use Cash Assessment Entry Option for this Patient.";
    // switchSql goes to open() as its extra SQL, and an empty text leaves the settings without a
    // row for switch 3. 5999 is in neither patient table, so no account is found for it and the
    // charge goes through.
    struct Case {
        const char* what;
        const char* switchSql;
        const char* hospNum;
        const char* idNum;
        bool refused;
    } cases[] = {
        {"own account, switch 3 off", "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', 0);",
         "H1", "5001", true},
        {"own account, no switch row", "", "H1", "5001", true},
        {"own account, switch 3 on", "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', 1);",
         "H1", "5001", false},
        {"company account, switch 3 off",
         "INSERT INTO Clinical_Area..tblGenericSettings (ID, Status) VALUES ('3', 0);", "H2", "5002", false},
        {"no account row", "", "H9", "5999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.switchSql);
        ScriptedDialogs dialogs;
        main->SetPatient(c.hospNum, c.idNum, "PATIENT", "I");
        main->cmdPostCharge_Click();
        if (c.refused) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_EQ(dialogs.last().prompt, refusal);
            EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
            EXPECT_EQ(dialogs.last().title, "Message");
            EXPECT_FALSE(Module1.TransactionMode[1]);
        } else {
            EXPECT_TRUE(dialogs.messages().empty());
            EXPECT_EQ(Module1.TransactionMode, (std::array<bool, 2>{false, true}));
        }
        // The next case brings its own connection and switch row, so the windows of this one have
        // to be gone before open() runs again.
        closeEverything();
        testsupport::flushDeletes();
    }
}

// The cases fix the order of the checks. 5003 is cleared by PH, under patients medicine and
// closed, yet just the clearance message appears, so that check comes first and ends the attempt.
// The medicine message for 5004 is a notice, and the window still opens. A billing date, as on
// 5005 and 7001B, refuses the request. 5001 is cleared too, but by LB, which does not count for
// the pharmacy.
TEST_F(GenMainTest, PharmacyChecks) {
    const QString cleared = "Patient is already cleared by (Pharmacy Department). If you have requests to make, "
                            "notify the Billing staff immediately for further instructions.....";
    const QString medicine = "Records indicate that this Patient is under patients medicine.";
    const QString closed = "The patient's account has already been closed . If you have charges to make, notify "
                           "the Billing staff immediately for further instructions.....";
    struct Case {
        const char* what;
        const char* hospNum;
        const char* idNum;
        const char* type;
        QStringList prompts;
        std::vector<int> icons;
        bool opens; // the request window opens, for the selected patient
    } cases[] = {
        {"open in-patient", "H1", "5001", "I", {}, {}, true},
        {"cleared by the pharmacy and closed", "H3", "5003", "I", {cleared}, {ui::vbInformation}, false},
        {"under patients medicine, open", "H4", "5004", "I", {medicine}, {ui::vbInformation}, true},
        {"closed in-patient", "H5", "5005", "I", {closed}, {ui::vbExclamation}, false},
        {"closed out-patient visit", "H6", "7001B", "O", {closed}, {ui::vbExclamation}, false},
        {"open out-patient visit", "H7", "7002B", "O", {}, {}, true},
        {"cash patient with an open visit", "H7", "7002B", "C", {}, {}, true},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        main->SetPatient(c.hospNum, c.idNum, "PATIENT", c.type);
        // Stays empty when no window opens, which is what the refused cases compare with.
        SelectedPatient opened;
        if (c.opens)
            dialogs.onModal([&](QWidget* w) {
                // The cast is unchecked and holds because the pharmacy button opens this kind of
                // window; a callback for another window must not copy it.
                frmPHEntry& entry = static_cast<frmPHEntry&>(*w);
                // The patient is copied out here because the window is already unloaded when the
                // click below returns.
                opened = entry.Patient;
                // Dismisses the window. Without this the modal call would have nothing to end it.
                testsupport::click(entry.cmdMedOption[1]);
            });
        testsupport::click(main->cmdPharmacy);
        // prompts() leaves modal windows out, so a case that just opens the request window expects
        // an empty list.
        EXPECT_EQ(dialogs.prompts(), c.prompts);
        EXPECT_EQ(opened.IdNum, c.opens ? c.idNum : "");
        EXPECT_EQ(opened.PatientType, c.opens ? c.type : "");
        EXPECT_FALSE(frmPHEntry::loaded());
        // Bounded by both lists, so that a message that did not come is reported by the check on
        // the prompts above and is not read past the end.
        for (size_t i = 0; i < c.icons.size() && i < dialogs.messages().size(); ++i) {
            EXPECT_EQ(dialogs.messages()[i].icon, c.icons[i]);
            EXPECT_EQ(dialogs.messages()[i].title, "Message");
        }
    }
}

// The supply window opens for the selected patient, whatever the patient's account: a closed one too.
TEST_F(GenMainTest, CSRRequestOpensTheSupplyWindowForTheSelectedPatient) {
    open();
    ScriptedDialogs dialogs;
    SelectedPatient opened;
    // Starts as false, so the check below also fails if the callback did not run at all.
    bool ownerless = false;
    dialogs.onModal([&](QWidget* w) {
        frmCSEntry& entry = static_cast<frmCSEntry&>(*w);
        opened = entry.Patient;
        ownerless = entry.parentWidget() == nullptr;
        testsupport::click(entry.cmdMedOption[1]);
    });
    // 5005 is the in-patient whom the pharmacy refuses as closed in PharmacyChecks.
    main->SetPatient("H5", "5005", "CLOSED, INPATIENT", "I");
    testsupport::click(main->cmdCSRRequest);
    EXPECT_TRUE(dialogs.prompts().empty());
    ASSERT_EQ(dialogs.messages().size(), 1u); // the window, modal
    EXPECT_EQ(dialogs.messages()[0].prompt, "CSR Request Entry");
    EXPECT_EQ(opened.IdNum, "5005");
    EXPECT_EQ(opened.Name, "CLOSED, INPATIENT");
    EXPECT_TRUE(ownerless);
    EXPECT_FALSE(frmCSEntry::loaded());
}

TEST_F(GenMainTest, PharmacyTestsTheSelectedPatientsOwnAccount) {
    open();
    ScriptedDialogs dialogs;
    // Another window last looked up a closed admission and a closed visit through the component.
    ASSERT_TRUE(Module1.PatientSearch->ValidateAdmission("5005"));
    // Both look-ups leave an account with a billing date in the shared component. If the pharmacy
    // check read what was last loaded there, and not the selected patient, 5001 and 7002B would be
    // refused as closed.
    ASSERT_TRUE(Module1.PatientSearch->PatientClass.clsOutPatient.OpenOutPatient("7001B", "H6"));

    const auto cancel = [](QWidget* w) { testsupport::click(static_cast<frmPHEntry&>(*w).cmdMedOption[1]); };
    // Two callbacks are lined up, one for each click on the pharmacy button below.
    dialogs.onModal(cancel).onModal(cancel);
    main->SetPatient("H1", "5001", "OPEN, INPATIENT", "I");
    testsupport::click(main->cmdPharmacy);
    main->SetPatient("H7", "7002B", "OPEN, OUTPATIENT", "O");
    testsupport::click(main->cmdPharmacy);
    EXPECT_TRUE(dialogs.prompts().empty());
    ASSERT_EQ(dialogs.messages().size(), 2u); // the request window, each time
    EXPECT_EQ(dialogs.messages()[1].prompt, "Pharmacy Request Entry");
}

TEST_F(GenMainTest, AFailingStatementIsShownAndTheWindowGoesOn) {
    // Each of the two clicks below needs one of the dropped tables: the pharmacy check reads the
    // clearances and the charge check reads the settings.
    open("DROP TABLE STATION..tbNurseDepartmentClearance; DROP TABLE Clinical_Area..tblGenericSettings;");
    ScriptedDialogs dialogs;
    main->SetPatient("H1", "5001", "PATIENT", "I");
    testsupport::click(main->cmdPharmacy);
    main->setRightsItemEnabled(RightsItem::cmdPostCharge, true);
    testsupport::click(main->cmdPostCharge);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    for (const auto& m : dialogs.messages()) {
        // The wording of a database error is left open. The table name is looked for in any letter
        // case, and either name will do for either message.
        EXPECT_TRUE(m.prompt.contains("tbNurseDepartmentClearance", Qt::CaseInsensitive) ||
                    m.prompt.contains("tblGenericSettings", Qt::CaseInsensitive))
            << m.prompt.toStdString();
        EXPECT_EQ(m.icon, ui::vbCritical);
    }
    // The account check could not be completed, so charge posting must not be switched on.
    EXPECT_FALSE(Module1.TransactionMode[1]);
    EXPECT_TRUE(frmGenMain::loaded());
}

TEST_F(GenMainTest, MenuRightsFromTheUsersRows) {
    using R = RightsItem;
    // The items compared in each case, changed or not, so that a row which also touches an item it
    // should leave alone is noticed.
    const std::vector<R> all = {R::mnuFile, R::mnuCashAssessment, R::cmdCash, R::mnuPostCharge, R::cmdPostCharge,
                                R::mnuUserRights, R::mnuModSetting, R::mnuAssessment, R::mnuAssessmentStatus,
                                R::mnuResults, R::mnuResultEntry};
    // What start-up leaves without any row.
    const std::map<R, bool> initial = {
        {R::mnuFile, true},          {R::mnuCashAssessment, false}, {R::cmdCash, false},
        {R::mnuPostCharge, false},   {R::cmdPostCharge, false},     {R::mnuUserRights, true},
        {R::mnuModSetting, false},   {R::mnuAssessment, false},     {R::mnuAssessmentStatus, true},
        {R::mnuResults, false},      {R::mnuResultEntry, false},
    };
    // changed lists just the differences from initial. One identifier can move several items: 3
    // switches both the cash assessment menu item and its button, and 9 both the results menu and
    // its entry item. A NULL status counts as not granted, as the row for 9 shows.
    struct Case {
        const char* what;
        const char* rows;
        std::map<R, bool> changed;
    } cases[] = {
        {"no rows", "", {}},
        {"(3, false)", "('E100','3',0)", {}},
        {"(3, true)", "('E100','3',1)", {{R::mnuCashAssessment, true}, {R::cmdCash, true}}},
        {"(4, true)", "('E100','4',1)", {{R::mnuPostCharge, true}, {R::cmdPostCharge, true}}},
        {"2, 7 and 10 change nothing", "('E100','2',1),('E100','7',1),('E100','10',1)", {}},
        {"(1, false) still enables File", "('E100','1',0)", {}},
        {"(5, false)", "('E100','5',0)", {{R::mnuUserRights, false}}},
        {"(6, true), (8, true), (9, true)", "('E100','6',1),('E100','8',1),('E100','9',1)",
         {{R::mnuModSetting, true}, {R::mnuAssessment, true}, {R::mnuResults, true}, {R::mnuResultEntry, true}}},
        {"(9, null)", "('E100','9',NULL)", {}},
        {"another user's rows", "('E200','3',1),('E200','4',1)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString sql;
        // An INSERT with nothing after VALUES would be no valid statement, so the case without
        // rows passes no SQL at all.
        if (*c.rows)
            sql = QString("INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES %1;")
                      .arg(c.rows);
        open(sql);
        // The blanks around the number have to be trimmed away, since the rows are stored under
        // E100 without them.
        Module1.UserSetting->Get_AccessRights(" E100 ");
        for (R item : all) {
            // For "(5, false)", mnuUserRights is found in changed and expected off, while the
            // other ten items fall back to initial.
            const bool expected = c.changed.count(item) ? c.changed.at(item) : initial.at(item);
            EXPECT_EQ(main->rightsItemEnabled(item), expected) << "item " << static_cast<int>(item);
        }
        EXPECT_TRUE(main->mnuLogs->isEnabled());
        closeEverything();
        testsupport::flushDeletes();
    }
}

// Alt and each toolbar caption's letter click that button: no menu title takes the letter away.
TEST_F(GenMainTest, EveryToolbarAccessKeyClicksItsButton) {
    open();
    // The patient list's own "&Admission Number :" shares Alt+A while it is the active window inside.
    frmSearchPatient::Unload();
    testsupport::flushDeletes();
    main->activateWindow();
    // Access keys work in the active window, and the activation may take the window system a
    // moment.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const std::vector<std::pair<Qt::Key, QToolButton*>> keys = {
        {Qt::Key_A, main->cmdCash},          {Qt::Key_C, main->cmdPostCharge},
        {Qt::Key_R, main->cmdResultEntry},   {Qt::Key_S, main->cmdCSRRequest},
        {Qt::Key_U, main->cmdCommunication},
    };
    for (const auto& [key, button] : keys) {
        SCOPED_TRACE(button->text().toStdString());
        // A disabled button does not answer its key, and without rights rows cmdCash and
        // cmdPostCharge are disabled.
        button->setEnabled(true);
        // Cuts off all receivers, so that the click opens no window. The spy has to be attached
        // after this line, or it would be cut off as well.
        QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr); // the key, not the action
        QSignalSpy clicked(button, &QToolButton::clicked);
        QTest::keyClick(main, key, Qt::AltModifier);
        // A button may animate the press and send clicked a little later, so the test waits up to
        // a second when the count is not yet 1.
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(1000));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // no menu opened instead
    }
    // The menus keep keys of their own, apart from the toolbar's and the patient list's, which is open
    // inside the window most of the time.
    QSet<QKeySequence> taken;
    for (const auto& [key, button] : keys)
        taken.insert(QKeySequence(Qt::ALT | key));
    frmSearchPatient& list = frmSearchPatient::get();
    // Looks at the buttons and labels as they are found in the window, so a caption added to the
    // list later is covered without a change here.
    for (const QAbstractButton* b : list.findChildren<QAbstractButton*>())
        taken.insert(QKeySequence::mnemonic(b->text()));
    for (const QLabel* l : list.findChildren<QLabel*>())
        taken.insert(QKeySequence::mnemonic(l->text()));
    // A caption without an ampersand gives an empty key sequence. Left in the set, it would make a
    // menu title without an access key look like a clash.
    taken.remove(QKeySequence());
    for (QMenu* menu : {main->mnuFile, main->mnuReports, main->mnuAssessment, main->mnuResults})
        EXPECT_FALSE(taken.contains(QKeySequence::mnemonic(menu->title()))) << menu->title().toStdString();
}

// Ctrl+I opens the result inquiry only while the user's rights enable the Results menu.
TEST_F(GenMainTest, CtrlIFollowsTheResultsMenusRight) {
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        open(right ? "INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES "
                     "('E100','9',1);"
                   : "");
        // Read after open(), because the rights are applied to the menu items of the window that
        // is then loaded.
        Module1.UserSetting->Get_AccessRights("E100");
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        // Watches the action and not the window it leads to, so the count says whether the key got
        // through: 0 without the row for identifier 9, 1 with it.
        QSignalSpy triggered(main->mnuResultInquiry, &QAction::triggered);
        QTest::keyClick(main, Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(main->mnuResults->isEnabled(), right);
        EXPECT_EQ(triggered.count(), right ? 1 : 0);
        closeEverything();
        testsupport::flushDeletes();
    }
}

// Needs no window or database: the rows go in as pairs of identifier and status. 4 comes as true
// and then false, so both charge items end up off; 3 comes as false and then true, so both cash
// items end up on. Two identifiers with two items each give the four entries.
TEST(MenuRightChanges, ALaterRowForTheSameIdentifierWins) {
    const RightsChanges changes = MenuRightChanges({{4, true}, {4, false}, {3, false}, {3, true}});
    EXPECT_FALSE(changes.at(RightsItem::mnuPostCharge));
    EXPECT_FALSE(changes.at(RightsItem::cmdPostCharge));
    EXPECT_TRUE(changes.at(RightsItem::mnuCashAssessment));
    EXPECT_TRUE(changes.at(RightsItem::cmdCash));
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(GenMainTest, PriceListIsPreviewedWithTheGroupTree) {
    // One revenue group with one examination in it; the ItemName of the group is the text looked
    // for in the group tree below.
    open("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('Q1', 'AAA TEST IMAGING');"
         "INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA) "
         "VALUES ('Q1', 'Q1-001', 'CHEST PA', 350.5);");
    Module1.LoadHospitalInfo();
    // GC_SOURCE_DIR has to be defined by the build as a string literal, since QStringLiteral takes
    // nothing else. It points the reports at the source folder for the time of this test.
    report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* w) {
        auto* viewer = static_cast<frmReportViewer*>(w);
        EXPECT_EQ(viewer->windowTitle(), "Price List");
        EXPECT_TRUE(viewer->ShowGroupTree);
        EXPECT_FALSE(viewer->DirectPrint);
        EXPECT_FALSE(viewer->CRViewer1->GroupTree()->findItems("AAA TEST IMAGING", Qt::MatchExactly).isEmpty());
        // Closes the preview from inside the callback, so that the trigger() below can return.
        testsupport::click(viewer->cmdClose);
    });
    main->mnuPriceList->trigger();
    // Put back before the ASSERT, which would leave the test at once on a failure and hand the
    // folder on to the tests after it.
    report::setProgramFolder({});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ScriptedDialogs::Kind::Modal);
    // Once the preview is closed, the global report pointer must not be left pointing at the
    // finished report.
    EXPECT_EQ(Module1.CurrentReport, nullptr);
}

TEST_F(GenMainTest, ExitAsksAndCancelKeepsEverything) {
    open();
    frmSplash::get().Show(ui::vbModeless); // a window beside the main one
    {
        ScriptedDialogs dialogs;
        // The answer is laid ready first, because the question is asked and answered inside
        // trigger().
        dialogs.answer(ui::vbCancel);
        main->mnuExit->trigger();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, "Are you sure you want to exit this program?");
        EXPECT_EQ(dialogs.last().buttons, ui::vbOKCancel);
        EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
        EXPECT_EQ(dialogs.last().title, "");
    }
    // After Cancel all three windows have to be there still; the same three are looked for again
    // after OK, when they have to be gone.
    EXPECT_TRUE(frmGenMain::loaded());
    EXPECT_TRUE(frmSplash::loaded());
    EXPECT_TRUE(frmBackground::loaded());

    {
        ScriptedDialogs dialogs;
        dialogs.answer(ui::vbOK);
        main->mnuExit->trigger();
        EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to exit this program?"});
    }
    // Windows may still be waiting for their deletion after the exit, so that is carried out
    // before the checks. main must not be used from here on.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmGenMain::loaded());
    EXPECT_FALSE(frmSplash::loaded());
    EXPECT_FALSE(frmBackground::loaded());
}

} // namespace

// While the patient list has the focus its own access keys win over the toolbar's: Alt+A goes to its
// "&Admission Number :" box and Alt+C presses its "&Close"; neither key presses "Cash &Assess." or
// "Post &Charge".
TEST_F(GenMainTest, TheActiveWindowsAccessKeysWinOverTheToolbars) {
    open();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    frmSearchPatient& list = frmSearchPatient::get();
    list.Show();
    // The focus starts in box 0, so finding it in box 2 later proves that Alt+A moved it there.
    list.txtSearch[0]->setFocus();
    ASSERT_TRUE(list.txtSearch[0]->hasFocus());
    // A QSignalSpy is a QObject and cannot be copied or moved, so the vector holds pointers to the
    // spies.
    std::vector<std::unique_ptr<QSignalSpy>> toolbar;
    for (QToolButton* b : {main->cmdCash, main->cmdPostCharge}) {
        // Enabled so that the two buttons could really take the keys; disabled ones would stay
        // silent and the test would prove nothing.
        b->setEnabled(true);
        QObject::disconnect(b, &QToolButton::clicked, nullptr, nullptr);
        toolbar.push_back(std::make_unique<QSignalSpy>(b, &QToolButton::clicked));
    }
    // Sent to the widget that has the focus, as typed keys are, and not to the main window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(list.txtSearch[2]->hasFocus());

    // The list's own handler is cut off, so the key is counted but does not close the window. As
    // above, the spy comes after the disconnect.
    QObject::disconnect(list.cmdClose, &QPushButton::clicked, nullptr, nullptr);
    QSignalSpy closed(list.cmdClose, &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(closed.count() == 1 || closed.wait(1000));
    // Checked at the end, after both keys, so a toolbar click set off by either of them up to this
    // point is counted.
    for (const auto& spy : toolbar)
        EXPECT_EQ(spy->count(), 0);
}
