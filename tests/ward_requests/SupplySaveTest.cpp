// The supply save: every complete row one log-book entry and one audit line, then the user-activity
// line, all in one transaction.
#include "WardRequestsFixture.h"

#include "platform/db/StandIn.h"
#include "support/RecordingConnection.h"
#include "ward_requests/SupplySave.h"

#include <QTemporaryDir>

#include <thread>

using namespace ward_requests;
using testsupport::Rows;
using wrtest::Fixture;

namespace {

// An afternoon hour with a one-digit second: 14:05:09 must reach the log-book as "02:05:09 PM", so
// a 24-hour or unpadded format fails the comparison.
const QDateTime When(QDate(2026, 12, 14), QTime(14, 5, 9));

// The spaces around the hospital number, the patient number and the name are part of the test: "
// H1 " is expected as "H1", and the name must end right before "( 501 )" in the audit line.
SupplySaveContext context() {
    SupplySaveContext c;
    c.Patient = {QStringLiteral(" H1 "), QStringLiteral("1001 "), QStringLiteral("DELA CRUZ, JUAN S. "),
                 QStringLiteral("I")};
    c.DoctorCode = QStringLiteral("D1");
    c.EmployeeCode = QStringLiteral("E100");
    c.DeptCode = QStringLiteral("GC");
    c.ServerNow = [] { return When; };
    return c;
}

// An item, a generic name and a row filled after a failed generic search.
const std::vector<SupplyRequestRow> ThreeRows = {
    {"501", "GAUZE PAD 4X4", "", "2", "25", "FOR DRESSING", "0"},
    {"502", "IV CANNULA(IV SUPPLIES)", "", "1", "0", "", "1"},
    {"503", "SYRINGE 3ML", "PRN", "1", "8", "PATIENT'S OWN", ""},
};

class SupplySave : public Fixture {
  protected:
    Rows logBook() {
        // Not the order of the procedure's values: RequestNum comes in front, and the blank value
        // between doctor and user has no column here. SectionID is sent as " " and expected back
        // as "".
        return query("SELECT RequestNum, HospNum, idnum, PatientType, itemid, Amount, Quantity, Dosage, SectionID, "
                     "RequestDate, RevenueID, DoctorID, UserID, Remarks, Description, RequestingDept, Stat, Mark, "
                     "SpecimenID, TransplantID, DialysisID, MorningPickUp FROM STATION..TbNurseLogbook "
                     "ORDER BY RequestNum");
    }
    Rows audit() {
        return query("SELECT DepartmentID, UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid");
    }
    Rows userLog() {
        return query("SELECT EmployeeCode, DepartmentCode, Remarks FROM Build_File..tbBuildUserLog ORDER BY LogID");
    }
};

} // namespace

TEST_F(SupplySave, EachRowIsOneRequestAndOneAuditLineThenTheUserActivityLine) {
    // The save runs through the recorder, which passes its work on to conn, so the transaction it
    // opens shows in conn's own level.
    testsupport::RecordingConnection rec(*conn);
    int serverReads = 0;
    SupplySaveContext c = context();
    c.ServerNow = [&] {
        ++serverReads;
        EXPECT_EQ(conn->TransactionLevel(), 1); // read inside the save's transaction
        return When;
    };
    SaveSupplyRequest(rec, ThreeRows, c);

    EXPECT_EQ(serverReads, 1);
    // Two calls a row, in row order, and one at the end: 3 x 2 + 1 = 7. The failure test below
    // counts on this number.
    EXPECT_EQ(rec.procedures(),
              (QStringList{"STATION..Nurse_AppendNurseLogBook", "Clinical_Area..spSaveUserLogs",
                           "STATION..Nurse_AppendNurseLogBook", "Clinical_Area..spSaveUserLogs",
                           "STATION..Nurse_AppendNurseLogBook", "Clinical_Area..spSaveUserLogs",
                           "BUILD_FILE..spBuild_LogUserUpdate"}));
    // The 22 values: texts as the cells stand, the numbers trimmed, and the number 0 last.
    EXPECT_EQ(rec.values("STATION..Nurse_AppendNurseLogBook", 0),
              (QStringList{"H1", "1001", "I", "501", "25", "2", "", " ", "12/14/2026 02:05:09 PM", "CS", "D1", " ",
                           "E100", "FOR DRESSING", "GAUZE PAD 4X4", "GC", "Y", "0", "0", "0", "0", "0"}));
    // Call 2 is the third row, whose request kind is empty: that value too must go out as text.
    // The types need their own check because the comparison above sees strings only.
    const db::Params& values = rec.call("STATION..Nurse_AppendNurseLogBook", 2).values;
    // An assertion that stops the test, since the lines below index up to 21.
    ASSERT_EQ(values.size(), 22u);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_EQ(values[i].type(), db::Value::Type::Text) << i;
    EXPECT_EQ(values[21].type(), db::Value::Type::Int);

    // One server time for every row; the request kinds "0", "1" and "".
    EXPECT_EQ(logBook(),
              (Rows{{"500", "H1", "1001", "I", "501", "25", "2", "", "", "12/14/2026 02:05:09 PM", "CS", "D1", "E100",
                     "FOR DRESSING", "GAUZE PAD 4X4", "GC", "Y", "0", "0", "0", "0", "0"},
                    {"501", "H1", "1001", "I", "502", "0", "1", "", "", "12/14/2026 02:05:09 PM", "CS", "D1", "E100", "",
                     "IV CANNULA(IV SUPPLIES)", "GC", "Y", "1", "0", "0", "0", "0"},
                    {"502", "H1", "1001", "I", "503", "8", "1", "PRN", "", "12/14/2026 02:05:09 PM", "CS", "D1",
                     "E100", "PATIENT'S OWN", "SYRINGE 3ML", "GC", "Y", "", "0", "0", "0", "0"}}));
    EXPECT_EQ(audit(), (Rows{{"GC", "E100", "Request Supply : DELA CRUZ, JUAN S.( 501 ); "},
                             {"GC", "E100", "Request Supply : DELA CRUZ, JUAN S.( 502 ); "},
                             {"GC", "E100", "Request Supply : DELA CRUZ, JUAN S.( 503 ); "}}));
    EXPECT_EQ(userLog(), (Rows{{"E100", "GC", "SAVE PHARMACY REQUEST 1001"}}));
    // Open requests for the supply room, which its pending check counts.
    EXPECT_EQ(query("SELECT SUM(Pending) FROM STATION..tbNursePendingCount WHERE RevenueID = 'CS'"), (Rows{{"3"}}));
}

TEST_F(SupplySave, NoRowsStillWritesTheUserActivityLine) {
    SaveSupplyRequest(*conn, {}, context());
    EXPECT_EQ(logBook(), Rows{});
    EXPECT_EQ(audit(), Rows{});
    EXPECT_EQ(userLog(), (Rows{{"E100", "GC", "SAVE PHARMACY REQUEST 1001"}}));
    // A level above 0 here would mean the save left its transaction open on the connection.
    EXPECT_EQ(conn->TransactionLevel(), 0);
}

// Whichever statement fails, or the commit, nothing of the save stays and the request counter is where
// it was.
TEST_F(SupplySave, AFailureAtAnyStatementOrTheCommitLeavesTheDatabaseAsItWas) {
    // 0 to 6 fail one of the seven calls listed in the first test, 7 stands for the commit.
    // Another row in ThreeRows adds two calls, so the bound and both uses of 7 must move with it.
    for (int failAt = 0; failAt <= 7; ++failAt) {
        SCOPED_TRACE(failAt);
        // A new recorder each round, so no failure setting or statement count carries over from
        // the round before.
        testsupport::RecordingConnection rec(*conn);
        if (failAt == 7)
            rec.failCommit = true;
        else
            rec.failAt = failAt;
        EXPECT_THROW(SaveSupplyRequest(rec, ThreeRows, context()), db::Error);
        EXPECT_EQ(logBook(), Rows{});
        EXPECT_EQ(audit(), Rows{});
        EXPECT_EQ(userLog(), Rows{});
        // 500 is the number the first request of a successful save takes, so finding it here means
        // no number was used up.
        EXPECT_EQ(query("SELECT RequestNum FROM STATION..tbNurseRequestCtr"), (Rows{{"500"}}));
        EXPECT_EQ(conn->TransactionLevel(), 0);
    }
}

// Two workstations saving at once never share a request number.
TEST(SupplySaveShared, TwoWorkstationsNeverShareARequestNumber) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A database file, because each thread opens its own connection and all of them must reach the
    // same data.
    const QString path = dir.filePath("hospital.db");
    {
        auto c = db::Connection::open(path);
        db::loadStandIn(*c);
        c->execute("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (1)");
    }
    constexpr int Saves = 100;
    // One slot for each thread, so the writes need no lock; they are read only after both joins.
    std::vector<std::string> failures(2);
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w)
        threads.emplace_back([&, w] {
            // An exception leaving a thread's function would end the whole test program, so its
            // text is carried out and compared below.
            try {
                auto c = db::Connection::open(path);
                SupplySaveContext ctx = context();
                ctx.EmployeeCode = QStringLiteral("E%1").arg(w);
                for (int i = 0; i < Saves; ++i)
                    SaveSupplyRequest(*c, {ThreeRows.front(), ThreeRows.back()}, ctx);
            } catch (const std::exception& e) {
                failures[static_cast<size_t>(w)] = e.what();
            }
        });
    for (auto& t : threads)
        t.join();
    // Compared before the counts, so a save that threw is reported with its own message and not
    // just as missing rows.
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    auto c = db::Connection::open(path);
    // Two threads x 100 saves x 2 rows = 400. A shared number lowers only the distinct count; a
    // lost entry lowers the total.
    EXPECT_EQ(testsupport::query(*c, "SELECT COUNT(*), COUNT(DISTINCT RequestNum) FROM STATION..TbNurseLogbook"),
              (Rows{{QString::number(4 * Saves), QString::number(4 * Saves)}}));
    // One line a save, however many rows it has: 2 x 100 = 200.
    EXPECT_EQ(testsupport::query(*c, "SELECT COUNT(*) FROM Build_File..tbBuildUserLog"),
              (Rows{{QString::number(2 * Saves)}}));
}
