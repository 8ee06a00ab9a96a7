/*
 * Drives the Holter result window through its own boxes and buttons against a seeded hospital
 * database and checks what reaches the screen, the stored procedures, the tables and the printed
 * report. A typical test opens a request, fills in the entries, clicks a save button, then
 * compares the recorded procedure calls and the rows read back. The tests share global state: the
 * one loaded window, its viewing mode, the report program folder and Module1. They therefore
 * unload the window and flush pending deletes before opening another, and the fixture's TearDown
 * puts the folder back. Dialogs and pick lists answer from scripts, so no test waits for a user.
 */
#include "EcgFixture.h"
#include "core/ui/frmReportViewer.h"
#include "ecg/HolterResult.h"
#include "ecg/ui/frmHolter.h"
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/Keys.h"
#include "platform/report/ui/ReportView.h"
#include "support/Drive.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

using testsupport::click;
using testsupport::Rows;

// The Holter examination and its requests: H1 the admission's, waiting; H2 the admission's, resulted
// (its log book names another attending doctor than the request); H4 a cash patient whose name and
// street hold an apostrophe.
const QString HolterSql = R"SQL(
INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue, Status) VALUES
 ('4002', 'HS', '24-HOUR HOLTER MONITORING', 'A');
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, HouseStreet, Barangay, Zipcode) VALUES
 ('C-302', 'O''BRIEN', 'ANA', 'LIM', NULL, 'F', '30', '7 O''DONNELL ST.', NULL, '1100');
INSERT INTO tbECGMaster (RequestNum, HospNum, IdNum, RefNum, ResultStatus, ItemID, TransDate, PatientType, DoctorID) VALUES
 ('H1', 'H1001', '300001', 'G9C', '', '4002', '2026-12-06 10:00:00', 'I', 'D01'),
 ('H2', 'H1001', '300001', 'G10C', 'Z', '4002', '2026-11-25 09:00:00', 'I', 'D01'),
 ('H4', 'C-302', 'CASH', 'G11C', '', '4002', '2026-12-07 14:00:00', 'C', 'D02');
INSERT INTO tbECGLogBook (RequestNum, HospNum, IdNum, ItemID, TransDate, resultdate, PatientType, UserID, DoctorID, LogStatus, CardioID) VALUES
 ('H2', 'H1001', '300001', '4002', '2026-11-25 09:00:00', '2026-11-26 00:00:00', 'I', 'U9', 'D02', 'A', 'C01');
INSERT INTO tbECGHolterReport (RequestNum, Height, Weight, BP, FinalReport, ExamTime) VALUES
 ('H2', '170', '70', '120/80', 'SINUS RHYTHM THROUGHOUT.', '24 HRS');
)SQL";

// Adds the Holter data and the report folder to the ECG fixture, with helpers to open a request,
// fill in its window and read back all that a save may touch.
class HolterWindow : public ecgtest::EcgTest {
  protected:
    // The base SetUp appends this to its own SQL when it builds the database. The Holter rows
    // refer to patients, admissions and doctors inserted there, so they must come second.
    QString extraSql() const override { return HolterSql; }
    void SetUp() override {
        EcgTest::SetUp();
        // The report is found through the source folder. Without this setting the prints would
        // depend on where the test program happens to run.
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        // viewers() returns its own list, so closing a viewer does not disturb the loop. Viewers
        // are separate top-level windows that outlive the Holter window, and one left open would
        // be counted by the next test.
        for (frmReportViewer* v : viewers())
            v->close();
        // The folder is global and one test points it at a path that does not exist, so it is
        // cleared here whatever the test did.
        report::setProgramFolder({});
        EcgTest::TearDown();
    }

    // For requests that give a window, since the result is returned by reference. The request that
    // does not exist is tested by calling OpenHolter directly.
    frmHolter& open(const QString& requestNum) {
        frmHolter* w = OpenHolter(requestNum);
        EXPECT_NE(w, nullptr) << requestNum.toStdString();
        return *w;
    }

    // Finds the report windows on screen among all top-level widgets. Hidden ones are left out,
    // because a closed viewer can still exist until its deletion is processed.
    static std::vector<frmReportViewer*> viewers() {
        std::vector<frmReportViewer*> shown;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmReportViewer*>(top); v && v->isVisible())
                shown.push_back(v);
        return shown;
    }

    // What the database holds of a request's result: its status, log-book row, Holter report and the
    // ward's entries of its exam.
    Rows saved(const QString& requestNum) {
        // Rows of different queries are joined into one list in a fixed order, status first. A
        // query without a match adds nothing, so a request with no log book or report gives a
        // shorter list, and comparing two lists also detects rows added or removed.
        Rows r;
        for (const QString& sql :
             {QStringLiteral("SELECT ResultStatus FROM tbECGMaster WHERE RequestNum = ?"),
              QStringLiteral("SELECT HospNum, IdNum, ItemID, TransDate, resultdate, PatientType, UserID, DoctorID, "
                             "LogStatus, CardioID FROM tbECGLogBook WHERE RequestNum = ?"),
              QStringLiteral("SELECT Height, Weight, BP, FinalReport, ExamTime FROM tbECGHolterReport "
                             "WHERE RequestNum = ?")})
            for (const QStringList& row : rows(sql, {requestNum}))
                r.push_back(row);
        // The ward's only entry, N1, is for item 4001 of admission 300001. A Holter save passes
        // item 4002, so these last rows should stay {"0"} and {"", ""}: they show that the update
        // does not spill over to another exam.
        for (const QStringList& row :
             rows("SELECT ProcessDate IS NOT NULL FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'N1'"))
            r.push_back(row);
        for (const QStringList& row :
             rows("SELECT ResultDate, ProcessBy FROM STATION..TbNurseLogbook WHERE RequestNum = 'N1'"))
            r.push_back(row);
        return r;
    }

    // Fills in every entry except the attending doctor, which stays as loaded from the request.
    static void enter(frmHolter& w) {
        // A day after H1's request date of 12/06/2026, so that a mix-up of the two dates shows in
        // the expected values.
        w.dtpResultDate->userPick(QDate(2026, 12, 7));
        w.txtExamTime->setText("24 HRS");
        w.txtBP->setText("130/85");
        w.txtHeight->setText("168");
        w.txtWeight->setText("72");
        w.txtCardiologistID->setText("C01");
        // Includes the middle initial on purpose: a lookup of C01 gives "JOSE CRUZ", so the tests
        // can tell typed text from a looked-up name.
        w.txtReader->setText("JOSE M. CRUZ");
        w.rtfFinalReport->setPlainText("SINUS RHYTHM.\nNO PAUSES.");
    }
};

// The boxes of the header in the order the window shows them, with the address the print uses.
QStringList header(const frmHolter& w) {
    // The position of each text matters: the expected lists of the opening test are compared item
    // by item, with the result date and the address last.
    return {w.txtLname->text(),  w.txtFname->text(),     w.txtMname->text(),    w.txtBdate->text(),
            w.txtSex->text(),    w.txtHospNum->text(),   w.txtIdNum->text(),    w.txtAdmDate->text(),
            w.txtRoom->text(),   w.txtRequestNum->text(), w.txtTransDate->text(), w.txtExamName->text(),
            w.txtDoctorID->text(), w.txtDoctor->text(),  w.dtpResultDate->DateText(), w.address()};
}

// Opens one request of each kind from a table of cases and compares the whole header, so that a
// value taken from the wrong source shows up. H2, for instance, must show D02 from its log book
// although its request names D01.
TEST_F(HolterWindow, OpensEachKindOfRequestWithItsHeader) {
    struct Case {
        const char* request;
        bool viewing;
        QStringList boxes;
    };
    const Case cases[] = {
        // A waiting in-patient request: the admission, the request's doctor in both boxes.
        {"H1", false,
         {"DELA CRUZ", "JUAN", "SANTOS", "03/05/1970", "Male", "H1001", "300001", "11/02/2026 08:30:00 AM", "R201",
          "H1", "12/06/2026", "24-HOUR HOLTER MONITORING", "D01", "LUIS RAMOS", "12/06/2026",
          "12 RIZAL ST., SAN ROQUE, QUEZON CITY, METRO MANILA"}},
        // The admission does not exist: the request's numbers are still shown.
        {"E6", false,
         {"", "", "", "", "", "H1001", "399999", "", "", "E6", "12/05/2026", "12-LEAD ECG", "D01", "LUIS RAMOS",
          "12/05/2026", ""}},
        // A numeric hospital number: the visit, room "OPD"; no street, so the address starts at the barangay.
        {"E3", false,
         {"LOPEZ", "MARIA", "PAZ", "11/20/1988", "Female", "20001", "400001B", "12/01/2026", "OPD", "E3",
          "12/02/2026", "12-LEAD ECG", "D02", "GRACE TAN", "12/02/2026", "POBLACION, QUEZON CITY, METRO MANILA"}},
        // A cash patient: the request's date as admission date; the street alone, its comma trimmed.
        {"E4", false,
         {"REYES", "PEDRO", "", "", "Female", "C-301", "CASH", "12/03/2026", "OPD", "E4", "12/03/2026",
          "12-LEAD ECG", "D02", "GRACE TAN", "12/03/2026", "5 MABINI ST."}},
        // A resulted request: the log book's date and doctor, and the patient master's stored sex code.
        {"H2", true,
         {"DELA CRUZ", "JUAN", "SANTOS", "03/05/1970", "M", "H1001", "300001", "11/02/2026 08:30:00 AM", "R201",
          "H2", "11/25/2026", "24-HOUR HOLTER MONITORING", "D02", "GRACE TAN", "11/26/2026",
          "12 RIZAL ST., SAN ROQUE, QUEZON CITY, METRO MANILA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // The mode is static and survives from window to window. Setting it to the opposite first
        // means the check below passes only if loading the request sets it.
        frmHolter::setViewingMode(!c.viewing); // the load decides
        frmHolter& w = open(c.request);
        EXPECT_EQ(w.viewingMode(), c.viewing);
        EXPECT_EQ(header(w), c.boxes);
        if (c.viewing) {
            // The cardiologist's name is not part of the saved report: "JOSE CRUZ" comes from the
            // stored ID C01. The age is the 56 held by the patient master.
            EXPECT_EQ((QStringList{w.txtCardiologistID->text(), w.txtReader->text(), w.txtHeight->text(),
                                   w.txtWeight->text(), w.txtBP->text(), w.txtExamTime->text(),
                                   w.rtfFinalReport->toPlainText(), w.txtAge->text()}),
                      (QStringList{"C01", "JOSE CRUZ", "170", "70", "120/80", "24 HRS", "SINUS RHYTHM THROUGHOUT.",
                                   "56"}));
        } else {
            // A waiting request must open with empty entries, also right after another request was
            // shown.
            EXPECT_EQ((QStringList{w.txtCardiologistID->text(), w.txtReader->text(), w.txtHeight->text(),
                                   w.txtWeight->text(), w.txtBP->text(), w.txtExamTime->text(),
                                   w.rtfFinalReport->toPlainText()}),
                      (QStringList{"", "", "", "", "", "", ""}));
        }
        // The window must be gone before the next case opens. Its deletion is deferred, so the
        // pending deletes are flushed as well.
        frmHolter::Unload();
        testsupport::flushDeletes();
    }
    // No case may raise a message on loading, not even E6, whose admission is missing. That one is
    // refused only when it is saved.
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(HolterWindow, TheWindowAsTheClerkSeesIt) {
    frmHolter& w = open("H1");
    EXPECT_EQ(w.windowTitle(), "24 Hour Holter Monitoring");
    EXPECT_EQ((QStringList{w.fraPatient->title(), w.fraHospital->title(), w.fraEntry->title(), w.fraReport->title()}),
              (QStringList{"Patient's Information", "Hospital Information", "", "Final Report"}));
    EXPECT_EQ((QStringList{w.cmdSavePrint->text(), w.cmdSave->text(), w.cmdExit->text(), w.cmdDoctor->text()}),
              (QStringList{"Save and &Print", "&Save", "&Exit", "..."}));
    // At 15 twips to the pixel, 11250 / 15 = 750 and 6885 / 15 = 459.
    EXPECT_EQ(w.size(), QSize(750, 459)); // 11250 x 6885 twips
    EXPECT_TRUE(w.txtLname->isReadOnly());
    EXPECT_FALSE(w.txtBP->isReadOnly());
    // This limit must not cut a name that comes from the database; a later test loads one of 33
    // characters.
    EXPECT_EQ(ui::maxLength(w.txtFname), 30);
    // Pasted formatting is dropped, in keeping with a report that is saved and compared as plain
    // text.
    EXPECT_FALSE(w.rtfFinalReport->acceptRichText());
    // QWidget::focusWidget() gives the child that last took the focus inside this window, so the
    // check works without showing or activating it.
    EXPECT_EQ(w.focusWidget(), w.dtpResultDate);
}

TEST_F(HolterWindow, HolterAddressJoinsThePartsThatAreThere) {
    // Four address parts, then the expected result. Empty parts take their comma with them: "A",
    // "", "C", "" gives "A, C". The apostrophe passes unchanged, since its replacement belongs to
    // the save and print steps.
    const QString cases[][5] = {
        {"A", "", "C", "", "A, C"},
        {"A", "B", "C", "D", "A, B, C, D"},
        {"", "", "", "", ""},
        {"A", "B", "C", "", "A, B, C"},
        {"", "", "", "D", "D"},
        {"O'HARA ST.", "", "", "", "O'HARA ST."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ecg::HolterAddress(c[0], c[1], c[2], c[3]), c[4]) << c[0].toStdString() << "/" << c[3].toStdString();
}

// Follows a first save all the way: message, closed window, order of the procedures, their
// parameters, the stored rows and the reopened window.
TEST_F(HolterWindow, FirstSaveWritesTheResultAndMarksTheRequestThenReopensForViewing) {
    frmHolter& w = open("H1");
    enter(w);
    // Opening the window may call procedures too. Counting here lets mid(before) leave just those
    // of the save.
    const int before = recorder->calls.size();
    click(w.cmdSave);

    EXPECT_EQ(dialogs.prompts(), QStringList{"Data Successfully Saved."});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    // The window closes itself from within its button's click, so its deletion has to be processed
    // before loaded() is checked.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmHolter::loaded());

    // The order is part of the check: the result is written first, then the request is marked,
    // then the ward's records.
    EXPECT_EQ(recorder->procedures().mid(before),
              (QStringList{"spECG_AddLogBook", "spECG_SaveHolterReport", "spECG_UpdateRequestStatus",
                           "spECG_UpdateNurseCommunication", "spECG_UpdateNurseLogBook"}));
    // The values come from three places: the request (numbers, item, date, type, doctor D01), the
    // window (result date, cardiologist C01) and the signed-in user, 1005.
    EXPECT_EQ(recorder->values("spECG_AddLogBook"), (QStringList{"H1001", "300001", "H1", "4002", "12/06/2026",
                                                                 "12/07/2026", "I", "1005", "D01", "A", "C01"}));
    // The leading "0" marks a new report; saving an existing one sends "1".
    EXPECT_EQ(recorder->values("spECG_SaveHolterReport"),
              (QStringList{"0", "H1", "168", "72", "130/85", "24 HRS", "SINUS RHYTHM.\nNO PAUSES."}));
    EXPECT_EQ(recorder->values("spECG_UpdateRequestStatus"), QStringList{"H1"});
    EXPECT_EQ(recorder->values("spECG_UpdateNurseCommunication"), (QStringList{"300001", "4002", "I", ""}));
    EXPECT_EQ(recorder->values("spECG_UpdateNurseLogBook"),
              (QStringList{"300001", "4002", "I", "", "12/07/2026", "1005"}));

    EXPECT_EQ(saved("H1"), (Rows{{"Z"},
                                 {"H1001", "300001", "4002", "12/06/2026", "12/07/2026", "I", "1005", "D01", "A", "C01"},
                                 {"168", "72", "130/85", "SINUS RHYTHM.\nNO PAUSES.", "24 HRS"},
                                 {"0"},
                                 {"", ""}}));

    // The save set the status to "Z", so the same request now opens as a resulted one.
    frmHolter& again = open("H1");
    EXPECT_TRUE(again.viewingMode());
    // The reader was typed as "JOSE M. CRUZ" but returns as "JOSE CRUZ": the save keeps the ID
    // C01, and the name is looked up from it.
    EXPECT_EQ((QStringList{again.dtpResultDate->DateText(), again.txtDoctorID->text(), again.txtDoctor->text(),
                           again.txtCardiologistID->text(), again.txtReader->text(), again.txtHeight->text(),
                           again.rtfFinalReport->toPlainText()}),
              (QStringList{"12/07/2026", "D01", "LUIS RAMOS", "C01", "JOSE CRUZ", "168", "SINUS RHYTHM.\nNO PAUSES."}));
}

// H2 already has status "Z", so its save must rewrite the log book and the report but leave the
// request's status and the ward's records alone.
TEST_F(HolterWindow, SavingAResultAgainEditsItWithoutTheFirstSaveSteps) {
    frmHolter& w = open("H2");
    w.txtWeight->setText("69");
    const int before = recorder->calls.size();
    click(w.cmdSave);
    EXPECT_EQ(recorder->procedures().mid(before), (QStringList{"spECG_AddLogBook", "spECG_SaveHolterReport"}));
    // The "1" selects an edit. The weight alone differs from the loaded values, 69 instead of 70.
    EXPECT_EQ(recorder->values("spECG_SaveHolterReport"),
              (QStringList{"1", "H2", "170", "69", "120/80", "24 HRS", "SINUS RHYTHM THROUGHOUT."}));
    // Unchanged boxes are saved as loaded: the log book's doctors stay.
    EXPECT_EQ(rows("SELECT resultdate, DoctorID, CardioID FROM tbECGLogBook WHERE RequestNum = 'H2'"),
              (Rows{{"11/26/2026", "D02", "C01"}}));
    EXPECT_EQ(rows("SELECT Weight FROM tbECGHolterReport WHERE RequestNum = 'H2'"), (Rows{{"69"}}));
    // ProcessDate is still NULL, which reads back as an empty text.
    EXPECT_EQ(rows("SELECT ProcessDate FROM STATION..tbNurseCommunicationFile"), (Rows{{""}}));
}

// Puts an apostrophe into each free text and follows it to the procedure, the table and the print
// parameters.
TEST_F(HolterWindow, AnApostropheIsStoredAndPrintedAsABackQuoteButTheAddressPassesAsBuilt) {
    frmHolter& w = open("H4");
    // "7 O'DONNELL ST." has no barangay, so the town follows the street directly.
    EXPECT_EQ(w.address(), "7 O'DONNELL ST., QUEZON CITY, METRO MANILA");
    w.txtHeight->setText("5'4\"");
    w.txtWeight->setText("60 K'G");
    w.txtBP->setText("1'20/80");
    w.txtExamTime->setText("9 O'CLOCK");
    w.rtfFinalReport->setPlainText("PATIENT'S RHYTHM");
    w.txtReader->setText("JOSE D'CRUZ");
    click(w.cmdSavePrint);

    // The replacement happens before the call, so the recorded parameters already hold the back
    // quotes. The double quote in the height is left as it is.
    EXPECT_EQ(recorder->values("spECG_SaveHolterReport"),
              (QStringList{"0", "H4", "5`4\"", "60 K`G", "1`20/80", "9 O`CLOCK", "PATIENT`S RHYTHM"}));
    EXPECT_EQ(rows("SELECT Height, Weight, BP, FinalReport, ExamTime FROM tbECGHolterReport WHERE RequestNum = 'H4'"),
              (Rows{{"5`4\"", "60 K`G", "1`20/80", "PATIENT`S RHYTHM", "9 O`CLOCK"}}));
    const QStringList print = recorder->values("spECG_PrintHolter");
    ASSERT_EQ(print.size(), 11);
    // The name is built as last name, comma, given and middle name, and ", M.D." follows the
    // reader. No result date was picked, so the request's own 12/07/2026 is printed. The last
    // value is the user, whose ID keeps prepared prints apart.
    EXPECT_EQ(print, (QStringList{"O`BRIEN, ANA LIM", "7 O'DONNELL ST., QUEZON CITY, METRO MANILA", "12/07/2026",
                                  w.txtAge->text(), "Female", "5`4\"", "60 K`G", "1`20/80", "PATIENT`S RHYTHM",
                                  "JOSE D`CRUZ, M.D.", "1005"}));
}

// A failure at any statement of the save leaves the database as it was and the window open with its
// entries, under the save's own error box; neither a success message nor a print follows.
TEST_F(HolterWindow, AFailingStatementLeavesNothingOfTheSave) {
    // A first save makes five procedure calls, so k = 0 to 4 makes each of them fail once. With k
    // = 3, three calls have already succeeded and their changes must be undone.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        frmHolter& w = open("H1");
        enter(w);
        const Rows before = saved("H1");
        // Messages pile up in the script, and the count of one below must cover this round alone.
        dialogs.clear();
        // Set after the window has loaded, so that the count starts at the save's first statement
        // and not at those of the load.
        recorder->failAt = recorder->statements + k;
        click(w.cmdSavePrint);
        // Switches the injected failure off, so that the next round can open its window.
        recorder->failAt = -1;
        EXPECT_EQ(saved("H1"), before);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("Data NOT Saved. Error Message: Injected failure at EXEC spECG_"))
            << dialogs.last().prompt.toStdString();
        EXPECT_EQ(dialogs.last().title, "Message");
        EXPECT_EQ(dialogs.last().buttons, ui::vbOKOnly);
        EXPECT_TRUE(frmHolter::loaded());
        // The mode must not change to viewing: the request has no saved result, so a new attempt
        // has to run as a first save again.
        EXPECT_FALSE(w.viewingMode());
        EXPECT_EQ(w.txtBP->text() + " " + w.rtfFinalReport->toPlainText(), "130/85 SINUS RHYTHM.\nNO PAUSES.");
        // "Save and Print" was clicked, so an empty print table shows that the failed save stopped
        // the print before it prepared its data.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM tbECGPrintHolter"), (Rows{{"0"}}));
        EXPECT_TRUE(viewers().empty());
        frmHolter::Unload();
        testsupport::flushDeletes();
    }
}

// Checks the path without a success message: the window closes, and one viewer stays open with the
// finished report.
TEST_F(HolterWindow, SaveAndPrintShowsTheReportWithoutWaitingAndClosesWithoutAMessage) {
    frmHolter& w = open("H1");
    enter(w);
    click(w.cmdSavePrint);
    EXPECT_EQ(dialogs.prompts(), QStringList{}); // no success message
    testsupport::flushDeletes();
    EXPECT_FALSE(frmHolter::loaded());
    EXPECT_EQ(Module1.CurrentReport, nullptr);

    const std::vector<frmReportViewer*> shown = viewers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->windowTitle(), "24 HOUR HOLTER MONITORING");
    // A modal viewer would hold up the click until someone closed it.
    EXPECT_FALSE(shown[0]->isModal());
    EXPECT_TRUE(shown[0]->windowState() & Qt::WindowMaximized);
    // An assertion and not an expectation, because the document is used right below.
    ASSERT_NE(shown[0]->CRViewer1->document(), nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("holter.pdf");
    shown[0]->CRViewer1->document()->WritePdf(pdf);
    const QString text = reporttest::squeezed(reporttest::pdfText(pdf));
    // The address is checked in two pieces because a line break may fall before "METRO MANILA".
    // "Age / Sex:" and "/ Male" are separate too, which leaves the age itself open.
    for (const char* expected :
         {"St. Anne General Hospital", "12 Rizal Avenue, Quezon City", "24 HOUR HOLTER MONITORING",
          "Patient: DELA CRUZ, JUAN SANTOS", "Result Date: 12/07/2026",
          "Address: 12 RIZAL ST., SAN ROQUE, QUEZON CITY,", "METRO MANILA", "Age / Sex:", "/ Male", "Height: 168",
          "Weight: 72", "BP: 130/85", "SINUS RHYTHM.\nNO PAUSES.", "JOSE M. CRUZ, M.D.", "Cardiologist"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin:\n" << text.toStdString();
}

// Prepared print rows of all users share one table, told apart by UserID.
TEST_F(HolterWindow, ThePrintShowsTheEncodersOwnData) {
    // Another user's prepared data stays out of this user's print.
    db->execute("INSERT INTO tbECGPrintHolter (UserID, PatientName) VALUES ('1007', 'SOMEONE, ELSE')", db::Params{});

    frmHolter& w = open("H2");
    click(w.cmdSavePrint);
    const std::vector<frmReportViewer*> shown = viewers();
    ASSERT_EQ(shown.size(), 1u);
    const QString text = shown[0]->CRViewer1->document()->Body().toPlainText();
    EXPECT_TRUE(text.contains("DELA CRUZ, JUAN SANTOS")) << text.toStdString();
    EXPECT_FALSE(text.contains("SOMEONE"));
    // Both rows remain: preparing the print for 1005 must not remove what 1007 has prepared.
    EXPECT_EQ(rows("SELECT UserID FROM tbECGPrintHolter ORDER BY UserID"), (Rows{{"1005"}, {"1007"}}));
}

// The given name has 33 characters and its box a limit of 30. Cutting it on load would lose the
// last three, both on screen and in the print.
TEST_F(HolterWindow, AGivenNameLongerThanTheBoxIsShownAndPrintedWhole) {
    const QString given = QStringLiteral("MARIA CONCEPCION DE LOS ANGELES B"); // 33 characters
    db->execute("UPDATE Patient_Data..tbMaster SET FirstName = ? WHERE HospNum = 'H1001'", {given});
    frmHolter& w = open("H2");
    EXPECT_EQ(w.txtFname->text(), given);
    click(w.cmdSavePrint);
    const std::vector<frmReportViewer*> shown = viewers();
    ASSERT_EQ(shown.size(), 1u);
    const QString text = shown[0]->CRViewer1->document()->Body().toPlainText();
    EXPECT_TRUE(text.contains("DELA CRUZ, " + given + " SANTOS")) << text.toStdString();
}

TEST_F(HolterWindow, APrintThatFailsAfterTheSaveSaysSoAndASecondSaveEdits) {
    frmHolter& w = open("H1");
    enter(w);
    // Changed after the window is open, so that the save succeeds and only the report fails to
    // load.
    report::setProgramFolder(QStringLiteral("/nonexistent"));
    click(w.cmdSavePrint);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("The result of request H1 was saved, but it could not be printed: "))
        << dialogs.last().prompt.toStdString();
    EXPECT_TRUE(frmHolter::loaded());
    // The result is stored although the print failed. The window must know this, or the next click
    // would insert the result a second time.
    EXPECT_TRUE(w.viewingMode());
    EXPECT_EQ(rows("SELECT ResultStatus FROM tbECGMaster WHERE RequestNum = 'H1'"), (Rows{{"Z"}}));

    const int before = recorder->calls.size();
    click(w.cmdSave);
    EXPECT_EQ(recorder->procedures().mid(before), (QStringList{"spECG_AddLogBook", "spECG_SaveHolterReport"}));
    // Index 1 is the second call of the procedure, the repeated save; its first parameter must be
    // the edit mark "1".
    EXPECT_EQ(recorder->values("spECG_SaveHolterReport", 1).value(0), "1");
}

TEST_F(HolterWindow, ARequestWithoutItsPatientOrThatDoesNotExist) {
    // Called directly because a null result is expected here, which the open() helper would report
    // as a failure.
    EXPECT_EQ(OpenHolter("E99"), nullptr);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Request E99 was not found."});
    testsupport::flushDeletes();
    EXPECT_FALSE(frmHolter::loaded());

    dialogs.clear();
    // E6 has a request but no admission: it can be opened, but the save is refused before anything
    // is written, and what was typed stays in the window.
    frmHolter& w = open("E6");
    w.txtHeight->setText("170");
    const Rows before = saved("E6");
    click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(),
              QStringList{"The patient of this request was not found. The result cannot be saved."});
    EXPECT_EQ(saved("E6"), before);
    EXPECT_EQ(w.txtHeight->text(), "170");
    frmHolter::Unload();
    testsupport::flushDeletes();

    // A request without a date takes the server's date as result date.
    frmHolter& undated = open("E7");
    // Request E7 has no date, so there is no request date to propose.
    EXPECT_EQ(undated.dtpResultDate->Date(), Module1.ServerDate.date());
}

TEST_F(HolterWindow, DoctorLookUpsAndEnterAsTab) {
    frmHolter& w = open("H1");
    w.show();
    // Enter in the attending doctor's ID box finds a typed code at once and moves on.
    w.txtDoctorID->setText("");
    w.txtDoctorID->setFocus();
    // The "\r" is the Enter key. C01 is found directly from the code, without a pick list.
    testsupport::type(w.txtDoctorID, "C01\r");
    EXPECT_TRUE(Module1.CodeSearch->SearchMode);
    EXPECT_EQ(w.txtDoctorID->text() + " " + w.txtDoctor->text(), "C01 JOSE CRUZ");
    EXPECT_EQ(w.focusWidget(), w.cmdDoctor);

    // Enter in the cardiologist's ID box searches by the name box; the typed ID is not looked up.
    Module1.CodeSearch->SearchMode = false;
    w.txtCardiologistID->setFocus();
    // The answer must be in place before Enter is typed, since the list is answered during the key
    // press.
    pickLists.answers = {QString("R01")};
    testsupport::type(w.txtCardiologistID, "D01\r");
    ASSERT_EQ(pickLists.requests.size(), 1u);
    // The search text comes from the reader box, which is still empty. The typed D01 is not used,
    // and R01 from the list replaces it.
    EXPECT_EQ(pickLists.requests[0].searchText, "");
    EXPECT_EQ(w.txtCardiologistID->text() + " " + w.txtReader->text(), "R01 ANNA B. LIM");
    EXPECT_EQ(w.focusWidget(), w.cmdReader);

    // A list left without a choice changes nothing and the focus stays.
    pickLists.answers = {std::nullopt};
    click(w.cmdDoctor);
    EXPECT_EQ(w.txtDoctorID->text() + " " + w.txtDoctor->text(), "C01 JOSE CRUZ");

    // Enter moves on as Tab in the result date, exam time and measurements, and types nothing.
    const std::pair<QWidget*, QWidget*> moves[] = {{w.dtpResultDate, w.txtExamTime}, {w.txtExamTime, w.txtDoctorID},
                                                   {w.txtBP, w.txtHeight},          {w.txtHeight, w.txtWeight},
                                                   {w.txtWeight, w.rtfFinalReport}};
    for (const auto& [box, next] : moves) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setFocus();
        testsupport::pressEnter(box);
        // Lets pending events run, so that a focus change posted by the key press has arrived
        // before it is checked.
        QApplication::processEvents();
        EXPECT_EQ(w.focusWidget(), next);
    }
    // Enter passed through both boxes, and neither may have kept a character from it.
    EXPECT_EQ(w.txtExamTime->text() + w.txtBP->text(), "");
}

TEST_F(HolterWindow, ExitAsksAndTheCloseBoxDoesNot) {
    frmHolter& w = open("H1");
    w.txtBP->setText("130/85");
    dialogs.answer(ui::vbNo);
    // Esc must act as the Exit button does, with the same question. Answering No keeps the window
    // and its entries.
    testsupport::pressEsc(w.txtBP);
    EXPECT_EQ(dialogs.last().prompt, "Changes will be ignored! Do you wish to exit?");
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.last().title, "Warning");
    EXPECT_TRUE(frmHolter::loaded());
    EXPECT_EQ(w.txtBP->text(), "130/85");

    dialogs.answer(ui::vbYes);
    click(w.cmdExit);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmHolter::loaded());
    // The first row is the request's status. Still empty, it shows that leaving the window saved
    // nothing.
    EXPECT_EQ(saved("H1").front(), QStringList{""});

    dialogs.clear();
    frmHolter& again = open("H1");
    // Inside an MDI area the close box belongs to the surrounding subwindow; without one, the
    // window is closed itself.
    again.mdiSubWindow() ? again.mdiSubWindow()->close() : again.close();
    testsupport::flushDeletes();
    EXPECT_FALSE(frmHolter::loaded());
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace
