/*
 * Runs SaveCharges on rows shaped like the entry grid and checks which procedures it calls, in
 * what order and with which values, and what the tables hold afterwards. Each save goes through a
 * RecordingConnection wrapped around the fixture's connection, while value() and snapshot() read
 * through the plain connection and so leave the record untouched. The expected slip and request
 * numbers follow from the counters seeded in SavingSql, so a changed seed changes the
 * expectations. Refused and failed saves are judged by comparing snapshots taken before and after,
 * and the last test gives two threads their own connections to one database file.
 */
#include "ReceivablesFixture.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/db/StandIn.h"
#include "receivables/ReceivableSave.h"

#include "support/RecordingConnection.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <thread>

using receivables::ReceivableSaveInput;
using receivables::SaveRefusal;
using testsupport::RecordingConnection;

namespace {

// Counters, switches, departments and the laboratory sections a save needs, over the receivable patients.
const QString SavingSql = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (isForBIR) VALUES (0);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (1532);
INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (845);
INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES ('GC', 12, 34);
INSERT INTO Clinical_Area..tbPulmoSlip (RequestNum) VALUES (41);
INSERT INTO Clinical_Area..tbEndoSlip (requestnum) VALUES (3);
INSERT INTO Clinical_Area..TbearCareChargeSlip (ChargeSlip) VALUES (10);
INSERT INTO Clinical_Area..tbEMGChargeSlip (ChargeSlip) VALUES (20);
INSERT INTO Clinical_Area..tbEyeCareChargeSlip (ChargeSlip) VALUES (30);
INSERT INTO Laboratory..tbLabSection (LabSectionID, LabSection, BarcodeID) VALUES ('1', 'HEMATOLOGY', 'H'), ('2', 'CHEMISTRY', NULL);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('WC', 'CENTER FOR WOMEN'), ('PA', 'PULMONARY'),
  ('EY', 'ENDOSCOPY'), ('HC', 'EAR CARE'), ('MG', 'EMG'), ('EC', 'EYE CARE'), ('HS', 'HEART STATION'), ('MI', 'MRI'),
  ('MM', 'MAMMOGRAPHY'), ('RR', 'RECOVERY ROOM');
)SQL";

// A grid row from its cells 1 to 6, the hidden cells as named.
QStringList gridRow(const QString& dept, const QString& code, const QString& desc, const QString& price,
                    const QString& qty, const QString& amount, const QString& location = {},
                    const QString& specimen = {}, const QString& section = {}) {
    // The position in the list is the grid column: department in 1, code in 2, description in 3,
    // price in 4, quantity in 5, amount in 6, then location in 10, specimen in 12 and section in
    // 13. A cell added or dropped here shifts everything behind it.
    QStringList r{"", dept, code, desc, price, qty, amount, "", "N", "N", location, "N", specimen, section, "", ""};
    return r;
}
// The blank row that ends the entry grid. It is not wholly empty: the N cells are filled as in any
// other row.
const QStringList EntryRow = gridRow("", "", "", "", "", "");

class ReceivableSaving : public ::testing::Test {
  protected:
    // The order matters: signing in needs the connection, and the components are created for the
    // signed-in session. save() later takes the drug component from Module1.
    void SetUp() override {
        conn = coretest::hospital(rcvtest::PatientsSql + rcvtest::ItemsSql + SavingSql);
        coretest::signInAs(conn);
        rcvtest::createComponents();
    }
    void TearDown() override { coretest::closeEverything(); }

    // H1001's admission (or H1002's visit), the rows given and the empty entry row.
    ReceivableSaveInput input(std::vector<QStringList> rows, bool outPatient = false) {
        // The time is fixed so that dates passed to procedures can be compared as text; 15:30:05
        // appears as 12/14/2026 03:30:05 PM. The names and the doctor stay the same for both
        // patient classes; only the numbers, the room and the class differ.
        ReceivableSaveInput in;
        in.hospNum = outPatient ? "H1002" : "H1001";
        in.idNum = outPatient ? "400001B" : "300001";
        in.room = outPatient ? "" : "R201";
        in.doctor = "D01";
        in.lastName = "DELA CRUZ";
        in.firstName = "JUAN";
        in.remarks = "late lab";
        in.patientType = outPatient ? "O" : "I";
        in.employee = "E100";
        in.serverDate = QDateTime(QDate(2026, 12, 14), QTime(15, 30, 5));
        rows.push_back(EntryRow);
        in.rows = std::move(rows);
        return in;
    }
    // Saves through a recording connection whose audit lines are recorded too.
    receivables::ReceivableSaveResult save(RecordingConnection& rec, ReceivableSaveInput in) {
        // The audit callback goes through rec as well, so audit lines take their place in the
        // recorded order, count as statements and can be made to fail like the rest. It holds rec
        // by reference, so it must not be called after rec is gone.
        in.audit = [&rec](const QString& remark) {
            rec.exec("Clinical_Area..spSaveUserLogs", {QStringLiteral("GC"), QStringLiteral("E100"), remark});
        };
        return receivables::SaveCharges(rec, Module1.DrugComponent->Drug, in);
    }
    QString value(const QString& sql) const {
        db::Recordset rs = conn->open(sql, {});
        // The marker tells a query without rows from a row whose field is an empty string.
        return rs.empty() ? QStringLiteral("<none>") : rs.Fields(0).toString();
    }
    // Every table a save writes, as text, to compare before and after.
    QString snapshot() const {
        QStringList out;
        for (const char* table :
             {"Clinical_Area..tbGenericChargeslip", "STATION..TbRRChargeslip", "Clinical_Area..tbPulmoSlip",
              "Clinical_Area..tbChargeSlipSetUp", "Clinical_Area..tbGenericMaster", "Billing..tbBillDailyBill",
              "Billing..tbBillOPDailyOut", "Laboratory..tbLabMaster", "Clinical_Area..tbGenericDeptRequest",
              "Radiology..tbRadioRequest", "Clinical_Area..tbGenericAuditTrail", "Clinical_Area..tbGenericChargeRemarks",
              "Clinical_Area..tbGenericChargePrint", "Patient_Data..tberChargePrint", "Inventory..tbInvStockCard",
              "Patient_Data..tbPatient", "Patient_Data..tbOutPatient"}) {
            // Each row is prefixed with its table's name, so equal rows in different tables stay
            // distinct and a failed comparison shows where the change is.
            for (const QStringList& row :
                 testsupport::query(*conn, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))))
                out << QString::fromLatin1(table) + ": " + row.join('|');
        }
        return out.join('\n');
    }

    std::shared_ptr<db::Connection> conn;
};

// Saves one row per case and compares the complete list of procedures, split at the first master
// record: what comes before depends on the department, what comes after is the same for every
// case.
TEST_F(ReceivableSaving, EachDepartmentsWritesInOrder) {
    struct Case {
        QStringList row;
        bool outPatient;
        bool specimens;
        // WC and XR rows are charged by a procedure chosen by patient class, and the stock row by
        // its charge-print procedure; none of them reaches spGeneric_AppendCharging. The other
        // rows do, most after their department's own request, but MI and MM before it.
        QStringList procedures; // before the master record
    } cases[] = {
        {gridRow("LB", "1001", "CBC", "260.00", "1", "260.00", "", "07", "1"), false, false,
         {"Laboratory..lab_appendlabmaster", "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("LB", "1001", "CBC", "260.00", "1", "260.00", "", "07", "1"), false, true,
         {"Laboratory..lab_appendlabmaster", "Laboratory..Lab_Barcode_GetPrefix", "Laboratory..Lab_Barcode_Update",
          "Laboratory..Lab_Barcode_SaveMaster", "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("WC", "W01", "PAP SMEAR", "700.00", "1", "700.00"), true, false, {"RADIOLOGY..spOB_SaveOutCharge"}},
        {gridRow("WC", "W01", "PAP SMEAR", "700.00", "1", "700.00"), false, false, {"RADIOLOGY..spOB_SaveInCharge"}},
        {gridRow("PA", "P01", "SPIROMETRY", "900.00", "1", "900.00"), false, false,
         {"Clinical_Area..sp_pulmogetrequestnum", "Clinical_Area..sp_pulmoincrequestnum",
          "Clinical_Area..sp_PulmoAddRequest", "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("EY", "E01", "GASTROSCOPY", "5000.00", "1", "5000.00"), false, false,
         {"Clinical_Area..sp_Endo_IncRequestNum", "Clinical_Area..sp_Endo_AddRequest",
          "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("XR", "2001", "CHEST PA", "410.00", "1", "410.00"), true, false,
         {"Clinical_Area..spGeneric_Radio_SaveOutCharge"}},
        {gridRow("XR", "2001", "CHEST PA", "410.00", "1", "410.00"), false, false,
         {"Clinical_Area..spGeneric_Radio_SaveInCharge"}},
        {gridRow("HC", "H01", "OAE", "800.00", "1", "800.00"), false, false,
         {"Clinical_Area..spGeneric_EarCareIncRequestNum", "Clinical_Area..spGeneric_EarCareAddRequest",
          "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("MG", "M01", "EMG", "1500.00", "1", "1500.00"), false, false,
         {"Clinical_Area..spGeneric_EMGIncRequestNum", "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("EC", "C01", "REFRACTION", "300.00", "1", "300.00"), false, false,
         {"Clinical_Area..spGeneric_EyeCareIncRequestNum", "Clinical_Area..spGeneric_EyeCareAddRequest",
          "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("HS", "S01", "ECG", "150.00", "1", "150.00"), false, false,
         {"Clinical_Area..spGeneric_HrtAddRequest", "Clinical_Area..spGeneric_AppendCharging"}},
        {gridRow("MI", "9001", "MRI BRAIN", "9000.00", "1", "9000.00"), false, false,
         {"Clinical_Area..spGeneric_AppendCharging", "Clinical_Area..spGeneric_SaveChargePrint",
          "Radiology..spMRI_SaveOutRequest"}},
        {gridRow("MM", "9002", "MAMMOGRAM", "2500.00", "1", "2500.00"), false, false,
         {"Clinical_Area..spGeneric_AppendCharging", "Clinical_Area..spGeneric_SaveChargePrint",
          "Radiology..spMammo_SaveRequest"}},
        {gridRow("ER", "", "EMERGENCY ROOM FEE", "500.00", "1", "500.00"), false, false,
         {"Clinical_Area..spGeneric_AppendCharging", "Clinical_Area..spGeneric_SaveChargePrint"}},
        // Codes compare exactly: a lower-case code is an ordinary department.
        {gridRow("lb", "1001", "CBC", "260.00", "1", "260.00"), false, false,
         {"Clinical_Area..spGeneric_AppendCharging", "Clinical_Area..spGeneric_SaveChargePrint"}},
        // A stock row: the stock card (through the drug component) and its charge-print line.
        {gridRow("PA", "PAR500", "PARACETAMOL", "2.50", "10", "25.00", "20"), false, false,
         {"Patient_Data..sp_ER_SaveChargePrint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.mid(1, 3).join(' ').toStdString() + (c.outPatient ? " out" : " in"));
        // The cases share one database. Master rows are cleared between them, while the counters
        // keep advancing, which does no harm because only procedure names are compared here.
        conn->execute("DELETE FROM Clinical_Area..tbGenericMaster");
        RecordingConnection rec(*conn);
        ReceivableSaveInput in = input({c.row}, c.outPatient);
        // With this switched on, the laboratory row gains the three barcode procedures between the
        // laboratory master and the charge; the two LB cases differ in nothing else.
        in.allowShowLabSpecimen = c.specimens;
        const auto result = save(rec, in);
        ASSERT_EQ(result.refused, SaveRefusal::None);
        QStringList procedures = rec.procedures();
        const qsizetype master = procedures.indexOf("Clinical_Area..spGeneric_MasterInsertion");
        // A missing master record would give -1, and mid(0, -1) returns the whole list, so the
        // test has to stop before the list is split.
        ASSERT_GE(master, 0);
        EXPECT_EQ(procedures.mid(0, master), c.procedures);
        // The frame after the rows: the audit lines of both rows, then the remarks.
        EXPECT_EQ(procedures.mid(master), (QStringList{"Clinical_Area..spGeneric_MasterInsertion",
                                                      "Clinical_Area..spSaveUserLogs", "Clinical_Area..spSaveUserLogs",
                                                      "Clinical_Area..spGeneric_SaveChargeRemarks"}));
    }
}

// Four rows of different departments share one slip, and the values of each procedure are compared
// by position. The index given to rec.values() picks one of several calls to the same procedure,
// counting from 0, and the first call is taken when it is left out.
TEST_F(ReceivableSaving, ValuesPassedInTheirOrder) {
    RecordingConnection rec(*conn);
    const auto result =
        save(rec, input({gridRow("PA", "P01", "SPIROMETRY", "900.00", "1", "900.00"),
                         gridRow("HS", "S01", "ECG", "150.00", "1", "150.00"),
                         gridRow("MI", "9001", "MRI BRAIN", "9000.00", "1", "9000.00"),
                         gridRow("WC", "W01", "PAP SMEAR", "700.00", "2", "1400.00")}));
    // The general counter stands at 1532 and the slip is that number between G and C.
    ASSERT_EQ(result.slip, "G1532C");
    EXPECT_EQ(rec.values("Clinical_Area..sp_PulmoAddRequest"),
              (QStringList{"H1001", "300001", "41", "P01", "900.00", "D01", "I", "G1532C", "E100", "41", "", "900.00",
                           "0", "PA", "", "", "", ""}));
    // Three of the rows reach this procedure; the values compared are those of the first, the PA
    // row.
    EXPECT_EQ(rec.values("Clinical_Area..spGeneric_AppendCharging"),
              (QStringList{"H1001", "300001", "P01", "900.00", "1", "12/14/2026 03:30:05 PM", "PA", "X", "E100",
                           "SPIROMETRY", "I", "D", "R201", "", "D01", "G1532C", ""}));
    // The amount arrives here as 150, without the decimals of the grid's 150.00, whereas the PA
    // request above keeps 900.00 as typed.
    EXPECT_EQ(rec.values("Clinical_Area..spGeneric_HrtAddRequest"),
              (QStringList{"H1001", "300001", "S01", "150", "", "O", "G1532C", "E100", "1", "HS", "N"}));
    // The recorded calls stand in the same order as the procedure names, so a position found in
    // one list serves as the index into the other. The size is checked before positions 9 and 16
    // are read.
    const auto& mri = rec.calls[static_cast<size_t>(rec.procedures().indexOf("Radiology..spMRI_SaveOutRequest"))];
    ASSERT_EQ(mri.values.size(), 18u);
    // The type is checked by itself, because a comparison as text could not tell a number from a
    // string with the same digits.
    EXPECT_EQ(mri.values[9].type(), db::Value::Type::Int);
    EXPECT_EQ(mri.values[16].toString(), "");
    // The quantity of 2 makes price and amount differ, 700.00 against 1400.00, so this shows that
    // the amount is what gets passed.
    EXPECT_EQ(rec.values("RADIOLOGY..spOB_SaveInCharge"),
              (QStringList{"4", "300001", "W01", "2", "1400.00", "H1001", "8", "D01", "E100", "G1532C", "R201", "", "",
                           "", "", "", "", "", "", "", "", "WC"}));
    // Index 3 is the fourth row, WC, which again carries the amount of 1400 and not the price.
    EXPECT_EQ(rec.values("Clinical_Area..spGeneric_MasterInsertion", 3),
              (QStringList{"H1001", "300001", "W01", "1400", "2", "12/14/2026 03:30:05 PM", "WC", "X", "E100", "I",
                           "R201", "D01", "G1532C"}));
    // Index 4 is the audit line of the entry row that input() appends. It has no code, so nothing
    // stands between the dash and the closing bracket.
    EXPECT_EQ(rec.values("Clinical_Area..spSaveUserLogs", 4).value(2),
              "Save / Print Charges for Patient: DELA CRUZ,JUAN ( G1532C -  ) ");
    EXPECT_EQ(rec.values("Clinical_Area..spGeneric_SaveChargeRemarks"), (QStringList{"300001", "G1532C", "late lab"}));
    // One slip was drawn for all four rows, so the general counter moves by one, and the single PA
    // request moves its own counter from 41 to 42.
    EXPECT_EQ(value("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "1533");
    EXPECT_EQ(value("SELECT RequestNum FROM Clinical_Area..tbPulmoSlip"), "42");
}

TEST_F(ReceivableSaving, TheLateChargeMarkGoesInThePatientsTable) {
    // All admissions are marked, not just the one saved, so that an update reaching too many rows
    // would show in the last check.
    conn->execute("UPDATE Patient_Data..tbPatient SET LateCharges = '1'");
    for (bool outPatient : {false, true}) {
        SCOPED_TRACE(outPatient ? "out-patient" : "in-patient");
        RecordingConnection rec(*conn);
        ASSERT_EQ(save(rec, input({gridRow("ER", "", "ER FEE", "500.00", "1", "500.00")}, outPatient)).refused,
                  SaveRefusal::None);
    }
    // In-patients and out-patients are kept in separate tables, so each save has to clear the mark
    // in the table of its own patient class.
    EXPECT_EQ(value("SELECT LateCharges FROM Patient_Data..tbPatient WHERE IdNum = '300001'"), "0");
    EXPECT_EQ(value("SELECT LateCharges FROM Patient_Data..tbOutPatient WHERE IdNum = '400001B'"), "0");
    // Another admission keeps its mark.
    EXPECT_EQ(value("SELECT LateCharges FROM Patient_Data..tbPatient WHERE IdNum = '300004'"), "1");
}

// A refusal concerns the whole slip: in the zero-amount cases the first row could be saved by
// itself, yet nothing of it is written.
TEST_F(ReceivableSaving, RefusalsComeBeforeAnythingIsDrawnOrWritten) {
    struct Case {
        const char* what;
        std::vector<QStringList> rows; // the entry row is added
        SaveRefusal refusal;
    } cases[] = {
        {"only the entry row", {}, SaveRefusal::BlankCharge},
        // A row the total counts is saved or named, never left out.
        {"a totalled row without a description", {gridRow("LB", "1001", "", "260.00", "1", "260.00")},
         SaveRefusal::AmountNoPrice},
        {"a typed amount without a price", {gridRow("ER", "", "ER FEE", "", "", "500.00")}, SaveRefusal::AmountNoPrice},
        {"the discount box ticked", {gridRow("ER", "", "ER FEE", "500.00", "1", "500.00")},
         SaveRefusal::DiscountNotBuilt},
        {"a zero amount", {gridRow("ER", "", "ER FEE", "500.00", "1", "500.00"), gridRow("XR", "2001", "CHEST", "0.00", "1", "0.00")},
         SaveRefusal::ZeroAmount},
        {"a doctor's fee without its amount",
         {gridRow("ER", "", "ER FEE", "500.00", "1", "500.00"), gridRow("MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", "")},
         SaveRefusal::ZeroAmount},
    };
    // Taken once for all cases, since no refused save may change it.
    const QString before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConnection rec(*conn);
        ReceivableSaveInput in = input(c.rows);
        // The box is ticked only in the case expecting this refusal. Its row is one that saves
        // normally, so the box alone causes the refusal.
        in.discountBox = c.refusal == SaveRefusal::DiscountNotBuilt;
        EXPECT_EQ(save(rec, in).refused, c.refusal);
        // Zero statements means that these checks do not even read the database; they work on the
        // input alone.
        EXPECT_EQ(rec.statements, 0);
        EXPECT_EQ(snapshot(), before);
    }
    // One filled row without an entry row after it is a slip, not a blank.
    RecordingConnection rec(*conn);
    ReceivableSaveInput in = input({gridRow("ER", "", "ER FEE", "500.00", "1", "500.00")});
    // Removes the entry row that input() added. The slip then has a single row, as in the blank
    // case above, so the refusal must depend on what the row holds and not on how many rows there
    // are.
    in.rows.pop_back();
    EXPECT_EQ(save(rec, in).refused, SaveRefusal::None);
    EXPECT_EQ(receivables::RefusalMessage(SaveRefusal::BlankCharge), "Can't Save a Blank Charge!! Enter a Charge first.....");
    EXPECT_EQ(receivables::RefusalMessage(SaveRefusal::ZeroAmount), "Can't Save Zero/Blank Amount...");
    // The second argument names the row in the message, so the user knows which one to delete.
    EXPECT_EQ(receivables::RefusalMessage(SaveRefusal::AmountNoPrice, "ER FEE"),
              "Can't Save ER FEE: the row has an Amount but no Price or Description. Delete the row to save the "
              "others.");
}

// A row to be written whose department the hospital does not have is refused after the checks that
// read nothing, before anything is drawn or written.
TEST_F(ReceivableSaving, ARowOfADepartmentTheHospitalDoesNotHaveIsRefused) {
    const QString before = snapshot();
    RecordingConnection rec(*conn);
    const auto result = save(rec, input({gridRow("LB", "1001", "CBC", "260.00", "1", "260.00"),
                                         gridRow("ZZ", "1001", "CBC", "260.00", "1", "260.00")}));
    // The LB row ahead of it is complete and its department exists, but it is not saved either.
    EXPECT_EQ(result.refused, SaveRefusal::UnknownDepartment);
    // For this refusal refusedRow holds the department code, ZZ, where the message for a missing
    // price names the row by its description.
    EXPECT_EQ(receivables::RefusalMessage(result.refused, result.refusedRow),
              "Can't Save: there is no department ZZ. Enter the row's department again, or delete the row.");
    // The statement count is not held to zero as in the test before, because finding out whether a
    // department exists takes a read.
    EXPECT_TRUE(rec.procedures().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// When the last filled row is an RR row, the slip takes a number from the recovery room counter;
// the blank entry row behind it does not count as last.
TEST_F(ReceivableSaving, ARecoveryRoomSlipIsPrintedUnderItsOwnNumber) {
    RecordingConnection rec(*conn);
    const auto result = save(rec, input({gridRow("PA", "PAR500", "PARACETAMOL", "2.50", "10", "25.00", "20"),
                                         gridRow("RR", "", "RECOVERY ROOM", "1200.00", "1", "1200.00")}));
    // The general number is drawn all the same and used up, which is why the second save below
    // gets 1533 and not 1532.
    EXPECT_EQ(result.drawn, "G1532C");
    EXPECT_EQ(result.slip, "C845R");
    EXPECT_EQ(value("SELECT ChargeSlip FROM STATION..TbRRChargeslip"), "846");
    // The stock card and the audit lines carry the number drawn, the rest the RR number.
    EXPECT_EQ(value("SELECT RefNum FROM Inventory..tbInvStockCard"), "G1532C");
    // The distinct list holds a single number, so both master rows carry it, the PA row included.
    EXPECT_EQ(value("SELECT group_concat(DISTINCT RefNum) FROM Clinical_Area..tbGenericMaster"), "C845R");
    // The first audit line belongs to the first row, so it ends in that row's code.
    EXPECT_TRUE(rec.values("Clinical_Area..spSaveUserLogs").value(2).contains("( G1532C - PAR500 )"));

    // An RR row elsewhere than last is an ordinary row.
    RecordingConnection again(*conn);
    EXPECT_EQ(save(again, input({gridRow("RR", "", "RECOVERY ROOM", "1200.00", "1", "1200.00"),
                                 gridRow("ER", "", "ER FEE", "500.00", "1", "500.00")}))
                  .slip,
              "G1533C");
}

// With the switch on, the slip number comes from a counter per patient class and the general
// counter is left alone.
TEST_F(ReceivableSaving, TaxNumberingTakesTheFormatAndAdvancesTheClassCounter) {
    conn->execute("UPDATE Clinical_Area..tbHospitalInfo SET isForBIR = 1");
    for (bool outPatient : {false, true}) {
        RecordingConnection rec(*conn);
        const auto result = save(rec, input({gridRow("ER", "", "ER FEE", "500.00", "1", "500.00")}, outPatient));
        // The number is GC, the class letter and the counter padded to seven digits: 12 becomes
        // GCI0000012 and 34 becomes GCO0000034.
        EXPECT_EQ(result.slip, outPatient ? "GCO0000034" : "GCI0000012");
        EXPECT_EQ(result.slipPatientClass, outPatient ? "O" : "I");
    }
    // Each save advanced just its own class, 12 to 13 and 34 to 35.
    EXPECT_EQ(value("SELECT IPDSlip || '/' || OPDSlip FROM Clinical_Area..tbChargeSlipSetUp"), "13/35");
    EXPECT_EQ(value("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "1532");
}

// A request is closed when it is still open and its department and item match a row that was
// written; it then gets status X and the slip number.
TEST_F(ReceivableSaving, NurseRequestsOfTheWrittenRowsAreClosed) {
    conn->execute("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IdNum, RevenueID, ItemID, RecordStatus) "
                  "VALUES ('N1', '300001', 'XR', '2001', ''), ('N2', '300001', 'LB', '1001', ''), "
                  "('N3', '300001', 'XR', '2001', 'R')");
    RecordingConnection rec(*conn);
    // The second row has neither description nor amount. As it adds nothing to the total, it is
    // passed over and not refused, and so its request N2 stays open.
    ReceivableSaveInput in = input({gridRow("XR", "2001", "CHEST PA", "410.00", "1", "410.00"),
                                    gridRow("LB", "1001", "", "260.00", "1", "")}); // not complete
    in.nurseRequestMode = true;
    ASSERT_EQ(save(rec, in).slip, "G1532C");
    // Joining NULL to text gives NULL, which group_concat skips, so without coalesce a request
    // that has no slip number would vanish from the result.
    EXPECT_EQ(value("SELECT group_concat(RequestNum || ':' || RecordStatus || ':' || coalesce(ReferenceNum, ''), ' ') "
                    "FROM STATION..tbNurseCommunicationFile"),
              "N1:X:G1532C N2:: N3:R:");
}

// First counts the statements of a successful save, then repeats that save once for each of them
// with that statement failing. Every run must throw and leave the tables as they were, so a save
// is written whole or not at all.
TEST_F(ReceivableSaving, AFailureAtAnyStatementLeavesTheDatabaseAsBefore) {
    conn->execute("UPDATE Patient_Data..tbPatient SET LateCharges = '1'");
    // A laboratory row with barcodes, a PA request and a stock row together bring several
    // counters, the stock card and the charge tables into what has to be undone. Each call builds
    // a new list, because input() takes over the one it is given.
    auto rows = [] {
        return std::vector<QStringList>{gridRow("LB", "1001", "CBC", "260.00", "1", "260.00", "", "07", "1"),
                                        gridRow("PA", "P01", "SPIROMETRY", "900.00", "1", "900.00"),
                                        gridRow("PA", "PAR500", "PARACETAMOL", "2.50", "10", "25.00", "20")};
    };
    const QString before = snapshot();
    int statements = 0;
    {
        RecordingConnection counting(*conn);
        ReceivableSaveInput in = input(rows());
        in.allowShowLabSpecimen = true;
        save(counting, in);
        statements = counting.statements;
        // If a successful save left the snapshot unchanged, the comparisons in the loop would
        // prove nothing.
        ASSERT_NE(snapshot(), before);
    }
    // Guards against a count so low that the loop would hardly test anything.
    ASSERT_GT(statements, 20);
    for (int k = 0; k < statements; ++k) {
        SCOPED_TRACE(k);
        // Each round starts from a newly built database with the same seeds and the same
        // late-charge mark as the first snapshot, so the counters and rows begin equal. Signing in
        // and creating the components follow in the order SetUp uses.
        conn = coretest::hospital(rcvtest::PatientsSql + rcvtest::ItemsSql + SavingSql +
                                  "UPDATE Patient_Data..tbPatient SET LateCharges = '1'");
        coretest::signInAs(conn);
        rcvtest::createComponents();
        RecordingConnection failing(*conn);
        // Statements are counted from 0, so k runs from the first statement to the last one of the
        // successful save, audit lines included.
        failing.failAt = k;
        ReceivableSaveInput in = input(rows());
        in.allowShowLabSpecimen = true;
        EXPECT_THROW(save(failing, in), db::Error);
        EXPECT_EQ(snapshot(), before);
    }
}

// Two threads save eight slips each at the same time, and all sixteen must come out with different
// numbers.
TEST_F(ReceivableSaving, TwoWorkstationsNeverDrawTheSameNumber) {
    // The database is a file here, so that separate connections share it. The directory is
    // declared first and therefore removed last, after the connections opened below are closed.
    QTemporaryDir dir;
    const QString file = coretest::hospitalFile(QDir(dir.path()), rcvtest::PatientsSql + rcvtest::ItemsSql + SavingSql);
    // Each thread fills only its own list, and the lists are read after both joins, so no lock is
    // needed.
    std::vector<QString> slips[2];
    auto workstation = [&](int n) {
        // Each workstation has its own session, connection and drug component, so the two meet
        // only in the database and not in Module1 or the fixture's connection.
        auto session = std::make_shared<Varnex_User::clsCurrentUser>();
        session->UseSession(std::shared_ptr<db::Connection>(db::Connection::open(file)), "E100");
        Tolmera::clsDrug drug(*session);
        for (int i = 0; i < 8; ++i) {
            ReceivableSaveInput in = input({gridRow("ER", "", "ER FEE", "500.00", "1", "500.00")});
            in.audit = [&](const QString& remark) {
                session->sqlconnection().exec("Clinical_Area..spSaveUserLogs", {"GC", "E100", remark});
            };
            slips[n].push_back(receivables::SaveCharges(session->sqlconnection(), drug.Drug, in).slip);
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    // A set drops duplicates, so a number drawn twice would leave fewer than 16 entries.
    std::set<QString> all(slips[0].begin(), slips[0].end());
    all.insert(slips[1].begin(), slips[1].end());
    EXPECT_EQ(all.size(), 16u);
    std::unique_ptr<db::Connection> check = db::Connection::open(file);
    // Sixteen draws take the counter from 1532 to 1548; a lower value would mean that one advance
    // overwrote another.
    EXPECT_EQ(check->open("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip", {}).Fields(0).toInt(), 1548);
    EXPECT_EQ(check->open("SELECT COUNT(DISTINCT RefNum) FROM Clinical_Area..tbGenericMaster", {}).Fields(0).toInt(), 16);
}

} // namespace
