/*
 * Drives the EMG, EEG and standard result windows as a user would and checks what they show, save
 * and print and what they leave in the database. A test takes a Kind and a Row, open() turns the
 * row into a Dispatch and returns a Window with the boxes to read, enter() types a result, and the
 * test clicks Save. A test that counts a save's statements calls record() after the typing and
 * before the click, which moves the current user's session to a recording connection;
 * closeResultWindows() moves it back. The windows and that session are shared state, so a loop
 * closes what it opened before its next case. One test uses no window and saves from two threads
 * on one database file.
 */
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "results/FindingsResult.h"
#include "results/ResultRecords.h"
#include "results/ResultsFixture.h"
#include "results/ui/ResultDispatch.h"
#include "results/ui/frmEEGResult.h"
#include "results/ui/frmEMGResult.h"
#include "results/ui/frmResultEntry.h"
#include "results/ui/frmStandardResult.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using testsupport::query;
using testsupport::Rows;

namespace {

// Awaiting a result: H1's EMG (G13C) and EEG (G14C) charges and the paid cash assessments of H3 for
// EMG, EEG and neurology (GC510-GC512); H1's neurology charge G12C is the fixture's. Written: H2's EMG
// (5, with an apostrophe and a line break), H2's EEG (10) and H1's neurology result in the standard
// format (11).
const char* FindingsSql = R"SQL(
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, DoctorID, PatientType, RequestNum, ResultID, RecordStatus) VALUES
 ('H1', '5001', '2026-12-04 09:00:00', 'MG', '701', 1, 'G13C', 5500, 'E100', 'R201', 'D01', 'I', NULL, NULL, 'X'),
 ('H1', '5001', '2026-12-04 09:10:00', 'EG', '601', 1, 'G14C', 3500, 'E100', 'R201', 'D01', 'I', NULL, NULL, 'X'),
 ('H2', '6001B', '2026-11-20 08:00:00', 'EG', '601', 1, 'G15C', 3500, 'E100', '', 'D02', 'O', NULL, 10, 'W'),
 ('H1', '5001', '2026-11-21 08:00:00', 'NE', '901', 1, 'G16C', 800, 'E100', 'R201', 'D01', 'I', NULL, 11, 'W');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID, TransDate, requestdocid, ORNumber, RecordStatus, GCResultID) VALUES
 ('GC510', 'H3', '7001B', 'MG', '701', 1, 5500, 'E300', '2026-12-03 11:20:00', 'D01', 'OR5', '1', NULL),
 ('GC511', 'H3', '7001B', 'EG', '601', 1, 3500, 'E300', '2026-12-03 11:20:00', 'D01', 'OR6', '1', NULL),
 ('GC512', 'H3', '7001B', 'NE', '901', 1, 800.25, 'E300', '2026-12-03 11:20:00', 'D01', 'OR7', '1', NULL);
INSERT INTO Clinical_Area..tbGenericEMGResults (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID, Findings1, Findings2, Findings3, Findings4, Interpretation, ReportDate) VALUES
 (5, 'G09C', 'H2', '6001B', '701', 'D02', 'A1', 'NORMAL MEDIAN NERVE', 'O''NEIL SIGN ABSENT
SEE NOTES', '', '4. Grip weak, patient''s own account', 'NORMAL STUDY', '2026-11-29 14:00:00');
INSERT INTO Clinical_Area..tbGenericEEGResults (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID, Findings, Interpretation, ReportDate) VALUES
 (10, 'G15C', 'H2', '6001B', '601', 'D01', 'A2', 'ALPHA RHYTHM 9 HZ', 'NORMAL EEG', '2026-11-20 16:30:00');
INSERT INTO Clinical_Area..tbGenericStandardResults (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID, Findings, Interpretation, VerifiedDate) VALUES
 (11, 'G16C', 'H1', '5001', '901', 'D02', 'A1', 'REFLEXES 2+', 'NORMAL NEURO EXAM', '2026-11-21 10:00:00');
)SQL";

// Picks the form a case runs against. isLoaded(), windowOf() and open() each translate it, and in
// all three Standard is what remains once EMG and EEG are ruled out, so a new value needs a branch
// of its own in each of them.
enum class Kind { EMG, EEG, Standard };

// Labels the trace of a case, so that a failure inside a loop tells which window it came from; no
// check depends on the text.
const char* nameOf(Kind k) {
    return k == Kind::EMG ? "EMG" : k == Kind::EEG ? "EEG" : "standard";
}

// What a test reads and drives on whichever of the three windows is open.
struct Window {
    // The same object as widget, seen as the design the three forms have in common. Neither
    // pointer owns the form, so a Window must not be used once its form has been unloaded and the
    // pending deletes are flushed.
    results::FixedResultDesign* design = nullptr;
    QWidget* widget = nullptr;
    // Four boxes for EMG, one for the others. enter() and the expected values loop over this list,
    // so its length decides how many findings are typed and compared.
    std::vector<QPlainTextEdit*> findings;
    QPlainTextEdit* interpretation = nullptr;
    // The verified-date text: txtPicker, or the standard window's txtVerifiedDate.
    QString verifiedDate() const {
        // A null txtPicker marks the window without a picker, so the pointer is tested and no Kind
        // has to be kept in the struct.
        return design->txtPicker ? design->txtPicker->text() : design->txtVerifiedDate->text();
    }
};

// Asks the form class whether its window is there. The switch has no default label, so a compiler
// that warns of unhandled enum values can point here when a Kind is added; Standard breaks out and
// is answered below.
bool isLoaded(Kind k) {
    switch (k) {
    case Kind::EMG:
        return frmEMGResult::loaded();
    case Kind::EEG:
        return frmEEGResult::loaded();
    case Kind::Standard:
        break;
    }
    return frmStandardResult::loaded();
}

// Meant for a form that is already loaded, which open() checks first. The EMG boxes go in by their
// number because tests compare them by position: index 1 is Findings2, the one with the apostrophe
// and the line break.
Window windowOf(Kind k) {
    switch (k) {
    case Kind::EMG: {
        frmEMGResult& w = frmEMGResult::get();
        return {&w, &w, {w.txtFindings1, w.txtFindings2, w.txtFindings3, w.txtFindings4}, w.txtInterpretation};
    }
    case Kind::EEG: {
        frmEEGResult& w = frmEEGResult::get();
        return {&w, &w, {w.txtFindings}, w.txtInterpretation};
    }
    case Kind::Standard:
        break;
    }
    frmStandardResult& w = frmStandardResult::get();
    return {&w, &w, {w.txtFindings}, w.txtInterpretation};
}

// A row handed to the opener, as the result list hands its rows.
struct Row {
    // Everything is text, as in the grid. Type "C" marks a cash patient, whose save takes more
    // steps than that of an "I" or "O" row, and resultID is either "NEW" or the number of a
    // written result. The name has no middle name, whereas the reports print one, so the printed
    // name cannot come from here.
    QString ref, hosp, id, name, type, revenue, item, amount, resultID;
};
const Row EMGCharge{"G13C", "H1", "5001", "AQUINO, BEA", "I", "MG", "701", "5500", "NEW"};
const Row EMGCash{"GC510", "H3", "7001B", "CRUZ, DINA", "C", "MG", "701", "5500", "NEW"};
const Row EMGWritten{"G09C", "H2", "6001B", "BAUTISTA, CARLO", "O", "MG", "701", "5500", "5"};
const Row EEGCharge{"G14C", "H1", "5001", "AQUINO, BEA", "I", "EG", "601", "3500", "NEW"};
const Row EEGCash{"GC511", "H3", "7001B", "CRUZ, DINA", "C", "EG", "601", "3500", "NEW"};
const Row EEGWritten{"G15C", "H2", "6001B", "BAUTISTA, CARLO", "O", "EG", "601", "3500", "10"};
const Row StandardCharge{"G12C", "H1", "5001", "AQUINO, BEA", "I", "NE", "901", "800", "NEW"};
const Row StandardCash{"GC512", "H3", "7001B", "CRUZ, DINA", "C", "NE", "901", "800.25", "NEW"};
const Row StandardWritten{"G16C", "H1", "5001", "AQUINO, BEA", "I", "NE", "901", "800", "11"};

// Month first, as the windows and reports write the verified date: 29 November 2026 reads
// 11/29/2026. The clock is read at each call.
QString today() {
    return QDate::currentDate().toString("MM/dd/yyyy");
}

// Gives each test its own database with FindingsSql on top of the common records, scripted answers
// to message boxes and, once record() is called, a connection that notes what a save sends.
class FindingsWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        c = restest::openHospital(FindingsSql);
        Module1.CodeSearch->SearchMode = true;
        // The folder comes from a build macro, so the tests do not depend on the directory they
        // are started in. It is not held by the fixture, which is why TearDown() has to clear it.
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        frmGenMain::get(); // holds the selected patient
    }
    // Google Test runs this before the fixture's members are destroyed, so whatever is still open
    // at the end of a test is closed while c and rec exist.
    // ASecondEMGSaveRewritesTheResultOfTheFirst ends with the session still on rec and relies on
    // that.
    void TearDown() override {
        coretest::closeEverything();
        report::setProgramFolder({});
    }

    // Opens the window for the row through the opener; the window, or nothing when it did not open.
    std::optional<Window> open(Kind k, const Row& r) {
        results::Dispatch d;
        d.Patient = {r.hosp, r.id, r.name, r.type};
        d.ResultDeptCode = r.revenue;
        d.ResultItemID = r.item;
        d.ResultAmount = r.amount;
        d.RefNum = r.ref;
        // Derived from the number, so a Row needs no mode of its own: "NEW" gives false, "5" gives
        // true.
        d.ResultInquiryMode = r.resultID != "NEW";
        d.SelectedResultID = r.resultID;
        // Set from the kind and not from the revenue code. WindowFor() answers EarCare for EG 601,
        // so deriving the window from the row would not open the EEG window.
        d.Window = k == Kind::EMG ? results::ResultWindow::EMG
                   : k == Kind::EEG ? results::ResultWindow::EEG
                                    : results::ResultWindow::Standard;
        results::OpenResultWindow(d);
        // A load that fails leaves no window behind, and the caller then gets an empty optional.
        // Tests therefore assert the result before they dereference it.
        if (!isLoaded(k))
            return std::nullopt;
        return windowOf(k);
    }
    // Picks the reader by code and the staff member from the list, by keyboard; types the result.
    void enter(const Window& w, const QString& doctor, int staffRow) {
        // The "\r" is the Enter key that makes the window look the reader up. Some tests type
        // "d01" and expect "D01" to be saved, so the lookup must also replace what was typed with
        // the stored code.
        testsupport::type(w.design->txtReaderId, doctor + "\r");
        // Enter in the staff box brings up the panel with the staff grid. It has to be visible
        // before a cell can be clicked; row 2 is A2, LIM, ROSA.
        testsupport::pressEnter(w.design->txtAudioID);
        EXPECT_TRUE(w.design->Picture1->isVisible());
        testsupport::clickCell(w.design->grdAudio, staffRow, 1);
        // The apostrophe and the line break are there on purpose: the text has to pass through the
        // save and back unchanged. The number differs by box, so two findings stored in each
        // other's place would be noticed.
        for (std::size_t i = 0; i < w.findings.size(); ++i)
            testsupport::type(w.findings[i], QStringLiteral("Finding %1: O'Hara\nnext line").arg(i + 1));
        testsupport::type(w.interpretation, "Patient's study normal");
    }
    // Closes the three windows and goes back to the test's own connection.
    void closeResultWindows() {
        // All three are unloaded whichever the test opened, because some have closed themselves
        // after their save. The deferred deletes are flushed next, so the forms are gone before
        // the session changes.
        frmEMGResult::Unload();
        frmEEGResult::Unload();
        frmStandardResult::Unload();
        testsupport::flushDeletes();
        if (rec)
            Module1.CurrentUser->UseSession(c, "E100");
        // Released last: the session refers to rec without owning it, so it must be back on c
        // before rec is destroyed.
        rec.reset();
    }
    // Lets the window's saves run on a recording connection from here on.
    testsupport::RecordingConnection& record() {
        // Wraps c, so recorded saves reach the same database that snapshot() and the queries read.
        // The returned reference holds until the next record() or closeResultWindows(), since both
        // destroy the object behind it.
        rec = std::make_unique<testsupport::RecordingConnection>(*c);
        // A shared_ptr built from an empty owner and a raw pointer owns nothing, so the session
        // can drop its copy without deleting the connection; rec stays the one owner.
        Module1.CurrentUser->UseSession(std::shared_ptr<db::Connection>(std::shared_ptr<db::Connection>(), rec.get()),
                                        "E100");
        // Cleared after the session change, so nothing sent by UseSession() is counted. Statement
        // 0 is then the first one of the save, which the failure test needs to aim failAt.
        rec->calls.clear();
        rec->statements = 0;
        return *rec;
    }
    // Everything a save may touch.
    Rows snapshot() {
        // Puts rows of several tables, of different widths, into one list that a single comparison
        // can check. Each query has an ORDER BY, so equal contents give equal lists, and reading
        // through c keeps these queries out of rec's count.
        Rows all = query(*c, "SELECT RefNum, RevenueID, ItemID, Quantity, Amount, ResultID, RecordStatus "
                             "FROM Clinical_Area..tbGenericMaster ORDER BY RefNum, ItemID");
        for (const char* sql : {"SELECT RefNum, GCResultID FROM Billing..tbCashAssessment ORDER BY RefNum",
                                "SELECT ResultID, RefNum, Findings1, Findings2, Interpretation FROM "
                                "Clinical_Area..tbGenericEMGResults ORDER BY ResultID",
                                "SELECT ResultID, RefNum, Findings, Interpretation FROM "
                                "Clinical_Area..tbGenericEEGResults ORDER BY ResultID",
                                "SELECT ResultID, RefNum, Findings, Interpretation FROM "
                                "Clinical_Area..tbGenericStandardResults ORDER BY ResultID"})
            for (const auto& r : query(*c, sql))
                all.push_back(r);
        return all;
    }

    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> c;
    // Declared after c, and so destroyed before the connection it wraps.
    std::unique_ptr<testsupport::RecordingConnection> rec;
};

} // namespace

// Opens each kind once for a new and once for a written result. The lists in a case follow the
// order in which the checks below collect the texts, so a value added to one has to be added at
// the same place in the other.
TEST_F(FindingsWindows, EachWindowOpensNewOrWrittenAsItsRowSays) {
    const struct Case {
        Kind kind;
        Row row;
        QStringList titles;  // caption, title band, staff frame
        QStringList shown;   // result number, reader code and name, staff code and name, verified-date text
        QStringList typed;   // findings, then interpretation
        QDate picker;        // the date picker (none in the standard window)
    } cases[] = {
        {Kind::EMG, EMGCharge, {"EMG - Result Entry", "EMG", "SCREENING RESULTS", "Audiometrist:"},
         {"NEW", "", "", "", "", today()}, {"", "", "", "", ""}, QDate::currentDate()},
        // A written EMG result: the stored report date is the verified date, so a reprint prints it.
        {Kind::EMG, EMGWritten, {"EMG - Result Entry", "EMG", "SCREENING RESULTS", "Audiometrist:"},
         {"5", "D02", "DR. TAN, GRACE", "A1", "SANTOS, MARIA", "11/29/2026"},
         {"NORMAL MEDIAN NERVE", "O'NEIL SIGN ABSENT\nSEE NOTES", "", "4. Grip weak, patient's own account",
          "NORMAL STUDY"},
         QDate(2026, 11, 29)},
        {Kind::EEG, EEGCharge,
         {"EEG - Result Entry", "ELECTROENCEPHALOGRPAHY LABORATORY", "SCREENING RESULTS", "Prepared By:"},
         {"NEW", "", "", "", "", today()}, {"", ""}, QDate::currentDate()},
        // A written EEG result: the picker shows the report date, the verified-date text today.
        {Kind::EEG, EEGWritten,
         {"EEG - Result Entry", "ELECTROENCEPHALOGRPAHY LABORATORY", "SCREENING RESULTS", "Prepared By:"},
         {"10", "D01", "DR. RAMOS, LUIS", "A2", "LIM, ROSA", today()}, {"ALPHA RHYTHM 9 HZ", "NORMAL EEG"},
         QDate(2026, 11, 20)},
        {Kind::Standard, StandardCharge,
         {"Generic - Standard Result Entry", "Standard Format", "SCREENING RESULTS", "Prepared By:"},
         {"NEW", "", "", "", "", ""}, {"", ""}, QDate()},
        {Kind::Standard, StandardWritten,
         {"Generic - Standard Result Entry", "Standard Format", "SCREENING RESULTS", "Prepared By:"},
         {"11", "D02", "DR. TAN, GRACE", "A1", "SANTOS, MARIA", "11/21/2026 10:00:00 AM"},
         {"REFLEXES 2+", "NORMAL NEURO EXAM"}, QDate()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(nameOf(k.kind)) + " " + k.row.resultID.toStdString());
        std::optional<Window> w = open(k.kind, k.row);
        // An assertion and not an expectation, because the lines below dereference w.
        ASSERT_TRUE(w);
        // The prompts are not cleared between cases, so a message raised by an earlier case or by
        // its closing would show up here too.
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join("|").toStdString();
        const results::FixedResultDesign& d = *w->design;
        EXPECT_EQ((QStringList{w->widget->windowTitle(), d.Label11->text(), d.Label12->text(), d.Frame9->title()}),
                  k.titles);
        EXPECT_EQ((QStringList{d.txtResultID->text(), d.txtReaderId->text(), d.txtReader->text(), d.txtAudioID->text(),
                               d.txtAudiometrist->text(), w->verifiedDate()}),
                  k.shown);
        QStringList typed;
        for (QPlainTextEdit* box : w->findings)
            typed << box->toPlainText();
        typed << w->interpretation->toPlainText();
        EXPECT_EQ(typed, k.typed);
        // The standard window has no date picker and leaves this pointer null; its case carries an
        // invalid QDate that is not compared.
        if (d.dtpVerifiedDate) {
            EXPECT_EQ(d.dtpVerifiedDate->Date(), k.picker);
        }
        // The values handed to the opener must arrive in the boxes unchanged. txtPno takes the
        // hospital number (H1), not the admission number (5001).
        EXPECT_EQ((QStringList{d.txtRefnum->text(), d.txtItemID->text(), d.txtAmount->text(), d.txtPno->text(),
                               d.txtInOut->text()}),
                  (QStringList{k.row.ref, k.row.item, k.row.amount, k.row.hosp, k.row.type}));
        // Nothing is locked for editing; the reader's code is open for typing, in the standard window
        // only for a new result.
        EXPECT_TRUE(d.cmdSave->isEnabled() && d.cmdSavePrint->isEnabled());
        // True for one of the six cases, the standard result 11. EMG result 5 is written too, yet
        // its reader can still be typed over.
        EXPECT_EQ(d.txtReaderId->isReadOnly(), k.kind == Kind::Standard && k.row.resultID != "NEW");
        if (k.kind == Kind::Standard) {
            EXPECT_EQ(d.txtRevenueid->text(), "NE");
            EXPECT_FALSE(d.txtInOut->isHidden());
            EXPECT_TRUE(d.cmdEdit->isHidden());
            EXPECT_TRUE(d.txtAudioID->isReadOnly() && d.txtAudiometrist->isReadOnly() && d.txtReader->isReadOnly());
        } else {
            EXPECT_TRUE(d.txtInOut->isHidden());
            EXPECT_FALSE(d.cmdEdit->isHidden());
        }
        // Without this the next case of the same kind would meet the window of this one. The
        // Window in w points to a deleted form from here on.
        closeResultWindows();
    }
}

// Asks each window for a result number that is in none of the result tables. The load finds no
// record, the opener reports that in one message, and the window must not stay loaded.
TEST_F(FindingsWindows, ANumberTheLoadCannotReadEndsTheOpenerWithItsError) {
    for (Kind k : {Kind::EMG, Kind::EEG, Kind::Standard}) {
        SCOPED_TRACE(nameOf(k));
        dialogs.clear();
        // One EMG row serves the three kinds, since open() picks the window by kind. 99 lies above
        // the numbers FindingsSql writes, which end at 11.
        EXPECT_FALSE(open(k, {"G13C", "H1", "5001", "AQUINO, BEA", "I", "MG", "701", "5500", "99"}));
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_TRUE(dialogs.prompts().first().contains("EOF")) << dialogs.prompts().first().toStdString();
    }
}

// Follows a new result from the Save button to the procedures called, their values in order, and
// the rows they leave. A charge already has its master row; for a cash assessment the save has to
// insert one first.
TEST_F(FindingsWindows, ANewResultIsSavedAgainstItsChargeOrCashAssessment) {
    const QString MasterInsertion = "Clinical_Area..spGeneric_MasterInsertion";
    const QString UpdateMaster = "Clinical_Area..spGeneric_UpdateMaster";
    const struct Case {
        Kind kind;
        Row row;
        QString detail;  // the window's detail procedure
        // The highest number FindingsSql writes is 11, in the standard table, so the next one is
        // 12 whatever the kind: the three windows share one run of numbers. The clean-up at the
        // end of each case is what lets the next case draw 12 again.
        QString number;  // the number drawn
    } cases[] = {
        {Kind::EMG, EMGCharge, "Clinical_Area..spGeneric_SaveEMGResult", "12"},
        {Kind::EMG, EMGCash, "Clinical_Area..spGeneric_SaveEMGResult", "12"},
        {Kind::EEG, EEGCharge, "Clinical_Area..spGeneric_SaveEEGResult", "12"},
        {Kind::EEG, EEGCash, "Clinical_Area..spGeneric_SaveEEGResult", "12"},
        {Kind::Standard, StandardCharge, "Clinical_Area..spGeneric_SaveStandardResult", "12"},
        {Kind::Standard, StandardCash, "Clinical_Area..spGeneric_SaveStandardResult", "12"},
    };
    // Taken once before the loop and compared after each clean-up, so a case cannot pass leftovers
    // on to the next.
    const Rows before = snapshot();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(nameOf(k.kind)) + " " + k.row.ref.toStdString());
        dialogs.clear();
        std::optional<Window> w = open(k.kind, k.row);
        ASSERT_TRUE(w);
        enter(*w, "d01", 2);
        // Started after the entry, so the reader and staff lookups are not recorded. It works on
        // an open window because the save takes its connection from the current user when it runs.
        testsupport::RecordingConnection& r = record();
        testsupport::pressEnter(w->design->cmdSave);
        EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
        EXPECT_EQ(dialogs.last().icon, ui::vbInformation);

        // UpdateMaster writes the result number into the master row, so for a cash patient it has
        // to come after the insertion that creates that row.
        const bool cash = k.row.type == "C";
        EXPECT_EQ(r.procedures(), cash ? (QStringList{k.detail, MasterInsertion, UpdateMaster})
                                       : (QStringList{k.detail, UpdateMaster}));
        // The detail procedure takes its values by position: seven fixed ones, then the findings,
        // then the interpretation. That makes 12 values for EMG and 9 for the other two.
        QStringList detail{k.number, k.row.ref, k.row.hosp, k.row.id, k.row.item, "D01", "A2"};
        for (std::size_t i = 0; i < w->findings.size(); ++i)
            detail << QStringLiteral("Finding %1: O'Hara\nnext line").arg(i + 1);
        detail << "Patient's study normal";
        EXPECT_EQ(r.values(k.detail), detail);
        EXPECT_EQ(r.values(UpdateMaster), (QStringList{k.row.ref, k.row.id, k.row.revenue, k.row.item, k.number}));
        if (cash) {
            const QStringList inserted = r.values(MasterInsertion);
            // The size is asserted before the list is cut. The two parts cover indexes 0 to 4 and
            // 6 to 12; the value at index 5 is left out of the comparison.
            ASSERT_EQ(inserted.size(), 13);
            EXPECT_EQ(inserted.mid(0, 5), (QStringList{k.row.hosp, k.row.id, k.row.item, k.row.amount, "1"}));
            EXPECT_EQ(inserted.mid(6), (QStringList{k.row.revenue, "W", "E100", "C", "", "D01", k.row.ref}));
            // The link from the assessment to its result is a statement of its own, not one of the
            // recorded procedures, so it is checked in the table.
            EXPECT_EQ(query(*c, "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = ?", {k.row.ref}),
                      (Rows{{k.number}}));
        }
        EXPECT_EQ(query(*c, "SELECT RevenueID, ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster "
                            "WHERE RefNum = ?",
                        {k.row.ref}),
                  (Rows{{k.row.revenue, k.number, "W"}}));
        // The EMG window stays open holding the written result's number; the others close.
        testsupport::flushDeletes();
        if (k.kind == Kind::EMG) {
            ASSERT_TRUE(frmEMGResult::loaded());
            EXPECT_EQ(frmEMGResult::get().txtResultID->text(), k.number);
        } else {
            EXPECT_FALSE(isLoaded(k.kind));
        }
        // Back to where it started for the next case.
        closeResultWindows();
        // This has to run before the update below. The update clears ResultID, after which the
        // inserted GC row would no longer match and would stay behind as a charge awaiting a
        // result.
        c->execute("DELETE FROM Clinical_Area..tbGenericMaster WHERE ResultID = 12 AND RefNum LIKE 'GC%'");
        c->execute("UPDATE Clinical_Area..tbGenericMaster SET ResultID = NULL, RecordStatus = 'X' WHERE ResultID = 12");
        c->execute("UPDATE Billing..tbCashAssessment SET GCResultID = NULL WHERE GCResultID = 12");
        for (const char* t : {"EMG", "EEG", "Standard"})
            c->execute(QStringLiteral("DELETE FROM Clinical_Area..tbGeneric%1Results WHERE ResultID = 12").arg(t));
        // Shows that the clean-up has put back what the save changed; if a save starts writing to
        // another place, that place belongs in snapshot() and in the statements above.
        EXPECT_EQ(snapshot(), before);
    }
}

// A second click on Save, coming while the result is saved, is one click too many: it is saved once, with
// one message.
TEST_F(FindingsWindows, ASecondClickWhileTheSaveRunsSavesNothingMore) {
    const struct Case {
        Kind kind;
        Row row;
        QString detail; // the window's detail procedure
    } cases[] = {
        {Kind::EMG, EMGCharge, "Clinical_Area..spGeneric_SaveEMGResult"},
        {Kind::EEG, EEGCharge, "Clinical_Area..spGeneric_SaveEEGResult"},
        {Kind::Standard, StandardCharge, "Clinical_Area..spGeneric_SaveStandardResult"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(nameOf(k.kind));
        dialogs.clear();
        std::optional<Window> w = open(k.kind, k.row);
        ASSERT_TRUE(w);
        enter(*w, "d01", 2);
        testsupport::RecordingConnection& r = record();
        // Queued before the direct click, so it is already waiting when the save begins. Either
        // something in the save handles events and delivers it halfway, or runEvents() delivers it
        // afterwards; both must end in one save.
        testsupport::queueClick(w->design->cmdSave);
        testsupport::click(w->design->cmdSave);
        testsupport::runEvents();
        EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
        // One save of a charge is these two procedures. A second save accepted by the EMG window,
        // which stays open, would add another detail call.
        EXPECT_EQ(r.procedures(), (QStringList{k.detail, "Clinical_Area..spGeneric_UpdateMaster"}));
        closeResultWindows();
    }
}

// Opens a written result and saves it without touching a box. What was read must go back under the
// same number, and the master rows must stay as they are.
TEST_F(FindingsWindows, AWrittenResultIsRewrittenUnderItsNumberAsItReadsBack) {
    const struct Case {
        Kind kind;
        Row row;
        // A whole query, not a table name; it is run before and after the save.
        const char* table;
    } cases[] = {{Kind::EMG, EMGWritten, "SELECT ResultID, Findings1, Findings2, Findings3, Findings4, Interpretation "
                                         "FROM Clinical_Area..tbGenericEMGResults WHERE ResultID = 5"},
                 {Kind::EEG, EEGWritten, "SELECT ResultID, Findings, Interpretation "
                                         "FROM Clinical_Area..tbGenericEEGResults WHERE ResultID = 10"},
                 {Kind::Standard, StandardWritten, "SELECT ResultID, Findings, Interpretation "
                                                   "FROM Clinical_Area..tbGenericStandardResults WHERE ResultID = 11"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(nameOf(k.kind));
        const Rows stored = query(*c, k.table);
        // Every column is read, so a change to any field of a master row fails the comparison
        // after the save.
        const Rows master = query(*c, "SELECT * FROM Clinical_Area..tbGenericMaster ORDER BY RefNum");
        std::optional<Window> w = open(k.kind, k.row);
        ASSERT_TRUE(w);
        testsupport::RecordingConnection& r = record();
        testsupport::click(w->design->cmdSave);
        // The detail procedure alone: the result has its number already, and its master row is
        // marked written, so neither a new number nor an update of the master is called for.
        EXPECT_EQ(r.procedures().size(), 1);
        EXPECT_EQ(r.calls.front().values.front().toString(), k.row.resultID);
        // Apostrophes and line breaks go back as they were read.
        EXPECT_EQ(query(*c, k.table), stored);
        EXPECT_EQ(query(*c, "SELECT * FROM Clinical_Area..tbGenericMaster ORDER BY RefNum"), master);
        closeResultWindows();
    }
}

// The EMG window stays open after Save, so the number it took must turn the next save into a
// rewrite. A cash patient is used because a save that still took itself for new would insert a
// second master row.
TEST_F(FindingsWindows, ASecondEMGSaveRewritesTheResultOfTheFirst) {
    std::optional<Window> w = open(Kind::EMG, EMGCash);
    ASSERT_TRUE(w);
    enter(*w, "D01", 1);
    testsupport::click(w->design->cmdSave);
    EXPECT_EQ(w->design->txtResultID->text(), "12");
    w->interpretation->setPlainText("CORRECTED: mild carpal tunnel");
    // Called after the first save, so the recording holds the second one alone: a single detail
    // call, with no insertion and no update.
    testsupport::RecordingConnection& r = record();
    testsupport::click(w->design->cmdSave);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved.", "Result Successfully saved."}));
    EXPECT_EQ(r.procedures(), (QStringList{"Clinical_Area..spGeneric_SaveEMGResult"}));
    // One row is expected, which also shows that the second save inserted no further charge for
    // GC510.
    EXPECT_EQ(query(*c, "SELECT ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'GC510'"),
              (Rows{{"12", "W"}}));
    EXPECT_EQ(query(*c, "SELECT ResultID, Interpretation FROM Clinical_Area..tbGenericEMGResults WHERE RefNum = 'GC510'"),
              (Rows{{"12", "CORRECTED: mild carpal tunnel"}}));
    // Close afterwards closes without a further save.
    testsupport::pressEsc(w->widget);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmEMGResult::loaded());
    EXPECT_EQ(r.procedures().size(), 1);
}

// Makes each statement of a save fail in turn and expects the whole save to be rolled back. With
// three charge cases of 3 statements and three cash cases of 6, that is 27 failed saves.
TEST_F(FindingsWindows, AFailureAtAnyStatementOfASaveLeavesTheDatabaseAsItWas) {
    const struct Case {
        Kind kind;
        Row row;
    } cases[] = {{Kind::EMG, EMGCharge}, {Kind::EMG, EMGCash},         {Kind::EEG, EEGCharge},
                 {Kind::EEG, EEGCash},   {Kind::Standard, StandardCharge}, {Kind::Standard, StandardCash}};
    const Rows before = snapshot();
    for (const Case& k : cases) {
        std::optional<Window> w = open(k.kind, k.row);
        ASSERT_TRUE(w);
        // Typed once per case, ahead of the inner loop: the window must keep its contents after a
        // failed save, so that the user can try again.
        enter(*w, "D01", 1);
        // Number, detail, then for a cash patient the server date, insertion and link, then the update.
        const int statements = k.row.type == "C" ? 6 : 3;
        for (int failAt = 0; failAt < statements; ++failAt) {
            SCOPED_TRACE(std::string(nameOf(k.kind)) + " " + k.row.ref.toStdString() + " statement " +
                         std::to_string(failAt));
            dialogs.clear();
            // A new recorder for each pass starts its count at zero, so failAt means the same
            // statement each time: 0 is the drawing of the number and, for cash, 4 is the link to
            // the assessment.
            testsupport::RecordingConnection& r = record();
            r.failAt = failAt;
            testsupport::click(w->design->cmdSave);
            ASSERT_EQ(dialogs.prompts().size(), 1);
            EXPECT_TRUE(dialogs.prompts().first().startsWith("Injected failure")) << dialogs.prompts().first().toStdString();
            // An open transaction here would mean the error left the save without a rollback, and
            // the next pass would start inside it.
            EXPECT_EQ(c->TransactionLevel(), 0);
            EXPECT_EQ(snapshot(), before);
            // Flushed before the check, so a window that had closed itself with a deferred delete
            // would be found missing.
            testsupport::flushDeletes();
            EXPECT_TRUE(isLoaded(k.kind));
            // A number kept from the failed save would make the next pass a rewrite, with fewer
            // statements than the loop counts on.
            EXPECT_EQ(w->design->txtResultID->text(), "NEW");
        }
        closeResultWindows();
    }
}

TEST_F(FindingsWindows, TheStandardWindowStaysOpenOnEscAndTakesItsStaffFromTheList) {
    std::optional<Window> w = open(Kind::Standard, StandardCharge);
    ASSERT_TRUE(w);
    // The staff box is read-only, so the keys leave it empty; the code can come from the list
    // alone.
    testsupport::type(w->design->txtAudioID, "A9");
    EXPECT_EQ(w->design->txtAudioID->text(), "");
    testsupport::pressEnter(w->design->txtAudioID);
    // Enter on the untouched grid takes the row it starts on, A1, and puts the panel away.
    testsupport::pressEnter(w->design->grdAudio);
    EXPECT_EQ(w->design->txtAudioID->text(), "A1");
    EXPECT_FALSE(w->design->Picture1->isVisible());
    // Esc reaches the window with the panel already hidden, so this tests the window itself and
    // not the closing of the list.
    testsupport::pressEsc(w->widget);
    testsupport::flushDeletes();
    EXPECT_TRUE(frmStandardResult::loaded());
    // The EEG window's Close is its cancel button.
    std::optional<Window> eeg = open(Kind::EEG, EEGCharge);
    ASSERT_TRUE(eeg);
    testsupport::pressEsc(eeg->widget);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmEEGResult::loaded());
}

// Save and Print saves first and then shows the report in a modal viewer. The test looks at the
// report while that viewer is open and prints it to a PDF to read its text.
TEST_F(FindingsWindows, SavePrintShowsEachResultsReport) {
    const QString hospital = "St. Anne General Hospital", address = "12 Rizal Avenue, Quezon City";
    const struct Case {
        Kind kind;
        Row row;
        QString caption;
        // The report's parameters in its own order, which differs: EMG and EEG begin with the
        // number and the date, the standard report begins with the hospital and ends with the
        // number.
        QStringList values;
        // Pieces looked for anywhere in the text, in no order. The EMG report puts the box number
        // before a finding, so the stored "4. Grip weak" is expected as "4. 4. Grip weak".
        QStringList printed;
    } cases[] = {
        // A written EMG result prints the report date it carries.
        {Kind::EMG, EMGWritten, "EMG - Exam Result", {"5", "11/29/2026", hospital, address},
         {hospital, address, "EMG", "SCREENING RESULTS", "BAUTISTA, CARLO DIAZ", "H2", "6001B", "EMG UPPER", "G09C",
          "1. NORMAL MEDIAN NERVE", "2. O'NEIL SIGN ABSENT SEE NOTES", "4. 4. Grip weak, patient's own account",
          "INTERPRETATION: NORMAL STUDY", "DR. TAN, GRACE", "SANTOS, MARIA", "Verified Date: 11/29/2026"}},
        {Kind::EEG, EEGCash, "EEG - Exam Result", {"12", today(), hospital, address},
         {hospital, "ELECTROENCEPHALOGRAPHY LABORATORY", "CRUZ, DINA ESPIRITU", "7001B", "EEG ROUTINE", "GC511",
          "Finding 1: O'Hara", "next line", "Patient's study normal", "DR. RAMOS, LUIS", "LIM, ROSA",
          "Verified Date: " + today()}},
        // The EEG result above took 12.
        {Kind::Standard, StandardCharge, "Result", {hospital, address, "13"},
         {hospital, "NEURO EVALUATION", "AQUINO, BEA CORTEZ", "5001", "G12C", "Finding 1: O'Hara",
          "Patient's study normal", "DR. RAMOS, LUIS", "LIM, ROSA", "Prepared By",
          "Verified Date: " + today()}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(nameOf(k.kind));
        dialogs.clear();
        std::optional<Window> w = open(k.kind, k.row);
        ASSERT_TRUE(w);
        // Written results are saved as loaded, so the EMG case prints its stored text and date.
        if (k.row.resultID == "NEW")
            enter(*w, "D01", 2);
        QTemporaryDir dir;
        QStringList values;
        QString caption, text;
        // Has to be set before the click, which does not return until the viewer closes. The
        // lambda fills the locals by reference, and they outlive the click.
        dialogs.onModal([&](QWidget* viewer) {
            caption = viewer->windowTitle();
            for (const auto& f : Module1.CurrentReport->ParameterFields())
                values << f.CurrentValue().toString();
            const QString pdf = dir.filePath("result.pdf");
            Module1.CurrentReport->Build()->WritePdf(pdf);
            // simplified() turns each run of white space into one space, so the stored line break
            // in O'NEIL SIGN ABSENT / SEE NOTES is matched by a plain space in the expected text.
            text = reporttest::pdfText(pdf).simplified();
        });
        testsupport::click(w->design->cmdSavePrint);
        EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
        EXPECT_EQ(caption, k.caption);
        EXPECT_EQ(values, k.values);
        for (const QString& expected : k.printed)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin: " << text.toStdString();
        testsupport::flushDeletes();
        // True for EMG as well: it stays open after Save but closes after Save and Print.
        EXPECT_FALSE(isLoaded(k.kind));
        closeResultWindows();
    }
}

// Two threads save 150 results each on connections of their own, one as EMG and one as standard.
// Both draw from the same run of numbers, so a draw that was not kept apart from the other
// thread's would give one number twice.
TEST(FindingsResultNumbers, EMGAndStandardSavesOnTwoConnectionsNeverShareANumber) {
    QTemporaryDir dir;
    // Adds charges P1 to P300, the first 150 under MG and the rest under NE. The leading semicolon
    // ends the last statement of ListSql before the new one starts.
    const QString file = coretest::hospitalFile(
        QDir(dir.path()), restest::ListSql + R"SQL(;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, RevenueID, ItemID, Quantity, RefNum, Amount, PatientType, RecordStatus)
SELECT 'H1', '5001', CASE WHEN i <= 150 THEN 'MG' ELSE 'NE' END, '701', 1, 'P' || i, 900, 'I', 'X' FROM n)SQL");
    auto work = [&file](results::FindingsKind kind, const QString& revenue, int first, QStringList* numbers) {
        // Opened inside the thread, so no connection is shared; the file is the one thing the two
        // have in common.
        std::unique_ptr<db::Connection> conn = db::Connection::open(file);
        for (int i = first; i < first + 150; ++i) {
            results::ResultTransaction t;
            t.ResultID = "NEW";
            t.RefNum = QStringLiteral("P%1").arg(i);
            t.HospNum = "H1";
            t.IdNum = "5001";
            t.ItemID = "701";
            t.Amount = "900";
            t.PatientType = "I";
            t.RevenueID = revenue;
            t.UserID = "E100";
            results::FindingsDetail d;
            d.RefNum = t.RefNum;
            // As many findings as the window of that kind has boxes: four for EMG, one for
            // standard.
            d.Findings = QStringList(kind == results::FindingsKind::EMG ? 4 : 1, "NORMAL");
            *numbers << results::SaveResult(
                *conn, t,
                kind == results::FindingsKind::EMG ? results::FirstResultID::Zero : results::FirstResultID::One,
                [&d, kind](db::Connection& cn, const QString& id) { results::SaveFindingsDetail(cn, kind, id, d); });
        }
    };
    // Each thread appends to a list of its own, so no lock is needed; the lists are read after
    // both joins.
    QStringList a, b;
    std::thread emg(work, results::FindingsKind::EMG, "MG", 1, &a);
    std::thread standard(work, results::FindingsKind::Standard, "NE", 151, &b);
    emg.join();
    standard.join();
    QStringList all = a + b;
    all.removeDuplicates();
    // 150 and 150 numbers, so fewer than 300 after removing duplicates would mean a number was
    // given twice.
    EXPECT_EQ(all.size(), 300);
    std::unique_ptr<db::Connection> check = db::Connection::open(file);
    // The same question put to the stored rows: 300 written charges carrying 300 different
    // numbers.
    EXPECT_EQ(query(*check, "SELECT COUNT(DISTINCT ResultID), COUNT(*) FROM Clinical_Area..tbGenericMaster "
                            "WHERE RefNum LIKE 'P%' AND RecordStatus = 'W'"),
              (Rows{{"300", "300"}}));
    // Joins on number, reference and revenue together, so a detail row counts only if it belongs
    // to the charge that carries its number.
    EXPECT_EQ(query(*check, "SELECT (SELECT COUNT(*) FROM Clinical_Area..tbGenericEMGResults r JOIN Clinical_Area..tbGenericMaster g "
                            "ON g.ResultID = r.ResultID AND g.RefNum = r.RefNum AND g.RevenueID = 'MG'), "
                            "(SELECT COUNT(*) FROM Clinical_Area..tbGenericStandardResults r JOIN Clinical_Area..tbGenericMaster g "
                            "ON g.ResultID = r.ResultID AND g.RefNum = r.RefNum AND g.RevenueID = 'NE')"),
              (Rows{{"150", "150"}}));
}

// Goes in through the list and not through open(), so the window here is chosen from the row's own
// revenue code, MG.
TEST_F(FindingsWindows, TheResultListOpensTheEMGWindowForAnEMGRow) {
    frmResultEntry::ShowMode("Inquiry");
    frmResultEntry& list = frmResultEntry::get();
    // The search starts at row 1, so 0 is left to mean that the reference was not found; the
    // assertion below stops the test before it clicks there.
    int row = 0;
    for (int r = 1; r < list.mfgrdPatient->Rows(); ++r)
        if (list.mfgrdPatient->TextMatrix(r, results::colRefNum) == "G09C")
            row = r;
    ASSERT_GT(row, 0);
    testsupport::dblClickCell(list.mfgrdPatient, row, 0);
    ASSERT_TRUE(frmEMGResult::loaded());
    frmEMGResult& w = frmEMGResult::get();
    EXPECT_EQ((QStringList{w.txtRefnum->text(), w.txtResultID->text(), w.txtItemID->text(), w.txtLastName->text()}),
              (QStringList{"G09C", "5", "701", "BAUTISTA"}));
    EXPECT_EQ(w.txtFindings1->toPlainText(), "NORMAL MEDIAN NERVE");
    EXPECT_TRUE(w.isVisible());
}
