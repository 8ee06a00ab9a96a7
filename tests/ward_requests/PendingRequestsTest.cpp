// The pending-request list driven as a clerk drives it: what it lists, revoking a request, printing its
// form, and handing a patient's requests to Post Charges, whose save closes them.
#include "ward_requests/PendingRequests.h"
#include "charging/ChargeSave.h"
#include "charging/ui/frmPostCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "core/ui/frmReportViewer.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "request_orders/OrderList.h"
#include "request_orders/ui/RequestRoutines.h"
#include "requests/RequestSave.h"
#include "shell/ui/frmGenMain.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"
#include "ward_requests/PharmacySave.h"
#include "ward_requests/SupplySave.h"
#include "ward_requests/ui/frmNursingRequest.h"

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>

using testsupport::cell;
using testsupport::gridRow;
using testsupport::Rows;
using testsupport::ScriptedDialogs;

namespace {

// Two in-patients (5001 on the hospital's own account, 5002 on company C01, whose rates are its own),
// an out-patient visit of the company patient (7001B) and a cash patient's visit (8001B, company C01
// too, with an admission row of that number that holds no account number); the departments LB and XR open to E100, OR switched off, PH someone else's.
const QString Hospital = R"SQL(
UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = 0, HolidayRate = 0, AfterFivePmRate = 0, WeekendRate = 0;
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR)
  VALUES (0, 0, 0, 0, 0);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H200', 'REYES', 'MARIA', 'LOPEZ'), ('H300', 'LIM', 'ANA', NULL);
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, CanAddItems) VALUES ('C01', 'ACME CORPORATION', 1);
INSERT INTO Build_File..tbCoCompanyRate (AccountNum, RevenueID, ItemID, RateA) VALUES
  ('C01', 'LB', '1001', 200), ('C01', 'XR', 'X1', 300);
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate) VALUES
  ('5001', 'H100', '301', 'H100', '2026-12-01 08:00:00'), ('5002', 'H200', '301', 'C01', '2026-12-02 08:00:00'),
  ('8001B', 'H300', NULL, NULL, '2026-12-04 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES
  ('7001B', 'H200', 'C01', '2026-12-03 08:00:00'), ('8001B', 'H300', 'C01', '2026-12-04 08:00:00');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory) VALUES
  ('LB', 'LABORATORY', 'Y', 0), ('XR', 'X-RAY', 'Y', 0), ('OR', 'OPERATING ROOM', 'Y', 0), ('PH', 'PHARMACY', 'Y', 1);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'XR', 'X-RAY', 'Y', 1), ('E100', 'OR', 'OPERATING ROOM', 'Y', 0),
  ('E200', 'PH', 'PHARMACY', 'Y', 1);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA, RateB) VALUES
  ('LB', '1001', 'COMPLETE BLOOD COUNT', 'A', 'Y', 250, 260), ('LB', '1002', 'URINALYSIS', 'A', 'Y', 100, 110),
  ('XR', 'X1', 'CHEST PA', 'A', 'Y', 350, 400),
  ('OR', '5001', 'MINOR OR FEE', 'A', 'Y', 1000, 1100);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES
  ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A'), ('D007', 'BAUTISTA', 'JOSE', 'R', 'A');
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (57);
INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES ('E100', '4', 1);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID)
  VALUES ('CS', 'CENTRAL SUPPLY', 'N', 1, '21', 'CS');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
  VALUES ('E100', 'CS', 'CENTRAL SUPPLY', 'Y', 1);
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut, Status)
  VALUES ('20005', 'IV CANNULA G20', 'IV CANNULA', 'CS', 51.75, 45, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('20005', '21', 100);
INSERT INTO Inventory..tbInvGeneric (GenericName, ClassificationName) VALUES ('IV CANNULA', 'IV SUPPLIES');
INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (500);
)SQL";

// One ward request as the ward files it: the communication file and the log-book.
struct Request {
    // Plain texts, in the order in which the brace lists below give them. An empty status is
    // stored as Null by file(), which is what makes a request pending.
    QString num, idNum, hospNum, revenue, item, quantity, amount, date, status, station, type, doctor;
    QString description = {}; // what the request itself names
};

// Both belong to admission 5001, so processing one hands over the other too. The station is filed
// with a trailing blank, which the list shows as it is. 260 and 400 are the second rates (RateB)
// of 1001 and X1 in the examination listing.
const Request kBlood{"100", "5001", "H100", "LB", "1001", "1", "260", "2026-12-14 09:00:00", "", "NS1 ", "I", "D042"};
const Request kChest{"101", "5001", "H100", "XR", "X1", "1", "400", "2026-12-14 10:30:00", "", "NS1 ", "I", "D042"};

// Opens the main window over a prepared hospital and drives it as a user would. The program is
// signed in on `recording`, which forwards to `real`; the tests file and check rows through `real`
// directly, so their own statements are neither counted nor made to fail by the recorder.
class PendingRequests : public ::testing::Test {
  protected:
    // The hospital's database as this workstation opens it.
    virtual std::shared_ptr<db::Connection> openHospital() { return coretest::hospital(Hospital); }

    void SetUp() override {
        // The tests read the prints back as PDF files from the print folder, which they expect
        // where no default printer is set.
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this machine has a printer";
        real = openHospital();
        // The recorder keeps a plain reference to the real connection and does not own it. `real`
        // is declared before `recording`, so it is destroyed after it; keep that order.
        recording = std::make_shared<testsupport::RecordingConnection>(*real);
        coretest::signInAs(recording);
        Module1.ClientName = "SLGH";
        Module1.HospitalCompany = "ST. ANNE GENERAL HOSPITAL";
        Module1.HospitalAddress = "12 Rizal Avenue, Quezon City";
        coretest::connectEntryComponents();
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        report::setPrintFolder(prints.path());
        main = &frmGenMain::get();
        // Patient 5002 is the selection before the test begins. Tests that expect nothing to be
        // handed over check that the main window still shows this number.
        main->SetPatient("H200", "5002", "REYES, MARIA", "I");
    }
    // Runs after a skipped SetUp as well, when `real`, `recording` and `main` are still null, so
    // it must not use them. The windows go here, while the connections and the dialog script,
    // which are members, still exist.
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
        report::setProgramFolder({});
    }

    // Writes one request to both tables that a ward request lives in. The two statements take the
    // values in different orders (quantity before amount in the first, after it in the second), so
    // a new field has to be put in its place in each list.
    void file(const Request& r) {
        real->execute(
            "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
            "Quantity, Amount, RequestDate, RecordStatus, UserID, StationID, PatientType, DoctorID, "
            "Description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULLIF(?, ''), 'N1', ?, ?, ?, NULLIF(?, ''))",
            {r.num, r.idNum, r.hospNum, r.revenue, r.item, r.quantity, r.amount, r.date, r.status, r.station,
             r.type, r.doctor, r.description});
        // The dosage OD, the remark FASTING and the stat mark Y are the same for each request
        // filed here; the print test looks for them on the form, the mark as YES.
        real->execute("INSERT INTO STATION..TbNurseLogbook (RequestNum, HospNum, idnum, PatientType, itemid, Amount, "
                      "Quantity, Dosage, RequestDate, RevenueID, DoctorID, UserID, Remarks, Stat, recordstatus) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, 'OD', ?, ?, ?, 'N1', 'FASTING', 'Y', NULLIF(?, ''))",
                      {r.num, r.hospNum, r.idNum, r.type, r.item, r.amount, r.quantity, r.date, r.revenue, r.doctor,
                       r.status});
    }
    // The list as the main window's button opens it.
    frmNursingRequest& open() {
        // When the list is already open the button brings the same window forward with its old
        // rows, so a test that needs new rows clicks Refresh afterwards.
        testsupport::click(main->cmdCommunication);
        EXPECT_TRUE(frmNursingRequest::loaded());
        return frmNursingRequest::get();
    }
    // The request numbers from top to bottom. Row 0 holds the headers, so the rows start at 1 and
    // an empty list gives an empty result.
    static QStringList shown(const frmNursingRequest& w) {
        QStringList out;
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            out << cell(w.grdRequest, r, ward_requests::pcRequestNum);
        return out;
    }
    Rows query(const QString& sql) { return testsupport::query(*real, sql, {}); }
    // The user's whole list as the grid's rows should show it (an empty text in column 0), read at once.
    std::vector<QStringList> listTexts() {
        // The expected side of the long-list tests: it calls the loader itself, past the window,
        // and puts an empty text in front of each row to match the grid's blank first column. The
        // texts then compare cell by cell with gridRows() from its second entry on.
        std::vector<QStringList> out;
        const db::Recordset all = ward_requests::LoadPendingRequests(*real, "E100");
        for (const std::vector<db::Value>& r : all.rows()) {
            QStringList texts{""};
            for (const db::Value& v : r)
                texts << v.toString();
            out.push_back(texts);
        }
        return out;
    }
    // Gives status and slip reference in one text: "/" is a pending request, "R/" a revoked one,
    // "X/G57C" one charged under slip G57C. Null and empty read the same here.
    QString status(const QString& num) {
        return real->open("SELECT coalesce(RecordStatus, '') || '/' || coalesce(ReferenceNum, '') "
                          "FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?",
                          {num})
            .Fields(0)
            .toString();
    }
    // The remarks in the order in which they were written; rowid stands in for a time, which could
    // be equal for two lines.
    QStringList audit() {
        QStringList out;
        for (const QStringList& r : query("SELECT remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid"))
            out << r[0];
        return out;
    }
    // The file names in the print folder. The folder belongs to the whole test, so prints of
    // earlier cases in a loop are still among them.
    QStringList printed() const { return QDir(prints.path()).entryList({"*.pdf"}, QDir::Files); }

    // The list read afresh, with a click on the request's row.
    frmNursingRequest& select(const QString& requestNum) {
        // The list may still be open from before, with rows read earlier; Refresh makes sure that
        // a request filed since is there to be clicked. When the number is not in the list, no row
        // is clicked and the buttons stay as they are.
        frmNursingRequest& w = open();
        testsupport::click(w.cmdRefresh);
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (cell(w.grdRequest, r, ward_requests::pcRequestNum) == requestNum)
                testsupport::clickCell(w.grdRequest, r, 2);
        return w;
    }
    // The request's row processed: Post Charges opens with the patient's requests.
    frmPostCharges& process(const QString& requestNum) {
        // The hand-over closes the list, so the reference that select() gave must not be used
        // after this; flushDeletes() lets the closed window go before Post Charges is looked at.
        testsupport::click(select(requestNum).cmdProcess);
        testsupport::flushDeletes();
        EXPECT_TRUE(frmPostCharges::loaded());
        return frmPostCharges::get();
    }
    // Department, code, price, quantity and amount of each row of Post Charges.
    static std::vector<QStringList> charges(const frmPostCharges& post) {
        // Column 3, the description, is left out; tests that need it read the grid row themselves.
        std::vector<QStringList> rows;
        for (int r = 1; r < post.grdTable->Rows(); ++r) {
            const QStringList g = gridRow(post.grdTable, r);
            rows.push_back({g[1], g[2], g[4], g[5], g[6]});
        }
        return rows;
    }
    // Save/Print, the slip's preview printed when a slip is expected; the slip's text as a reader sees it
    // (empty when none was printed).
    QString saveAndPrintSlip(frmPostCharges& post, bool slipExpected = true) {
        // Remembers the names already there, so that the slip is found below as the file that is
        // new. Cases in a loop share one folder, and the name itself is not relied on.
        const QStringList before = printed();
        // The viewer opens while the click on Save is still being handled, so its script has to be
        // queued first. With slipExpected false nothing is queued, and a preview that opens all
        // the same fails the test as an unexpected window.
        if (slipExpected)
            dialogs.onModal([](QWidget* viewer) {
                auto* v = static_cast<frmReportViewer*>(viewer);
                testsupport::pressEnter(v->CRViewer1->Preview());
                // The callback must not return while the print is running: the viewer is hidden as
                // soon as it does, and the file is read right after the save.
                testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }); // the print runs beside
            });
        testsupport::click(post.cmdSave);
        testsupport::flushDeletes();
        // The first new file is taken. simplified() joins the lines and folds runs of blanks into
        // one, so the expected texts are written with single blanks and may span a line break on
        // the page.
        for (const QString& file : printed())
            if (!before.contains(file))
                return reporttest::pdfText(QDir(prints.path()).filePath(file)).simplified();
        return {};
    }

    testsupport::TempSettings settingsFolder; // the print folder is a setting of this test's own
    std::shared_ptr<db::Connection> real;
    std::shared_ptr<testsupport::RecordingConnection> recording;
    frmGenMain* main = nullptr;
    QTemporaryDir prints;
    // Outlives TearDown, so a dialog that appears while the windows close still finds this script.
    // Being the last member it is destroyed first, and it is then that answers left unused are
    // reported as failures.
    ScriptedDialogs dialogs;
};

} // namespace

// --- The list ---------------------------------------------------------------------------------------------

TEST_F(PendingRequests, ListsTheOpenRequestsOfTheUsersSwitchedOnDepartmentsNewestFirst) {
    // Seven requests are filed besides the two constants, five of them with one reason each to
    // stay out of the list: department not the user's, access switched off, or a status of X, R or
    // P. The last two must appear although their patient data is incomplete.
    file(kBlood);
    file(kChest);
    const Request cases[] = {
        {"102", "5001", "H100", "PH", "2001", "1", "5", "2026-12-14 11:00:00", "", "NS1", "I", "D042"},  // not E100's
        {"103", "5001", "H100", "OR", "5001", "1", "1000", "2026-12-14 11:00:00", "", "NS1", "I", "D042"}, // access off
        {"104", "5001", "H100", "LB", "1001", "1", "260", "2026-12-14 11:00:00", "X", "NS1", "I", "D042"}, // charged
        {"105", "5001", "H100", "LB", "1001", "1", "260", "2026-12-14 11:00:00", "R", "NS1", "I", "D042"}, // revoked
        {"106", "5001", "H100", "LB", "1001", "1", "260", "2026-12-14 11:00:00", "P", "NS1", "I", "D042"}, // any text
        {"107", "9001", "H999", "XR", "X1", "1", "400", "2026-12-13 08:00:00", "", "NS2", "I", "D007"},  // no master row
        {"108", "8001B", "H300", "LB", "1001", "1", "260", "2026-12-12 08:00:00", "", "ER", "C", "D007"}, // no middle name
    };
    for (const Request& r : cases)
        file(r);
    // The sixth case is request 107. Its second copy must not give a second row in the list.
    file(cases[5]); // filed twice, alike in every field

    frmNursingRequest& w = open();
    EXPECT_EQ(w.windowTitle(), "Pending Requests");
    // By request date, newest first: 10:30 and 09:00 on 14 December, then the 13th, then the 12th.
    // Request 107 stands here once.
    EXPECT_EQ(shown(w), (QStringList{"101", "100", "107", "108"}));
    EXPECT_EQ(gridRow(w.grdRequest, 0),
              (QStringList{"", "ID No.", "Patient Name", "Hospital No.", "Revenue ID", "Item ID", "Description",
                           "Request Date", "Status", "Nurse", "Request No.", "StationID", "Type", "DoctorID"}));
    // The name is put together with two blanks after the comma and two before the middle name, and
    // the station keeps the trailing blank it was filed with. Other tests compare with the same
    // spacing.
    EXPECT_EQ(gridRow(w.grdRequest, 1),
              (QStringList{"", "5001", "DELA CRUZ,  JUAN  SANTOS", "H100", "XR", "X1", "CHEST PA",
                           "12/14/2026 10:30:00 AM", "", "N1", "101", "NS1 ", "I", "D042"}));
    // Request 107 is of a patient without a master row: it is listed with an empty name instead of
    // being dropped.
    EXPECT_EQ(cell(w.grdRequest, 3, ward_requests::pcPatientName), "");
    // A Null middle name leaves the rest of the name standing, with the two blanks that would come
    // before it.
    EXPECT_EQ(cell(w.grdRequest, 4, ward_requests::pcPatientName), "LIM,  ANA  ");
    // A width of 0 hides a column. The hidden ones still carry values, such as the department,
    // station, type and doctor, which cell() and gridRow() can read.
    const int widths[] = {0, 900, 3000, 1000, 0, 800, 2500, 2500, 0, 0, 1150, 0, 0, 0};
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(w.grdRequest->ColWidth(c), widths[c]) << c;
    EXPECT_EQ(w.grdRequest->ColAlignment(1), ui::flexAlignCenterCenter);
    EXPECT_EQ(w.grdRequest->ColAlignment(5), ui::flexAlignCenterCenter);

    // The blinking counts the same requests, and so does the hand-over.
    EXPECT_EQ(real->exec("Clinical_Area..spGeneric_CheckPending", {"E100"}).Fields("TotalPending").toInt(), 5);
    EXPECT_EQ(real->exec("Clinical_Area..spGeneric_LoadExamEntry", {"5001", "E100"}).RecordCount(), 2);
}

// Follows one list through its life: fresh, clicked, closed, opened again, reloaded. Only a chosen
// row enables Cancel Request and Process, and the test reaches that state by mouse and by
// keyboard.
TEST_F(PendingRequests, ButtonsWaitForAClickAndTheMainButtonOnlyBringsTheListForward) {
    file(kBlood);
    frmNursingRequest& w = open();
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    EXPECT_FALSE(w.cmdProcess->isEnabled());
    EXPECT_EQ(w.cmdRefresh->text(), "&Refresh");
    EXPECT_EQ(w.cmdClose->text(), "&Close");
    EXPECT_EQ(w.cmdCancel->text(), "&Cancel Request");
    EXPECT_EQ(w.Command1->text(), "&Print RequestForm");
    EXPECT_EQ(w.cmdProcess->text(), "Process");
    EXPECT_EQ(w.lblInstruction->text(), "  Double-click on the patient you want to process.");
    // Column 2 is the patient's name, one of the visible columns; the row is what counts.
    testsupport::clickCell(w.grdRequest, 1, 2);
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(w.cmdProcess->isEnabled());
    // A row chosen from the keyboard is chosen as by a click.
    testsupport::click(w.cmdClose);
    testsupport::flushDeletes();
    // The first window was closed and let go, so this is a new one; the reference `w` must not be
    // used from here on.
    frmNursingRequest& keyboard = open();
    testsupport::pressKey(keyboard.grdRequest, Qt::Key_Down);
    EXPECT_TRUE(keyboard.cmdCancel->isEnabled());
    EXPECT_TRUE(keyboard.cmdProcess->isEnabled());
    // Escape in the grid closes the list, just as the Close button did above.
    testsupport::pressEsc(keyboard.grdRequest);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmNursingRequest::loaded());

    // A new request shows only after Refresh; the button again keeps the rows.
    frmNursingRequest& list = open();
    testsupport::clickCell(list.grdRequest, 1, 2);
    file(kChest);
    // The same window comes back, not a second one, and it has not read the table again: request
    // 101 was filed after it opened and is still missing.
    EXPECT_EQ(&open(), &list);
    EXPECT_EQ(shown(list), QStringList{"100"});
    testsupport::click(list.cmdRefresh);
    EXPECT_EQ(shown(list), (QStringList{"101", "100"}));
    EXPECT_TRUE(list.cmdCancel->isEnabled()); // a reload leaves the buttons as they were
}

// The rows come in two parts: a first batch while the window opens, the rest from the event loop.
// The test checks the state between the two and again after the second.
TEST_F(PendingRequests, ALongListShowsItsFirstRowsAtOnceAndTheRestWhileIdle) {
    // Day and hour together differ for each i, so the dates are distinct and newest first has one
    // possible order. For i = 299 the date is 13 December, 11:59, and that request heads the list.
    for (int i = 0; i < 300; ++i)
        file({QString::number(1000 + i), "5001", "H100", i % 2 ? "LB" : "XR", i % 2 ? "1001" : "X1", "1", "260",
              QStringLiteral("2026-12-%1 %2:%3:00").arg(1 + i / 24, 2, 10, QChar('0')).arg(i % 24, 2, 10, QChar('0'))
                  .arg(i % 60, 2, 10, QChar('0')),
              "", "NS1", "I", "D042"});
    const std::vector<QStringList> whole = listTexts();
    ASSERT_EQ(whole.size(), 300u);

    frmNursingRequest& w = open();
    const std::vector<QStringList> first = testsupport::gridRows(w.grdRequest);
    // Still reading right after opening, because the test has not run the event loop itself yet.
    // This has to hold, or the checks on the first batch would look at a finished list.
    ASSERT_TRUE(w.readingRows());
    // The sizes include the header row: more than 2 means at least two requests, so that the Down
    // key below has a row to move to, and less than 301 means that some of the 300 are still to
    // come.
    ASSERT_GT(first.size(), 2u);
    ASSERT_LT(first.size(), 301u);
    EXPECT_EQ(first[1], whole[0]) << "the newest request heads the list";
    // The first batch must be the beginning of the whole list, in the same order. The header is
    // left out on one side, hence the - 1 in the length on the other.
    EXPECT_EQ(std::vector<QStringList>(first.begin() + 1, first.end()),
              std::vector<QStringList>(whole.begin(), whole.begin() + static_cast<long>(first.size()) - 1));
    EXPECT_EQ(w.grdRequest->Row(), 1);

    testsupport::pressKey(w.grdRequest, Qt::Key_Down); // the clerk moves on while the rest is read
    // Bounded, so that a list that does not finish reading fails at the next check instead of
    // hanging the test program.
    for (int i = 0; i < 100 && w.readingRows(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(w.readingRows());
    const std::vector<QStringList> rows = testsupport::gridRows(w.grdRequest);
    EXPECT_EQ(std::vector<QStringList>(rows.begin() + 1, rows.end()), whole);
    // The key press moved the current row from 1 to 2 while rows were missing; adding the rest
    // must not throw the clerk back to the top.
    EXPECT_EQ(w.grdRequest->Row(), 2) << "the rows that came after left the current row alone";
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ(w.grdRequest->ColWidth(c), (std::array{0, 900, 3000, 1000, 0, 800, 2500, 2500, 0, 0, 1150, 0, 0, 0})[c]);

    // Refresh while the rest is still being read starts the list afresh.
    testsupport::click(w.cmdRefresh);
    testsupport::click(w.cmdRefresh);
    for (int i = 0; i < 100 && w.readingRows(); ++i)
        QApplication::processEvents();
    const std::vector<QStringList> again = testsupport::gridRows(w.grdRequest);
    EXPECT_EQ(std::vector<QStringList>(again.begin() + 1, again.end()), whole);
}

// Refresh on a list of thousands shows its first screen in the rows on the screen and reads the rest afresh
// into the rows after them while idle; a row not yet read afresh acts as no request, and the list ends as a
// fresh one, shorter when requests were charged meanwhile.
TEST_F(PendingRequests, RefreshOnALongListEndsAsAFreshList) {
    // One request a minute from 1 November 2026, 00:00, numbered from 10000. The number rises with
    // the date, so i = 5000, used below, gives number 15000 on 4 November at 11:20, newer than the
    // other 2400.
    auto request = [](int i) {
        return Request{QString::number(10000 + i), "5001", "H100", i % 2 ? "LB" : "XR", i % 2 ? "1001" : "X1", "1",
                       "260",
                       QDateTime(QDate(2026, 11, 1), QTime(0, 0)).addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss"),
                       "", "NS1", "I", "D042"};
    };
    for (int i = 0; i < 2400; ++i)
        file(request(i));
    frmNursingRequest& w = open();
    // Here the first reading is allowed to finish, so that Refresh meets a grid full of old rows.
    for (int i = 0; i < 100 && w.readingRows(); ++i)
        QApplication::processEvents();
    ASSERT_EQ(w.grdRequest->Rows(), 2401);

    // Meanwhile 400 of the older requests are charged and a new one comes.
    real->execute("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE RequestNum < '10400'");
    file(request(5000));
    const std::vector<QStringList> fresh = listTexts();
    ASSERT_EQ(fresh.size(), 2001u);

    testsupport::click(w.cmdRefresh);
    ASSERT_TRUE(w.readingRows());
    const std::vector<QStringList> first = testsupport::gridRows(w.grdRequest);
    EXPECT_EQ(first[1][ward_requests::pcRequestNum], "15000") << "the new request heads the list";
    // The first 64 rows are compared with the fresh list. Rows further down may still show what
    // was read before the refresh, so nothing is said of them yet.
    EXPECT_EQ(std::vector<QStringList>(first.begin() + 1, first.begin() + 65),
              std::vector<QStringList>(fresh.begin(), fresh.begin() + 64));
    // Refresh goes back to the top: the first request is current and is the first one in view.
    EXPECT_EQ(w.grdRequest->Row(), 1);
    EXPECT_EQ(w.grdRequest->TopRow(), 1);

    // The last row still holds a request charged meanwhile: it is neither revoked nor handed over.
    testsupport::clickCell(w.grdRequest, w.grdRequest->Rows() - 1, 2);
    ASSERT_EQ(w.grdRequest->Row(), 2400);
    dialogs.clear();
    // Both ways of acting on a row are tried, Cancel Request and Enter. Neither may even ask a
    // question, since no answer is scripted and the message list has to stay empty.
    testsupport::click(w.cmdCancel);
    testsupport::pressKey(w.grdRequest, Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(frmPostCharges::loaded());
    EXPECT_TRUE(frmNursingRequest::loaded());

    for (int i = 0; i < 100 && w.readingRows(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(w.readingRows());
    // The old rows past the 2001st must be gone: the comparison covers the length as well as the
    // texts.
    const std::vector<QStringList> rows = testsupport::gridRows(w.grdRequest);
    EXPECT_EQ(std::vector<QStringList>(rows.begin() + 1, rows.end()), fresh);
}

// With no data row, clicks, Enter and the buttons must have no effect: no message, no print, no
// hand-over, and the patient in the main window stays.
TEST_F(PendingRequests, AnEmptyListShowsItsHeadersAndDoesNothing) {
    frmNursingRequest& w = open();
    EXPECT_EQ(w.grdRequest->Rows(), 1);
    // Row 0 is the header, the only row there is to click.
    testsupport::clickCell(w.grdRequest, 0, 2);
    testsupport::pressEnter(w.grdRequest);
    EXPECT_FALSE(w.cmdCancel->isEnabled());
    EXPECT_TRUE(w.cmdProcess->isEnabled());
    testsupport::click(w.cmdProcess);
    testsupport::click(w.Command1);
    // Cancel Request is disabled here, and Qt gives a disabled button no clicks, so the handler is
    // called directly to show that it holds without a row too.
    w.cmdCancel_Click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(frmNursingRequest::loaded());
    EXPECT_FALSE(frmPostCharges::loaded());
    EXPECT_EQ(main->txtIDNum->text(), "5002");
}

// --- Revoke -----------------------------------------------------------------------------------------------

TEST_F(PendingRequests, RevokeAsksThenRevokesWritesTheAuditLineAndReloads) {
    file(kBlood);
    // The item code is filed with blanks around it. The audit line expected below has X1 in front
    // of the bracket and X1 with blanks around it inside.
    file({"101", "5001", "H100", "XR", " X1 ", "1", "400", "2026-12-14 10:30:00", "", "NS1", "I", "D042"});
    frmNursingRequest& w = open();
    // Row 1 is request 101, the newer of the two.
    testsupport::clickCell(w.grdRequest, 1, 2);

    // The answer No comes first. The question's second button is the default, so Enter pressed by
    // habit does not revoke.
    dialogs.answer(ui::vbNo);
    testsupport::click(w.cmdCancel);
    EXPECT_EQ(dialogs.last().prompt, "Are you sure to revoke the request?");
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(dialogs.last().defaultButton, ui::vbDefaultButton2);
    EXPECT_EQ(dialogs.last().title, "Notification");
    // After No nothing is written: the request is pending and the audit trail is empty.
    EXPECT_EQ(status("101"), "/");
    EXPECT_TRUE(audit().isEmpty());

    dialogs.clear();
    // Filed behind the window's back. It turns up in the list at the end because the revoke reads
    // the rows again, and at 07:00 it sorts below request 100.
    file({"109", "5001", "H100", "LB", "1001", "1", "260", "2026-12-14 07:00:00", "", "NS1", "I", "D042"});
    dialogs.answer(ui::vbYes);
    // No row is clicked again: after No the window still has request 101 as its current row, and
    // that is the one revoked now.
    testsupport::click(w.cmdCancel);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Are you sure to revoke the request?", "Request has been revoked."}));
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    // The parameters as the program sent them through the recorder: the request number and the
    // signed-in user.
    EXPECT_EQ(recording->values("RADIOLOGY..spRadio_RevokeNurseRequest"), (QStringList{"101", "E100"}));
    EXPECT_EQ(status("101"), "R/");
    // The log-book must follow the communication file; the revoke marks both with R.
    EXPECT_EQ(query("SELECT recordstatus FROM STATION..TbNurseLogbook WHERE RequestNum = '101'"), (Rows{{"R"}}));
    EXPECT_EQ(audit(), QStringList{"Revoke Communication Request : X1(  X1  ) "});
    EXPECT_EQ(shown(w), (QStringList{"100", "109"})); // reloaded after the No as well: 109 came then
}

// The window still shows the row, but the table says that it was charged. The revoke has to look
// at the table's present status, not at what the list read earlier.
TEST_F(PendingRequests, ARequestChargedMeanwhileIsNoLongerPending) {
    file(kBlood);
    frmNursingRequest& w = open();
    testsupport::clickCell(w.grdRequest, 1, 2);
    // No condition is needed, as a single request is filed. The log-book is left alone on purpose,
    // so the check below that it is still blank shows that the refused revoke wrote nothing there.
    real->execute("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ReferenceNum = 'G9C'", db::Params{});
    dialogs.answer(ui::vbYes);
    testsupport::click(w.cmdCancel);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Are you sure to revoke the request?", "The request is no longer pending."}));
    // The slip reference and the status X survive: the charge is not overwritten by an R.
    EXPECT_EQ(status("100"), "X/G9C");
    EXPECT_EQ(query("SELECT coalesce(recordstatus, '') FROM STATION..TbNurseLogbook"), (Rows{{""}}));
    EXPECT_TRUE(audit().isEmpty());
    // The list is read again after the refusal, so the charged row disappears.
    EXPECT_TRUE(shown(w).isEmpty());
}

TEST_F(PendingRequests, ARevokeThatFailsLeavesTheRequestOpenAndSaysNoSuccess) {
    // The faults are made inside the database by triggers, one on the request's own update and one
    // on the audit line. Wherever the revoke is stopped, the request, the log-book and the audit
    // trail must all be as before, so the writes have to stand or fall together.
    for (const char* fault : {"CREATE TRIGGER t BEFORE UPDATE ON STATION..tbNurseCommunicationFile "
                              "BEGIN SELECT RAISE(ABORT, 'request locked'); END",
                              "CREATE TRIGGER t BEFORE INSERT ON Clinical_Area..tbGenericAuditTrail "
                              "BEGIN SELECT RAISE(ABORT, 'audit full'); END"}) {
        SCOPED_TRACE(fault);
        // Starts each round with the one request. The triggers watch an update and an insert into
        // the audit trail, so neither gets in the way of this or of file().
        real->execute("DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook", db::Params{});
        file(kBlood);
        real->execute(fault, db::Params{});
        frmNursingRequest& w = open();
        // In the second round the list is still open from the first, as a failed revoke does not
        // close it; its rows have to be read again.
        testsupport::click(w.cmdRefresh);
        testsupport::clickCell(w.grdRequest, 1, 2);
        dialogs.clear();
        dialogs.answer(ui::vbYes);
        testsupport::click(w.cmdCancel);
        // Two messages: the question and the error. A success message would make it three.
        ASSERT_EQ(dialogs.messages().size(), 2u);
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_FALSE(dialogs.prompts().contains("Request has been revoked."));
        EXPECT_EQ(status("100"), "/");
        EXPECT_EQ(query("SELECT coalesce(recordstatus, '') FROM STATION..TbNurseLogbook"), (Rows{{""}}));
        EXPECT_TRUE(audit().isEmpty());
        EXPECT_TRUE(frmNursingRequest::loaded());
        // Both triggers are named t, so the first has to go before the second is created, and
        // before updates are to work again.
        real->execute("DROP TRIGGER t", db::Params{});
    }
}

// --- Print ------------------------------------------------------------------------------------------------

TEST_F(PendingRequests, PrintsTheRequestFormWithItsNineValues) {
    file(kBlood);
    frmNursingRequest& w = open();
    testsupport::clickCell(w.grdRequest, 1, 2);
    QString caption;
    bool groupTree = true;
    QStringList values;
    // Runs inside the click on Print further down, while the viewer is open. The locals are
    // captured by reference and are filled before that click returns.
    dialogs.onModal([&](QWidget* viewer) {
        caption = viewer->windowTitle();
        // The values are read from the report itself, not from the page, so a wrong value is told
        // apart from a wrong layout.
        for (const report::ParameterField& f : Module1.CurrentReport->ParameterFields())
            values << f.CurrentValue().toString();
        auto* v = static_cast<frmReportViewer*>(viewer);
        groupTree = !v->CRViewer1->GroupTree()->isHidden();
        testsupport::pressEnter(v->CRViewer1->Preview()); // prints the previewed form
        testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); }); // the print runs beside
    });
    testsupport::click(w.Command1);
    EXPECT_EQ(caption, "Nurse Request Form");
    // In the order in which the report declares its parameters: visit, request number, hospital
    // name and address, patient, hospital number, request date, nurse, and the user who prints.
    EXPECT_EQ(values, (QStringList{"5001", "100", "ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue, Quezon City",
                                   "DELA CRUZ,  JUAN  SANTOS", "H100", "12/14/2026 09:00:00 AM", "N1",
                                   Module1.CurrentUser->Employeename()}));
    // Without this an empty employee name would match itself above and be found in any text below.
    EXPECT_FALSE(Module1.CurrentUser->Employeename().isEmpty());
    EXPECT_FALSE(groupTree);
    EXPECT_EQ(audit(), QStringList{"Print Communication Request for Patient : DELA CRUZ,  JUAN  SANTOS; "});
    ASSERT_EQ(printed().size(), 1);
    // Read back as a reader sees it, blanks between words as one.
    const QString text = reporttest::pdfText(QDir(prints.path()).filePath(printed()[0])).simplified();
    // The expected texts are simplified too, because the patient's name has double blanks. The
    // item line reads quantity 1, dosage OD, stat YES and the remark FASTING, the last three from
    // the log-book row that file() wrote.
    for (const char* expected :
         {"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue, Quezon City", "NURSE REQUEST FORM", "Patient: DELA CRUZ,  JUAN  SANTOS",
          "Hosp. No.: H100", "OPD/Adm No.: 5001", "Request No.: 100", "Request Date: 12/14/2026 09:00:00 AM",
          "Nurse: N1", "Station: NS1", "Doctor: D042 - DR. SANTOS, MARIA",
          "LABORATORY 1001 COMPLETE BLOOD COUNT 1 OD YES FASTING", "Printed by: "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected).simplified())) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(Module1.CurrentUser->Employeename()));
}

// Remarks typed on two lines in the remarks dialog (stored with a carriage return and a line feed) print
// on two lines of the form.
TEST_F(PendingRequests, RemarksTypedOnTwoLinesPrintOnTwo) {
    file(kBlood);
    // Overwrites the FASTING that file() wrote. The line break is stored as the two characters CR
    // and LF, and the form must not run the parts together.
    real->execute("UPDATE STATION..TbNurseLogbook SET Remarks = ? WHERE RequestNum = '100'",
                  {QStringLiteral("NPO\r\nKIT")});
    frmNursingRequest& w = open();
    testsupport::clickCell(w.grdRequest, 1, 2);
    dialogs.onModal([&](QWidget* viewer) {
        auto* v = static_cast<frmReportViewer*>(viewer);
        testsupport::pressEnter(v->CRViewer1->Preview());
        testsupport::waitUntil([&] { return !v->CRViewer1->IsPrinting(); });
    });
    testsupport::click(w.Command1);
    ASSERT_EQ(printed().size(), 1);
    QStringList lines;
    // Here the line breaks matter, so the text is split before the blanks are folded. Empty lines
    // are dropped, which makes the next entry in the list the next printed line.
    for (const QString& line : reporttest::pdfText(QDir(prints.path()).filePath(printed()[0])).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    // indexOf() with a regular expression wants the whole entry to match, hence the .* at the end.
    // It gives -1 when there is no such line, which the next check turns into a failure showing
    // the page.
    const qsizetype row = lines.indexOf(QRegularExpression("^LABORATORY 1001 .*"));
    ASSERT_GE(row, 0) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[row].endsWith(" YES NPO")) << lines[row].toStdString();
    // value() gives an empty text past the end, so a form that stops after NPO fails here without
    // reading outside the list.
    EXPECT_EQ(lines.value(row + 1), "KIT");
}

// --- Hand-over to Post Charges ----------------------------------------------------------------------------

TEST_F(PendingRequests, ProcessingHandsThePatientsRequestsToPostCharges) {
    // The three ways in which a clerk can process a row; the cases share them out, and the result
    // has to be the same hand-over.
    enum class How { Enter, DoubleClick, Button };
    struct Case {
        const char* what;
        std::vector<Request> requests; // the first is the row processed
        How how;
        QString name;                           // as the list shows it, and then the main window
        std::vector<QStringList> rows;          // columns 1, 2, 4, 5, 6 and 15 of each handed-over row
    };
    // A company patient is charged the company's rate, not the amount filed: C01 pays 200 for
    // 1001, so 10 cost 2000.00 although 2600 was filed, and 1002 has no C01 rate and shows 0.00.
    // Visit 8001B has C01 on its out-patient row, but its admission row has a Null account; that
    // one counts, and the 250 filed stays.
    const Case cases[] = {
        {"own account: the amounts as filed",
         {{"100", "5001", "H100", "LB", "1001", "1", "260", "2026-12-14 09:00:00", "", " NS1 ", "I", "D042"}},
         How::Enter, "DELA CRUZ,  JUAN  SANTOS",
         {{"LB", "1001", "260.00", "1", "260.00", "100"}}},
        {"company in-patient: the rate prices the quantity, 0 without one",
         {{"200", "5002", "H200", "LB", "1001", "10", "2600", "2026-12-14 09:00:00", "", "NS2", "I", "D007"},
          {"201", "5002", "H200", "LB", "1002", "2", "220", "2026-12-14 09:30:00", "", "NS2", "I", "D007"}},
         How::DoubleClick, "REYES,  MARIA  LOPEZ",
         {{"LB", "1001", "200.00", "10", "2000.00", "200"}, {"LB", "1002", "0.00", "2", "0.00", "201"}}},
        {"company out-patient: the account of the visit",
         {{"300", "7001B", "H200", "LB", "1001", "1", "250", "2026-12-14 09:00:00", "", "OPD", "O", "D042"}},
         How::Button, "REYES,  MARIA  LOPEZ",
         {{"LB", "1001", "200.00", "1", "200.00", "300"}}},
        {"cash patient: the admission's account, Null here, is no account",
         {{"400", "8001B", "H300", "LB", "1001", "1", "250", "2026-12-14 09:00:00", "", "ER", "C", "D042"}},
         How::Button, "LIM,  ANA  ",
         {{"LB", "1001", "250.00", "1", "250.00", "400"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        real->execute("DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook", db::Params{});
        for (const Request& r : c.requests)
            file(r);
        const Request& first = c.requests.front();
        frmNursingRequest& w = open();
        testsupport::click(w.cmdRefresh);
        // The processed row is the one of the first request.
        int row = 1;
        // The list is newest first, so in the case with two requests the first one, filed at
        // 09:00, stands in row 2 below the one of 09:30. The row is looked up by number, not
        // assumed.
        while (row < w.grdRequest->Rows() && cell(w.grdRequest, row, ward_requests::pcRequestNum) != first.num)
            ++row;
        ASSERT_LT(row, w.grdRequest->Rows());
        EXPECT_EQ(cell(w.grdRequest, row, ward_requests::pcPatientName), c.name);
        switch (c.how) {
        case How::Enter:
            // Only the current row is moved, which does not enable Process; Enter must hand over
            // all the same.
            w.grdRequest->setRow(row); // no click: Process is still disabled
            EXPECT_FALSE(w.cmdProcess->isEnabled());
            testsupport::pressEnter(w.grdRequest);
            break;
        case How::DoubleClick: testsupport::dblClickCell(w.grdRequest, row, 2); break;
        case How::Button:
            testsupport::clickCell(w.grdRequest, row, 2);
            testsupport::click(w.cmdProcess);
            break;
        }
        // The hand-over asks nothing. A message here would mean a refusal, and its text is shown
        // in the failure.
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        testsupport::flushDeletes();
        EXPECT_FALSE(frmNursingRequest::loaded());

        // The main window takes over the request's patient, in place of the 5002 that SetUp or an
        // earlier case left selected.
        EXPECT_EQ(main->txtHospNum->text(), first.hospNum);
        EXPECT_EQ(main->txtIDNum->text(), first.idNum);
        EXPECT_EQ(main->txtPatName->text(), c.name);
        EXPECT_EQ(main->txtPatInOut->text(), first.type);
        EXPECT_TRUE(Module1.NurseRequestMode);
        EXPECT_EQ(Module1.NurseRequestDoctorID, first.doctor);
        // The first case files the station as " NS1 ": the value passed on has its blanks removed,
        // unlike the one shown in the list.
        EXPECT_EQ(Module1.NurseRequestStationID, first.station.trimmed());

        ASSERT_TRUE(frmPostCharges::loaded());
        frmPostCharges& post = frmPostCharges::get();
        EXPECT_TRUE(post.isVisible());
        EXPECT_TRUE(post.NurseRequestMode);
        EXPECT_EQ(post.txtId->text(), first.idNum);
        EXPECT_EQ(post.txtDoctorID->text(), first.doctor);
        // The doctor is the one the request names and cannot be changed while requests are being
        // charged.
        EXPECT_FALSE(post.txtDoctorID->isEnabled());
        EXPECT_EQ(post.grdTable->Cols(), 18);
        EXPECT_EQ(gridRow(post.grdTable, 0).mid(1, 6),
                  (QStringList{"Department", "Code", "Description", "Price", "Quantity", "Amount"}));
        // One row for each of the patient's requests and one for the headers. Processing a single
        // row hands over the patient's other pending requests too.
        ASSERT_EQ(post.grdTable->Rows(), static_cast<int>(c.rows.size()) + 1);
        // The rows stand in the order 200, 201, the reverse of the list. Column 15, outside the
        // six that are headed, holds the request number that the save uses to close the request.
        for (int r = 1; r < post.grdTable->Rows(); ++r) {
            const QStringList g = gridRow(post.grdTable, r);
            EXPECT_EQ((QStringList{g[1], g[2], g[4], g[5], g[6], g[15]}), c.rows[static_cast<std::size_t>(r - 1)]) << r;
        }
        // Closing Post Charges ends the nursing-request mode, so the next case starts as an
        // ordinary session.
        frmPostCharges::Unload();
        EXPECT_FALSE(Module1.NurseRequestMode);
    }
}

// A second click on Process, coming while the requests are handed over, is one click too many: Post
// Charges opens with them once, and no refusal follows.
TEST_F(PendingRequests, ASecondClickOnProcessHandsOverOnce) {
    file(kBlood);
    frmNursingRequest& w = select("100");
    // Queued before the direct click, so it is already waiting when the hand-over begins;
    // runEvents() afterwards gives it its turn if it has not come by then.
    testsupport::queueClick(w.cmdProcess);
    testsupport::click(w.cmdProcess);
    testsupport::runEvents();
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    testsupport::flushDeletes();
    EXPECT_FALSE(frmNursingRequest::loaded());
    ASSERT_TRUE(frmPostCharges::loaded());
    // Request 100 stands there once: a second hand-over would have doubled the row or been refused
    // because of the rows just entered.
    EXPECT_EQ(charges(frmPostCharges::get()),
              (std::vector<QStringList>{{"LB", "1001", "260.00", "1", "260.00"}}));
}

TEST_F(PendingRequests, AUserWithoutThePostChargeRightIsNotHandedTheRequests) {
    file(kBlood);
    struct Case {
        const char* what;
        const char* rights; // E100's rows of the Post Charge right
    };
    const Case cases[] = {
        {"no row", "DELETE FROM Clinical_Area..tbGenericUserSetting"},
        {"withdrawn", "UPDATE Clinical_Area..tbGenericUserSetting SET Status = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        real->execute(c.rights, db::Params{});
        frmNursingRequest& w = open();
        testsupport::clickCell(w.grdRequest, 1, 2);
        testsupport::click(w.cmdProcess);
        testsupport::pressEnter(w.grdRequest);
        // Two equal messages, one for the button and one for Enter: both ways check the right.
        EXPECT_EQ(dialogs.prompts(), QStringList(2, "You have no access to Post Charge."));
        dialogs.clear();
        testsupport::flushDeletes();
        EXPECT_TRUE(frmNursingRequest::loaded());
        EXPECT_FALSE(frmPostCharges::loaded());
        EXPECT_EQ(main->txtIDNum->text(), "5002"); // the patient selected before
        EXPECT_FALSE(Module1.NurseRequestMode);
        EXPECT_EQ(status("100"), "/");
        // The refused hand-over leaves the list open; it is closed here so that the next case
        // begins with a window read anew.
        frmNursingRequest::Unload();
    }
}

TEST_F(PendingRequests, NoRowsToHandOverClosesTheListAndLeavesPostChargesOrdinary) {
    file(kBlood);
    frmNursingRequest& w = open();
    // Revoked after the list was read, so the row is still there to be clicked but the hand-over
    // finds no pending request for the patient.
    real->execute("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R'", db::Params{}); // revoked meanwhile
    testsupport::clickCell(w.grdRequest, 1, 2);
    testsupport::click(w.cmdProcess);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmNursingRequest::loaded());
    EXPECT_FALSE(frmPostCharges::loaded());
    // The patient is selected in the main window although there is nothing to charge; the
    // nursing-request mode, however, is not left on.
    EXPECT_EQ(main->txtIDNum->text(), "5001");
    EXPECT_FALSE(Module1.NurseRequestMode);

    frmPostCharges::get().Show(); // as the main window's Post Charge shows it
    ASSERT_TRUE(frmPostCharges::loaded());
    // Post Charges opened by hand afterwards must be an ordinary one, with the doctor free to
    // enter; a mode left over from the empty hand-over would show here.
    EXPECT_FALSE(frmPostCharges::get().NurseRequestMode);
    EXPECT_TRUE(frmPostCharges::get().txtDoctorID->isEnabled());
}

TEST_F(PendingRequests, PostChargesAlreadyOpenIsLoadedAnewOrKeptWithItsEntries) {
    file(kBlood);
    // Open for the main window's patient, nothing entered: loaded anew for the processed patient.
    frmPostCharges::get().Show(); // as the main window's Post Charge shows it
    // Post Charges belongs to 5002 at this point and has no entries, so nothing is lost when it is
    // loaded anew for 5001.
    ASSERT_EQ(frmPostCharges::get().txtId->text(), "5002");
    frmNursingRequest& w = open();
    testsupport::clickCell(w.grdRequest, 1, 2);
    testsupport::click(w.cmdProcess);
    testsupport::flushDeletes();
    ASSERT_TRUE(frmPostCharges::loaded());
    EXPECT_EQ(frmPostCharges::get().txtId->text(), "5001");
    EXPECT_TRUE(frmPostCharges::get().NurseRequestMode);
    EXPECT_EQ(gridRow(frmPostCharges::get().grdTable, 1).mid(1, 2), (QStringList{"LB", "1001"}));

    // With entries not yet saved: refused, and nothing changes.
    main->SetPatient("H200", "5002", "REYES, MARIA", "I");
    // Request 100 is still listed: a hand-over does not change its status, the save does.
    frmNursingRequest& again = open();
    testsupport::clickCell(again.grdRequest, 1, 2);
    testsupport::click(again.cmdProcess);
    EXPECT_EQ(dialogs.prompts(),
              QStringList{"Post Charges is open with charges not yet saved. Save or close it first."});
    EXPECT_TRUE(frmNursingRequest::loaded());
    EXPECT_EQ(main->txtIDNum->text(), "5002");
    EXPECT_EQ(frmPostCharges::get().txtId->text(), "5001");
    EXPECT_EQ(cell(frmPostCharges::get().grdTable, 1, 2), "1001");
}

// A statement that fails anywhere in the hand-over leaves the main window's patient, the nursing-request
// values and Post Charges (open, empty, for the earlier patient) as they were, and closes no request.
TEST_F(PendingRequests, AFailureMidwayLeavesEverythingAsBefore) {
    file({"200", "5002", "H200", "LB", "1001", "10", "2600", "2026-12-14 09:00:00", "", "NS2", "I", "D007"});
    main->SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
    frmPostCharges::get().Show(); // as the main window's Post Charge shows it
    frmNursingRequest& w = open();
    testsupport::clickCell(w.grdRequest, 1, 2);
    int failures = 0;
    // Fails the first statement of the hand-over, then the second, and so on until a round gets
    // through. The limit of 60 only stops the loop; if it were reached without success, the checks
    // after the loop would fail.
    for (int k = 0; k < 60; ++k) {
        SCOPED_TRACE(k);
        dialogs.clear();
        // Counted from the statements already run. With 40 behind it and k = 3, failAt is 43, so
        // three more statements pass and the fourth throws.
        recording->failAt = recording->statements + k;
        testsupport::click(w.cmdProcess);
        // Switched off at once, so that later statements, such as those of the checks and of the
        // next round's preparation, are not hit.
        recording->failAt = -1;
        testsupport::flushDeletes();
        // No message means that nothing failed: k has passed the number of statements that the
        // hand-over needs.
        if (dialogs.messages().empty())
            break; // the hand-over went through: every statement before has failed once
        // After a failure the list is open with its row still chosen, so the next round can simply
        // click Process again.
        ++failures;
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_TRUE(dialogs.last().prompt.contains("Injected failure")) << dialogs.last().prompt.toStdString();
        EXPECT_TRUE(frmNursingRequest::loaded());
        EXPECT_EQ(main->txtIDNum->text(), "5001");
        EXPECT_EQ(main->txtPatName->text(), "DELA CRUZ, JUAN");
        EXPECT_FALSE(Module1.NurseRequestMode);
        // These module values are set for Post Charges during the hand-over; a failure after that
        // point has to clear them again.
        EXPECT_EQ(Module1.NurseRequestDoctorID, "");
        ASSERT_TRUE(frmPostCharges::loaded());
        EXPECT_EQ(frmPostCharges::get().txtId->text(), "5001");
        EXPECT_FALSE(frmPostCharges::get().NurseRequestMode);
        // The grid was empty before and must be empty now, also when the failure came after rows
        // had been read for it.
        EXPECT_EQ(cell(frmPostCharges::get().grdTable, 1, 2), "");
        EXPECT_EQ(status("200"), "/");
    }
    EXPECT_GE(failures, 5); // the load, Post Charges' own load, the account, the rate, the posted list
    EXPECT_FALSE(frmNursingRequest::loaded());
    EXPECT_EQ(frmPostCharges::get().txtId->text(), "5002");
    // Ten at the company's rate of 200. The round that got through is complete in spite of the
    // failed ones before it.
    EXPECT_EQ(cell(frmPostCharges::get().grdTable, 1, 6), "2000.00");
}

// --- End to end -------------------------------------------------------------------------------------------

TEST_F(PendingRequests, SavingTheHandedOverRowsClosesExactlyThoseRequestsAndStopsTheBlinking) {
    file({"200", "5002", "H200", "LB", "1001", "10", "2600", "2026-12-14 09:00:00", "", "NS2", "I", "D007"});
    file({"201", "5002", "H200", "XR", "X1", "1", "400", "2026-12-14 09:30:00", "", "NS2", "I", "D007"});
    file(kBlood);
    // The timer's handler is called directly instead of waiting for it; it finds pending requests
    // and starts the blinking.
    main->tmrCheckPending_Timer();
    EXPECT_TRUE(main->tmrPending->isActive());

    auto processAndSave = [&](const QString& requestNum) {
        frmPostCharges& post = process(requestNum);
        // An empty callback: the preview is shown and hidden again without printing, as this test
        // looks at the tables alone.
        dialogs.onModal([](QWidget*) {}); // the charge slip's preview
        testsupport::click(post.cmdSave);
        testsupport::flushDeletes();
        EXPECT_FALSE(frmPostCharges::loaded());
    };

    // Requests 200 and 201 are of the same patient and go onto one slip, G57C, numbered from the
    // counter that the fixture sets to 57. Request 100 is another patient's and must stay open.
    processAndSave("200");
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    EXPECT_EQ(status("200"), "X/G57C");
    EXPECT_EQ(status("201"), "X/G57C");
    EXPECT_EQ(status("100"), "/");
    EXPECT_EQ(query("SELECT RequestNum, recordstatus, ReferenceNum FROM STATION..TbNurseLogbook ORDER BY RequestNum"),
              (Rows{{"100", "", ""}, {"200", "X", "G57C"}, {"201", "X", "G57C"}}));
    // The company's rates again: 10 x 200 = 2000 and 1 x 300 = 300, against 2600 and 400 filed.
    EXPECT_EQ(query("SELECT ItemID, Quantity, Amount FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G57C' "
                    "ORDER BY ItemID"),
              (Rows{{"1001", "10", "2000"}, {"X1", "1", "300"}}));
    EXPECT_TRUE(main->tmrPending->isActive()); // 100 still waits

    processAndSave("100");
    // The next slip takes the next number, 58.
    EXPECT_EQ(status("100"), "X/G58C");
    // Nothing is pending any more. The test does not call the check again, so the save itself has
    // to lead to the blinking being stopped.
    EXPECT_FALSE(main->tmrPending->isActive());
}

// --- What is charged --------------------------------------------------------------------------------------

// Amounts that do not divide evenly by their quantities reach the slip, the master and the bill as they
// were requested, and the list shows what each request asks for.
TEST_F(PendingRequests, HandedOverRequestsAreChargedAtWhatWasRequested) {
    struct Case {
        Request request;
        QStringList row; // in Post Charges: department, code, price, quantity, amount
    };
    // The amounts are set apart from the price lists, so that a price looked up again would show:
    // four cannulas at their selling price of 51.75 would be 207.00, not 161.00. The price of one
    // is worked back from the amount, 161 / 4 = 40.25.
    const Case cases[] = {
        {{"300", "5001", "H100", "CS", "20005", "4", "161", "2026-12-14 08:00:00", "", "NS1", "I", "D042",
          "IV CANNULA G20"},
         {"CS", "20005", "40.25", "4", "161.00"}},
        {{"301", "5001", "H100", "LB", "1001", "2", "25", "2026-12-14 08:10:00", "", "NS1", "I", "D042"},
         {"LB", "1001", "12.50", "2", "25.00"}},
        {{"302", "5001", "H100", "LB", "1002", "3", "99.99", "2026-12-14 08:20:00", "", "NS1", "I", "D042"},
         {"LB", "1002", "33.33", "3", "99.99"}},
    };
    std::vector<QStringList> expected;
    for (const Case& c : cases) {
        file(c.request);
        expected.push_back(c.row);
    }

    frmNursingRequest& list = open();
    QStringList described;
    for (int r = 1; r < list.grdRequest->Rows(); ++r)
        described << cell(list.grdRequest, r, ward_requests::pcDescription);
    // Newest first, so the reverse of the cases. The cannula's request names its item itself; the
    // two examinations were filed without a description and get theirs from the listing.
    EXPECT_EQ(described, (QStringList{"URINALYSIS", "COMPLETE BLOOD COUNT", "IV CANNULA G20"}));
    // Closed so that process() begins with a list of its own; `list` must not be used after this.
    list.Unload();

    frmPostCharges& post = process("300");
    EXPECT_EQ(charges(post), expected);
    const QString slip = saveAndPrintSlip(post);
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    // The last text is the slip's total: 161.00 + 25.00 + 99.99 = 285.99.
    for (const char* line :
         {"IV CANNULA G20 4 161.00", "COMPLETE BLOOD COUNT 2 25.00", "URINALYSIS 3 99.99", "285.99"})
        EXPECT_TRUE(slip.contains(QString::fromLatin1(line))) << line << "\n" << slip.toStdString();
    EXPECT_EQ(
        query("SELECT ItemID, Quantity, Amount FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G57C' "
              "ORDER BY ItemID"),
        (Rows{{"1001", "2", "25"}, {"1002", "3", "99.99"}, {"20005", "4", "161"}}));
    // The supply is missing here on purpose: an examination goes to the daily bill, a supply to
    // the stock card queried next.
    EXPECT_EQ(query("SELECT ItemID, Quantity, Amount FROM Billing..tbBillDailyBill WHERE RefNum = 'G57C' "
                    "ORDER BY ItemID"),
              (Rows{{"1001", "2", "25"}, {"1002", "3", "99.99"}}));
    EXPECT_EQ(query("SELECT ItemID, Quantity, Amount FROM Inventory..tbInvStockCard WHERE RefNum = 'G57C'"),
              (Rows{{"20005", "4", "161"}}));
}

// Medicines typed by hand in the pharmacy window (code "00") are in no price list and no medicine master:
// two of them charged on one slip show there each with the description typed at the ward, whether their
// quantities and amounts differ or are the same.
TEST_F(PendingRequests, MedicinesTypedByHandAtTheWardKeepTheirOwnDescriptionsOnOneSlip) {
    // The fixture gives the pharmacy neither a stock location nor an entry for E100; without both
    // steps the requests could not be charged by this user.
    real->execute("UPDATE Build_File..tbCoRevenueCode SET LocationID = '20', StockCardRevenueID = 'PH' "
                  "WHERE RevenueID = 'PH'",
                  db::Params{});
    real->execute("INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, "
                  "RevTransSetting, Status) VALUES ('E100', 'PH', 'PHARMACY', 'Y', 1)",
                  db::Params{});
    struct Case {
        const char* what;
        QString cottonQuantity, cottonAmount;
        std::vector<QStringList> rows; // in Post Charges: department, code, price, quantity, amount
        std::vector<const char*> slipLines;
    };
    // The herbal tea is the same in both cases, 1 for 150.00, and the cotton varies. In the second
    // case the two rows agree in department, code, price, quantity and amount, so nothing but the
    // request behind each row can tell the descriptions apart.
    const Case cases[] = {
        {"two quantities and amounts", "2", "40",
         {{"PH", "00", "150.00", "1", "150.00"}, {"PH", "00", "20.00", "2", "40.00"}},
         {"PH 00 HERBAL TEA 1 150.00", "PH 00 COTTON BALLS 2 40.00", "TOTAL 190.00"}},
        {"the same quantity and amount", "1", "150",
         {{"PH", "00", "150.00", "1", "150.00"}, {"PH", "00", "150.00", "1", "150.00"}},
         {"PH 00 HERBAL TEA 1 150.00", "PH 00 COTTON BALLS 1 150.00", "TOTAL 300.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        real->execute("DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook",
                      db::Params{});
        dialogs.clear();
        ward_requests::PharmacySaveContext ward;
        ward.Patient = {"H100", "5001", "DELA CRUZ, JUAN", "I"};
        ward.DoctorCode = "D042";
        ward.EmployeeCode = "N1";
        ward.RevenueCode = "NS1";
        // Filed through the pharmacy window's own save rather than by file(), so the descriptions
        // are stored as the ward really stores them.
        ward_requests::SavePharmacyRequest(*real,
                                           {{"00", "HERBAL TEA", "OD", "1", "150", "", ""},
                                            {"00", "COTTON BALLS", "OD", c.cottonQuantity, c.cottonAmount, "", ""}},
                                           ward);
        // Two medicines give two rows in the table, hence DISTINCT. The number is taken from the
        // table because the save assigns it.
        const QString num = query("SELECT DISTINCT RequestNum FROM STATION..tbNurseCommunicationFile").front().front();

        frmPostCharges& post = process(num);
        EXPECT_EQ(charges(post), c.rows);
        const QString slip = saveAndPrintSlip(post);
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        for (const char* line : c.slipLines)
            EXPECT_TRUE(slip.contains(QString::fromLatin1(line))) << line << "\n" << slip.toStdString();
        // Counted as well as found: a slip that printed one description on both lines would hold
        // it twice.
        EXPECT_EQ(slip.count("HERBAL TEA"), 1) << slip.toStdString();
        EXPECT_EQ(slip.count("COTTON BALLS"), 1) << slip.toStdString();
    }
}

// A request that comes without an amount is priced when it is handed over, as its code is priced when
// typed in Post Charges; one that has no price anywhere is refused at Save, never charged at nothing.
TEST_F(PendingRequests, ARequestWithoutAnAmountIsPricedWhenHandedOver) {
    // The order list of the request form, one laboratory examination, as the form saves it.
    const auto requestForm = [this](const QString& code, const QString& description) {
        ui::FlexGrid grid;
        grid.setCols(request_orders::OrderCols);
        grid.setRows(2);
        const std::pair<int, QString> cells[] = {{request_orders::ocDept, "LB"},
                                                 {request_orders::ocCode, code},
                                                 {request_orders::ocDescription, description},
                                                 {request_orders::ocQty, "1"},
                                                 {request_orders::ocAmount, ""},
                                                 {request_orders::ocStat, "N"}};
        for (const auto& [col, text] : cells)
            grid.setTextMatrix(1, col, text);
        requests::RequestSaveContext c;
        c.HospNum = "H100";
        c.IdNum = "5001";
        c.DoctorCode = "D042";
        c.ValidatedUserID = "E200";
        c.EmployeeCode = "E200";
        c.RequestDate = QDateTime(QDate(2026, 12, 14), QTime(9, 0));
        requests::SaveRequests(*real, request_orders::FlexTextGrid(grid), c);
    };
    struct Case {
        const char* what;
        std::function<void()> request;
        QStringList row; // in Post Charges: department, code, price, quantity, amount
        QString master;  // item, quantity and amount charged; empty when the save is refused
    };
    // The three ways a price is found or not. 1001 takes 260, the rate for room 301's class B. The
    // cannula costs 51.75 for an in-patient, so 2 make 103.50, in place of the 0 filed. 1999 is
    // not in the examination listing and stays at 0.00.
    const Case cases[] = {
        {"a laboratory examination the request form could not price: the room class's rate",
         [&] { requestForm("1001", "Complete blood count"); },
         {"LB", "1001", "260.00", "1", "260.00"},
         "1001 1 260"},
        {"a supply asked for by its generic name: its selling price",
         [&] {
             ward_requests::SupplySaveContext c;
             c.Patient = {"H100", "5001", "DELA CRUZ, JUAN", "I"};
             c.DoctorCode = "D042";
             c.EmployeeCode = "E200";
             // A fixed clock, so the request's date does not depend on the day the test is run.
             c.ServerNow = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); };
             ward_requests::SaveSupplyRequest(
                 *real, {{"20005", "IV CANNULA(IV SUPPLIES)", "", "2", "0", "", "1"}}, c);
         },
         {"CS", "20005", "51.75", "2", "103.50"},
         "20005 2 103.5"},
        {"an examination with no price anywhere: refused",
         [&] { requestForm("1999", "Special stain"); },
         {"LB", "1999", "0.00", "1", "0.00"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The master is emptied too, because the query after the save reads it without a slip
        // number and must see this case's row alone.
        real->execute("DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook; "
                      "DELETE FROM Clinical_Area..tbGenericMaster",
                      db::Params{});
        dialogs.clear();
        c.request();
        const QString num = query("SELECT RequestNum FROM STATION..tbNurseCommunicationFile").front().front();
        frmPostCharges& post = process(num);
        EXPECT_EQ(charges(post), std::vector<QStringList>{c.row});
        // For the case without a price no viewer is scripted, so a slip that is printed all the
        // same is reported.
        const QString slip = saveAndPrintSlip(post, !c.master.isEmpty());
        // One text per row, with the amount as the database holds it: 103.5, not 103.50.
        const Rows master =
            query("SELECT ItemID || ' ' || Quantity || ' ' || Amount FROM Clinical_Area..tbGenericMaster");
        // The refused save leaves the request pending and the window open with its row, so that
        // the clerk can still correct it.
        if (c.master.isEmpty()) {
            EXPECT_EQ(dialogs.prompts(), QStringList{"Can't Save Zero/Blank Amount..."});
            EXPECT_TRUE(slip.isEmpty());
            EXPECT_EQ(master, Rows{});
            EXPECT_EQ(status(num), "/");
            ASSERT_TRUE(frmPostCharges::loaded());
            EXPECT_EQ(charges(frmPostCharges::get()), std::vector<QStringList>{c.row});
            // Closed without saving, since Post Charges with unsaved entries refuses the next
            // hand-over.
            frmPostCharges::Unload();
        } else {
            EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
            EXPECT_EQ(master, (Rows{{c.master}}));
            EXPECT_TRUE(slip.contains(c.row[4])) << slip.toStdString();
            EXPECT_TRUE(status(num).startsWith("X/"));
        }
    }
}

// A request whose amount does not divide into cents by its quantity is charged the amount requested, as
// its row shows it: the price of one is cut to cents, the amount is not. Every table the save writes and
// the printed slip carry that figure; the stat premium, where it applies, marks up that amount.
TEST_F(PendingRequests, AmountsThatDoNotDivideByTheirQuantitiesAreChargedAsRequested) {
    // E100 needs both departments for the cases below: the operating room, which the fixture
    // switches off, and the pharmacy, which the fixture gives to another user.
    real->execute("UPDATE Clinical_Area..tbGenericAccess SET Status = 1 WHERE RevenueID = 'OR'; "
                  "UPDATE Build_File..tbCoRevenueCode SET LocationID = '20', StockCardRevenueID = 'PH' "
                  "WHERE RevenueID = 'PH'; "
                  "INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, "
                  "RevTransSetting, Status) "
                  "VALUES ('E100', 'PH', 'PHARMACY', 'Y', 1)",
                  db::Params{});
    const char* master = "SELECT Amount FROM Clinical_Area..tbGenericMaster WHERE RefNum = ?";
    const char* dailyBill = "SELECT Amount FROM Billing..tbBillDailyBill WHERE RefNum = ?";
    struct Case {
        const char* what;
        Request request;
        QStringList row;                  // in Post Charges: department, code, price, quantity, amount
        QString total;                    // the total box
        QString slipLine;                 // the item's line on the slip
        QString stored;                   // the amount as each table holds it
        std::vector<const char*> written; // every table the save writes it to, by the slip
    };
    // In each case the price times the quantity misses the amount: 3 x 33.33 = 99.99 for 100.00, 7
    // x 1.43 = 10.01 for 10.00, 6 x 166.67 = 1000.02 for 1000.00 and 3 x 16.67 = 50.01 for 50.00.
    // A table or slip line worked out from the price would be off by those cents.
    const Case cases[] = {
        {"an examination of an admission, 100.00 for 3",
         {"300", "5001", "H100", "LB", "1002", "3", "100", "2026-12-14 08:00:00", "", "NS1", "I", "D042"},
         {"LB", "1002", "33.33", "3", "100.00"},
         "100.00",
         "LB 1002 URINALYSIS 3 100.00",
         "100",
         {master, dailyBill, "SELECT Amount FROM Laboratory..tbLabMaster WHERE ChargeSlip = ?"}},
        {"an x-ray of a cash patient's visit, 10.00 for 7",
         {"301", "8001B", "H300", "XR", "X1", "7", "10", "2026-12-14 08:10:00", "", "ER", "C", "D042"},
         {"XR", "X1", "1.43", "7", "10.00"},
         "10.00",
         "XR X1 CHEST PA 7 10.00",
         "10",
         {master, "SELECT Amount FROM Billing..tbBillOPDailyOut WHERE RefNum = ?",
          "SELECT Amount FROM Radiology..tbRadioRequest WHERE ChargeSlip = ?"}},
        {"a service of a department without a request file, 1,000.00 for 6",
         {"302", "5001", "H100", "OR", "5001", "6", "1000", "2026-12-14 08:20:00", "", "NS1", "I", "D042"},
         {"OR", "5001", "166.67", "6", "1000.00"},
         "1,000.00",
         "OR 5001 MINOR OR FEE 6 1,000.00",
         "1000",
         {master, dailyBill, "SELECT Amount FROM Clinical_Area..tbGenericChargePrint WHERE ChargeSlip = ?"}},
        {"a medicine typed by hand at the ward (code 00), 50.00 for 3",
         {"303", "5001", "H100", "PH", "00", "3", "50", "2026-12-14 08:30:00", "", "NS1", "I", "D042",
          "VITAMIN B COMPLEX SYRUP"},
         {"PH", "00", "16.67", "3", "50.00"},
         "50.00",
         "PH 00 VITAMIN B COMPLEX SYRUP 3 50.00",
         "50",
         {master, "SELECT Amount FROM Inventory..tbInvStockCard WHERE RefNum = ?",
          "SELECT Amount FROM Patient_Data..tberChargePrint WHERE ChargeSlip = ?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        real->execute("DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook",
                      db::Params{});
        dialogs.clear();
        file(c.request);
        frmPostCharges& post = process(c.request.num);
        EXPECT_EQ(charges(post), std::vector<QStringList>{c.row});
        EXPECT_EQ(post.txtGross->text(), c.total);
        const QString slip = saveAndPrintSlip(post);
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        const QString charged = status(c.request.num);
        // Checked before the number is cut out of it: for a request that was not charged, the
        // queries below would look for a slip that does not exist.
        ASSERT_TRUE(charged.startsWith("X/")) << charged.toStdString();
        // Drops the "X/", so "X/G57C" gives "G57C". The counter is not set back between these
        // cases, so the number differs from one to the next.
        const QString slipNo = charged.mid(2);
        // Each statement must find one row with the exact amount. The tables hold it as a plain
        // number, so 100.00 on the screen is 100 here.
        for (const char* statement : c.written)
            EXPECT_EQ(testsupport::query(*real, statement, {slipNo}), (Rows{{c.stored}})) << statement;
        EXPECT_TRUE(slip.contains(c.slipLine)) << slip.toStdString();
        EXPECT_TRUE(slip.contains("TOTAL " + c.total)) << slip.toStdString();
    }

    // With the stat premium: 20 % of the amount requested, rounded once.
    real->execute("UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = 20", db::Params{});
    Module1.AllowNewStatRate = true;
    file({"310", "5001", "H100", "LB", "1002", "3", "100", "2026-12-14 09:00:00", "", "NS1", "I", "D042"});
    frmPostCharges& post = process("310");
    post.chkStat->setChecked(true);
    // setChecked() changes the box without a click, so the click's handler is called by hand after
    // it, here and below.
    post.chkStat_Click();
    EXPECT_EQ(charges(post), (std::vector<QStringList>{{"LB", "1002", "33.33", "3", "120.00"}}));
    post.chkStat->setChecked(false);
    post.chkStat_Click();
    // Taking the premium off must give back exactly 100.00, so the amount requested has to be kept
    // and not worked back from the price. The price of one stays 33.33 throughout.
    EXPECT_EQ(charges(post), (std::vector<QStringList>{{"LB", "1002", "33.33", "3", "100.00"}}));
}

// A handed-over row whose department or code is typed over charges no request: Save says so and saves
// nothing, and the request stays pending; put back as it was requested, the row charges it, once.
TEST_F(PendingRequests, AHandedOverRowTypedOverChargesNoRequestUntilPutBack) {
    // Adds a department with two examinations at different prices, so that a code typed over is a
    // valid one with a price of its own, and the save cannot refuse it for another reason.
    real->execute(R"SQL(
        INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory) VALUES ('EC', 'EYE CARE', 'Y', 0);
        INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
          VALUES ('E100', 'EC', 'EYE CARE', 'Y', 1);
        INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA, RateB) VALUES
          ('EC', '6404', 'SLIT LAMP EXAMINATION', 'A', 'Y', 1200, 1200), ('EC', '6405', 'TONOMETRY', 'A', 'Y', 800, 800);
        INSERT INTO Clinical_Area..tbEyeCareChargeSlip (ChargeSlip) VALUES (1);
    )SQL",
                  db::Params{});
    const Request slitLamp{"600", "5001", "H100", "EC",  "6404", "1", "1200", "2026-12-14 09:00:00",
                           "",    "NS1",  "I",    "D042"};
    struct Case {
        const char* what;
        int col;
        QString typedOver, putBack;
        QStringList
            changed; // the row at the refused save: department, code, description, price, quantity, amount
    };
    // A new department keeps the code and the price and takes the department's name as its
    // description; a new code brings its own description and price. Both rows look complete, so it
    // is the comparison with the request that has to stop the save.
    const Case cases[] = {
        {"the department typed over", 1, "XR", "EC", {"XR", "6404", "X-RAY", "1200.00", "1", "1200.00"}},
        {"the code typed over", 2, "6405", "6404", {"EC", "6405", "TONOMETRY", "800.00", "1", "800.00"}},
    };
    // Clicks the cell, empties the entry box, which holds the old text, and types the new one. The
    // carriage return at the end is the Enter that puts it into the grid.
    const auto typeInto = [](frmPostCharges& post, int col, const QString& text) {
        testsupport::clickCell(post.grdTable, 1, col);
        post.txtEntry->setText(QString());
        testsupport::type(post.txtEntry, text + "\r");
    };
    const auto row = [](const frmPostCharges& post) {
        const QStringList g = gridRow(post.grdTable, 1);
        return QStringList{g[1], g[2], g[3], g[4], g[5], g[6]};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slip counter goes back to 57, so both cases can expect slip G57C.
        real->execute(
            "DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook; "
            "DELETE FROM Clinical_Area..tbGenericMaster; DELETE FROM Clinical_Area..tbGenericAuditTrail; "
            "DELETE FROM Clinical_Area..tbGenericDeptRequest; DELETE FROM Billing..tbBillDailyBill; "
            "UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = 57",
            db::Params{});
        file(slitLamp);
        dialogs.clear();
        frmPostCharges& post = process("600");
        typeInto(post, c.col, c.typedOver);
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();

        EXPECT_TRUE(saveAndPrintSlip(post, false).isEmpty());
        // The message names the item as it was requested, EC 6404, and not as the row now reads,
        // so the clerk knows what to put back.
        EXPECT_EQ(dialogs.prompts(),
                  QStringList{
                      "Can't Save: the row of SLIT LAMP EXAMINATION (Request No. 600), requested as EC 6404, "
                      "no longer matches its request: its department or code was changed. Nothing was saved. "
                      "Put the row back as it was requested, or delete it."});
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_EQ(status("600"), "/");
        // The counter is still at 57: a refused save must not use up a slip number, nor leave a
        // master row or an audit line.
        EXPECT_EQ(query("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), (Rows{{"57"}}));
        EXPECT_EQ(query("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), (Rows{{"0"}}));
        EXPECT_EQ(query("SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail"), (Rows{{"0"}}));
        ASSERT_TRUE(frmPostCharges::loaded());
        // The refusal does not repair the row; it stays as typed until the clerk acts.
        EXPECT_EQ(row(post), c.changed);

        dialogs.clear();
        // The original text is typed into the same window, without processing the request again,
        // and the row has to be recognised as its request.
        typeInto(post, c.col, c.putBack);
        EXPECT_NE(saveAndPrintSlip(post), QString());
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        EXPECT_FALSE(frmPostCharges::loaded());
        EXPECT_EQ(status("600"), "X/G57C");
        // One row in each table: the refused save before it left nothing behind, so the item is
        // charged once.
        EXPECT_EQ(
            query("SELECT RevenueID, ItemID, Quantity, Amount, RefNum FROM Clinical_Area..tbGenericMaster"),
            (Rows{{"EC", "6404", "1", "1200", "G57C"}}));
        EXPECT_EQ(query("SELECT ItemID, Amount, ChargeSlip FROM Clinical_Area..tbGenericDeptRequest"),
                  (Rows{{"6404", "1200", "G57C"}}));
        EXPECT_EQ(query("SELECT ItemID, Amount, RefNum FROM Billing..tbBillDailyBill"),
                  (Rows{{"6404", "1200", "G57C"}}));
    }
}

// A handed-over row whose department or code is entered again unchanged stays as it came; one whose
// department or code is typed over and put back is its request again: its description, price and the amount
// requested, on the screen, the master row, the bill line and the slip. The list price of URINALYSIS for
// the room's class is 110.00, which a re-pricing would show.
TEST_F(PendingRequests, AHandedOverRowEnteredAgainOrPutBackIsItsRequestAgain) {
    const Request urinalysis{"700", "5001", "H100", "LB", "1002", "3", "100", "2026-12-14 09:00:00",
                             "",    "NS1",  "I",    "D042"};
    // The amount requested, 100.00 for 3. Priced from the list the row would read 110.00 and
    // 330.00, so a pricing that slips in at any step is visible.
    const QStringList asRequested{"LB", "1002", "URINALYSIS", "33.33", "3", "100.00"};
    struct Case {
        const char* what;
        int col;
        QStringList typed; // typed into the cell in turn, each followed by Enter; none: Enter alone
    };
    // The first two change nothing, the last two change the cell and change it back. In the last
    // one the row is 1001, with another description and price, in between.
    const Case cases[] = {
        {"Enter on the department", 1, {}},
        {"Enter on the code", 2, {}},
        {"the department typed over and put back", 1, {"XR", "LB"}},
        {"the code typed over and put back", 2, {"1001", "1002"}},
    };
    const auto row = [](const frmPostCharges& post) {
        const QStringList g = gridRow(post.grdTable, 1);
        return QStringList{g[1], g[2], g[3], g[4], g[5], g[6]};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        real->execute("DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook; "
                      "DELETE FROM Clinical_Area..tbGenericMaster; DELETE FROM Billing..tbBillDailyBill; "
                      "UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = 57",
                      db::Params{});
        file(urinalysis);
        dialogs.clear();
        frmPostCharges& post = process("700");
        ASSERT_EQ(row(post), asRequested);
        // Opens the entry box on the cell with its present text, which Enter alone then confirms.
        testsupport::clickCell(post.grdTable, 1, c.col);
        if (c.typed.isEmpty()) {
            testsupport::pressEnter(post.txtEntry);
        } else {
            for (const QString& text : c.typed) {
                // Clicked again before each text, so that it goes into this column wherever the
                // Enter before it left the cursor.
                testsupport::clickCell(post.grdTable, 1, c.col);
                post.txtEntry->setText(QString());
                testsupport::type(post.txtEntry, text + "\r");
            }
        }
        // Checked on the screen before the save, so that a fault in the editing is told apart from
        // one in the saving.
        EXPECT_EQ(row(post), asRequested);
        EXPECT_EQ(post.txtGross->text(), "100.00");
        const QString slip = saveAndPrintSlip(post);
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        EXPECT_EQ(status("700"), "X/G57C");
        // The amount is 100, not 3 x 33.33 = 99.99: the row put back carries the amount requested,
        // as one that was not touched.
        EXPECT_EQ(query("SELECT RevenueID, ItemID, Quantity, Amount FROM Clinical_Area..tbGenericMaster"),
                  (Rows{{"LB", "1002", "3", "100"}}));
        EXPECT_EQ(query("SELECT ItemID, Description, Amount FROM Billing..tbBillDailyBill"),
                  (Rows{{"1002", "URINALYSIS", "100"}}));
        EXPECT_TRUE(slip.contains("LB 1002 URINALYSIS 3 100.00")) << slip.toStdString();
    }
}

// A medicine typed by hand at the ward ("00") has no stock card: a new quantity is taken as typed, never
// refused as over the stock, and the row is priced as any row whose quantity changed.
TEST_F(PendingRequests, AWardTypedItemsQuantityIsNotCheckedAgainstAStock) {
    // Makes the pharmacy a department with a stock location, so that its rows are of the kind
    // whose quantity is held against the stock, and opens it to E100.
    real->execute("UPDATE Build_File..tbCoRevenueCode SET LocationID = '20', StockCardRevenueID = 'PH' "
                  "WHERE RevenueID = 'PH'; "
                  "INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, "
                  "Status) VALUES ('E100', 'PH', 'PHARMACY', 'Y', 1)",
                  db::Params{});
    file({"710", "5001", "H100", "PH", "00", "3", "50", "2026-12-14 08:30:00", "", "NS1", "I", "D042",
          "VITAMIN B COMPLEX SYRUP"});
    frmPostCharges& post = process("710");
    ASSERT_EQ(charges(post), (std::vector<QStringList>{{"PH", "00", "16.67", "3", "50.00"}}));
    // Column 5 is the quantity.
    testsupport::clickCell(post.grdTable, 1, 5);
    post.txtEntry->setText(QString());
    testsupport::type(post.txtEntry, "2\r");
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    // A changed quantity ends the tie to the amount requested: the row is now the shown price
    // times the quantity, 2 x 16.67 = 33.34. Two thirds of the 50.00 requested would be 33.33.
    EXPECT_EQ(charges(post), (std::vector<QStringList>{{"PH", "00", "16.67", "2", "33.34"}}));
    EXPECT_EQ(post.txtGross->text(), "33.34");
    saveAndPrintSlip(post);
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    // The request is closed although fewer were charged than requested; department and code still
    // match it.
    EXPECT_EQ(status("710"), "X/G57C");
    EXPECT_EQ(query("SELECT ItemID, Quantity, Amount FROM Clinical_Area..tbGenericMaster"), (Rows{{"00", "2", "33.34"}}));
}

// Two ward requests of one supply, 60 and 60 of the 100 on hand, handed over together: Save counts them
// together and refuses on the second with what is left for it, writing nothing; with that row at 40 both
// are charged and the stock is used up.
TEST_F(PendingRequests, RequestsOfOneItemHandedOverTogetherAreHeldToItsStockTogether) {
    // Each request alone is within the stock of 100; together they ask for 120. The amount is 60 x
    // 51.75 = 3105.
    file({"600", "5001", "H100", "CS", "20005", "60", "3105", "2026-12-14 08:00:00", "", "NS1", "I", "D042",
          "IV CANNULA G20"});
    file({"601", "5001", "H100", "CS", "20005", "60", "3105", "2026-12-14 08:10:00", "", "NS1", "I", "D042",
          "IV CANNULA G20"});
    frmPostCharges& post = process("600");
    ASSERT_EQ(charges(post), (std::vector<QStringList>{{"CS", "20005", "51.75", "60", "3105.00"},
                                                       {"CS", "20005", "51.75", "60", "3105.00"}}));
    testsupport::click(post.cmdSave);
    // 100 on hand less the 60 of the first row leaves 40 for the second, and that is the figure
    // the message gives.
    EXPECT_EQ(dialogs.prompts(), QStringList{"Available stockOnhand for this item is : (40) \n"
                                             " Please enter quantity not greater than the stock onhand"});
    EXPECT_TRUE(frmPostCharges::loaded());
    // The cursor is put on the quantity of the row that does not fit. The entry further down
    // relies on this and types without clicking the cell.
    EXPECT_EQ(post.grdTable->Row(), 2);
    EXPECT_EQ(post.grdTable->Col(), 5);
    // The first row would have fitted, but nothing of it may be written either: stock, stock card,
    // slip counter and both requests are as before.
    EXPECT_EQ(query("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = '20005'"), (Rows{{"100"}}));
    EXPECT_EQ(query("SELECT COUNT(*) FROM Inventory..tbInvStockCard"), (Rows{{"0"}}));
    EXPECT_EQ(query("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), (Rows{{"57"}}));
    EXPECT_EQ(status("600"), "/");
    EXPECT_EQ(status("601"), "/");

    dialogs.clear();
    post.txtEntry->setText(QString());
    // Exactly what is left, so the bound itself is allowed: 60 + 40 = 100.
    testsupport::type(post.txtEntry, "40\r");
    saveAndPrintSlip(post);
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    // One stock-card line for each request, in the order of the rows, not one line with the sum.
    EXPECT_EQ(query("SELECT Quantity FROM Inventory..tbInvStockCard WHERE RefNum = 'G57C' ORDER BY LineID"),
              (Rows{{"60"}, {"40"}}));
    EXPECT_EQ(query("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = '20005'"), (Rows{{"0"}}));
    EXPECT_EQ(status("600"), "X/G57C");
    EXPECT_EQ(status("601"), "X/G57C");
}

namespace {

// The hospital as a file that a second workstation opens too.
class PendingRequestsTwoWorkstations : public PendingRequests {
  protected:
    // SetUp calls this once the object is fully built, so the override is the one that runs. Both
    // connections are opened on one file, since a private in-memory database could not be reached
    // from a second one; the connection returned becomes `real`.
    std::shared_ptr<db::Connection> openHospital() override {
        const QString path = coretest::hospitalFile(QDir(folder.path()), Hospital);
        other = db::Connection::open(path);
        return db::Connection::open(path);
    }
    QTemporaryDir folder;
    std::shared_ptr<db::Connection> other;
};

} // namespace

// A request charged under another slip or revoked between the hand-over and Save is never charged again:
// the whole save is refused, naming it, and nothing of it is written.
TEST_F(PendingRequestsTwoWorkstations, ARequestTakenMeanwhileIsNotChargedAgain) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        QString status; // of request 100 afterwards
    };
    // Each case takes request 100 away while its row waits in Post Charges: by a revoke and by a
    // charge through the second connection, and by a revoke in this same program.
    const Case cases[] = {
        {"revoked at another workstation",
         [&] {
             other->exec("RADIOLOGY..spRadio_RevokeNurseRequest", {"100", "E200"});
         },
         "R/"},
        {"charged under another slip at another workstation",
         [&] {
             // Charges the request without any window, as another user. The session and the drug
             // object have to live until the save has run.
             Varnex_User::clsCurrentUser session;
             session.UseSession(other, "E200");
             Tolmera::clsDrug drug(session);
             charging::ChargeSaveInput in;
             in.hospNum = "H100";
             in.idNum = "5001";
             in.patientType = "I";
             in.doctor = "D042";
             in.employee = "E200";
             in.nurseRequestMode = true;
             in.serverDate = QDateTime(QDate(2026, 12, 14), QTime(11, 0));
             charging::ChargeEntryRow row;
             const QString cells[] = {"", "LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00"};
             for (int c = 0; c < 7; ++c)
                 row[c] = cells[c];
             row[15] = "100";
             // Taken from the row once its cells and request number are filled in; made earlier,
             // it would record an empty row as what was requested.
             row.handedOver = charging::HandedOverRequest::of(row);
             in.rows = {row};
             // This uses up slip number 57, so the counter has moved on when the refused save is
             // checked.
             ASSERT_EQ(charging::ChargeSave(*other, drug.Drug).run(in).slip, "G57C");
         },
         "X/G57C"},
        {"revoked from the list opened again",
         [&] {
             // The list can be opened beside Post Charges; it shows 100 again, as the hand-over
             // left it pending.
             frmNursingRequest& list = select("100");
             dialogs.answer(ui::vbYes);
             testsupport::click(list.cmdCancel);
             list.Unload();
             // The question and the success message of the revoke are dropped, so that the prompts
             // compared after the save are those of the save.
             dialogs.clear();
         },
         "R/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        real->execute(
            "DELETE FROM STATION..tbNurseCommunicationFile; DELETE FROM STATION..TbNurseLogbook; "
            "DELETE FROM Clinical_Area..tbGenericMaster; DELETE FROM Clinical_Area..tbGenericAuditTrail; "
            "UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = 57",
            db::Params{});
        file(kBlood);
        file(kChest);
        dialogs.clear();
        frmPostCharges& post = process("100");
        // Both of the patient's requests were handed over, though only 100 will be taken away.
        ASSERT_EQ(charges(post).size(), 2u);
        c.meanwhile();
        // Read after the other user has acted, so that a slip and a master row of that user's
        // charge belong to the state that the refused save must leave alone.
        const Rows before = query("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip");
        const Rows charged = query("SELECT ItemID, RefNum FROM Clinical_Area..tbGenericMaster");
        EXPECT_TRUE(saveAndPrintSlip(post, false).isEmpty());
        EXPECT_EQ(
            dialogs.prompts(),
            QStringList{
                "Can't Save: the request for COMPLETE BLOOD COUNT (Request No. 100) is no longer pending; "
                "it was charged or revoked meanwhile. Nothing was saved. Delete its row, or close this "
                "window and process the pending requests again."});
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        // What the other user did stands: the refused save neither reopens the request nor marks
        // it with another slip.
        EXPECT_EQ(status("100"), c.status);
        // Request 101 was still free to be charged, yet it is not: one row that has been taken
        // stops the whole slip.
        EXPECT_EQ(status("101"), "/");
        EXPECT_EQ(query("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), before);
        EXPECT_EQ(query("SELECT ItemID, RefNum FROM Clinical_Area..tbGenericMaster"), charged);
        // Counts the lines that a save writes by the start of their text, because the revokes in
        // these cases leave audit lines of their own.
        EXPECT_EQ(
            query(
                "SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail WHERE remarks LIKE 'Save / Print%'"),
            (Rows{{"0"}}));
        ASSERT_TRUE(frmPostCharges::loaded());
        // Both rows are still there, so the clerk can delete the one and save the other.
        EXPECT_EQ(charges(frmPostCharges::get()).size(), 2u);
        frmPostCharges::Unload();
    }
}
