// Each writing procedure puts the values it is given where the hospital's other readers look:
// a table of calls, each with the rows the database then holds.
#include "support/Rows.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QString>
#include <QStringList>

#include <vector>

namespace {

using testsupport::Rows;
using testsupport::query;

// One call and the read-back that proves it: the test runs procedure with values on a new
// database, then compares the result of check with expected. The cells of expected therefore
// follow the column order of check.
struct Write {
    const char* procedure;
    // Arguments go by position, so unused ones still hold their place as empty strings or zeros;
    // dropping one would shift all those after it.
    db::Params values;
    // Has no WHERE clause, so an extra row in the table fails the case just as a missing one does.
    const char* check;
    // Cells hold the text read back, not the text sent: "800.00" returns as "800", 150.5 as
    // "150.5", and a slip sent as "G15C " with a trailing blank is expected as "G15C".
    Rows expected;
};

// The procedure alone names a case, so a second entry for the same procedure would produce a
// duplicate test name, which GoogleTest rejects.
std::string caseName(const Write& w) {
    return w.procedure;
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Write;
// without it a parameter would be printed as raw bytes.
void PrintTo(const Write& w, std::ostream* os) {
    *os << w.procedure;
}

// A function-local static is built at the first call, so the table does not depend on the order in
// which globals are initialised. A new entry becomes a new test without further code.
const std::vector<Write>& writes() {
    // Charges that must reach two tables are checked with UNION ALL: the request row first, then
    // the billing row, marked by the literal 'bill'. In the spGeneric_Radio entries the third
    // column is thus a patient type in one row and the DRCR value D in the other. Some expected
    // values are not arguments but come from the procedure: exam type 6 for both spOB calls, MM
    // for spMammo_SaveRequest, HC for ear care, EC for eye care. spkidney_DumpChargeSlip is given
    // no user, so its UserID reads back empty.
    static const std::vector<Write> w = {
        {"Clinical_Area..spGeneric_Radio_SaveOutCharge",
         {"3", "5001B", "U1", "1", "800.00", "H1", "D1", "E1", "G15C", "", "US"},
         "SELECT ExamType, RevenueID, PatientType, IDNum, ItemID, Amount, ChargeSlip FROM "
         "Radiology..tbRadioRequest "
         "UNION ALL SELECT 'bill', RevenueID, DRCR, IDNum, ItemID, Amount, RefNum FROM "
         "Billing..tbBillOPDailyOut",
         {{"3", "US", "O", "5001B", "U1", "800", "G15C"}, {"bill", "US", "D", "5001B", "U1", "800", "G15C"}}},
        {"Clinical_Area..spGeneric_Radio_SaveInCharge",
         {"1", "1001", "C1", "1", "4500.00", "H1", "D1", "E1", "G15C", "201", "CT"},
         "SELECT ExamType, RevenueID, PatientType, IDNum, ItemID, Amount, ChargeSlip FROM "
         "Radiology..tbRadioRequest "
         "UNION ALL SELECT 'bill', RevenueID, DRCR, IDNum, ItemID, Amount, RefNum FROM "
         "Billing..tbBillDailyBill",
         {{"1", "CT", "I", "1001", "C1", "4500", "G15C"}, {"bill", "CT", "D", "1001", "C1", "4500", "G15C"}}},
        {"Radiology..spOB_SaveOutCharge",
         {"5001B", "W1", "1", "950.00", "H1", "D1", "E1", "G15C", "", "",
          "",      "",   "",  "",       "",   "",   "",   "",     "", "WC"},
         "SELECT ExamType, RevenueID, IDNum, ItemID, Amount FROM Radiology..tbRadioRequest "
         "UNION ALL SELECT 'bill', RevenueID, IDNum, ItemID, Amount FROM Billing..tbBillOPDailyOut",
         {{"6", "WC", "5001B", "W1", "950"}, {"bill", "WC", "5001B", "W1", "950"}}},
        {"Radiology..spOB_SaveInCharge",
         {"4", "1001", "W1", "1", "950.00", "H1", 8,  "D1", "E1", "G15C", "201",
          "",  "",     "",   "",  "",       "",   "", "",   "",   "",     "WC"},
         "SELECT ExamType, RevenueID, IDNum, ItemID, Amount FROM Radiology..tbRadioRequest "
         "UNION ALL SELECT 'bill', RevenueID, IDNum, ItemID, Amount FROM Billing..tbBillDailyBill",
         {{"6", "WC", "1001", "W1", "950"}, {"bill", "WC", "1001", "W1", "950"}}},
        {"Radiology..spMRI_SaveOutRequest",
         {"1001", "MR1", "1", "9000.00", "H1", "D1", "E1", "G15C ", "201", 0, 0, 0, 0, 0, 0, 0, "", "MI"},
         "SELECT RevenueID, IDNum, ItemID, Amount, ChargeSlip, UserID FROM Radiology..tbRadioRequest",
         {{"MI", "1001", "MR1", "9000", "G15C", "E1"}}},
        {"Radiology..spMammo_SaveRequest",
         {"5001B", "H1", "G15C ", "MM1", "1500.00", "D1", "O", "", "", "E1"},
         "SELECT RevenueID, PatientType, IDNum, ItemID, Amount, ChargeSlip FROM Radiology..tbRadioRequest",
         {{"MM", "O", "5001B", "MM1", "1500", "G15C"}}},
        {"Clinical_Area..sp_PulmoAddRequest",
         {"H1 ", "1001", "41", "PF1", "600.00", "D1", "I", "G15C", "E1", "41", "", "600.00", "0", "PA", "",
          "", "", ""},
         "SELECT RevenueID, RequestNum, HospNum, IDNum, ItemID, Amount, PatientType, ChargeSlip FROM "
         "Clinical_Area..tbGenericDeptRequest",
         {{"PA", "41", "H1", "1001", "PF1", "600", "I", "G15C"}}},
        {"Clinical_Area..sp_Endo_AddRequest",
         {"EY", "H1", "1001", "12", "EG1", "3000.00", "D1", "I", "G15C", "E1", "12", "", "3000.00", "0",
          "EY"},
         "SELECT RevenueID, RequestNum, IDNum, ItemID, Amount, DoctorID FROM "
         "Clinical_Area..tbGenericDeptRequest",
         {{"EY", "12", "1001", "EG1", "3000", "D1"}}},
        {"Clinical_Area..spGeneric_EarCareAddRequest",
         {"H1", "1001", "G15C", "OAE1", "700.00", "12/14/2026 10:00:00 AM", "I", "E1", "D1"},
         "SELECT RevenueID, IDNum, ItemID, Amount, TransDate FROM Clinical_Area..tbGenericDeptRequest",
         {{"HC", "1001", "OAE1", "700", "12/14/2026 10:00:00 AM"}}},
        {"Clinical_Area..spGeneric_EyeCareAddRequest",
         {"H1", "5001B", "G15C", "EC1", "250.00", "12/14/2026 10:00:00 AM", "O", "E1", "D1"},
         "SELECT RevenueID, IDNum, ItemID, Amount, PatientType FROM Clinical_Area..tbGenericDeptRequest",
         {{"EC", "5001B", "EC1", "250", "O"}}},
        {"Clinical_Area..spGeneric_HrtAddRequest",
         {"H1", "1001", "HS1", 150.5, "", "O", "G15C", "E1", 2, "HS", "N"},
         "SELECT RevenueID, IDNum, ItemID, Amount, Quantity, Stat FROM Clinical_Area..tbGenericDeptRequest",
         {{"HS", "1001", "HS1", "150.5", "2", "N"}}},
        {"Laboratory..lab_appendlabmaster",
         {"H1", "1001", "L1", "180.00", "E1", "I", "201", "D1", "N", "G15C", "1", "12/14/2026 10:00:00 AM",
          "", "", "", "", "", ""},
         "SELECT IDNum, ItemID, Amount, Stat, ChargeSlip, Quantity FROM Laboratory..tbLabMaster",
         {{"1001", "L1", "180", "N", "G15C", "1"}}},
        {"Laboratory..Lab_Barcode_Update",
         {"HEMG15CBLD", "G15C", "BLD", "HEM"},
         "SELECT Barcode, ChargeSlip, SpecimenID, LabSectionID FROM Laboratory..tbLabBarcode",
         {{"HEMG15CBLD", "G15C", "BLD", "HEM"}}},
        {"Laboratory..Lab_Barcode_SaveMaster",
         {"G15C", "1001", "H1", "HEMG15CBLD", "L1", "BLD", "HEM"},
         "SELECT ChargeSlip, IDNum, Barcode, ItemID, SpecimenID FROM Laboratory..tbLabBarcodeMaster",
         {{"G15C", "1001", "HEMG15CBLD", "L1", "BLD"}}},
        {"Hemodialysis..spKidney_GlobalDumpChargeSlip",
         {"XRX1", "CHEST PA", "1", "350.00", "350.00", "E1"},
         "SELECT UserID, ItemKey, Particular, Quantity, Price, Amount FROM REPORTS..tbChargeSlip",
         {{"E1", "XRX1", "CHEST PA", "1", "350", "350"}}},
        {"Hemodialysis..spkidney_DumpChargeSlip",
         {"XRX1", "CHEST PA", "1", "350.00"},
         "SELECT UserID, ItemKey, Particular, Quantity, Amount FROM REPORTS..tbChargeSlip",
         {{"", "XRX1", "CHEST PA", "1", "350"}}},
        {"Clinical_Area..spGeneric_SaveChargeRemarks",
         {"1001", "G15C ", "for follow-up"},
         "SELECT IDNum, ChargeSlip, Remarks FROM Clinical_Area..tbGenericChargeRemarks",
         {{"1001", "G15C", "for follow-up"}}},
        {"Patient_Data..sp_TULV_SaveSeniorDiscountDetails",
         {"1001", "G15C", "XR", "X1", 1, 350, 350, 70, ""},
         "SELECT IDNum, ChargeSlip, RevenueID, ItemID, Amount, Discount FROM Patient_Data..tbSeniorDiscount",
         {{"1001", "G15C", "XR", "X1", "350", "70"}}},
        {"STATION..sp_Nurse_SaveStatRequest",
         {"L1", "BLD", "HEM", "N1", "Y", "", "12/14/2026 10:00:00 AM"},
         "SELECT UserID, ItemID, SpecimenID, SectionID, Stat FROM STATION..tbNurse_StatRequest",
         {{"N1", "L1", "BLD", "HEM", "Y"}}},
        {"STATION..sp_Nurse_Update_OtherInfo",
         {"1001", "1", "0", "I"},
         "SELECT IdNum, transplantID, dialysisID FROM Patient_Data..tbPatient2",
         {{"1001", "1", "0"}}},
        {"Build_File..spBuild_LogUserUpdate",
         {"E1", "CS", "SAVE PHARMACY REQUEST 1001"},
         "SELECT EmployeeCode, DepartmentCode, Remarks FROM Build_File..tbBuildUserLog",
         {{"E1", "CS", "SAVE PHARMACY REQUEST 1001"}}},
        {"Clinical_Area..spGeneric_AssignFormat",
         {"XR", "X1", 2, "E1", 1},
         "SELECT ExamID, FormatID, Status FROM Clinical_Area..tbGenericAssignedFormats",
         {{"X1", "2", "1"}}},
        {"spECG_PrintResult",
         {"DELA CRUZ, JUAN SANTOS",
          "76",
          "12/14/2026",
          "201",
          "REYES, ANA",
          "",
          "75",
          "75",
          "sinus",
          "normal",
          "0.08",
          "0.16",
          "0.08",
          "0.40",
          "normal",
          "isoelectric",
          "upright",
          "V3",
          "normal ECG",
          "REYES, ANA, M.D.",
          "E1"},
         "SELECT UserID, PatientName, Atrial, Comments, ReaderName FROM tbECGPrintResult",
         {{"E1", "DELA CRUZ, JUAN SANTOS", "75", "normal ECG", "REYES, ANA, M.D."}}},
        {"spECG_PrintHolter",
         {"DELA CRUZ, JUAN SANTOS", "POBLACION", "12/14/2026", "76", "M", "170", "65", "120/80", "no pauses",
          "REYES, ANA, M.D.", "E1"},
         "SELECT UserID, PatientName, Height, FinalReport FROM tbECGPrintHolter",
         {{"E1", "DELA CRUZ, JUAN SANTOS", "170", "no pauses"}}},
    };
    return w;
}

class WriteTest : public ::testing::TestWithParam<Write> {};

// The call is judged by what a separate SELECT finds in the tables; anything the procedure itself
// returns is ignored.
TEST_P(WriteTest, LeavesItsRowsWhereTheyAreRead) {
    const Write& w = GetParam();
    // Several cases write to the same table, such as Clinical_Area..tbGenericDeptRequest, and the
    // checks are unfiltered, so each case needs a database of its own.
    auto c = testsupport::freshDb();
    c->exec(QString::fromLatin1(w.procedure), w.values);
    EXPECT_EQ(query(*c, QString::fromLatin1(w.check)), w.expected);
}

// The lambda replaces the default running index with the procedure's name, so a failure names its
// procedure and a test filter can pick one.
INSTANTIATE_TEST_SUITE_P(Stand_in, WriteTest, ::testing::ValuesIn(writes()),
                         [](const ::testing::TestParamInfo<Write>& info) {
                             QString n = QString::fromStdString(caseName(info.param));
                             // GoogleTest allows only letters, digits and underscores here:
                             // Laboratory..Lab_Barcode_Update becomes
                             // Laboratory_Lab_Barcode_Update, while spECG_PrintResult passes
                             // unchanged.
                             n.replace(QStringLiteral(".."), QStringLiteral("_"));
                             return n.toStdString();
                         });

TEST(Procedures, EcgLedgerListsTheAdmissionsRequestsForTheUser) {
    // Admission 1001 has two requests and 1002 has one. The exam names are stored apart, under the
    // request's ItemID, so HOL1 has to come out as HOLTER 24H.
    auto c = testsupport::freshDb(R"(
INSERT INTO tbECGMaster (RequestNum, IdNum, ItemID, TransDate, ResultStatus)
    VALUES ('E-1', '1001', 'ECG1', '2026-12-11 08:00:00', 'Z'), ('E-2', '1001', 'HOL1', '2026-12-12 08:00:00', ''),
           ('E-3', '1002', 'ECG1', '2026-12-12 09:00:00', '');
INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue)
    VALUES ('ECG1', 'HS', 'ECG 12 LEADS'), ('HOL1', 'HS', 'HOLTER 24H');
)");
    // Puts E-3 into E1's ledger first; if the next call added lines instead of replacing them, E-3
    // would turn up in the result below.
    c->exec("spECG_Ledger", {"I", "1002", "E1"});
    c->exec("spECG_Ledger", {"I", "1001", "E1"}); // a new ledger replaces the user's earlier one
    // Runs after E1's ledger is complete, to show that replacing is limited to the calling user:
    // E1's two lines must survive it.
    c->exec("spECG_Ledger", {"I", "1002", "E2"});
    EXPECT_EQ(
        query(
            *c,
            "SELECT RequestNum, ExamName, ResultStatus FROM tbECGLedger WHERE UserID = 'E1' ORDER BY LineID"),
        (Rows{{"E-1", "ECG 12 LEADS", "Z"}, {"E-2", "HOLTER 24H", ""}}));
    EXPECT_EQ(query(*c, "SELECT RequestNum FROM tbECGLedger WHERE UserID = 'E2'"), (Rows{{"E-3"}}));
}

TEST(Procedures, ReceivableListShowsPatientsWithLateChargesOnly) {
    // Late charges are marked per visit, not per person: H2 has in-patient visit 1002 without the
    // mark and out-patient visit 5001B with it. Both last names begin with DEL, so one search text
    // reaches both patients.
    auto c = testsupport::freshDb(R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES ('H1', 'DELA CRUZ', 'JUAN'), ('H2', 'DELGADO', 'ANA');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, LateCharges) VALUES ('1001', 'H1', '1'), ('1002', 'H2', '0');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, LateCharges) VALUES ('5001B', 'H2', '1');
)");
    // Reduces each row to a string such as 1001/I, so one comparison covers which visits are
    // listed, their type and their order. It queries anew at each call, which the check after the
    // update depends on.
    auto ids = [&](const char* text, const char* mode) {
        const db::Recordset rs = c->exec("Clinical_Area..spGeneric_LoadReceivable_Patient", {text, mode});
        QStringList out; // ID number and patient type of each row
        // Columns are read by position, counted from 0, so a new column order in the procedure's
        // result breaks this test even if the values are right.
        for (const auto& row : rs.rows())
            out << row[1].toString() + "/" + row[5].toString();
        return out;
    };
    // Mode A matches the text against names; 1002 stays out although its patient's name matches.
    EXPECT_EQ(ids("DEL", "A"), (QStringList{"1001/I", "5001B/O"}));
    // Mode B matches against the ID number, and its beginning is enough: 5001 finds 5001B.
    EXPECT_EQ(ids("5001", "B"), (QStringList{"5001B/O"}));
    // The receivable save clears the mark; the patient leaves the list.
    c->execute("UPDATE Patient_Data..tbPatient SET LateCharges = '0' WHERE IdNum = '1001'");
    EXPECT_EQ(ids("DEL", "A"), (QStringList{"5001B/O"}));
}

} // namespace
