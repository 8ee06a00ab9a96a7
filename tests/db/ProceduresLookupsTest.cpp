// The look-ups the windows make of the hospital's master files: a table of calls on one small
// hospital, each with the rows it answers (no row = "not found").
#include "support/Rows.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace {

using testsupport::Rows;

// Expected rows in lookups() and in the holiday test are derived from this script, so a change
// here usually means a change there. The two admissions differ on purpose-relevant points: 1001
// lies in room 201 on company account C1, while 1002 lies in room 305 on account H2, the patient's
// own hospital number. The holiday takes its date from the database clock while the script loads,
// so it falls on the day of the run.
const QString kHospital = QStringLiteral(R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, CivilStatus,
                                    HouseStreet, Barangay, Zipcode, SeniorCitizenID)
    VALUES ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS', '1950-02-03 00:00:00', 'M', '76', 'M', '12 RIZAL ST', 'POBLACION', '1600', ''),
           ('H2', 'DELGADO', 'ANA', '', '1990-05-06 00:00:00', 'F', '36', 'S', '', '', '', 'SC-1');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum) VALUES ('1001', 'H1', '201', 'C1'), ('1002', 'H2', '305', 'H2');
INSERT INTO Patient_Data..tbPatient2 (IdNum, isSpecial, PHICMember) VALUES ('1001', '9', 1), ('1002', '0', 0);
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID) VALUES ('201', 'NS2', 'C'), ('305', 'NS3', 'E');
INSERT INTO Build_File..tbCoAddress (Zipcode, Town, Province) VALUES ('1600', 'PASIG', 'METRO MANILA');
INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO, CanAddItems) VALUES ('C1', 'MEDICARD', 'Y', 1), ('C2', 'ACME', 'N', 0);
INSERT INTO Build_File..tbCoCompanyRate (AccountNum, RevenueID, ItemID, RateA) VALUES ('C1', 'XR', 'X1', 280);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('XR', 'X-RAY');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, CMCode) VALUES ('US', 'ULTRASOUND', 'USCM');
INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName, HolidayGreeting) VALUES (date('now', 'localtime') || ' 00:00:00', 'FOUNDATION DAY', 'Happy Foundation Day!');
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam) VALUES ('P1', 'LIPID PROFILE'), ('L1', 'CHOLESTEROL'), ('L2', 'TRIGLYCERIDES');
INSERT INTO Build_File..tbCoLabProfile (ProfileID, LabExamID) VALUES ('P1', 'L1'), ('P1', 'L2');
INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('S1', 'SERUM'), ('S2', 'PLASMA');
INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES ('L1', 'S2'), ('L1', 'S1');
INSERT INTO Build_File..tbCoADmPackage (PackageID, Package, Gross, PackageType) VALUES ('PK1', 'DENGUE PACKAGE', 2270, 18), ('PK9', 'OLD', 10, 17);
INSERT INTO Build_File..tbCoADmPackageItem (PackageID, ItemID, RevenueID, Description, Quantity, Amount, LocationID, Mark, SpecimenID, LabSectionID)
    VALUES ('PK1', 'L1', 'LB', 'CBC', 1, 180, '', '', 'S1', '2'), ('PK1', 'M1', 'PH', 'PARACETAMOL', 10, 25, '20', '2', '', '');
INSERT INTO Laboratory..tbLabSection (LabSectionID, LabSection, BarcodeID) VALUES ('2', 'HEMATOLOGY', 'HEM');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, IsPNF) VALUES ('M1', 'PARACETAMOL', 1), ('M2', 'BRAND X', 0);
INSERT INTO Hemodialysis..tbHemoClassification (ItemID, ClassificationType) VALUES ('M2', 'RESTRICTED');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES ('E1', 'GC', 'LIM', 'ROSA', 'TAN');
)");

// A case pairs one statement with its complete answer.
struct Lookup {
    // The whole statement is stored, not just a procedure name, because the cases mix EXEC, SELECT
    // of a function, and a literal argument as in "sp_Get_AdmPackages 18".
    const char* call;
    // Values bind to the question marks by position, so their number must match the placeholders
    // in call; the list is empty where the argument is written into the statement.
    db::Params values;
    // Cells are compared as text and rows in order. An empty list means no row, which differs from
    // {{""}}, one row with an empty cell.
    Rows expected;
};
// Only the statement is printed, so cases that share one are told apart by their index in the test
// name.
void PrintTo(const Lookup& l, std::ostream* os) {
    *os << l.call;
}

// The table is a static local, built at the first call, so it is complete whenever test
// registration asks for it.
const std::vector<Lookup>& lookups() {
    // Some answers need tracing. Nurse_CheckPatientRoom stays silent when the room agrees and
    // otherwise gives the real one: asked about 105, it answers 201 and NS2. sp_OPD_ArCode gives
    // CMCode where one is set (US gives USCM) and else the code itself (XR). An empty Mark in a
    // package item comes out as "1", while "2" stays. An unknown employee still yields one row,
    // with empty text. For the cash patient, zip code 1600 supplies PASIG and METRO MANILA, and
    // the birth date turns into 02/03/1950.
    static const std::vector<Lookup> l = {
        {"EXEC STATION..sp_Nurse_Get_RoomClassification ?", {" 201 "}, {{"C"}}},
        {"EXEC STATION..sp_Nurse_Get_RoomClassification ?", {"999"}, {}},
        {"EXEC STATION..Nurse_CheckPatientRoom ?, ?, ?", {"1001", "H1", "201"}, {}},
        {"EXEC STATION..Nurse_CheckPatientRoom ?, ?, ?", {"1001", "H1", "105"}, {{"201", "NS2"}}},
        {"EXEC STATION..sp_Nurse_Check_Patient_IsSeniorCitizen ?", {"1001"}, {{"H1", ""}}},
        {"EXEC STATION..sp_Nurse_Check_Patient_IsSeniorCitizen ?", {"1002"}, {{"H2", "SC-1"}}},
        {"EXEC STATION..CheckIfValidPHICPatient ?", {"1001"}, {{"1001"}}},
        {"EXEC STATION..CheckIfValidPHICPatient ?", {"1002"}, {}},
        {"EXEC STATION..CheckIfPNF ?", {"M1"}, {{"M1"}}},
        {"EXEC STATION..CheckIfPNF ?", {"M2"}, {}},
        {"EXEC Hemodialysis..CheckClassificationType ?", {"M2 "}, {{"M2", "RESTRICTED"}}},
        {"EXEC Hemodialysis..CheckClassificationType ?", {"M1"}, {}},
        {"EXEC Clinical_Area..sp_Generic_Get_PatientType ?, ?", {"1001", "I"}, {{"9"}}},
        {"EXEC Clinical_Area..sp_Generic_Get_PatientType ?, ?", {"5001B", "O"}, {}},
        {"EXEC Patient_Data..SP_TULV_CheckCompanyAccount ?", {"C2"}, {{"C2", "ACME"}}},
        {"EXEC Patient_Data..SP_TULV_CheckCompanyAccount ?", {"H2"}, {}},
        {"EXEC Build_File..spBuild_CanAddItems ?", {"C1"}, {{"C1"}}},
        {"EXEC Build_File..spBuild_CanAddItems ?", {"C2"}, {}},
        {"EXEC Build_File..spBuild_GetItemRate ?, ?, ?", {"C1", "XR", "X1"}, {{"280"}}},
        {"EXEC Build_File..spBuild_GetItemRate ?, ?, ?", {"C1", "XR", "X2"}, {}},
        {"EXEC STATION..sp_Nurse_Get_ProfileList ?",
         {"P1 "},
         {{"L1", "CHOLESTEROL", "P1", "LIPID PROFILE"}, {"L2", "TRIGLYCERIDES", "P1", "LIPID PROFILE"}}},
        {"EXEC STATION..sp_Nurse_Get_ProfileList ?", {"L1"}, {}},
        {"EXEC STATION..sp_Nurse_GetLabExam_Specimen ?", {"L1"}, {{"S2", "PLASMA"}, {"S1", "SERUM"}}},
        {"EXEC STATION..sp_Get_AdmPackages 18", {}, {{"PK1", "DENGUE PACKAGE", "2270"}}},
        {"EXEC STATION..sp_Get_ADMPackage_Items ?",
         {" PK1 "},
         {{"", "L1", "LB", "CBC", "1", "180", "", "1", "S1", "2"},
          {"", "M1", "PH", "PARACETAMOL", "10", "25", "20", "2", "", ""}}},
        {"EXEC Laboratory..Lab_Barcode_GetPrefix ?", {"2"}, {{"HEM"}}},
        {"EXEC STATION..sp_OPD_ArCode ?", {"XR"}, {{"XR"}}},
        {"EXEC STATION..sp_OPD_ArCode ?", {"US "}, {{"USCM"}}},
        {"EXEC STATION..sp_OPD_ArCode ?", {"ZZ"}, {}},
        {"SELECT Patient_Data.dbo.fn_GetEmployeeName(?)", {"E1"}, {{"LIM, ROSA TAN"}}},
        {"SELECT Patient_Data.dbo.fn_GetEmployeeName(?)", {"E9"}, {{""}}},
        {"EXEC spGlobal_CashPatient ?, ?",
         {"1", "H1"},
         {{"H1", "DELA CRUZ", "JUAN", "SANTOS", "M", "M", "02/03/1950", "76", "12 RIZAL ST", "POBLACION",
           "PASIG", "METRO MANILA"}}},
    };
    return l;
}

class LookupTest : public ::testing::TestWithParam<Lookup> {};

TEST_P(LookupTest, AnswersWithTheMasterFilesRows) {
    const Lookup& l = GetParam();
    // Each case loads the hospital into its own database, so the order of the cases does not
    // matter and a case can be run alone.
    auto c = testsupport::freshDb(kHospital);
    // Equality covers the number of rows, their order and every cell. Amounts seeded as numbers
    // are expected in their text form, as in "280" for RateA.
    EXPECT_EQ(testsupport::query(*c, QString::fromLatin1(l.call), l.values), l.expected);
}

// Without a name generator GoogleTest numbers the cases from 0, so a case inserted in the middle
// shifts the names of those after it.
INSTANTIATE_TEST_SUITE_P(Stand_in, LookupTest, ::testing::ValuesIn(lookups()));

// This lookup has its own test because its answer depends on the current date and because it needs
// a change of data between two calls.
TEST(Procedures, TodaysHolidayIsFoundByTheDatabaseClock) {
    auto c = testsupport::freshDb(kHospital);
    db::Recordset rs = c->exec("Build_File..Build_GetHolidayToday");
    // The assertion guards the field reads below, which need a row.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("HolidayName").toString(), "FOUNDATION DAY");
    EXPECT_EQ(rs.Fields("HolidayGreeting").toString(), "Happy Foundation Day!");
    // The script has a single holiday, so the update needs no WHERE clause. The date keeps the
    // stored layout with a zero time; the zeros in the format string are literal characters to Qt.
    c->execute("UPDATE Build_File..tbCoHoliday SET HolidayDate = ?",
               {QDate::currentDate().addDays(1).toString("yyyy-MM-dd 00:00:00")});
    // With the holiday moved to tomorrow the same call finds nothing, which proves that the date
    // is compared and that the first answer was not simply the only row in the table.
    EXPECT_TRUE(c->exec("Build_File..Build_GetHolidayToday").empty());
}

} // namespace
