/*
 * Checks that the test database offers the tables, columns and keys that the program's SQL relies
 * on. One test builds a SELECT from each entry of a list and needs no data; the next two seed rows
 * and look them up through names and values in other letter cases; the last inserts pairs of rows
 * and expects the second to be refused. Each test opens its own database through freshDb, so they
 * share no rows and can run in any order. A rejected statement shows up as a thrown db::Error.
 */
#include "support/TestDb.h"

#include "platform/error/Error.h"

#include <gtest/gtest.h>

namespace {

// Every table with the columns the program reads or writes, spelled as the program spells them.
struct TableColumns {
    // Goes into the FROM clause as it stands, so letter case and forms such as
    // Radiology.dbo.tbOTResult are tested too. A name without a database part, such as
    // tbECGMaster, is looked up in the default database.
    const char* table;
    // A comma-separated list pasted into a SELECT. One column may appear in two spellings, as
    // IdNum and IDNum do, because each spelling must resolve.
    const char* columns;
};
// Not a full schema: STATION..tbNurse_StatRequest is listed with UserID alone, though it has more
// columns. Add a column or spelling when the program's SQL starts to use it; making the letter
// case uniform would drop the variants this list exists to try.
const TableColumns kTables[] = {
    {"Clinical_Area..tbGenericModuleSettings",
     "AllowSingleRevenue, IsAllowShowLabSpecimen, IsAllowShowDiscount, isAllowNewStatRate, IsAllowHMORate, "
     "IsAllowAssessmentRateG, "
     "AllowHmoSocializedPricing, isAllowHolidayRate, isAllowAfterFivePMRate, isAllowWeekendRate, STATRATE, "
     "HolidayRate, "
     "AfterFivePmRate, WeekendRate, MaxMarkupRate, StatAndAfterFivePmRate, StatAndWeekendRate, "
     "HolidayAndWeekend, "
     "HolidayAndAfterFivePmRate, WeekendAfterFive, dtWeekendStartMarkup, dtWeekendEndMarkup, "
     "NurseRequestCtr"},
    {"Clinical_Area..tbHospitalInfo",
     "AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR"},
    {"Clinical_Area..tblGenericSettings", "[ID], [Status]"},
    {"Clinical_Area..tbGenericUserSetting", "employeeid, menuid, Status"},
    {"Clinical_Area..tbGenericAccess",
     "UserID, userid, RevenueID, REVENUEID, RevenueName, RevTransSetting, Status, status"},
    {"Clinical_Area..tbGenericChargeslip", "ChargeSlip"},
    {"Clinical_Area..tbChargeSlipSetUp", "DepartmentCode, IPDSlip, OPDSlip"},
    {"Clinical_Area..tbEndoSlip", "requestnum, RequestNum"},
    {"Clinical_ARea..TbearCareChargeSlip", "ChargeSlip"},
    {"Clinical_ARea..tbEMGChargeSlip", "ChargeSlip"},
    {"Clinical_ARea..tbEyeCareChargeSlip", "ChargeSlip"},
    {"Clinical_Area..tbGenericMaster",
     "HospNum, IdNum, IDNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Refnum, Amount, UserID, RoomID, "
     "DoctorID, PatientType, "
     "RequestNum, requestnum, ResultID, resultID, RecordStatus, recordstatus"},
    {"Clinical_Area..tbGenericOAEResults", "ResultID"},
    {"Clinical_Area..tbgenericaudiometrist", "AudioMetristID, StaffName"},
    {"Clinical_Area..tbGenericMedTech", "Userid, isActive"},
    {"Clinical_Area..tbGenericResults", "HospNum, Idnum, ResultID, Refnum, RevenueID, ExamID, VerifiedDate, "
                                        "Result, ReadersID, UserID, FormatId, Resultrtf"},
    {"Clinical_Area..tbGenericResultFormats",
     "FormatID, Interpretation, InterPretation, Description, RevenueID, ExamID, Status"},
    {"Clinical_Area..tbGenericAssignedFormats", "ExamID, FormatID, Status"},
    {"Patient_Data..tbHospitalInfo",
     "Company, Address1, isHmoRate, ClientName, MTSServerName, ByGeneric, OPDPassword"},
    {"Patient_Data..tbPatient",
     "IdNum, idnum, HospNum, RoomID, AccountNum, DcrDate, AttendingDr1, LateCharges, AdmDate"},
    {"Patient_Data..tbOutPatient",
     "IdNum, IDNum, HospNum, ERNum, AccountNum, DcrDate, DoctorID1, LateCharges, PackageID, AdmDate"},
    {"Patient_Data..tbPatient2", "IdNum, PatientsMed, transplantID, dialysisID, PackageId, PackageID, VIP"},
    {"Patient_Data..tberChargePrint", "ItemID, Amount, Quantity, RevenueID, Description"},
    {"Patient_Data..tbMaster",
     "HospNum, Hospnum, LastName, FirstName, MiddleName, BirthDate, Sex, Age, Zipcode, CivilStatus"},
    {"STATION..TbRRChargeslip", "ChargeSlip"},
    {"STATION..tbNurseCommunicationFile", "IDNum, idnum, HospNum, RevenueID, ItemID, itemid, RequestDate, "
                                          "RecordStatus, recordstatus, UserID, RequestNum, StationID, "
                                          "PatientType, DoctorID, ReferenceNum"},
    {"STATION..TbNurseLogbook", "idnum, RevenueID, itemid, recordstatus, RequestNum, ReferenceNum"},
    {"STATION..TBNURSEDISCHARGENOTICE", "IDNUM, RECORDSTATUS"},
    {"STATION..tbNurse_StatRequest", "UserID"},
    {"STATION..tbNurse_DepartmentCharging", "UserID"},
    {"STATION..LaboratoryExams", "Status, Description, Code, Common, sectioncode"},
    {"STATION..XrayExams", "Status, Description, Code, Common"},
    {"STATION..UltraExams", "Status, Description, Code, Common"},
    {"STATION..PTExams", "Status, Description, Code"},
    {"STATION..CTExams", "Status, Description, Code"},
    {"STATION..RTSExams", "Status, Description, Code"},
    {"STATION..NuclearExams", "Status, Description, Code"},
    {"STATION..AudioExams", "Status, Description, Code"},
    {"STATION..HSExams", "Status, Description, Code"},
    {"STATION..NeuroExams", "Status, Description, Code"},
    {"STATION..OtherExams", "ItemName, RevenueID"},
    {"Build_File..tbCoRevenueCode",
     "RevenueID, ItemName, DRCR, LGRP, recordstatus, LocationID, StockCardRevenueID"},
    {"Build_File..tbCoDoctor", "DoctorID, doctorid, LastName, FirstName, MiddleName"},
    {"Build_File..tbCoDoctorBill", "DoctorID, Description, Amount, Status"},
    {"Build_File..tbcoLabExam",
     "LabExamID, LabexamID, LabSectionID, Stat, Isprocedure, Openquantity, MaxQty"},
    {"Build_File..tbcoLabSpecimenExam", "LabExamID, SpecimenID"},
    {"Build_File..tbcoLabSpecimen", "SpecimenID, Specimen"},
    {"Build_File..TbCoRoom", "RoomID, StationID"},
    {"Build_File..tbCoOtherRevenue", "OtherRevenueID, OtherSectionid, HMORateA, HMORateB, HMORateC, "
                                     "HMORateD, HMORateE, HMORateF, HMORateG, HMORateH, HMORateI, "
                                     "HMORateJ, OtherRevenue, Status"},
    {"Build_File..tbcoPTExam", "PTExamID, PtExamID, HMOIcuRate, IcuRate, rateF"},
    {"Build_File..tbCoCompany", "AccountNum, Company, Class, MarkupIn, MarkupOut"},
    {"Build_File..tbCoBusinessClass", "Code, Description"},
    {"Build_File..tbCoXrayExam", "XrayexamID, Isprocedure, Openquantity, MaxQty"},
    {"Build_File..tbCoultraExam", "UltraexamID, Isprocedure, Openquantity, MaxQty"},
    {"Build_File..tbCoCTExam", "CtExamID, rateF"},
    {"Build_File..tbCoRtsExam", "RtsExamID, rateF"},
    {"Build_File..tbCoNucExam", "NucExamID, rateF"},
    {"Build_File..tbCoHSExam", "HSExamID, rateF"},
    {"Build_File..tbExecPackageCode", "PackageID, Description"},
    {"Build_File..tbCoADmPackage", "PackageID, Package"},
    {"Build_File..tbCoAddress", "Zipcode, Town"},
    {"Build_File..tbCoCivilStatus", "CivilStatusID, CivilStatus"},
    {"Password..tbPasswordMain", "EmployeeID, Employeeid, DepartmentID, LastName, FirstName, MiddleName, "
                                 "Right_Code1, Right_Code2, Position"},
    {"Password..tbpassworddepartment", "DepartmentID, Department"},
    {"Password..tbPasswordFesk", "EmployeeID, Department, UserRights"},
    {"Password..tbPasswordMaster", "EmployeeID"},
    {"Billing..tbBillOPDailyOut", "IDNum, idnum, ItemID, RevenueID, RefNum, refnum, Amount, amount, DRCR"},
    {"Billing..tbBillDailyBill", "IDNum, ItemID, RevenueID, RefNum, Amount, DRCR"},
    {"Billing..tbBillExamListing", "RevenueID, ItemID, FixRate, Description"},
    {"Billing..tbAssessmentNum", "AssessmentNum, CMAdvisenum"},
    {"Billing..tbCashAssessment", "RefNum, Refnum, HospNum, IdNum, Idnum, RevenueID, Revenueid, ItemID, "
                                  "itemid, Quantity, TransDate, UserID, Amount, ORNumber, "
                                  "RecordStatus, GCResultID, GCResultid, requestdocid"},
    {"Inventory..tbinvent", "ItemID, LocationID, OnHand, Onhand"},
    {"Inventory..tbInvStockCard", "IDNum, ItemID, RevenueID, RefNum, Amount, DiscountRate"},
    {"Inventory..tbInvSwitch", "IDKey, KeyValue"},
    {"Radiology.dbo.tbOTResult", "Interpretation, SectionID, Interpretationcode, HospNum, IDNum"},
    {"REPORTS..tbChargeSlip", "UserID"},
    {"tbECGMaster",
     "RequestNum, HospNum, IdNum, RefNum, ResultStatus, ItemID, TransDate, PatientType, DoctorID"},
    {"tbECGLogBook", "RequestNum, CardioID, resultdate, DoctorID"},
    {"tbHrtECG", "RequestNum, atrial, ventric, pwave, pr_inter, qrs, st_seg, twave, qt_inter, interpret, "
                 "Rhythm, BP, ResidentID, ExamTime, WT, "
                 "QT, axis, TransitionalZone, Position, resultdate, diagnosis"},
    {"tbECGHolterReport", "RequestNum, Height, Weight, BP, FinalReport, ExamTime"},
};

} // namespace

TEST(Schema, EveryTableHasTheColumnsTheProgramNames) {
    auto conn = testsupport::freshDb();
    for (const auto& t : kTables) {
        // WHERE 1 = 0 returns no rows but still makes the database resolve each name, so no
        // seeding is needed. One entry becomes SELECT ChargeSlip FROM
        // Clinical_ARea..TbearCareChargeSlip WHERE 1 = 0.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                                .arg(QString::fromUtf8(t.columns), QString::fromUtf8(t.table));
        // EXPECT lets the loop go on after a failure, so one run reports each table that lacks
        // something; the table name is added to tell the entries apart.
        EXPECT_NO_THROW(conn->open(sql, {})) << t.table;
    }
}

TEST(Schema, NamesResolveInAnyLetterCase) {
    // Each table gets one row, so the queries below that have no WHERE clause can return only that
    // row.
    auto conn = testsupport::freshDb(
        "INSERT INTO Clinical_Area..tbGenericModuleSettings (STATRATE) VALUES (30);"
        "INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum) VALUES ('100001B', '10000001');"
        "INSERT INTO Build_File..tbcoPTExam (PTExamID, rateF) VALUES ('3501', 450);"
        "INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, HMORateA) VALUES ('5001', "
        "'PA', 900);"
        "INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RecordStatus) VALUES ('7', "
        "'100001', '');"
        "INSERT INTO Billing..tbBillDailyBill (IDNum, Amount) VALUES ('100001', 250);"
        "INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('100001', '20', 40);"
        "INSERT INTO tbECGMaster (RequestNum, ResultStatus) VALUES ('260001', 'Z')");
    struct Case {
        const char* sql;
        // Text of the first column in the first row, or nullptr when the query has to throw.
        const char* expected;
    };
    // Each query spells its names unlike the seed. The forms with .. and .dbo. must reach the same
    // row, holding 30. Leaving out the database part means the default database, where tbecgmaster
    // is found but the module settings are not.
    const Case cases[] = {
        {"SELECT STATRATE FROM TbGenericModuleSettings", nullptr}, // default database: not this table
        {"SELECT statrate FROM CLINICAL_AREA..TbGenericModuleSettings", "30"},
        {"SELECT STATRATE FROM clinical_area.dbo.tbgenericmodulesettings", "30"},
        {"SELECT idnum FROM Patient_data..tboutPatient", "100001B"},
        {"SELECT IDnum FROM patient_data..tbOutpatient", "100001B"},
        {"SELECT ratef FROM Build_FIle..tbCoPTExam WHERE PtExamID = '3501'", "450"},
        {"SELECT HMORateA FROM Build_File..tbCootherRevenue WHERE otherrevenueid = '5001'", "900"},
        {"SELECT RequestNum FROM Station..tbNursecommunicationfile WHERE recordstatus = ''", "7"},
        {"SELECT amount FROM BILLING..tbBillDailybill WHERE idnum = '100001'", "250"},
        {"SELECT Onhand FROM INVENTORY..tbinvent WHERE ItemID = '100001'", "40"},
        {"SELECT ResultStatus FROM tbecgmaster WHERE RequestNum = '260001'", "Z"},
    };
    for (const Case& c : cases) {
        // Has to come before the comparison: a null expected holds no text to compare, so such a
        // case ends here.
        if (!c.expected) {
            EXPECT_THROW(conn->open(QString::fromUtf8(c.sql), {}), db::Error) << c.sql;
            continue;
        }
        const db::Recordset rs = conn->open(QString::fromUtf8(c.sql), {});
        // Reading a field needs a current row, so an empty result stops the test here and the
        // cases after it are not run.
        ASSERT_FALSE(rs.Eof()) << c.sql;
        // Comparing as text lets numeric and text columns share one check: STATRATE goes in as the
        // number 30 and is expected as "30".
        EXPECT_EQ(rs.Fields(0).toString(), QString::fromUtf8(c.expected)) << c.sql;
    }
}

// Concerns stored values, where the test before concerns names. Searches and keys must agree: if
// lb and LB could both be stored, one lookup would find two departments.
TEST(Schema, CodesAndNamesCompareWithoutLetterCase) {
    // LB and Y are stored in capitals, u1 in small letters and Dela Cruz in both, so the lookups
    // below cross the letter case in both directions.
    auto conn = testsupport::freshDb(
        "INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('LB', 'LABORATORY');"
        "INSERT INTO Patient_Data..tbMaster (HospNum, LastName) VALUES ('10000001', 'Dela Cruz');"
        "INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevTransSetting, Status) VALUES "
        "('u1', 'LB', 'Y', 1)");
    // The comparison ignores case but the data is left alone: lb finds LB, and the name comes back
    // in capitals as it was stored.
    EXPECT_EQ(conn->open("SELECT ItemName FROM Build_File..tbCoRevenueCode WHERE RevenueID = ?", {"lb"})
                  .Fields(0)
                  .toString(),
              "LABORATORY");
    // LIKE has to ignore case just as = does. COUNT(*) gives one row even when nothing matches, so
    // the field can be read without testing Eof() first.
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM Patient_Data..tbMaster WHERE LastName LIKE ?", {"DELA%"})
                  .Fields(0)
                  .toInt(),
              1);
    // Both values differ in case from the stored row, U1 against u1 and y against Y, so a
    // case-sensitive match on either would give 0.
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM Clinical_Area..tbGenericAccess WHERE UserID = ? AND "
                         "revtranssetting = ?",
                         {"U1", "y"})
                  .Fields(0)
                  .toInt(),
              1);
    // A code is a key whatever its letter case: the same department twice is refused.
    EXPECT_THROW(conn->execute("INSERT INTO Build_File..tbCoRevenueCode (RevenueID) VALUES ('lb')"),
                 db::Error);
}

TEST(Schema, KeysRefuseDuplicates) {
    // All pairs run on this one database without clearing it. That works because each pair has a
    // table of its own; a further pair for a listed table needs key values not yet taken.
    auto conn = testsupport::freshDb();
    // The first statement must succeed; the second repeats its key and must be refused.
    struct Case {
        const char* first;
        const char* second;
    };
    // Most pairs differ outside the key, which shows what the key leaves out: visits 100001 and
    // 100002 may not share result number 5, and format 2 is refused for XR once US has it, so
    // format numbers are unique across revenues. The access pair differs only in LB against lb,
    // which count as the same key.
    const Case cases[] = {
        // A result number is given once.
        {"INSERT INTO Clinical_Area..tbGenericMaster (IdNum, ResultID, RecordStatus) VALUES ('100001', 5, "
         "'W')",
         "INSERT INTO Clinical_Area..tbGenericMaster (IdNum, ResultID, RecordStatus) VALUES ('100002', 5, "
         "'W')"},
        // One menu right per user and code, one revenue-access row per user and revenue.
        {"INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES ('1001', '3', "
         "1)",
         "INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES ('1001', '3', "
         "0)"},
        {"INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID) VALUES ('1001', 'LB')",
         "INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID) VALUES ('1001', 'lb')"},
        // One row per employee and department.
        {"INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('1001', 'GC')",
         "INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID) VALUES ('1001', 'GC')"},
        {"INSERT INTO Patient_Data..tbPatient (IdNum, HospNum) VALUES ('100001', '1')",
         "INSERT INTO Patient_Data..tbPatient (IdNum, HospNum) VALUES ('100001', '2')"},
        {"INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, RevenueID) VALUES (2, 'US')",
         "INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, RevenueID) VALUES (2, 'XR')"},
    };
    for (const Case& c : cases) {
        // Stands outside any EXPECT, so an exception here ends the test as failed and the second
        // statement is never tried without its rival in place.
        conn->execute(QString::fromUtf8(c.first));
        EXPECT_THROW(conn->execute(QString::fromUtf8(c.second)), db::Error) << c.second;
    }
    // Rows without a result number do not collide.
    conn->execute("INSERT INTO Clinical_Area..tbGenericMaster (IdNum, RecordStatus) VALUES ('100003', 'X')");
    // This second row is the real check: it would be refused if the key on ResultID treated two
    // missing numbers as equal.
    conn->execute("INSERT INTO Clinical_Area..tbGenericMaster (IdNum, RecordStatus) VALUES ('100004', 'X')");
    // IS NULL leaves out the row with ResultID 5 that the first pair left behind, so the count
    // covers just the two rows added above.
    EXPECT_EQ(conn->open("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster WHERE ResultID IS NULL", {})
                  .Fields(0)
                  .toInt(),
              2);
}
