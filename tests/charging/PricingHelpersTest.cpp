/*
 * Runs the charging look-ups and the slip counter against small databases and compares the
 * answers, including those for ids, codes and columns that have no value. The PricingTest cases
 * read the Hospital rows through the fixture's connection, and some add or change rows first, so
 * the statements within a test depend on their order. Where a look-up writes into the caller's
 * variable, the variable is passed on from call to call so that a leftover value shows. The slip
 * counter is tested apart from the fixture, at the end also from two threads on a shared file.
 */
#include "charging/ChargeWindowHelpers.h"
#include "charging/PricingHelpers.h"
#include "charging/StockLocation.h"
#include "platform/db/StandIn.h"
#include "support/TestDb.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace charging;

namespace {

// Admissions and visits of three companies (one HMO), rooms in and out of intensive care, departments
// with and without stock, other-revenue HMO rates and PT intensive-care rates.
const QString Hospital = R"SQL(
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, Class, MarkupIn, MarkupOut, IsHMO) VALUES
  ('C01', 'ACME CORP', 'CORP', 10, 5, 'N'), ('H01', 'HEALTHWAY HMO', 'HMO', NULL, 7.5, 'Y'), ('C02', 'SMALL CO', NULL, 3, 3, 'N');
INSERT INTO Build_File..tbCoBusinessClass (Code, Description) VALUES ('CORP', 'CORPORATE'), ('HMO', 'HEALTH PLAN');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID) VALUES ('101', 'ICU'), ('102', 'ICU '), ('103', 'icu'), ('104', 'PICU'), ('201', 'WARD2'), ('105', NULL);
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, DcrDate) VALUES
  ('5001', 'P1', '101', 'C01', NULL), ('5002', 'P2', '102', 'H01', NULL), ('5003', 'P3', '103', 'X99', NULL),
  ('5004', 'P4', '104', 'C01', '2026-01-02 10:00:00'), ('5005', 'P5', '201', 'C02', NULL), ('5006', 'P6', '999', 'C01', NULL),
  ('5007', 'P7', '105', NULL, NULL);
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, ERNum, AccountNum, DcrDate) VALUES
  ('7001B', 'P1', '12345', 'H01', NULL), ('7002B', 'P2', '', 'C01', NULL), ('7003B', 'P3', 'ER12', 'C02', NULL),
  ('7004B', 'P4', NULL, 'C01', NULL), ('5001', 'P1', NULL, 'C02', NULL);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, LocationID, StockCardRevenueID) VALUES
  ('PH', 'PHARMACY', '20', 'PH'), ('CS', 'CENTRAL SUPPLY', '21', 'CS'), ('DA', 'DIALYSIS SUPPLIES', '21', 'CS'),
  ('LB', 'LABORATORY', NULL, 'LB'), ('XR', 'X-RAY', '', 'XR'), ('MN', 'NUTRITION', '20', 'PH');
INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue, HMORateA, HMORateC, HMORateH, HMORateJ) VALUES
  ('R01', 'RR', 'RECOVERY ROOM USE', 900, NULL, 1100, 1500.5);
INSERT INTO Build_File..tbcoPTExam (PTExamID, HMOIcuRate, IcuRate) VALUES ('PT01', 800, 900), ('PT02', NULL, NULL);
)SQL";

struct PricingTest : ::testing::Test {
    std::unique_ptr<db::Connection> c = testsupport::freshDb(Hospital);
};

TEST_F(PricingTest, PatientQuestions) {
    // The same id goes to all three questions, so a case also pins the answers that must stay
    // false: 7001B is an HMO visit with ER number 12345, yet not in intensive care.
    struct Case {
        const char* id;
        bool hmo, er, icu;
    } cases[] = {
        {" 7001B ", true, false, false}, // blanks around: removed for the HMO test only
        {"7001B", true, true, false},    // an emergency-room visit of an HMO
        {"7002B", false, false, false},  // empty ER number
        {"7003B", false, false, false},  // letters in the ER number
        {"7004B", false, false, false},  // no ER number
        {"5001", false, false, true},    // an admission in the ICU
        {"5002", true, false, false},    // "ICU " with a trailing blank is not intensive care
        {"5003", false, false, false},   // "icu" neither; the account has no company row
        {"5004", false, false, true},    // a PICU room (discharged: still its room)
        {"5005", false, false, false},
        {"5006", false, false, false},   // a room not in the room file
        {"5007", false, false, false},   // a room without a station
        {"9999", false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        EXPECT_EQ(IsHMOAccount(*c, k.id), k.hmo);
        EXPECT_EQ(IsERPatient(*c, k.id), k.er);
        EXPECT_EQ(IsInICU(*c, k.id), k.icu);
    }
    EXPECT_TRUE(IsCompanyAccount(*c, "C01"));
    EXPECT_FALSE(IsCompanyAccount(*c, "P1"));
}

// The letter picks one of the HMORate columns: H gives 1100 and J gives 1500.5. A Null rate, a
// letter without a column, a lower-case letter, another section and an unknown code all give 0
// instead of an error, so a caller cannot tell a missing rate from a rate of zero.
TEST_F(PricingTest, RatesOfOtherRevenuesAndPhysicalTherapy) {
    struct Case {
        const char* code;
        const char* letter;
        const char* section;
        const char* rate;
    } cases[] = {
        {"R01", "A", "RR", "900"},    {"R01", "H", " RR ", "1100"}, // the section is trimmed
        {"R01", "J", "RR", "1500.5"}, {"R01", "C", "RR", "0"},      // a missing rate
        {"R01", "K", "RR", "0"},      {"R01", "h", "RR", "0"},      {"R01", "", "RR", "0"}, {"R01", "AB", "RR", "0"},
        {" R01", "A", "RR", "0"}, // the code is not trimmed
        {"R01", "A", "XR", "0"},      {"R99", "A", "RR", "0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.code) + "/" + k.letter + "/" + k.section);
        EXPECT_EQ(GetOtherRevenueHMORate(*c, k.code, k.letter, k.section), Money::parse(k.rate));
    }
    // PT01 holds 800 in HMOIcuRate and 900 in IcuRate, so swapped columns would show.
    EXPECT_EQ(GetPTExamHMOIcuRate(*c, "PT01", "HmoICURate"), Money::parse("800"));
    EXPECT_EQ(GetPTExamIcuRate(*c, "PT01", "ICURate"), Money::parse("900"));
    EXPECT_EQ(GetPTExamIcuRate(*c, "PT01", "HmoICURate"), Money::parse("900")); // the name changes nothing
    EXPECT_EQ(GetPTExamIcuRate(*c, "PT02", "ICURate"), Money());
    EXPECT_EQ(GetPTExamHMOIcuRate(*c, "XR01", "HmoICURate"), Money());
}

// These loaders return whether they found something to load and write the caller's variables only
// then. The variables are reused so that a failed call can be seen to leave the last value.
TEST_F(PricingTest, LoadersKeepTheirValueWhenNothingIsFound) {
    QString location = "(earlier)";
    EXPECT_TRUE(LoadRevenueLocation(*c, " PH ", location));
    EXPECT_EQ(location, "20");
    EXPECT_FALSE(LoadRevenueLocation(*c, "LB", location)); // no location
    EXPECT_FALSE(LoadRevenueLocation(*c, "XR", location)); // an empty one
    EXPECT_FALSE(LoadRevenueLocation(*c, "ZZ", location));
    EXPECT_EQ(location, "20");

    QString account = "(earlier)";
    double markup = -1;
    // 5001 is an admission of C01 and also a visit of C02. The 10 is C01's MarkupIn; its MarkupOut
    // is 5, and C02 has 3 for both.
    EXPECT_TRUE(LoadPatientAccountMarkup(*c, "5001", account, markup)); // the admission before the visit
    EXPECT_EQ(account, "C01");
    EXPECT_EQ(markup, 10);
    // The call still succeeds and must write 0, or the 10 loaded for 5001 would carry over to X99.
    EXPECT_TRUE(LoadPatientAccountMarkup(*c, "5003", account, markup)); // no company row
    EXPECT_EQ(account, "X99");
    EXPECT_EQ(markup, 0);
    // A visit takes MarkupOut, where H01 has 7.5. The same company's MarkupIn is Null, which is
    // why the admission 5002 gets 0.
    EXPECT_TRUE(LoadPatientAccountMarkup(*c, "7001B", account, markup));
    EXPECT_EQ(markup, 7.5);
    EXPECT_TRUE(LoadPatientAccountMarkup(*c, "5002", account, markup)); // a Null mark-up
    EXPECT_EQ(markup, 0);
    EXPECT_TRUE(LoadPatientAccountMarkup(*c, "5007", account, markup)); // no account
    EXPECT_EQ(account, "");
    EXPECT_FALSE(LoadPatientAccountMarkup(*c, "5004", account, markup)); // discharged: no row, no error
    EXPECT_FALSE(LoadPatientAccountMarkup(*c, "9999", account, markup));
    EXPECT_EQ(account, "");

    QString businessClass = "(earlier)";
    // The order is the reverse of the mark-up's: the visit's C02 decides, not the admission's C01,
    // which would give CORP. A Null class counts as found and writes an empty string over the
    // earlier text.
    EXPECT_TRUE(LoadBusinessClass(*c, "5001", businessClass)); // the visit before the admission
    EXPECT_EQ(businessClass, "");                               // C02 has no class
    EXPECT_TRUE(LoadBusinessClass(*c, "5004", businessClass)); // discharged admissions count
    EXPECT_EQ(businessClass, "CORP");
    EXPECT_FALSE(LoadBusinessClass(*c, "9999", businessClass));
    EXPECT_EQ(businessClass, "CORP");
}

TEST_F(PricingTest, AChargeSlipFormatIsNeverReusedFromAnEarlierSave) {
    c->execute("INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES ('GC', 41, 7)");
    QString slip;
    EXPECT_TRUE(LoadChargeSlipFormat(*c, "GC", "I", slip));
    EXPECT_EQ(slip, "GCI0000041");
    EXPECT_TRUE(LoadChargeSlipFormat(*c, "GC", "O", slip));
    EXPECT_EQ(slip, "GCO0000007");
    EXPECT_FALSE(LoadChargeSlipFormat(*c, "LB", "O", slip));
    EXPECT_EQ(slip, "");
}

TEST_F(PricingTest, StockRevenuesAndSwitch89) {
    EXPECT_TRUE(IsPharmacyStockRevenue(*c, "PH"));
    // MN shares location 20 and stock-card revenue PH with the pharmacy, though its own code
    // differs; CS has neither.
    EXPECT_TRUE(IsPharmacyStockRevenue(*c, "MN"));
    EXPECT_FALSE(IsPharmacyStockRevenue(*c, "CS"));
    EXPECT_FALSE(IsPharmacyStockRevenue(*c, "ZZ"));

    struct Case {
        const char* sql;
        bool on;
    } cases[] = {
        {"", false},
        {"INSERT INTO Inventory..tbInvSwitch (IDKey, KeyValue) VALUES ('89', NULL)", false},
        {"UPDATE Inventory..tbInvSwitch SET KeyValue = 0", false},
        {"UPDATE Inventory..tbInvSwitch SET KeyValue = 2", true},
        {"UPDATE Inventory..tbInvSwitch SET IDKey = '90'", false},
    };
    // The statements build on one another and must run in this order: the row inserted with Null
    // is set to 0, then to 2. The last one renames the key while the value stays 2, so the answer
    // turns false only because no row 89 is left.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        if (*k.sql) c->execute(k.sql);
        EXPECT_EQ(GetInventorySwitch89(*c), k.on);
    }
}

// DA has its stock at 21 but its stock card under CS, not under its own code. LB and XR do have a
// StockCardRevenueID, yet it is held back when the location is Null or empty, so the two answers
// are filled or empty together.
TEST_F(PricingTest, StockLocationsOfDepartments) {
    struct Case {
        const char* code;
        const char* location;
        const char* stockRevenue;
    } cases[] = {
        {" DA ", "21", "CS"}, {"PH", "20", "PH"},
        {"LB", "", ""}, // a stock-card revenue but no location
        {"XR", "", ""}, {"ZZ", "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(GetRevenueLocationID(*c, k.code), k.location);
        EXPECT_EQ(GetStockCardRevenueID(*c, k.code), k.stockRevenue);
    }
}

TEST_F(PricingTest, ChargeWindowLookUps) {
    c->execute(R"SQL(
INSERT INTO Laboratory..tbLabSection (LabSectionID, BarcodeID) VALUES ('1', ' HE '), ('2', NULL);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D01', 'SANTOS', 'JUAN'), ('D02', 'CRUZ', NULL);
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('M001', '20', 35), ('M002', '20', NULL);
)SQL");
    // Blanks are dropped on both sides: the padded key finds section 1, and the stored prefix
    // comes back without its own blanks.
    EXPECT_EQ(GetBarcodePrefix(*c, " 1 "), "HE");
    EXPECT_EQ(GetBarcodePrefix(*c, "2"), "");
    EXPECT_EQ(GetBarcodePrefix(*c, "9"), "");
    EXPECT_EQ(LoadRequestingDoctor(*c, "D01"), QString("SANTOS, JUAN"));
    // A Null first name keeps the comma and blank after the last name, while an unknown doctor
    // gives nullopt rather than an empty name.
    EXPECT_EQ(LoadRequestingDoctor(*c, "D02"), QString("CRUZ, "));
    EXPECT_EQ(LoadRequestingDoctor(*c, "D99"), std::nullopt);
    EXPECT_EQ(GetStockOnHand(*c, "M001", "20"), 35);
    EXPECT_EQ(GetStockOnHand(*c, "M001", "21"), 0); // no row there, after a hit
    EXPECT_EQ(GetStockOnHand(*c, "M002", "20"), 0);
}

TEST(RRChargeSlip, IsDrawnAndAdvancedInOneStep) {
    auto c = testsupport::freshDb("DELETE FROM STATION..TbRRChargeslip");
    EXPECT_EQ(NextRRChargeSlip(*c), ""); // no counter row: nothing drawn, nothing written
    EXPECT_EQ(c->open("SELECT COUNT(*) FROM STATION..TbRRChargeslip", {}).Fields(0).toInt(), 0);

    // The row holds the next number to hand out: 57 is drawn as C57R and 58 is stored for the next
    // call.
    c->execute("INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (57)");
    EXPECT_EQ(NextRRChargeSlip(*c), "C57R");
    EXPECT_EQ(c->open("SELECT ChargeSlip FROM STATION..TbRRChargeslip", {}).Fields(0).toInt(), 58);
    EXPECT_EQ(NextRRChargeSlip(*c), "C58R");
}

TEST(RRChargeSlip, TwoWorkstationsNeverDrawTheSameNumber) {
    // Both connections must see the same counter, so the database is a file, in a directory that
    // is removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath("hospital.sqlite");
    {
        auto setup = db::Connection::open(file);
        db::loadStandIn(*setup);
        setup->execute("INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (1)");
    }
    constexpr int Draws = 500;
    // Each thread appends only to its own vector, so these need no lock, and they are read only
    // after both joins.
    std::vector<QString> drawn[2];
    auto workstation = [&](int n) {
        auto c = db::Connection::open(file);
        for (int i = 0; i < Draws; ++i)
            drawn[n].push_back(NextRRChargeSlip(*c));
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    // The set drops duplicates, so a size of 1000 means that all 1000 draws differed.
    QSet<QString> all;
    for (const auto& d : drawn)
        for (const QString& s : d)
            all.insert(s);
    EXPECT_EQ(all.size(), 2 * Draws);
    auto c = db::Connection::open(file);
    // Counting from 1, 1000 draws leave 1001 in the row: C1000R must have been handed out and
    // C1001R must not.
    const long start = static_cast<long>(c->open("SELECT ChargeSlip FROM STATION..TbRRChargeslip", {}).Fields(0).toInt());
    EXPECT_TRUE(all.contains(QString("C%1R").arg(start - 1)));
    EXPECT_FALSE(all.contains(QString("C%1R").arg(start)));
}

} // namespace
