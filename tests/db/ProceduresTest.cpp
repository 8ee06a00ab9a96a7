// The procedures' own rules: who is accepted, what a search finds, which price applies.
#include "support/Rows.h"
#include "support/TestDb.h"

#include "core/modEncryption.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

using testsupport::Rows;
using testsupport::query;

// Takes cell i of each row, in row order. The caller must know that each row has more than i
// cells; with no rows the result is an empty list, so "nothing found" can be compared like any
// other answer.
QStringList column(const Rows& rows, int i) {
    QStringList out;
    for (const QStringList& r : rows)
        out << r[i];
    return out;
}

const QString kKey = QStringLiteral("HOSPITALGCKEY");
constexpr int kStart = 0xA7;

// Stored codes and typed codes both pass through this one helper with the same key and start
// value, so equal text gives equal cipher text. The outer blanks are trimmed on both sides alike;
// trimming on one side only could make a right code fail.
QString cipher(const QString& code) {
    return modEncryption::EncryptDecrypt("E", kKey, code, kStart).trimmed();
}

// Acceptance needs several things at once: an active status, access to the department and the
// matching code. E1 has two rows in tbPasswordMain, for departments 00 and GC, which makes a
// doubled answer visible.
TEST(Procedures, AccessCodeIsComparedEnciphered) {
    auto c = testsupport::freshDb(QStringLiteral(R"(
INSERT INTO Password..tbPasswordMaster (EmployeeID, Status) VALUES ('E1', 'A'), ('E2', 'A'), ('E3', 'I');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName)
    VALUES ('E1', '00', 'LIM', 'ROSA', 'TAN'), ('E1', 'GC', 'LIM', 'ROSA', 'TAN'),
           ('E2', 'GC', 'GO', 'ALAN', ''), ('E3', 'GC', 'UY', 'BEN', '');
INSERT INTO Password..tbPasswordModuleAccess (EmployeeID, ModuleID, AccessCode)
    VALUES ('E1', 'GC', NULL), ('E2', 'LB', NULL), ('E3', 'GC', NULL);
)"));
    // The codes are computed at run time and bound as values, since cipher text may contain
    // characters, such as a quote, that would break a literal in the script.
    c->execute("UPDATE Password..tbPasswordModuleAccess SET AccessCode = ? WHERE EmployeeID = 'E1'",
               {cipher("rosa123")});
    c->execute("UPDATE Password..tbPasswordModuleAccess SET AccessCode = ? WHERE EmployeeID = 'E2'",
               {cipher("alan")});
    c->execute("UPDATE Password..tbPasswordModuleAccess SET AccessCode = ? WHERE EmployeeID = 'E3'",
               {cipher("ben")});

    struct Case {
        const char* user;
        // Holds what the call receives, already enciphered; several cases alter the cipher text
        // afterwards.
        QString code;
        bool accepted;
    };
    // The refused cases mostly break one condition each. E2 has the right code but access to LB
    // only, and E3 has the right code and department but status I. The last case puts quotes and
    // OR into both values, which have to be compared as plain text.
    const std::vector<Case> cases = {
        {"E1", cipher("rosa123"), true},
        {"E1", cipher("ROSA123"), false},           // the access code's letter case counts
        {"E1", cipher("rosa123").toLower(), false}, // the cipher text is compared as stored
        {"E1", cipher(""), false},                  // an empty code is still checked
        {"E1", cipher("rosa123") + " 0", false},
        {"E2", cipher("alan"), false}, // no access to this department
        {"E3", cipher("ben"), false},  // no longer an active user
        {"E9", cipher("rosa123"), false},
        {"E1' OR '1'='1", cipher("x") + "' OR '1'='1", false},
    };
    for (const Case& k : cases) {
        // The trace adds user and code to the message of a failure inside the loop. The
        // std::string in the middle is needed because two character pointers cannot be joined with
        // a plus sign.
        SCOPED_TRACE(k.user + std::string(" ") + k.code.toStdString());
        // The department is GC in every case, so the refusal of E2 comes from the access row for
        // LB.
        const Rows rows =
            query(*c, "EXEC Clinical_Area..sp_Check_User_Department_Access ?, ?, ?", {k.user, k.code, "GC"});
        if (k.accepted) {
            // Exactly one row is expected, although E1 has two employee rows.
            EXPECT_EQ(rows, (Rows{{"LIM", "ROSA", "TAN"}}));
        } else {
            // A refusal is an empty answer and not an exception, so the caller has to test for
            // rows.
            EXPECT_TRUE(rows.empty());
        }
    }
}

TEST(Procedures, SupervisorPasswordIsClientNameAndPasswordExactly) {
    auto none = testsupport::freshDb();
    // No hospital record: no answer at all, so the gate does nothing.
    EXPECT_TRUE(none->exec("Patient_Data..spPatient_data_CheckSupervisorPassword", {"anything"}).empty());

    // A second database with one hospital record is used, because the first has to stay without
    // any.
    auto c = testsupport::freshDb("INSERT INTO Patient_Data..tbHospitalInfo (ClientName, OPDPassword) "
                                  "VALUES ('StMary', 'Op3n')");
    // The accepted text is ClientName followed directly by OPDPassword: "StMary" and "Op3n" give
    // "StMaryOp3n". Case and outer blanks count, and either half alone is refused. Unlike the
    // access code check, a wrong entry still gives a row, holding 0.
    const std::vector<std::pair<QString, int>> cases = {
        {"StMaryOp3n", 1}, {"stmaryop3n", 0}, {"STMARYOP3N", 0}, {"StMaryOp3n ", 0}, {" StMaryOp3n", 0},
        {"Op3n", 0},       {"StMary", 0},     {"", 0},           {"' OR '1'='1", 0},
    };
    for (const auto& [typed, matches] : cases) {
        db::Recordset rs = c->exec("Patient_Data..spPatient_data_CheckSupervisorPassword", {typed});
        // The row must exist before its field is read; a wrong count ends the whole test, not just
        // this case.
        ASSERT_EQ(rs.RecordCount(), 1) << typed.toStdString();
        EXPECT_EQ(rs.Fields("Matches").toInt(), matches) << typed.toStdString();
        EXPECT_EQ(rs.FieldCount(), 1); // only the answer leaves the database
    }
    // A record without a password accepts nothing.
    c->execute("UPDATE Patient_Data..tbHospitalInfo SET OPDPassword = NULL");
    // "StMary" is the telling input here: if the NULL password were treated as empty text, name
    // and password together would be exactly this and would match.
    EXPECT_EQ(
        c->exec("Patient_Data..spPatient_data_CheckSupervisorPassword", {"StMary"}).Fields("Matches").toInt(),
        0);
}

// Rows are chosen to separate the searches. Admissions 1001 and 1002 have no discharge date, while
// 0900 has one. Visit 5001B is billed to company C1, and 5002B to H3, the patient's own hospital
// number. Two last names begin with DELA and a third only with DEL. The script is shared by the
// search test and the header test.
const char* const kPatients = R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, CivilStatus, Barangay)
    VALUES ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS', 'S', 'POBLACION'), ('H2', 'DELGADO', 'ANA', 'REYES', 'M', 'SAN ROQUE'),
           ('H3', 'SANTOS', 'PEDRO', '', 'S', ''), ('H4', 'DELA PAZ', 'LUZ', '', 'W', '');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, DcrDate, AttendingDr1)
    VALUES ('1001', 'H1', '201', 'C1', '2026-12-10 08:00:00', NULL, 'D1'),
           ('1002', 'H2', 'ICU1', 'H2', '2026-12-11 08:00:00', NULL, NULL),
           ('0900', 'H4', '201', 'H4', '2026-10-01 08:00:00', '2026-10-05 08:00:00', NULL);
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate, DoctorID1)
    VALUES ('5001B', 'H1', 'C1', '2026-12-14 08:00:00', 'D1'), ('5002B', 'H3', 'H3', '2026-12-14 09:00:00', NULL);
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID) VALUES ('201', 'NS2', 'C'), ('ICU1', 'ICU', 'F');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO) VALUES ('C1', 'MEDICARD', 'Y');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'REYES', 'ANA');
INSERT INTO Build_File..tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES ('S', 'SINGLE'), ('M', 'MARRIED');
)";

// One procedure serves admitted patients, visits and cash patients, chosen by its first value; the
// other three narrow the list and are passed even when empty.
TEST(Procedures, PatientSearchFindsPatientsInTheHospital) {
    auto c = testsupport::freshDb(kPatients);
    struct Case {
        const char* type;
        const char* last;
        const char* hosp;
        const char* adm;
        // Expected IdNum values in the order of the answer; an empty list means that nobody is
        // found.
        QStringList admissions;
    };
    // H4 DELA PAZ fits "dela" but has only the discharged admission 0900, so 1001 remains alone.
    // Type C keeps 5002B, whose account equals its hospital number H3, and drops 5001B, whose
    // account C1 does not equal H1. The percent sign has to count as an ordinary character: taken
    // as a wildcard it would list both admitted patients.
    const std::vector<Case> cases = {
        {"I", "dela", "", "", {"1001"}}, // by the beginning of the last name; discharged ones left out
        {"I", "DEL", "", "", {"1001", "1002"}},
        {"I", " del ", "", "", {"1001", "1002"}}, // blanks around the typed text do not count
        {"I", "", "H2", "", {"1002"}},
        {"I", "", "", "1001 ", {"1001"}},
        {"I", "", "", "0900", {}},
        {"I", "", "", "", {"1001", "1002"}}, // nothing typed: everyone admitted now
        {"O", "", "", "", {"5001B", "5002B"}},
        {"O", "dela", "", "", {"5001B"}},
        {"C", "", "", "", {"5002B"}}, // cash patients: visits on their own account
        {"I", "%", "", "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + "|" + k.last + "|" + k.hosp + "|" + k.adm);
        const Rows rows =
            query(*c, "EXEC Clinical_Area..spGeneric_GetPatient ?, ?, ?, ?", {k.type, k.last, k.hosp, k.adm});
        // Cell 1 is the admission or visit number. The comparison includes the order of the rows,
        // not just which ones are found.
        EXPECT_EQ(column(rows, 1), k.admissions);
    }
    const Rows one = query(*c, "EXEC Clinical_Area..spGeneric_GetPatient ?, ?, ?, ?", {"I", "", "", "1001"});
    // The size is asserted first because one[0] on an empty list would be out of range.
    ASSERT_EQ(one.size(), 1u);
    // Only the first four cells are compared. The name is joined as "LAST, FIRST MIDDLE", and the
    // stored 2026-12-10 08:00:00 is shown as 12/10/2026 08:00:00 AM.
    EXPECT_EQ(one[0].mid(0, 4),
              (QStringList{"H1", "1001", "DELA CRUZ, JUAN SANTOS", "12/10/2026 08:00:00 AM"}));
}

// The header combines patient, stay, room, company, doctor and civil status, and has to give its
// row even when some of these are absent.
TEST(Procedures, PatientHeaderFollowsTheRoomClass) {
    auto c = testsupport::freshDb(kPatients);
    struct Case {
        const char* type;
        const char* hosp;
        const char* id;
        QStringList expected; // Room, account, Barangay, Doctor, RoomClassID, AccountNum, CivilStatus
    };
    // For 1001, room 201 leads to class C and account C1 to MEDICARD. For 1002 the account H2 has
    // no company row, so the name is blank while AccountNum stays. A visit has no room and falls
    // to class A. Type C is asked without a number, so doctor and account stay blank and only the
    // patient's own data remains.
    const std::vector<Case> cases = {
        {"I", "H1", "1001", {"201", "MEDICARD", "POBLACION", "REYES, ANA", "C", "C1", "SINGLE"}},
        {"I", "H2", "1002", {"ICU1", "", "SAN ROQUE", "", "F", "H2", "MARRIED"}},
        {"O", "H1", "5001B", {"", "MEDICARD", "POBLACION", "REYES, ANA", "A", "C1", "SINGLE"}},
        {"C", "H3", "", {"", "", "", "", "A", "", "SINGLE"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        db::Recordset rs = c->exec("Clinical_Area..spGeneric_GetPatientInfo", {k.type, k.hosp, k.id});
        ASSERT_EQ(rs.RecordCount(), 1);
        QStringList got;
        // Fields are read by name in the order of the expected list, so the column order of the
        // procedure does not matter here.
        for (const char* f :
             {"Room", "account", "Barangay", "Doctor", "RoomClassID", "AccountNum", "CivilStatus"})
            got << rs.Fields(f).toString();
        EXPECT_EQ(got, k.expected);
    }
    // An admission asked for as a visit (or of another patient) is not found.
    EXPECT_TRUE(c->exec("Clinical_Area..spGeneric_GetPatientInfo", {"O", "H1", "1001"}).empty());
    EXPECT_TRUE(c->exec("Clinical_Area..spGeneric_GetPatientInfo", {"I", "H2", "1001"}).empty());
    // This lookup receives only the number, without a type, and must still find the account of a
    // visit.
    EXPECT_EQ(c->exec("Clinical_Area..spGlobal_SearchAccount", {"5001B"}).Fields("AccountNum").toString(),
              "C1");
    // The path runs from admission 1001 over account C1 to the company row, whose IsHMO is Y.
    EXPECT_EQ(c->open("SELECT Clinical_Area.dbo.fn_IsHMO(?) AS IsHmo", {"1001"}).Fields("IsHmo").toString(),
              "Y");
    // Account H2 has no company row, so the flag reads as empty text and not as "N"; a caller
    // should compare with "Y".
    EXPECT_EQ(c->open("SELECT Clinical_Area.dbo.fn_IsHMO(?) AS IsHmo", {"1002"}).Fields("IsHmo").toString(),
              "");
}

// Each department differs in a setting that some search looks at: OL has record status I, user E1
// has RevTransSetting N for PH, and the access to XT has Status 0. CT BRAIN has no RateF, which
// gives the price test an item without a price for one class.
const char* const kDepartments = R"(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, recordstatus, WithItems, SearchInventory, LocationID)
    VALUES ('XR', 'X-RAY', 'A', 'Y', 0, NULL), ('XT', 'EXTRA SERVICES', 'A', 'N', 0, NULL),
           ('PH', 'PHARMACY', 'A', 'Y', 1, '20'), ('OL', 'OLD WARD', 'I', 'N', 0, NULL);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
    VALUES ('E1', 'XR', 'X-RAY', 'Y', 1), ('E1', 'PH', 'PHARMACY', 'N', 1), ('E1', 'XT', 'EXTRA SERVICES', 'Y', 0);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateC, RateF, RateG)
    VALUES ('PT', 'P1', 'ULTRASOUND THERAPY', 200, 250, 300, 180), ('CT', 'C1', 'CT BRAIN', 4000, 4500, NULL, 3900);
)";

// The first value of the two search procedures selects the kind of answer. For
// sp_Generic_SearchRevenue, "1" looks up one exact code and "2" counts matches; for
// spGeneric_SearchRevenue, "0" gives the user's pick list. In that list E1 sees X-RAY only.
TEST(Procedures, RevenueCodesAreValidatedCountedAndListed) {
    auto c = testsupport::freshDb(kDepartments);
    EXPECT_EQ(query(*c, "EXEC Clinical_Area..sp_Generic_SearchRevenue ?, ?", {"1", "PH"}),
              (Rows{{"PH", "PHARMACY", "Y", "1", "20", ""}}));
    for (const char* notExact : {"X", "OL", "ZZ"})
        EXPECT_TRUE(c->exec("Clinical_Area..sp_Generic_SearchRevenue", {"1", notExact}).empty()) << notExact;
    // "X" counts XR and XT. "PHAR" is no code, so it shows that names are searched as well. OL
    // exists but is inactive and counts as 0.
    const std::vector<std::pair<const char*, int>> counts = {{"X", 2}, {"PHAR", 1}, {"OL", 0}, {"Q", 0}};
    for (const auto& [text, n] : counts)
        EXPECT_EQ(c->exec("Clinical_Area..sp_Generic_SearchRevenue", {"2", text}).Fields("recCount").toInt(),
                  n)
            << text;
    // The pick list: the departments the user may charge, by name.
    EXPECT_EQ(query(*c, "EXEC Clinical_Area..spGeneric_SearchRevenue ?, ?, ?", {"0", "", "E1"}),
              (Rows{{"X-RAY", "XR"}}));
}

// The room class selects the rate column, and two procedures in different databases have to follow
// the same rule.
TEST(Procedures, RequestSidePricesFollowTheRoomClass) {
    auto c = testsupport::freshDb(kDepartments);
    struct Case {
        const char* procedure;
        const char* dept;
        const char* roomClass;
        const char* item;
        // An empty string stands for a row without a price, which is a different answer from no
        // row at all.
        QString amount; // "none" = no row
    };
    // Class A reads RateA, 200, and class C reads RateC, 250, in either letter case. CT BRAIN has
    // no value for classes F and H, so the row comes with an empty amount. An empty class or an
    // unknown item gives no row.
    const std::vector<Case> cases = {
        {"Clinical_Area..[Generic_GetExamAmount]", "PT", "A", "P1", "200"},
        {"Clinical_Area..[Generic_GetExamAmount]", "PT", "c", "P1", "250"},
        {"STATION..Nurse_GetExamAmount", "PT", "C", "P1", "250"},
        {"STATION..Nurse_GetExamAmount", "CT", "F", "C1", ""},
        {"STATION..Nurse_GetExamAmount", "CT", "H", "C1", ""},
        {"STATION..Nurse_GetExamAmount", "CT", "", "C1", "none"},
        {"STATION..Nurse_GetExamAmount", "CT", "A", "C9", "none"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.procedure) + " " + k.roomClass + " " + k.item);
        // The order is department, room class, item. OPD_GetFirstRate below takes department, item
        // and a rate selector instead, so the argument lists cannot be exchanged.
        db::Recordset rs = c->exec(k.procedure, {k.dept, k.roomClass, k.item});
        if (k.amount == "none")
            EXPECT_TRUE(rs.empty());
        else
            EXPECT_EQ(rs.Fields("Amount").toString(), k.amount);
    }
    // Selector "1" gives RateA, 4000 for this item.
    EXPECT_EQ(c->exec("Patient_Data..OPD_GetFirstRate", {"CT", "C1", "1"}).Fields("NewRate").toDouble(),
              4000);
    // Selector "2" gives RateG, 3900.
    EXPECT_EQ(c->exec("Patient_Data..OPD_GetFirstRate", {"CT", "C1", "2"}).Fields("NewRate").toDouble(),
              3900);
    // For an unknown item the result reads as 0 when taken as a number, so a caller cannot tell it
    // from a price of zero by the amount alone.
    EXPECT_EQ(c->exec("Patient_Data..OPD_GetFirstRate", {"CT", "C9", "1"}).Fields("NewRate").toDouble(), 0);
}

TEST(Procedures, ChargePrintLinesBelongToTheirSlipAndUser) {
    auto c = testsupport::freshDb();
    // The booking is written straight into the stock card. It carries the slip number and user
    // that the print call below does not receive, and it uses the same connection because the
    // match depends on that.
    c->execute(
        "INSERT INTO Inventory..tbInvStockCard (IDNum, ItemID, RefNum, Quantity, Amount, UserID, LocationID, "
        "RevenueID) VALUES ('1001', 'M1', 'G15C', 2, 25, 'E1', '20', 'PH')");
    // M1 was the item just booked, so its print line takes slip G15C and user E1 from the stock
    // card. The price "25.00" reads back as 25.
    c->exec("Patient_Data..sp_ER_SaveChargePrint", {"M1", "25.00", "2", "PH", "PARACETAMOL"});
    // A line whose item was not just booked on this connection is kept, but belongs to no slip.
    c->exec("Patient_Data..sp_ER_SaveChargePrint", {"M2", "10.00", "1", "PH", "VITAMIN C"});
    // Sorting by PrintID fixes the row order, which the comparison depends on. Slip and user of M2
    // are read as empty text.
    EXPECT_EQ(query(*c, "SELECT ItemID, Amount, Quantity, RevenueID, ChargeSlip, UserID FROM "
                        "Patient_Data..tberChargePrint "
                        "ORDER BY PrintID"),
              (Rows{{"M1", "25", "2", "PH", "G15C", "E1"}, {"M2", "10", "1", "PH", "", ""}}));
}

// The discount is a line with an empty ItemID and a negative amount. The procedure keeps its share
// of the charges when part of the slip is taken off.
TEST(Procedures, SlipDiscountIsRecomputedOnWhatStaysCharged) {
    auto c = testsupport::freshDb(R"(
INSERT INTO Billing..tbBillOPDailyOut (IDNum, ItemID, RefNum, Amount, Quantity, DRCR)
    VALUES ('5001B', 'X1', 'G20C', 300, 1, 'D'), ('5001B', 'X2', 'G20C', 100, 1, 'D'),
           ('5001B', '', 'G20C', -40, -1, 'C'), ('5001B', '', 'G21C', -10, -1, 'C');
)");
    // The last value is the amount taken off. Before, 40 on 300 + 100 is 10 percent; of the
    // remaining 300 that is 30. Slip G21C belongs to the same visit and must keep its 10.
    c->exec("Patient_Data..opd_autorecompute_discount", {"G20C", "5001B", "100.00"});
    EXPECT_EQ(
        query(*c, "SELECT RefNum, Amount FROM Billing..tbBillOPDailyOut WHERE ItemID = '' ORDER BY RefNum"),
        (Rows{{"G20C", "-30"}, {"G21C", "-10"}}));
    // Whole amounts whose share does not divide evenly keep their cents, in either bill.
    c->execute("INSERT INTO Billing..tbBillDailyBill (IDNum, ItemID, RefNum, Amount, Quantity, DRCR) VALUES "
               "('5001', 'X1', 'G22C', 200, 1, 'D'), ('5001', 'X2', 'G22C', 100, 1, 'D'), ('5001', '', "
               "'G22C', -10, -1, 'C')");
    // Here 10 on 300 is applied to the remaining 200: 10 * 200 / 300 = 6.67 after rounding. The
    // amounts are inserted as whole numbers, so integer division would lose the cents.
    c->exec("Patient_Data..opd_autorecompute_discount", {"G22C", "5001", "100.00"});
    EXPECT_EQ(query(*c, "SELECT Amount FROM Billing..tbBillDailyBill WHERE ItemID = ''"), (Rows{{"-6.67"}}));
}

// The two checks read different records: one looks at charges of today, the other at ward requests
// that are still open.
TEST(Procedures, RepeatChecksSeeOpenRequestsAndTodaysCharges) {
    auto c = testsupport::freshDb("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (1)");
    // The times come from the current clock because the check is about today; a fixed date would
    // stop matching. The text has the 12-hour form that the charge call takes.
    const QString now = QDateTime::currentDateTime().toString("MM/dd/yyyy hh:mm:ss AP");
    const QString yesterday = QDateTime::currentDateTime().addDays(-1).toString("MM/dd/yyyy hh:mm:ss AP");
    // Only item and time vary, so a different result for X1 and X2 can come only from these. The
    // 17 values follow the order used for the charge line in the other tests.
    auto charge = [&](const char* item, const QString& when) {
        c->exec("Clinical_Area..spGeneric_AppendCharging",
                {"H1", "1001", item, "350.00", "1", when, "XR", "X", "E1", "", "I", "D", "201", "", "D1",
                 "G15C", ""});
    };
    charge("X1", now);
    charge("X2", yesterday);
    // X3 is entered only in the ward log-book and not charged, which keeps it apart from X1 and
    // X2. This is the 18-value form of the call.
    c->exec("STATION..Nurse_AppendNurseLogBook", {"H1", "1001", "I", "X3", "350", "1", " ", "", now, "XR",
                                                  "D1", " ", "N1", "", "SKULL AP", "GC", "N", "0"});
    // The answer lies in whether a row comes back, not in its content; the same holds for
    // requested.
    auto posted = [&](const char* item) {
        return !c->exec("STATION..Nurse_CheckExam_Posted", {"1001", item, "XR"}).empty();
    };
    auto requested = [&](const char* item) {
        return !c->exec("STATION..Nurse_CheckExamStatus", {"1001", item, "XR"}).empty();
    };
    EXPECT_TRUE(posted("X1"));
    EXPECT_FALSE(posted("X2")); // charged on another day
    EXPECT_FALSE(posted("X3"));
    EXPECT_TRUE(requested("X3"));
    // X1 is charged but was not requested, the reverse of X3, so neither check stands in for the
    // other.
    EXPECT_FALSE(requested("X1"));
    // The first value is the request number. The counter was seeded with 1 and X3 is the only
    // request entered, so it is number 1.
    c->exec("STATION..sp_Nurse_Revoke_Request", {"1", "N1"});
    // After the revocation the request no longer counts as open, so the same item would not be
    // reported as a repeat.
    EXPECT_FALSE(requested("X3"));
}

} // namespace
