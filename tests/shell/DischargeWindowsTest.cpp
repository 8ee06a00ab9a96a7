/*
 * Drives the notice list and the clearing window as a user would, and compares what they show with
 * what the database holds afterwards. The fixture seeds a connection from NoticesSql, signs a user
 * in and sets the department code before a test reaches a window through its static get(). A
 * ScriptedDialogs object has to exist while a click runs, since it records the messages that click
 * brings up. The checks then read the widgets, the static results of the notice list, and the rows
 * in the clearance and audit tables.
 */
#include "core/CoreFixture.h"
#include "shell/ui/frmClearPatient.h"
#include "shell/ui/frmDischargeNotice.h"
#include "platform/ui/ListView.h"
#include "support/Drive.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace coretest;
using testsupport::query;
using testsupport::Rows;
using testsupport::ScriptedDialogs;

namespace {

// Laboratory notices: 5001 with a request still open, 5002 free to clear, 5003 already cleared.
const QString NoticesSql = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H2', 'O''BRIEN', 'MARY', 'ANN'), ('H3', 'REYES', 'ANA', 'LIM');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AdmDate) VALUES
  ('5001', 'H1', '301', '2026-12-10 08:15:00'), ('5002', 'H2', '302', '2026-12-11 10:00:00'),
  ('5003', 'H3', '303', '2026-12-09 07:00:00');
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, HospNum, RoomID, NoticeDate, DischargeNurse, RECORDSTATUS) VALUES
  ('5001', 'H1', '301', '2026-12-14 09:30:00', 'NURSE AMY', 'F'),
  ('5002', 'H2', '302', NULL, 'NURSE BEN', 'P'),
  ('5003', 'H3', '303', '2026-12-13 14:05:00', 'NURSE CAL', 'F');
INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate, ClearRemarks, UserID) VALUES
  ('5003', 'LB', '2026-12-13 15:00:00', 'all done', 'E0009');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, RecordStatus) VALUES
  ('R1', '5001', 'H1', 'LB', 'CBC', NULL);
)SQL";

class DischargeWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        connection = hospital(NoticesSql);
        signInAs(connection);
        // LB matches the RevenueID of the seeded request R1 and of the clearance of 5003, so for
        // this department 5001 is pending and 5003 is cleared.
        Module1.RevenueCode = "LB";
    }
    // The windows are reached through static get() calls, so one left open here would still be
    // there for the next test. The deletions are flushed after closing, so that nothing of this
    // test is left when the next SetUp runs.
    void TearDown() override {
        closeEverything();
        testsupport::flushDeletes();
    }
    // Opens the notice list (as the character's click does) and selects the row of the admission.
    frmDischargeNotice& notices() { return frmDischargeNotice::get(); }
    // Looks the row up by its "Adm. #" text in column 2, so the tests do not depend on the order
    // of the list. Gives nullptr when no row matches; callers that use the result unchecked rely
    // on the notice being in NoticesSql.
    QTreeWidgetItem* rowOf(frmDischargeNotice& w, const QString& idNum) {
        for (int i = 0; i < w.lvwRequest->count(); ++i)
            if (w.lvwRequest->item(i)->text(2) == idNum)
                return w.lvwRequest->item(i);
        return nullptr;
    }
    // Takes the window first and then gives it the admission. The tests read the boxes right after
    // this call, so the patient has to be loaded by the time setIdNum() returns.
    frmClearPatient& clearing(const QString& idNum) {
        frmClearPatient& w = frmClearPatient::get();
        w.setIdNum(idNum);
        return w;
    }
    // Joins the audit rows in LogID order, one line for each row, so that one comparison checks
    // both the wording and the number of rows. An empty trail gives an empty string.
    QString auditLines() {
        QStringList lines;
        for (db::Recordset rs = connection->open("SELECT DepartmentID, UserID, remarks FROM "
                                                 "Clinical_Area..tbGenericAuditTrail ORDER BY LogID",
                                                 db::Params{});
             !rs.Eof(); rs.MoveNext())
            lines << rs.Fields("DepartmentID").toString() + "|" + rs.Fields("UserID").toString() + "|" +
                         rs.Fields("remarks").toString();
        return lines.join("\n");
    }

    // Lets a test read or change the tables behind the windows. Two tests replace it inside a loop
    // to start each round from the seed again.
    std::shared_ptr<db::Connection> connection;
};

} // namespace

TEST_F(DischargeWindowsTest, TheListShowsEveryNoticeWithItsMark) {
    frmDischargeNotice& w = notices();
    ASSERT_EQ(w.lvwRequest->columnCount(), 5);
    QStringList titles;
    for (int c = 0; c < 5; ++c)
        titles << w.lvwRequest->headerItem()->text(c);
    EXPECT_EQ(titles, QStringList({"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
    ASSERT_EQ(w.lvwRequest->count(), 3);
    // 5002 is seeded with a NULL NoticeDate, which has to come out as an empty cell and not as
    // some default date.
    const QTreeWidgetItem* noTime = rowOf(w, "5002");
    ASSERT_NE(noTime, nullptr);
    EXPECT_EQ(noTime->text(0), "O'BRIEN, MARY ANN");
    EXPECT_EQ(noTime->text(4), "");
    // The seeded 2026-12-14 09:30:00 is shown month first, on a twelve-hour clock and without a
    // leading zero on the hour.
    EXPECT_EQ(rowOf(w, "5001")->text(4), "12/14/2026 9:30:00 AM");
    // The cleared patient carries the legend's "Cleared" picture, the others "Not Cleared".
    const QImage clear = w.imgClear->pixmap().toImage();
    const QImage open = w.imgOpen->pixmap().toImage();
    // If the two legend pictures were the same, the comparisons below would pass whichever mark a
    // row carried.
    EXPECT_NE(clear, open);
    EXPECT_EQ(rowOf(w, "5003")->icon(0).pixmap(16, 16).toImage(), clear);
    EXPECT_EQ(rowOf(w, "5001")->icon(0).pixmap(16, 16).toImage(), open);
}

// State one: a patient with a request still open in the department cannot be chosen.
TEST_F(DischargeWindowsTest, APatientWithPendingRequestsIsRefused) {
    frmDischargeNotice& w = notices();
    ScriptedDialogs dialogs;
    w.lvwRequest->setCurrentItem(rowOf(w, "5001"));
    testsupport::click(w.cmdSelect);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(
        dialogs.last().prompt,
        "Sorry, but you cannot clear patient with pending requests.\nPlease process the request/s first.");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "With Pending");
    // After the refusal IdNum() already holds the row that was tried, while Valid() stays false. A
    // caller therefore has to look at Valid() before it uses the number.
    EXPECT_TRUE(frmDischargeNotice::loaded());
    EXPECT_FALSE(frmDischargeNotice::Valid());
    EXPECT_EQ(frmDischargeNotice::IdNum(), "5001");

    // Closing without a choice empties the number again, so the refused 5001 is not left behind.
    testsupport::click(w.cmdClose);
    EXPECT_FALSE(frmDischargeNotice::loaded());
    EXPECT_EQ(frmDischargeNotice::IdNum(), "");
    EXPECT_FALSE(frmDischargeNotice::Valid());
}

TEST_F(DischargeWindowsTest, DoubleClickingAFreePatientChoosesHim) {
    frmDischargeNotice& w = notices();
    ScriptedDialogs dialogs;
    w.lvwRequest->userDblClick(rowOf(w, "5002"));
    EXPECT_TRUE(dialogs.messages().empty());
    // A valid choice unloads the list, so w must not be touched from here on; the result is read
    // through static members, which outlast the window.
    EXPECT_FALSE(frmDischargeNotice::loaded());
    EXPECT_TRUE(frmDischargeNotice::Valid());
    EXPECT_EQ(frmDischargeNotice::IdNum(), "5002");
}

TEST_F(DischargeWindowsTest, EnterOnAFreePatientChoosesHimAsADoubleClickDoes) {
    frmDischargeNotice& w = notices();
    ScriptedDialogs dialogs;
    // The key press names no row, unlike the double click, so the row has to be made current
    // first.
    w.lvwRequest->setCurrentItem(rowOf(w, "5002"));
    testsupport::pressEnter(w.lvwRequest);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(frmDischargeNotice::loaded());
    EXPECT_EQ(frmDischargeNotice::IdNum(), "5002");
}

// State two: an already cleared patient is shown read-only.
TEST_F(DischargeWindowsTest, AClearedPatientIsShownReadOnly) {
    frmClearPatient& w = clearing("5003");
    EXPECT_EQ(w.txtSname->text(), "REYES");
    EXPECT_EQ(w.txtAdmNo->text(), "5003");
    EXPECT_EQ(w.txtClearedBy->text(), "E0009");
    EXPECT_EQ(w.txtClearDate->text(), "12/13/2026 3:00:00 PM");
    EXPECT_EQ(w.txtClearRemarks->toPlainText(), "all done");
    EXPECT_TRUE(w.txtClearRemarks->isReadOnly());
    // A cleared patient and a missing notice both turn Save off. The caption tells them apart:
    // "&Close" here, "&Ignore" when there is no notice.
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.cmdIgnore->text(), "&Close");
    testsupport::click(w.cmdIgnore);
    EXPECT_FALSE(frmClearPatient::loaded());
}

// State three: clearing with the user's remarks; the apostrophe is stored as a back-quote and the audit
// line names the patient as loaded, though the name box was typed over.
TEST_F(DischargeWindowsTest, ClearingAPatientStoresTheRemarksAndWritesTheAuditLine) {
    frmClearPatient& w = clearing("5002");
    // Before the clearing this box names the signed-in user with number and name; for a cleared
    // patient it shows the stored UserID, such as E0009.
    EXPECT_EQ(w.txtClearedBy->text(), "(E100) Reyes, Ana Cruz");
    EXPECT_EQ(w.txtClearDate->text(), "For clearing");
    EXPECT_EQ(w.txtNoticeDate->text(), "");
    EXPECT_FALSE(w.txtClearRemarks->isReadOnly());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.cmdIgnore->text(), "&Ignore");

    w.txtSname->setText("SOMEONE ELSE");
    w.txtClearRemarks->setPlainText("mother's bill settled");
    ScriptedDialogs dialogs;
    testsupport::click(w.cmdSave);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Patient has been cleared for discharge.");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "");
    EXPECT_FALSE(frmClearPatient::loaded());

    db::Recordset rs =
        connection->open("SELECT UserID, ClearRemarks, ClearDate FROM STATION..tbNurseDepartmentClearance "
                         "WHERE IDNum = ? AND RevenueID = ?",
                         {"5002", "LB"});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields("UserID").toString(), "E100");
    EXPECT_EQ(rs.Fields("ClearRemarks").toString(), "mother`s bill settled");
    // The date is set during the save, so the test has no fixed value for it and asks just that it
    // is there.
    EXPECT_FALSE(rs.Fields("ClearDate").isNull());
    // The line carries the department GC, not the revenue code LB of the clearance row, and the
    // name stops before the middle name ANN that the notice list shows.
    EXPECT_EQ(auditLines(), "GC|E100|Clear Patient for Discharge : O'BRIEN, MARY");
}

// Two workstations open the clearing of one patient and the other one saves first: this save records nothing,
// writes no audit line and says so, naming who cleared him when the clearing names anyone, and the window
// shows the clearing as it is stored.
TEST_F(DischargeWindowsTest, APatientClearedMeanwhileIsShownAsClearedNotClearedAgain) {
    // The null user makes the procedure store a clearing without a UserID, and the message then
    // drops its "by E0007" part. For that case shownBy is an empty string and not null, because
    // the loop dereferences it.
    const struct {
        const char* by; // the other workstation's user
        QString message;
        const char* shownBy;
    } cases[] = {
        {"E0007", "This patient was cleared for discharge meanwhile by E0007; your clearing was not saved.", "E0007"},
        {nullptr, "This patient was cleared for discharge meanwhile; your clearing was not saved.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shownBy);
        // The round before has left 5002 cleared, so each round starts from a newly seeded
        // connection, with the sign-in and the department code set again.
        connection = hospital(NoticesSql);
        signInAs(connection);
        Module1.RevenueCode = "LB";
        // The window has to be loaded before the other clearing is stored. It then still takes the
        // patient for uncleared and offers Save, which the ASSERT confirms.
        frmClearPatient& w = clearing("5002");
        ASSERT_TRUE(w.cmdSave->isEnabled());
        w.txtClearRemarks->setPlainText("bill settled here");
        // Plays the other workstation by calling the procedure directly, between the loading of
        // this window and its Save.
        connection->exec("Clinical_Area..spGeneric_ClearPatientForDischarge",
                         {"LB", "5002", c.by ? db::Value(QString(c.by)) : db::Value(), "cleared at the ward"});
        // coalesce turns a missing user into an empty text for the comparison. ClearDate is part
        // of the snapshot, so a second save that moved the date would be noticed as well.
        const Rows stored = query(*connection, "SELECT coalesce(UserID, ''), ClearRemarks, ClearDate FROM "
                                               "STATION..tbNurseDepartmentClearance WHERE IDNum = '5002'");

        ScriptedDialogs dialogs;
        testsupport::click(w.cmdSave);
        EXPECT_EQ(dialogs.prompts(), QStringList{c.message});
        EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
        EXPECT_EQ(query(*connection, "SELECT coalesce(UserID, ''), ClearRemarks, ClearDate FROM "
                                     "STATION..tbNurseDepartmentClearance WHERE IDNum = '5002'"),
                  stored);
        EXPECT_EQ(auditLines(), "");
        ASSERT_TRUE(frmClearPatient::loaded());
        EXPECT_EQ(w.txtClearRemarks->toPlainText(), "cleared at the ward");
        EXPECT_TRUE(w.txtClearRemarks->isReadOnly());
        EXPECT_NE(w.txtClearDate->text(), "For clearing");
        if (*c.shownBy)
            EXPECT_EQ(w.txtClearedBy->text(), c.shownBy);
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_EQ(w.cmdIgnore->text(), "&Close");
        // The refused save leaves the window open, so it is unloaded by hand; otherwise the next
        // round would meet it again.
        frmClearPatient::Unload();
    }
}

// A second click on Save, coming while the clearing is saved, is one click too many: the patient is cleared
// once, with one message and one audit line.
TEST_F(DischargeWindowsTest, ASecondClickWhileTheClearingRunsClearsNothingMore) {
    frmClearPatient& w = clearing("5002");
    ScriptedDialogs dialogs;
    // Queued before the direct click, so it is already waiting while the handler of that click
    // runs. runEvents() delivers it afterwards if nothing has done so before.
    testsupport::queueClick(w.cmdSave);
    testsupport::click(w.cmdSave);
    testsupport::runEvents();
    EXPECT_EQ(dialogs.prompts(), QStringList{"Patient has been cleared for discharge."});
    EXPECT_FALSE(frmClearPatient::loaded());
    EXPECT_EQ(auditLines(), "GC|E100|Clear Patient for Discharge : O'BRIEN, MARY");
}

// The clearing and its audit line are one: when either fails the patient stays uncleared, the error is
// shown and the window stays open with Save, to try again.
TEST_F(DischargeWindowsTest, AFailingClearingOrAuditLineClearsNothing) {
    // The audit table is dropped in one round and the clearance table in the other, so each of the
    // two writes gets its turn to fail.
    for (const char* broken : {"DROP TABLE Clinical_Area..tbGenericAuditTrail",
                               "DROP TABLE STATION..tbNurseDepartmentClearance"}) {
        SCOPED_TRACE(broken);
        connection = hospital(NoticesSql);
        signInAs(connection);
        frmClearPatient& w = clearing("5002");
        // Dropped after the window has loaded, so that the failure falls on the save and not on
        // the loading.
        connection->execute(broken, db::Params{});
        ScriptedDialogs dialogs;
        testsupport::click(w.cmdSave);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_NE(dialogs.last().prompt, "Patient has been cleared for discharge.");
        EXPECT_FALSE(dialogs.last().prompt.isEmpty());
        EXPECT_TRUE(frmClearPatient::loaded());
        EXPECT_TRUE(w.cmdSave->isEnabled());
        // Looks at the table that still exists. Without the audit table no clearance row may
        // remain for 5002; without the clearance table the audit trail has to be empty.
        if (QString(broken).contains("Audit"))
            EXPECT_EQ(connection
                          ->open("SELECT COUNT(*) AS n FROM STATION..tbNurseDepartmentClearance WHERE IDNum = ?",
                                 {"5002"})
                          .Fields("n")
                          .toInt(),
                      0);
        else
            EXPECT_EQ(auditLines(), "");
        frmClearPatient::Unload();
    }
}

// Without a notice row there is nothing to clear: Save is refused.
TEST_F(DischargeWindowsTest, NoNoticeRowLeavesSaveDisabled) {
    frmClearPatient& w = clearing("9999");
    EXPECT_EQ(w.txtAdmNo->text(), "");
    EXPECT_EQ(w.txtClearedBy->text(), "");
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.cmdIgnore->text(), "&Ignore");
    // The one row is the seeded clearance of 5003, so a count of 1 means that nothing was added
    // for 9999.
    EXPECT_EQ(connection->open("SELECT COUNT(*) AS n FROM STATION..tbNurseDepartmentClearance", db::Params{})
                  .Fields("n")
                  .toInt(),
              1);
}
