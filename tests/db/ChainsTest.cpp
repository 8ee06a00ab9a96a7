// What one procedure writes, the procedures and statements that read it back must find:
// charges in the posted list, cancels in the remaining amount, ward requests in the pending
// lists, clearings, results, assessments, settings, rights and the audit trail.
#include "support/Rows.h"
#include "support/TestDb.h"
#include "ward_requests/PendingRequests.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace {

using testsupport::Rows;
using testsupport::query;

// A small hospital: one in-patient (admission 1001 in room 201, class C, on an HMO account) who
// also has an out-patient visit (5001B), three departments, and two users: E1 works with X-ray
// and pharmacy, E2 with the laboratory only.
const char* const kHospital = R"(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate)
    VALUES ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1950-02-03 00:00:00');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate, AttendingDr1)
    VALUES ('1001', 'H1', '201', 'C1', '2026-12-10 08:00:00', 'D1');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('5001B', 'H1', 'H1', '2026-12-14 08:00:00');
INSERT INTO Build_File..TbCoRoom (RoomID, StationID, RoomClassID) VALUES ('201', 'NS2', 'C');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'REYES', 'ANA');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, LocationID, StockCardRevenueID)
    VALUES ('XR', 'X-RAY', NULL, NULL), ('PH', 'PHARMACY', '20', 'PH'), ('LB', 'LABORATORY', NULL, NULL);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateC)
    VALUES ('XR', 'X1', 'CHEST PA', 300, 350), ('XR', 'X2', 'SKULL AP', 400, 450), ('LB', 'L1', 'CBC', 150, 180);
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID) VALUES ('M1', 'PARACETAMOL 500MG', 'PH');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
    VALUES ('E1', 'XR', 'X-RAY', 'Y', 1), ('E1', 'PH', 'PHARMACY', 'D', 0), ('E2', 'LB', 'LABORATORY', 'Y', 1);
INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (100);
)";

db::Params charge(const char* id, const char* item, const char* amount, const char* slip,
                  const char* drcr = "D") {
    // The comparison with a QString compares the text, not the pointers. Any item other than X1
    // gets the description SKULL AP, so this helper suits X1 and X2.
    return {"H1",  id,
            item,  amount,
            "1",   "12/14/2026 10:00:00 AM",
            "XR",  "X",
            "E1",  item == QStringLiteral("X1") ? "CHEST PA" : "SKULL AP",
            "I",   drcr,
            "201", "",
            "D1",  slip,
            ""};
}

// Posts charges for the admission, the visit and the pharmacy under one hospital number, then
// checks that each list call finds its own lines and no others.
TEST(Chains, SavedChargeAppearsInThePostedList) {
    auto c = testsupport::freshDb(kHospital);
    c->exec("Clinical_Area..spGeneric_AppendCharging", charge("1001", "X1", "350.00", "G15C"));
    // The print line is sent without slip or user, yet it is expected below with G15C and E1. Both
    // come from the charge saved just before, so this call has to follow the charge it belongs to.
    c->exec("Clinical_Area..spGeneric_SaveChargePrint", {"X1", "350.00", "1", "XR", "CHEST PA"});
    c->exec("Clinical_Area..spGeneric_AppendCharging", charge("1001", "X2", "450.00", "G15C"));
    // The same item on the out-patient visit belongs to the visit, not to the admission.
    c->exec("Clinical_Area..spGeneric_AppendCharging", charge("5001B", "X1", "300.00", "G16C"));
    // A medicine on the stock card, as the drug component books it.
    c->execute(
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, "
        "UserID, DosageID, LocationID, RevenueID) VALUES ('H1', '1001', 'M1', '2026-12-14 10:05:00', 'G15C', "
        "2, 25, 'E1', 'TID', '20', 'PH')");

    // The parameters are hospital number, admission or visit number, and department. Values come
    // back as text, and an amount sent as 350.00 reads 350.
    const Rows xray = query(*c, "EXEC Clinical_Area..spGeneric_ListAllCharges ?, ?, ?", {"H1", "1001", "XR"});
    ASSERT_EQ(xray.size(), 2u);
    // department, item, description, quantity, amount, slip, …, stock location (9), …, dosage (11)
    EXPECT_EQ(xray[0].mid(0, 6), (QStringList{"XR", "X1", "CHEST PA", "1", "350", "G15C"}));
    EXPECT_EQ(xray[1].mid(0, 6), (QStringList{"XR", "X2", "SKULL AP", "1", "450", "G15C"}));
    // Index 8 is column 9, the stock location, which stays empty for an examination.
    EXPECT_EQ(xray[0][8], "");
    ASSERT_GE(xray[0].size(), 11);

    const Rows pharmacy =
        query(*c, "EXEC Clinical_Area..spGeneric_ListAllCharges ?, ?, ?", {"H1", "1001", "PH"});
    // The medicine was written to the stock card and not through the charging procedure, so this
    // row shows that the same list also reads the stock card.
    ASSERT_EQ(pharmacy.size(), 1u);
    EXPECT_EQ(pharmacy[0].mid(0, 6), (QStringList{"PH", "M1", "PARACETAMOL 500MG", "2", "25", "G15C"}));
    EXPECT_EQ(pharmacy[0][8], "20");
    // The dosage is column 11, hence index 10.
    EXPECT_EQ(pharmacy[0][10], "TID");

    const Rows visit =
        query(*c, "EXEC Clinical_Area..spGeneric_ListAllCharges ?, ?, ?", {"H1", "5001B", "XR"});
    ASSERT_EQ(visit.size(), 1u);
    EXPECT_EQ(visit[0].mid(0, 6), (QStringList{"XR", "X1", "CHEST PA", "1", "300", "G16C"}));
    // Admissions bill in the daily bill, visits in the out-patient bill.
    EXPECT_EQ(query(*c, "SELECT IDNum, ItemID, Amount, DRCR FROM Billing..tbBillOPDailyOut"),
              (Rows{{"5001B", "X1", "300", "D"}}));
    // The slip's print line belongs to the slip and user of its charge line.
    EXPECT_EQ(query(*c, "SELECT ItemID, Amount, ChargeSlip, UserID FROM Clinical_Area..tbGenericChargePrint"),
              (Rows{{"X1", "350", "G15C", "E1"}}));
}

// Checks the amount still open on a charge before and after its credit, in the three places a
// charge can be kept: the daily bill, the out-patient bill and the stock card.
TEST(Chains, CancelLowersTheRemainingAmount) {
    auto c = testsupport::freshDb(kHospital);
    c->exec("Clinical_Area..spGeneric_AppendCharging", charge("1001", "X1", "350.00", "G15C"));
    c->exec("Clinical_Area..spGeneric_AppendCharging", charge("5001B", "X2", "450.00", "G16C"));
    c->execute("INSERT INTO Inventory..tbInvStockCard (IDNum, ItemID, RefNum, Quantity, Amount, LocationID, "
               "RevenueID) "
               "VALUES ('1001', 'M1', 'G15C', 2, 25, '20', 'PH')");
    // Asks for what is left of one item on one slip. In spite of its name the procedure cancels
    // nothing: after these calls the posted list holds just the charge and the credit made further
    // down.
    auto remaining = [&](const char* id, const char* item, const char* slip, const char* dept) {
        return c->exec("Clinical_Area..spGeneric_CancelCharges", {id, item, slip, dept})
            .Fields("Amount")
            .toDouble();
    };
    EXPECT_EQ(remaining("1001", "X1", "G15C", "XR"), 350);
    EXPECT_EQ(remaining("5001B", "X2", "G16C", "XR"), 450);
    EXPECT_EQ(remaining("1001", "M1", "G15C", "PH"), 25);
    EXPECT_EQ(remaining("1001", "X9", "G15C", "XR"), 0); // nothing posted: nothing to cancel

    // The cancel's credit lines (both patient classes the callers pass) and a stock-card reversal.
    c->exec("STATION..OPDRegistration_UpdateCharging",
            {"H1", "1001", "X1", "350.00", "1", "12/14/2026 11:00:00 AM", "XR", "E1", "I", "C", "201", "G15C",
             "XR"});
    // The visit's credit is sent with class O and no room, though its charge went in with class I;
    // the remaining amount must still find both lines and come to 0.
    c->exec("STATION..OPDRegistration_UpdateCharging",
            {"H1", "5001B", "X2", "450.00", "1", "12/14/2026 11:00:00 AM", "XR", "E1", "O", "C", "", "G16C",
             "XR"});
    // The stock card is written directly here, so the minus signs are given by the statement
    // itself. For the other two credits the amount is sent as a positive 350.00 or 450.00 with the
    // letter C.
    c->execute("INSERT INTO Inventory..tbInvStockCard (IDNum, ItemID, RefNum, Quantity, Amount, LocationID, "
               "RevenueID) "
               "VALUES ('1001', 'M1', 'G15C', -2, -25, '20', 'PH')");
    // The remaining amount is a sum over charge and credit: 350 - 350 = 0, and for the medicine 25
    // - 25 = 0.
    EXPECT_EQ(remaining("1001", "X1", "G15C", "XR"), 0);
    EXPECT_EQ(remaining("5001B", "X2", "G16C", "XR"), 0);
    EXPECT_EQ(remaining("1001", "M1", "G15C", "PH"), 0);

    // The posted list now shows the charge and its credit, which add up to nothing.
    const Rows xray = query(*c, "EXEC Clinical_Area..spGeneric_ListAllCharges ?, ?, ?", {"H1", "1001", "XR"});
    ASSERT_EQ(xray.size(), 2u);
    EXPECT_EQ(xray[0].mid(0, 6), (QStringList{"XR", "X1", "CHEST PA", "1", "350", "G15C"}));
    // The credit was sent as quantity 1 and amount 350.00 with C; it is stored with both signs
    // turned, which lets a plain sum over the list come to nothing.
    EXPECT_EQ(xray[1].mid(0, 6), (QStringList{"XR", "X1", "CHEST PA", "-1", "-350", "G15C"}));
    // The already-cancelled and credit tests of the windows see the credit line.
    EXPECT_EQ(query(*c, "SELECT DRCR, Amount, CMCode FROM Billing..tbBillDailyBill WHERE Amount < 0"),
              (Rows{{"C", "-350", "XR"}}));
}

// Builds the values for one ward request of admission 1001. No request number is among them: the
// procedure draws it from the counter row, which the hospital rows set to 100, so the first two
// calls get 100 and 101.
db::Params logBookEntry(const char* item) {
    return {"H1", "1001", "I", item, "350.00",     "1",        " ",  "",  "12/14/2026 09:00:00 AM",
            "XR", "D1",   " ", "N1", "urgent",     "CHEST PA", "GC", "N", "0",
            "",   "0",    "0", 0,    "REYES, ANA", 0,          "",   "",  ""};
}

// The pending-request list as the list reads it.
Rows pendingList(db::Connection& c, const char* user) {
    // Goes through the program's own loading function rather than a copy of its query, so a change
    // there is tested here as well.
    return testsupport::rowsOf(ward_requests::LoadPendingRequests(c, QString::fromLatin1(user)));
}

// Returns the number of open requests in the departments this user may work with.
int pending(db::Connection& c, const char* user) {
    return static_cast<int>(
        c.exec("Clinical_Area..spGeneric_CheckPending", {user}).Fields("TotalPending").toInt());
}

// Follows two requests through every list that shows them: X1 is charged and X2 is revoked, and
// after each step the count must drop by one.
TEST(Chains, LogBookSaveShowsInThePendingListsUntilChargedOrRevoked) {
    auto c = testsupport::freshDb(kHospital);
    c->exec("STATION..Nurse_AppendNurseLogBook", logBookEntry("X1"));
    c->exec("STATION..Nurse_AppendNurseLogBook", logBookEntry("X2"));

    const Rows list = pendingList(*c, "E1");
    ASSERT_EQ(list.size(), 2u);
    // Filed at the same time: the later request number first.
    EXPECT_EQ(list[0][9], "101");
    // This is request 100, for X1. The two spaces on either side of the first name are part of the
    // name as the list builds it, so they have to stay in the expected text.
    EXPECT_EQ(list[1].mid(0, 7), (QStringList{"1001", "DELA CRUZ,  JUAN  SANTOS", "H1", "XR", "X1", "CHEST PA",
                                              "12/14/2026 09:00:00 AM"}));
    // The station NS2 is not sent with the request; it belongs to room 201, where the patient
    // lies.
    EXPECT_EQ(list[1].mid(9, 4), (QStringList{"100", "NS2", "I", "D1"}));
    EXPECT_EQ(pending(*c, "E1"), 2);
    EXPECT_EQ(pending(*c, "E2"), 0); // not one of E2's departments
    // This count is asked by admission and department instead of by user, and has to agree with
    // the pending count of E1.
    EXPECT_EQ(c->exec("Clinical_Area..Generic_CheckWithPending", {"1001", "XR"}).Fields("Total").toInt(), 2);
    // A row for the same item, admission and department means that the examination is already on
    // request.
    EXPECT_FALSE(c->exec("STATION..Nurse_CheckExamStatus", {"1001", "X1", "XR"}).empty());

    // Handed to the charge window as entry rows, the request number in column 15.
    const Rows entry = query(*c, "EXEC Clinical_Area..spGeneric_LoadExamEntry ?, ?", {"1001", "E1"});
    ASSERT_EQ(entry.size(), 2u);
    // Here the older request comes first, the reverse of the pending list. The columns end with
    // price 350.00, quantity 1 and amount 350.00.
    EXPECT_EQ(entry[0].mid(0, 6), (QStringList{"XR", "X1", "CHEST PA", "350.00", "1", "350.00"}));
    // The charge update that follows uses this number to close exactly this request, so a wrong
    // column here would leave the request open.
    EXPECT_EQ(entry[0][14], "100");

    // Charging closes the request (the charge save's own statements), a revoke removes the other.
    c->execute("UPDATE STATION..tbNurseCommunicationFile SET recordstatus = 'X', ReferenceNum = ? "
               "WHERE idnum = ? AND RevenueID = ? AND itemid = ? AND recordstatus = '' AND RequestNum = ?",
               {"G15C", "1001", "XR", "X1", entry[0][14]});
    EXPECT_EQ(pending(*c, "E1"), 1);
    // 101 is the request for X2, the one still open after the charge.
    c->exec("Radiology..spRadio_RevokeNurseRequest", {"101", "E1"});
    EXPECT_EQ(pending(*c, "E1"), 0);
    EXPECT_TRUE(pendingList(*c, "E1").empty());
    EXPECT_TRUE(c->exec("Clinical_Area..spGeneric_LoadExamEntry", {"1001", "E1"}).empty());
    // The charge closed its request in the communication file alone, so entry 100 keeps an empty
    // status in the log book. The revoke marks the log book too, with R.
    EXPECT_EQ(query(*c, "SELECT RequestNum, recordstatus FROM STATION..TbNurseLogbook ORDER BY RequestNum"),
              (Rows{{"100", ""}, {"101", "R"}}));
}

// Two procedures can revoke a request, and both must leave the same trace: status R and the user
// who did it.
TEST(Chains, BothRevokesTakeARequestOffTheList) {
    for (const char* revoke : {"STATION..sp_Nurse_Revoke_Request", "Radiology..spRadio_RevokeNurseRequest"}) {
        SCOPED_TRACE(revoke);
        // A new database for each procedure sets the counter back to 100, the number the revoke is
        // given.
        auto c = testsupport::freshDb(kHospital);
        c->exec("STATION..Nurse_AppendNurseLogBook", logBookEntry("X1"));
        // The number is passed with blanks around it and must still match. E9 is not among the
        // users set up above, and is recorded all the same.
        c->exec(revoke, {" 100 ", "E9"});
        EXPECT_EQ(pending(*c, "E1"), 0);
        EXPECT_EQ(query(*c, "SELECT RecordStatus, RevokedBy FROM STATION..tbNurseCommunicationFile"),
                  (Rows{{"R", "E9"}}));
    }
}

// Follows one discharge notice from open to cleared in department XR, and checks that the count,
// the patient view, the list and the nurses' check agree on it. Several calls pass the department
// as "XR " with a blank at the end, which must match like "XR".
TEST(Chains, ClearedPatientHasAClearDate) {
    auto c = testsupport::freshDb(
        QString::fromLatin1(kHospital) +
        "INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, HospNum, RoomID, NoticeDate, "
        "DischargeNurse, RECORDSTATUS) VALUES ('1001', 'H1', '201', '2026-12-14 07:00:00', "
        "'NURSE JOY', 'F')");
    EXPECT_EQ(c->exec("Clinical_Area..spGeneric_LoadDischargeNoticeCount", {"XR"}).Fields("recCount").toInt(),
              1);
    // The notice is shown before anyone has cleared it, with a null ClearDate. The doctor's name
    // is found through the attending doctor D1 of the admission.
    db::Recordset before = c->exec("Clinical_Area..spGeneric_LoadDischargeNoticePatient", {"XR ", "1001"});
    ASSERT_FALSE(before.Eof());
    EXPECT_TRUE(before.Fields("ClearDate").isNull());
    EXPECT_EQ(before.Fields("Doctor").toString(), "REYES, ANA");

    // The comma and the backquotes in the remark must come back unchanged.
    c->exec("Clinical_Area..spGeneric_ClearPatientForDischarge",
            {"XR ", "1001", "E1", "cleared, no `pending`"});
    // A second clearing changes nothing: a patient is cleared once.
    c->exec("Clinical_Area..spGeneric_ClearPatientForDischarge", {"XR ", "1001", "E2", "again"});

    db::Recordset after = c->exec("Clinical_Area..spGeneric_LoadDischargeNoticePatient", {"XR ", "1001"});
    ASSERT_FALSE(after.Eof());
    EXPECT_TRUE(after.Fields("ClearDate").toDateTime().isValid());
    // E1 made the first clearing. E2 or the remark "again" showing up here would mean that the
    // second call had overwritten it.
    EXPECT_EQ(after.Fields("UserID").toString(), "E1");
    EXPECT_EQ(after.Fields("ClearRemarks").toString(), "cleared, no `pending`");
    EXPECT_FALSE(
        c->exec("Clinical_Area..spGeneric_LoadDischargeNotice", {"XR "}).Fields("ClearDate").isNull());
    EXPECT_FALSE(
        c->exec("STATION..sp_Nurse_Check_ClearedDepartment", {"1001", "XR"}).Fields("ClearDate").isNull());
    // The count covers notices this department has still to clear, so it falls from 1 to 0.
    EXPECT_EQ(c->exec("Clinical_Area..spGeneric_LoadDischargeNoticeCount", {"XR"}).Fields("recCount").toInt(),
              0);
    // Another department has not cleared him.
    EXPECT_EQ(c->exec("Clinical_Area..spGeneric_LoadDischargeNoticeCount", {"LB"}).Fields("recCount").toInt(),
              1);
    // Without a notice (an empty admission number) nothing is recorded.
    c->exec("Clinical_Area..spGeneric_ClearPatientForDischarge", {"XR", "", "E1", ""});
    // One row is left after three calls: the repeat by E2 and the call without an admission number
    // added none.
    EXPECT_EQ(query(*c, "SELECT COUNT(*) FROM STATION..tbNurseDepartmentClearance"), (Rows{{"1"}}));
}

const char* const kResultStaff = R"(
INSERT INTO Clinical_Area..tbgenericaudiometrist (AudioMetristID, StaffName) VALUES ('A1', 'SANTOS, MARIA');
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES ('E1', 'GC', 'LIM', 'ROSA', 'T');
INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, Description, RevenueID) VALUES (2, 'ABDOMINAL ULTRASOUND', 'XR');
)";

// One kind of result with its pair of procedures. The first of the values is the result number, 7
// throughout, and the test asks the get procedure for that number; the remaining values follow the
// parameter order of the save.
struct ResultKind {
    const char* save;
    db::Params values;
    const char* get;
    std::vector<std::pair<const char*, QString>> expected; // column read back, text shown
};

TEST(Chains, SavedResultComesBackThroughItsGet) {
    // Expected columns include some that were never sent, such as StaffName and ReaderName: the
    // get looks them up from the codes A1, D1 or E1. In the last kind the staff member comes from
    // the password table, hence LIM, ROSA T for E1, and format 2 supplies the template title.
    const std::vector<ResultKind> kinds = {
        {"clinical_area..sp_Save_tbOAEREsults",
         {7, "G15C ", "H1", "1001", "X1", "D1", "A1", "1", "0", "1", "", "refer to ENT"},
         "Clinical_Area..spGeneric_GetEarCareResult",
         {{"ReadersID", "D1"},
          {"Audiometristid", "A1"},
          {"StaffName", "SANTOS, MARIA"},
          {"ReaderName", "DR. REYES, ANA"},
          {"FirstRightEar", "1"},
          {"SecondRightEar", "0"},
          {"FirstLeftEar", "1"},
          {"SecondLeftEar", ""},
          {"Comments", "refer to ENT"}}},
        {"Clinical_Area..spGeneric_SaveEMGResult",
         {7, "G15C", "H1", "1001", "X1", "D1", "A1", "f1", "f2", "f3", "f4", "normal study"},
         "Clinical_Area..spGeneric_GetEMGResult",
         {{"ReadersID", "D1"},
          {"StaffName", "SANTOS, MARIA"},
          {"Findings1", "f1"},
          {"Findings4", "f4"},
          {"Interpretation", "normal study"}}},
        {"Clinical_Area..spGeneric_SaveEEGResult",
         {7, "G15C", "H1", "1001", "X1", "D1", "A1", "alpha rhythm", "normal EEG"},
         "Clinical_Area..spGeneric_GetEEGResult",
         {{"ReaderName", "DR. REYES, ANA"}, {"Findings", "alpha rhythm"}, {"Interpretation", "normal EEG"}}},
        {"Clinical_Area..spGeneric_SaveStandardResult",
         {7, "G15C", "H1", "1001", "X1", "D1", "A1", "clear lungs", "no findings"},
         "Clinical_Area..spGeneric_GetStandardResult",
         {{"Audiometristid", "A1"},
          {"Findings", "clear lungs"},
          {"Interpretation", "no findings"},
          {"ExamName", "CHEST PA"}}},
        {"Clinical_Area..spGeneric_SaveResult",
         {"7", "G15C", "H1", "1001", "XR", "X1", "D1", "E1", "{\\rtf1 normal}", "2", "C-12"},
         "Clinical_Area..spGeneric_GetResult",
         {{"VerifiedBy", "E1"},
          {"StaffName", "LIM, ROSA T"},
          {"ReadersID", "D1"},
          {"ReaderName", "DR. REYES, ANA"},
          {"Interpretation", "{\\rtf1 normal}"},
          {"TemplateTitle", "ABDOMINAL ULTRASOUND"}}},
    };
    for (const ResultKind& k : kinds) {
        SCOPED_TRACE(k.save);
        // Every kind uses result 7 on slip G15C, so each starts from a new database to keep the
        // results apart.
        auto c = testsupport::freshDb(QString::fromLatin1(kHospital) + kResultStaff);
        // Creates the examination line in tbGenericMaster that the result is tied to. It has to
        // exist before spGeneric_UpdateMaster, which is given slip, admission, department and item
        // to find it.
        c->exec("Clinical_Area..spGeneric_MasterInsertion",
                {"H1", "1001", "X1", 350, "1", "12/14/2026 10:00:00 AM", "XR", "X", "E1", "I", "201", "D1",
                 "G15C"});
        c->exec(k.save, k.values);
        // Writes result number 7 on the examination line; the last check of the loop reads it back
        // together with status W.
        c->exec("Clinical_Area..spGeneric_UpdateMaster", {"G15C", "1001", "XR", "X1", 7});
        // A second save of the same result replaces it rather than adding another.
        c->exec(k.save, k.values);

        db::Recordset rs = c->exec(k.get, {7});
        // One record after two saves shows that the second replaced the first. It also guards the
        // field reads below, which need a current row.
        ASSERT_EQ(rs.RecordCount(), 1);
        for (const auto& [column, text] : k.expected)
            EXPECT_EQ(rs.Fields(column).toString(), text) << column;
        // The kinds name their date column differently, so the test takes whichever of the two the
        // record has.
        const QString dateColumn = rs.hasField("ReportDate") ? "ReportDate" : "VerifiedDate";
        EXPECT_TRUE(rs.Fields(dateColumn).toDateTime().isValid());
        // Result 8 was never saved. An empty answer shows that the get looks at the number and
        // does not just return whatever is there.
        EXPECT_TRUE(c->exec(k.get, {8}).empty());
        EXPECT_EQ(query(*c, "SELECT ResultID, RecordStatus FROM Clinical_Area..tbGenericMaster"),
                  (Rows{{"7", "W"}}));
    }
}

// Reads the saved row with the five conditions patient, admission, format, item and slip. A save
// that put one of these values in another column would find no row.
TEST(Chains, TemplateResultIsKeptWhereTheTemplateWindowLooksForIt) {
    auto c = testsupport::freshDb(QString::fromLatin1(kHospital) + kResultStaff);
    c->exec("Clinical_Area..spGeneric_SaveResult",
            {"7", "G15C", "H1", "1001", "XR", "X1", "D1", "E1", "{\\rtf1 normal}", "2", "C-12"});
    // The format was saved as the text "2" and is looked up with the number 2, so the two have to
    // compare as equal.
    EXPECT_EQ(query(*c,
                    "SELECT HospNum, Idnum, ResultID, Refnum, ExamID, FormatId, Resultrtf "
                    "FROM Clinical_Area..tbGenericResults WHERE HospNum = ? AND Idnum = ? AND FormatId = ? "
                    "AND ExamID = ? AND Refnum = ?",
                    {"H1", "1001", 2, "X1", "G15C"}),
              (Rows{{"H1", "1001", "7", "G15C", "X1", "2", "{\\rtf1 normal}"}}));
}

Rows statusList(db::Connection& c, const char* user) {
    // Cuts each row down to the columns the tests compare. It reads up to index 6, so the
    // procedure must return at least seven columns; the row key at index 7 is left out because its
    // value is not fixed by the test.
    Rows rows = query(c, "EXEC Clinical_Area..spGeneric_AssessmentStatusLoad ?", {user});
    for (QStringList& r : rows)
        r = QStringList{r[1], r[2], r[4], r[5], r[6]}; // patient, item, number, amount, status
    return rows;
}

// Takes assessments through their three states. A receipt number makes a line PAID, a revoke makes
// it REVOKED, and until then it is PENDING.
TEST(Chains, SavedAssessmentIsPendingUntilPaidOrRevoked) {
    auto c = testsupport::freshDb(kHospital);
    // The lambda varies number, item, amount and user; patient, visit 5001B and doctor are the
    // same for each line.
    auto assess = [&](const char* number, const char* item, const char* amount, const char* user) {
        c->exec("Patient_Data..spPatient_data_Assessment",
                {number, "DELA CRUZ, JUAN", item, "XR", "1", amount, "GC", user, "5001B", "H1", "D1",
                 "REYES, ANA", "", ""});
    };
    assess("GC12", "X1", "350", "E1");
    assess("GC12", "X2", "450", "E1");
    assess("GC13", "X1", "350", "E2");
    // The line saved last comes first. GC13 is missing because E2 made it, and the list shows a
    // user's own lines.
    EXPECT_EQ(statusList(*c, "E1"), (Rows{{"DELA CRUZ, JUAN", "X2", "GC12", "450", "PENDING"},
                                          {"DELA CRUZ, JUAN", "X1", "GC12", "350", "PENDING"}}));

    // The cashier takes the payment of one line; the other is revoked by its key (column 8).
    c->execute(
        "UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-555' WHERE RefNum = 'GC12' AND ItemID = 'X1'");
    // The rows are read in full here, since the revoke needs the key that statusList drops.
    const Rows keys = query(*c, "EXEC Clinical_Area..spGeneric_AssessmentStatusLoad ?", {"E1"});
    // The revoke is called for both lines, the paid one included. The check below still expects
    // PAID for X1, so a revoke must leave a line with a receipt alone.
    for (const QStringList& r : keys)
        c->exec("Billing..spAssess_Revoke", {r[0], r[4], r[7]});
    EXPECT_EQ(statusList(*c, "E1"), (Rows{{"DELA CRUZ, JUAN", "X2", "GC12", "450", "REVOKED"},
                                          {"DELA CRUZ, JUAN", "X1", "GC12", "350", "PAID"}}));
    // Refresh lists every user's assessments; the search finds the user's own by number.
    EXPECT_EQ(query(*c, "EXEC STATION..sp_TULV_AssessmentStatus").size(), 3u);
    // The search takes number and user together: E2 finds GC13, while E1, who did not make it,
    // gets nothing.
    EXPECT_EQ(query(*c, "EXEC Clinical_Area..spGeneric_AssessmentStatus ?, ?", {"GC13", "E2"}).size(), 1u);
    EXPECT_TRUE(query(*c, "EXEC Clinical_Area..spGeneric_AssessmentStatus ?, ?", {"GC13", "E1"}).empty());
    // The paid line waits for its result in the result list's own terms.
    EXPECT_EQ(query(*c, "SELECT RefNum, ItemID FROM Billing..tbCashAssessment WHERE RefNum LIKE 'GC%' "
                        "AND ORNumber IS NOT NULL AND RecordStatus = '1' AND GCResultID IS NULL"),
              (Rows{{"GC12", "X1"}}));
}

// Pays for one assessment line of quantity 2, then files a credit memo advice for the whole of it
// and looks at the receipt again.
TEST(Chains, CreditMemoAdviceShowsAsPendingOnTheReceipt) {
    auto c = testsupport::freshDb(kHospital);
    c->exec("Patient_Data..spPatient_data_Assessment",
            {"GC12", "DELA CRUZ, JUAN", "X1", "XR", "2", "700", "GC", "E1", "5001B", "H1", "D1", "REYES, ANA",
             "", ""});
    // No WHERE is needed, because the database holds just this one assessment line.
    c->execute("UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-555'");
    // Reads the receipt's lines by visit, patient type and receipt number. It is called before and
    // after the advice, so both checks see the same query.
    auto items = [&] {
        return query(*c, "EXEC Patient_Data..sp_TULV_Get_CreditMemo_Details ?, ?, ?",
                     {"5001B", "OP", "OR-555"});
    };
    Rows before = items();
    ASSERT_EQ(before.size(), 1u);
    // mid(1, 8) covers indexes 1 to 8. Index 6 is the quantity already under advice, 0 so far, and
    // index 8 is the advice number, still empty.
    EXPECT_EQ(before[0].mid(1, 8), (QStringList{"XR", "X1", "CHEST PA", "2", "700", "0", "", ""}));
    // Department and item are taken from the row just read, as the values that identify the line.
    // The amounts belong together: 350 each times 2 gives 700.
    c->exec("Billing..spCash_SaveCMAdvise",
            {before[0][1], "OP57", "OR-555", "DELA CRUZ, JUAN", before[0][2], 350.0, 2.0, 700.0, "E1"});
    Rows after = items();
    // The advice must show on the existing line and not as a line of its own.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0][6], "2");
    EXPECT_EQ(after[0][8], "OP57");
}

// Saves the settings twice and reads them back, which covers the order of the sixteen values, the
// treatment of blanks and the rule that there is one settings row.
TEST(Chains, SavedSettingsAreWhatTheSettingsWindowAndPricingRead) {
    auto c = testsupport::freshDb();
    c->exec("Clinical_Area..spGeneric_SaveModuleSettings", {"1", "0", "1", "0", "20", "", "30", "", "50", "1",
                                                            "2", "3", "4", "5", "08:00:00", "5:30:00 PM"});
    db::Recordset rs = c->exec("Clinical_Area..spGeneric_ModuleSettings");
    ASSERT_EQ(rs.RecordCount(), 1);
    // The four switches come first in the save, then the rates. A blank rate is stored as 0:
    // HolidayRate and WeekendRate were sent empty.
    const std::vector<std::pair<const char*, QString>> expected = {
        {"isAllowNewStatRate", "1"},        {"isAllowHolidayRate", "0"}, {"isAllowAfterFivePMRate", "1"},
        {"isAllowWeekendRate", "0"},        {"STATRATE", "20"},          {"HolidayRate", "0"},
        {"AfterFivePmRate", "30"},          {"WeekendRate", "0"},        {"MaxMarkupRate", "50"},
        {"StatAndAfterFivePmRate", "1"},    {"StatAndWeekendRate", "2"}, {"HolidayAndWeekend", "3"},
        {"HolidayAndAfterFivePmRate", "4"}, {"WeekendAfterFive", "5"}};
    for (const auto& [column, text] : expected)
        EXPECT_EQ(rs.Fields(column).toString(), text) << column;
    EXPECT_EQ(rs.Fields("dtWeekendStartMarkup").toDateTime().time(), QTime(8, 0));
    // The time may be given on a 12-hour clock; 5:30:00 PM has to read back as 17:30.
    EXPECT_EQ(rs.Fields("dtWeekendEndMarkup").toDateTime().time(), QTime(17, 30));

    // A second save changes the one row.
    c->exec("Clinical_Area..spGeneric_SaveModuleSettings",
            {"0", "1", "0", "1", "", "15", "", "10", "", "", "", "", "", "", "", ""});
    // A blank replaces what was there instead of keeping it: STATRATE goes from 20 to 0, and the
    // weekend start time goes from 08:00 to empty.
    EXPECT_EQ(query(*c, "SELECT isAllowNewStatRate, HolidayRate, WeekendRate, STATRATE, dtWeekendStartMarkup "
                        "FROM Clinical_Area..tbGenericModuleSettings"),
              (Rows{{"0", "15", "10", "0", ""}}));
}

// Covers menu rights and department rights. In both, saving again for the same user and the same
// menu or department changes the existing row.
TEST(Chains, SavedRightsAreTheUsersRights) {
    auto c = testsupport::freshDb(
        "INSERT INTO Clinical_Area..tbGenericUserMenu (MenuID, Description, Kind, MenuGroup) "
        "VALUES ('1', 'Cash Assessment', 'A', '1'), ('3', 'Post Charges', 'A', '1'), "
        "('10', 'Audit Report', 'B', '2')");
    c->exec("Clinical_Area..spGeneric_SaveUserRights", {"E7", "3", 1});
    // A right that is switched off is kept as a row with status 0; it is not deleted.
    c->exec("Clinical_Area..spGeneric_SaveUserRights", {"E7", "1", 0});
    c->exec("Clinical_Area..spGeneric_SaveUserRights", {"E7", "3", 1}); // saved twice: still one row
    // Menu 10 is absent because it is of kind B in group 2, while the call asks for kind A in
    // group 1.
    EXPECT_EQ(query(*c, "EXEC Clinical_Area..spGeneric_GetUserMenu ?, ?, ?", {"E7", "A", "1"}),
              (Rows{{"1", "Cash Assessment", "0"}, {"3", "Post Charges", "1"}}));
    // The menu number is text, so the cast makes the order numeric: as text, 10 would sort before
    // 3.
    EXPECT_EQ(query(*c,
                    "SELECT menuid, Status FROM Clinical_Area..tbGenericUserSetting WHERE employeeid = 'E7' "
                    "ORDER BY CAST(menuid AS INTEGER)"),
              (Rows{{"1", "0"}, {"3", "1"}}));

    // Makes one department for each letter: RD, RY, RI and RN.
    for (const char* letter : {"D", "Y", "I", "N"})
        c->exec("Clinical_Area..spGeneric_SaveAccessRights",
                {"E7", QString("R") + letter, "DEPT", letter, 1});
    // Saves RN a second time with another letter and status 0. Both must replace the first values,
    // so RN reads Can Access and 0 below, and there are still four rows.
    c->exec("Clinical_Area..spGeneric_SaveAccessRights", {"E7", "RN", "DEPT", "Y", 0});
    EXPECT_EQ(query(*c, "EXEC Clinical_Area..spGeneric_GetRevenueAccess ?", {"E7"}),
              (Rows{{"RD", "DEPT", "Default", "1"},
                    {"RI", "DEPT", "Immediate", "1"},
                    {"RN", "DEPT", "Can Access", "0"},
                    {"RY", "DEPT", "Can Access", "1"}}));
}

// Writes three audit lines and reads them back through two procedures. The apostrophe in O'Brien
// must survive the way through the database.
TEST(Chains, AuditLinesAreReadBackByDayAndUser) {
    auto c = testsupport::freshDb();
    c->exec("Clinical_Area..spSaveUserLogs", {"GC", "E1", "Cancel Request : G15C - X1 O'Brien"});
    c->exec("Clinical_Area..spSaveUserLogs", {"GC", "", "no validated user"});
    c->exec("Clinical_Area..spSaveUserLogs", {"GC", "E2", "other user"});
    // The log procedures take their days as month/day/year text.
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("MM/dd/yyyy");
    // From and to are the same day, so the range has to include that whole day and not end at its
    // first moment. The line of E2 and the one without a user are left out.
    const Rows mine = query(*c, "EXEC Clinical_Area..LoadUserLogs ?, ?, ?, ?", {today, today, "GC", "E1"});
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0][1], "Cancel Request : G15C - X1 O'Brien");
    // A range that ends yesterday must not reach today's lines.
    EXPECT_TRUE(
        query(*c, "EXEC Clinical_Area..LoadUserLogs ?, ?, ?, ?", {yesterday, yesterday, "GC", "E1"}).empty());
    // This second procedure takes no department code, and its range begins a day earlier; E2 still
    // has one line.
    EXPECT_EQ(
        query(*c, "EXEC Clinical_Area..sp_Load_Generic_UserLogs ?, ?, ?", {yesterday, today, "E2"}).size(),
        1u);
    EXPECT_EQ(query(*c, "SELECT UserID, remarks FROM Clinical_Area..tbGenericAuditTrail WHERE UserID = ''"),
              (Rows{{"", "no validated user"}}));
}

// Runs the calls of an ECG save in order, from ward request to Holter report, then checks each
// table they write to. The request E-9 has to be in tbECGMaster first, with an empty status.
TEST(Chains, EcgSaveLeavesTheResultTheWindowLoads) {
    auto c = testsupport::freshDb(
        QString::fromLatin1(kHospital) +
        "INSERT INTO tbECGMaster (RequestNum, HospNum, IdNum, ResultStatus, ItemID, PatientType) "
        "VALUES ('E-9', 'H1', '1001', '', 'ECG1', 'I')");
    // Files the ward request that the two nurse updates further down have to find by admission and
    // item.
    c->exec("STATION..Nurse_AppendNurseLogBook",
            {"H1", "1001", "I", "ECG1", "500", "1", " ", "", "12/14/2026 09:00:00 AM", "HS", "D1", " ", "N1",
             "", "ECG 12 LEADS", "GC", "N", "0"});
    c->exec("spECG_AddLogBook",
            {"H1", "1001", "E-9", "ECG1", "12/14/2026", "12/14/2026", "I", "E1", "D1", "A", "D7"});
    // Builds 23 values: two leading ones, the readings r3 to r20, then date, diagnosis and doctor.
    // Each reading is named after its position in the call, so r3 is the third value.
    db::Params readings{"0", "E-9"};
    for (int i = 3; i <= 20; ++i)
        readings.emplace_back(QString("r%1").arg(i));
    readings.insert(readings.end(), {"12/14/2026 02:30:00 PM", "sinus rhythm", "D7"});
    c->exec("spECG_ResultSave", readings);
    // The request number carries a trailing blank and must still find E-9.
    c->exec("spECG_UpdateRequestStatus", {"E-9 "});
    c->exec("spECG_UpdateNurseCommunication", {"1001", "ECG1", "I", ""});
    c->exec("spECG_UpdateNurseLogBook", {"1001", "ECG1", "I", "", "12/14/2026", "E1"});
    c->exec("spECG_SaveHolterReport", {"0", "E-9", "170", "65", "120/80", "24h", "no pauses"});
    // The first value was 0 in the call before and is 1 here. The same report is changed, not
    // added again, so one row with weight 66 remains.
    c->exec("spECG_SaveHolterReport", {"1", "E-9", "170", "66", "120/80", "24h", "no pauses; edited"});

    EXPECT_EQ(query(*c, "SELECT ResultStatus FROM tbECGMaster WHERE RequestNum = 'E-9'"), (Rows{{"Z"}}));
    EXPECT_EQ(query(*c, "SELECT CardioID FROM tbECGLogBook WHERE RequestNum = 'E-9'"), (Rows{{"D7"}}));
    // Checks the first and the last reading. If a value were lost or doubled in between, r20 would
    // not land in Position.
    EXPECT_EQ(
        query(*c, "SELECT atrial, Position, diagnosis, resultdate FROM tbHrtECG WHERE RequestNum = 'E-9'"),
        (Rows{{"r3", "r20", "sinus rhythm", "12/14/2026 02:30:00 PM"}}));
    EXPECT_EQ(query(*c, "SELECT Weight, FinalReport FROM tbECGHolterReport WHERE RequestNum = 'E-9'"),
              (Rows{{"66", "no pauses; edited"}}));
    // E1 is the last value of the log-book update and ends up as the user who processed the entry.
    EXPECT_EQ(query(*c, "SELECT ProcessBy FROM STATION..TbNurseLogbook WHERE itemid = 'ECG1'"),
              (Rows{{"E1"}}));
    // The ward request itself must carry a process date too, so that both nurse tables show it as
    // handled.
    EXPECT_EQ(
        query(*c, "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE ProcessDate IS NOT NULL"),
        (Rows{{"1"}}));
}

} // namespace
