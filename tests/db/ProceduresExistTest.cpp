// Every stored procedure and function the client calls exists in the stand-in and takes the
// number of values the client passes: one more is refused as the server refuses it.
#include "support/TestDb.h"

#include "platform/db/Procedure.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QString>

namespace {

// One row describes one database object. The same spelling serves twice: storedKey turns it into
// the catalogue key, and exec receives it unchanged, so brackets and odd letter case must stay as
// the client writes them.
struct StoredObject {
    const char* name;
    // True expects kind "F" in the catalogue and ends the test before the refused call; false
    // expects kind "P" and goes on to it.
    bool function;
    // This is the full number of declared parameters, not the length of the shortest accepted
    // call. spGeneric_AppendCharging is listed with 18 although the last test in this file also
    // calls it with 17.
    int arguments;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// StoredObject. Without it a failing row would be printed as raw bytes instead of by its object
// name.
void PrintTo(const StoredObject& o, std::ostream* os) {
    *os << o.name;
}

// The client's objects by database, with the number of values each call passes.
const StoredObject kObjects[] = {
    // Clinical_Area
    {"Clinical_Area..spGeneric_GetRevenueAccess", false, 1},
    {"Clinical_Area..spGeneric_GetUserMenu", false, 3},
    {"Clinical_Area..spGeneric_SaveUserRights", false, 3},
    {"Clinical_Area..spGeneric_SaveAccessRights", false, 5},
    {"Clinical_Area..sp_Check_User_Department_Access", false, 3},
    {"Clinical_Area..spSaveUserLogs", false, 3},
    {"Clinical_Area..LoadUserLogs", false, 4},
    {"Clinical_Area..sp_Load_Generic_UserLogs", false, 3},
    {"Clinical_Area..spGeneric_ModuleSettings", false, 0},
    {"Clinical_Area..spGeneric_SaveModuleSettings", false, 16},
    {"Clinical_Area..spGeneric_GetPatientInfo", false, 3},
    {"Clinical_Area..spGeneric_GetPatient", false, 4},
    {"Clinical_Area..spGlobal_SearchAccount", false, 1},
    {"Clinical_Area..sp_Generic_Get_PatientType", false, 2},
    {"Clinical_Area.dbo.fn_IsHMO", true, 1},
    {"Clinical_Area..sp_Generic_SearchRevenue", false, 2},
    {"Clinical_Area..spGeneric_SearchRevenue", false, 3},
    {"Clinical_Area..spGenerateChargeSlipFormat", false, 2},
    {"Clinical_Area..spGeneric_ListAllCharges", false, 3},
    {"Clinical_Area..spGeneric_CancelCharges", false, 4},
    {"Clinical_Area..spGeneric_AppendCharging", false, 18},
    {"Clinical_Area..spGeneric_MasterInsertion", false, 13},
    {"Clinical_Area..spGeneric_UpdateMaster", false, 5},
    {"Clinical_Area..spGeneric_SaveChargeRemarks", false, 3},
    {"Clinical_Area..spGeneric_SaveChargePrint", false, 5},
    {"Clinical_Area..spGeneric_Radio_SaveOutCharge", false, 11},
    {"Clinical_Area..spGeneric_Radio_SaveInCharge", false, 11},
    {"Clinical_Area..sp_pulmogetrequestnum", false, 0},
    {"Clinical_Area..sp_pulmoincrequestnum", false, 0},
    {"Clinical_Area..sp_PulmoAddRequest", false, 18},
    {"Clinical_Area..sp_Endo_IncRequestNum", false, 0},
    {"Clinical_Area..sp_Endo_AddRequest", false, 15},
    {"Clinical_Area..spGeneric_EarCareIncRequestNum", false, 0},
    {"Clinical_Area..spGeneric_EMGIncRequestNum", false, 0},
    {"Clinical_Area..spGeneric_EyeCareIncRequestNum", false, 0},
    {"Clinical_Area..spGeneric_EarCareAddRequest", false, 9},
    {"Clinical_Area..spGeneric_EyeCareAddRequest", false, 9},
    {"Clinical_Area..spGeneric_HrtAddRequest", false, 11},
    {"Clinical_Area..spGeneric_LoadExamEntry", false, 2},
    {"Clinical_Area..spGeneric_CheckPending", false, 1},
    {"Clinical_Area..Generic_CheckWithPending", false, 2},
    {"Clinical_Area..spGeneric_LoadDischargeNoticeCount", false, 1},
    {"Clinical_Area..spGeneric_LoadDischargeNotice", false, 1},
    {"Clinical_Area..spGeneric_LoadDischargeNoticePatient", false, 2},
    {"Clinical_Area..spGeneric_ClearPatientForDischarge", false, 4},
    {"Clinical_Area..spGeneric_AssessmentStatusLoad", false, 1},
    {"Clinical_Area..spGeneric_AssessmentStatus", false, 2},
    {"Clinical_Area..spGeneric_LoadReceivable_Patient", false, 2},
    {"Clinical_Area..[Generic_GetExamAmount]", false, 3},
    {"Clinical_Area..spGeneric_GetEarCareResult", false, 1},
    {"clinical_area..sp_Save_tbOAEREsults", false, 12},
    {"Clinical_Area..spGeneric_GetEMGResult", false, 1},
    {"Clinical_Area..spGeneric_SaveEMGResult", false, 12},
    {"Clinical_Area..spGeneric_GetEEGResult", false, 1},
    {"Clinical_Area..spGeneric_SaveEEGResult", false, 9},
    {"Clinical_Area..spGeneric_GetStandardResult", false, 1},
    {"Clinical_Area..spGeneric_SaveStandardResult", false, 9},
    {"Clinical_Area..spGeneric_SaveResult", false, 11},
    {"Clinical_Area..spGeneric_GetResult", false, 1},
    {"Clinical_Area..spGeneric_AssignFormat", false, 5},
    // Patient_Data
    {"Patient_Data.dbo.fn_GetEmployeeName", true, 1},
    {"Patient_Data..OPD_GetFirstRate", false, 3},
    {"Patient_Data..SP_TULV_CheckCompanyAccount", false, 1},
    {"Patient_Data..sp_TULV_SaveSeniorDiscountDetails", false, 9},
    {"Patient_Data..sp_ER_SaveChargePrint", false, 5},
    {"Patient_Data..opd_autorecompute_discount", false, 3},
    {"Patient_Data..spPatient_data_Assessment", false, 14},
    {"Patient_Data..sp_TULV_Get_CreditMemo_Details", false, 3},
    {"Patient_Data..spPatient_data_CheckSupervisorPassword", false, 1},
    // STATION
    {"STATION..sp_Get_AdmPackages", false, 1},
    {"STATION..sp_Get_ADMPackage_Items", false, 1},
    {"STATION..sp_OPD_ArCode", false, 1},
    {"STATION..OPDRegistration_UpdateCharging", false, 13},
    {"STATION..CheckIfPNF", false, 1},
    {"STATION..CheckIfValidPHICPatient", false, 1},
    {"STATION..sp_Nurse_Check_ClearedDepartment", false, 2},
    {"STATION..sp_TULV_AssessmentStatus", false, 0},
    {"STATION..Nurse_AppendNurseLogBook", false, 27},
    {"STATION..sp_Nurse_SaveStatRequest", false, 7},
    {"STATION..Nurse_CheckPatientRoom", false, 3},
    {"STATION..sp_Nurse_Update_OtherInfo", false, 4},
    {"STATION..sp_Nurse_Revoke_Request", false, 2},
    {"STATION..Nurse_GetExamAmount", false, 3},
    {"STATION..Nurse_CheckExamStatus", false, 3},
    {"STATION..Nurse_CheckExam_Posted", false, 3},
    {"STATION..sp_Nurse_Get_ProfileList", false, 1},
    {"STATION..sp_Nurse_Check_Patient_IsSeniorCitizen", false, 1},
    {"STATION..sp_Nurse_Get_RoomClassification", false, 1},
    {"STATION..sp_Nurse_GetLabExam_Specimen", false, 1},
    // Build_File
    {"Build_File..spBuild_CanAddItems", false, 1},
    {"Build_File..spBuild_GetItemRate", false, 3},
    {"Build_File..Build_GetHolidayToday", false, 0},
    {"Build_File..spBuild_LogUserUpdate", false, 3},
    // Billing
    {"Billing..spAssess_Revoke", false, 3},
    {"Billing..spCash_SaveCMAdvise", false, 10},
    // Laboratory
    {"Laboratory..Lab_Barcode_GetPrefix", false, 1},
    {"laboratory..lab_appendlabmaster", false, 18},
    {"Laboratory..Lab_Barcode_Update", false, 4},
    {"Laboratory..Lab_Barcode_SaveMaster", false, 7},
    // Radiology
    {"Radiology..spMRI_SaveOutRequest", false, 18},
    {"Radiology..spMammo_SaveRequest", false, 10},
    {"Radiology..spOB_SaveOutCharge", false, 20},
    {"Radiology..spOB_SaveInCharge", false, 22},
    {"Radiology..spRadio_RevokeNurseRequest", false, 2},
    // Hemodialysis
    {"Hemodialysis..CheckClassificationType", false, 1},
    {"Hemodialysis..spKidney_GlobalDumpChargeSlip", false, 6},
    {"Hemodialysis..spkidney_DumpChargeSlip", false, 4},
    // The connection's default database (ECG and Holter)
    {"spGlobal_CashPatient", false, 2},
    {"spECG_AddLogBook", false, 11},
    {"spECG_ResultSave", false, 23},
    {"spECG_UpdateRequestStatus", false, 1},
    {"spECG_UpdateNurseCommunication", false, 4},
    {"spECG_UpdateNurseLogBook", false, 6},
    {"spECG_PrintResult", false, 21},
    {"spECG_SaveHolterReport", false, 7},
    {"spECG_PrintHolter", false, 11},
    {"spECG_Ledger", false, 3},
};

// The key the database stores an object under ("clinical_area.spx"; bare in the default database).
QString storedKey(QString name) {
    // Brackets go first, so "Clinical_Area..[Generic_GetExamAmount]" ends as
    // "clinical_area.generic_getexamamount". The parameter is a copy, so these edits do not reach
    // the caller's string.
    name.remove(u'[').remove(u']');
    // This has to run before the next replacement: "Clinical_Area.dbo.fn_IsHMO" becomes
    // "Clinical_Area..fn_IsHMO" here and only then "Clinical_Area.fn_IsHMO". In the other order
    // the key would keep two dots.
    name.replace(QStringLiteral(".dbo."), QStringLiteral(".."), Qt::CaseInsensitive);
    // A name with no database part, such as "spECG_Ledger", holds no double dot and passes through
    // as it is, which gives the bare key of the default database.
    name.replace(QStringLiteral(".."), QStringLiteral("."));
    // The table mixes "Clinical_Area", "clinical_area" and "laboratory", "Laboratory"; lower case
    // brings them to one key form for the lookup by equality.
    return name.toLower();
}

// The fixture holds no state. GoogleTest makes a new instance for each row of kObjects, so one
// object's failure does not stop the checks of the others.
class StoredObjectTest : public ::testing::TestWithParam<StoredObject> {};

TEST_P(StoredObjectTest, ExistsAndTakesTheClientsNumberOfValues) {
    const StoredObject& o = GetParam();
    // No setup SQL is passed, so the lookup relies only on the objects that a new test database
    // already contains.
    auto conn = testsupport::freshDb();

    // The key is bound as a value and compared for equality, so it must have exactly the form that
    // storedKey builds.
    db::Recordset rs = conn->open(QStringLiteral("SELECT kind, source FROM gc_objects WHERE name = ?"),
                                  {storedKey(QString::fromLatin1(o.name))});
    // This is an ASSERT because the lines below read fields of the found row; with no row the test
    // of this object ends here.
    ASSERT_FALSE(rs.Eof()) << o.name << " is missing";
    EXPECT_EQ(rs.Fields("kind").toString(), o.function ? QStringLiteral("F") : QStringLiteral("P"));
    // The parameter count comes from the stored source rather than from a trial call. Calls with
    // too few values can succeed, as the last test shows, so a call alone could not prove the
    // exact number.
    const db::ProcedureDef def = db::ProcedureDef::parse(rs.Fields("source").toString());
    // The size is cast to int so that it is compared with the signed field without a mix of signed
    // and unsigned types.
    EXPECT_EQ(static_cast<int>(def.params.size()), o.arguments) << o.name;

    // Functions are used inside a SELECT and not through exec, so for them the check ends with
    // kind and parameter count.
    if (o.function)
        return;
    // One value more than the client passes is refused by the call itself.
    const db::Params tooMany(static_cast<size_t>(o.arguments) + 1);
    // tooMany holds default values, because only their number matters: one for
    // sp_pulmogetrequestnum, which takes none, and 19 for spGeneric_AppendCharging, which takes
    // 18.
    try {
        // The call uses the client's own spelling and not the stored key, so it also shows that
        // exec resolves brackets, double dots and letter case.
        conn->exec(QString::fromLatin1(o.name), tooMany);
        // This line is reached only when exec returns normally. An exception of a type other than
        // db::Error is not caught here and would fail the test through GoogleTest.
        ADD_FAILURE() << o.name << " accepted " << o.arguments + 1 << " values";
    } catch (const db::Error& e) {
        // The message is checked because other database errors could arrive as db::Error too;
        // without this a call that failed for a different reason would pass as a refusal.
        EXPECT_TRUE(e.Description.contains(QStringLiteral("too many arguments")))
            << e.Description.toStdString();
    }
}

// The last argument names each test after its object, so one procedure can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Stand_in, StoredObjectTest, ::testing::ValuesIn(kObjects),
                         [](const ::testing::TestParamInfo<StoredObject>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. storedKey removes the brackets and the replacement below
                             // handles the dots: "Clinical_Area..spGeneric_GetPatient" gives
                             // "clinical_area_spgeneric_getpatient". Two rows with the same key
                             // would clash.
                             QString n = storedKey(QString::fromLatin1(info.param.name));
                             n.replace(u'.', u'_');
                             return n.toStdString();
                         });

// The charge line is called with 17 values by most saves and with 18 by rows of departments
// without a request file of their own; the ward log-book with 27, 18 (pharmacy) or 22 (supply room).
TEST(StoredObjects, ShorterCallsTakeTheMissingValuesAsEmpty) {
    // The log-book calls further down run against a request counter that holds a single row with
    // the number 1.
    auto conn = testsupport::freshDb(
        QStringLiteral("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (1)"));
    // These are the first 17 of the 18 parameters, in order. Values are matched by position, so
    // only trailing ones can be left out; an unused one in the middle is passed as an empty
    // string.
    const db::Params charge17{"H1",  "1001", "X1", "350.00",   "1", "12/14/2026 10:00:00 AM",
                              "XR",  "X",    "E1", "CHEST PA", "I", "D",
                              "201", "",     "D1", "G15C",     ""};
    EXPECT_NO_THROW(conn->exec("Clinical_Area..spGeneric_AppendCharging", charge17));
    // The copy keeps the two calls equal except for the eighteenth value.
    db::Params charge18 = charge17;
    charge18.emplace_back("PKG01");
    EXPECT_NO_THROW(conn->exec("Clinical_Area..spGeneric_AppendCharging", charge18));
    // Two rows prove that both calls really wrote a line, which the absence of an exception alone
    // would not, and that the second charge for the same patient, item and time is not merged with
    // the first.
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM Billing..tbBillDailyBill", {}).Fields(0).toInt(), 2);

    // This is the 18-value form, which leaves the last nine of the 27 parameters unset. Some
    // values carry trailing blanks or consist of a single blank.
    const db::Params pharmacy{
        "H1 ", "1001 ", "I ", "M1", "12.50", "2",           "1 tab", " ", "12/14/2026 09:00:00 AM",
        "PH",  "D1",    " ",  "N1", "",      "PARACETAMOL", "PH",    "Y", "1"};
    db::Params supply = pharmacy;
    // Four more values make 22. The last one is a number while the others are text, so the call
    // also covers a mix of value types.
    supply.insert(supply.end(), {"0", "0", "0", 0});
    EXPECT_NO_THROW(conn->exec("STATION..Nurse_AppendNurseLogBook", pharmacy));
    EXPECT_NO_THROW(conn->exec("STATION..Nurse_AppendNurseLogBook", supply));
    // The supply call repeats the pharmacy values in its first 18 places, and still each call adds
    // its own line.
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM STATION..TbNurseLogbook", {}).Fields(0).toInt(), 2);
}

} // namespace
