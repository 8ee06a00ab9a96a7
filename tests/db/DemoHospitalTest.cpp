/*
 * Fills databases with a generated demo hospital and questions the result through SQL. The tests
 * on the DemoHospital fixture share one hospital, built once before the first of them, so rows
 * changed by one test would be seen by the next. On it they count rows that contradict each other,
 * check that tables hold enough to work with, and take the demo users through password and access
 * code. The remaining tests build databases of their own, to compare seeds and to create the
 * database file twice over. A fixed seed and a fixed day keep the expected counts and times valid
 * on any day the tests run.
 */
#include "support/Drive.h"
#include "support/TestDb.h"

#include "core/modEncryption.h"
#include "demo/DemoHospital.h"
#include "platform/components/SignInSettings.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include <set>

namespace {

// The options the tests build with. Expected values elsewhere rest on them: 400 patients in the
// row counts and the summary, and the day in the check on event times. Only the seed can be chosen
// by the caller, so that two hospitals can differ in nothing else.
demo::Options smallHospital(std::uint32_t seed = 20261214) {
    demo::Options o;
    o.seed = seed;
    o.patients = 400;
    // Pinned rather than taken from the clock. The check for events after 09:30 spells this day
    // out in its SQL, so the two must be changed together.
    o.today = QDate(2026, 3, 2);
    return o;
}

// A digest of every row of every table (password hashes aside: they are salted afresh each time).
QByteArray digest(db::Connection& conn) {
    // Feeds tables, rows and fields into one running hash, so any difference in content or order
    // changes the result. That makes both orderings below part of the method: without them SQLite
    // would be free to return the same rows in another order.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    db::Recordset tables = conn.open("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {});
    for (; !tables.Eof(); tables.MoveNext()) {
        const QString name = tables.Fields(0).toString();
        // The name goes in as well, so an empty table still counts and the same rows under another
        // table's name give another digest.
        hash.addData(name.toUtf8());
        // A table name can't be bound as a parameter, so it is put into the text in quotes.
        // Ordering by rowid follows the order of insertion for plainly inserted rows, and needs
        // tables that have a rowid.
        db::Recordset rows = conn.open(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name), {});
        // Each value goes in as type number, text and a closing bar. The bar keeps neighbours
        // apart, so "ab" and "c" don't hash like "a" and "bc"; the type number keeps a null apart
        // from an empty text. PasswordHash is skipped by its column name, in whichever table it
        // occurs.
        for (; !rows.Eof(); rows.MoveNext())
            for (int i = 0; i < rows.FieldCount(); ++i)
                if (rows.FieldNames().at(i) != QLatin1String("PasswordHash"))
                    hash.addData((QString::number(static_cast<int>(rows.Fields(i).type())) +
                                  rows.Fields(i).toString() + '|')
                                     .toUtf8());
    }
    return hash.result();
}

// Reads the first field of the first row, so the query has to return a single number; a sum of
// sub-selects will do as well as a plain COUNT.
long long count(db::Connection& conn, const QString& sql) {
    return conn.open(sql, {}).Fields(0).toInt();
}

// Holds the hospital in static members, because googletest makes a new fixture object for each
// test and the 400 patients should be generated just once.
class DemoHospital : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. release() hands the connection over to the
    // raw pointer, which TearDownTestSuite must then delete.
    static void SetUpTestSuite() {
        conn_ = testsupport::freshDb().release();
        summary_ = demo::generate(*conn_, smallHospital());
    }
    // Closes the database after the last test of the suite. The pointer is cleared so that it does
    // not dangle if the suite is set up again, as it is when the tests are repeated.
    static void TearDownTestSuite() {
        delete conn_;
        conn_ = nullptr;
    }
    // Owned by the suite, not by a single test: valid from SetUpTestSuite to TearDownTestSuite.
    static db::Connection* conn_;
    // What generate reported about its own work, kept so that a test can hold it against the rows
    // really there.
    static demo::Summary summary_;
};
db::Connection* DemoHospital::conn_ = nullptr;
demo::Summary DemoHospital::summary_;

} // namespace

// Each check counts the rows that break one rule, so the expected answer is 0 throughout. An empty
// table would pass these checks too; that the tables are filled is the business of
// HoldsWhatTheWindowsRead.
TEST_F(DemoHospital, RowsAgreeWithEachOther) {
    struct Check {
        const char* what;
        const char* sql; // counts the rows that break the rule
    };
    // Most orphan checks use a LEFT JOIN and count rows whose partner came back null. The counter
    // checks cut the number out of its text first: a slip loses its first and last character, so
    // "C1001B" gives 1001, and an assessment its first two. The counter must lie above every
    // number already given, or the next one drawn would repeat an old one. COUNT(*) minus
    // COUNT(DISTINCT) gives 1 for the numbers 1, 1, 2. A stay without a discharge date passes the
    // date check, since comparing with null is not true.
    const Check checks[] = {
        {"admission without its patient",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient a LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = "
         "a.HospNum WHERE m.HospNum IS NULL"},
        {"visit without its patient",
         "SELECT COUNT(*) FROM Patient_Data..tbOutPatient v LEFT JOIN Patient_Data..tbMaster m ON m.HospNum "
         "= v.HospNum WHERE m.HospNum IS NULL"},
        {"visit ID not ending in B",
         "SELECT COUNT(*) FROM Patient_Data..tbOutPatient WHERE IdNum NOT LIKE '%B'"},
        {"admission ID not numeric",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient WHERE IdNum GLOB '*[^0-9]*'"},
        {"admission in an unknown room",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient a LEFT JOIN Build_File..TbCoRoom r ON r.RoomID = "
         "a.RoomID WHERE r.RoomID IS NULL"},
        {"admission with an unknown doctor",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient a LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = "
         "a.AttendingDr1 WHERE d.DoctorID IS NULL"},
        {"discharge before admission",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient WHERE DcrDate < AdmDate"},
        {"room class outside A-J", "SELECT COUNT(*) FROM Build_File..TbCoRoom WHERE RoomClassID NOT IN "
                                   "('A','B','C','D','E','F','G','H','I','J')"},
        {"negative or missing item rate",
         "SELECT COUNT(*) FROM Billing..tbBillExamListing WHERE NOT (RateA >= 0 AND RateB >= 0 AND RateC >= "
         "0 AND RateD >= 0 AND RateE >= 0 "
         "AND RateF >= 0 AND RateG >= 0 AND RateH >= 0 AND RateI >= 0 AND RateJ >= 0)"},
        {"negative HMO rate", "SELECT COUNT(*) FROM Build_File..tbCoOtherRevenue WHERE NOT (HMORateA >= 0 "
                              "AND HMORateB >= 0 AND HMORateC >= 0 AND HMORateD >= 0 "
                              "AND HMORateE >= 0 AND HMORateF >= 0 AND HMORateG >= 0 AND HMORateH >= 0 AND "
                              "HMORateI >= 0 AND HMORateJ >= 0)"},
        {"negative exam rate", "SELECT (SELECT COUNT(*) FROM Build_File..tbcoPTExam WHERE NOT (rateF >= 0 "
                               "AND IcuRate >= 0 AND HMOIcuRate >= 0)) "
                               "+ (SELECT COUNT(*) FROM Build_File..tbCoCTExam WHERE NOT rateF >= 0) + "
                               "(SELECT COUNT(*) FROM Build_File..tbCoHSExam WHERE NOT rateF >= 0) "
                               "+ (SELECT COUNT(*) FROM Build_File..tbCoCompanyRate WHERE NOT RateA >= 0) + "
                               "(SELECT COUNT(*) FROM Build_File..TbCoRoom WHERE NOT RoomRate >= 0) "
                               "+ (SELECT COUNT(*) FROM Inventory..tbInvMaster WHERE NOT (SellingPriceIn >= "
                               "0 AND SellingPriceOut >= 0))"},
        {"access row for an unknown revenue",
         "SELECT COUNT(*) FROM Clinical_Area..tbGenericAccess a LEFT JOIN Build_File..tbCoRevenueCode r ON "
         "r.RevenueID = a.RevenueID WHERE r.RevenueID IS NULL"},
        {"item of an unknown department",
         "SELECT COUNT(*) FROM Billing..tbBillExamListing x LEFT JOIN Build_File..tbCoRevenueCode r ON "
         "r.RevenueID = x.RevenueID WHERE r.RevenueID IS NULL"},
        {"package item not in the item list",
         "SELECT COUNT(*) FROM Build_File..tbCoADmPackageItem p LEFT JOIN Billing..tbBillExamListing x ON "
         "x.RevenueID = p.RevenueID AND x.ItemID = p.ItemID WHERE x.ItemID IS NULL"},
        {"laboratory exam without specimen",
         "SELECT COUNT(*) FROM Build_File..tbcoLabExam e WHERE NOT EXISTS (SELECT 1 FROM "
         "Build_File..tbcoLabSpecimenExam s WHERE s.LabExamID = e.LabExamID)"},
        {"admission's bill line for an unknown admission",
         "SELECT COUNT(*) FROM Billing..tbBillDailyBill b LEFT JOIN Patient_Data..tbPatient a ON a.IdNum = "
         "b.IDNum WHERE a.IdNum IS NULL"},
        {"visit's bill line for an unknown visit",
         "SELECT COUNT(*) FROM Billing..tbBillOPDailyOut b LEFT JOIN Patient_Data..tbOutPatient v ON v.IdNum "
         "= b.IDNum WHERE v.IdNum IS NULL"},
        {"credit line not negative",
         "SELECT COUNT(*) FROM Billing..tbBillOPDailyOut WHERE DRCR = 'C' AND Amount >= 0"},
        {"stock-card line of an unknown item",
         "SELECT COUNT(*) FROM Inventory..tbInvStockCard c LEFT JOIN Inventory..tbInvMaster m ON m.ItemID = "
         "c.ItemID WHERE m.ItemID IS NULL"},
        {"stock outside locations 20 and 21",
         "SELECT COUNT(*) FROM Inventory..tbinvent WHERE LocationID NOT IN ('20', '21')"},
        {"resulted row without result number",
         "SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster WHERE RecordStatus = 'W' AND ResultID IS NULL"},
        {"charged row with a result number", "SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster WHERE "
                                             "RecordStatus = 'X' AND ResultID IS NOT NULL"},
        {"template result without its master row",
         "SELECT COUNT(*) FROM Clinical_Area..tbGenericResults r LEFT JOIN Clinical_Area..tbGenericMaster m "
         "ON m.ResultID = CAST(r.ResultID AS INTEGER) WHERE m.ResultID IS NULL"},
        {"ward request without its log-book entry",
         "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile c LEFT JOIN STATION..TbNurseLogbook l ON "
         "l.RequestNum = c.RequestNum WHERE l.RequestNum IS NULL"},
        {"open ward request of a discharged or unknown patient",
         "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile c LEFT JOIN Patient_Data..tbPatient a ON "
         "a.IdNum = c.IDNum "
         "WHERE c.RecordStatus = '' AND (a.IdNum IS NULL OR a.DcrDate IS NOT NULL)"},
        {"request number given twice",
         "SELECT COUNT(*) - COUNT(DISTINCT RequestNum) FROM STATION..tbNurseCommunicationFile"},
        {"notice of a discharged patient",
         "SELECT COUNT(*) FROM STATION..TBNURSEDISCHARGENOTICE n JOIN Patient_Data..tbPatient a ON a.IdNum = "
         "n.IDNUM WHERE a.DcrDate IS NOT NULL"},
        {"ECG request of an unknown exam",
         "SELECT COUNT(*) FROM tbECGMaster e LEFT JOIN Build_File..tbCoOtherRevenue o ON o.OtherRevenueID = "
         "e.ItemID WHERE o.OtherRevenueID IS NULL"},
        {"slip drawn at or above the counter", "SELECT COUNT(*) FROM Billing..tbBillOPDailyOut WHERE "
                                               "CAST(SUBSTR(RefNum, 2, LENGTH(RefNum) - 2) AS INTEGER) >= "
                                               "(SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip)"},
        {"ward request number at or above the counter",
         "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE CAST(RequestNum AS INTEGER) >= "
         "(SELECT RequestNum FROM STATION..tbNurseRequestCtr)"},
        {"assessment number at or above the counter",
         "SELECT COUNT(*) FROM Billing..tbCashAssessment WHERE CAST(SUBSTR(RefNum, 3) AS INTEGER) >= (SELECT "
         "AssessmentNum FROM Billing..tbAssessmentNum)"},
        {"module flag missing", "SELECT COUNT(*) FROM Clinical_Area..tbGenericModuleSettings WHERE "
                                "AllowSingleRevenue IS NULL OR IsAllowShowLabSpecimen IS NULL "
                                "OR IsAllowShowDiscount IS NULL OR isAllowNewStatRate IS NULL OR "
                                "IsAllowHMORate IS NULL OR IsAllowAssessmentRateG IS NULL "
                                "OR AllowHmoSocializedPricing IS NULL OR isAllowHolidayRate IS NULL OR "
                                "isAllowAfterFivePMRate IS NULL OR isAllowWeekendRate IS NULL "
                                "OR STATRATE IS NULL OR HolidayRate IS NULL OR AfterFivePmRate IS NULL OR "
                                "WeekendRate IS NULL OR MaxMarkupRate IS NULL "
                                "OR StatAndAfterFivePmRate IS NULL OR StatAndWeekendRate IS NULL OR "
                                "HolidayAndWeekend IS NULL OR HolidayAndAfterFivePmRate IS NULL "
                                "OR WeekendAfterFive IS NULL OR dtWeekendStartMarkup IS NULL OR "
                                "dtWeekendEndMarkup IS NULL OR NurseRequestCtr IS NULL"},
        {"hospital switch missing",
         "SELECT COUNT(*) FROM Clinical_Area..tbHospitalInfo WHERE AllowZeroOnHand IS NULL OR IsAllowHMORate "
         "IS NULL "
         "OR IsAllowHMOPriceToAllPatients IS NULL OR ActivatePNF IS NULL OR isForBIR IS NULL"},
        {"event dated after the hospital's day began (09:30)",
         "SELECT (SELECT COUNT(*) FROM Billing..tbBillOPDailyOut WHERE TransDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM Billing..tbBillDailyBill WHERE TransDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM Inventory..tbInvStockCard WHERE TransDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM Billing..tbCashAssessment WHERE TransDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM Patient_Data..tbPatient WHERE AdmDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM Patient_Data..tbOutPatient WHERE AdmDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RequestDate > '2026-03-02 09:30:00') "
         "+ (SELECT COUNT(*) FROM STATION..tbNurseDepartmentClearance WHERE ClearDate > '2026-03-02 09:30:00')"},
        {"HMO rate switch differing between the settings and the switches",
         "SELECT COUNT(*) FROM Clinical_Area..tbGenericModuleSettings s, Clinical_Area..tbHospitalInfo h "
         "WHERE s.IsAllowHMORate <> h.IsAllowHMORate"},
    };
    // EXPECT rather than ASSERT, so one broken rule doesn't hide the ones after it; the text after
    // the arrows says which rule it was.
    for (const Check& c : checks)
        EXPECT_EQ(count(*conn_, QString::fromUtf8(c.sql)), 0) << c.what;
}

// The counterpart of the consistency checks: it sets lower bounds, so that lists and searches have
// something to show, and upper bounds that notice runaway generation.
TEST_F(DemoHospital, HoldsWhatTheWindowsRead) {
    struct Expect {
        const char* what;
        const char* sql;
        // Both limits are included. Where they are equal the count is exact, as with the 400
        // patients that smallHospital asks for.
        long long atLeast;
        long long atMost;
    };
    // Some figures belong together. The 17 departments are the 17 codes named in that query, so
    // each of them needs at least one item. Ten room classes, with the A-J check of the other
    // test, mean that all ten letters are in use. Cash patients are visits whose AccountNum equals
    // their HospNum. The settings rows are the sum over four tables, so an extra row in one of
    // them breaks the limit of 4.
    const Expect expects[] = {
        {"patients", "SELECT COUNT(*) FROM Patient_Data..tbMaster", 400, 400},
        {"doctors", "SELECT COUNT(*) FROM Build_File..tbCoDoctor", 60, 60},
        {"current in-patients", "SELECT COUNT(*) FROM Patient_Data..tbPatient WHERE DcrDate IS NULL", 5, 400},
        {"in-patients in intensive care",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient a JOIN Build_File..TbCoRoom r ON r.RoomID = a.RoomID "
         "WHERE r.StationID IN ('ICU', 'NUR', 'PICU')",
         1, 400},
        {"room classes", "SELECT COUNT(DISTINCT RoomClassID) FROM Build_File..TbCoRoom", 10, 10},
        {"out-patient visits", "SELECT COUNT(*) FROM Patient_Data..tbOutPatient", 100, 2000},
        {"cash patients", "SELECT COUNT(*) FROM Patient_Data..tbOutPatient WHERE AccountNum = HospNum", 1,
         200},
        {"HMO accounts", "SELECT COUNT(*) FROM Build_File..tbCoCompany WHERE IsHMO = 'Y'", 3, 20},
        {"patients on company or HMO accounts",
         "SELECT COUNT(*) FROM Patient_Data..tbPatient a JOIN Build_File..tbCoCompany c ON c.AccountNum = "
         "a.AccountNum",
         1, 400},
        {"departments with item lists",
         "SELECT COUNT(DISTINCT RevenueID) FROM Billing..tbBillExamListing WHERE RevenueID IN "
         "('LB','XR','US','CT','PT','HS','NU','PA','EY','MI','MM','WC','HC','MG','EC','AU','NE')",
         17, 17},
        {"laboratory sections with barcode prefixes",
         "SELECT COUNT(*) FROM Laboratory..tbLabSection WHERE BarcodeID <> ''", 5, 20},
        {"laboratory profiles", "SELECT COUNT(DISTINCT ProfileID) FROM Build_File..tbCoLabProfile", 3, 20},
        {"packages", "SELECT COUNT(*) FROM Build_File..tbCoADmPackage", 5, 20},
        {"medicines in stock at the pharmacy",
         "SELECT COUNT(*) FROM Inventory..tbinvent WHERE LocationID = '20' AND OnHand > 0", 20, 500},
        {"supplies in stock at the supply room",
         "SELECT COUNT(*) FROM Inventory..tbinvent WHERE LocationID = '21' AND OnHand > 0", 20, 500},
        {"holidays", "SELECT COUNT(*) FROM Build_File..tbCoHoliday", 10, 100},
        {"users who may sign in",
         "SELECT COUNT(*) FROM Password..tbPasswordMaster WHERE PasswordHash IS NOT NULL", 10, 10},
        {"users of the module", "SELECT COUNT(*) FROM Password..tbPasswordModuleAccess WHERE ModuleID = 'GC'",
         10, 10},
        {"staff the staff picker lists", "SELECT COUNT(*) FROM Password..tbPasswordMain WHERE DepartmentID = '18'",
         1, 100},
        {"pending ward requests",
         "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE RecordStatus = ''", 1, 2000},
        {"discharge notices",
         "SELECT COUNT(*) FROM STATION..TBNURSEDISCHARGENOTICE WHERE RECORDSTATUS IN ('F', 'P')", 1, 100},
        {"written results", "SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster WHERE RecordStatus = 'W'",
         10, 100000},
        {"results waiting", "SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster WHERE RecordStatus = 'X'", 1,
         100000},
        {"result templates", "SELECT COUNT(*) FROM Clinical_Area..tbGenericResultFormats", 5, 100},
        {"ECG requests waiting", "SELECT COUNT(*) FROM tbECGMaster WHERE ResultStatus = ''", 1, 1000},
        {"ECG readings", "SELECT COUNT(*) FROM tbHrtECG", 1, 1000},
        {"paid assessments waiting for a result",
         "SELECT COUNT(*) FROM Billing..tbCashAssessment WHERE ORNumber IS NOT NULL AND RecordStatus = '1' "
         "AND GCResultID IS NULL",
         1, 1000},
        {"settings rows",
         "SELECT (SELECT COUNT(*) FROM Clinical_Area..tbGenericModuleSettings) + (SELECT COUNT(*) FROM "
         "Clinical_Area..tbHospitalInfo) "
         "+ (SELECT COUNT(*) FROM Patient_Data..tbHospitalInfo) + (SELECT COUNT(*) FROM "
         "Clinical_Area..tbGenericChargeslip)",
         4, 4},
    };
    for (const Expect& e : expects) {
        // Counted once and held against both limits, so a failure message shows the count and the
        // limit it missed.
        const long long n = count(*conn_, QString::fromUtf8(e.sql));
        EXPECT_GE(n, e.atLeast) << e.what;
        EXPECT_LE(n, e.atMost) << e.what;
    }
    // The summary has to match the database it describes: the patients asked for here, and below
    // the charge lines as the sum of in-patient bill lines, out-patient bill lines and stock-card
    // lines.
    EXPECT_EQ(summary_.patients, 400);
    EXPECT_EQ(summary_.chargeLines, count(*conn_, "SELECT (SELECT COUNT(*) FROM Billing..tbBillDailyBill) + "
                                                  "(SELECT COUNT(*) FROM Billing..tbBillOPDailyOut) "
                                                  "+ (SELECT COUNT(*) FROM Inventory..tbInvStockCard)"));
}

// Takes each demo user through what signing in needs: the stored password hash, the enciphered
// access code and the check that accepts it. At the end it compares the users' rights, to see that
// no two are alike.
TEST_F(DemoHospital, UsersSignInWithTheirPasswordsAndAccessCodes) {
    // libsodium must be initialised before its password functions are used. It returns 0 the first
    // time, 1 if that was already done and a negative number on failure, hence "at least 0" and
    // not "equal to 0".
    ASSERT_GE(sodium_init(), 0);
    int n = 0;
    // Returns the first of an array of users and writes their number into n, which is the only
    // limit the loop below has.
    const demo::DemoUser* users = demo::demoUsers(&n);
    ASSERT_EQ(n, 10);
    // The demo writes its cipher settings where the program reads them; the program enciphers with those.
    testsupport::TempSettings settingsFolder;
    // Has to run after the temporary settings are in place and before current() is asked on the
    // next line. The other way round, the test would encipher with settings other than those the
    // demo wrote.
    demo::writeDeploymentSettings();
    const modEncryption::DeploymentSettings deployment = modEncryption::DeploymentSettings::current();
    // Collects one text per user that spells out his rights. A set keeps equal texts once, so its
    // size at the end is the number of different sets of rights.
    std::set<QString> rightSets;
    for (int i = 0; i < n; ++i) {
        const QString id = QString::fromUtf8(users[i].employeeId);
        const QString hash =
            conn_->open("SELECT PasswordHash FROM Password..tbPasswordMaster WHERE EmployeeID = ?", {id})
                .Fields(0)
                .toString();
        // The password must not appear in readable form, not even as part of the stored text.
        EXPECT_FALSE(hash.contains(QString::fromUtf8(users[i].password)));
        // Kept in a variable of its own, because the two verify calls below use a pointer into its
        // bytes. The hash is plain ASCII text, so Latin-1 loses nothing.
        const QByteArray h = hash.toLatin1();
        const std::string right = users[i].password;
        // The stored text carries its own salt and cost settings, so it can't be compared with a
        // newly made hash; libsodium has to verify it. 0 means that the password matches.
        EXPECT_EQ(crypto_pwhash_str_verify(h.constData(), right.c_str(), right.size()), 0)
            << users[i].employeeId;
        // One letter more than the right password. Without this half, a verification that said yes
        // to everything would pass the test.
        const std::string wrong = right + "x";
        EXPECT_NE(crypto_pwhash_str_verify(h.constData(), wrong.c_str(), wrong.size()), 0)
            << users[i].employeeId;

        // The access code is stored as the access-code box sends it.
        const QString stored = conn_
                                   ->open("SELECT AccessCode FROM Password..tbPasswordModuleAccess WHERE "
                                          "EmployeeID = ? AND ModuleID = 'GC'",
                                          {id})
                                   .Fields(0)
                                   .toString();
        EXPECT_NE(stored, QString::fromUtf8(users[i].accessCode));
        // Enciphers the code afresh with the key and start value of the deployment settings. The
        // result is trimmed before the comparison, so the stored code must be in that trimmed
        // form, without blanks at either end.
        EXPECT_EQ(stored, modEncryption::EncryptDecrypt("E", deployment.AccessCodeKey,
                                                        QString::fromUtf8(users[i].accessCode),
                                                        deployment.AccessCodeStartValue)
                              .trimmed());
        // The way back: deciphering the stored, trimmed text must give the exact code, which shows
        // that the trimming cost these codes nothing. No start value is passed in this direction.
        EXPECT_EQ(modEncryption::EncryptDecrypt("D", deployment.AccessCodeKey, stored),
                  QString::fromUtf8(users[i].accessCode));
        // The access-code check accepts the user with his code, and no one with another's.
        const db::Recordset accepted =
            conn_->exec("Clinical_Area..sp_Check_User_Department_Access", {" " + id + " ", stored, "GC"});
        // The ID was passed with a blank on either side, so an accepted user also shows that the
        // procedure ignores them. ASSERT, because the next line reads a field of the row.
        ASSERT_FALSE(accepted.Eof()) << users[i].employeeId;
        EXPECT_EQ(accepted.Fields("LastName").toString(), QString::fromUtf8(users[i].lastName));
        // The code of the next user in the list, and for the last user that of the first: with ten
        // users, number 9 borrows from number 0. This needs neighbours to have different codes.
        const QString other = modEncryption::EncryptDecrypt("E", deployment.AccessCodeKey,
                                                            QString::fromUtf8(users[(i + 1) % n].accessCode),
                                                            deployment.AccessCodeStartValue)
                                  .trimmed();
        // An empty recordset is the refusal. The ID is right here and the code is a real one, so
        // only the pairing of the two can be what turns the user away.
        EXPECT_TRUE(conn_->exec("Clinical_Area..sp_Check_User_Department_Access", {id, other, "GC"}).Eof())
            << users[i].employeeId;

        // Builds the text that stands for this user's rights from two tables. Both are read in a
        // fixed order, so that equal rights give equal texts whatever order the rows were written
        // in.
        QString rights;
        // The menu numbers are sorted as numbers; sorted as text, 10 would come before 2.
        db::Recordset rs = conn_->open("SELECT menuid, Status FROM Clinical_Area..tbGenericUserSetting WHERE "
                                       "employeeid = ? ORDER BY CAST(menuid AS INTEGER)",
                                       {id});
        for (; !rs.Eof(); rs.MoveNext())
            rights += rs.Fields(0).toString() + '=' + rs.Fields(1).toString() + ' ';
        // Department access is added to the same text, so two users with equal menu settings still
        // count as different if their departments, transaction settings or statuses differ.
        db::Recordset access =
            conn_->open("SELECT RevenueID, RevTransSetting, Status FROM Clinical_Area..tbGenericAccess WHERE "
                        "UserID = ? ORDER BY RevenueID",
                        {id});
        for (; !access.Eof(); access.MoveNext())
            rights +=
                access.Fields(0).toString() + access.Fields(1).toString() + access.Fields(2).toString() + ' ';
        rightSets.insert(rights);
    }
    // Ten users went in, so ten different texts must remain; 9 would mean that two users share the
    // same rights.
    EXPECT_EQ(rightSets.size(), 10u) << "every demo user has rights of his own";
}

// A suite name of its own is needed: googletest does not allow TEST and TEST_F in one suite, and
// DemoHospital is already a fixture.
TEST(DemoHospitalSeed, SameSeedSameHospitalOtherSeedOtherHospital) {
    // Three separate databases, so that each generate call starts from the same state and nothing
    // left by an earlier run can reach the digest.
    auto first = testsupport::freshDb();
    auto second = testsupport::freshDb();
    auto third = testsupport::freshDb();
    demo::generate(*first, smallHospital());
    demo::generate(*second, smallHospital());
    // Only the seed differs here; the number of patients and the day stay as in the first two.
    demo::generate(*third, smallHospital(7));
    const QByteArray a = digest(*first);
    // Holds only because digest leaves the password hashes out: their fresh salts would make any
    // two runs differ.
    EXPECT_EQ(a, digest(*second));
    // Guards against a seed that is ignored, which the comparison before it would not notice.
    EXPECT_NE(a, digest(*third));
}

TEST(DemoHospitalFile, CreatesAFreshDatabaseFile) {
    // Removes the folder with everything in it when the test ends. It is declared before the
    // connection, so the connection is destroyed, and the file closed, before the folder goes.
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so createDemoDatabase has to make it as well as the
    // file.
    const QString file = dir.filePath("sub/demo.db");
    demo::Options o = smallHospital();
    // Fewer patients than elsewhere, since this test generates twice and looks at the file rather
    // than at what is in it.
    o.patients = 50;
    demo::createDemoDatabase(file, o);
    demo::Summary again = demo::createDemoDatabase(file, o); // replaces the file, not appends to it
    EXPECT_EQ(again.patients, 50);
    // Nothing may be left under the ".building" name beside the database once the call has
    // returned.
    EXPECT_FALSE(QFile::exists(file + ".building"));
    // Opens the file anew, so the count below comes from what reached the disk.
    auto conn = db::Connection::open(file);
    // 50 after two runs of 50; had the second run added to the first, there would be 100.
    EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM Patient_Data..tbMaster"), 50);
    // The default sign-in setting must lead to a file of the same name as the one made here. Just
    // the end of the path is compared, as the folder in front of it differs from the temporary
    // one.
    EXPECT_TRUE(SignInSettings::DatabaseSetting().defaultValue.toString().endsWith("/demo.db"));
}
