/*
 * Checks how discharge notices are listed, counted, loaded and cleared for one revenue, by running
 * DischargeClearing against a database seeded from a shared SQL fixture. Each test asks for its
 * own database, so the expected counts and positions follow from the fixture rows plus whatever
 * that test adds. The read tests cover the list, the pending-request check and the states of a
 * loaded notice. The clearing tests first load a patient and then hand that same record to
 * clearPatient, which is the order the code under test expects. Changing a fixture row can
 * therefore shift expectations in several tests at once.
 */
#include "shell/DischargeClearing.h"

#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Three notices for the laboratory: A1 with a request still open, A2 without a notice time and only a
// closed request, A3 already cleared. A4's notice is no longer active.
const char* const Fixture = R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H2', 'O''BRIEN', 'MARY', 'ANN'), ('H3', 'REYES', 'ANA', NULL),
  ('H4', 'LIM', 'TOM', NULL);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'GARCIA', 'JOSE');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AdmDate, AttendingDr1) VALUES
  ('A1', 'H1', '301', '2026-12-10 08:15:00', 'D1'), ('A2', 'H2', '302', '2026-12-11 00:00:00', NULL),
  ('A3', 'H3', '303', NULL, NULL), ('A4', 'H4', '304', NULL, NULL);
INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, HospNum, RoomID, NoticeDate, OrderedDate, DischargeNurse, Remarks, RECORDSTATUS) VALUES
  ('A1', 'H1', '301', '2026-12-14 09:30:00', '2026-12-14 08:00:00', 'NURSE AMY', 'home', 'F'),
  ('A2', 'H2', '302', NULL, NULL, 'NURSE BEN', NULL, 'P'),
  ('A3', 'H3', '303', '2026-12-13 14:05:00', NULL, 'NURSE CAL', NULL, 'F'),
  ('A4', 'H4', '304', '2026-12-12 10:00:00', NULL, 'NURSE DAN', NULL, 'D');
INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, RevenueID, ClearDate, ClearRemarks, UserID) VALUES
  ('A3', 'LB', '2026-12-13 15:00:00', 'all done', 'E0009');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, RecordStatus) VALUES
  ('R1', 'A1', 'H1', 'LB', 'CBC', NULL), ('R2', 'A2', 'H2', 'LB', 'FBS', 'X'), ('R3', 'A2', 'H2', 'XR', 'CXR', '');
)";

} // namespace

TEST(DischargeClearing, ListsTheActiveNoticesWithTheirMark) {
    auto c = testsupport::freshDb(Fixture);
    const auto rows = DischargeClearing::loadNotices(*c, "LB");
    // Fatal on purpose: the loop below uses one index for both rows and expected, so a different
    // row count would read past the end of one of them. A4 is the notice left out, its
    // RECORDSTATUS being 'D'.
    ASSERT_EQ(rows.size(), 3u);
    struct Expected {
        const char* name;
        const char* room;
        const char* idNum;
        const char* nurse;
        const char* time;
        bool cleared;
    };
    // Ordered by notice time by the database; a notice without time first.
    const Expected expected[] = {
        {"O'BRIEN, MARY ANN", "302", "A2", "NURSE BEN", "", false},
        {"REYES, ANA", "303", "A3", "NURSE CAL", "12/13/2026 2:05:00 PM", true},
        {"DELA CRUZ, JUAN SANTOS", "301", "A1", "NURSE AMY", "12/14/2026 9:30:00 AM", false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].PatientName, expected[i].name);
        EXPECT_EQ(rows[i].RoomID, expected[i].room);
        EXPECT_EQ(rows[i].IdNum, expected[i].idNum);
        EXPECT_EQ(rows[i].DischargeNurse, expected[i].nurse);
        EXPECT_EQ(rows[i].NoticeTime, expected[i].time);
        EXPECT_EQ(rows[i].cleared, expected[i].cleared);
    }
    EXPECT_EQ(DischargeClearing::noticeCount(*c, "LB"), 2); // A3 is cleared
    // A clearance counts only for its own revenue. A3 was cleared for LB, so for XR it is still
    // open and A1, A2 and A3 all count.
    EXPECT_EQ(DischargeClearing::noticeCount(*c, "XR"), 3);
}

TEST(DischargeClearing, PendingRequestsOfTheRevenueBlockTheChoice) {
    auto c = testsupport::freshDb(Fixture);
    // A request with RecordStatus NULL (R1) or an empty string (R3) is pending, while 'X' (R2) is
    // closed. A2 therefore gives false for LB but true for XR, and A9, which has no requests at
    // all, gives false.
    const struct {
        const char* idNum;
        const char* revenue;
        bool pending;
    } cases[] = {
        {"A1", "LB", true},  {" A1  ", "LB", true}, // the admission number goes trimmed
        {"A2", "LB", false},                        // its laboratory request is closed
        {"A2", "XR", true},  {"A9", "LB", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.idNum);
        EXPECT_EQ(DischargeClearing::checkPending(*c, k.idNum, k.revenue), k.pending);
    }
}

TEST(DischargeClearing, LoadsTheNoticeInItsThreeStates) {
    auto c = testsupport::freshDb(Fixture);

    // A1 has no clearance row for LB, so the user passed in fills ClearedBy as "(E0042) SANTOS,
    // MARIA" and ClearDate holds the text "For clearing" instead of a date. Code that reads
    // ClearDate must check cleared first.
    const auto open = DischargeClearing::loadPatient(*c, "LB", "A1", "E0042", "SANTOS, MARIA");
    EXPECT_TRUE(open.found);
    EXPECT_FALSE(open.cleared);
    // The fields are compared as one list, so both lists must keep the same order; a field added
    // to one needs its value at the same position in the other.
    EXPECT_EQ(
        QStringList({open.LastName, open.FirstName, open.MiddleName, open.HospNum, open.IdNum, open.AdmDate,
                     open.RoomID, open.Doctor, open.NoticeDate, open.OrderDate, open.DischargeNurse,
                     open.Remarks, open.ClearedBy, open.ClearDate, open.ClearRemarks}),
        QStringList({"DELA CRUZ", "JUAN", "SANTOS", "H1", "A1", "12/10/2026 8:15:00 AM", "301",
                     "GARCIA, JOSE", "12/14/2026 9:30:00 AM", "12/14/2026 8:00:00 AM", "NURSE AMY", "home",
                     "(E0042) SANTOS, MARIA", "For clearing", ""}));

    // Once cleared, the stored clearance wins: ClearedBy is the bare UserID from the row, and the
    // user passed in no longer appears.
    const auto cleared = DischargeClearing::loadPatient(*c, "LB", "A3", "E0042", "SANTOS, MARIA");
    EXPECT_TRUE(cleared.found);
    EXPECT_TRUE(cleared.cleared);
    EXPECT_EQ(cleared.ClearedBy, "E0009");
    EXPECT_EQ(cleared.ClearDate, "12/13/2026 3:00:00 PM");
    EXPECT_EQ(cleared.ClearRemarks, "all done");
    // A3's AdmDate is NULL in the fixture and arrives as an empty string.
    EXPECT_EQ(cleared.AdmDate, "");

    // An unknown admission is reported through found and an empty IdNum, not by an exception.
    const auto none = DischargeClearing::loadPatient(*c, "LB", "A9", "E0042", "SANTOS, MARIA");
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.IdNum.isEmpty());
}

// A nurse recorded by employee code is shown by name, in the list and in the clearing window.
TEST(DischargeClearing, TheNurseIsNamed) {
    // The extra SQL has to follow the fixture, because its UPDATE changes the A1 notice that the
    // fixture inserts.
    auto c = testsupport::freshDb(QString(Fixture) + R"(
UPDATE STATION..TBNURSEDISCHARGENOTICE SET DischargeNurse = '2001' WHERE IDNUM = 'A1';
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES
  ('2001', 'NS', 'SANTOS', 'AMELIA', 'RUIZ');
)");
    const auto rows = DischargeClearing::loadNotices(*c, "LB");
    ASSERT_EQ(rows.size(), 3u);
    // A1 has the latest notice time, so it is last in the list.
    EXPECT_EQ(rows[2].IdNum, "A1");
    EXPECT_EQ(rows[2].DischargeNurse, "SANTOS, AMELIA RUIZ");
    // NURSE BEN matches no employee code and is shown as recorded.
    EXPECT_EQ(rows[0].DischargeNurse, "NURSE BEN");
    EXPECT_EQ(DischargeClearing::loadPatient(*c, "LB", "A1", "E0042", "SANTOS, MARIA").DischargeNurse,
              "SANTOS, AMELIA RUIZ");
}

TEST(DischargeClearing, ClearingStoresTheRemarksWithBackQuotes) {
    auto c = testsupport::freshDb(Fixture);
    auto patient = DischargeClearing::loadPatient(*c, "LB", "A1", "E0042", "SANTOS, MARIA");
    patient.LastName = "DELA CRUZ"; // as loaded
    // The apostrophe in the remark is the point of this input: it must come back from the table as
    // a back quote.
    DischargeClearing::clearPatient(*c, "LB", patient, "E0042", "patient's results released");

    db::Recordset rs = c->open("SELECT IDNum, RevenueID, UserID, ClearRemarks, ClearDate FROM "
                               "STATION..tbNurseDepartmentClearance WHERE IDNum = ?",
                               {"A1"});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("RevenueID").toString(), "LB");
    EXPECT_EQ(rs.Fields("UserID").toString(), "E0042");
    EXPECT_EQ(rs.Fields("ClearRemarks").toString(), "patient`s results released");
    EXPECT_FALSE(rs.Fields("ClearDate").isNull());
    // Two notices were open for LB, A1 and A2; with A1 cleared only A2 is left.
    EXPECT_EQ(DischargeClearing::noticeCount(*c, "LB"), 1);
    EXPECT_TRUE(DischargeClearing::loadPatient(*c, "LB", "A1", "E0042", "SANTOS, MARIA").cleared);
    // The audit text uses last and first name only; the middle name SANTOS is left out.
    EXPECT_EQ(DischargeClearing::auditRemark(patient), "Clear Patient for Discharge : DELA CRUZ, JUAN");
}

// Without a notice row there is no admission to clear: nothing is sent, nothing written.
TEST(DischargeClearing, RefusesToClearWithoutANotice) {
    auto c = testsupport::freshDb(Fixture);
    const auto none = DischargeClearing::loadPatient(*c, "LB", "A9", "E0042", "SANTOS, MARIA");
    EXPECT_THROW(DischargeClearing::clearPatient(*c, "LB", none, "E0042", "x"), std::logic_error);
    // The single row is the fixture's own clearance of A3, so a count of 1 shows that the refused
    // call added nothing.
    EXPECT_EQ(
        c->open("SELECT COUNT(*) AS n FROM STATION..tbNurseDepartmentClearance", {}).Fields("n").toInt(), 1);
}
