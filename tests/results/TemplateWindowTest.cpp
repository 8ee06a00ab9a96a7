/*
 * Drives the template result window against a seeded database and checks what the user sees and
 * what is stored. Tests in the fixture open a row through the same dispatch the result list uses,
 * act on the widgets, then compare widgets, prompts, recorded procedure calls and table rows.
 * Dialogs are scripted in advance, and a recording connection can be put in front of the real one
 * to log a save or make one of its statements fail. The session, the open windows and the program
 * folder are global state, so set-up and tear-down must stay in step. The last but one test leaves
 * the windows out and saves from two threads to one database file.
 */
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Twips.h"
#include "results/ResultRecords.h"
#include "results/ResultsFixture.h"
#include "results/TemplateResult.h"
#include "results/ui/ResultDispatch.h"
#include "results/ui/frmEarCareResult.h"
#include "results/ui/frmResultEntry.h"
#include "results/ui/frmResultEntryTemplate.h"
#include "results/ui/frmResultTemplates.h"
#include "shell/ui/frmGenMain.h"
#include "support/DocView.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <thread>

using testsupport::query;
using testsupport::Rows;

namespace {

// Result forms: neurology has two (3 and 7; 3 is the lowest), ear care one. H1's written ear-care result 4
// was written on form 9 with a case number; a result on neurology form 3 is saved for H1's charge G12C
// under number 8 (so form 3 is marked for that charge). H3 has a paid neurology assessment GC520.
// Staff: E100 and E200 active, E300 not.
const char* TemplateSql = R"SQL(
INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, Interpretation, Description, RevenueID) VALUES
 (7, '{\rtf1\ansi {\b NEURO NORMAL}\par Reflexes intact.\par}', 'NORMAL NEURO', 'NE'),
 (3, '{\rtf1\ansi {\b NEURO FULL}\par Detailed study.\par}', 'FULL NEURO', 'NE'),
 (9, '{\rtf1\ansi HEARING FORM\par}', 'TYMPANO FORM', 'HC');
INSERT INTO Clinical_Area..tbGenericResults (HospNum, Idnum, ResultID, Refnum, RevenueID, ExamID, VerifiedDate, ReadersID, UserID, FormatId, Resultrtf, CaseNum) VALUES
 ('H1', '5001', '4', 'G08C', 'HC', '900', '2026-11-30 10:00:00', 'D02', 'E100', 9, '{\rtf1\ansi {\b TYMPANOGRAM} type A\par}', 'CASE-77'),
 ('H1', '5001', '8', 'G12C', 'NE', '901', '2026-12-01 10:00:00', 'D01', 'E100', 3, '{\rtf1\ansi EARLIER DRAFT\par}', NULL);
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES
 ('E200', 'GC', 'Lopez', 'Mario', 'Santos'), ('E300', 'GC', 'Uy', 'Rita', 'Go');
INSERT INTO Clinical_Area..tbGenericMedTech (Userid, isActive) VALUES ('E100', '1'), ('E200', '1'), ('E300', '0');
INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID, TransDate, requestdocid, ORNumber, RecordStatus, GCResultID) VALUES
 ('GC520', 'H3', '7001B', 'NE', '901', 1, 800.456, 'E300', '2026-12-03 11:20:00', 'D01', 'OR9', '1', NULL);
)SQL";

// One row of the result list as text, the form in which it reaches the window. A resultID of "NEW"
// means nothing is written yet; open() treats any other value as the number of a written result.
struct Row {
    QString ref, hosp, id, name, type, revenue, item, amount, resultID;
};
// The three rows take different paths through a save. The neurology charge already has a row in
// tbGenericMaster, the cash row exists only in tbCashAssessment until it is saved, and the
// ear-care row already has result 4. The cash amount has three decimals so that rounding shows:
// 800.456 is stored as 800.46.
const Row NeuroCharge{"G12C", "H1", "5001", "AQUINO, BEA", "I", "NE", "901", "800", "NEW"};
const Row NeuroCash{"GC520", "H3", "7001B", "CRUZ, DINA", "C", "NE", "901", "800.456", "NEW"};
const Row EarWritten{"G08C", "H1", "5001", "AQUINO, BEA", "I", "HC", "900", "1000", "4"};

// Full procedure names, compared with what the recording connection logs, so a test can check both
// which procedures ran and in what order.
const QString SaveProc = "Clinical_Area..spGeneric_SaveResult";
const QString MasterInsertion = "Clinical_Area..spGeneric_MasterInsertion";
const QString UpdateMaster = "Clinical_Area..spGeneric_UpdateMaster";
const QString AuditProc = "Clinical_Area..spSaveUserLogs";

// The RTF templates end in a paragraph mark, which would leave an empty last line; trimming lets a
// test compare the words alone.
QString plain(const ui::RichTextBox* box) {
    return box->toPlainText().trimmed();
}

// Each test gets a fresh hospital with the list's rows and TemplateSql, signed in as E100.
class TemplateWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        c = restest::openHospital(TemplateSql);
        Module1.CodeSearch->SearchMode = true;
        // The program folder is global to the process, so TearDown clears it again for the tests
        // that follow.
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        frmGenMain::get(); // holds the selected patient
    }
    void TearDown() override {
        // Windows still open at the end of a test are closed here, while the connection and the
        // scripted dialogs they use still exist; both are members and outlive TearDown.
        coretest::closeEverything();
        report::setProgramFolder({});
    }

    // Opens the window for the row through the result list's opener; nullptr when it did not open.
    frmResultEntryTemplate* open(const Row& r) {
        // Copies the row into a dispatch as the list would. When the user refuses to give up
        // unsaved typing, the earlier window stays loaded and is what comes back, so a non-null
        // result does not prove that this row was opened; compare txtRefnum for that.
        results::Dispatch d;
        d.Patient = {r.hosp, r.id, r.name, r.type};
        d.ResultDeptCode = r.revenue;
        d.ResultItemID = r.item;
        d.ResultAmount = r.amount;
        d.RefNum = r.ref;
        // Follows from the number alone: "NEW" gives false, "4" gives true.
        d.ResultInquiryMode = r.resultID != "NEW";
        d.SelectedResultID = r.resultID;
        d.Window = results::ResultWindow::Template;
        results::OpenResultWindow(d);
        return frmResultEntryTemplate::loaded() ? &frmResultEntryTemplate::get() : nullptr;
    }
    // The order matters. The window goes first and its deferred deletion is run, so the next
    // open() starts from a new window; then the session returns to the real connection, and only
    // then is the recorder it was pointing to destroyed.
    void close() {
        frmResultEntryTemplate::Unload();
        testsupport::flushDeletes();
        if (rec)
            Module1.CurrentUser->UseSession(c, "E100");
        rec.reset();
    }
    // Puts a recorder between the session and the real connection. Call it after open() and just
    // before the action under test, so that the log holds the save alone and not the queries of
    // the load. close() undoes it.
    testsupport::RecordingConnection& record() {
        rec = std::make_unique<testsupport::RecordingConnection>(*c);
        // Sharing ownership with an empty pointer gives a shared_ptr that points to the recorder
        // without owning it. The fixture's rec stays the only owner, so the session never deletes
        // it, and rec must live as long as the session uses it.
        Module1.CurrentUser->UseSession(std::shared_ptr<db::Connection>(std::shared_ptr<db::Connection>(), rec.get()),
                                        "E100");
        // Whatever was logged while the session was switched is dropped. The statement count has
        // to start at zero because failAt is counted from the first statement of the save.
        rec->calls.clear();
        rec->statements = 0;
        return *rec;
    }
    // Everything a save may touch.
    Rows snapshot() {
        // The rows of four queries are put into one list, so a single comparison before and after
        // shows whether anything changed. The queries that return several rows are sorted, since
        // otherwise equal data could compare as different. The audit trail is only counted, which
        // is enough to notice an added line.
        Rows all = query(*c, "SELECT RefNum, RevenueID, ItemID, Amount, ResultID, RecordStatus "
                             "FROM Clinical_Area..tbGenericMaster ORDER BY RefNum, ItemID");
        for (const char* sql : {"SELECT RefNum, GCResultID FROM Billing..tbCashAssessment ORDER BY RefNum",
                                "SELECT ResultID, Refnum, FormatId, Resultrtf, CaseNum, ReadersID, UserID FROM "
                                "Clinical_Area..tbGenericResults ORDER BY ResultID, FormatId",
                                "SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail"})
            for (const auto& r : query(*c, sql))
                all.push_back(r);
        return all;
    }
    // The rows of the forms list that carry the saved-result mark.
    static QStringList markedForms(ui::FlexGrid* g) {
        // The grid gives colours for its current cell only, so the loop moves the current cell to
        // column 2 of each row before reading them. Row 0 is the heading and is skipped. The
        // current cell is left on the last row, which matters to a test that goes on to use it.
        QStringList marked;
        for (int i = 1; i < g->Rows(); ++i) {
            g->setRow(i);
            g->setCol(2);
            // Both colours must match for a row to count as marked; column 1 then gives the form's
            // number.
            if (g->CellBackColor() == 12632256 && g->CellForeColor() == 0x4000)
                marked << g->TextMatrix(i, 1);
        }
        return marked;
    }

    // Members are destroyed in reverse order, so rec goes before c. It has to, because the
    // recorder holds a reference to the connection it wraps.
    testsupport::TempSettings settingsFolder;
    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> c;
    std::unique_ptr<testsupport::RecordingConnection> rec;
};

} // namespace

// Covers both ways of opening: a new result, which takes its text from a form and its preparer
// from the signed-in user, and a written one, which takes both from the saved row.
TEST_F(TemplateWindow, OpensANewOrAWrittenResultWithItsFormsAndHeader) {
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join("|").toStdString();
    EXPECT_EQ(w->windowTitle(), "Result Entry");
    EXPECT_EQ((QStringList{w->lblAreaSection->text(), w->lblPatName->text(), w->Label3->text(),
                           w->txtAudioID->text(), w->txtAudiometrist->text(), w->txtResultID->text(),
                           w->txtRevenueid->text(), w->txtRefnum->text(), w->txtItemID->text(), w->txtAmount->text()}),
              (QStringList{"NE", "AQUINO, BEA CORTEZ", "Interpretation: NEURO EVALUATION", "E100",
                           Module1.CurrentUser->Employeename().toUpper(), "NEW", "NE", "G12C", "901", "800"}));
    // The list's own patient query fills the header after the load: the town, the attending doctor.
    EXPECT_EQ((QStringList{w->txtAddress->text(), w->txtDoctorName->text(), w->txtAttendingDr->text(),
                           w->txtCompanyName->text(), w->txtId->text(), w->txtPno->text(), w->txtInOut->text()}),
              (QStringList{"QUEZON CITY", "D01", "DR.RAMOS, LUIS", "ACME HEALTH", "5001", "H1", "I"}));
    // A new result starts from the revenue's lowest form; the list holds both forms, form 3 marked.
    EXPECT_EQ(plain(w->txtInterpretation), "NEURO FULL\nDetailed study.");
    // Three rows are the heading and the two neurology forms; the ear-care form 9 must not be
    // listed.
    EXPECT_EQ(testsupport::gridRows(w->Grid1).size(), 3u);
    EXPECT_EQ(testsupport::gridRow(w->Grid1, 0).mid(1, 3), (QStringList{"Format", "Description", "InterPretation"}));
    // The forms are sorted before the comparison, so the test does not depend on the order in
    // which the grid lists them.
    QStringList forms;
    for (int i = 1; i < 3; ++i)
        forms << w->Grid1->TextMatrix(i, 1) + " " + w->Grid1->TextMatrix(i, 2);
    forms.sort();
    EXPECT_EQ(forms, (QStringList{"3 FULL NEURO", "7 NORMAL NEURO"}));
    // Column 3 carries the form's RTF, which the window keeps in the grid but hides by giving the
    // column no width.
    EXPECT_EQ(w->Grid1->ColWidth(3), 0);
    // The row is opened as "NEW", yet form 3 is marked, because the mark follows the charge:
    // result 8 is stored for G12C on that form.
    EXPECT_EQ(markedForms(w->Grid1), QStringList{"3"});
    EXPECT_FALSE(w->mTemplates->isHidden());
    EXPECT_TRUE(w->cmdDeleteForm->isHidden() && w->txtItemID->isHidden() && w->txtAmount->isHidden());
    // A new result starts with a single blank as its case number, not an empty text, and that
    // blank is what a save stores if nothing is typed.
    EXPECT_EQ(w->txtCaseNum->text(), " ");
    close();

    // A written result: its text, preparer, doctor, title and case number; nothing is marked for its charge
    // but its own form.
    w = open(EarWritten);
    ASSERT_TRUE(w);
    EXPECT_EQ((QStringList{w->txtResultID->text(), w->txtAudioID->text(), w->txtAudiometrist->text(),
                           w->txtReaderId->text(), w->txtReader->text(), w->lblTemplateTitle->text(),
                           w->txtCaseNum->text(), w->Label3->text()}),
              (QStringList{"4", "E100", "Reyes, Ana Cruz", "D02", "DR. TAN, GRACE", "TYMPANO FORM", "CASE-77",
                           "Interpretation: TYMPANOMETRY"}));
    // Only the date is compared, so the format of the time after it is left open.
    EXPECT_TRUE(w->txtVerifiedDate->text().startsWith("11/30/2026")) << w->txtVerifiedDate->text().toStdString();
    EXPECT_EQ(plain(w->txtInterpretation), "TYMPANOGRAM type A");
    EXPECT_EQ(markedForms(w->Grid1), QStringList{"9"});
    close();
}

// Covers the setting when absent, when 1, when 0 and when not a number. Only an absent value or 1
// shows the panel; the result area then starts at 3000 twips, and otherwise moves up to 500.
TEST_F(TemplateWindow, TheExamInfoSettingShowsOrHidesThePanel) {
    const struct Case {
        const char* stored; // nullptr: never saved
        bool shown;
        int resTop;
    } cases[] = {{nullptr, true, 3000}, {"1", true, 3000}, {"0", false, 500}, {"abc", false, 500}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored ? k.stored : "absent");
        // Removes what the previous case left behind. Without it the absent case would depend on
        // its place in the table, since opening the window stores a value.
        settings::DeleteSetting(frmResultEntryTemplate::ShowExamInfo);
        if (k.stored)
            settings::SaveSetting(frmResultEntryTemplate::ShowExamInfo, QString::fromLatin1(k.stored));
        frmResultEntryTemplate* w = open(NeuroCharge);
        ASSERT_TRUE(w);
        // The tick, the panel and the position of the result area have to agree, as all three come
        // from the one stored value.
        EXPECT_EQ(w->chkExamInfo->isChecked(), k.shown);
        EXPECT_EQ(!w->fraExamData->isHidden(), k.shown);
        EXPECT_EQ(w->fraRes->y(), ui::twipsToPxY(k.resTop));
        // A value other than 1 is written back as the box's.
        EXPECT_EQ(settings::GetSetting(frmResultEntryTemplate::ShowExamInfo).toString(),
                  k.stored && !k.shown ? "0" : (k.stored ? k.stored : "1"));
        close();
    }
    // Unticking and ticking again puts the result area at 2800 and stores each value.
    settings::DeleteSetting(frmResultEntryTemplate::ShowExamInfo);
    frmResultEntryTemplate* w = open(NeuroCharge);
    // The setting was removed before opening, so the box starts ticked and this first click
    // unticks it.
    testsupport::click(w->chkExamInfo);
    EXPECT_TRUE(w->fraExamData->isHidden());
    EXPECT_EQ(settings::GetSetting(frmResultEntryTemplate::ShowExamInfo).toString(), "0");
    testsupport::click(w->chkExamInfo);
    EXPECT_FALSE(w->fraExamData->isHidden());
    EXPECT_EQ(w->fraRes->y(), ui::twipsToPxY(2800));
    EXPECT_EQ(settings::GetSetting(frmResultEntryTemplate::ShowExamInfo).toString(), "1");
}

// Follows one window through three kinds of row in the forms list: an unmarked form, a marked one
// and one without a number. Text, title and CurrentFormatID do not always change together, so each
// is checked after a click.
TEST_F(TemplateWindow, ChoosingAFormReplacesTheText) {
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    // Finds a form by its number because the order of the list is not fixed. It starts below the
    // heading and gives -1 when the form is not there.
    auto rowOf = [w](const QString& format) {
        for (int i = 1; i < w->Grid1->Rows(); ++i)
            if (w->Grid1->TextMatrix(i, 1) == format)
                return i;
        return -1;
    };
    testsupport::type(w->txtInterpretation, "typed text");
    // A form without a saved result: its template and its title.
    testsupport::clickCell(w->Grid1, rowOf("7"), 2);
    // The typed text is replaced without a question: choosing a form loads its template over
    // whatever is in the box.
    EXPECT_EQ(plain(w->txtInterpretation), "NEURO NORMAL\nReflexes intact.");
    EXPECT_EQ(w->lblTemplateTitle->text(), "Template Description: NORMAL NEURO");
    EXPECT_EQ(w->CurrentFormatID, "7");
    // A marked form, for a result that has no number yet: nothing is found, the text stays empty.
    testsupport::clickCell(w->Grid1, rowOf("3"), 2);
    EXPECT_EQ(plain(w->txtInterpretation), "");
    // The title still names form 7 although form 3 is now the current one, as the title changes
    // only when a template is loaded.
    EXPECT_EQ(w->lblTemplateTitle->text(), "Template Description: NORMAL NEURO");
    EXPECT_EQ(w->CurrentFormatID, "3");
    // A row without a format number only empties the text.
    const int seven = rowOf("7");
    // The row must be looked up before its number is blanked, because rowOf searches by that
    // number and would no longer find it.
    w->Grid1->setTextMatrix(seven, 1, "");
    testsupport::type(w->txtInterpretation, "more typing");
    testsupport::clickCell(w->Grid1, seven, 2);
    EXPECT_EQ(plain(w->txtInterpretation), "");
    // With no number in the row there is nothing to switch to, so form 3 from the previous click
    // stays current.
    EXPECT_EQ(w->CurrentFormatID, "3");
    close();

    // A written result on a marked form loads what was saved under its number.
    w = open(EarWritten);
    testsupport::type(w->txtInterpretation, "changed ");
    // Row 1 is the only form of ear care, number 9, and it is marked because result 4 was written
    // on it.
    testsupport::clickCell(w->Grid1, 1, 2);
    EXPECT_EQ(plain(w->txtInterpretation), "TYMPANOGRAM type A");
    EXPECT_EQ(w->CurrentFormatID, "9");
}

// Two lines of one slip share reference, examination and patient, so those cannot tell a line's
// result from its neighbour's. The copy made here leaves out GCResultID, so both lines start
// without a result.
TEST_F(TemplateWindow, ASlipsSecondLineOfAnExaminationIsNotMarkedWithTheFirstLinesResult) {
    // GC520 assesses the neurology examination twice.
    c->execute("INSERT INTO Billing..tbCashAssessment (RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, "
               "UserID, TransDate, requestdocid, ORNumber, RecordStatus) SELECT RefNum, HospNum, IdNum, RevenueID, "
               "ItemID, Quantity, Amount, UserID, TransDate, requestdocid, ORNumber, RecordStatus "
               "FROM Billing..tbCashAssessment WHERE RefNum = 'GC520'");
    auto rowOf = [](frmResultEntryTemplate* w, const QString& format) {
        for (int i = 1; i < w->Grid1->Rows(); ++i)
            if (w->Grid1->TextMatrix(i, 1) == format)
                return i;
        return -1;
    };
    // The first line is resulted on form 7.
    frmResultEntryTemplate* w = open(NeuroCash);
    ASSERT_TRUE(w);
    // Form 3 is marked for charge G12C only; the slip GC520 has no result of its own, so the same
    // forms are listed here without a mark.
    EXPECT_EQ(markedForms(w->Grid1), QStringList{});
    testsupport::clickCell(w->Grid1, rowOf(w, "7"), 2);
    testsupport::click(w->cmdSave);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    close();

    // The second line has no result yet: form 7 is not marked, and choosing it gives the form's text.
    w = open(NeuroCash);
    ASSERT_TRUE(w);
    EXPECT_EQ(markedForms(w->Grid1), QStringList{});
    testsupport::clickCell(w->Grid1, rowOf(w, "7"), 2);
    EXPECT_EQ(plain(w->txtInterpretation), "NEURO NORMAL\nReflexes intact.");
    EXPECT_EQ(w->lblTemplateTitle->text(), "Template Description: NORMAL NEURO");
    testsupport::type(w->txtInterpretation, "Second study. ");
    testsupport::click(w->cmdSave);
    close();
    // Sorting by TransNum puts the original line before its copy. The first save took 6 and the
    // second 7, each numbering one line; a save that updated by reference number alone would have
    // put the same number on both.
    EXPECT_EQ(query(*c, "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC520' ORDER BY TransNum"),
              (Rows{{"6"}, {"7"}}));

    // Each written result marks its own form.
    for (const char* number : {"6", "7"}) {
        // Opening by number instead of "NEW" turns on inquiry mode, and the mark is then looked up
        // for that result. Both were saved on form 7, so each shows that one form.
        Row written = NeuroCash;
        written.resultID = number;
        w = open(written);
        ASSERT_TRUE(w);
        EXPECT_EQ(markedForms(w->Grid1), QStringList{"7"}) << number;
        close();
    }
}

// The return character at the end of the typed text acts as Enter and starts the lookup.
TEST_F(TemplateWindow, TheDoctorAndThePreparerArePickedByKeyboard) {
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    // The code is typed in small letters and comes back as stored: d01 becomes D01.
    testsupport::type(w->txtReaderId, "d01\r");
    EXPECT_EQ((QStringList{w->txtReaderId->text(), w->txtReader->text()}), (QStringList{"D01", "DR. RAMOS,LUIS GARCIA"}));
    // A code that finds nothing keeps the doctor shown, code and name together.
    w->txtReaderId->clear();
    // The box was emptied first, so D01 can only come back from what the window remembers, not
    // from text left in the box.
    testsupport::type(w->txtReaderId, "ZZ9\r");
    EXPECT_EQ((QStringList{w->txtReaderId->text(), w->txtReader->text()}), (QStringList{"D01", "DR. RAMOS,LUIS GARCIA"}));
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    // The staff list: the active members, with their names; Enter takes one.
    testsupport::click(w->cmdAudio);
    ASSERT_FALSE(w->grdAudio->isHidden());
    // E300 is missing because its isActive is 0. The name is joined with a comma after each part,
    // unlike the name a written result shows.
    EXPECT_EQ(testsupport::gridRows(w->grdAudio),
              (std::vector<QStringList>{{"", "Userid ", "AudioMetrist"},
                                        {"", "E100", "Reyes, Ana, Cruz"},
                                        {"", "E200", "Lopez, Mario, Santos"}}));
    // Row 0 is the heading and row 1 is E100, so row 2 picks someone other than the preparer
    // already shown; otherwise the check below would prove nothing.
    w->grdAudio->setRow(2);
    testsupport::pressEnter(w->grdAudio);
    EXPECT_TRUE(w->grdAudio->isHidden());
    EXPECT_EQ((QStringList{w->txtAudioID->text(), w->txtAudiometrist->text()}),
              (QStringList{"E200", "Lopez, Mario, Santos"}));
    close();

    // No doctor shown and none found; no staff at all.
    c->execute("DELETE FROM Clinical_Area..tbGenericMedTech", db::Params{});
    // The window is opened again so that no doctor is shown. The wrong code that was silently put
    // right above now has nothing to fall back on, and the user is told.
    w = open(NeuroCharge);
    testsupport::type(w->txtReaderId, "ZZ9\r");
    testsupport::click(w->cmdAudio);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Invalid Doctor's ID. Please try again.", "No names on database."}));
    EXPECT_TRUE(w->grdAudio->isHidden());
}

// The kind of row decides the procedures. A charge gets its result and then its number; a cash
// assessment needs a charge row inserted in between; a written result is only saved again, since
// its charge is numbered already. The audit line comes last in all three. No form is clicked, so a
// new result is stored without a form number, while result 4 keeps form 9.
TEST_F(TemplateWindow, SavesANewOrWrittenResultInOrder) {
    const struct Case {
        Row row;
        QStringList procedures;
        QString number;
        QString caseNum; // typed
    } cases[] = {
        {NeuroCharge, {SaveProc, UpdateMaster, AuditProc}, "6", "C-1"},
        {NeuroCash, {SaveProc, MasterInsertion, UpdateMaster, AuditProc}, "6", ""},
        {EarWritten, {SaveProc, AuditProc}, "4", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row.ref.toStdString());
        // Each case gets its own hospital. The expected number 6 is one above the highest ResultID
        // in tbGenericMaster, which is 5, and would be used up if the cases shared a database. The
        // steps of SetUp are repeated for the new connection.
        c = restest::openHospital(TemplateSql);
        Module1.CodeSearch->SearchMode = true;
        frmGenMain::get();
        dialogs.clear();
        frmResultEntryTemplate* w = open(k.row);
        ASSERT_TRUE(w);
        w->txtReaderId->clear();
        testsupport::type(w->txtReaderId, "D01\r");
        if (!k.caseNum.isEmpty()) {
            w->txtCaseNum->clear();
            testsupport::type(w->txtCaseNum, k.caseNum);
        }
        // The caret goes to the start so that the typed words come before the existing text and
        // the result holds both.
        w->txtInterpretation->setSelStart(0);
        testsupport::type(w->txtInterpretation, "Typed. ");
        // Taken before the click because a successful save closes the window. The same string is
        // then expected in the procedure call and, unchanged, in the stored row.
        const QString rtf = w->txtInterpretation->TextRTF();
        testsupport::RecordingConnection& r = record();
        testsupport::click(w->cmdSave);
        EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
        EXPECT_EQ(r.procedures(), k.procedures);
        const bool written = k.row.resultID != "NEW";
        // A written result keeps its own case number, a new one uses what was typed, and a new one
        // without typing gives a blank: "CASE-77", "C-1" and " " for the three cases.
        const QString caseNum = written ? "CASE-77" : k.caseNum.isEmpty() ? " " : k.caseNum;
        EXPECT_EQ(r.values(SaveProc),
                  (QStringList{k.number, k.row.ref, k.row.hosp, k.row.id, k.row.revenue, k.row.item, "D01",
                               "E100", rtf, "", caseNum}));
        // The name in the audit line is the one from the list's row, without the middle name that
        // the window's header shows.
        EXPECT_EQ(r.values(AuditProc),
                  (QStringList{"GC", "E100",
                               "Result Entry for Patient : " +
                                   QString(k.row.hosp == "H3" ? "CRUZ, DINA" : "AQUINO, BEA") + "( " + k.row.ref +
                                   " ); "}));
        // What the database holds after it: one row for the number, on its form; the charge numbered.
        EXPECT_EQ(query(*c, "SELECT Refnum, FormatId, CaseNum, ReadersID, Resultrtf = ? FROM "
                            "Clinical_Area..tbGenericResults WHERE ResultID = ?",
                        {rtf, k.number}),
                  (Rows{{k.row.ref, written ? "9" : "", caseNum, "D01", "1"}}));
        // The charge must now carry the number and status W. For the cash row this also proves the
        // insertion and its rounding to two decimals, 800.456 to 800.46.
        if (!written) {
            EXPECT_EQ(query(*c, "SELECT RecordStatus, Amount FROM Clinical_Area..tbGenericMaster WHERE ResultID = ?",
                            {k.number}),
                      (Rows{{"W", k.row.type == "C" ? "800.46" : "800"}}));
        }
        if (k.row.type == "C") {
            EXPECT_EQ(query(*c, "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC520'"),
                      (Rows{{"6"}}));
        }
        // The window closes itself after the save, but the object is deleted later; running the
        // pending deletions makes loaded() tell the final state.
        testsupport::flushDeletes();
        EXPECT_FALSE(frmResultEntryTemplate::loaded());
        // No window is left to unload at this point. The call is needed to hand the session back
        // and drop the recorder before the next case replaces the connection.
        close();
    }
}

// A second click on Save, coming while the result is saved, is one click too many: it is saved once, with
// one message, and the window closes as after one save.
TEST_F(TemplateWindow, ASecondClickWhileTheSaveRunsSavesNothingMore) {
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    w->txtReaderId->clear();
    testsupport::type(w->txtReaderId, "D01\r");
    testsupport::RecordingConnection& r = record();
    // Queued before the real click, so it is already waiting when the save first lets events
    // through. Sent afterwards, it would test a click on a window that has finished.
    testsupport::queueClick(w->cmdSave);
    testsupport::click(w->cmdSave);
    // Delivers whatever is still waiting, so a late second save would show up in the checks below.
    testsupport::runEvents();
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    EXPECT_EQ(r.procedures(), (QStringList{SaveProc, UpdateMaster, AuditProc}));
    testsupport::flushDeletes();
    EXPECT_FALSE(frmResultEntryTemplate::loaded());
    close();
}

// A save is all or nothing. The cash row is used because it runs the most statements, and one
// window is kept through all the failures to show that it can be tried again after each.
TEST_F(TemplateWindow, ARefusedAmountOrAFailedStatementWritesNothing) {
    const Rows before = snapshot();
    frmResultEntryTemplate* w = open(NeuroCash);
    ASSERT_TRUE(w);
    // The third character is the letter O, not a zero. The amount is refused before anything is
    // written.
    w->txtAmount->setText("80O.00");
    testsupport::click(w->cmdSave);
    EXPECT_EQ(dialogs.prompts(), (QStringList{results::AmountNotANumber.arg("80O.00")}));
    EXPECT_EQ(snapshot(), before);
    w->txtAmount->setText("800.456");
    // Number, result, server date, insertion, link, update, audit line.
    for (int failAt = 0; failAt < 7; ++failAt) {
        SCOPED_TRACE(failAt);
        dialogs.clear();
        // A new recorder each time starts the count again at zero, so failAt 0 is the first
        // statement of this try and 6 the last.
        testsupport::RecordingConnection& r = record();
        r.failAt = failAt;
        testsupport::click(w->cmdSave);
        ASSERT_EQ(dialogs.prompts().size(), 1);
        EXPECT_TRUE(dialogs.prompts().first().startsWith("Injected failure")) << dialogs.prompts().first().toStdString();
        // Asked of the real connection, not the recorder: a transaction left open would hold the
        // half-written rows and carry over into the next try.
        EXPECT_EQ(c->TransactionLevel(), 0);
        EXPECT_EQ(snapshot(), before);
        testsupport::flushDeletes();
        ASSERT_TRUE(frmResultEntryTemplate::loaded());
        // The number taken in the failed try must not stay in the window, or the next save would
        // treat the row as a result already written.
        EXPECT_EQ(w->txtResultID->text(), "NEW");
        EXPECT_EQ(w->SavedResultID, "");
    }
}

// The stored text holds a picture that the text box does not keep, so saving what is shown would
// lose it for good. The user is asked first, and No must leave the stored row as it was.
TEST_F(TemplateWindow, AReadingThatDroppedContentAsksBeforeItIsSavedOver) {
    c->execute("UPDATE Clinical_Area..tbGenericResults SET Resultrtf = ? WHERE ResultID = '4'",
               {QString("{\\rtf1\\ansi TYMPANOGRAM{\\pict\\pngblip 89504e47}\\par}")});
    // Taken after the picture is put in, so the comparison below proves that the picture's RTF is
    // still there.
    const Rows before = snapshot();
    frmResultEntryTemplate* w = open(EarWritten);
    ASSERT_TRUE(w);
    // The answer has to be set before the click, because the question is asked and answered inside
    // it.
    dialogs.answer(ui::vbNo);
    testsupport::click(w->cmdSave);
    EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
    EXPECT_TRUE(dialogs.prompts().first().contains("pictures")) << dialogs.prompts().first().toStdString();
    EXPECT_EQ(snapshot(), before);
    dialogs.clear();
    dialogs.answer(ui::vbYes);
    testsupport::click(w->cmdSave);
    EXPECT_EQ(dialogs.prompts().last(), "Result Successfully saved.");
    // One row shows that the result was replaced and not added a second time, and that it stayed
    // on form 9.
    EXPECT_EQ(query(*c, "SELECT COUNT(*), MIN(FormatId) FROM Clinical_Area..tbGenericResults WHERE ResultID = '4'"),
              (Rows{{"1", "9"}}));
}

// Covers both print paths. Save/Print saves, shows the report and closes the window; Print shows
// the report for the open row and leaves the window open.
TEST_F(TemplateWindow, RePrintPrintsTheOpenRowAndSavePrintShowsTheFormatting) {
    // Save/Print of a new result with a bold centred heading and bullets.
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    testsupport::type(w->txtReaderId, "D02\r");
    w->txtCaseNum->setText("CN-5");
    w->txtInterpretation->setTextRTF(
        "{\\rtf1\\ansi\\pard\\qc\\b NEURO RESULT\\b0\\par\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}"
        "\\fi-360\\li720 reflexes normal\\par{\\pntext\\'b7\\tab}gait steady\\par}");
    QTemporaryDir dir;
    QStringList values;
    QString caption, text;
    std::unique_ptr<report::Document> doc;
    // Runs while the viewer is open, inside the click below. The report is read and built here,
    // and the document is kept so that its formatting can be checked after the viewer and the
    // window are gone.
    dialogs.onModal([&](QWidget* viewer) {
        caption = viewer->windowTitle();
        for (const auto& f : Module1.CurrentReport->ParameterFields())
            values << f.CurrentValue().toString();
        doc = Module1.CurrentReport->Build();
        doc->WritePdf(dir.filePath("r.pdf"));
        // Line breaks and repeated blanks in the PDF text depend on the layout; reducing them to
        // single blanks lets whole phrases be found.
        text = reporttest::pdfText(dir.filePath("r.pdf")).simplified();
    });
    testsupport::click(w->cmdSavePrint);
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Result Successfully saved."}));
    EXPECT_EQ(caption, "Report Generator");
    // The parameters are the hospital's name, its address and the result number. The number is the
    // 6 just given by the save, not the "NEW" the window opened with.
    EXPECT_EQ(values, (QStringList{"St. Anne General Hospital", "12 Rizal Avenue, Quezon City", "6"}));
    for (const QString expected : {"NEURO EVALUATION", "AQUINO, BEA CORTEZ", "Result No.: 6", "G12C", "CN-5",
                                    "NEURO RESULT", "reflexes normal", "gait steady", "DR. TAN, GRACE",
                                    "Reyes, Ana Cruz"})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin: " << text.toStdString();
    // Stays null if the viewer never appeared, so this stops the test before the reference below
    // is taken from it.
    ASSERT_TRUE(doc);
    const QTextDocument& body = doc->Body();
    // Alignment is a set of flags, so the horizontal one is tested alone and a vertical flag
    // beside it does no harm.
    EXPECT_TRUE(rtftest::blockOf(body, "NEURO RESULT").blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(rtftest::formatOf(body, "NEURO RESULT").fontWeight(), QFont::Bold);
    // In the RTF a bullet is a list marker with a plain-text fallback. The lines must arrive as
    // real list items, not as text that begins with a dot.
    EXPECT_TRUE(rtftest::isBullet(rtftest::blockOf(body, "reflexes normal")));
    EXPECT_TRUE(rtftest::isBullet(rtftest::blockOf(body, "gait steady")));
    testsupport::flushDeletes();
    EXPECT_FALSE(frmResultEntryTemplate::loaded());

    // Another row opened after that save prints its own number; a new one "NEW", which prints no result.
    for (const auto& [row, number, expected] :
         {std::tuple{EarWritten, QString("4"), QString("TYMPANOGRAM type A")},
          std::tuple{NeuroCharge, QString("NEW"), QString("No standard result is written under number NEW.")}}) {
        // The viewer's callback adds to the list, so the values of the previous print have to go
        // first, or the third value would be the old number.
        values.clear();
        dialogs.clear();
        w = open(row);
        ASSERT_TRUE(w);
        dialogs.onModal([&](QWidget*) {
            for (const auto& f : Module1.CurrentReport->ParameterFields())
                values << f.CurrentValue().toString();
            Module1.CurrentReport->Build()->WritePdf(dir.filePath("p.pdf"));
            text = reporttest::pdfText(dir.filePath("p.pdf")).simplified();
        });
        testsupport::click(w->cmdPrint);
        // The third parameter is the number. Using value() gives an empty text when the report had
        // fewer, so the check fails instead of reading past the end.
        EXPECT_EQ(values.value(2), number);
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        EXPECT_TRUE(frmResultEntryTemplate::loaded());
        close();
    }
}

// Shows two ways out of a window with unsaved typing: opening another row asks before dropping it,
// while Esc closes the window and stores nothing.
TEST_F(TemplateWindow, EscClosesWithoutSavingAndAWindowOpenForAnotherRowAsksFirst) {
    const Rows before = snapshot();
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    testsupport::type(w->txtInterpretation, "unsaved");
    // Another row while this one holds typing: the user keeps it.
    dialogs.answer(ui::vbNo);
    // The refusal keeps the first window, so open() returns the same pointer, still holding charge
    // G12C.
    EXPECT_EQ(open(EarWritten), w);
    EXPECT_EQ(w->txtRefnum->text(), "G12C");
    EXPECT_EQ(dialogs.prompts(), QStringList{results::DiscardUnsavedResult});
    testsupport::pressEsc(w);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmResultEntryTemplate::loaded());
    EXPECT_EQ(snapshot(), before);
}

// Templates... opens the editor on the revenue code being entered. A form saved there is stored, and a
// new one left by Cancel is not; this window's list stays as it opened.
TEST_F(TemplateWindow, TemplatesOpensTheEditorForTheRevenueCodeAndCancelDropsUnsavedText) {
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    // Reads the table anew at each call, so it shows what is stored and not what either window
    // holds.
    auto stored = [&] {
        return query(*c, "SELECT Description FROM Clinical_Area..tbGenericResultFormats WHERE RevenueID = 'NE' "
                         "ORDER BY Description");
    };
    // The editor is modal, so this runs inside the click on Templates and has to close the editor
    // itself; Cancel at the end does so, and the form added last is dropped with it.
    dialogs.onModal([](QWidget* editor) {
        auto* t = qobject_cast<frmResultTemplates*>(editor);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->lblAreaSection->text(), "NE");
        // The heading and the two neurology forms.
        EXPECT_EQ(t->Grid1->Rows(), 3);
        t->cmdAdd->click();
        t->txtDescription->setText("SAVED FORM");
        t->txtInterpretation->setPlainText("Kept.");
        t->cmdSave->click();
        t->cmdAdd->click();
        t->txtDescription->setText("DROPPED FORM");
        t->txtInterpretation->setPlainText("Never stored.");
        t->cmdCancel->click();
    });
    w->mTemplates->click();
    testsupport::flushDeletes();
    EXPECT_FALSE(frmResultTemplates::loaded());
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages().front().prompt, "Templates"); // the modal window, then New's two prompts
    // One prompt for each of the two clicks on Add; the saved form's own text needs none.
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Please write a description for the new format.",
                                              "Please write a description for the new format."}));
    EXPECT_EQ(stored(), (Rows{{"FULL NEURO"}, {"NORMAL NEURO"}, {"SAVED FORM"}}));
    // Still the heading and two forms, although three are stored by now: the list was filled at
    // opening and is not read again when the editor closes.
    EXPECT_EQ(w->Grid1->Rows(), 3);
}

// The list dispatches another department's row (an ear-care row, to its own window) while the window is
// open for a neurology row: Templates... in the neurology window still edits the neurology forms, and a form
// written there is stored under neurology.
TEST_F(TemplateWindow, TemplatesEditsTheFormsOfItsOwnRevenueCodeWhateverTheListOpenedSince) {
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w);
    // Built by hand because open() asks for the template window in every case, and this row
    // belongs to the ear-care window.
    results::Dispatch ear;
    ear.Patient = {"H1", "5001", "AQUINO, BEA", "I"};
    ear.ResultDeptCode = "HC";
    ear.ResultItemID = "846";
    ear.ResultAmount = "900";
    ear.RefNum = "G10C";
    ear.SelectedResultID = "NEW";
    ear.Window = results::ResultWindow::EarCare;
    results::OpenResultWindow(ear);
    ASSERT_TRUE(frmEarCareResult::loaded());
    // The neurology window must still be the same object; had the dispatch replaced it, w would no
    // longer be valid below.
    ASSERT_EQ(&frmResultEntryTemplate::get(), w);

    QStringList listed;
    QString area;
    dialogs.onModal([&](QWidget* editor) {
        auto* t = qobject_cast<frmResultTemplates*>(editor);
        ASSERT_TRUE(t);
        area = t->lblAreaSection->text();
        for (int r = 1; r < t->Grid1->Rows(); ++r)
            listed << t->Grid1->TextMatrix(r, 2);
        t->cmdAdd->click();
        t->txtDescription->setText("REFLEX FORM");
        t->txtInterpretation->setPlainText("Written in the neurology window.");
        t->cmdSave->click();
        // Cancel after a save only closes the editor; REFLEX FORM is stored already.
        t->cmdCancel->click();
    });
    w->mTemplates->click();
    testsupport::flushDeletes();
    EXPECT_EQ(area, "NE");
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"FULL NEURO", "NORMAL NEURO"}));
    // Sorted by number, the forms run 3, 7, 9 and then the new one. Its NE shows that the editor
    // took the code from the window it was opened from and not from the latest dispatch, which was
    // HC.
    EXPECT_EQ(query(*c, "SELECT RevenueID, Description FROM Clinical_Area..tbGenericResultFormats ORDER BY FormatID"),
              (Rows{{"NE", "FULL NEURO"}, {"NE", "NORMAL NEURO"}, {"HC", "TYMPANO FORM"}, {"NE", "REFLEX FORM"}}));
    // This window was opened outside open(), so the fixture's close() would not unload it.
    frmEarCareResult::Unload();
}

// Two saves that read the highest number at the same moment could both take the next one. This
// runs 200 saves from two threads against one file to show that taking and using a number cannot
// be split by the other connection.
TEST(TemplateResultNumbers, SavesOnTwoConnectionsNeverShareANumber) {
    QTemporaryDir dir;
    // A file is needed so that two connections see the same data. The added statement makes 200
    // unwritten charges, P1 to P200, one for each save.
    const QString file = coretest::hospitalFile(
        QDir(dir.path()), restest::ListSql + R"SQL(;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, RevenueID, ItemID, Quantity, RefNum, Amount, PatientType, RecordStatus)
SELECT 'H1', '5001', 'NE', '901', 1, 'P' || i, 800, 'I', 'X' FROM n)SQL");
    // Each thread opens its own connection and writes to its own list, so the threads share
    // nothing but the database file and need no lock.
    auto work = [&file](int first, QStringList* numbers) {
        std::unique_ptr<db::Connection> conn = db::Connection::open(file);
        for (int i = first; i < first + 100; ++i) {
            results::ResultTransaction t;
            t.ResultID = "NEW";
            t.RefNum = QStringLiteral("P%1").arg(i);
            t.HospNum = "H1";
            t.IdNum = "5001";
            t.ItemID = "901";
            t.PatientType = "I";
            t.RevenueID = "NE";
            t.UserID = "E100";
            results::TemplateDetail d;
            d.RefNum = t.RefNum;
            d.HospNum = "H1";
            d.IdNum = "5001";
            d.ItemID = "901";
            d.RevenueID = "NE";
            d.Rtf = "{\\rtf1 x}";
            *numbers << results::SaveResult(*conn, t, results::FirstResultID::One,
                                            [&d](db::Connection& cn, const QString& id) {
                                                // Receives the number that was just taken, together
                                                // with the connection of the save, so the result's
                                                // text is stored under the same number as its
                                                // charge.
                                                results::SaveTemplateDetail(cn, id, d);
                                            });
        }
    };
    // The ranges 1 to 100 and 101 to 200 do not overlap, so the threads never save the same charge
    // and can collide only over the number.
    QStringList a, b;
    std::thread one(work, 1, &a);
    std::thread two(work, 101, &b);
    one.join();
    two.join();
    // Removing duplicates from the joined lists leaves 200 only if every save gave a different
    // number.
    QStringList all = a + b;
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 200);
    std::unique_ptr<db::Connection> check = db::Connection::open(file);
    // Joins on number and reference together, so a result stored under another charge's number
    // would be missing from the count. Results 4 and 5 of the seeded charges do not count, as they
    // have no row in tbGenericResults here.
    EXPECT_EQ(query(*check, "SELECT COUNT(DISTINCT r.ResultID), COUNT(*) FROM Clinical_Area..tbGenericResults r "
                            "JOIN Clinical_Area..tbGenericMaster g ON g.ResultID = r.ResultID AND g.RefNum = r.Refnum"),
              (Rows{{"200", "200"}}));
}

// Checks how the window shares the main window's area with the list: it takes the whole place
// while open, and the list is maximised and active again afterwards.
TEST_F(TemplateWindow, OpensMaximisedOverTheListAndGivesItBackItsPlaceWhenItCloses) {
    // SetUp only creates the main window. It has to be shown here because which inner window is
    // maximised and active is the point of the test.
    frmGenMain::get().Show();
    frmResultEntry::ShowMode("Entry");
    ASSERT_TRUE(frmResultEntry::loaded());
    // Kept from before the window opens, so the last two checks concern this same list and not one
    // opened again.
    QMdiSubWindow* list = frmResultEntry::get().mdiSubWindow();
    ASSERT_TRUE(list && list->isMaximized());
    frmResultEntryTemplate* w = open(NeuroCharge);
    ASSERT_TRUE(w && w->mdiSubWindow());
    EXPECT_TRUE(w->mdiSubWindow()->isMaximized());
    EXPECT_EQ(ui::mdiArea()->activeSubWindow(), w->mdiSubWindow());
    testsupport::pressEsc(w);
    testsupport::flushDeletes();
    EXPECT_FALSE(frmResultEntryTemplate::loaded());
    EXPECT_TRUE(list->isMaximized());
    EXPECT_EQ(ui::mdiArea()->activeSubWindow(), list);
}
