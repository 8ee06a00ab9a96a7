/*
 * Exercises the result entry list and the ear care result window against a test hospital database,
 * as a user would, by clicks and keystrokes, then checks prompts, screen contents and stored rows.
 * Tests share one fixture: it seeds the database, lists patients in Entry or Inquiry mode, selects
 * a row and dispatches it to the result window. The selection travels through the global Module1
 * and the main window's current patient, so those are checked as well. Message boxes are scripted,
 * so an answer or a modal callback has to be set before the click that needs it. A listed row
 * stays as it was read until the next search, and many of the cases rest on that.
 */
#include "core/modFunctions.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultsFixture.h"
#include "results/ui/ResultDispatch.h"
#include "results/ui/frmEarCareResult.h"
#include "results/ui/frmResultEntry.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::query;
using testsupport::Rows;

namespace {

// Written ear-care results: H2's rescreening (result 3: first test REFER on the right, PASS on the left,
// no second right ear) and an EEG row whose result was never stored (7).
const char* WrittenSql = R"SQL(
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, PatientType, ResultID, RecordStatus) VALUES
 ('H2', '6001B', '2026-11-28 08:00:00', 'HC', '847', 1, 'G07C', 700, 'E100', 'O', 3, 'W'),
 ('H3', '7001B', '2026-11-27 08:00:00', 'EG', '601', 1, 'GC499', 3500, 'E100', 'C', 7, 'W');
INSERT INTO Clinical_Area..tbGenericOAEResults (ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID,
  FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar, Comments, VerifiedDate) VALUES
 (3, 'G07C', 'H2', '6001B', '847', 'D02', 'A1', 0, NULL, 1, 1, 'REFER RIGHT; O''NEIL CLINIC', '2026-11-28 15:00:00');
)SQL";

// Runs pdftotext with "-" as its output, so the text arrives on standard output. simplified()
// turns each run of spaces and line breaks into one space, which lets a test look for neighbouring
// columns such as "PASS REFER", but line structure is lost. If the program cannot be started, the
// result is an empty string.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Gives each test its own hospital, scripted message boxes and the steps for reaching the result
// window. The usual order is open(), then pickStaff() for a new result or Edit for a written one,
// then Save.
class ResultWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        // The written results are added to the hospital's own rows, so Inquiry mode has G07C and
        // GC499 to list.
        c = restest::openHospital(WrittenSql);
        Module1.CodeSearch->SearchMode = true;
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        frmGenMain::get(); // holds the selected patient
    }
    void TearDown() override {
        coretest::closeEverything();
        // The folder is program-wide state, so it is cleared rather than left set for the next
        // test.
        report::setProgramFolder({});
    }

    // With the list already on screen, this brings it forward without searching again. The rows
    // and caption of the earlier search remain, even if mode differs.
    frmResultEntry& list(const QString& mode) {
        frmResultEntry::ShowMode(mode);
        return frmResultEntry::get();
    }
    // Starts at 1 because row 0 holds the headings, and returns the first match, so it cannot tell
    // two rows of one reference apart. ADD_FAILURE marks the test failed without stopping it,
    // hence the fallback to row 1.
    int rowOf(frmResultEntry& w, const QString& ref) {
        for (int r = 1; r < w.mfgrdPatient->Rows(); ++r)
            if (w.mfgrdPatient->TextMatrix(r, results::colRefNum) == ref)
                return r;
        ADD_FAILURE() << "not listed: " << ref.toStdString();
        return 1;
    }
    // Selects the row of that reference in the list of that mode; the window it opened.
    frmEarCareResult& open(const QString& mode, const QString& ref) {
        // Since list() does not repeat the search, a row can be opened here after its charge has
        // changed in the database.
        frmResultEntry& w = list(mode);
        testsupport::clickCell(w.mfgrdPatient, rowOf(w, ref), 0);
        testsupport::click(w.cmdProcess);
        EXPECT_TRUE(frmEarCareResult::loaded());
        return frmEarCareResult::get();
    }
    // Picks the reader by code and the audiometrist from the list, by keyboard.
    void pickStaff(frmEarCareResult& w, const QString& doctor, int staffRow) {
        // The "\r" is the Enter key that makes the window look up the code.
        testsupport::type(w.txtReaderId, doctor + "\r");
        // Enter in the audiometrist box shows the Picture1 panel with the staff grid, and the
        // click on a row fills in the code and name. Row 1 is SANTOS, MARIA and row 2 is LIM,
        // ROSA.
        testsupport::pressEnter(w.txtAudioID);
        EXPECT_TRUE(w.Picture1->isVisible());
        testsupport::clickCell(w.grdAudio, staffRow, 1);
    }
    // Ordered by ResultID, so back() is the result saved last when new numbers are the highest.
    // The four ear columns are at positions 7 to 10, which the keyboard test cuts out with mid(7,
    // 4).
    Rows oaeRows() {
        return query(*c, "SELECT ResultID, RefNum, HospNum, IDNum, ItemID, ReadersID, AudiometristID, FirstRightEar, "
                         "SecondRightEar, FirstLeftEar, SecondLeftEar, Comments FROM Clinical_Area..tbGenericOAEResults "
                         "ORDER BY ResultID");
    }
    // Taken before and after a refused save, two of these snapshots must be equal.
    Rows masterRows() {
        return query(*c, "SELECT RefNum, ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster ORDER BY RefNum");
    }

    // Collects the prompts shown, in order, until clear() is called, so a test that saves more
    // than once clears it in between or expects the whole sequence.
    testsupport::ScriptedDialogs dialogs;
    // Replaced by each SetUp(), including the one a test calls by hand for a fresh hospital.
    std::shared_ptr<db::Connection> c;
};

} // namespace

TEST_F(ResultWindows, TheEntryListShowsItsRowsTitlesAndFilters) {
    frmResultEntry& w = list("Entry");
    EXPECT_EQ(w.Caption(), "Result Entry - Select Patient");
    EXPECT_TRUE(w.mfgrdPatient->isVisible());
    EXPECT_TRUE(w.cmdProcess->isEnabled());
    // Row 0 is the headings, followed by the three charges awaiting a result in order of patient
    // name. The rows already written, G07C and GC499, are left out in Entry mode.
    EXPECT_EQ(testsupport::gridRows(w.mfgrdPatient),
              (std::vector<QStringList>{
                  {"Patient Name", "FisrtName", "Middle Name", "Revenue ID", "Description", "Transaction Date",
                   "Item ID", "Quantity", "Type", "Hospital No.", "ID No.", "User ID", "Ref No.", "Ref No.", "Amount"},
                  {"AQUINO,  BEA  CORTEZ", "BEA", "CORTEZ", "HC", "OAE TEST", "2026-12-01 09:30:00", "846", "1", "I",
                   "H1", "5001", "E100", "G10C", "", "900"},
                  {"BAUTISTA,  CARLO  DIAZ", "CARLO", "DIAZ", "EG", "EEG ROUTINE", "2026-12-02 10:15:00", "601", "1",
                   "O", "H2", "6001B", "E100", "G11C", "", "3500"},
                  {"CRUZ,  DINA  ESPIRITU", "DINA", "ESPIRITU", "HC", "OAE RESCREENING", "2026-12-03 11:10:00",
                   "847", "1", "C", "H3", "7001B", "E300", "GC500", "", "700.5"}}));
    for (int col = 0; col < results::ListColumnCount; ++col)
        EXPECT_EQ(w.mfgrdPatient->ColWidth(col), results::PatientGridWidths[col]) << col;
    EXPECT_EQ(w.mfgrdPatient->ColAlignment(results::colRevenueID), ui::flexAlignCenterCenter);
    EXPECT_EQ(w.cboSearchBy->currentText(), "Admission No.");
    EXPECT_EQ(w.cboSearchBy->count(), 4);
    EXPECT_EQ(w.cmbRevenues->count(), 4);
    // An index of -1 means that no revenue is chosen when the list opens.
    EXPECT_EQ(w.cmbRevenues->currentIndex(), -1);

    // Hospital number H2, then Refresh: the text goes, the kind stays.
    w.cboSearchBy->setCurrentIndex(3);
    // Setting the index from code does not send Qt's activated signal, so the handler is called
    // directly. Index 3 gives search kind "4", as checked below.
    w.cboSearchBy_Click();
    testsupport::type(w.txtTextSearch, "H9\r");
    // One row means the headings alone: nothing matches H9.
    EXPECT_EQ(w.mfgrdPatient->Rows(), 1);
    // Two backspaces remove "H9" before the new text. The number is typed in lower case and still
    // finds H2, whose G07C is not listed because its result is written.
    testsupport::type(w.txtTextSearch, "\b\bh2\r");
    EXPECT_EQ(testsupport::cell(w.mfgrdPatient, 1, results::colRefNum), "G11C");
    testsupport::click(w.cmdRefresh);
    EXPECT_EQ(w.txtTextSearch->text(), "");
    EXPECT_EQ(w.SearchKind(), "4");
    EXPECT_EQ(w.mfgrdPatient->Rows(), 4);
}

TEST_F(ResultWindows, ShownAgainInAnotherModeTheListComesToTheFrontUntilTheNextSearch) {
    frmResultEntry& w = list("Entry");
    frmResultEntry::ShowMode("Inquiry");
    // The mode changes on the same window object; no second list is made.
    EXPECT_EQ(&frmResultEntry::get(), &w);
    EXPECT_EQ(w.Caption(), "Result Entry - Select Patient");
    EXPECT_EQ(w.mfgrdPatient->Rows(), 4);
    // Refresh runs a new search, and this is where the switched mode takes effect on the rows.
    testsupport::click(w.cmdRefresh);
    QStringList refs;
    for (int r = 1; r < w.mfgrdPatient->Rows(); ++r)
        refs << w.mfgrdPatient->TextMatrix(r, results::colRefNum) + "/" +
                    w.mfgrdPatient->TextMatrix(r, results::colResultID);
    // Sorted so that the check covers which results are listed, not the order in which the list
    // shows them.
    refs.sort();
    EXPECT_EQ(refs, (QStringList{"G07C/3", "G08C/4", "G09C/5", "GC499/7"}));
}

TEST_F(ResultWindows, AfterTheModeIsSwitchedTheRowsShownOpenAsTheyWereListed) {
    // Ctrl+I over rows awaiting a result, and Ctrl+R over written results, before any new search.
    const struct {
        // Each case lists in one mode, switches to the other and opens a row still on screen. The
        // expected result number, inquiry flag and master row follow the mode it was listed in,
        // not the one switched to.
        const char *listed, *switchedTo, *ref, *resultID;
        bool inquiry;
        Rows master; // the row's master rows after its save
    } cases[] = {{"Entry", "Inquiry", "G10C", "NEW", false, {{"G10C", "8", "W"}}},
                 {"Inquiry", "Entry", "G07C", "3", true, {{"G07C", "3", "W"}}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ref);
        // The first case ends with a refresh in Inquiry mode, which is the mode the second case
        // lists in, so the window left open already shows the right rows.
        frmResultEntry& w = list(k.listed);
        if (QLatin1String(k.switchedTo) == QLatin1String("Inquiry"))
            frmGenMain::get().mnuResultInquiry_Click();
        else
            frmGenMain::get().mnuResultEntry_Click();
        // The menu command alone leaves the caption as it was, because no search has run yet.
        EXPECT_EQ(w.Caption(), QString("Result %1 - Select Patient").arg(k.listed));
        frmEarCareResult& r = open(k.switchedTo, k.ref);
        EXPECT_EQ(Module1.ResultInquiryMode, k.inquiry);
        EXPECT_EQ(r.txtResultID->text(), k.resultID);
        // A written result opens locked and needs Edit before it can be saved. A new one opens
        // ready for entry but needs a reader and an audiometrist.
        if (k.inquiry)
            testsupport::click(r.cmdEdit);
        else
            pickStaff(r, "D01", 1);
        testsupport::click(r.cmdSave);
        EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
        dialogs.clear();
        EXPECT_EQ(query(*c, "SELECT RefNum, ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster "
                            "WHERE RefNum = ?", {QString(k.ref)}),
                  k.master);
        // The next search lists in the mode switched to, and the caption says so.
        testsupport::click(w.cmdRefresh);
        EXPECT_EQ(w.Caption(), QString("Result %1 - Select Patient").arg(k.switchedTo));
        // Lets the closed result window really go before the next case opens its own.
        testsupport::flushDeletes();
    }
    // Result 3 was saved over its own row and result 8 added one, so the two numbers have two rows
    // between them.
    EXPECT_EQ(query(*c, "SELECT COUNT(*) FROM Clinical_Area..tbGenericOAEResults WHERE ResultID IN (3, 8)"),
              (Rows{{"2"}}));
}

TEST_F(ResultWindows, APaidCashAssessmentListedOnceTakesOneResult) {
    // The list stays on screen after a save; the row is picked again, or the assessment is revoked meanwhile.
    const struct {
        // An empty meanwhile runs no SQL. The first case saves a result from the listed row
        // beforehand; the second changes the assessment behind the list's back.
        const char* name;
        bool savedBefore;
        const char* meanwhile;
        QString refused;
    } cases[] = {{"saved in an earlier showing", true, "", results::AlreadyResulted},
                 {"revoked after it was listed", false,
                  "UPDATE Billing..tbCashAssessment SET RecordStatus = '0' WHERE RefNum = 'GC500'",
                  results::AssessmentRevoked}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // k is a reference into the array, so its address equals the array's start in the first
        // case only. The dialogs object is not renewed by these calls, which is why its prompts
        // are cleared further down.
        if (&k != cases) { // a fresh hospital for each case
            TearDown();
            SetUp();
        }
        // Lists GC500 before the earlier save or the revocation, so the row opened later is out of
        // date.
        list("Entry");
        if (k.savedBefore) {
            frmEarCareResult& first = open("Entry", "GC500");
            pickStaff(first, "D01", 1);
            testsupport::click(first.cmdSave);
            testsupport::flushDeletes();
        }
        if (*k.meanwhile)
            c->execute(k.meanwhile);
        // Taken after the earlier save or the revocation and just before the refused attempt, so
        // any difference afterwards comes from that attempt.
        const Rows master = masterRows(), oae = oaeRows();
        const Rows link = query(*c, "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC500'");
        dialogs.clear();
        frmEarCareResult& again = open("Entry", "GC500");
        // Uses another reader and audiometrist than the first save, so an attempt that overwrote
        // the stored result would show in oaeRows().
        pickStaff(again, "D02", 2);
        testsupport::click(again.cmdSave);
        EXPECT_EQ(dialogs.prompts(), (QStringList{k.refused}));
        // After a refusal the window stays open with what was typed.
        EXPECT_TRUE(frmEarCareResult::loaded());
        EXPECT_EQ(masterRows(), master);
        EXPECT_EQ(oaeRows(), oae);
        EXPECT_EQ(query(*c, "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC500'"), link);
    }
}

TEST_F(ResultWindows, EachRowOfASlipAssessingAnExaminationTwiceIsResultedOnItsOwnLine) {
    c->execute(restest::TwoLineSlipSql);
    frmResultEntry& w = list("Entry");
    // Opens the slip's row of that amount, as listed (the list is not searched again in between).
    auto openLine = [&](const QString& amount) -> frmEarCareResult& {
        // Both rows carry GC700, so the amount is needed to tell them apart and rowOf() would not
        // do. Row 0, the headings, stands for not found.
        int row = 0;
        for (int r = 1; r < w.mfgrdPatient->Rows(); ++r)
            if (w.mfgrdPatient->TextMatrix(r, results::colRefNum) == "GC700" &&
                w.mfgrdPatient->TextMatrix(r, results::colAmount) == amount)
                row = r;
        EXPECT_GT(row, 0) << "not listed: " << amount.toStdString();
        testsupport::clickCell(w.mfgrdPatient, row, 0);
        testsupport::click(w.cmdProcess);
        EXPECT_TRUE(frmEarCareResult::loaded());
        return frmEarCareResult::get();
    };
    auto saveOn = [&](frmEarCareResult& r) {
        pickStaff(r, "D01", 1);
        testsupport::click(r.cmdSave);
        testsupport::flushDeletes();
    };
    // Ordered by TransNum, which puts the 900 line first whichever line is resulted first. An
    // empty GCResultID is a line still without a result.
    auto lines = [this] {
        return query(*c, "SELECT Amount, GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC700' ORDER BY TransNum");
    };

    // The second row first: its own line (two of the examination, 1,800.00) takes the result.
    saveOn(openLine("1800"));
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    EXPECT_EQ(lines(), (Rows{{"900", ""}, {"1800", "8"}}));

    // That row opened again is refused, and the first line is left for its own row.
    dialogs.clear();
    saveOn(openLine("1800"));
    EXPECT_EQ(dialogs.prompts(), (QStringList{results::AlreadyResulted}));
    EXPECT_EQ(lines(), (Rows{{"900", ""}, {"1800", "8"}}));

    // The first row, after the second was resulted, is resulted on the first line.
    dialogs.clear();
    dialogs.answer(ui::vbYes); // the refused window still holds the typing
    saveOn(openLine("900"));
    // The refused window is still open, so selecting another row asks about the unsaved typing
    // before the new row can be loaded and saved.
    EXPECT_EQ(dialogs.prompts(), (QStringList{results::DiscardUnsavedResult, "Result Successfully saved."}));
    EXPECT_EQ(lines(), (Rows{{"900", "9"}, {"1800", "8"}}));
    // Ordered by result number, the 1800 row comes first because it was saved first, as 8; the 900
    // row follows as 9.
    EXPECT_EQ(query(*c, "SELECT Amount, ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster "
                        "WHERE RefNum = 'GC700' ORDER BY ResultID"),
              (Rows{{"1800", "8", "W"}, {"900", "9", "W"}}));
    EXPECT_EQ(query(*c, "SELECT ResultID, RefNum FROM Clinical_Area..tbGenericOAEResults WHERE RefNum = 'GC700' "
                        "ORDER BY ResultID"),
              (Rows{{"8", "GC700"}, {"9", "GC700"}}));
    testsupport::click(w.cmdRefresh);
    // The headings and three charges make four rows, so both GC700 rows have left the list.
    EXPECT_EQ(w.mfgrdPatient->Rows(), 4); // G10C, G11C and GC500 still await theirs
}

TEST_F(ResultWindows, WithoutAWorkingRevenueTheListRefusesAtActivation) {
    Module1.MasterTable.clear();
    // Calls ShowMode directly because list() would go on to fetch a window that is expected to be
    // gone.
    frmResultEntry::ShowMode("Entry");
    EXPECT_EQ(dialogs.prompts(), (QStringList{"No Deparment Selected."}));
    EXPECT_EQ(dialogs.last().title, "");
    // The refused window counts as unloaded once its pending deletion has run.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmResultEntry::loaded());
}

TEST_F(ResultWindows, AnEmptyListSelectsNothing) {
    frmResultEntry& w = list("Entry");
    testsupport::type(w.txtTextSearch, "NOBODY\r");
    EXPECT_EQ(w.mfgrdPatient->Rows(), 1);
    // With the headings alone, neither Select nor a double click on row 0 opens a window, and no
    // message is shown.
    testsupport::click(w.cmdProcess);
    testsupport::dblClickCell(w.mfgrdPatient, 0, 0);
    EXPECT_FALSE(frmEarCareResult::loaded());
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(ResultWindows, ADispatchedRowOpensTheEarCareWindowForItsPatient) {
    // Preset to a wrong class so that the "B" below shows the value was replaced for this patient.
    Module1.RoomClassID = "W"; // an earlier patient's
    frmEarCareResult& w = open("Entry", "G10C");
    EXPECT_EQ(Module1.RoomClassID, "B");
    EXPECT_EQ(Module1.ResultDeptCode, "HC");
    EXPECT_EQ(Module1.ResultItemID, "846");
    EXPECT_EQ(Module1.ResultAmount, "900");
    EXPECT_FALSE(Module1.ResultInquiryMode);
    // "NEW" takes the place of a result number until the first save assigns one.
    EXPECT_EQ(Module1.SelectedResultID, "NEW");
    EXPECT_EQ(frmGenMain::get().Patient().HospNum, "H1");
    EXPECT_EQ(frmGenMain::get().Patient().PatientType, "I");
    EXPECT_EQ(w.Caption(), "Ear Care Result Entry");
    EXPECT_EQ((QStringList{w.txtRefnum->text(), w.txtResultID->text(), w.txtItemID->text(), w.txtAmount->text()}),
              (QStringList{"G10C", "NEW", "846", "900"}));
    EXPECT_EQ((QStringList{w.txtLastName->text(), w.txtFirstName->text(), w.txtId->text(), w.txtPno->text(),
                           w.txtRoom->text(), w.txtCompanyName->text(), w.txtDob->text(), w.txtInOut->text()}),
              (QStringList{"AQUINO", "BEA", "5001", "H1", "R201", "ACME HEALTH", "02/14/1980", "I"}));
    // A new result starts with today's date without a time, while a written one shows its stored
    // time too.
    EXPECT_EQ(w.txtPicker->text(), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_FALSE(w.optSecondTest->isEnabled());
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    // Options 1 and 3 are PASS and 2 and 4 are REFER, for the first and second test of an ear. A
    // new result therefore starts as PASS throughout.
    EXPECT_TRUE(w.optRight1->isChecked() && w.optLeft1->isChecked() && w.optRight3->isChecked() &&
                w.optLeft3->isChecked());
    // The verified date follows the picker.
    w.dtpVerifiedDate->userPick(QDate(2026, 12, 10));
    EXPECT_EQ(w.txtPicker->text(), "12/10/2026");
}

TEST_F(ResultWindows, ANewResultIsEnteredByKeyboardAndSaved) {
    frmEarCareResult& w = open("Entry", "G10C");
    // The code is typed in lower case and comes back as "D01" along with the doctor's name.
    pickStaff(w, "d01", 2);
    EXPECT_EQ(w.txtReaderId->text(), "D01");
    EXPECT_EQ(w.txtReader->text(), "DR. RAMOS,LUIS GARCIA");
    EXPECT_EQ(w.txtAudioID->text(), "A2");
    EXPECT_EQ(w.txtAudiometrist->text(), "LIM, ROSA");
    EXPECT_FALSE(w.Picture1->isVisible());
    // REFER on the right in the first test is stored as 0, and the untouched ears stay at 1,
    // giving 0, 1, 1, 1 in the saved row.
    w.optRight2->click();
    // The apostrophe has to reach the table unchanged and not end the SQL text early.
    testsupport::type(w.txtComment, "REFER RIGHT EAR; mother's request");
    testsupport::pressEnter(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "");
    // The window closes on saving but is deleted later, so pending deletions must run before
    // loaded() is checked.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmEarCareResult::loaded());
    EXPECT_EQ(oaeRows().back(), (QStringList{"8", "G10C", "H1", "5001", "846", "D01", "A2", "0", "1", "1", "1",
                                             "REFER RIGHT EAR; mother's request"}));
    EXPECT_EQ(query(*c, "SELECT ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G10C'"),
              (Rows{{"8", "W"}}));
    // The list keeps the row until it is searched again.
    frmResultEntry& list = frmResultEntry::get();
    // Four rows still include G10C, although its result is now stored; the refresh below drops it.
    EXPECT_EQ(list.mfgrdPatient->Rows(), 4);
    testsupport::click(list.cmdRefresh);
    EXPECT_EQ(list.mfgrdPatient->Rows(), 3);
}

// A second click on Save, coming while the result is saved, is one click too many: it is saved once, with
// one message, and the window closes as after one save.
TEST_F(ResultWindows, ASecondClickWhileTheSaveRunsSavesNothingMore) {
    frmEarCareResult& w = open("Entry", "G10C");
    pickStaff(w, "d01", 2);
    w.optRight2->click();
    const Rows before = oaeRows();
    // Queued before the direct click, so it is waiting if the save processes events. If it is
    // still waiting when the save returns, runEvents() delivers it.
    testsupport::queueClick(w.cmdSave);
    testsupport::click(w.cmdSave);
    testsupport::runEvents();
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    testsupport::flushDeletes();
    EXPECT_FALSE(frmEarCareResult::loaded());
    // One row more than before shows that the second click added no result of its own.
    EXPECT_EQ(oaeRows().size(), before.size() + 1);
    EXPECT_EQ(
        query(*c, "SELECT ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G10C'"),
        (Rows{{"8", "W"}}));
}

TEST_F(ResultWindows, MissingReaderOrAudiometristIsAskedForWithNothingWritten) {
    frmEarCareResult& w = open("Entry", "G10C");
    const Rows master = masterRows(), oae = oaeRows();
    // The first attempt lacks both people. The second has the reader but no audiometrist and uses
    // Save and Print, so both buttons are held to the same check.
    testsupport::click(w.cmdSave);
    testsupport::type(w.txtReaderId, "D01\r");
    testsupport::click(w.cmdSavePrint);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Please fill up the required information.",
                                              "Please fill up the required information."}));
    EXPECT_EQ(dialogs.last().title, "Message");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_TRUE(frmEarCareResult::loaded());
    EXPECT_EQ(masterRows(), master);
    EXPECT_EQ(oaeRows(), oae);
}

TEST_F(ResultWindows, ADoctorCodeNotFoundKeepsCodeAndNameTogether) {
    frmEarCareResult& w = open("Entry", "G10C");
    // No doctor has been found yet, so the unknown code is reported and the box is emptied.
    testsupport::type(w.txtReaderId, "ZZZ\r");
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Invalid Doctor's ID. Please try again."}));
    EXPECT_EQ(w.txtReaderId->text(), "");
    dialogs.clear();
    testsupport::type(w.txtReaderId, "D02\r");
    EXPECT_EQ(w.txtReader->text(), "DR. TAN,GRACE ONG");
    // Puts in an unknown code without keystrokes, after a doctor was found. Enter then restores
    // D02 beside its name and shows no prompt.
    w.txtReaderId->setText("ZZZ");
    testsupport::pressEnter(w.txtReaderId);
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(w.txtReaderId->text(), "D02");
    EXPECT_EQ(w.txtReader->text(), "DR. TAN,GRACE ONG");
}

TEST_F(ResultWindows, AWrittenResultOpensAsSavedAndEditKeepsItsEars) {
    frmEarCareResult& w = open("Inquiry", "G07C");
    EXPECT_TRUE(Module1.ResultInquiryMode);
    EXPECT_EQ(w.txtResultID->text(), "3");
    EXPECT_EQ(w.txtReaderId->text(), "D02");
    // The name of a stored reader is written differently from the one a typed code brings up,
    // which is "DR. TAN,GRACE ONG" for the same D02.
    EXPECT_EQ(w.txtReader->text(), "DR. TAN, GRACE");
    EXPECT_EQ(w.txtAudiometrist->text(), "SANTOS, MARIA");
    EXPECT_EQ(w.txtPicker->text(), "11/28/2026 03:00:00 PM");
    EXPECT_EQ(w.txtComment->toPlainText(), "REFER RIGHT; O'NEIL CLINIC");
    // Draws the eight options as a string, right ear 1 to 4 and then left ear 1 to 4, with "x" for
    // a checked one.
    auto ears = [&w] {
        QString s;
        for (QRadioButton* o : {w.optRight1, w.optRight2, w.optRight3, w.optRight4, w.optLeft1, w.optLeft2,
                                w.optLeft3, w.optLeft4})
            s += o->isChecked() ? "x" : ".";
        return s;
    };
    // G07C holds 0, NULL for the right ear and 1, 1 for the left. So optRight2 is checked, neither
    // optRight3 nor optRight4 is, and optLeft1 and optLeft3 are.
    EXPECT_EQ(ears(), ".x..x.x.");
    EXPECT_FALSE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.txtComment->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.cmdEdit->isEnabled());

    testsupport::click(w.cmdEdit);
    // Edit unlocks the frames without resetting the options to the PASS defaults of a new result.
    EXPECT_EQ(ears(), ".x..x.x.");
    EXPECT_TRUE(w.Frame2->isEnabled());
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    // The second right ear had neither option checked, so it is stored as 0 where the row held
    // NULL. The other ears and the comment come back unchanged.
    EXPECT_EQ(query(*c, "SELECT FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar, Comments "
                        "FROM Clinical_Area..tbGenericOAEResults WHERE ResultID = 3"),
              (Rows{{"0", "0", "1", "1", "REFER RIGHT; O'NEIL CLINIC"}}));
    EXPECT_EQ(query(*c, "SELECT ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G07C'"),
              (Rows{{"3", "W"}}));
}

TEST_F(ResultWindows, ChoosingTheSecondTestClearsTheFirst) {
    frmEarCareResult& w = open("Inquiry", "G07C");
    testsupport::click(w.cmdEdit);
    w.optSecondTest->click();
    // The second test starts as PASS on both ears, even for the right ear, which had no second
    // result stored.
    EXPECT_FALSE(w.optRight1->isChecked() || w.optRight2->isChecked() || w.optLeft1->isChecked() ||
                 w.optLeft2->isChecked());
    EXPECT_TRUE(w.optRight3->isChecked() && w.optLeft3->isChecked());
    EXPECT_FALSE(w.Frame4->isEnabled());
    EXPECT_TRUE(w.Frame7->isEnabled());
    // Copies the options into the window's text fields. The cleared first test reads as 0 on both
    // ears, the second as 1, and TestNumber becomes "2".
    w.ReadEarOptions();
    EXPECT_EQ((QStringList{w.FirstRightEar, w.SecondRightEar, w.FirstLeftEar, w.SecondLeftEar, w.TestNumber}),
              (QStringList{"0", "1", "0", "1", "2"}));
}

TEST_F(ResultWindows, SavePrintShowsTheResultReport) {
    frmEarCareResult& w = open("Entry", "GC500");
    pickStaff(w, "D01", 1);
    w.optLeft2->click();
    testsupport::type(w.txtComment, "LEFT EAR FOR RESCREENING");
    QTemporaryDir dir;
    QStringList values;
    QString caption, text;
    // The callback runs while the report viewer is open, which is when the current report can be
    // read and written out. It has to be set before the click on Save and Print, and its results
    // go to variables declared outside it.
    dialogs.onModal([&](QWidget* viewer) {
        caption = viewer->windowTitle();
        for (const auto& f : Module1.CurrentReport->ParameterFields())
            values << f.CurrentValue().toString();
        const QString pdf = dir.filePath("oae.pdf");
        Module1.CurrentReport->Build()->WritePdf(pdf);
        text = pdfText(pdf);
    });
    testsupport::click(w.cmdSavePrint);
    // Only the first prompt is checked: the save message.
    EXPECT_EQ(dialogs.prompts().first(), "Result Successfully saved.");
    EXPECT_EQ(caption, "Ear Care - OAE Result");
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    EXPECT_EQ(values, (QStringList{"8", "1", today, "St. Anne General Hospital", "12 Rizal Avenue, Quezon City"}));
    // "PASS REFER" is the right ear and then the left, on one row under their headings; the REFER
    // comes from optLeft2. Such phrases match because pdfText() closes up the space between
    // columns.
    for (const QString& expected :
         {QString("St. Anne General Hospital"), QString("HEARING SCREENING RESULTS"), QString("CRUZ, DINA ESPIRITU"),
          QString("H3"), QString("7001B"), QString("OAE RESCREENING"), QString("GC500"), QString("FIRST TEST"),
          QString("RIGHT EAR LEFT EAR"), QString("PASS REFER"), QString("LEFT EAR FOR RESCREENING"),
          QString("DR. RAMOS, LUIS"), QString("SANTOS, MARIA"), "Verified Date: " + today})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin: " << text.toStdString();
    testsupport::flushDeletes();
    EXPECT_FALSE(frmEarCareResult::loaded());
    // Saving also writes the result number on the cash assessment, which marks it as resulted.
    EXPECT_EQ(query(*c, "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC500'"), (Rows{{"8"}}));
}

// A comment typed on two lines prints on two lines, as typed.
TEST_F(ResultWindows, ACommentTypedOnTwoLinesPrintsOnTwo) {
    frmEarCareResult& w = open("Entry", "GC500");
    pickStaff(w, "D01", 1);
    // In the comment box the "\r" starts a new line rather than leaving the field.
    testsupport::type(w.txtComment, "LEFT EAR FOR RESCREENING\rRETURN IN TWO WEEKS");
    QTemporaryDir dir;
    QStringList lines;
    dialogs.onModal([&](QWidget*) {
        const QString pdf = dir.filePath("oae.pdf");
        Module1.CurrentReport->Build()->WritePdf(pdf);
        // Runs pdftotext here because pdfText() would join the lines that this test has to tell
        // apart.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        // Keeps lines holding either part of the comment. Had both parts printed on one line, the
        // list would have one entry and the check would fail.
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.contains("LEFT EAR FOR") || line.contains("TWO WEEKS"))
                lines << line.simplified();
    });
    testsupport::click(w.cmdSavePrint);
    EXPECT_EQ(lines, (QStringList{"LEFT EAR FOR RESCREENING", "RETURN IN TWO WEEKS"}));
}

TEST_F(ResultWindows, SelectingAnotherRowReloadsTheWindowAskingFirstForUnsavedTyping) {
    frmEarCareResult& first = open("Entry", "G10C");
    testsupport::type(first.txtReaderId, "D01\r");
    frmResultEntry& w = frmResultEntry::get();
    // Set before Select, because the question comes up while that click is handled.
    dialogs.answer(ui::vbNo);
    testsupport::clickCell(w.mfgrdPatient, rowOf(w, "G11C"), 0);
    testsupport::click(w.cmdProcess);
    EXPECT_EQ(dialogs.prompts(), (QStringList{results::DiscardUnsavedResult}));
    EXPECT_EQ(&frmEarCareResult::get(), &first);
    EXPECT_EQ(first.txtRefnum->text(), "G10C");
    // Answering No keeps the selected patient as well as the window, so the two still agree.
    EXPECT_EQ(frmGenMain::get().Patient().HospNum, "H1");

    dialogs.answer(ui::vbYes);
    // G11C is still the selected row in the list, so Select alone repeats the request.
    testsupport::click(w.cmdProcess);
    testsupport::flushDeletes();
    frmEarCareResult& second = frmEarCareResult::get();
    EXPECT_EQ(second.txtRefnum->text(), "G11C");
    EXPECT_EQ(second.txtPno->text(), "H2");
    // The reader typed for G10C is not carried over to the new patient.
    EXPECT_EQ(second.txtReaderId->text(), "");
    EXPECT_EQ(Module1.ResultDeptCode, "EG");
}

TEST_F(ResultWindows, AWrittenResultThatCannotBeReadIsNotShown) {
    frmResultEntry& w = list("Inquiry");
    // The master row of GC499 names result 7, which has no row in the results table. The steps are
    // written out because open() expects a window to appear.
    testsupport::clickCell(w.mfgrdPatient, rowOf(w, "GC499"), 0);
    testsupport::click(w.cmdProcess);
    // Stops the test if there is no prompt, since first() must not be called on an empty list.
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.prompts().first().contains("EOF")) << dialogs.prompts().first().toStdString();
    EXPECT_FALSE(frmEarCareResult::loaded());
}

TEST_F(ResultWindows, TheListIsWorkedFromTheKeyboard) {
    frmResultEntry& w = list("Entry");
    testsupport::pressKey(w.mfgrdPatient, Qt::Key_Down);
    // Selection starts on row 1, so one Down reaches row 2, which is G11C.
    EXPECT_EQ(w.mfgrdPatient->Row(), 2);
    // Alt+S is the list's Select, ahead of the toolbar's key on the same letter.
    testsupport::pressKey(w.mfgrdPatient, Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(frmEarCareResult::loaded());
    EXPECT_EQ(frmEarCareResult::get().txtRefnum->text(), "G11C");
}

TEST_F(ResultWindows, ALongListShowsItsFirstScreensAndReadsTheRestWhileIdle) {
    // Adds 300 charges for one patient, L1 to L300, with a status other than "W", so Entry mode
    // lists them.
    c->execute(R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, PatientType, RecordStatus)
SELECT 'H4', '8001', '2026-12-05 08:00:00', 'HC', '846', 1, 'L' || i, 900, 'I', 'X' FROM n)SQL");
    frmResultEntry& w = list("Entry");
    // The full list would be the headings, the three usual charges and the 300 added ones: 304
    // rows. Fewer at this point means that reading is still going on.
    EXPECT_LT(w.mfgrdPatient->Rows(), 304);
    EXPECT_TRUE(w.ReadingRows());
    // Each pass lets the list read more rows. The limit of 1000 passes makes a read that never
    // ends fail the test rather than hang it.
    for (int i = 0; i < 1000 && w.ReadingRows(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(w.ReadingRows());
    ASSERT_EQ(w.mfgrdPatient->Rows(), 304);
    // By name: AQUINO, BAUTISTA, CRUZ, then O'BRIEN's 300 charges.
    EXPECT_EQ(w.mfgrdPatient->TextMatrix(3, results::colRefNum), "GC500");
    EXPECT_EQ(w.mfgrdPatient->TextMatrix(4, results::colPatientName), "O'BRIEN,  EDNA  FLORES");
    EXPECT_EQ(w.mfgrdPatient->TextMatrix(303, results::colPatientName), "O'BRIEN,  EDNA  FLORES");
}
// Tab reaches the chosen option of every ear, the arrows choose within an ear, with no mouse.
static void keyTo(int k) {
    // Asks for the focused widget at each call, so a key goes where the previous one moved the
    // focus. Some widget must already have it.
    testsupport::pressKey(QApplication::focusWidget(), k);
}

TEST_F(ResultWindows, EveryEarOfTheFirstTestIsChosenFromTheKeyboard) {
    frmEarCareResult& w = open("Entry", "G10C");
    pickStaff(w, "d01", 2);
    // Qt reports a focus widget only for an active window, and keyTo() depends on that. Staff are
    // picked first because those steps move the focus.
    QApplication::setActiveWindow(&w);
    w.optFirstTest->setFocus();
    // Tab stops once per ear, on its checked option, so the next Tab goes on to the left ear.
    keyTo(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.optRight1);
    keyTo(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.optLeft1);
    keyTo(Qt::Key_Right);
    EXPECT_TRUE(w.optLeft2->isChecked());
    EXPECT_TRUE(w.optRight1->isChecked()); // the other ear keeps its choice
    EXPECT_TRUE(w.optFirstTest->isChecked());
    testsupport::click(w.cmdSave);
    // The values are first right 1, second right 1, first left 0 and second left 1: only the ear
    // changed with the arrow key is REFER.
    EXPECT_EQ(oaeRows().back().mid(7, 4), (QStringList{"1", "1", "0", "1"}));
}

TEST_F(ResultWindows, EveryEarOfTheSecondTestIsChosenFromTheKeyboardAfterEdit) {
    frmEarCareResult& w = open("Inquiry", "G07C");
    QApplication::setActiveWindow(&w);
    // The written result is locked until Edit, so its options cannot be reached with the keyboard
    // before this.
    testsupport::pressEnter(w.cmdEdit);
    w.optFirstTest->setFocus();
    // Moving to the second test also checks it, which clears the first test, so the next Tab lands
    // on optRight3.
    keyTo(Qt::Key_Right); // the second test
    EXPECT_TRUE(w.optSecondTest->isChecked());
    keyTo(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.optRight3);
    keyTo(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.optLeft3);
    keyTo(Qt::Key_Right);
    EXPECT_TRUE(w.optLeft4->isChecked());
    testsupport::click(w.cmdSave);
    // The first test was cleared and is stored as 0 on both ears. The second has 1 on the right,
    // its PASS default, and 0 on the left from optLeft4.
    EXPECT_EQ(query(*c, "SELECT FirstRightEar, SecondRightEar, FirstLeftEar, SecondLeftEar "
                        "FROM Clinical_Area..tbGenericOAEResults WHERE ResultID = 3"),
              (Rows{{"0", "1", "0", "0"}}));
}
