/*
 * Runs whole charge saves against a small SQLite hospital and checks what they leave behind: slip
 * numbers, procedure calls with their values, rows, counters, stock and audit lines. The fixture
 * builds a fresh database for each test and sends the saves through a recorder wrapped around its
 * connection. Refused and failed saves are judged by comparing the contents of the tables before
 * and after. The last two tests do without the fixture and open one database file from two
 * threads, because competing saves need separate connections.
 */
#include "charging/ChargeSave.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"
#include "support/RecordingConnection.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using charging::ChargeEntryRow;
using charging::ChargeSave;
using charging::ChargeSaveInput;
using charging::SaveRefusal;

namespace {

// A small hospital for saving: admission 5001 of H100 in room 301, visit 7001B, the counters, the
// departments (PH keeps stock at location 20), a laboratory section with a barcode prefix, a medicine
// with stock and two open ward requests.
const char* Hospital = R"(
INSERT INTO Clinical_Area..tbHospitalInfo (isForBIR) VALUES (0);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (57);
INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (57);
INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES ('GC', 12, 34);
INSERT INTO Clinical_Area..tbPulmoSlip (RequestNum) VALUES (7);
INSERT INTO Clinical_Area..tbEndoSlip (requestnum) VALUES (3);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, LocationID, StockCardRevenueID)
  VALUES ('PH', 'PHARMACY', '20', 'PHS'), ('LB', 'LABORATORY', NULL, NULL), ('PA', 'PULMONARY', NULL, NULL),
  ('MD', 'DOCTORS FEE', NULL, NULL), ('MS', 'MISCELLANEOUS', NULL, NULL), ('WC', 'CENTER FOR WOMEN', NULL, NULL),
  ('US', 'ULTRASOUND', NULL, NULL), ('CT', 'CT SCAN', NULL, NULL), ('XR', 'X-RAY', NULL, NULL),
  ('EY', 'ENDOSCOPY', NULL, NULL), ('HC', 'EAR CARE', NULL, NULL), ('MG', 'EMG', NULL, NULL),
  ('EC', 'EYE CARE', NULL, NULL), ('HS', 'HEART STATION', NULL, NULL), ('PT', 'PHYSICAL THERAPY', NULL, NULL),
  ('MI', 'MRI', NULL, NULL), ('MM', 'MAMMOGRAPHY', NULL, NULL), ('RR', 'RECOVERY ROOM', NULL, NULL);
INSERT INTO Laboratory..tbLabSection (LabSectionID, LabSection, BarcodeID) VALUES ('1', 'HEMATOLOGY', 'HE'), ('2', 'CHEMISTRY', NULL);
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, SellingPriceIn, SellingPriceOut) VALUES ('PH0001', 'PARACETAMOL', 'PH', 4.55, 5);
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('PH0001', '20', 100);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D042', 'SANTOS', 'MARIA');
)";

// The entry grid's row: department, code, description, price, quantity, amount, then the hidden columns.
ChargeEntryRow row(const QString& dept, const QString& code, const QString& desc, const QString& price,
                   const QString& qty, const QString& amount) {
    // Columns 1 to 6 come from the caller and the rest keep their initial state. Tests set hidden
    // ones by index afterwards, such as 15 for a request or package, and 12 and 13 for the
    // specimen and its section.
    ChargeEntryRow r;
    r[1] = dept;
    r[2] = code;
    r[3] = desc;
    r[4] = price;
    r[5] = qty;
    r[6] = amount;
    return r;
}

using testsupport::RecordingConnection;

QStringList texts(const db::Params& values) {
    QStringList out;
    for (const db::Value& v : values)
        out << v.toString();
    return out;
}

// The drug component, the audit callback and the checking queries use conn directly and not the
// recorder. That is why stock-card and audit writes are missing from recorder->procedures() and
// are not counted for failAt.
class ChargeSaving : public ::testing::Test {
  protected:
    // The order matters: the drug component is built on the current user, which needs its session
    // on conn first, and the recorder wraps conn. Some tests call this again inside a loop to
    // start each case from an untouched hospital with its counters back at 57.
    void SetUp() override {
        conn = std::shared_ptr<db::Connection>(testsupport::freshDb(Hospital));
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseSession(conn, "E100");
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
        recorder = std::make_unique<RecordingConnection>(*conn);
    }
    void TearDown() override { Module1 = {}; }

    // One save of an admission's rows (the grid's empty entry row last).
    ChargeSaveInput input(std::vector<ChargeEntryRow> rows, const QString& idNum = "5001") {
        ChargeSaveInput in;
        in.hospNum = "H100";
        in.idNum = idNum;
        in.room = "301";
        in.doctor = "D042";
        // An ID ending in B is taken as an outpatient visit, so 7001B gives type O and 5001 gives
        // I.
        in.patientType = idNum.endsWith('B') ? "O" : "I";
        in.employee = "E100";
        in.lastName = "DELA CRUZ";
        in.firstName = "JUAN";
        in.serverDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
        rows.push_back(ChargeEntryRow{});
        in.rows = std::move(rows);
        // The audit line is written on the connection the save is using, so it belongs to the same
        // transaction and goes away with it when the save fails. The callback keeps a pointer to
        // the fixture, so the input must not outlive the test.
        in.audit = [this](const QString& remark) {
            conn->exec("Clinical_Area..spSaveUserLogs", {"GC", "E100", remark});
        };
        return in;
    }
    charging::ChargeSaveResult save(const ChargeSaveInput& in) {
        ChargeSave s(*recorder, Module1.DrugComponent->Drug);
        return s.run(in);
    }
    QString one(const QString& sql, const db::Params& p = {}) {
        const db::Recordset rs = conn->open(sql, p);
        return rs.Eof() ? QString("<none>") : rs.Fields(0).toString();
    }
    QStringList column(const QString& sql, const db::Params& p = {}) {
        QStringList out;
        const db::Recordset rs = conn->open(sql, p);
        for (const auto& r : rs.rows())
            out << r[0].toString();
        return out;
    }
    // Every row of every table, to compare the database before and after a save.
    std::vector<QStringList> everything() {
        // Each line starts with its table's name, so a row that was added, changed, removed or
        // moved to another table makes two snapshots differ. SQLite's own tables are left out.
        std::vector<QStringList> all;
        const db::Recordset tables = conn->open(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name", {});
        for (const auto& t : tables.rows()) {
            const QString name = t[0].toString();
            // Table names here contain a dot, as in Inventory.tbInvStockCard, so the quotes are
            // needed to have SQLite read the name as one identifier.
            const db::Recordset rows = conn->open("SELECT * FROM \"" + name + "\"", {});
            for (const auto& r : rows.rows()) {
                QStringList line{name};
                for (const db::Value& v : r)
                    line << v.toString();
                all.push_back(line);
            }
        }
        return all;
    }

    std::shared_ptr<db::Connection> conn;
    std::unique_ptr<RecordingConnection> recorder;
};

const ChargeEntryRow Lab = row("LB", "CBC", "COMPLETE BLOOD COUNT", "350.00", "1", "350.00");
// A const row needs its hidden columns too, so a lambda builds it on the spot. Price 4.55 times 10
// gives 45.50, and 20 is the location where Hospital stocks PH0001 with 100 on hand.
const ChargeEntryRow Medicine = [] {
    ChargeEntryRow r = row("PH", "PH0001", "PARACETAMOL", "4.55", "10", "45.50");
    r[7] = "20";
    r[10] = "20";
    r[16] = "TID";
    return r;
}();
const ChargeEntryRow Pulmonary = row("PA", "PFT01", "SPIROMETRY", "1200.00", "1", "1200.00");

} // namespace

// Each case spoils a good input of two rows and expects its refusal with the tables unchanged. The
// cases share one hospital, which works only because a refused save leaves nothing behind.
TEST_F(ChargeSaving, RefusalsComeBeforeAnyNumberIsDrawnOrRowWritten) {
    struct Case {
        const char* name;
        // Receives Lab at index 0, Pulmonary at 1 and the empty entry row at 2, and edits them in
        // place.
        std::function<void(ChargeSaveInput&)> change;
        SaveRefusal refusal;
    };
    const std::vector<Case> cases = {
        {"only the entry row", [](ChargeSaveInput& in) { in.rows.erase(in.rows.begin(), in.rows.end() - 1); },
         SaveRefusal::BlankCharge},
        {"zero amount on a row that is not the last",
         [](ChargeSaveInput& in) {
             // Zero is refused here because the row has nothing in column 15; with a package there
             // the same 0.00 is saved, as the next test shows.
             in.rows[0][6] = "0.00";
         },
         SaveRefusal::ZeroAmount},
        {"no complete row", [](ChargeSaveInput& in) { in.rows[0][6] = ""; in.rows[1][6] = ""; },
         SaveRefusal::BlankCharge},
        {"a totalled row without a price",
         [](ChargeSaveInput& in) {
             in.rows.insert(in.rows.begin() + 1, row("MS", "", "MISCELLANEOUS", "", "", "150.00"));
         },
         SaveRefusal::AmountNoPrice},
        {"nothing to charge in nursing-request mode",
         [](ChargeSaveInput& in) {
             in.nurseRequestMode = true;
             in.rows[0][6] = in.rows[1][6] = "";
         },
         SaveRefusal::BlankCharge},
        {"a doctor's fee without its amount",
         [](ChargeSaveInput& in) {
             // An MD row may lack a price, as a later test saves one with an amount of 500.00, but
             // not the amount itself; hence ZeroAmount and not AmountNoPrice.
             in.rows.insert(in.rows.begin() + 1, row("MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", ""));
         },
         SaveRefusal::ZeroAmount},
        {"a department the hospital does not have", [](ChargeSaveInput& in) { in.rows[1][1] = "ZZ"; },
         SaveRefusal::UnknownDepartment},
        {"a ward request of a department the hospital does not have",
         [](ChargeSaveInput& in) {
             in.nurseRequestMode = true;
             in.rows[0][1] = "ZZ";
             in.rows[0][15] = "R1";
         },
         SaveRefusal::UnknownDepartment},
    };
    for (const auto& c : cases) {
        ChargeSaveInput in = input({Lab, Pulmonary});
        c.change(in);
        const auto before = everything();
        EXPECT_EQ(save(in).refused, c.refusal) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
    }
    EXPECT_EQ(ChargeSave::message(SaveRefusal::BlankCharge), "Can't Save a Blank Charge!! Enter a Charge first.....");
    EXPECT_EQ(ChargeSave::message(SaveRefusal::ZeroAmount), "Can't Save Zero/Blank Amount...");
    // The refused row has to be passed on because the message quotes it: its description here, its
    // department code ZZ below.
    const charging::ChargeSaveResult refused = save(input({Lab, row("MS", "", "MISCELLANEOUS", "", "", "150.00")}));
    EXPECT_EQ(ChargeSave::message(refused.refused, refused.refusedRow),
              "Can't Save MISCELLANEOUS: the row has an Amount but no Price or Description. Delete the row to save "
              "the others.");
    ChargeEntryRow unknown = Lab;
    unknown[1] = "ZZ";
    const charging::ChargeSaveResult refusedDepartment = save(input({Pulmonary, unknown}));
    EXPECT_EQ(ChargeSave::message(refusedDepartment.refused, refusedDepartment.refusedRow),
              "Can't Save: there is no department ZZ. Enter the row's department again, or delete the row.");
}

// One finished row is saved wherever the cursor stands; a free item of a package or a ward request is
// saved with its 0.00, while a row typed with no amount is refused.
TEST_F(ChargeSaving, TheRowsSavedAreTheFinishedOnes) {
    ChargeEntryRow freeItem = row("LB", "UA", "URINALYSIS", "0.00", "1", "0.00");
    freeItem[15] = "PKG1";
    // With no code, price, quantity or amount the row is skipped without a refusal, and the other
    // two are saved.
    const ChargeEntryRow halfTyped = row("LB", "", "LABORATORY", "", "", "");
    const charging::ChargeSaveResult result = save(input({Lab, freeItem, halfTyped}));
    ASSERT_EQ(result.refused, SaveRefusal::None);
    EXPECT_EQ(column("SELECT ItemID || ' ' || Amount FROM Clinical_Area..tbGenericMaster ORDER BY ItemID"),
              (QStringList{"CBC 350", "UA 0"}));
}

TEST_F(ChargeSaving, DrawsTheModuleNumberAndWritesEveryRowUnderIt) {
    ChargeEntryRow fee = row("MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", "500.00");
    ChargeSaveInput in = input({Lab, Medicine, fee});
    in.remarks = "FASTING";
    const auto result = save(in);
    ASSERT_EQ(result.refused, SaveRefusal::None);
    EXPECT_EQ(result.slip, "G57C");
    // The slip takes the counter's value before it advances: 57 becomes G57C, and 58 waits for the
    // next save.
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "58");
    // The grid's order is kept: three calls for the laboratory row, two for the medicine, three
    // for the fee, then the remarks once for the slip. The medicine's stock card is not in the
    // list because the drug component writes it on conn.
    EXPECT_EQ(recorder->procedures(),
              (QStringList{"Laboratory..lab_appendlabmaster", "Clinical_Area..spGeneric_AppendCharging",
                           "Clinical_Area..spGeneric_MasterInsertion", "Patient_Data..sp_ER_SaveChargePrint",
                           "Clinical_Area..spGeneric_MasterInsertion", "Clinical_Area..spGeneric_AppendCharging",
                           "Clinical_Area..spGeneric_SaveChargePrint", "Clinical_Area..spGeneric_MasterInsertion",
                           "Clinical_Area..spGeneric_SaveChargeRemarks"}));
    // Without an index, call() returns the first call, the laboratory row's, with 17 values. The
    // second belongs to the fee, as the medicine makes no such call.
    EXPECT_EQ(texts(recorder->call("Clinical_Area..spGeneric_AppendCharging").values),
              (QStringList{"H100", "5001", "CBC", "350.00", "1", "03/05/2024 02:30:15 PM", "LB", "X", "E100",
                           "COMPLETE BLOOD COUNT", "I", "D", "301", "", "D042", "G57C", ""}));
    // The generic branch adds the row's request value (empty for a typed row).
    EXPECT_EQ(recorder->call("Clinical_Area..spGeneric_AppendCharging", 1).values.size(), 18u);
    const db::Params master = recorder->call("Clinical_Area..spGeneric_MasterInsertion").values;
    EXPECT_EQ(master[3].type(), db::Value::Type::Double);
    EXPECT_EQ(master[3].toDouble(), 350.0);
    EXPECT_EQ(texts(recorder->call("Clinical_Area..spGeneric_SaveChargeRemarks").values),
              (QStringList{"5001", "G57C", "FASTING"}));

    EXPECT_EQ(column("SELECT ItemID || ' ' || Amount || ' ' || RefNum FROM Clinical_Area..tbGenericMaster ORDER BY ItemID"),
              (QStringList{"CBC 350 G57C", "D042 500 G57C", "PH0001 45.5 G57C"}));
    // PHS is the StockCardRevenueID that Hospital gives for PH, so the card does not carry the
    // row's own department code.
    EXPECT_EQ(column("SELECT ItemID || ' ' || Quantity || ' ' || RefNum || ' ' || LocationID || ' ' || RevenueID "
                     "FROM Inventory..tbInvStockCard"),
              QStringList{"PH0001 10 G57C 20 PHS"});
    EXPECT_EQ(one("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = 'PH0001'"), "90");
    EXPECT_EQ(one("SELECT ItemID || ' ' || ChargeSlip FROM Laboratory..tbLabMaster"), "CBC G57C");
    // An audit line for every grid row, the empty entry row too.
    EXPECT_EQ(column("SELECT remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY LogID"),
              (QStringList{"Save / Print Charges for Patient: DELA CRUZ,JUAN ( G57C - CBC ) ",
                           "Save / Print Charges for Patient: DELA CRUZ,JUAN ( G57C - PH0001 ) ",
                           "Save / Print Charges for Patient: DELA CRUZ,JUAN ( G57C - D042 ) ",
                           "Save / Print Charges for Patient: DELA CRUZ,JUAN ( G57C -  ) "}));
}

TEST_F(ChargeSaving, EachDepartmentWritesItsOwnRequests) {
    struct Case {
        QString dept;
        QString idNum;
        QStringList procedures;  // in order, before the slip's remarks
        QString writer;          // the department's request write
        QStringList values;      // its values
    };
    const QString line = "Clinical_Area..spGeneric_AppendCharging";
    const QString master = "Clinical_Area..spGeneric_MasterInsertion";
    const QString print = "Clinical_Area..spGeneric_SaveChargePrint";
    // WC, US, CT and XR use one of these two in place of the charging line: Out for a visit such
    // as 7001B, In for an admission such as 5001.
    const QString radioOut = "Clinical_Area..spGeneric_Radio_SaveOutCharge";
    const QString radioIn = "Clinical_Area..spGeneric_Radio_SaveInCharge";
    // The request numbers 7 for PA and 3 for EY come from Hospital's counters. HS expects 90 where
    // other departments show 90.00, because its amount is sent as a number.
    const std::vector<Case> cases = {
        {"WC", "7001B", {radioOut, master}, radioOut,
         {"6", "7001B", "X1", "2", "90.00", "H100", "D042", "E100", "G57C", "301", "WC"}},
        {"US", "5001", {radioIn, master}, radioIn, {"3", "5001", "X1"}},
        {"CT", "5001", {radioIn, master}, radioIn, {"1", "5001", "X1"}},
        {"XR", "7001B", {radioOut, master}, radioOut, {"2", "7001B", "X1"}},
        {"PA", "5001",
         {"Clinical_Area..sp_pulmogetrequestnum", "Clinical_Area..sp_pulmoincrequestnum",
          "Clinical_Area..sp_PulmoAddRequest", line, master},
         "Clinical_Area..sp_PulmoAddRequest",
         {"H100", "5001", "7", "X1", "90.00", "D042", "I", "G57C", "E100", "7", "", "90.00", "0", "PA", "", "", "", ""}},
        {"EY", "5001", {"Clinical_Area..sp_Endo_IncRequestNum", "Clinical_Area..sp_Endo_AddRequest", line, master},
         "Clinical_Area..sp_Endo_AddRequest",
         {"EY", "H100", "5001", "3", "X1", "90.00", "D042", "I", "G57C", "E100", "3", "", "90.00", "0", "EY"}},
        {"HC", "5001",
         {"Clinical_Area..spGeneric_EarCareIncRequestNum", "Clinical_Area..spGeneric_EarCareAddRequest", line, master},
         "Clinical_Area..spGeneric_EarCareAddRequest",
         {"H100", "5001", "G57C", "X1", "90.00", "03/05/2024 02:30:15 PM", "I", "E100", "D042"}},
        {"MG", "5001", {"Clinical_Area..spGeneric_EMGIncRequestNum", line, master}, line,
         {"H100", "5001", "X1", "90.00", "2"}},
        {"EC", "5001",
         {"Clinical_Area..spGeneric_EyeCareIncRequestNum", "Clinical_Area..spGeneric_EyeCareAddRequest", line, master},
         "Clinical_Area..spGeneric_EyeCareAddRequest",
         {"H100", "5001", "G57C", "X1", "90.00", "03/05/2024 02:30:15 PM", "I", "E100", "D042"}},
        {"HS", "7001B", {"Clinical_Area..spGeneric_HrtAddRequest", line, master}, "Clinical_Area..spGeneric_HrtAddRequest",
         {"H100", "7001B", "X1", "90", "", "O", "G57C", "E100", "2", "HS", "N"}},
        {"PT", "5001", {line, print, master}, print, {"X1", "90.00", "2", "PT", "AN EXAM"}},
        {"MI", "5001", {line, print, "Radiology..spMRI_SaveOutRequest", master}, "Radiology..spMRI_SaveOutRequest",
         {"5001", "X1", "2", "90.00", "H100", "D042", "E100", "G57C", "301", "0", "0", "0", "0", "0", "0", "0", "", "MI"}},
        {"MM", "5001", {line, print, "Radiology..spMammo_SaveRequest", master}, "Radiology..spMammo_SaveRequest",
         {"5001", "H100", "G57C", "X1", "90.00", "D042", "I", "301", "", "E100"}},
    };
    for (const auto& c : cases) {
        SetUp();
        ChargeSaveInput in = input({row(c.dept, "X1", "AN EXAM", "45.00", "2", "90.00")}, c.idNum);
        ASSERT_EQ(save(in).refused, SaveRefusal::None) << c.dept.toStdString();
        // The remarks call is added for each case: it is the last recorded call even when, as
        // here, no remarks were given.
        EXPECT_EQ(recorder->procedures(), c.procedures + QStringList{"Clinical_Area..spGeneric_SaveChargeRemarks"})
            << c.dept.toStdString();
        // Only the leading values are compared, so a case may list fewer than the procedure
        // receives.
        EXPECT_EQ(texts(recorder->call(c.writer).values).mid(0, c.values.size()), c.values) << c.dept.toStdString();
        TearDown();
    }
    // The heart station's amount and quantity go as numbers; the request counters advanced.
    SetUp();
    ASSERT_EQ(save(input({row("HS", "X1", "ECG", "150.50", "1", "150.50"), Pulmonary, Pulmonary})).refused,
              SaveRefusal::None);
    EXPECT_EQ(recorder->call("Clinical_Area..spGeneric_HrtAddRequest").values[3].type(), db::Value::Type::Double);
    EXPECT_EQ(recorder->call("Clinical_Area..spGeneric_HrtAddRequest").values[3].toString(), "150.5");
    // Two rows on one slip draw two request numbers, 7 and 8, which leaves the counter at 9.
    EXPECT_EQ(column("SELECT RequestNum FROM Clinical_Area..tbGenericDeptRequest WHERE RevenueID = 'PA' ORDER BY RequestNum"),
              (QStringList{"7", "8"}));
    EXPECT_EQ(one("SELECT RequestNum FROM Clinical_Area..tbPulmoSlip"), "9");
}

TEST_F(ChargeSaving, TaxNumberingTakesTheFormatAndAdvancesTheClassCounter) {
    // The flag switches to the other numbering: GC, the patient class and the counter filled to
    // seven digits, so 12 becomes GCI0000012. The module counter stays at 57.
    conn->execute("UPDATE Clinical_Area..tbHospitalInfo SET isForBIR = 1", db::Params{});
    auto result = save(input({Lab}));
    EXPECT_EQ(result.slip, "GCI0000012");
    EXPECT_EQ(result.slipPatientClass, "I");
    EXPECT_EQ(one("SELECT IPDSlip || '/' || OPDSlip FROM Clinical_Area..tbChargeSlipSetUp"), "13/34");
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57"); // not drawn
    result = save(input({Lab}, "7001B"));
    EXPECT_EQ(result.slip, "GCO0000034");
    EXPECT_EQ(one("SELECT IPDSlip || '/' || OPDSlip FROM Clinical_Area..tbChargeSlipSetUp"), "13/35");

    // No set-up row: no format number, so the save is refused and nothing is written.
    conn->execute("DELETE FROM Clinical_Area..tbChargeSlipSetUp", db::Params{});
    const auto before = everything();
    EXPECT_EQ(save(input({Lab})).refused, SaveRefusal::NoSlipNumber);
    EXPECT_EQ(everything(), before);
    // An empty module counter is refused the same way.
    conn->execute("UPDATE Clinical_Area..tbHospitalInfo SET isForBIR = 0; DELETE FROM Clinical_Area..tbGenericChargeslip",
                  db::Params{});
    // With the flag back at 0 the number comes from tbGenericChargeslip, whose only row has been
    // deleted, so there is nothing to draw.
    EXPECT_EQ(save(input({Lab})).refused, SaveRefusal::NoSlipNumber);
}

TEST_F(ChargeSaving, ARecoveryRoomSlipCarriesTheRRNumberEverywhere) {
    ChargeEntryRow rr = row("RR", "RR01", "RECOVERY ROOM", "800.00", "1", "800.00");
    // The recovery room row stands last, and that gives the whole slip, the medicine included, an
    // RR number. Both counters start at 57, so the letters around the number show which one was
    // used: C57R or G57C.
    const auto result = save(input({Medicine, rr}));
    EXPECT_TRUE(result.rrSave);
    EXPECT_EQ(result.slip, "C57R");
    EXPECT_EQ(one("SELECT ChargeSlip FROM STATION..TbRRChargeslip"), "58");
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57"); // no module number drawn
    EXPECT_EQ(column("SELECT DISTINCT RefNum FROM Clinical_Area..tbGenericMaster"), QStringList{"C57R"});
    EXPECT_EQ(one("SELECT RefNum FROM Inventory..tbInvStockCard"), "C57R");
    EXPECT_EQ(column("SELECT DISTINCT ChargeSlip FROM Patient_Data..tberChargePrint"), QStringList{"C57R"});
    EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail WHERE remarks LIKE '%( C57R - %'"), "3");
    // A row of RR that is not the last complete row does not make an RR slip.
    SetUp();
    // The same two rows in the other order: the medicine is now last, so the module's number is
    // drawn.
    EXPECT_EQ(save(input({rr, Medicine})).slip, "G57C");
}

TEST_F(ChargeSaving, LaboratoryBarcodesJoinPrefixSlipAndSpecimen) {
    struct Case {
        QString section, specimen, barcode;
    };
    // Section 1 has the prefix HE, so HE, G57C and S01 are joined. Section 2 has a NULL prefix,
    // and the last case has no specimen: either part may drop out while the slip number stays.
    for (const auto& c : std::vector<Case>{{"1", "S01", "HEG57CS01"}, {"2", "S02", "G57CS02"}, {"1", "", "HEG57C"}}) {
        SetUp();
        ChargeEntryRow lab = Lab;
        lab[12] = c.specimen;
        lab[13] = c.section;
        ChargeSaveInput in = input({lab});
        in.allowShowLabSpecimen = true;
        ASSERT_EQ(save(in).refused, SaveRefusal::None);
        EXPECT_EQ(texts(recorder->call("Laboratory..Lab_Barcode_Update").values),
                  (QStringList{c.barcode, "G57C", c.specimen, c.section}));
        EXPECT_EQ(one("SELECT Barcode || ' ' || ItemID FROM Laboratory..tbLabBarcodeMaster"), c.barcode + " CBC");
        TearDown();
    }
    SetUp();
    save(input({Lab})); // specimens not shown: no barcode
    EXPECT_EQ(recorder->procedures(), (QStringList{"Laboratory..lab_appendlabmaster", "Clinical_Area..spGeneric_AppendCharging",
                                                   "Clinical_Area..spGeneric_MasterInsertion",
                                                   "Clinical_Area..spGeneric_SaveChargeRemarks"}));
}

TEST_F(ChargeSaving, NursingRequestModeClosesExactlyTheWrittenRowsRequests) {
    // R1 and R3 are open with an empty status and R2 with NULL, so both forms of an open request
    // are covered. Each request stands in two tables, which must be closed together.
    conn->execute(R"(
        INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, RecordStatus)
          VALUES ('R1', '5001', 'LB', 'CBC', ''), ('R2', '5001', 'PA', 'PFT01', NULL), ('R3', '5001', 'LB', 'FBS', '');
        INSERT INTO STATION..TbNurseLogbook (RequestNum, IDNum, RevenueID, ItemID, RecordStatus)
          VALUES ('R1', '5001', 'LB', 'CBC', ''), ('R2', '5001', 'PA', 'PFT01', NULL), ('R3', '5001', 'LB', 'FBS', '');
    )", db::Params{});
    // FBS has a request number but no price or amount, so it is not charged and its request R3
    // must stay open.
    ChargeEntryRow lab = Lab, pa = Pulmonary, unpriced = row("LB", "FBS", "FASTING BLOOD SUGAR", "", "1", "");
    lab[15] = "R1";
    pa[15] = "R2";
    unpriced[15] = "R3";
    ChargeSaveInput in = input({lab, pa, unpriced});
    in.rows.pop_back(); // ward requests come without the empty entry row
    in.nurseRequestMode = true;
    ASSERT_EQ(save(in).refused, SaveRefusal::None);
    // ISNULL turns a NULL column into empty text; without it one NULL would make the whole joined
    // string NULL.
    for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..TbNurseLogbook"})
        EXPECT_EQ(column(QString("SELECT RequestNum || ':' || ISNULL(RecordStatus, '') || ':' || ISNULL(ReferenceNum, '') "
                                 "FROM %1 ORDER BY RequestNum").arg(table)),
                  (QStringList{"R1:X:G57C", "R2:X:G57C", "R3::"}))
            << table;
}

// A save must be all or nothing: whichever statement fails, the error reaches the caller and the
// tables are as before. The last save still getting G57C shows that the failed ones used up no
// number.
TEST_F(ChargeSaving, AFailureAnywhereLeavesTheDatabaseAsItWas) {
    const ChargeSaveInput in = input({Lab, Medicine, Pulmonary});
    const auto before = everything();
    // Count the statements of a whole save, then make each one fail in turn.
    recorder->failAt = 1000000;
    {
        // This outer transaction is never committed, so the counting save is undone at the end of
        // the block and the loop starts from the same database as the snapshot.
        db::Transaction probe(*conn);
        save(in);
    }
    const int statements = recorder->statements;
    // With a count of zero the loop below would not run at all, and the test would pass without
    // having tried a failure there.
    ASSERT_GT(statements, 10);
    for (int n = 0; n < statements; ++n) {
        // Statements are counted from 0, so the count has to be reset for failAt to mean the nth
        // statement of this save.
        recorder->statements = 0;
        recorder->calls.clear();
        recorder->failAt = n;
        EXPECT_THROW(save(in), db::Error) << "statement " << n;
        EXPECT_EQ(everything(), before) << "statement " << n;
    }
    // The stock card, written by the drug component, and the audit line fail the same way.
    recorder->failAt = -1;
    for (const char* table : {"Inventory.tbInvStockCard", "Clinical_Area.tbGenericAuditTrail"}) {
        // The recorder does not see these two writes, so a trigger makes the insert fail inside
        // SQLite. RAISE(FAIL) ends the statement but neither undoes earlier changes nor closes the
        // transaction, so the save itself must roll back.
        conn->execute(QString("CREATE TRIGGER fail_now BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(FAIL, 'disk full'); END")
                          .arg(table),
                      db::Params{});
        EXPECT_THROW(save(in), db::Error) << table;
        conn->execute("DROP TRIGGER fail_now", db::Params{});
        EXPECT_EQ(everything(), before) << table;
    }
    // And the same rows save afterwards.
    EXPECT_EQ(save(in).slip, "G57C");
}

namespace {

// The hospital as a file in the folder, for workstations that each open it.
QString hospitalFile(const QTemporaryDir& dir) {
    const QString file = dir.filePath("hospital.sqlite");
    auto c = db::Connection::open(file);
    db::loadStandIn(*c);
    // Each piece is executed as one statement. The split works because no text in Hospital
    // contains a semicolon; the blank piece after the last one is skipped.
    for (const QString& s : QString(Hospital).split(';'))
        if (!s.trimmed().isEmpty())
            c->execute(s, db::Params{});
    return file;
}

} // namespace

TEST(ChargeSavingTogether, TwoWorkstationsNeverDrawTheSameNumber) {
    QTemporaryDir dir;
    const QString file = hospitalFile(dir);
    std::vector<QString> drawn[2];
    auto workstation = [&](int n) {
        // Each thread opens its own connection to the file, so the two compete through SQLite's
        // locking as separate workstations would.
        std::shared_ptr<db::Connection> c = db::Connection::open(file);
        Varnex_User::clsCurrentUser session;
        session.UseSession(c, "E10" + QString::number(n));
        Tolmera::clsDrug drug(session);
        for (int i = 0; i < 200; ++i) {
            ChargeSaveInput in;
            in.hospNum = "H100";
            in.idNum = "5001";
            in.patientType = "I";
            in.employee = "E10" + QString::number(n);
            in.doctor = "0";
            in.serverDate = QDateTime::currentDateTime();
            in.rows = {Lab, ChargeEntryRow{}};
            // The audit line goes through c, the connection the save runs on; a second connection
            // would write outside the save's transaction.
            in.audit = [&c, &in](const QString& remark) { c->exec("Clinical_Area..spSaveUserLogs", {"GC", in.employee, remark}); };
            drawn[n].push_back(ChargeSave(*c, drug.Drug).run(in).slip);
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    std::set<QString> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    // 400 different numbers from two times 200 saves mean that none was drawn twice. The counter
    // starts at 57, so a run without gaps ends at 57 + 400 - 1 = 456.
    EXPECT_EQ(all.size(), 400u);
    EXPECT_EQ(all.count("G57C"), 1u);
    EXPECT_EQ(all.count("G456C"), 1u);
}

// A save that has written its stock-card line but not yet committed holds the stock: a second workstation
// saving the same medicine meanwhile waits for it and is then held to what it left: refused, writing nothing,
// when it committed; served from the stock as it was when it rolled back.
TEST(ChargeSavingTogether, StockTakenByASaveNotYetCommittedIsNotGivenAgain) {
    // 100 are on hand and both saves want 60, so only one can be served, and 40 remain in either
    // case. What differs is who gets the stock: the first save when it commits, the second when
    // the first rolls back.
    for (const bool commits : {true, false}) {
        SCOPED_TRACE(commits ? "the first save commits" : "the first save rolls back");
        QTemporaryDir dir;
        const QString file = hospitalFile(dir);
        const ChargeEntryRow sixty = row("PH", "PH0001", "PARACETAMOL", "4.55", "60", "273.00");
        // Guards written and release, through which the threads take turns: written lets the
        // second save start, release lets the first one finish.
        std::mutex m;
        std::condition_variable changed;
        bool written = false, release = false;
        charging::ChargeSaveResult first, second;
        const auto workstation = [&](const QString& employee, charging::ChargeSaveResult& result, bool holds) {
            std::shared_ptr<db::Connection> c = db::Connection::open(file);
            Varnex_User::clsCurrentUser session;
            session.UseSession(c, employee);
            Tolmera::clsDrug drug(session);
            drug.InitConnect(c->ConnectionString());
            ChargeSaveInput in;
            in.hospNum = "H100";
            in.idNum = "5001";
            in.patientType = "I";
            in.employee = employee;
            in.doctor = "D042";
            in.serverDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
            in.rows = {sixty, ChargeEntryRow{}};
            bool held = false;
            // The first row's audit line comes after its stock-card line: there the first save stays open.
            in.audit = [&](const QString&) {
                // The callback runs again for the empty entry row, so held keeps the first save
                // from pausing twice; the second save passes straight through.
                if (!holds || held)
                    return;
                held = true;
                std::unique_lock<std::mutex> lock(m);
                written = true;
                changed.notify_all();
                // The wait gives up the mutex while it sleeps, which lets the main thread set
                // release, but the database transaction stays open throughout. The condition is
                // tested again after each wake-up.
                changed.wait(lock, [&] { return release; });
                // Throwing from the callback makes run() fail before its commit, so the stock line
                // and the slip number are rolled back.
                if (!commits)
                    throw db::Error(0, "test", "the workstation failed before its commit");
            };
            // An exception leaving a thread function would end the whole program, so it is caught
            // here. It is expected only from the first save in the rollback turn.
            try {
                result = ChargeSave(*c, drug.Drug).run(in);
            } catch (const db::Error& e) {
                EXPECT_TRUE(holds && !commits) << e.Description.toStdString();
            }
            std::lock_guard<std::mutex> lock(m);
            written = true; // also when the save never got as far
            changed.notify_all();
        };
        std::thread a(workstation, "E101", std::ref(first), true);
        {
            std::unique_lock<std::mutex> lock(m);
            // The second save starts only after the first has written its stock line or ended;
            // started earlier, it could take the stock first.
            changed.wait(lock, [&] { return written; });
        }
        std::thread b(workstation, "E102", std::ref(second), false);
        // Time for the second save to reach the stock while the first one is open.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            std::lock_guard<std::mutex> lock(m);
            release = true;
        }
        changed.notify_all();
        a.join();
        b.join();

        auto c = db::Connection::open(file);
        const auto one = [&c](const QString& sql) { return c->open(sql, {}).Fields(0).toString(); };
        EXPECT_EQ(one("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = 'PH0001'"), "40");
        EXPECT_EQ(one("SELECT COUNT(*) FROM Inventory..tbInvStockCard"), "1");
        if (commits) {
            EXPECT_EQ(first.slip, "G57C");
            EXPECT_EQ(second.refused, SaveRefusal::BeyondStock);
            EXPECT_EQ(ChargeSave::message(second.refused, second.refusedRow),
                      "Available stockOnhand for this item is : (40) \n Please enter quantity not greater than the "
                      "stock onhand");
            EXPECT_EQ(second.refusedIndex, 0);
            EXPECT_EQ(one("SELECT UserID FROM Inventory..tbInvStockCard"), "E101");
            // The counter moved just once, from 57 to 58, so the refused save has used up no
            // number.
            EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "58");
        } else {
            // The rollback gave back the number as well as the stock, so the second save draws 57
            // again.
            EXPECT_EQ(second.slip, "G57C");
            EXPECT_EQ(one("SELECT UserID FROM Inventory..tbInvStockCard"), "E102");
        }
    }
}
