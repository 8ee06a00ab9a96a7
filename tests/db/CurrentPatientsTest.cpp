// The database's own bookkeeping for quick searches: the patients in the hospital now and the open ward
// requests per department are written by triggers as admissions, visits, names and requests change. After
// every kind of change the patient search and the pending-request check must answer exactly what the
// admissions, visits, master and requests themselves say, rows and order alike.
#include "support/Rows.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace {

using testsupport::Rows;

// Each value with its type: a date shown as a date, a null as a null.
QString typedText(const db::Value& v) {
    // The type's number goes in front because the text alone can't tell a null from an empty
    // string: both come out as "". With it, a column that turns from null to empty text makes two
    // rows differ.
    return QString::number(static_cast<int>(v.type())) + ":" + v.toString();
}

// Keeps the order of the recordset and formats the fields through typedText, so comparing two Rows
// compares values, types, columns and row order in one go.
Rows rowsOf(const db::Recordset& rs) {
    return testsupport::rowsOf(rs, typedText);
}

// Picks column i, counted from 0, and drops the type number that typedText put in front. The
// caller must pass an index that the rows have, since nothing here checks it.
QStringList column(const Rows& rows, int i) {
    QStringList out;
    // section(':', 1, -1) cuts at the first colon and keeps the later ones. A value like
    // "N:12/01/2026 08:00:00 AM" therefore gives "12/01/2026 08:00:00 AM", with the colons of the
    // time intact.
    for (const QStringList& r : rows)
        out << r[i].section(u':', 1, -1);
    return out;
}

// Two SANTOS of the same name, a patient without a last name, one with an empty one, a discharged
// admission, visits on a company account and on the patient's own.
const char* const kHospital = R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('H1', 'SANTOS', 'JUAN', 'CRUZ'), ('H2', 'santos', 'juan', 'cruz'), ('H3', 'DELA CRUZ', 'ANA', NULL),
 ('H4', NULL, 'NONAME', 'X'), ('H5', '', 'EMPTY', 'Y'), ('H6', 'REYES', 'LUZ', 'M');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate) VALUES
 ('1003', 'H1', 'C1', '2026-12-01 08:00:00', NULL, NULL),
 ('1001', 'H2', 'H2', '2026-12-02 09:30:00', NULL, '2026-12-10 00:00:00'),
 ('1002', 'H3', NULL, '2026-11-01 10:00:00', '2026-11-04 10:00:00', NULL),
 ('1004', 'H4', NULL, '2026-12-05 07:00:00', NULL, NULL),
 ('1005', 'H5', NULL, '2026-12-06 07:00:00', NULL, NULL);
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DcrDate) VALUES
 ('5001B', 'H6', 'H6', '2026-12-14 08:00:00', NULL), ('5002B', 'H6', 'C1', '2026-12-14 09:00:00', NULL),
 ('5003B', 'H1', 'C1', '2026-12-13 09:00:00', '2026-12-13 11:00:00');
)";

// What the patient list must show, read from the admissions, visits and master themselves.
const char* const kFromBaseTables = R"(
WITH k(HospNum) AS (
    SELECT HospNum FROM Patient_Data..tbPatient WHERE TRIM(@IdNum) <> '' AND IdNum = TRIM(@IdNum)
    UNION ALL
    SELECT HospNum FROM Patient_Data..tbOutPatient WHERE TRIM(@IdNum) <> '' AND IdNum = TRIM(@IdNum)
    UNION ALL
    SELECT HospNum FROM Patient_Data..tbMaster
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) <> '' AND HospNum = TRIM(@HospNum)
    UNION ALL
    SELECT HospNum FROM Patient_Data..tbMaster
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) <> ''
       AND LastName >= TRIM(@LastName) AND LastName < TRIM(@LastName) || char(1114111)
       AND LastName LIKE TRIM(@LastName) || '%'
    UNION ALL
    SELECT DISTINCT HospNum FROM Patient_Data..tbPatient
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) = ''
       AND UPPER(TRIM(@PatientType)) = 'I' AND DcrDate IS NULL
    UNION ALL
    SELECT DISTINCT HospNum FROM Patient_Data..tbOutPatient
     WHERE TRIM(@IdNum) = '' AND TRIM(@HospNum) = '' AND TRIM(@LastName) = ''
       AND UPPER(TRIM(@PatientType)) <> 'I' AND DcrDate IS NULL),
v AS (
    SELECT p.HospNum, p.IdNum, p.AdmDate, p.BillingDate
      FROM k JOIN Patient_Data..tbPatient p ON p.HospNum = k.HospNum
     WHERE UPPER(TRIM(@PatientType)) = 'I' AND p.DcrDate IS NULL
    UNION ALL
    SELECT o.HospNum, o.IdNum, o.AdmDate, o.BillingDate
      FROM k JOIN Patient_Data..tbOutPatient o ON o.HospNum = k.HospNum
     WHERE UPPER(TRIM(@PatientType)) <> 'I' AND o.DcrDate IS NULL
       AND (UPPER(TRIM(@PatientType)) <> 'C' OR o.AccountNum = o.HospNum))
SELECT v.HospNum, v.IdNum,
       TRIM(coalesce(m.LastName, '') || ', ' || coalesce(m.FirstName, '') || ' ' || coalesce(m.MiddleName, '')),
       v.AdmDate, v.BillingDate
  FROM v JOIN Patient_Data..tbMaster m ON m.HospNum = v.HospNum
 WHERE TRIM(@IdNum) = '' OR v.IdNum = TRIM(@IdNum)
 ORDER BY m.LastName, m.FirstName, m.MiddleName, v.IdNum
)";

// The procedure takes its arguments by position: patient type, last name, hospital number,
// admission or visit number. An empty string means that this key is not used. All four are texts,
// so swapping two of them would compile and quietly search by the wrong key.
Rows search(db::Connection& c, const QString& type, const QString& last, const QString& hosp, const QString& id) {
    return rowsOf(c.exec("Clinical_Area..spGeneric_GetPatient", {type, last, hosp, id}));
}

// Every way of searching, for every patient and number of the fixture (and those the cases add), must
// list what the base tables give.
void expectSearchesAgree(db::Connection& c) {
    // The entries try a blank search, a whole name, a one-letter prefix in lower case and a prefix
    // with blanks around it. "%" must not act as a wildcard: the range test in kFromBaseTables
    // accepts just names that begin with that character. MENDOZA is in the master only in the case
    // that registers H9.
    QStringList lastNames = {"", "SANTOS", "s", " dela ", "REYES", "MENDOZA", "%"};
    // H7 and H9 exist only after the cases that renumber H2 or register H9; elsewhere they are
    // numbers that find nothing, like NONE. A case that adds a patient under a new number needs
    // that number here too.
    QStringList hospNums = {"", "H1", "h2", "H3", "H4", "H5", "H6", "H7", "H9", "NONE"};
    // 1006, 2001 and 5004B come from single cases. 1002 and 5003B start out discharged, so they
    // check that a known number of a closed stay lists nothing until it is reopened.
    QStringList ids = {"", "1001", "1002", "1003", "1004", "1005", "1006", "2001", "5001B", "5002b", "5003B",
                       "5004B", "NONE"};
    for (const char* type : {"I", "O", "C", "o", ""}) {
        // Puts the same four keys to the reference query and to the procedure. The reference reads
        // the admissions, visits and master directly, so a row the triggers forgot to add, change
        // or remove shows up as a difference.
        auto check = [&](const QString& last, const QString& hosp, const QString& id) {
            // One call of expectSearchesAgree makes 5 x (7 + 10 + 13) = 150 searches, so a failure
            // has to name its own keys to be of use.
            SCOPED_TRACE(QStringLiteral("search %1|%2|%3|%4").arg(type, last, hosp, id).toStdString());
            const Rows expected = rowsOf(c.open(QString::fromUtf8(kFromBaseTables),
                                                db::NamedParams{{"PatientType", type},
                                                                {"LastName", last},
                                                                {"HospNum", hosp},
                                                                {"IdNum", id}}));
            // Whole rows are compared, types and order included, so the right patients in the
            // wrong order also fail.
            EXPECT_EQ(search(c, type, last, hosp, id), expected);
        };
        // With the other two keys empty the last name decides; when it is empty as well, the
        // search lists the open stays of the type.
        for (const QString& last : lastNames)
            check(last, "", "");
        // A hospital number outranks the last name. H6 is a REYES, so searching SANTOS with H6
        // must still give H6. The empty number falls back to SANTOS.
        for (const QString& hosp : hospNums)
            check("SANTOS", hosp, "");
        // An admission or visit number outranks both other keys. 5001B belongs to H6, so it must
        // be found although H1 and REYES are given; the empty number leaves a search for H1.
        for (const QString& id : ids)
            check("REYES", "H1", id);
    }
}

// One change and the search that makes it visible. An empty sql leaves the fixture as built. The
// expected numbers are written by hand, so they also catch a mistake that the procedure and the
// reference query might share.
struct Change {
    const char* what;
    const char* sql;
    const char* type; // then the search that shows the change
    const char* lastName;
    QStringList listed; // Admission # in the order listed
};

// Checks each change twice: first against the hand-written list, then with the whole round of
// searches against the base tables, which also covers patients the change should have left alone.
TEST(CurrentPatients, SearchesListWhatTheAdmissionsAndVisitsSayAfterEveryChange) {
    // Order is last name, first name, middle name, then number, ignoring case, with nulls first.
    // As built, that puts 1004 (null) before 1005 (empty), then 1001 before 1003, whose names tie.
    // An admission whose patient isn't in the master is not listed, hence the single row after H2
    // is renumbered or removed. The INSERT OR REPLACE cases matter because SQLite fires delete
    // triggers for the replaced row only with recursive_triggers on.
    const std::vector<Change> changes = {
        {"as built", "", "I", "", {"1004", "1005", "1001", "1003"}},
        {"admitted",
         "INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, AdmDate) VALUES ('1006', 'H6', '2026-12-14 10:00:00')",
         "I", "REYES", {"1006"}},
        {"discharged", "UPDATE Patient_Data..tbPatient SET DcrDate = '2026-12-14 11:00:00' WHERE IdNum = '1003'",
         "I", "SANTOS", {"1001"}},
        {"discharge taken back", "UPDATE Patient_Data..tbPatient SET DcrDate = NULL WHERE IdNum = '1002'", "I",
         "DELA", {"1002"}},
        {"admission moved to another patient",
         "UPDATE Patient_Data..tbPatient SET HospNum = 'H6' WHERE IdNum = '1003'", "I", "", {"1004", "1005", "1003", "1001"}},
        {"admission renumbered", "UPDATE Patient_Data..tbPatient SET IdNum = '2001' WHERE IdNum = '1003'", "I",
         "SANTOS", {"1001", "2001"}},
        {"admission removed", "DELETE FROM Patient_Data..tbPatient WHERE IdNum = '1001'", "I", "SANTOS", {"1003"}},
        {"admission replaced by a discharged one",
         "INSERT OR REPLACE INTO Patient_Data..tbPatient (IdNum, HospNum, DcrDate) VALUES ('1003', 'H1', "
         "'2026-12-14 12:00:00')",
         "I", "SANTOS", {"1001"}},
        {"admission dates changed",
         "UPDATE Patient_Data..tbPatient SET AdmDate = '2026-12-03 15:45:00', BillingDate = '2026-12-20 "
         "00:00:00' WHERE IdNum = '1003'",
         "I", "SANTOS", {"1001", "1003"}},
        {"visit opened and one closed",
         "INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum) VALUES ('5004B', 'H3', 'H3');"
         "UPDATE Patient_Data..tbOutPatient SET DcrDate = '2026-12-14 12:00:00' WHERE IdNum = '5002B'",
         "O", "", {"5004B", "5001B"}},
        {"visit put on the patient's own account",
         "UPDATE Patient_Data..tbOutPatient SET AccountNum = 'H6' WHERE IdNum = '5002B'", "C", "", {"5001B", "5002B"}},
        {"visit reopened and moved", "UPDATE Patient_Data..tbOutPatient SET DcrDate = NULL, HospNum = 'H2' WHERE IdNum = '5003B'",
         "O", "santos", {"5003B"}},
        {"visit removed", "DELETE FROM Patient_Data..tbOutPatient WHERE IdNum = '5001B'", "O", "", {"5002B"}},
        {"patient renamed", "UPDATE Patient_Data..tbMaster SET LastName = 'ABAD' WHERE HospNum = 'H1'", "I", "",
         {"1004", "1005", "1003", "1001"}},
        {"last name taken away", "UPDATE Patient_Data..tbMaster SET LastName = NULL WHERE HospNum = 'H5'", "I", "",
         {"1005", "1004", "1001", "1003"}},
        {"patient's number changed",
         "UPDATE Patient_Data..tbMaster SET HospNum = 'H7' WHERE HospNum = 'H2'", "I", "SANTOS", {"1003"}},
        {"patient's admissions follow the new number",
         "UPDATE Patient_Data..tbMaster SET HospNum = 'H7' WHERE HospNum = 'H2';"
         "UPDATE Patient_Data..tbPatient SET HospNum = 'H7' WHERE HospNum = 'H2'",
         "I", "SANTOS", {"1001", "1003"}},
        {"patient removed from the master", "DELETE FROM Patient_Data..tbMaster WHERE HospNum = 'H2'", "I", "SANTOS",
         {"1003"}},
        {"admitted before being registered",
         "INSERT INTO Patient_Data..tbPatient (IdNum, HospNum) VALUES ('1006', 'H9');"
         "INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES ('H9', 'MENDOZA', 'ROSA')",
         "I", "MEN", {"1006"}},
        {"patient registered again over the old record",
         "INSERT OR REPLACE INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'REYES', 'JUAN')",
         "I", "REYES", {"1003"}},
    };
    for (const Change& k : changes) {
        SCOPED_TRACE(k.what);
        // A fresh database for each case keeps the changes apart: the expected lists assume the
        // fixture plus this one change, not the sum of the earlier ones.
        auto c = testsupport::freshDb(kHospital);
        if (*k.sql)
            c->execute(QString::fromUtf8(k.sql));
        // Column 1 is the admission or visit number. The hospital number and the number searched
        // for stay empty, so that the type and last name alone decide.
        EXPECT_EQ(column(search(*c, k.type, k.lastName, "", ""), 1), k.listed);
        expectSearchesAgree(*c);
    }
}

// The list shows the values as the base tables hold them.
TEST(CurrentPatients, ListedValuesAreTheAdmissionsOwn) {
    auto c = testsupport::freshDb(kHospital);
    // Searched in lower case on purpose: both the SANTOS and the santos record must be found.
    const Rows rows = search(*c, "I", "santos", "", "");
    ASSERT_EQ(rows.size(), 2u);
    // The names tie when case is ignored, so the lower admission number goes first: 1001 of H2,
    // then 1003 of H1.
    EXPECT_EQ(column(rows, 0), (QStringList{"H2", "H1"}));
    // Case is ignored for finding and sorting, but the name is shown as the master spells it.
    EXPECT_EQ(column(rows, 2), (QStringList{"santos, juan cruz", "SANTOS, JUAN CRUZ"}));
    EXPECT_EQ(column(rows, 3), (QStringList{"12/02/2026 09:30:00 AM", "12/01/2026 08:00:00 AM"}));
    // A billing date at midnight is shown without a time, and H1's null one as an empty text.
    EXPECT_EQ(column(rows, 4), (QStringList{"12/10/2026", ""}));
}

// Requests of two departments; user U1 works with LB and XR, U2 with XR only.
const char* const kRequests = R"(
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID) VALUES ('U1', 'LB'), ('U1', 'XR'), ('U2', 'xr');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, RevenueID, ItemID, RecordStatus) VALUES
 ('1', 'LB', 'A', NULL), ('2', 'LB', 'B', ''), ('3', 'XR', 'C', NULL), ('4', 'XR', 'D', 'X'), ('5', 'US', 'E', NULL);
)";

// Takes the count from the procedure's TotalPending field, the answer that openRequests is held
// against.
long long pending(db::Connection& c, const char* user) {
    return c.exec("Clinical_Area..spGeneric_CheckPending", {user}).Fields("TotalPending").toInt();
}

// Counts straight from the requests. A null status and an empty one both mean open. IN is used
// rather than a join, so a request counts once even if the user had two access rows for its
// department.
long long openRequests(db::Connection& c, const char* user) {
    return c
        .open("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile f WHERE coalesce(f.RecordStatus, '') = '' "
              "AND f.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a WHERE a.UserID = ?)",
              {user})
        .Fields(0)
        .toInt();
}

TEST(CurrentPatients, PendingCheckCountsTheOpenRequestsAfterEveryChange) {
    struct Case {
        const char* what;
        const char* sql;
        // The counts expected for U1 and U2. As filed, U1 has requests 1 and 2 of LB and 3 of XR;
        // U2 has only 3. Request 4 is closed, and 5 belongs to US, which neither user works with.
        long long u1, u2;
    };
    // The changes aim at where a running count per department could drift. Moving and closing
    // request 2 in one statement must take it from LB without adding it to US, writing the same
    // status again must change nothing, and a request without a department belongs to no user's
    // count. The small xr of request 6 still counts as XR.
    const std::vector<Case> cases = {
        {"as filed", "", 3, 1},
        {"filed", "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, RevenueID, ItemID) VALUES ('6', 'xr', 'F')",
         4, 2},
        {"filed already closed",
         "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, RevenueID, ItemID, RecordStatus) VALUES "
         "('6', 'XR', 'F', 'X')",
         3, 1},
        {"filed without a department",
         "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, ItemID) VALUES ('6', 'F')", 3, 1},
        {"closed by a charge", "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE RequestNum = '1'",
         2, 1},
        {"revoked", "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE RequestNum = '3'", 2, 0},
        {"reopened", "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = '' WHERE RequestNum = '4'", 4, 2},
        {"moved to another department",
         "UPDATE STATION..tbNurseCommunicationFile SET RevenueID = 'XR' WHERE RequestNum = '5'", 4, 2},
        {"moved and closed at once",
         "UPDATE STATION..tbNurseCommunicationFile SET RevenueID = 'US', RecordStatus = 'X' WHERE RequestNum = '2'",
         2, 1},
        {"status written again", "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = RecordStatus", 3, 1},
        {"removed", "DELETE FROM STATION..tbNurseCommunicationFile WHERE RevenueID = 'LB'", 1, 1},
        {"all closed", "UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X'", 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto c = testsupport::freshDb(kRequests);
        if (*k.sql)
            c->execute(QString::fromUtf8(k.sql));
        // The fixed numbers come first; the comparisons after them tie the same answers to the
        // request rows themselves.
        EXPECT_EQ(pending(*c, "U1"), k.u1);
        EXPECT_EQ(pending(*c, "U2"), k.u2);
        EXPECT_EQ(pending(*c, "U1"), openRequests(*c, "U1"));
        EXPECT_EQ(pending(*c, "U2"), openRequests(*c, "U2"));
        // A user without access rows must get a row saying 0, whatever the change was.
        EXPECT_EQ(pending(*c, "NOBODY"), 0);
    }
}

} // namespace
