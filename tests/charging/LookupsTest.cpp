/*
 * Checks the holiday premium and the small lookups used for charging, calling each function
 * directly with a connection. Every test seeds its own fresh database with just the rows it needs,
 * so the tests don't depend on each other or on their order. Much of the data is there for the
 * gaps: NULL columns, unknown codes and absent rows, which mostly give a zero amount or a "no".
 * The exception is a holiday whose rate is NULL, which raises db::Error.
 */
#include "charging/ChargingLookups.h"
#include "charging/RatePremiums.h"
#include "core/Module1.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace charging;

namespace {

// The three rates differ so that a price shows which was applied: on a base of 100 the holiday
// gives 125, while the after-five rate would give 110 and the weekend rate 115. The cases below
// expect no price but the plain or the holiday one.
const QString Settings = R"SQL(
INSERT INTO Clinical_Area..tbGenericModuleSettings (HolidayRate, AfterFivePmRate, WeekendRate, MaxMarkupRate)
  VALUES (25, 10, 15, 50);
)SQL";
// Dated by the database's own clock, so the row means "today" on whichever day the tests run.
const QString HolidayToday =
    "INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName, HolidayGreeting) "
    "VALUES (date(GETDATE()), 'FOUNDATION DAY', 'Happy Foundation Day!')";

// The period code is "1" on a holiday and "X" otherwise. The premium keeps its fractions: 33.33 x
// 1.25 = 41.6625, not rounded to 41.66. Absent and NULL are different cases: without a settings
// row a holiday price stays 100, while a row with a NULL rate is an error, tested after the loop.
// On an ordinary day a NULL rate does no harm, as no rate is needed.
TEST(RatePremiums, OnlyAHolidayRaisesThePrice) {
    struct Case {
        const char* what;
        QString sql;
        const char* base;
        const char* period;
        const char* price;
    } cases[] = {
        {"ordinary day", Settings, "100.00", "X", "100"},
        {"holiday, 25 %", Settings + HolidayToday, "100.00", "1", "125"},
        {"holiday, odd base", Settings + HolidayToday, "33.33", "1", "41.6625"},
        {"holiday, 0 %", "INSERT INTO Clinical_Area..tbGenericModuleSettings (HolidayRate) VALUES (0);" + HolidayToday,
         "100", "1", "100"},
        {"holiday, no settings row", HolidayToday, "100", "1", "100"},
        {"ordinary day, rates missing",
         "INSERT INTO Clinical_Area..tbGenericModuleSettings (HolidayRate, MaxMarkupRate) VALUES (NULL, NULL)", "80", "X",
         "80"},
        {"yesterday's holiday",
         "INSERT INTO Build_File..tbCoHoliday (HolidayDate) VALUES (date(GETDATE(), '-1 day'));" + Settings, "100", "X",
         "100"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new database for each case; a holiday row left from the case before would turn the
        // next ordinary day into a holiday.
        auto c = testsupport::freshDb(k.sql);
        EXPECT_EQ(GetRatePeriodCode(*c), k.period);
        EXPECT_EQ(ApplyRatePremium(*c, Money::parse(k.base)), Money::parse(k.price));
    }
    // A holiday whose rate the settings lack refuses the price rather than charging it without premium.
    auto c = testsupport::freshDb("INSERT INTO Clinical_Area..tbGenericModuleSettings (HolidayRate) VALUES (NULL);" +
                                  HolidayToday);
    try {
        ApplyRatePremium(*c, Money::parse("100"));
        // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "a missing holiday rate was taken as 0";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Description,
                  "The Holiday Rate is not set in the module settings. The item can't be charged without its mark-up.");
    }
}

// The same connection is used throughout, so an answer remembered from the first call would show
// after the holiday row is gone.
TEST(RatePremiums, TheHolidayIsAskedAgainAtEveryCall) {
    auto c = testsupport::freshDb(Settings + HolidayToday);
    EXPECT_TRUE(IsHolidayToday(*c));
    EXPECT_EQ(GetRatePeriodCode(*c), "1");
    c->execute("DELETE FROM Build_File..tbCoHoliday"); // midnight has passed
    EXPECT_FALSE(IsHolidayToday(*c));
    EXPECT_EQ(GetRatePeriodCode(*c), "X");
    EXPECT_EQ(ApplyRatePremium(*c, Money::parse("100")), Money::parse("100"));
}

TEST(RatePremiums, FirstRateOfAnItem) {
    auto c = testsupport::freshDb(R"SQL(
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, RateA, RateG) VALUES ('LB', '1001', 250, 300), ('LB', '1002', NULL, NULL);
)SQL");
    // The last argument picks the column: false reads RateA (250), true reads RateG (300). A NULL
    // rate and an unlisted item both come back as zero, so a caller can't tell either from a real
    // rate of zero.
    EXPECT_EQ(GetOPDFirstRate(*c, "LB", "1001", false), Money::parse("250"));
    EXPECT_EQ(GetOPDFirstRate(*c, "LB", "1001", true), Money::parse("300"));
    EXPECT_EQ(GetOPDFirstRate(*c, "LB", "1002", false), Money());
    EXPECT_EQ(GetOPDFirstRate(*c, "LB", "9999", true), Money());
}

TEST(ChargingLookups, PriceTypedOnlyForNonFixedItems) {
    auto c = testsupport::freshDb(R"SQL(
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, FixRate) VALUES
  ('OR', 'O01', 'N'), ('OR', 'O02', 'n'), ('OR', 'O03', 'Y'), ('OR', 'O04', NULL), ('CS', 'S01', 'N'), ('PH', 'M01', 'N');
)SQL");
    struct Case {
        const char* revenue;
        const char* item;
        bool typed;
    } cases[] = {
        {"OR", "O01", true},  {"OR", "O02", false}, {"OR", "O03", false}, {"OR", "O04", false},
        {"OR", "O99", false}, {"CS", "S01", false}, {"PH", "M01", false},
    };
    // Only an exact 'N' lets the price be typed: 'n', 'Y', NULL and the unlisted O99 don't. The
    // items of CS and PH are refused although they are listed with 'N', so the department counts
    // as well as the mark.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.revenue) + k.item);
        EXPECT_EQ(IsNonFixedRateItem(*c, k.revenue, k.item), k.typed);
    }
}

TEST(ChargingLookups, SectionsDoctorsAndCompanyRates) {
    auto c = testsupport::freshDb(R"SQL(
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabSectionID) VALUES ('1001', ' 2 '), ('1002', NULL);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName) VALUES ('D01', 'SANTOS');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, CanAddItems) VALUES ('C01', 'ACME', 1), ('C02', 'SMALL', 0);
INSERT INTO Build_File..tbCoCompanyRate (AccountNum, RevenueID, ItemID, RateA) VALUES ('C01', 'LB', '1001', 199.5), ('C01', 'LB', '1002', NULL);
)SQL");
    // The stored ' 2 ' comes back trimmed. An exam with a NULL section and an unknown exam give
    // the same result.
    EXPECT_EQ(GetLabSectionID(*c, "1001"), "2");
    EXPECT_EQ(GetLabSectionID(*c, "1002"), "");
    EXPECT_EQ(GetLabSectionID(*c, "9999"), "");
    EXPECT_TRUE(DoctorExists(*c, "D01"));
    EXPECT_FALSE(DoctorExists(*c, " D01")); // the code as given
    EXPECT_FALSE(DoctorExists(*c, ""));
    EXPECT_TRUE(CanAddItems(*c, "C01"));
    EXPECT_FALSE(CanAddItems(*c, "C02"));
    EXPECT_EQ(GetItemRate(*c, "C01", "LB", "1001"), Money::parse("199.5"));
    EXPECT_EQ(GetItemRate(*c, "C01", "LB", "1002"), Money()); // a missing rate
    // C02 has no rate rows of its own, and C01's 199.50 for the same item must not be used for it.
    EXPECT_EQ(GetItemRate(*c, "C02", "LB", "1001"), Money());
}

TEST(ChargingLookups, OnlyTheUsersSlipLinesAreEmptied) {
    auto c = testsupport::freshDb(R"SQL(
INSERT INTO REPORTS..tbChargeSlip (UserID, Particular) VALUES ('E100', 'A'), ('E100', 'B'), ('E200', 'C'), ('', 'D');
)SQL");
    // Lines A and B belong to E100 and go; those of other users stay, as the report table is
    // shared.
    ClearUserChargeSlipRows(*c, "E100");
    db::Recordset rs = c->open("SELECT Particular FROM REPORTS..tbChargeSlip ORDER BY Particular", {});
    QStringList left;
    for (; !rs.Eof(); rs.MoveNext())
        left << rs.Fields(0).toString();
    EXPECT_EQ(left, (QStringList{"C", "D"}));
}

TEST(ChargingLookups, HospitalSwitchesLoadWhole) {
    Module1State state;
    state.AllowZeroOnHand = true;
    state.AllowHMORate = true;
    state.IsForBIR = true;
    // All five switches are replaced together or not at all, and the result tells whether a row
    // was found. The state starts with three switches on, so that both outcomes can be seen: kept
    // without a row, overwritten with one.
    auto c = testsupport::freshDb();
    EXPECT_FALSE(LoadHospitalSwitches(*c, state)); // no row: the previous values stay
    EXPECT_TRUE(state.AllowZeroOnHand);
    EXPECT_TRUE(state.AllowHMORate);
    EXPECT_FALSE(state.ActivatePNF);
    EXPECT_TRUE(state.IsForBIR);

    // The two NULL columns belong to switches that are still on, which shows that NULL turns a
    // switch off instead of leaving it as it was.
    c->execute("INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, "
               "ActivatePNF, isForBIR) VALUES (0, NULL, 1, 1, NULL)");
    EXPECT_TRUE(LoadHospitalSwitches(*c, state)); // a missing switch is off
    EXPECT_FALSE(state.AllowZeroOnHand);
    EXPECT_FALSE(state.AllowHMORate);
    EXPECT_TRUE(state.AllowHMOPriceToAllPatients);
    EXPECT_TRUE(state.ActivatePNF);
    EXPECT_FALSE(state.IsForBIR);
}

TEST(ChargingLookups, TheFormularyQuestionIsAskedInItsOrder) {
    auto c = testsupport::freshDb(R"SQL(
INSERT INTO Hemodialysis..tbHemoClassification (ItemID, ClassificationType) VALUES ('M01', '1'), ('M02', '1');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, IsPNF) VALUES ('M01', 'EPOETIN', 0), ('M02', 'HEPARIN', 1), ('M03', 'PARACETAMOL', 0);
INSERT INTO Patient_Data..tbPatient2 (IdNum, PHICMember) VALUES ('5001', 1), ('5002', 0);
)SQL");
    struct Case {
        const char* drug;
        const char* id;
        bool ask;
    } cases[] = {
        {"M01", "5001", true},    // classified, insured, not on the list
        {"M02", "5001", false},   // on the list
        {"M01", "5002", false},   // not insured
        {"M03", "5001", false},   // no classification
    };
    // Three conditions must hold together: the drug is classified, the patient is a PHIC member
    // and the drug is not on the list. Each refused case breaks exactly one of them, so a failure
    // points to the condition that was missed.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.drug) + "/" + k.id);
        EXPECT_EQ(FormularyQuestionNeeded(*c, k.drug, k.id), k.ask);
    }
    // Takes the drug's name, whereas the check above takes its code.
    EXPECT_EQ(FormularyQuestion("EPOETIN"), "EPOETIN is not under PNF List. Do you want to Proceed?");
}

} // namespace
