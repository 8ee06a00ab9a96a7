// The pharmacy save: every complete row one log-book entry and one audit line, in one transaction.
#include "WardRequestsFixture.h"

#include "platform/db/StandIn.h"
#include "support/RecordingConnection.h"
#include "ward_requests/PharmacySave.h"

#include <QTemporaryDir>

#include <set>
#include <thread>

using namespace ward_requests;
using testsupport::Rows;
using wrtest::Fixture;

namespace {

// The fixed clock makes the stored date predictable: 14:05:09 on 14 December 2026 is expected as
// "12/14/2026 02:05:09 PM" in the log book.
const QDateTime When(QDate(2026, 12, 14), QTime(14, 5, 9));

// The tests below share this context and expect its values back: RevenueCode "PH" appears in both
// RevenueID and RequestingDept, and EmployeeCode as the UserID of the entry and of the audit line.
PharmacySaveContext context() {
    PharmacySaveContext c;
    c.Patient = wrtest::inPatient();
    c.DoctorCode = QStringLiteral("D1");
    c.EmployeeCode = QStringLiteral("E100");
    c.RevenueCode = QStringLiteral("PH");
    c.Now = [] { return When; };
    return c;
}

// The cells are item, description, dosage, quantity, amount, remarks and mark. The second row
// covers the edge cases: a quantity of "1/2", which both tables are expected to hold as 1, a zero
// amount, and empty remarks and mark.
const std::vector<PharmacyRequestRow> TwoRows = {
    {"100", "PARACETAMOL 500MG TAB", "TID", "2", "25", "AFTER MEALS", "0"},
    {"00", "HERBAL TEA", "OD", "1/2", "0", "", ""},
};

class PharmacySave : public Fixture {
  protected:
    // Expected rows are compared by position, so a change to this column list must be repeated in
    // the expectations. Ordering by RequestNum gives the order in which the numbers were issued.
    Rows logBook() {
        return query("SELECT RequestNum, HospNum, idnum, PatientType, itemid, Amount, Quantity, Dosage, SectionID, "
                     "RequestDate, RevenueID, DoctorID, UserID, Remarks, Description, RequestingDept, Stat, Mark, "
                     "recordstatus FROM STATION..TbNurseLogbook ORDER BY RequestNum");
    }
    Rows openRequests() {
        return query("SELECT RequestNum, IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, "
                     "RecordStatus, UserID, PatientType, DoctorID, RequestingDept, Stat "
                     "FROM STATION..tbNurseCommunicationFile ORDER BY RequestNum");
    }
    // The selected columns hold no request number, so rowid supplies the order of writing.
    Rows audit() {
        return query("SELECT DepartmentID, UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid");
    }
};

} // namespace

TEST_F(PharmacySave, EachRowIsOneRequestAndOneAuditLineInGridOrder) {
    // The recorder wraps the fixture's connection and still passes the calls on, so one save can
    // be checked both by its calls and by the rows it leaves.
    testsupport::RecordingConnection rec(*conn);
    SavePharmacyRequest(rec, TwoRows, context());

    // The strict alternation shows that a row's audit line is written before the next row's entry
    // begins.
    EXPECT_EQ(rec.procedures(), (QStringList{"STATION..Nurse_AppendNurseLogBook", "Clinical_Area..spSaveUserLogs",
                                             "STATION..Nurse_AppendNurseLogBook", "Clinical_Area..spSaveUserLogs"}));
    // The 18 values, all texts, as the cells stand.
    EXPECT_EQ(rec.values("STATION..Nurse_AppendNurseLogBook", 0),
              (QStringList{"H1", "1001", "I", "100", "25", "2", "TID", " ", "12/14/2026 02:05:09 PM", "PH", "D1", " ",
                           "E100", "AFTER MEALS", "PARACETAMOL 500MG TAB", "PH", "Y", "0"}));
    for (const db::Value& v : rec.call("STATION..Nurse_AppendNurseLogBook", 1).values)
        EXPECT_EQ(v.type(), db::Value::Type::Text);

    // Numbering starts at the counter's 500 and rises by one per row. The single space sent for
    // the section reads back as an empty text.
    EXPECT_EQ(logBook(),
              (Rows{{"500", "H1", "1001", "I", "100", "25", "2", "TID", "", "12/14/2026 02:05:09 PM", "PH", "D1",
                     "E100", "AFTER MEALS", "PARACETAMOL 500MG TAB", "PH", "Y", "0", ""},
                    {"501", "H1", "1001", "I", "00", "0", "1", "OD", "", "12/14/2026 02:05:09 PM", "PH", "D1", "E100",
                     "", "HERBAL TEA", "PH", "Y", "", ""}}));
    // The open requests that the pharmacy's pending list and the pending check read.
    EXPECT_EQ(openRequests(),
              (Rows{{"500", "1001", "H1", "PH", "100", "PARACETAMOL 500MG TAB", "2", "25", "", "E100", "I", "D1", "PH", "Y"},
                    {"501", "1001", "H1", "PH", "00", "HERBAL TEA", "1", "0", "", "E100", "I", "D1", "PH", "Y"}}));
    EXPECT_EQ(audit(), (Rows{{"GC", "E100", "Request Medicine : DELA CRUZ, JUAN S.( 100 ); "},
                             {"GC", "E100", "Request Medicine : DELA CRUZ, JUAN S.( 00 ); "}}));
    // The pending count goes up by one per request, not by quantity: the stored quantities 2 and 1
    // would add up to 3.
    EXPECT_EQ(query("SELECT TotalPending FROM (SELECT SUM(Pending) AS TotalPending FROM STATION..tbNursePendingCount "
                    "WHERE RevenueID = 'PH')"),
              (Rows{{"2"}}));
}

TEST_F(PharmacySave, TextsGoAsTypedAndNothingIsWrittenForNoRows) {
    // The apostrophe must survive as data inside the statement, and the stray spaces show what is
    // kept: "OD " keeps its trailing space, while the mark " 0 " is stored as "0".
    PharmacyRequestRow row{" 200", "AMOXICILLIN 250MG CAP", "OD ", "3", "11.25", "PATIENT'S OWN CUP", " 0 "};
    SavePharmacyRequest(*conn, {row}, context());
    EXPECT_EQ(query("SELECT Remarks, Dosage, Mark FROM STATION..TbNurseLogbook"),
              (Rows{{"PATIENT'S OWN CUP", "OD ", "0"}}));
    // Two spaces precede 200: one belongs to the message, the other to the item code " 200" as
    // typed.
    EXPECT_EQ(audit(), (Rows{{"GC", "E100", "Request Medicine : DELA CRUZ, JUAN S.(  200 ); "}}));

    // An empty list is accepted without an exception, and the counts stay at the one entry and one
    // line of the save above.
    SavePharmacyRequest(*conn, {}, context());
    EXPECT_EQ(logBook().size(), 1u);
    EXPECT_EQ(audit().size(), 1u);
}

// Whichever statement fails, nothing of the save stays: no entry, no open request, no audit line, and
// the request counter is where it was.
TEST_F(PharmacySave, AFailureAtAnyStatementLeavesTheDatabaseAsItWas) {
    // Two rows at two calls each make four points of failure. At 2 and 3 the first row is already
    // complete, so only a rollback of the whole save can remove it. More rows or calls need a
    // higher limit.
    for (int failAt = 0; failAt < 4; ++failAt) {
        SCOPED_TRACE(failAt);
        testsupport::RecordingConnection rec(*conn);
        rec.failAt = failAt;
        EXPECT_THROW(SavePharmacyRequest(rec, TwoRows, context()), db::Error);
        EXPECT_EQ(logBook(), Rows{});
        EXPECT_EQ(openRequests(), Rows{});
        EXPECT_EQ(audit(), Rows{});
        EXPECT_EQ(query("SELECT RequestNum FROM STATION..tbNurseRequestCtr"), (Rows{{"500"}}));
        // A transaction left open would also carry over into the next round, which uses the same
        // connection.
        EXPECT_EQ(conn->TransactionLevel(), 0);
    }
}

// The doctor of the request is that of the patient's own admission or visit, whatever the patient-search
// component held before; none when the patient has none.
TEST_F(PharmacySave, TheDoctorIsThatOfThePatientsOwnAdmissionOrVisit) {
    Karbeno::clsPatientSearch& search = *Module1.PatientSearch;
    ASSERT_TRUE(search.ValidateAdmission("1002"));
    ASSERT_TRUE(search.Admission.Refresh()); // the component holds another patient's admission (D9)
    EXPECT_EQ(AttendingDoctorCode(search, wrtest::inPatient()), "D1");

    // The other patient's admission is loaded again because the lookup above may have changed what
    // the shared component holds.
    ASSERT_TRUE(search.ValidateAdmission("1002"));
    ASSERT_TRUE(search.Admission.Refresh());
    EXPECT_EQ(AttendingDoctorCode(search, wrtest::outPatient()), "D2");

    // Both patient types are tried with an unknown number, so that neither lookup falls back on a
    // doctor left from the earlier calls.
    SelectedPatient unknown{"H9", "9999", "NOBODY", "I"};
    EXPECT_EQ(AttendingDoctorCode(search, unknown), "");
    unknown.PatientType = "C";
    EXPECT_EQ(AttendingDoctorCode(search, unknown), "");
}

// Two workstations saving at once never share a request number.
TEST(PharmacySaveShared, TwoWorkstationsNeverShareARequestNumber) {
    // The database is a file because each thread opens its own connection to it, as separate
    // workstations would.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("hospital.db");
    {
        auto c = db::Connection::open(path);
        db::loadStandIn(*c);
        c->execute("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (1)");
    }
    constexpr int Saves = 100;
    std::vector<std::string> failures(2);
    std::vector<std::thread> threads;
    // The worker number is captured by value since the loop variable changes while threads run;
    // the rest is captured by reference and outlives them through the joins.
    for (int w = 0; w < 2; ++w)
        threads.emplace_back([&, w] {
            // An exception leaving a thread function would end the whole process, so its text is
            // kept for the main thread. Each worker writes only its own slot of a vector sized
            // beforehand, so no lock is needed.
            try {
                auto c = db::Connection::open(path);
                PharmacySaveContext ctx = context();
                ctx.EmployeeCode = QStringLiteral("E%1").arg(w);
                for (int i = 0; i < Saves; ++i)
                    SavePharmacyRequest(*c, {TwoRows.front()}, ctx);
            } catch (const std::exception& e) {
                failures[static_cast<size_t>(w)] = e.what();
            }
        });
    // Joining first makes the failure texts and the saved rows complete before they are read.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    auto c = db::Connection::open(path);
    // Two workers with 100 saves each must give 200 for both counts: a lower total means a lost
    // entry, a lower distinct count a shared number.
    const Rows counts = testsupport::query(*c, "SELECT COUNT(*), COUNT(DISTINCT RequestNum) FROM STATION..TbNurseLogbook");
    EXPECT_EQ(counts, (Rows{{QString::number(2 * Saves), QString::number(2 * Saves)}}));
    EXPECT_EQ(testsupport::query(*c, "SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail"),
              (Rows{{QString::number(2 * Saves)}}));
}
