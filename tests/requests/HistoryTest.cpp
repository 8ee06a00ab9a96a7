/*
 * Drives the history form's three grids and the cancelling of a pending request. The tests log
 * requests through the stored procedure, alter their status directly in the tables and open the
 * form. Grid 1 shows pending requests, grid 0 processed ones and grid 2 those with a result. A
 * double-click on a pending row asks for confirmation, shows the access-code box, revokes the
 * request, writes the audit line and reloads the grids. Dialog answers must be queued before the
 * double-click, because the boxes are answered while it is still running.
 */
#include "RequestFormFixture.h"

#include "core/ui/frmTransaction_UserValidation.h"
#include "platform/db/StandIn.h"
#include "support/RecordingConnection.h"

#include <QTemporaryDir>

#include <functional>

using rftest::Fixture;

namespace {

class History : public Fixture {
  protected:
    // One request as the request form's save logs it.
    void logRequest(const QString& code, const QString& description, const QString& when) {
        // The arguments are positional. One call gives the request a row in both TbNurseLogbook
        // and tbNurseCommunicationFile under the same RequestNum, which is how the tests find in
        // one table what they logged in the other.
        conn->exec("STATION..Nurse_AppendNurseLogBook",
                   {"H1", "1001", "I", code, " 90", "1", " ", "CHE", when, "LB", "D1", " ", "E100", "FASTING",
                    description, "GC", "N", "0", "0", "1", "2", "0", "DR SANTOS", "0", "", "", ""});
    }
    // The access-code box accepts (or refuses) the user.
    void validation(const QString& userID) {
        // The box hands its result over in the global ValidatedUserID, so setting it stands for a
        // completed validation. An empty text counts as a refusal.
        dialogs.onModal([userID](QWidget*) { Module1.ValidatedUserID = userID; });
    }
};

} // namespace

TEST_F(History, GridsShowTheRequestsOfEachKind) {
    // The three requests end in three different states: 102 keeps the status it was logged with,
    // 101 gets 'X' without a result date, and 103 gets 'X' with one. Each grid must therefore hold
    // exactly one row below its header.
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    logRequest("101", "Cbc", "2024-03-05 10:00:00");
    conn->execute("UPDATE STATION..TbNurseLogbook SET recordstatus = 'X' WHERE itemid = '101'");
    logRequest("103", "Urinalysis", "2024-03-04 08:00:00");
    conn->execute("UPDATE STATION..TbNurseLogbook SET recordstatus = 'X', ResultDate = '2024-03-04 15:30:00', "
                  "ProcessBy = 'E100' WHERE itemid = '103'");
    frmFinal& f = open("H1", "1001");

    ui::FlexGrid& pending = *f.mshflexProcessed[1];
    EXPECT_TRUE(pending.isEnabled());
    ASSERT_EQ(pending.Rows(), 2);
    EXPECT_EQ(pending.TextMatrix(1, 1), "Fbs");
    EXPECT_EQ(pending.TextMatrix(1, 4), "03/05/2024 09:00:00 AM");
    // The last column carries the request number, which identifies the row's request in the
    // database.
    EXPECT_EQ(pending.TextMatrix(1, pending.Cols() - 1),
              scalar("SELECT RequestNum FROM STATION..TbNurseLogbook WHERE itemid = '102'"));

    ui::FlexGrid& processed = *f.mshflexProcessed[0];
    ASSERT_EQ(processed.Rows(), 2);
    EXPECT_EQ(processed.TextMatrix(0, 4), "REQUEST DATE/TIME");
    EXPECT_EQ(testsupport::gridRow(&processed, 1).mid(1, 6),
              (QStringList{"Cbc", "1", "LB", "03/05/2024 10:00:00 AM", "101", "Reyes, Ana Cruz"}));
    EXPECT_EQ(processed.TextMatrix(1, 11), "FASTING");

    ui::FlexGrid& results = *f.mshflexProcessed[2];
    ASSERT_EQ(results.Rows(), 2);
    EXPECT_EQ(results.TextMatrix(1, 1), "Urinalysis");
    // Times are shown on the twelve-hour clock with a leading zero: 15:30 becomes 03:30:00 PM.
    EXPECT_EQ(results.TextMatrix(1, 9), "03/04/2024 03:30:00 PM");
    EXPECT_EQ(f.ProgressBarMeter->value(), 100);
}

TEST_F(History, APatientWithoutRequests) {
    frmFinal& f = open("H2", "2001B");
    EXPECT_FALSE(f.mshflexProcessed[1]->isEnabled());
    // Thirteen columns are column 0, the eleven headed ones and the request number in column 12.
    // The empty pending grid keeps this layout with one blank row, while the empty grids 0 and 2
    // show a shorter header of six columns.
    EXPECT_EQ(f.mshflexProcessed[1]->Cols(), 13);
    EXPECT_EQ(f.mshflexProcessed[1]->Rows(), 2);
    for (int i : {0, 2}) {
        EXPECT_FALSE(f.mshflexProcessed[i]->isEnabled());
        EXPECT_EQ(testsupport::gridRow(f.mshflexProcessed[i], 0),
                  (QStringList{" ", "ITEM DESCRIPTION" + QString(37, ' '), "QTY", "DEPT", "DATE/TIME" + QString(21, ' '),
                               "Code"}));
    }
}

TEST_F(History, CancellingAPendingRequest) {
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    const QString number = scalar("SELECT RequestNum FROM STATION..TbNurseLogbook");
    frmFinal& f = open("H1", "1001");

    // Refused by the access-code box, and not tried again: nothing is cancelled.
    dialogs.answer(ui::vbYes);
    // The answers are used up in the order they are queued: Yes to the cancel question, an empty
    // user from the box, then No to the offer to try again.
    validation("");
    dialogs.answer(ui::vbNo);
    testsupport::dblClickCell(f.mshflexProcessed[1], 1, 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, "Are you sure you want to Cancel this request?");
    EXPECT_EQ(dialogs.last().prompt, "Entered request(s) will not be save! \r\nDo you want to save and send the request(s)?");
    EXPECT_EQ(scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {number}), "");

    // An audit line that cannot be written takes the cancel back with it.
    conn->execute("CREATE TRIGGER audit_full BEFORE INSERT ON Clinical_Area..tbGenericAuditTrail "
                  "BEGIN SELECT RAISE(ABORT, 'The audit trail is full.'); END");
    // This time the user is validated, so the cancel gets as far as the audit insert, where the
    // trigger aborts it. The status checked below must still be empty, which shows that revoke and
    // audit line stand or fall together.
    dialogs.answer(ui::vbYes);
    validation("E200");
    testsupport::dblClickCell(f.mshflexProcessed[1], 1, 1);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("Error While Canceling Request  ")) << dialogs.last().prompt.toStdString();
    EXPECT_EQ(scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {number}), "");
    EXPECT_TRUE(dialogs.last().prompt.contains("The audit trail is full.")) << dialogs.last().prompt.toStdString();
    // The trigger has to go before the last attempt, which would otherwise be aborted too. The
    // request is still pending, so the same row can be double-clicked again.
    conn->execute("DROP TRIGGER audit_full");

    // Accepted: revoked by the validated user, the audit line in the signed-in user's name.
    dialogs.answer(ui::vbYes);
    validation("E200");
    testsupport::dblClickCell(f.mshflexProcessed[1], 1, 1);
    EXPECT_EQ(scalar("SELECT RecordStatus || '/' || RevokedBy FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?",
                     {number}), "R/E200");
    EXPECT_EQ(scalar("SELECT UserID || '|' || remarks FROM Clinical_Area..tbGenericAuditTrail"),
              "E100|Cancel Requested Exam for Patient : Dela Cruz,Juan ( " + number + " ) ");
    EXPECT_FALSE(f.mshflexProcessed[1]->isEnabled()); // reloaded: nothing pending now
}

// The request is processed by its department (or cancelled at another workstation) while the nurse
// answers the access-code box: the cancel writes nothing, no audit line, and says why.
TEST_F(History, ARequestTakenMeanwhileIsNotCancelledAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void(db::Connection&, const QString&)> meanwhile; // on another connection to the file
        QString status;                                                 // of the request afterwards
    };
    const Case cases[] = {
        {"processed by the laboratory",
         [](db::Connection& other, const QString& n) {
             // Both tables are marked, as the two hold the request's status separately: the cancel
             // must find the request taken, and the reload must no longer list it as pending.
             other.execute(
                 "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ProcessDate = GETDATE() "
                 "WHERE RequestNum = ?",
                 {n});
             other.execute("UPDATE STATION..TbNurseLogbook SET recordstatus = 'X' WHERE RequestNum = ?", {n});
         },
         "X/"},
        {"cancelled at another workstation",
         [](db::Connection& other, const QString& n) {
             // This leaves the same status R that the nurse's own cancel would write. Only the
             // user tells them apart: E300 must remain and not be replaced by E200.
             other.exec("STATION..sp_Nurse_Revoke_Request", {n, "E300"});
         },
         "R/E300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The database is a file here because a second connection has to see and change the same
        // rows as the form's connection.
        QTemporaryDir dir;
        const QString file = dir.filePath("hospital.sqlite");
        {
            // The connection that builds the tables lives only in this block, so it is gone before
            // the form's connection is opened.
            auto built = db::Connection::open(file);
            db::loadStandIn(*built);
            built->execute(rftest::FormSql);
        }
        useConnection(db::Connection::open(file));
        logRequest("102", "Fbs", "2024-03-05 09:00:00");
        const QString number = scalar("SELECT RequestNum FROM STATION..TbNurseLogbook");
        frmFinal& f = open("H1", "1001");

        dialogs.answer(ui::vbYes);
        // Changing the request inside the box places the change after the grid was read and the
        // question answered, but before the cancel writes. The second connection is a temporary
        // and is closed again before the box returns.
        dialogs.onModal([&](QWidget*) {
            Module1.ValidatedUserID = "E200";
            c.meanwhile(*db::Connection::open(file), number);
        });
        testsupport::dblClickCell(f.mshflexProcessed[1], 1, 1);

        EXPECT_EQ(dialogs.last().prompt,
                  "Request " + number + " was not cancelled: it has been processed or cancelled meanwhile.");
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_EQ(dialogs.last().title, "");
        EXPECT_EQ(scalar("SELECT count(*) FROM Clinical_Area..tbGenericAuditTrail"), "0");
        // A processed request has no revoking user, and joining a null would make the whole text
        // null; coalesce turns it into "X/".
        EXPECT_EQ(scalar("SELECT RecordStatus || '/' || coalesce(RevokedBy, '') FROM "
                         "STATION..tbNurseCommunicationFile "
                         "WHERE RequestNum = ?",
                         {number}),
                  c.status);
        EXPECT_FALSE(f.mshflexProcessed[1]->isEnabled()); // reloaded: nothing pending now
        // The windows go first, as they work on the connection, and the connection is released
        // before the temporary directory is removed at the end of the pass.
        testsupport::closeAllWindows();
        conn.reset();
    }
}

// The headers of the three grids, as laid out before loading (grid 1 keeps them while it is empty).
TEST_F(History, HeadersOfTheThreeGrids) {
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    // There is no WHERE because 102 is the only request so far; 101 must be logged after this line
    // or it would get a result date as well. Grid 2 then holds 102, grid 0 holds 101 and grid 1
    // stays empty.
    conn->execute(
        "UPDATE STATION..TbNurseLogbook SET recordstatus = 'X', ResultDate = '2024-03-05 15:30:00'");
    logRequest("101", "Cbc", "2024-03-05 10:00:00");
    conn->execute("UPDATE STATION..TbNurseLogbook SET recordstatus = 'X' WHERE itemid = '101'");
    // With this table emptied, the remarks checked at the end can only come from the log book.
    conn->execute("DELETE FROM STATION..tbNurseCommunicationFile");
    frmFinal& f = open("H1", "1001");
    const QStringList headers{"ITEM DESCRIPTION",  "QTY",          "DEPT",
                              "REQUEST DATE/TIME", "Code",         "REQUESTED BY",
                              "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME",
                              "RESULT BY",         "REMARKS"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(testsupport::gridRow(f.mshflexProcessed[i], 0).mid(1, 11), headers);
    }
    EXPECT_EQ(f.mshflexProcessed[0]->TextMatrix(1, 11), "FASTING"); // the field "remarks"
}

// A reload of the grids that fails is told in the cancel's own words: the double-click's handler,
// the reload after a cancel included, words every failure so.
TEST_F(History, AReloadThatFailsIsToldInTheCancelsWords) {
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    frmFinal& f = open("H1", "1001");
    // The connection is taken away only after the form has opened, since opening loads the grids
    // too. The double-click on grid 0 asks no question, so no answer is queued; it goes straight
    // to the reload, which fails.
    Module1.NursingRequests->Connection = nullptr;
    testsupport::dblClickCell(f.mshflexProcessed[0], 1, 1);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("Error While Canceling Request  ")) << dialogs.last().prompt.toStdString();
    EXPECT_TRUE(dialogs.last().prompt.contains("No connection to the database."));
    EXPECT_EQ(dialogs.last().title, "");
}

// Once the cancel has committed, a reload that fails says the request was cancelled.
TEST_F(History, AReloadThatFailsAfterTheCancelSaysItWasCancelled) {
    // The nursing-request component's connection, lost once the request is revoked.
    struct LostAfterTheRevoke : testsupport::RecordingConnection {
        using RecordingConnection::RecordingConnection;
        // Asked before each query, so the failure starts as soon as the revoke is in the table,
        // however many queries ran before it.
        std::function<bool()> revoked;
        db::Recordset open(const QString& sql, const db::Params& p) override {
            if (revoked())
                throw db::Error(91, "test", "No connection to the database.");
            return RecordingConnection::open(sql, p);
        }
    };
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    const QString number = scalar("SELECT RequestNum FROM STATION..TbNurseLogbook");
    frmFinal& f = open("H1", "1001");
    LostAfterTheRevoke lost(*conn);
    // The check must not read through `lost` itself, or its own query would call it again without
    // end.
    lost.revoked = [this, number] {
        return scalar("SELECT coalesce(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?",
                      {number}) == "R";
    };
    Module1.NursingRequests->Connection = &lost;
    dialogs.answer(ui::vbYes);
    validation("E200");
    testsupport::dblClickCell(f.mshflexProcessed[1], 1, 1);
    // `lost` is a local object, so the component must get the fixture's connection back before the
    // test ends and leaves it with a dangling pointer.
    Module1.NursingRequests->Connection = conn.get();
    EXPECT_EQ(dialogs.last().prompt,
              "Request " + number + " was cancelled, but then this error occurred:\nNo connection to the database.");
    // The failed reload must not undo the committed cancel: the status stays R and its one audit
    // line remains.
    EXPECT_EQ(scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {number}), "R");
    EXPECT_EQ(scalar("SELECT count(*) FROM Clinical_Area..tbGenericAuditTrail"), "1");
}

// The request cancelled is the one of the row double-clicked, though the form reloads its grids when the
// access-code box closes.
TEST_F(History, CancelsTheRequestOfTheRowDoubleClicked) {
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    logRequest("101", "Cbc", "2024-03-05 10:00:00");
    frmFinal& f = open("H1", "1001");
    ui::FlexGrid& pending = *f.mshflexProcessed[1];
    ASSERT_EQ(pending.Rows(), 3);
    // Both numbers are read before the double-click, because the reload after the cancel removes a
    // row and moves the others. The second row is the one cancelled, so code that fell back to the
    // first row would be caught by the last two checks.
    const QString second = pending.TextMatrix(2, pending.Cols() - 1);
    const QString first = pending.TextMatrix(1, pending.Cols() - 1);
    dialogs.answer(ui::vbYes);
    validation("E200");
    testsupport::dblClickCell(&pending, 2, 1);
    EXPECT_EQ(scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {second}), "R");
    EXPECT_EQ(scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {first}), "");
}

// A reload that fails leaves the pending grid with one blank row; a double-click on it asks nothing
// and writes nothing.
TEST_F(History, ABlankRowLeftByAFailedReloadCancelsNothing) {
    logRequest("102", "Fbs", "2024-03-05 09:00:00");
    frmFinal& f = open("H1", "1001");
    Module1.NursingRequests->Connection = nullptr;
    testsupport::dblClickCell(f.mshflexProcessed[0], 1, 1);
    // The connection is restored before the blank row is tried, so that a cancel wrongly started
    // from it could really write and be noticed.
    Module1.NursingRequests->Connection = conn.get();
    ui::FlexGrid& pending = *f.mshflexProcessed[1];
    ASSERT_EQ(pending.TextMatrix(1, pending.Cols() - 1), "");
    // The failed reload has already shown its own message; only those added from here on belong to
    // the double-click on the blank row.
    const auto shown = dialogs.messages().size();
    // A disabled grid would not receive the double-click, and the test would pass without reaching
    // the handler.
    pending.setEnabled(true);
    testsupport::dblClickCell(&pending, 1, 1);
    for (auto i = shown; i < dialogs.messages().size(); ++i)
        EXPECT_NE(dialogs.messages()[i].prompt, "Are you sure you want to Cancel this request?");
    EXPECT_EQ(scalar("SELECT count(*) FROM Clinical_Area..tbGenericAuditTrail"), "0");
    EXPECT_EQ(scalar("SELECT coalesce(RecordStatus, '') FROM STATION..tbNurseCommunicationFile"), "");
}
