// Every window from the keyboard: where the focus is when it opens, and what Esc does there. A new
// window joins the table with a line.
#include "admin/ui/frmAuditReport.h"
#include "admin/ui/frmGenericRights.h"
#include "admin/ui/frmGenericSettings.h"
#include "admin/ui/frmSearchRevenue.h"
#include "admin/ui/frmTrails.h"
#include "admin/ui/frmUserLogs.h"
#include "admin/ui/frmUserRights.h"
#include "admin/ui/frmUserSettings.h"
#include "assessment/ui/frmAssessStatus.h"
#include "assessment/ui/frmAssessmentEntry.h"
#include "assessment/ui/frmCashCM.h"
#include "charging/ui/frmChargeSlipNo.h"
#include "charging/ui/frmDiscountType.h"
#include "charging/ui/frmDoctorsFee.h"
#include "charging/ui/frmOPDPackage.h"
#include "charging/ui/frmPostCharges.h"
#include "charging/ui/frmSearch.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/frmReportViewer.h"
#include "core/ui/frmPassEntry.h"
#include "core/ui/frmTransaction_UserValidation.h"
#include "ecg/ui/frmECG.h"
#include "ecg/ui/frmHolter.h"
#include "ecg/ui/frmLedger.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/components/ui/frmDatabaseUpdate.h"
#include "platform/components/ui/frmSignIn.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "receivables/ui/frmReceivable.h"
#include "receivables/ui/frmReceivableEntry.h"
#include "request_dialogs/ui/frmRemarks.h"
#include "request_dialogs/ui/frmRequest.h"
#include "requests/ui/frmFinal.h"
#include "requests/ui/frmRequestingDoctor.h"
#include "results/ui/ResultDispatch.h"
#include "results/ui/frmEEGResult.h"
#include "results/ui/frmEMGResult.h"
#include "results/ui/frmEarCareResult.h"
#include "results/ui/frmResultEntry.h"
#include "results/ui/frmResultEntryTemplate.h"
#include "results/ui/frmResultTemplates.h"
#include "results/ui/frmStandardResult.h"
#include "shell/ui/frmAddMedTech.h"
#include "shell/ui/frmClearPatient.h"
#include "shell/ui/frmDischargeNotice.h"
#include "shell/ui/frmGenMain.h"
#include "shell/ui/frmSearchPatient.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "ward_requests/ui/frmCSEntry.h"
#include "ward_requests/ui/frmNursingRequest.h"
#include "ward_requests/ui/frmPHEntry.h"

#include <QApplication>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A patient admitted (5001) with an electrocardiogram request (E1) and a Holter request (E2), the user's
// department, a doctor with a fee and a package, and a written ear-care result (3).
const QString Hospital = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age)
  VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1980-02-03 00:00:00', '44');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID)
  VALUES ('LB', 'LABORATORY', 'Y', 0, NULL, NULL);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
  VALUES ('E100', 'LB', 'LABORATORY', 'Y', 1);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status)
  VALUES ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A');
INSERT INTO Build_File..tbCoADmPackage (PackageID, Package, Gross, PackageType) VALUES ('PK1', 'DENGUE PACKAGE', 2270, 18);
INSERT INTO Build_File..tbCoDoctorBill (DoctorID, Description, Amount, Status) VALUES ('D042', 'PROFESSIONAL FEE', 500, 1);
INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue, Status)
  VALUES ('4001', 'HS', '12-LEAD ECG', 'A'), ('4002', 'HS', '24-HOUR HOLTER MONITORING', 'A');
INSERT INTO tbECGMaster (RequestNum, HospNum, IdNum, RefNum, ResultStatus, ItemID, TransDate, PatientType, DoctorID)
  VALUES ('E1', 'H100', '5001', 'G1C', '', '4001', '2024-03-02 09:00:00', 'I', 'D042'),
         ('E2', 'H100', '5001', 'G2C', '', '4002', '2024-03-02 10:00:00', 'I', 'D042');
INSERT INTO Clinical_Area..tbGenericOAEResults (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, FirstRightEar)
  VALUES (3, 'G3C', 'H100', '5001', '846', 'D042', 1);
)SQL";

// What the window does when Esc is pressed straight after it opens. The loop counts a window as
// closed if its widget has been deleted or is merely hidden; Stays means it still exists and is
// visible.
enum class Esc { Closes, Stays };

// One line of the table. The loop calls open first and focus only once the window is the active
// one, so focus can reach into the form that open has just created.
struct Row {
    const char* window;
    // A null result fails the row's first assertion, which is how an opener reports that no window
    // came up.
    std::function<QWidget*()> open;        // shows the window, as its opener does
    // Null means that no widget at all should have the focus, as for the database update window.
    std::function<QWidget*()> focus;       // where the focus is once it has opened
    Esc esc;
    // Left null, no answer is prepared and the prompts are not checked. Set, Esc must bring
    // exactly this one prompt, word for word, and the Yes decides whether the window then meets
    // its Esc expectation.
    const char* asks = nullptr; // the question Esc's button asks first, answered Yes
};

// The result list's dispatch of a row of the patient's to the window of that kind: a new result, or the
// written result 3 in inquiry mode.
template <class T> QWidget* result(results::ResultWindow kind, bool inquiry = false) {
    // The list is inside the main window, which is active when a row is chosen.
    frmGenMain& main = frmGenMain::get();
    main.show();
    // Activation is only requested here and arrives later through the event loop, hence the wait
    // that follows. If the main window does not become active in time, the null return fails the
    // row instead of dispatching from an inactive window.
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main))
        return nullptr;
    results::Dispatch d;
    // The same patient that SetUp gives the main window, so the result window and the main window
    // agree.
    d.Patient = {"H100", "5001", "DELA CRUZ, JUAN", "I"};
    // EMG is sent with department code MG; the other kinds in the table, such as EarCare and
    // Standard, all go with EG.
    d.ResultDeptCode = kind == results::ResultWindow::EMG ? "MG" : "EG";
    d.ResultItemID = "846";
    d.ResultAmount = "700.00";
    d.RefNum = "G3C";
    // Inquiry mode and the selected ID belong together. With inquiry true the ID is 3, the
    // ear-care result seeded for H100 and 5001 with item 846 and reference G3C, so these fields
    // match a stored row. Otherwise the ID is NEW and no stored result is named.
    d.ResultInquiryMode = inquiry;
    d.SelectedResultID = inquiry ? "3" : "NEW";
    d.Window = kind;
    results::OpenResultWindow(d);
    // loaded() is asked before get(), because get() creates a form that is not there yet. Without
    // the check, a dispatch that opened nothing or the wrong window would still return a freshly
    // made form, and the failure would show up later as something else.
    return T::loaded() ? static_cast<QWidget*>(&T::get()) : nullptr;
}

// The report dialog as a Reports menu item opens it.
QWidget* reportDialog(const QString& settingType) {
    // One form serves several reports, so the setting type goes in before OpenAfresh and Show. The
    // table shows why it matters: Audit expects the focus on the first period date,
    // Income_Detailed on the revenue ID.
    frmAuditReport& w = frmAuditReport::get();
    w.setSettingType(settingType);
    w.OpenAfresh();
    w.Show();
    return &w;
}

// The viewer of a report, as a window shows it without waiting.
QPointer<frmReportViewer> viewer;
// The viewer is made with new and has no get() to find it by, so it is kept in a file-level
// pointer for the row's focus function. Being a QPointer, it turns null once the viewer is
// deleted.
QWidget* shownReport() {
    // The path is built from the program folder, so it resolves only after SetUp has pointed that
    // folder at the source tree.
    modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\PriceList.rpt", {});
    viewer = new frmReportViewer;
    // Closing the viewer deletes it as well, so nothing here has to free it. The deletion is
    // deferred, and the loop flushes it before looking at the result.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle("Price List");
    // Called by hand, since the viewer is brought up with plain show() and not with the Show()
    // that the other forms use.
    viewer->Form_Load();
    viewer->show();
    return viewer;
}

// Opener for forms that need nothing between creation and showing. Whatever the form reads while
// it is being created must be set before this is called, which is why some rows assign Module1 or
// static fields first.
template <class T> QWidget* shown() {
    T& w = T::get();
    w.Show();
    return &w;
}

// Gives the whole table one seeded database, one signed-in user and one current patient. The
// windows share this state, so the loop must put back what closing them removes before the next
// row runs.
class KeyboardTable : public ::testing::Test {
  protected:
    // The connection comes first because signing in needs it. The patient comes last, when the
    // main window can be created with the user and the database in place.
    void SetUp() override {
        conn = coretest::hospital(Hospital);
        coretest::signInAs(conn);
        coretest::connectEntryComponents();
        // LB is the revenue code seeded in tbCoRevenueCode and granted to user E100 in
        // tbGenericAccess.
        Module1.RevenueCode = "LB";
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
    }
    // Runs even when an ASSERT has left the loop halfway through a row, so it cannot count on the
    // clean-up at the foot of the loop. Windows are closed before the pending deletions are
    // flushed, so that those caused by closing are carried out too.
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
        report::setProgramFolder({});
    }
    std::shared_ptr<db::Connection> conn;
    // Lives as long as the test, so dialogs raised while a window opens or closes meet the script
    // too, not only those raised by Esc.
    testsupport::ScriptedDialogs dialogs;
};

// All rows run in one test. A failed EXPECT lets the next row go on; a failed ASSERT, for a window
// that did not open or did not become active, ends the table there.
TEST_F(KeyboardTable, EveryWindowOpensWithItsFocusAndTakesEsc) {
    // Rows run from top to bottom in one process. Module1 and the static fields of the forms are
    // shared between them, so a row sets the values it depends on in its own open function instead
    // of counting on an earlier row.
    const Row rows[] = {
        {"Patient Search", [] { frmGenMain::get().show(); return shown<frmSearchPatient>(); },
         [] { return frmSearchPatient::get().txtSearch[0]; }, Esc::Closes},
        {"Post Charges", [] { return shown<frmPostCharges>(); }, [] { return frmPostCharges::get().txtDoctorID; },
         Esc::Closes},
        {"Cash Assessment", [] { Module1.TransactionMode[0] = true; return shown<frmAssessmentEntry>(); },
         [] { return frmAssessmentEntry::get().txtDoctorID; }, Esc::Closes},
        {"Assessment Status", [] { return shown<frmAssessStatus>(); }, [] { return frmAssessStatus::get().txtSearch; },
         Esc::Closes},
        {"Cash Credit Memo", [] { return shown<frmCashCM>(); }, [] { return frmCashCM::get().mshFlexCashCM; },
         Esc::Stays},
        {"Receivables", [] { return shown<frmReceivable>(); }, [] { return frmReceivable::get().txtSearch; },
         Esc::Closes},
        {"Receivable Entry",
         [] {
             // Set before shown() creates the form. H100 and 5001 are the seeded patient and his
             // admission.
             Module1.ReceivableHospNum = "H100";
             Module1.ReceivableIdNum = "5001";
             Module1.ReceivablePatientType = "I";
             return shown<frmReceivableEntry>();
         },
         [] { return frmReceivableEntry::get().txtDoctorID; }, Esc::Closes},
        {"Discharge Notice", [] { return shown<frmDischargeNotice>(); },
         [] { return frmDischargeNotice::get().lvwRequest; }, Esc::Closes},
        {"Clear Patient", [] { return shown<frmClearPatient>(); }, [] { return frmClearPatient::get().txtSname; },
         Esc::Stays},
        {"+ Add Staff +", [] { return shown<frmAddMedTech>(); }, [] { return frmAddMedTech::get().txtSearch; },
         Esc::Stays},
        {"Password Entry", [] { return shown<frmPassEntry>(); }, [] { return frmPassEntry::get().txtPassword; },
         Esc::Stays},
        {"Access Code", [] { return shown<frmTransaction_UserValidation>(); },
         [] { return frmTransaction_UserValidation::get().txtUserID; }, Esc::Closes},
        {"Enter Requesting Doctor", [] { return shown<frmRequestingDoctor>(); },
         [] { return frmRequestingDoctor::get().txtRequestingDoctor[1]; }, Esc::Closes},
        {"Search Department", [] { return shown<frmSearch>(); }, [] { return frmSearch::get().txtSearchStr; },
         Esc::Closes},
        {"Discount Type", [] { return shown<frmDiscountType>(); }, [] { return frmDiscountType::get().txtSearch; },
         Esc::Stays},
        {"Doctor's Fee",
         [] {
             // D042 is the doctor with the seeded professional fee of 500, so there is a fee for
             // the grid that takes the focus.
             frmDoctorsFee::DoctorCode = "D042";
             return shown<frmDoctorsFee>();
         },
         [] { return frmDoctorsFee::get().mshFlexDoctorsFee; }, Esc::Closes},
        {"Specimen", [] { return shown<frmSpecimenEntry>(); }, [] { return frmSpecimenEntry::get().txtSpecimen; },
         Esc::Stays},
        {"Charge Slip", [] { return shown<frmChargeSlipNo>(); }, [] { return frmChargeSlipNo::get().cmdOK; },
         Esc::Closes},
        {"Generic Package", [] { return shown<frmOPDPackage>(); }, [] { return frmOPDPackage::get().mshflexPackage; },
         Esc::Closes},
        {"Department Request",
         [] {
             frmRequest::Department = "XR";
             return shown<frmRequest>();
         },
         [] { return frmRequest::get().txtEntry; }, Esc::Stays},
        {"Remarks Entry",
         [] {
             frmRemarks::DeptID = "XR";
             return shown<frmRemarks>();
         },
         [] { return frmRemarks::get().Command1; }, Esc::Closes},
        {"Access Rights", [] { return shown<frmUserSettings>(); }, [] { return frmUserSettings::get().txtSearch; },
         Esc::Closes},
        {"Users Revenue Codes",
         [] {
             // ShowFor brings the window up itself, so the row only fetches the form afterwards.
             // frmUserRights, frmFinal and frmResultEntry are opened in the same way.
             frmGenericRights::ShowFor(nullptr);
             return static_cast<QWidget*>(&frmGenericRights::get());
         },
         [] { return frmGenericRights::get().grdUserRights; }, Esc::Closes},
        {"Pharmacy Request Entry",
         [] {
             frmPHEntry& w = frmPHEntry::get();
             // The patient has to be assigned between get() and Show(), which shown() leaves no
             // room for. It comes from the main window, so this row depends on SetPatient having
             // been called again after the row before it.
             w.Patient = frmGenMain::get().Patient();
             w.Show();
             return static_cast<QWidget*>(&w);
         },
         [] { return frmPHEntry::get().txtEntry; }, Esc::Stays},
        {"Electrocardiogram", [] { return static_cast<QWidget*>(OpenECG("E1")); },
         [] { return frmECG::get().dtpResultDate; }, Esc::Closes, "Changes will be ignored! Do you wish to exit?"},
        {"Request Form",
         [] {
             frmFinal::OpenFor("H100", "5001");
             return static_cast<QWidget*>(&frmFinal::get());
         },
         [] { return frmFinal::get().lstListLaboratory; }, Esc::Stays},
        {"Sign In", [] { return shown<frmSignIn>(); }, [] { return frmSignIn::get().txtUserID; }, Esc::Closes},
        // It needs no input, and stays until the database is brought up to date.
        {"Sign In, the database brought up to date", [] { return shown<frmDatabaseUpdate>(); },
         [] { return static_cast<QWidget*>(nullptr); }, Esc::Stays},
        {"Pick List",
         [] {
             components::frmPickList& w = components::frmPickList::get();
             // Two headings, two widths and two cells in the row go together. The callback ignores
             // the text it receives and returns the same doctor whatever is searched, so this list
             // needs no query.
             w.Open({"Doctors", {"Code", "Name"}, {900, 3000}, "SA", [](const QString&) {
                         return std::vector<QStringList>{{"D042", "SANTOS, MARIA"}};
                     }});
             w.Show();
             return static_cast<QWidget*>(&w);
         },
         [] { return components::frmPickList::get().txtSearch; }, Esc::Closes},
        {"Result Entry - Select Patient",
         [] {
             Module1.SetGenericTableNames(); // the user's working revenue, as start-up leaves it
             frmResultEntry::ShowMode(QStringLiteral("Entry"));
             return static_cast<QWidget*>(&frmResultEntry::get());
         },
         [] { return frmResultEntry::get().txtTextSearch; }, Esc::Closes},
        // Esc saves the form while Save is enabled; at opening it is not, and nothing happens.
        {"Templates",
         [] {
             // The department code is a static field, set while the form does not exist yet, so it
             // is in place when the form is created.
             frmResultTemplates::ResultDeptCode = "LB";
             return shown<frmResultTemplates>();
         },
         [] { return frmResultTemplates::get().txtDescription; }, Esc::Stays},
        {"24 Hour Holter Monitoring", [] { return static_cast<QWidget*>(OpenHolter("E2")); },
         [] { return frmHolter::get().dtpResultDate; }, Esc::Closes, "Changes will be ignored! Do you wish to exit?"},
        {"Patient's Ledger", [] { return static_cast<QWidget*>(OpenLedger()); },
         [] { return frmLedger::get().cmbPatientCode; }, Esc::Closes},
        {"Department Access",
         [] {
             frmUserRights::ShowFor();
             return static_cast<QWidget*>(&frmUserRights::get());
         },
         [] { return frmUserRights::get().grdUserRights; }, Esc::Closes},
        {"Rates", [] { return shown<frmGenericSettings>(); },
         [] { return static_cast<QWidget*>(frmGenericSettings::get().SSTab1->tabBar()); }, Esc::Closes},
        {"Ear Care Result Entry", [] { return result<frmEarCareResult>(results::ResultWindow::EarCare); },
         [] { return frmEarCareResult::get().txtReaderId; }, Esc::Closes},
        {"Ear Care Result Entry, a written result",
         [] { return result<frmEarCareResult>(results::ResultWindow::EarCare, true); },
         [] { return frmEarCareResult::get().cmdEdit; }, Esc::Closes},
        {"EMG - Result Entry", [] { return result<frmEMGResult>(results::ResultWindow::EMG); },
         [] { return frmEMGResult::get().txtReaderId; }, Esc::Closes},
        {"EEG - Result Entry", [] { return result<frmEEGResult>(results::ResultWindow::EEG); },
         [] { return frmEEGResult::get().txtReaderId; }, Esc::Closes},
        {"Generic - Standard Result Entry", [] { return result<frmStandardResult>(results::ResultWindow::Standard); },
         [] { return frmStandardResult::get().txtReaderId; }, Esc::Stays},
        {"Result Entry (template)", [] { return result<frmResultEntryTemplate>(results::ResultWindow::Template); },
         [] { return static_cast<QWidget*>(frmResultEntryTemplate::get().txtInterpretation); }, Esc::Closes},
        {"CSR Request Entry",
         [] {
             frmCSEntry& w = frmCSEntry::get();
             w.Patient = frmGenMain::get().Patient();
             w.Show();
             return static_cast<QWidget*>(&w);
         },
         [] { return frmCSEntry::get().txtEntry; }, Esc::Stays},
        {"Pending Requests", [] { return shown<frmNursingRequest>(); },
         [] { return frmNursingRequest::get().grdRequest; }, Esc::Closes},
        {"Audit Report", [] { return reportDialog("Audit"); }, [] { return frmAuditReport::get().dtpPeriod[0]; },
         Esc::Closes},
        {"Income_Detailed Report", [] { return reportDialog("Income_Detailed"); },
         [] { return frmAuditReport::get().txtRevenueID; }, Esc::Closes},
        {"Search Revenue", [] { return shown<frmSearchRevenue>(); }, [] { return frmSearchRevenue::get().txtSearchStr; },
         Esc::Closes},
        {"Price List viewer", [] { return shownReport(); }, // the pages
         [] { return viewer->CRViewer1->Preview()->findChild<QGraphicsView*>(); }, Esc::Closes},
        {"User Audit Trails", [] { return shown<frmTrails>(); }, [] { return frmTrails::get().txtUserID; },
         Esc::Closes},
        {"User Logs", [] { return shown<frmUserLogs>(); }, [] { return frmUserLogs::get().txtUserID; }, Esc::Closes},
    };
    for (const Row& row : rows) {
        // Adds the window's name to each failure below; without it a failure would not tell which
        // row it came from.
        SCOPED_TRACE(row.window);
        // A guarded pointer, because Esc may delete the window. It then reads as null instead of
        // dangling.
        QPointer<QWidget> w = row.open();
        ASSERT_TRUE(w);
        // Activation works on top-level windows, so the enclosing window is taken. This raw
        // pointer is good only until the key press; after that only w may be used.
        QWidget* window = w->window();
        window->activateWindow();
        // A window shown over the main window counts as active while the main window is: wait for it to
        // be the active one itself.
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
        // Both are read after the window has become active, since the application has no
        // dependable focus widget before that.
        QWidget* expected = row.focus();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, expected) << "focus on " << (focus ? focus->metaObject()->className() : "nothing")
                                   << " " << (focus ? focus->objectName().toStdString() : "") << " in "
                                   << (focus ? focus->window()->windowTitle().toStdString() : "");
        // Queued before the key goes out: the question comes up while the key press is still being
        // handled, so an answer given afterwards would be too late.
        if (row.asks)
            dialogs.answer(ui::vbYes);
        // Sent to the widget that has the focus, so that widget gets the first chance to handle
        // Esc, as with a real key. When nothing has the focus, as in the database update row, the
        // window itself receives it.
        QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
        // Carries out deferred deletions now, so that a window deleted on closing is already null
        // in w when the next line looks.
        testsupport::flushDeletes();
        // The null test must come first, as a deleted window cannot be asked whether it is
        // visible.
        const bool closed = !w || !w->isVisible();
        EXPECT_EQ(closed, row.esc == Esc::Closes);
        // Compares the whole list, so a second prompt or different wording fails as well. For
        // example, Electrocardiogram must yield one entry, the question about ignoring changes.
        if (row.asks) {
            EXPECT_EQ(dialogs.prompts(), QStringList{row.asks});
        }
        // Drops this row's prompts, or they would be counted again in the next row that compares
        // the list.
        dialogs.clear();
        frmGenMain::get().ProgramEnding = true; // the main window goes too, without its question
        // Clears away windows that Esc left open, as in the Stays rows, so that the next row
        // starts with a form of its own and not with one left over.
        testsupport::closeAllWindows();
        // Does for the next row what SetUp did for the first: the main window has just been
        // closed, and the pharmacy and CSR rows read their patient from it.
        frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
    }
}

} // namespace
