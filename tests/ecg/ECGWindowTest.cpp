/*
 * Drives the ECG result window through its own boxes and buttons and checks what it shows, which
 * stored procedures a save calls with which values, and what the database holds afterwards. A test
 * opens the window by request number, fills boxes and clicks; the fixture's dialogs, pickLists and
 * recorder answer the questions and keep the calls. Answers have to be set before the click that
 * needs them. Whether a window is loaded is state of the frmECG class and a closed window is
 * deleted later, so flushDeletes comes before a check of loaded() or a fresh opening.
 */
#include "EcgFixture.h"
#include "ecg/ui/frmECG.h"
#include "platform/report/ReportSettings.h"
#include "support/Drive.h"

#include <QApplication>

namespace {

using testsupport::click;

class ECGWindow : public ecgtest::EcgTest {
  protected:
    void SetUp() override {
        EcgTest::SetUp();
        // Save and print opens its report below this folder; a test that wants printing to fail
        // points it elsewhere after this.
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        report::setProgramFolder({});
        EcgTest::TearDown();
    }

    // For requests that are expected to open, since the result is dereferenced. The case of an
    // unknown request calls OpenECG directly, which then gives null.
    frmECG& open(const QString& requestNum) {
        frmECG* w = OpenECG(requestNum);
        EXPECT_NE(w, nullptr) << requestNum.toStdString();
        return *w;
    }

    // What the database holds of a request's result: its status, log-book row, readings row and the
    // ward's entries of its exam.
    testsupport::Rows saved(const QString& requestNum) {
        // The rows are simply appended, so their places depend on what exists. After a first save
        // of E1 there are five: 0 status, 1 log book, 2 readings, 3 and 4 the ward's entries.
        // Before it the log-book and readings rows are absent and the ward's entries move up. The
        // ward's rows are always those of N1, whichever request is asked for.
        testsupport::Rows r;
        for (const QString& sql :
             {QStringLiteral("SELECT ResultStatus FROM tbECGMaster WHERE RequestNum = ?"),
              QStringLiteral("SELECT HospNum, IdNum, ItemID, TransDate, resultdate, PatientType, UserID, DoctorID, "
                             "LogStatus, CardioID FROM tbECGLogBook WHERE RequestNum = ?"),
              QStringLiteral("SELECT * FROM tbHrtECG WHERE RequestNum = ?")})
            for (const QStringList& row : rows(sql, {requestNum}))
                r.push_back(row);
        // Only whether a process date is set is read, as 1 or 0, so the comparison does not depend
        // on the time of the run.
        for (const QStringList& row :
             rows("SELECT ProcessDate IS NOT NULL FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'N1'"))
            r.push_back(row);
        for (const QStringList& row :
             rows("SELECT ResultDate, ProcessBy FROM STATION..TbNurseLogbook WHERE RequestNum = 'N1'"))
            r.push_back(row);
        return r;
    }
};

TEST_F(ECGWindow, OpensAWaitingRequestWithItsHeaderAndEmptyReadings) {
    frmECG::setViewingMode(true); // the load decides
    frmECG& w = open("E1");
    EXPECT_EQ(w.windowTitle(), "Electrocardiogram");
    EXPECT_FALSE(w.viewingMode());
    EXPECT_EQ((QStringList{w.txtLname->text(), w.txtFname->text(), w.txtSex->text(), w.txtHospNum->text(),
                           w.txtIdNum->text(), w.txtRoom->text(), w.txtRequestNum->text(), w.txtTransDate->text(),
                           w.txtExamName->text(), w.txtDoctorID->text(), w.txtDoctor->text()}),
              (QStringList{"DELA CRUZ", "JUAN", "Male", "H1001", "300001", "R201", "E1", "12/01/2026", "12-LEAD ECG",
                           "D01", "LUIS RAMOS"}));
    // Without a saved result the result date starts as the request's own date.
    EXPECT_EQ(w.dtpResultDate->DateText(), "12/01/2026");
    EXPECT_EQ(w.dtpExamTime->displayFormat(), "hh:mm AP");
    EXPECT_EQ(w.txtArate->text(), "");
    EXPECT_EQ(w.txtCardiologistID->text(), "");
    EXPECT_EQ(w.sstResult->tabText(0), "Result Entry ");
    EXPECT_EQ(w.sstResult->tabText(1), "Clinical Diagnosis");
    // The window is not shown in this test, so isVisible() would be false for every box;
    // isVisibleTo asks whether the box would appear if the window did.
    EXPECT_FALSE(w.txtST_Twave->isVisibleTo(&w));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ECGWindow, AResultedRequestOpensWithWhatWasSaved) {
    frmECG& w = open("E2");
    EXPECT_TRUE(w.viewingMode());
    EXPECT_EQ((QStringList{w.txtArate->text(), w.txtVrate->text(), w.txtPwave->text(), w.txtPR->text(),
                           w.txtQRS->toPlainText(), w.txtST_Twave->text(), w.txtTwave->text(), w.txtDuration->text(),
                           w.txtInterpretation->toPlainText(), w.txtRhythm->text(), w.txtBP->text(),
                           w.txtResidentID->text(), w.txtExamTime->text(), w.txtWeight->text(), w.txtQT->text(),
                           w.txtAxis->text(), w.txtTransitionalZone->toPlainText(), w.txtEPosition->text(),
                           w.txtDiagnosis->toPlainText()}),
              (QStringList{"72", "74", "0.08", "0.16", "NARROW", "ISOELECTRIC", "UPRIGHT", "0.09", "NORMAL ECG",
                           "SINUS RHYTHM", "120/80", "R01", "15:05", "70", "0.38", "+60", "V3-V4", "SUPINE",
                           "CHEST PAIN"}));
    EXPECT_EQ(w.dtpResultDate->DateText(), "11/20/2026");
    EXPECT_EQ(w.dtpExamTime->TimeText(), "03:05:00 PM");
    EXPECT_EQ(w.txtCardiologistID->text() + " / " + w.txtReader->text(), "C01 / JOSE CRUZ");
    EXPECT_EQ(w.txtResident->text(), "A. LIM");
}

TEST_F(ECGWindow, ARequestThatDoesNotExistIsNotOpened) {
    EXPECT_EQ(OpenECG("E99"), nullptr);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Request E99 was not found."});
    // The refused window is deleted only when the deferred deletions run, so loaded() is asked
    // after them.
    testsupport::flushDeletes();
    EXPECT_FALSE(frmECG::loaded());
}

TEST_F(ECGWindow, ARequestWithoutDateTakesTheServersDate) {
    frmECG& w = open("E7");
    // The status is told apart by case: this small z opens as a waiting request, while the capital
    // Z that a save writes opens for viewing.
    EXPECT_FALSE(w.viewingMode()); // status "z"
    EXPECT_EQ(w.dtpResultDate->Date(), Module1.ServerDate.date());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ECGWindow, FirstSaveWritesTheResultAndMarksTheRequestThenReopensForViewing) {
    frmECG& w = open("E1");
    w.txtArate->setText("80");
    w.txtRhythm->setText("SINUS RHYTHM");
    w.txtInterpretation->setPlainText("PATIENT'S ECG IS NORMAL");
    w.txtCardiologistID->setText("C01");
    w.txtResidentID->setText("R01");
    w.dtpResultDate->userPick(QDate(2026, 12, 2));
    w.dtpExamTime->setTime(QTime(15, 5));
    // The recorder also holds what was called before the click. Counting from here leaves only the
    // procedures of the save itself.
    const int before = recorder->calls.size();
    click(w.cmdSave);

    EXPECT_EQ(dialogs.prompts(), QStringList{"Data Successfully Saved."});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "");
    testsupport::flushDeletes();
    EXPECT_FALSE(frmECG::loaded());

    // A first save runs all five in this order; an edit stops after the first two.
    QStringList procedures = recorder->procedures().mid(before);
    EXPECT_EQ(procedures, (QStringList{"spECG_AddLogBook", "spECG_ResultSave", "spECG_UpdateRequestStatus",
                                       "spECG_UpdateNurseCommunication", "spECG_UpdateNurseLogBook"}));
    EXPECT_EQ(recorder->values("spECG_AddLogBook"), (QStringList{"H1001", "300001", "E1", "4001", "12/01/2026",
                                                                 "12/02/2026", "I", "1005", "D01", "A", "C01"}));
    // The first value tells a first save, 0, from an edit, 1; the second is the request.
    EXPECT_EQ(recorder->values("spECG_ResultSave").mid(0, 2), (QStringList{"0", "E1"}));
    // Index 20 counts from 0. The value joins the two pickers: the date 12/02/2026 and the time
    // 15:05 become one text with a twelve-hour clock.
    EXPECT_EQ(recorder->values("spECG_ResultSave").value(20), "12/02/2026 03:05:00 PM");
    EXPECT_EQ(recorder->values("spECG_UpdateRequestStatus"), QStringList{"E1"});
    EXPECT_EQ(recorder->values("spECG_UpdateNurseCommunication"), (QStringList{"300001", "4001", "I", ""}));
    EXPECT_EQ(recorder->values("spECG_UpdateNurseLogBook"),
              (QStringList{"300001", "4001", "I", "", "12/02/2026", "1005"}));

    // Row 2, the readings, is not compared here; reopening the request below checks them through
    // the boxes instead.
    const testsupport::Rows db = saved("E1");
    ASSERT_EQ(db.size(), 5u);
    EXPECT_EQ(db[0], QStringList{"Z"});
    EXPECT_EQ(db[1], (QStringList{"H1001", "300001", "4001", "12/01/2026", "12/02/2026", "I", "1005", "D01", "A",
                                  "C01"}));
    EXPECT_EQ(db[3], QStringList{"1"});
    EXPECT_EQ(db[4], (QStringList{"12/02/2026", "1005"}));

    frmECG& again = open("E1");
    EXPECT_TRUE(again.viewingMode());
    EXPECT_EQ(again.txtArate->text(), "80");
    EXPECT_EQ(again.txtInterpretation->toPlainText(), "PATIENT`S ECG IS NORMAL"); // as stored
    EXPECT_EQ(again.txtCardiologistID->text(), "C01");
    // Only the resident's ID was entered above, so the name shown is looked up from the stored ID
    // on opening.
    EXPECT_EQ(again.txtResident->text(), "A. LIM");
    EXPECT_EQ(again.dtpExamTime->TimeText(), "03:05:00 PM");
}

// An edit rewrites the log book and the readings but leaves the request's status and the ward's
// entries alone, which is why the process date is still empty at the end.
TEST_F(ECGWindow, SavingAResultAgainEditsItWithoutTheFirstSaveSteps) {
    frmECG& w = open("E2");
    w.txtArate->setText("90");
    const int before = recorder->calls.size();
    click(w.cmdSave);
    EXPECT_EQ(recorder->procedures().mid(before), (QStringList{"spECG_AddLogBook", "spECG_ResultSave"}));
    EXPECT_EQ(recorder->values("spECG_ResultSave").value(0), "1");
    // Unchanged boxes are saved as loaded: the resident keeps the stored ID.
    EXPECT_EQ(rows("SELECT atrial, ResidentID, CardioID FROM tbHrtECG WHERE RequestNum = 'E2'"),
              (testsupport::Rows{{"90", "R01", "C01"}}));
    EXPECT_EQ(rows("SELECT ProcessDate FROM STATION..tbNurseCommunicationFile"), (testsupport::Rows{{""}}));
}

// The status alone makes this an edit, even though there are no readings to show. The edit must
// then still leave a readings row, or the value typed here would be lost.
TEST_F(ECGWindow, StatusZWithoutReadingsSavesAsAnEdit) {
    frmECG& w = open("E8");
    EXPECT_TRUE(w.viewingMode());
    EXPECT_EQ(w.txtArate->text(), "");
    EXPECT_EQ(w.dtpResultDate->DateText(), "11/21/2026");
    w.txtArate->setText("66");
    const int before = recorder->calls.size();
    click(w.cmdSave);
    EXPECT_EQ(recorder->procedures().mid(before), (QStringList{"spECG_AddLogBook", "spECG_ResultSave"}));
    EXPECT_EQ(rows("SELECT atrial FROM tbHrtECG WHERE RequestNum = 'E8'"), (testsupport::Rows{{"66"}}));
}

// Each box goes to its column of the readings, its value of the save and its value of the report data.
TEST_F(ECGWindow, EachReadingGoesToItsColumnAndArguments) {
    frmECG& w = open("E1");
    struct Box {
        // The save has 23 values and the report data 21. Save values 1, 2, 21 and 23 are the edit
        // flag, the request, the result's date and time and the cardiologist, so no reading in the
        // table below may claim them.
        QWidget* box;
        const char* column;
        int save;  // value of the readings save, from 1
        int print; // value of the report data, from 1; 0 none
    };
    const Box boxes[] = {
        {w.txtArate, "atrial", 3, 7},           {w.txtVrate, "ventric", 4, 8},
        {w.txtPwave, "pwave", 5, 11},           {w.txtPR, "pr_inter", 6, 12},
        {w.txtQRS, "qrs", 7, 15},               {w.txtST_Twave, "st_seg", 8, 16},
        {w.txtTwave, "twave", 9, 17},           {w.txtDuration, "qt_inter", 10, 13},
        {w.txtInterpretation, "interpret", 11, 19}, {w.txtRhythm, "Rhythm", 12, 9},
        {w.txtBP, "BP", 13, 0},                 {w.txtResidentID, "ResidentID", 14, 0},
        {w.txtExamTime, "ExamTime", 15, 6},     {w.txtWeight, "WT", 16, 0},
        {w.txtQT, "QT", 17, 14},                {w.txtAxis, "axis", 18, 10},
        {w.txtTransitionalZone, "TransitionalZone", 19, 18}, {w.txtEPosition, "Position", 20, 0},
        {w.txtDiagnosis, "diagnosis", 22, 0},
    };
    // Each box gets its own column name in angle brackets, so two boxes that were swapped anywhere
    // on the way show up as the wrong text, which equal values would hide.
    for (const Box& b : boxes) {
        const QString text = QStringLiteral("<%1>").arg(b.column);
        if (auto* line = qobject_cast<QLineEdit*>(b.box))
            line->setText(text);
        else
            static_cast<QPlainTextEdit*>(b.box)->setPlainText(text);
    }
    w.txtCardiologistID->setText("C01");
    // Save and print shows its viewer modally. The empty handler lets the viewer pass without
    // looking at it.
    dialogs.onModal([](QWidget*) {});
    click(w.cmdSavePrint);

    const QStringList save = recorder->values("spECG_ResultSave");
    const QStringList print = recorder->values("spECG_PrintResult");
    // The sizes are asserted, not merely expected, because the indexing below would run past a
    // shorter list.
    ASSERT_EQ(save.size(), 23);
    ASSERT_EQ(print.size(), 21);
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.column);
        const QString text = QStringLiteral("<%1>").arg(b.column);
        // Places count from 1 and lists from 0: txtArate with save 3 and print 7 is read at
        // save[2] and print[6].
        EXPECT_EQ(save[b.save - 1], text);
        if (b.print > 0) {
            EXPECT_EQ(print[b.print - 1], text);
        }
        // A column name cannot be bound as a value, so it is put into the statement's text; it
        // comes from the table above.
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM tbHrtECG WHERE RequestNum = 'E1'").arg(b.column)),
                  (testsupport::Rows{{text}}));
    }
    EXPECT_EQ(save[22], "C01");
    EXPECT_EQ(print.mid(0, 5), (QStringList{"DELA CRUZ, JUAN SANTOS", w.txtAge->text(), "12/01/2026", "R201",
                                            "LUIS RAMOS"}));
    // The cardiologist's ID was typed without a lookup, so the reader's name is empty and only the
    // suffix remains. The last value is the user.
    EXPECT_EQ(print.mid(19), (QStringList{", M.D.", "1005"})); // no reader chosen
}

TEST_F(ECGWindow, AnApostropheIsStoredAsABackQuoteOnlyWhereTheReadingsKeepItSo) {
    frmECG& w = open("E1");
    w.txtInterpretation->setPlainText("PATIENT'S ECG");
    w.txtRhythm->setText("O'NEIL");
    w.txtWeight->setText("70'");
    w.txtResidentID->setText("R'1");
    w.txtExamTime->setText("3'05");
    w.txtDiagnosis->setPlainText("R/O 'MI'");
    dialogs.onModal([](QWidget*) {});
    click(w.cmdSavePrint);
    // Interpretation, rhythm and diagnosis change the apostrophe to a back quote; weight, resident
    // ID and exam time keep it. A reader of these columns has to expect both.
    EXPECT_EQ(rows("SELECT interpret, Rhythm, WT, ResidentID, ExamTime, diagnosis FROM tbHrtECG WHERE RequestNum = 'E1'"),
              (testsupport::Rows{{"PATIENT`S ECG", "O`NEIL", "70'", "R'1", "3'05", "R/O `MI`"}}));
    // The report data takes the texts as typed.
    const QStringList print = recorder->values("spECG_PrintResult");
    // These are report values 19, 9 and 6, counted from 1: interpretation, rhythm and exam time.
    EXPECT_EQ((QStringList{print[18], print[8], print[5]}), (QStringList{"PATIENT'S ECG", "O'NEIL", "3'05"}));
}

TEST_F(ECGWindow, SaveAndPrintShowsTheReportModallyThenCloses) {
    frmECG& w = open("E1");
    QString caption;
    // The caption is copied while the viewer is up, so nothing is asked of the viewer after the
    // click returns.
    dialogs.onModal([&](QWidget* viewer) { caption = viewer->windowTitle(); });
    click(w.cmdSavePrint);
    EXPECT_EQ(caption, "ELECTROCARDIGRAPHIC REPORT");
    EXPECT_EQ(dialogs.prompts(), QStringList{}); // no success message
    testsupport::flushDeletes();
    EXPECT_FALSE(frmECG::loaded());
    EXPECT_EQ(rows("SELECT UserID, PatientName FROM tbECGPrintResult"),
              (testsupport::Rows{{"1005", "DELA CRUZ, JUAN SANTOS"}}));
}

TEST_F(ECGWindow, AGivenNameLongerThanTheBoxIsShownAndPrintedWhole) {
    const QString given = QStringLiteral("MARIA CONCEPCION DE LOS ANGELES B"); // 33 characters
    // The name has to be changed before the window opens, because the window takes it from the
    // database on loading.
    db->execute("UPDATE Patient_Data..tbMaster SET FirstName = ? WHERE HospNum = 'H1001'", {given});
    frmECG& w = open("E1");
    // A QLineEdit also cuts text set by code to its maximum length, so a limit on this box shorter
    // than the name would shorten what is shown.
    EXPECT_EQ(w.txtFname->text(), given);
    dialogs.onModal([](QWidget*) {});
    click(w.cmdSavePrint);
    EXPECT_EQ(rows("SELECT PatientName FROM tbECGPrintResult"), (testsupport::Rows{{"DELA CRUZ, " + given + " SANTOS"}}));
}

TEST_F(ECGWindow, APatientThatWasNotFoundIsNotSaved) {
    frmECG& w = open("E6");
    EXPECT_EQ(w.txtHospNum->text(), "");
    w.txtArate->setText("80");
    // The state is taken after opening and typing, so the comparison below covers the refused save
    // alone, the ward's entries included.
    const testsupport::Rows before = saved("E6");
    click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(),
              QStringList{"The patient of this request was not found. The result cannot be saved."});
    EXPECT_EQ(saved("E6"), before);
    EXPECT_TRUE(frmECG::loaded());
    EXPECT_EQ(w.txtArate->text(), "80");
}

// A failure at any statement of the save leaves the database as it was and the window open with its
// entries; neither a success message nor a print follows.
TEST_F(ECGWindow, AFailingStatementLeavesNothingOfTheSave) {
    // A first save calls five procedures, and k moves the failure on by one statement each round,
    // from 0 to 4. Each round can start as a first save again only because the one before left
    // nothing behind.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        frmECG& w = open("E1");
        w.txtArate->setText("80");
        w.txtCardiologistID->setText("C01");
        const testsupport::Rows before = saved("E1");
        dialogs.clear();
        // failAt is a position in the running count of statements, not within the save, so it is
        // set from the current count just before the click. With k at 0 the very next statement
        // fails.
        recorder->failAt = recorder->statements + k;
        click(w.cmdSavePrint);
        // Turned off before the checks, which run statements of their own.
        recorder->failAt = -1;
        EXPECT_EQ(saved("E1"), before);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("Injected failure")) << dialogs.last().prompt.toStdString();
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_TRUE(frmECG::loaded());
        EXPECT_FALSE(w.viewingMode());
        EXPECT_EQ(w.txtArate->text(), "80");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM tbECGPrintResult"), (testsupport::Rows{{"0"}}));
        // The failed save keeps the window open with its entries, so it has to be removed for the
        // next round to load E1 afresh.
        frmECG::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(ECGWindow, APrintThatFailsAfterTheSaveLeavesTheWindowAndASecondSaveEdits) {
    frmECG& w = open("E1");
    w.txtArate->setText("80");
    // A folder without the report makes only the printing fail, after the save is complete.
    report::setProgramFolder(QStringLiteral("/nonexistent"));
    click(w.cmdSavePrint);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("The result of request E1 was saved, but it could not be printed: "))
        << dialogs.last().prompt.toStdString();
    EXPECT_TRUE(frmECG::loaded());
    EXPECT_EQ(rows("SELECT ResultStatus FROM tbECGMaster WHERE RequestNum = 'E1'"), (testsupport::Rows{{"Z"}}));

    w.txtArate->setText("85");
    // The window was opened for a first save and has not been reloaded. It has to remember that
    // the save went through, or this click would repeat the first-save steps.
    const int before = recorder->calls.size();
    click(w.cmdSave);
    EXPECT_EQ(recorder->procedures().mid(before), (QStringList{"spECG_AddLogBook", "spECG_ResultSave"}));
    // The 1 picks the second recorded call of this procedure, since calls count from 0; the first
    // belongs to the save before the failed print.
    EXPECT_EQ(recorder->values("spECG_ResultSave", 1).value(0), "1");
    EXPECT_EQ(rows("SELECT atrial FROM tbHrtECG WHERE RequestNum = 'E1'"), (testsupport::Rows{{"85"}}));
}

TEST_F(ECGWindow, TwoFirstSavesOfOneRequestLeaveOneReadingsAndOneLogBookRow) {
    ecg::ECGEntries e = ecgtest::entriesOfE1();
    e.Readings[ecg::Atrial] = "80";
    // Both calls pass false, as two users would who each opened the request while it was still
    // waiting. The second must replace the first one's rows instead of adding its own, so 82 and
    // user 1007 remain.
    ecg::SaveECGResult(*db, e, false, "1005");
    e.Readings[ecg::Atrial] = "82";
    ecg::SaveECGResult(*db, e, false, "1007");
    EXPECT_EQ(rows("SELECT atrial FROM tbHrtECG WHERE RequestNum = 'E1'"), (testsupport::Rows{{"82"}}));
    EXPECT_EQ(rows("SELECT UserID FROM tbECGLogBook WHERE RequestNum = 'E1'"), (testsupport::Rows{{"1007"}}));
}

TEST_F(ECGWindow, DoctorPickersAndTheirNameForms) {
    // A pointer, because the window is unloaded and opened again further down and w then has to
    // name the new one.
    frmECG* w = &open("E1");
    // The attending doctor's picker searches the name box: the name as shown finds no doctor, so no
    // list opens and nothing changes.
    click(w->cmdDoctor);
    EXPECT_TRUE(pickLists.requests.empty());
    EXPECT_EQ(w->txtDoctorID->text() + " " + w->txtDoctor->text(), "D01 LUIS RAMOS");

    // The empty reader and resident boxes list every doctor.
    pickLists.answers = {QString("C01"), QString("R01")};
    click(w->cmdReader);
    EXPECT_EQ(pickLists.requests.back().searchText, "");
    // A picked reader is shown with a middle initial, while a code typed in the ID box or a result
    // loaded again gives the name without it. The resident's form is a first initial and the last
    // name.
    EXPECT_EQ(w->txtCardiologistID->text() + " " + w->txtReader->text(), "C01 JOSE M. CRUZ");
    click(w->cmdResident);
    EXPECT_EQ(w->txtResidentID->text() + " " + w->txtResident->text(), "R01 A. LIM");

    // A list left without a choice changes nothing.
    w->txtDoctor->setText("RAMOS");
    pickLists.answers = {std::nullopt};
    click(w->cmdDoctor);
    EXPECT_EQ(pickLists.requests.back().searchText, "RAMOS");
    EXPECT_EQ(w->txtDoctorID->text() + " " + w->txtDoctor->text(), "D01 RAMOS");
    pickLists.answers = {QString("D02")};
    click(w->cmdDoctor);
    EXPECT_EQ(w->txtDoctorID->text() + " " + w->txtDoctor->text(), "D02 GRACE TAN");

    // A reader without a middle name.
    frmECG::Unload();
    testsupport::flushDeletes();
    w = &open("E1");
    pickLists.answers = {QString("D02")};
    click(w->cmdReader);
    EXPECT_EQ(w->txtCardiologistID->text() + " " + w->txtReader->text(), "D02 GRACE TAN");
}

TEST_F(ECGWindow, EnterInTheIDBoxesLooksTheDoctorUp) {
    frmECG& w = open("E1");
    // Focus can be followed only in a window that is shown, so the keyboard tests show theirs
    // first.
    w.show();
    w.txtDoctorID->setText("");
    w.txtDoctorID->setFocus();
    testsupport::type(w.txtDoctorID, "C01\r"); // a typed code is found at once
    EXPECT_TRUE(Module1.CodeSearch->SearchMode);
    EXPECT_EQ(w.txtDoctorID->text() + " " + w.txtDoctor->text(), "C01 JOSE CRUZ");
    EXPECT_TRUE(pickLists.requests.empty());
    EXPECT_EQ(w.focusWidget(), w.cmdDoctor);

    w.txtCardiologistID->setFocus();
    testsupport::type(w.txtCardiologistID, "C01\r");
    EXPECT_EQ(w.txtCardiologistID->text() + " " + w.txtReader->text(), "C01 JOSE CRUZ");
    EXPECT_EQ(w.focusWidget(), w.cmdReader);

    // The resident is looked up by the name box; the typed ID gives way to the chosen doctor's.
    Module1.CodeSearch->SearchMode = false;
    w.txtResidentID->setFocus();
    pickLists.answers = {QString("R01")};
    // D01 is a doctor's code, yet it is not looked up: the search text is the empty name box, so
    // the list opens and its choice overwrites the typed ID.
    testsupport::type(w.txtResidentID, "D01\r");
    ASSERT_EQ(pickLists.requests.size(), 1u);
    EXPECT_EQ(pickLists.requests[0].searchText, "");
    EXPECT_EQ(w.txtResidentID->text() + " " + w.txtResident->text(), "R01 A. LIM");
    EXPECT_EQ(w.focusWidget(), w.cmdResident);

    // A code that is not found and a list left: nothing changes and the focus stays.
    pickLists.answers = {std::nullopt};
    w.txtDoctorID->setFocus();
    testsupport::type(w.txtDoctorID, "9\r");
    // The box still held C01 from the first lookup, so the typed 9 makes it C019. The name beside
    // it stays that of the earlier doctor.
    EXPECT_EQ(w.txtDoctorID->text() + " " + w.txtDoctor->text(), "C019 JOSE CRUZ");
    EXPECT_EQ(w.focusWidget(), w.txtDoctorID);
}

TEST_F(ECGWindow, EnterMovesOnAsTabAndTheCommentsKeepTheLineBreak) {
    frmECG& w = open("E1");
    w.show();
    // Starting on the diagnosis tab makes the later step meaningful: going on from the weight
    // leads to a box on the other tab, which must come forward to take the focus.
    w.sstResult->setCurrentIndex(1);
    w.txtBP->setFocus();
    testsupport::pressEnter(w.txtBP);
    QApplication::processEvents();
    EXPECT_EQ(w.focusWidget(), w.txtWeight);
    testsupport::pressEnter(w.txtWeight);
    QApplication::processEvents();
    EXPECT_EQ(w.focusWidget(), w.txtArate);
    EXPECT_EQ(w.sstResult->currentIndex(), 0); // the readings' tab comes to the front

    w.txtInterpretation->setFocus();
    testsupport::type(w.txtInterpretation, "NORMAL\r");
    QApplication::processEvents();
    // Enter does two things in this box: it adds the line break and also moves the focus on.
    EXPECT_EQ(w.txtInterpretation->toPlainText(), "NORMAL\n");
    EXPECT_NE(w.focusWidget(), w.txtInterpretation);

    w.dtpResultDate->setFocus();
    testsupport::pressEnter(w.dtpResultDate);
    QApplication::processEvents();
    EXPECT_EQ(w.focusWidget(), w.dtpExamTime);
}

TEST_F(ECGWindow, TabReachesTheDiagnosisThroughTheTabsAndPassesTheUnseenBoxes) {
    frmECG& w = open("E1");
    w.show();
    w.txtInterpretation->setFocus();
    // Tab in a multi-line box has to leave it instead of typing a tab character. The next stop is
    // the tab bar, a child of the tab widget, and from there the arrow key changes the page.
    testsupport::pressKey(w.txtInterpretation, Qt::Key_Tab);
    QWidget* tabs = w.focusWidget();
    ASSERT_TRUE(tabs && tabs->parentWidget() == w.sstResult) << (tabs ? tabs->metaObject()->className() : "none");
    testsupport::pressKey(tabs, Qt::Key_Right);
    EXPECT_EQ(w.sstResult->currentIndex(), 1);
    testsupport::pressKey(tabs, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), w.txtDiagnosis);
    // From the diagnosis, the focus goes straight to the button; a box that cannot be seen must
    // not take a stop in between.
    testsupport::pressKey(w.txtDiagnosis, Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), w.cmdSavePrint);
}

TEST_F(ECGWindow, ExitAsksAndNoKeepsTheWindowWithItsEntries) {
    frmECG& w = open("E1");
    w.txtArate->setText("80");
    // Esc in a box asks the same question as the exit button, and the answer has to be waiting
    // before the key is pressed.
    dialogs.answer(ui::vbNo);
    testsupport::pressEsc(w.txtArate);
    EXPECT_EQ(dialogs.last().prompt, "Changes will be ignored! Do you wish to exit?");
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.last().title, "Warning");
    EXPECT_TRUE(frmECG::loaded());
    EXPECT_EQ(w.txtArate->text(), "80");

    dialogs.answer(ui::vbYes);
    click(w.cmdExit);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmECG::loaded());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tbHrtECG WHERE RequestNum = 'E1'"), (testsupport::Rows{{"0"}}));
}

} // namespace
