// The charge window's list of posted charges, their cancel and reprint, the package button and the
// deletion of an entry row.
#include "charging/ui/EntryWindowParts.h"
#include "charging/ui/frmOPDPackage.h"
#include "charging/ui/frmPostCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "shell/ui/frmGenMain.h"
#include "platform/components/clsDrug.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/Rows.h"
#include "support/TestDb.h"
#include "platform/components/clsCurrentUser.h"
#include "receivables/ui/frmReceivableEntry.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::cell;
using testsupport::gridRow;
using testsupport::ScriptedDialogs;

namespace {

// H100's admission 5001 (room 301) and visit 7001B, and what has been posted for them:
// - G100C (admission): CBC 260, urinalysis 300 already credited in full, a 20% discount line of 52 and,
//   from the pharmacy's stock at 20, ten paracetamol tablets (dosage 03) on the stock card under PHS;
// - G101C (admission): fasting blood sugar 150 and a free test of 0, no credit line;
// - G200C (visit): CBC 250 in the out-patient bill.
// The laboratory books its credits under LBCM.
const QString Posted = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('7001B', 'H100', 'H100', '2024-03-05 08:00:00');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID, CMCode) VALUES
  ('LB', 'LABORATORY', 'Y', 0, NULL, NULL, 'LBCM'), ('PH', 'PHARMACY', 'Y', 1, '20', 'PHS', NULL),
  ('XR', 'X-RAY', 'Y', 0, NULL, NULL, NULL), ('MS', 'MISCELLANEOUS', 'N', 0, NULL, NULL, NULL);
INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, RefNum, UserID) VALUES
  ('H100', '5001', '1001', 260, 1, '2024-03-02 09:00:00', 'LB', 'COMPLETE BLOOD COUNT', 'D', 'G100C', 'E100'),
  ('H100', '5001', '1002', 300, 2, '2024-03-02 09:00:00', 'LB', 'URINALYSIS', 'D', 'G100C', 'E100'),
  ('H100', '5001', '1002', -300, -2, '2024-03-02 10:00:00', 'LB', 'URINALYSIS', 'C', 'G100C', 'E100'),
  ('H100', '5001', '', -52, 0, '2024-03-02 09:00:00', 'SD', 'SENIOR DISCOUNT', 'C', 'G100C', 'E100'),
  ('H100', '5001', '1003', 150, 1, '2024-03-03 09:00:00', 'LB', 'FASTING BLOOD SUGAR', 'D', 'G101C', 'E100'),
  ('H100', '5001', '1004', 0, 1, '2024-03-03 09:00:00', 'LB', 'FREE TEST', 'D', 'G101C', 'E100');
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, RefNum, UserID) VALUES
  ('H100', '7001B', '1001', 250, 1, '2024-03-05 09:00:00', 'LB', 'COMPLETE BLOOD COUNT', 'D', 'G200C', 'E100');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES ('2001', 'BIOGESIC 500MG TAB', 'PH', 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2001', '20', 90);
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES
  ('H100', '5001', '2001', '2024-03-02 09:00:00', 'G100C', 10, 57.5, 'E100', '03', '20', '301', 'PHS', 'O');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID) VALUES
  ('H100', '5001', '2024-03-02 09:00:00', 'LB', '1001', 1, 'G100C', 260, 'E100'),
  ('H100', '5001', '2024-03-02 09:00:00', 'LB', '1002', 2, 'G100C', 300, 'E100'),
  ('H100', '5001', '2024-03-03 09:00:00', 'LB', '1003', 1, 'G101C', 150, 'E100');
)SQL";

// Slip G950C of the visit: an ultrasound examination charged on four lines of 1500.00.
const QString OneItemOnFourLines = R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID, CMCode) VALUES
  ('US', 'ULTRASOUND', 'Y', 0, NULL, NULL, 'USCM');
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, RefNum, UserID) VALUES
  ('H100', '7001B', 'U1', 1500, 1, '2024-03-05 10:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E100'),
  ('H100', '7001B', 'U1', 1500, 1, '2024-03-05 10:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E100'),
  ('H100', '7001B', 'U1', 1500, 1, '2024-03-05 10:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E100'),
  ('H100', '7001B', 'U1', 1500, 1, '2024-03-05 10:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E100');
)SQL";

// Slips of the visit 7001B whose items are not charged in one piece, and medicines of the admission 5001
// given from the pharmacy's stock at 20, which keeps its stock card under PHS:
// - G960C: an ultrasound U1 on two lines, 1,500.00 and 500.00;
// - G970C: an ultrasound U3 charged 800.00 of which 300.00 is credited already;
// - G980C: paracetamol 2002, 10 tablets (57.50) and 4 tablets (23.00), 86 left on hand;
// - G990C: amoxicillin 2003, 10 capsules at the company's rate (20.00) and 4 at the hospital's (23.00),
//   36 left on hand; G991C: the same, of which another program took 8 capsules back for 16.00;
// - G981C: cetirizine 2004, 10 tablets (57.50) and, from a package, 2 more free (0.00), 50 left on hand;
// - G985C and G986C: two items typed by hand at the ward (code "00"), HERBAL TEA and COTTON BALLS, given
//   from the pharmacy's stock, each with the print line the save writes with it: 1 for 100.00 and 1 for
//   200.00, then both 1 for 150.00;
// - G987C and G988C: the same two items billed under miscellaneous for the visit;
// - G976C (visit) and G984C (admission): amounts stored with more than cents, as other programs write
//   them: ultrasound U1 at 57.125 and U3 on two lines of 1.005; paracetamol 2002, 1 tablet for 57.125,
//   amoxicillin 2003 on two lines of 1 capsule for 1.005 and cetirizine 2004, 1 tablet for 0.125, from
//   the pharmacy's stock;
// - G989C: three items typed at the ward, HERBAL TEA, COTTON BALLS and GINGER CANDY, each 1 for 150.00,
//   and ALCOHOL 70% 1 for 80.00, from the pharmacy's stock with their print lines, and a reversal of one
//   of the 150.00 lines written by an earlier version, which wrote it no print line.
const QString PartlyCharged = R"SQL(
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, RefNum, UserID) VALUES
  ('H100', '7001B', 'U1', 1500, 1, '2024-03-06 10:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G960C', 'E100'),
  ('H100', '7001B', 'U1', 500, 1, '2024-03-06 10:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G960C', 'E100'),
  ('H100', '7001B', 'U3', 800, 1, '2024-03-06 11:00:00', 'US', 'PELVIC', 'D', 'G970C', 'E100'),
  ('H100', '7001B', 'U3', -300, -1, '2024-03-06 12:00:00', 'US', 'PELVIC', 'C', 'G970C', 'E100');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES
  ('2002', 'PARACETAMOL 500MG TAB', 'PH', 'A'), ('2003', 'AMOXICILLIN 500MG CAP', 'PH', 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2002', '20', 86), ('2003', '20', 36);
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES
  ('H100', '5001', '2002', '2024-03-06 09:00:00', 'G980C', 10, 57.5, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2002', '2024-03-06 09:00:00', 'G980C', 4, 23, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 09:30:00', 'G990C', 10, 20, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 09:30:00', 'G990C', 4, 23, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 09:35:00', 'G991C', 10, 20, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 09:35:00', 'G991C', 4, 23, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 09:36:00', 'G991C', -8, -16, 'E100', '', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2004', '2024-03-06 09:40:00', 'G981C', 10, 57.5, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2004', '2024-03-06 09:40:00', 'G981C', 2, 0, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 09:50:00', 'G985C', 1, 100, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 09:50:00', 'G985C', 1, 200, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 09:55:00', 'G986C', 1, 150, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 09:55:00', 'G986C', 1, 150, 'E100', 'OD', '20', '301', 'PHS', 'O');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES ('2004', 'CETIRIZINE 10MG TAB', 'PH', 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2004', '20', 50);
INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip) VALUES
  ('00', 100, 1, 'PH', 'HERBAL TEA', 'E100', 'G985C'), ('00', 200, 1, 'PH', 'COTTON BALLS', 'E100', 'G985C'),
  ('00', 150, 1, 'PH', 'HERBAL TEA', 'E100', 'G986C'), ('00', 150, 1, 'PH', 'COTTON BALLS', 'E100', 'G986C');
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, RefNum, UserID) VALUES
  ('H100', '7001B', '00', 100, 1, '2024-03-06 13:00:00', 'MS', 'HERBAL TEA', 'D', 'G987C', 'E100'),
  ('H100', '7001B', '00', 200, 1, '2024-03-06 13:00:00', 'MS', 'COTTON BALLS', 'D', 'G987C', 'E100'),
  ('H100', '7001B', '00', 150, 1, '2024-03-06 13:10:00', 'MS', 'HERBAL TEA', 'D', 'G988C', 'E100'),
  ('H100', '7001B', '00', 150, 1, '2024-03-06 13:10:00', 'MS', 'COTTON BALLS', 'D', 'G988C', 'E100'),
  ('H100', '7001B', 'U1', 57.125, 1, '2024-03-06 14:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G976C', 'E100'),
  ('H100', '7001B', 'U3', 1.005, 1, '2024-03-06 14:00:00', 'US', 'PELVIC', 'D', 'G976C', 'E100'),
  ('H100', '7001B', 'U3', 1.005, 1, '2024-03-06 14:00:00', 'US', 'PELVIC', 'D', 'G976C', 'E100');
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES
  ('H100', '5001', '2002', '2024-03-06 14:10:00', 'G984C', 1, 57.125, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 14:10:00', 'G984C', 1, 1.005, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2003', '2024-03-06 14:10:00', 'G984C', 1, 1.005, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '2004', '2024-03-06 14:10:00', 'G984C', 1, 0.125, 'E100', '03', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 14:20:00', 'G989C', 1, 150, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 14:20:00', 'G989C', 1, 150, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 14:20:00', 'G989C', 1, 150, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 14:20:00', 'G989C', 1, 80, 'E100', 'OD', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-06 14:30:00', 'G989C', -1, -150, 'E100', '', '20', '301', 'PHS', 'O');
INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip) VALUES
  ('00', 150, 1, 'PH', 'HERBAL TEA', 'E100', 'G989C'), ('00', 150, 1, 'PH', 'COTTON BALLS', 'E100', 'G989C'),
  ('00', 150, 1, 'PH', 'GINGER CANDY', 'E100', 'G989C'), ('00', 80, 1, 'PH', 'ALCOHOL 70%', 'E100', 'G989C');
)SQL";

// Packages for the package button: P01 with two used laboratory items and one not used.
const QString Packages = R"SQL(
INSERT INTO Build_File..tbCoADmPackage (PackageID, Package, Gross, PackageType) VALUES ('P01', 'ANNUAL CHECK-UP', 900, 18);
INSERT INTO Build_File..tbCoADmPackageItem (PackageID, ItemID, RevenueID, Description, Quantity, Amount, LocationID, Mark, SpecimenID, LabSectionID) VALUES
  ('P01', '1001', 'LB', 'COMPLETE BLOOD COUNT', 1, 300, NULL, '1', NULL, NULL),
  ('P01', '1003', 'LB', 'FASTING BLOOD SUGAR', 2, 400, NULL, '1', NULL, NULL),
  ('P01', '3001', 'US', 'WHOLE ABDOMEN', 1, 800, NULL, '2', NULL, NULL);
)SQL";

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class PostedCharges : public ::testing::Test {
  protected:
    void SetUp() override { start(QString()); }
    // A fresh hospital of the fixture and `more`, signed in.
    void start(const QString& more) {
        conn = coretest::hospital(Posted + Packages + OneItemOnFourLines + more);
        // The fixture's stock lines name the print lines written with them, as the save has them.
        testsupport::linkStockPrintLines(*conn);
        coretest::signInAs(conn);
        Module1.HospitalCompany = "ST. ANNE GENERAL HOSPITAL";
        Module1.HospitalAddress = "12 Rizal Avenue";
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
        Module1.RevenueCode = "LB";
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
        report::setProgramFolder({});
    }

    // The window for the patient's admission or visit, its posted charges of `revenue` listed.
    frmPostCharges& listed(const QString& idNum = "5001", const QString& revenue = "LB") {
        frmGenMain::get().SetPatient("H100", idNum, "DELA CRUZ, JUAN", idNum.endsWith('B') ? "O" : "I");
        Module1.RevenueCode = revenue;
        frmPostCharges& w = frmPostCharges::get();
        w.Show();
        testsupport::click(w.cmdListofCharges);
        return w;
    }
    // The first listed line of the slip's item with the amount (and the description, when given).
    static int lineOf(frmPostCharges& w, const QString& slip, const QString& item, const QString& amount,
                      const QString& description = {}, int nth = 1) {
        for (int r = 1; r < w.mshflexList->Rows(); ++r)
            if (cell(w.mshflexList, r, 6) == slip && cell(w.mshflexList, r, 2) == item &&
                cell(w.mshflexList, r, 5) == amount &&
                (description.isEmpty() || cell(w.mshflexList, r, 3) == description) && --nth == 0)
                return r;
        ADD_FAILURE() << "no line " << slip.toStdString() << " " << item.toStdString();
        return 1;
    }
    // The late charges' window for the patient's admission, its posted charges of `revenue` listed.
    frmReceivableEntry& lateListed(const QString& revenue) {
        coretest::connectEntryComponents();
        Module1.ReceivableHospNum = "H100";
        Module1.ReceivableIdNum = "5001";
        Module1.ReceivablePatientType = "I";
        Module1.RevenueCode = revenue;
        frmReceivableEntry& w = frmReceivableEntry::get();
        w.show();
        testsupport::click(w.cmdListofCharges);
        return w;
    }
    // Cancels a line through the button or by double-clicking it.
    template <typename Window>
    static void cancel(Window& w, int row, bool button) {
        if (button) {
            testsupport::clickCell(w.mshflexList, row, 2);
            testsupport::click(w.cmdCancelCharge);
        } else {
            testsupport::dblClickCell(w.mshflexList, row, 2);
        }
    }

    // What the database holds of the charges, the stock and the audit trail, to compare before and after.
    QString snapshot() const {
        QStringList out;
        for (const char* sql :
             {"SELECT IDNum, ItemID, Amount, Quantity, RefNum, DRCR, PatientType, CMCode FROM Billing..tbBillDailyBill ORDER BY LineID",
              "SELECT IDNum, ItemID, Amount, Quantity, RefNum, DRCR, PatientType, CMCode FROM Billing..tbBillOPDailyOut ORDER BY LineID",
              "SELECT ItemID, Quantity, Amount, RefNum, RevenueID FROM Inventory..tbInvStockCard ORDER BY LineID",
              "SELECT ItemID, LocationID, OnHand FROM Inventory..tbinvent",
              "SELECT DepartmentID, UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY LogID"}) {
            for (const QStringList& row : testsupport::query(*conn, sql))
                out << row.join(',');
        }
        return out.join('\n');
    }
    testsupport::Rows rows(const QString& sql, const db::Params& params = {}) const {
        return testsupport::query(*conn, sql, params);
    }
    QStringList audit() const {
        QStringList out;
        for (const QStringList& r : rows("SELECT DepartmentID, UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY LogID"))
            out << r.join('|');
        return out;
    }

    std::shared_ptr<db::Connection> conn;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PostedCharges, ListShowsThePatientsChargesOfTheWorkingRevenueAndTheirTotal) {
    frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
    frmPostCharges& w = frmPostCharges::get();
    w.Show();
    // Before any listing the buttons of a line are disabled and a double-click does nothing.
    EXPECT_FALSE(w.cmdCancelCharge->isEnabled());
    EXPECT_FALSE(w.cmdReprint->isEnabled());
    w.mshflexList->userDblClick(1, 1);
    EXPECT_TRUE(dialogs.messages().empty());

    testsupport::click(w.cmdListofCharges);
    ASSERT_EQ(w.mshflexList->Rows(), 6);
    EXPECT_EQ(gridRow(w.mshflexList, 0).mid(0, 7),
              (QStringList{"", "Dept. ", "Item. #", " Item   Description    ", "Qty.", "Amount ", "ChargeSlip #"}));
    EXPECT_EQ(gridRow(w.mshflexList, 1).mid(1, 6),
              (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "1", "260.00", "G100C"}));
    // The slip number and the date show whole; what only the cancel reads is not shown.
    EXPECT_EQ(cell(w.mshflexList, 0, 7), "Date");
    for (auto [col, width] : std::vector<std::pair<int, int>>{{0, 1}, {6, 1200}, {7, 1950}, {8, 0}, {9, 0}, {11, 0}})
        EXPECT_EQ(w.mshflexList->ColWidth(col), width) << col;
    EXPECT_EQ(w.mshflexList->Row(), 1);
    EXPECT_TRUE(w.mshflexList->isEnabled());
    EXPECT_FALSE(w.txtMessage->isVisible());
    // 260 + 300 - 300 + 150 + 0: the laboratory's lines of the admission (the discount line is not).
    EXPECT_EQ(w.lblTotalCharge->text(), "410.00");

    testsupport::clickCell(w.mshflexList, 2, 3);
    EXPECT_TRUE(w.cmdCancelCharge->isEnabled());
    EXPECT_TRUE(w.cmdReprint->isEnabled());

    // A revenue with nothing posted: the notice over a disabled list, a zero total.
    Module1.RevenueCode = "XR";
    testsupport::click(w.cmdListofCharges);
    EXPECT_TRUE(w.txtMessage->isVisible());
    EXPECT_EQ(w.txtMessage->text(), "No Charges Entered........");
    EXPECT_FALSE(w.mshflexList->isEnabled());
    EXPECT_EQ(w.lblTotalCharge->text(), ".00");
    // With nothing listed, the buttons act on nothing.
    testsupport::click(w.cmdCancelCharge);
    testsupport::click(w.cmdReprint);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(PostedCharges, ABillLineIsCreditedUnderTheCreditMemoCode) {
    struct Case {
        const char* what;
        QString idNum, slip, item, amount;
        bool button;
        QString table;        // where the credit line lands
        QString patientClass; // "I" admission, "O" visit
        QString discountAfter; // the slip's discount line after the cancel ("" none)
        QString listTotal;
    } cases[] = {
        {"admission slip without credit lines, button", "5001", "G101C", "1003", "150.00", true,
         "Billing..tbBillDailyBill", "I", "-52", "260.00"},
        {"admission slip with credit lines, double-click", "5001", "G100C", "1001", "260.00", false,
         "Billing..tbBillDailyBill", "I", "0", "150.00"},
        {"visit, double-click", "7001B", "G200C", "1001", "250.00", false, "Billing..tbBillOPDailyOut", "O", "", ".00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn = coretest::hospital(Posted);
        coretest::signInAs(conn);
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
        frmPostCharges& w = listed(c.idNum);
        const int listedRows = w.mshflexList->Rows();
        dialogs.clear();
        dialogs.answer(ui::vbYes);
        cancel(w, lineOf(w, c.slip, c.item, c.amount), c.button);

        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, "Are you sure you want to Cancel this Charge?");
        EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
        EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
        EXPECT_EQ(dialogs.last().title, "");

        EXPECT_EQ(rows("SELECT HospNum, IDNum, ItemID, Amount, Quantity, RevenueID, UserID, PatientType, DRCR, RoomID, "
                       "RefNum, CMCode FROM " + c.table + " WHERE Amount < 0 AND ItemID = ? AND RefNum = ?",
                       {c.item, c.slip}),
                  (std::vector<QStringList>{{"H100", c.idNum, c.item, "-" + QString::number(c.amount.toDouble()), "-1", "LB", "E100", c.patientClass,
                                             "C", c.idNum == "5001" ? "301" : "", c.slip, "LBCM"}}));
        if (!c.discountAfter.isEmpty()) {
            EXPECT_EQ(rows("SELECT Amount FROM Billing..tbBillDailyBill WHERE ItemID = '' AND RefNum = 'G100C'"),
                      (std::vector<QStringList>{{c.discountAfter}}));
        }
        EXPECT_TRUE(rows("SELECT * FROM Inventory..tbInvStockCard WHERE Amount < 0").empty());
        EXPECT_EQ(audit(), QStringList{"GC|E100|Cancel Request : " + c.slip + " - " + c.item});
        // The list and its total show the credit at once.
        EXPECT_EQ(w.mshflexList->Rows(), listedRows + 1);
        EXPECT_EQ(w.lblTotalCharge->text(), c.listTotal);
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(PostedCharges, AStockLineIsReversedOnTheStockCardWithQuantityAndAmountNegated) {
    frmPostCharges& w = listed("5001", "PH");
    ASSERT_EQ(w.mshflexList->Rows(), 2);
    EXPECT_EQ(cell(w.mshflexList, 1, 9), "20");
    EXPECT_EQ(cell(w.mshflexList, 1, 11), "03");
    dialogs.answer(ui::vbYes);
    cancel(w, 1, true);

    // One reversing line under the department's stock-card code, passed as an out-patient's.
    EXPECT_EQ(rows("SELECT HospNum, IDNum, ItemID, RefNum, Quantity, Amount, UserID, DosageID, LocationID, RoomID, "
                   "RevenueID, PatientType FROM Inventory..tbInvStockCard WHERE Amount < 0"),
              (std::vector<QStringList>{
                  {"H100", "5001", "2001", "G100C", "-10", "-57.5", "E100", "03", "20", "301", "PHS", "O"}}));
    EXPECT_TRUE(rows("SELECT * FROM Billing..tbBillDailyBill WHERE ItemID = '2001'").empty());
    EXPECT_EQ(audit(), QStringList{"GC|E100|Cancel Request : G100C - 2001"});
    EXPECT_EQ(w.mshflexList->Rows(), 3);
    EXPECT_EQ(w.lblTotalCharge->text(), ".00");
}

TEST_F(PostedCharges, RefusedCancelsWriteNothing) {
    struct Case {
        const char* what;
        QString slip, item, amount;
        bool button;
        int answer; // 0: no question expected
        QString message, title;
        int icon;
    } cases[] = {
        {"answered No", "G100C", "1001", "260.00", false, ui::vbNo, "Are you sure you want to Cancel this Charge?", "",
         ui::vbQuestion},
        {"nothing left, button", "G101C", "1004", "0.00", true, 0,
         "Can't Cancel this Charges. The Total Amount is already Zero!", "Message", ui::vbCritical},
        {"nothing left, double-click", "G101C", "1004", "0.00", false, 0,
         "Can't Cancel this Charges. The Total Amount is already Zero!", "Message", ui::vbCritical},
        {"already cancelled, button", "G100C", "1002", "300.00", true, 0, "You have already Cancelled this item!",
         "MESSAGE", 0},
        // The double-click leaves it to what is still charged of the item: nothing here.
        {"already cancelled, double-click", "G100C", "1002", "300.00", false, 0,
         "Can't Cancel this Charges. The Total Amount is already Zero!", "Message", ui::vbCritical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmPostCharges& w = listed();
        const QString before = snapshot();
        const int listedRows = w.mshflexList->Rows();
        dialogs.clear();
        if (c.answer)
            dialogs.answer(c.answer);
        cancel(w, lineOf(w, c.slip, c.item, c.amount), c.button);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, c.message);
        EXPECT_EQ(dialogs.last().title, c.title);
        EXPECT_EQ(dialogs.last().icon, c.icon);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(w.mshflexList->Rows(), listedRows);
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

// An item charged on several lines of one slip is cancelled by double-clicking its lines one by one, each
// reversed once, until nothing of it is left; then a double-click on any of its lines is refused. The
// button keeps refusing the item as soon as one of its lines is reversed.
TEST_F(PostedCharges, DoubleClicksCancelAnItemOnSeveralLinesOfASlipOneLineAtATime) {
    frmPostCharges& w = listed("7001B", "US");
    ASSERT_EQ(w.mshflexList->Rows(), 5);
    const auto remaining = [&] {
        return conn->exec("Clinical_Area..spGeneric_CancelCharges", {"7001B", "U1", "G950C", "US"})
            .Fields("Amount")
            .toDouble();
    };
    for (int line = 1; line <= 4; ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(gridRow(w.mshflexList, line).mid(1, 6),
                  (QStringList{"US", "U1", "WHOLE ABDOMEN", "1", "1500.00", "G950C"}));
        dialogs.clear();
        dialogs.answer(ui::vbYes);
        cancel(w, line, false);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"});
        const QStringList credit{"-1500", "-1", "C", "USCM"};
        EXPECT_EQ(rows("SELECT Amount, Quantity, DRCR, CMCode FROM Billing..tbBillOPDailyOut "
                       "WHERE ItemID = 'U1' AND Amount < 0"),
                  std::vector<QStringList>(static_cast<size_t>(line), credit));
        EXPECT_EQ(audit(), QStringList(line, "GC|E100|Cancel Request : G950C - U1"));
        EXPECT_EQ(remaining(), 1500.0 * (4 - line));
        EXPECT_EQ(w.mshflexList->Rows(), 5 + line); // the credit listed below the charges
        if (line == 1) {
            const QString before = snapshot();
            dialogs.clear();
            cancel(w, 2, true);
            EXPECT_EQ(dialogs.prompts(), QStringList{"You have already Cancelled this item!"});
            EXPECT_EQ(snapshot(), before);
        }
    }
    // Nothing left: a charged line and a credit line alike are refused before the question.
    for (int line : {1, 6}) {
        SCOPED_TRACE(line);
        const QString before = snapshot();
        dialogs.clear();
        cancel(w, line, false);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.last().prompt, "Can't Cancel this Charges. The Total Amount is already Zero!");
        EXPECT_EQ(dialogs.last().title, "Message");
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_EQ(snapshot(), before);
    }
}

// Sequences of cancels on lines of one item of a slip, through the button and by double-click, in the
// orders a user may click them: a line is reversed once, and only while its amount (and a medicine's
// quantity) is no more than what is still charged (and given) of its item on the slip; a credit or
// reversal line is never reversed; the button finds a medicine's reversal under the stock card's own
// revenue code, and a free line's by its quantity. A free line's reversal returns its quantity to stock.
// Two items typed by hand at the ward (code "00") are told apart by their descriptions, which their lines
// and reversals show. Each refusal says why before anything is asked and writes nothing.
TEST_F(PostedCharges, ACancelNeverPassesWhatIsStillChargedOfItsItemNorReversesACredit) {
    const QString already = "You have already Cancelled this item!";
    const QString zero = "Can't Cancel this Charges. The Total Amount is already Zero!";
    const QString credit = "Can't Cancel this Charges. It is already a Cancelled entry!";
    const QString moreAmount = "Can't Cancel this Charges. The Amount is more than what is left of this item!";
    const QString moreQuantity = "Can't Cancel this Charges. The Quantity is more than what is left of this item!";
    const QString reversed = "Can't Cancel this Charges. This line has already been Cancelled!";
    struct Step {
        QString amount; // the line, by its amount as listed
        bool button;
        QString refusal;     // "" for a line reversed once the question is answered Yes
        QString description; // and by its description, where two lines have the same amount
        int nth = 1;         // and the nth such line, where lines are alike in all of these
    };
    struct Case {
        const char* what;
        QString idNum, revenue, slip, item;
        std::vector<Step> steps;
        QString left;                   // what is still charged of the item on the slip afterwards
        std::vector<QStringList> lines; // the item's credit or reversal lines afterwards (amount, quantity)
        QString onHand;                 // a medicine's stock on hand afterwards
        std::vector<QStringList> listed = {}; // the item's lines on the slip as listed afterwards, where
                                              // their descriptions tell them apart
    };
    // clang-format off
    const Case cases[] = {
        {"1,500.00 first, double-clicked twice",
         "7001B", "US", "G960C", "U1",
         {{"1500.00", false, ""}, {"1500.00", false, reversed}, {"500.00", true, already},
          {"500.00", false, ""}, {"500.00", false, zero}, {"1500.00", false, zero}},
         "0.00", {{"-1500", "-1"}, {"-500", "-1"}}, ""},
        {"500.00 first, then its credit line, then 1,500.00",
         "7001B", "US", "G960C", "U1",
         {{"500.00", false, ""}, {"-500.00", false, credit}, {"-500.00", true, already},
          {"1500.00", false, ""}, {"-1500.00", false, zero}},
         "0.00", {{"-500", "-1"}, {"-1500", "-1"}}, ""},
        {"the button twice", "7001B", "US", "G960C", "U1",
         {{"1500.00", true, ""}, {"1500.00", true, already}},
         "500.00", {{"-1500", "-1"}}, ""},
        {"800.00 with 300.00 credited already", "7001B", "US", "G970C", "U3",
         {{"800.00", true, already}, {"800.00", false, moreAmount}, {"-300.00", false, credit}},
         "500.00", {{"-300", "-1"}}, ""},
        {"a medicine: the button twice, the reversal double-clicked, then the other line",
         "5001", "PH", "G980C", "2002",
         {{"57.50", true, ""}, {"57.50", true, already}, {"23.00", true, already},
          {"-57.50", false, credit}, {"23.00", false, ""}, {"-23.00", false, zero}},
         "0.00", {{"-57.5", "-10"}, {"-23", "-4"}}, "100"},
        {"a medicine at two rates: its larger quantity reversed once", "5001", "PH", "G990C", "2003",
         {{"20.00", false, ""}, {"20.00", false, reversed}},
         "23.00", {{"-20", "-10"}}, "46"},
        {"a medicine of which another program took back 8 capsules", "5001", "PH", "G991C", "2003",
         {{"20.00", false, moreQuantity}, {"23.00", false, ""}},
         "4.00", {{"-16", "-8"}, {"-23", "-4"}}, "40"},
        {"a free line beside a charged one: double-clicked, by the button, double-clicked, then the other",
         "5001", "PH", "G981C", "2004",
         {{"0.00", false, ""}, {"0.00", true, already}, {"0.00", false, reversed}, {"57.50", false, ""},
          {"57.50", false, zero}, {"0.00", false, zero}},
         "0.00", {{"0", "-2"}, {"-57.5", "-10"}}, "62"},
        {"a free line by the button twice", "5001", "PH", "G981C", "2004",
         {{"0.00", true, ""}, {"0.00", true, already}, {"57.50", true, already}},
         "57.50", {{"0", "-2"}}, "52"},
        {"a charged line beside a free one, then the free one twice", "5001", "PH", "G981C", "2004",
         {{"57.50", false, ""}, {"57.50", false, zero}, {"0.00", false, ""}, {"0.00", false, zero}},
         "0.00", {{"-57.5", "-10"}, {"0", "-2"}}, "62"},
        {"two items typed at the ward, the 100.00 one first", "5001", "PH", "G985C", "00",
         {{"100.00", false, ""}, {"100.00", false, reversed}, {"100.00", true, already}, {"200.00", true, ""},
          {"200.00", false, zero}},
         "0.00", {{"-100", "-1"}, {"-200", "-1"}}, "",
         {{"HERBAL TEA", "1", "100.00"}, {"COTTON BALLS", "1", "200.00"}, {"HERBAL TEA", "-1", "-100.00"},
          {"COTTON BALLS", "-1", "-200.00"}}},
        {"two items typed at the ward, the 200.00 one first", "5001", "PH", "G985C", "00",
         {{"200.00", false, ""}, {"200.00", false, reversed}, {"100.00", false, ""}},
         "0.00", {{"-200", "-1"}, {"-100", "-1"}}, "",
         {{"HERBAL TEA", "1", "100.00"}, {"COTTON BALLS", "1", "200.00"}, {"COTTON BALLS", "-1", "-200.00"},
          {"HERBAL TEA", "-1", "-100.00"}}},
        {"two items typed at the ward alike in quantity and amount, the second first", "5001", "PH", "G986C", "00",
         {{"150.00", false, "", "COTTON BALLS"}, {"150.00", false, reversed, "COTTON BALLS"},
          {"150.00", false, "", "HERBAL TEA"}, {"150.00", false, zero, "HERBAL TEA"}},
         "0.00", {{"-150", "-1"}, {"-150", "-1"}}, "",
         {{"HERBAL TEA", "1", "150.00"}, {"COTTON BALLS", "1", "150.00"}, {"COTTON BALLS", "-1", "-150.00"},
          {"HERBAL TEA", "-1", "-150.00"}}},
        {"two items typed at the ward and billed, the 200.00 one first", "7001B", "MS", "G987C", "00",
         {{"200.00", false, ""}, {"200.00", false, reversed}, {"100.00", false, ""}},
         "0.00", {{"-200", "-1"}, {"-100", "-1"}}, "",
         {{"HERBAL TEA", "1", "100.00"}, {"COTTON BALLS", "1", "200.00"}, {"COTTON BALLS", "-1", "-200.00"},
          {"HERBAL TEA", "-1", "-100.00"}}},
        {"an amount stored with more than cents, billed: by the button, then double-clicked",
         "7001B", "US", "G976C", "U1",
         {{"57.13", true, ""}, {"57.13", false, zero}},
         "0.00", {{"-57.125", "-1"}}, ""},
        {"two billed lines of 1.005, each double-clicked", "7001B", "US", "G976C", "U3",
         {{"1.01", false, ""}, {"1.01", false, "", {}, 2}, {"1.01", false, zero}},
         "0.00", {{"-1.005", "-1"}, {"-1.005", "-1"}}, ""},
        {"a medicine stored at 57.125, double-clicked twice", "5001", "PH", "G984C", "2002",
         {{"57.13", false, ""}, {"57.13", false, zero}},
         "0.00", {{"-57.125", "-1"}}, "87"},
        {"two medicine lines of 1.005: the button twice, then a double-click", "5001", "PH", "G984C", "2003",
         {{"1.01", true, ""}, {"1.01", true, already}, {"1.01", false, "", {}, 2}, {"1.01", false, zero}},
         "0.00", {{"-1.005", "-1"}, {"-1.005", "-1"}}, "38"},
        {"a medicine stored at 0.125, double-clicked then by the button", "5001", "PH", "G984C", "2004",
         {{"0.13", false, ""}, {"0.13", true, already}},
         "0.00", {{"-0.125", "-1"}}, "51"},
        {"three items typed at the ward alike beside an earlier version's reversal of one of them",
         "5001", "PH", "G989C", "00",
         {{"150.00", false, "", "COTTON BALLS"}, {"150.00", false, reversed, "COTTON BALLS"},
          {"150.00", true, already, "COTTON BALLS"}, {"150.00", true, "", "GINGER CANDY"},
          {"150.00", false, reversed, "HERBAL TEA"}, {"150.00", true, reversed, "HERBAL TEA"},
          {"150.00", false, reversed, "GINGER CANDY"}},
         "80.00", {{"-150", "-1"}, {"-150", "-1"}, {"-150", "-1"}}, "",
         {{"HERBAL TEA", "1", "150.00"}, {"COTTON BALLS", "1", "150.00"}, {"GINGER CANDY", "1", "150.00"},
          {"ALCOHOL 70%", "1", "80.00"}, {"", "-1", "-150.00"}, {"COTTON BALLS", "-1", "-150.00"},
          {"GINGER CANDY", "-1", "-150.00"}}},
        {"two items typed at the ward and billed alike, the second first", "7001B", "MS", "G988C", "00",
         {{"150.00", false, "", "COTTON BALLS"}, {"150.00", false, reversed, "COTTON BALLS"},
          {"150.00", false, "", "HERBAL TEA"}},
         "0.00", {{"-150", "-1"}, {"-150", "-1"}}, "",
         {{"HERBAL TEA", "1", "150.00"}, {"COTTON BALLS", "1", "150.00"}, {"COTTON BALLS", "-1", "-150.00"},
          {"HERBAL TEA", "-1", "-150.00"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        start(PartlyCharged);
        frmPostCharges& w = listed(c.idNum, c.revenue);
        int cancelled = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE((step.amount + (step.button ? " by the button" : " double-clicked")).toStdString());
            const QString before = snapshot();
            dialogs.clear();
            if (step.refusal.isEmpty())
                dialogs.answer(ui::vbYes);
            cancel(w, lineOf(w, c.slip, c.item, step.amount, step.description, step.nth), step.button);
            if (step.refusal.isEmpty()) {
                ++cancelled;
                EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"});
                continue;
            }
            EXPECT_EQ(dialogs.prompts(), QStringList{step.refusal})
                << dialogs.prompts().join(u'|').toStdString();
            EXPECT_EQ(dialogs.last().title, step.refusal == already ? "MESSAGE" : "Message");
            EXPECT_EQ(dialogs.last().icon, step.refusal == already ? 0 : ui::vbCritical);
            EXPECT_EQ(snapshot(), before);
        }
        EXPECT_EQ(conn->exec("Clinical_Area..spGeneric_CancelCharges", {c.idNum, c.item, c.slip, c.revenue})
                      .Fields("Amount")
                      .toMoney()
                      .toString(),
                  c.left);
        testsupport::Rows lines = rows(
            "SELECT Amount, Quantity, LineID FROM Billing..tbBillOPDailyOut "
            " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND (Amount < 0 OR Quantity < 0) "
            "UNION ALL SELECT Amount, Quantity, LineID FROM Billing..tbBillDailyBill "
            " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND (Amount < 0 OR Quantity < 0) "
            "UNION ALL SELECT Amount, Quantity, LineID FROM Inventory..tbInvStockCard "
            " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND (Amount < 0 OR Quantity < 0) ORDER BY 3",
            {c.idNum, c.item, c.slip, c.idNum, c.item, c.slip, c.idNum, c.item, c.slip});
        for (QStringList& l : lines)
            l.removeLast();
        EXPECT_EQ(lines, c.lines);
        if (!c.onHand.isEmpty()) {
            EXPECT_EQ(rows("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = ? AND LocationID = '20'", {c.item}),
                      (testsupport::Rows{{c.onHand}}));
            EXPECT_TRUE(rows("SELECT * FROM Billing..tbBillDailyBill WHERE ItemID = ?", {c.item}).empty());
        }
        EXPECT_EQ(audit(), QStringList(cancelled, "GC|E100|Cancel Request : " + c.slip + " - " + c.item));
        if (!c.listed.empty()) {
            std::vector<QStringList> listed;
            for (int r = 1; r < w.mshflexList->Rows(); ++r)
                if (cell(w.mshflexList, r, 6) == c.slip && cell(w.mshflexList, r, 2) == c.item)
                    listed.push_back(gridRow(w.mshflexList, r).mid(3, 3));
            EXPECT_EQ(listed, c.listed);
        }
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

// Clopidogrel given on G983C as 2 tablets for 57.50 at dosage 04, the same at dosage 10, and 1 more for
// 30.00: two lines alike but for their dosage, which tells them apart. Each is reversed once, whichever
// window reverses it: a reversal carries its line's dosage from either window.
TEST_F(PostedCharges, LinesAlikeButForTheirDosageAreEachReversedOnce) {
    conn->execute(
        "INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES "
        "('2005', 'CLOPIDOGREL 75MG TAB', 'PH', 'A'); "
        "INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2005', '20', 30); "
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, "
        "UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES "
        "('H100', '5001', '2005', '2024-03-07 09:00:00', 'G983C', 2, 57.5, 'E100', '04', '20', '301', 'PHS', "
        "'O'), "
        "('H100', '5001', '2005', '2024-03-07 09:00:00', 'G983C', 2, 57.5, 'E100', '10', '20', '301', 'PHS', "
        "'O'), "
        "('H100', '5001', '2005', '2024-03-07 09:00:00', 'G983C', 1, 30, 'E100', '10', '20', '301', 'PHS', "
        "'O')",
        db::Params{});
    frmPostCharges& w = listed("5001", "PH");
    const auto lineOf = [&w](const QString& amount, const QString& dosage) {
        for (int r = 1; r < w.mshflexList->Rows(); ++r)
            if (cell(w.mshflexList, r, 6) == "G983C" && cell(w.mshflexList, r, 5) == amount &&
                cell(w.mshflexList, r, 11) == dosage)
                return r;
        ADD_FAILURE() << "no line of " << amount.toStdString() << " at " << dosage.toStdString();
        return 1;
    };
    const QString reversed = "Can't Cancel this Charges. This line has already been Cancelled!";

    dialogs.answer(ui::vbYes);
    cancel(w, lineOf("57.50", "10"), false);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"});
    dialogs.clear();
    cancel(w, lineOf("57.50", "10"), false);
    EXPECT_EQ(dialogs.prompts(), QStringList{reversed});

    // The late charges' window reverses the line at dosage 04.
    charging::CancelContext late;
    late.HospNum = "H100";
    late.IdNum = "5001";
    late.EmployeeCode = "E100";
    late.BillingPatientClass = "O";
    charging::PostedLine at04 = charging::PostedLineAt(w.mshflexList, lineOf("57.50", "04"));
    EXPECT_EQ(charging::CancelPostedLine(*conn, Module1.DrugComponent->Drug, late, at04,
                                         charging::CancelStart::DoubleClick),
              charging::CancelResult::Cancelled);
    testsupport::click(w.cmdListofCharges);
    const QString before = snapshot();
    dialogs.clear();
    cancel(w, lineOf("57.50", "04"), false);
    EXPECT_EQ(dialogs.prompts(), QStringList{reversed});
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(rows("SELECT Quantity, Amount, DosageID FROM Inventory..tbInvStockCard WHERE RefNum = 'G983C' "
                   "AND Quantity < 0 ORDER BY LineID"),
              (testsupport::Rows{{"-2", "-57.5", "10"}, {"-2", "-57.5", "04"}}));
    EXPECT_EQ(rows("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = '2005'"),
              (testsupport::Rows{{"34"}}));
}

// Paracetamol given on G982C as 2 tablets for 7.50 at dosage 03, the same at 04 and 1 more for 3.75, the
// 04 line reversed first: by the late charges' window, whose reversal carries the dosage, or by an earlier
// version, whose reversal carries none and so stands for either line. Either way the 03 line's first
// double-click in Post Charges reverses it, and then neither line is reversed again.
TEST_F(PostedCharges, ALineAlikeButForItsDosageIsReversedOnItsFirstCancelAfterTheOther) {
    const QString reversed = "Can't Cancel this Charges. This line has already been Cancelled!";
    struct Case {
        const char* what;
        bool earlierVersion;
        QString firstDosage; // of the first reversal, as written
    } cases[] = {{"the late charges' window first", false, "04"},
                 {"an earlier version's reversal first", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        start("INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES "
              "('2002', 'PARACETAMOL 500MG TAB', 'PH', 'A'); "
              "INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2002', '20', 96); "
              "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, "
              "Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES "
              "('H100', '5001', '2002', '2024-03-07 09:00:00', 'G982C', 2, 7.5, 'E100', '03', '20', '301', "
              "'PHS', 'O'), "
              "('H100', '5001', '2002', '2024-03-07 09:00:00', 'G982C', 2, 7.5, 'E100', '04', '20', '301', "
              "'PHS', 'O'), "
              "('H100', '5001', '2002', '2024-03-07 09:00:00', 'G982C', 1, 3.75, 'E100', '03', '20', '301', "
              "'PHS', 'O');");
        frmPostCharges& w = listed("5001", "PH");
        const auto lineOf = [&w](const QString& dosage) {
            for (int r = 1; r < w.mshflexList->Rows(); ++r)
                if (cell(w.mshflexList, r, 6) == "G982C" && cell(w.mshflexList, r, 5) == "7.50" &&
                    cell(w.mshflexList, r, 11) == dosage)
                    return r;
            ADD_FAILURE() << "no line at " << dosage.toStdString();
            return 1;
        };
        if (c.earlierVersion) {
            conn->execute("INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                          "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                          "VALUES ('H100', '5001', '2002', '2024-03-07 10:00:00', 'G982C', -2, -7.5, 'E100', "
                          "'', '20', '301', 'PHS', 'O')",
                          db::Params{});
        } else {
            charging::CancelContext late;
            late.HospNum = "H100";
            late.IdNum = "5001";
            late.EmployeeCode = "E100";
            EXPECT_EQ(charging::CancelPostedLine(*conn, Module1.DrugComponent->Drug, late,
                                                 charging::PostedLineAt(w.mshflexList, lineOf("04")),
                                                 charging::CancelStart::DoubleClick),
                      charging::CancelResult::Cancelled);
        }
        testsupport::click(w.cmdListofCharges);

        dialogs.clear();
        dialogs.answer(ui::vbYes);
        cancel(w, lineOf("03"), false);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"})
            << dialogs.prompts().join(u'|').toStdString();
        for (const QString dosage : {"04", "03"}) {
            SCOPED_TRACE(dosage.toStdString());
            const QString before = snapshot();
            dialogs.clear();
            cancel(w, lineOf(dosage), false);
            EXPECT_EQ(dialogs.prompts(), QStringList{reversed}) << dialogs.prompts().join(u'|').toStdString();
            EXPECT_EQ(snapshot(), before);
        }
        EXPECT_EQ(
            rows("SELECT Quantity, Amount, DosageID FROM Inventory..tbInvStockCard WHERE RefNum = 'G982C' "
                 "AND Quantity < 0 ORDER BY LineID"),
            (testsupport::Rows{{"-2", "-7.5", c.firstDosage}, {"-2", "-7.5", "03"}}));
        EXPECT_EQ(rows("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = '2002'"),
                  (testsupport::Rows{{c.earlierVersion ? "98" : "100"}}));
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

// Slip X2C of the admission holds three items typed at the ward, each 1 for 100.00 from stock, saved in
// this order with their print lines: COTTON BALLS of the respiratory supplies (their stock at 21, kept
// under CS), HERBAL TEA and GINGER CANDY of the pharmacy (at 20, under PHS). Each department's list names
// its own lines as the printed slip does, and each line is reversed once under its own name.
TEST_F(PostedCharges, ItemsTypedAtTheWardAreNamedAndCancelledWithinTheirOwnDepartment) {
    TearDown();
    start(R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID, CMCode) VALUES
  ('RS', 'RESPIRATORY SUPPLIES', 'N', 1, '21', 'CS', NULL);
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES
  ('H100', '5001', '00', '2024-03-08 09:00:00', 'X2C', 1, 100, 'E100', '', '21', '301', 'CS', 'O'),
  ('H100', '5001', '00', '2024-03-08 09:00:00', 'X2C', 1, 100, 'E100', '', '20', '301', 'PHS', 'O'),
  ('H100', '5001', '00', '2024-03-08 09:00:00', 'X2C', 1, 100, 'E100', '', '20', '301', 'PHS', 'O');
INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip) VALUES
  ('00', 100, 1, 'RS', 'COTTON BALLS', 'E100', 'X2C'), ('00', 100, 1, 'PH', 'HERBAL TEA', 'E100', 'X2C'),
  ('00', 100, 1, 'PH', 'GINGER CANDY', 'E100', 'X2C');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID) VALUES
  ('H100', '5001', '2024-03-08 09:00:00', 'RS', '00', 1, 'X2C', 100, 'E100'),
  ('H100', '5001', '2024-03-08 09:00:00', 'PH', '00', 1, 'X2C', 100, 'E100'),
  ('H100', '5001', '2024-03-08 09:00:00', 'PH', '00', 1, 'X2C', 100, 'E100');
)SQL");
    const auto lines = [this](const QString& revenue) {
        frmPostCharges& w = listed("5001", revenue);
        std::vector<QStringList> out;
        for (int r = 1; r < w.mshflexList->Rows(); ++r)
            if (cell(w.mshflexList, r, 6) == "X2C")
                out.push_back(gridRow(w.mshflexList, r).mid(3, 3));
        return out;
    };
    EXPECT_EQ(lines("RS"), (std::vector<QStringList>{{"COTTON BALLS", "1", "100.00"}}));
    EXPECT_EQ(lines("PH"),
              (std::vector<QStringList>{{"HERBAL TEA", "1", "100.00"}, {"GINGER CANDY", "1", "100.00"}}));

    const QString asked = "Are you sure you want to Cancel this Charge?",
                  reversed = "Can't Cancel this Charges. This line has already been Cancelled!",
                  zero = "Can't Cancel this Charges. The Total Amount is already Zero!";
    const struct {
        QString revenue, description;
        bool button;
        QString message;
    } steps[] = {{"RS", "COTTON BALLS", false, asked},
                 {"PH", "HERBAL TEA", false, asked},
                 {"PH", "HERBAL TEA", false, reversed},
                 {"PH", "GINGER CANDY", true, asked},
                 {"PH", "GINGER CANDY", false, zero},
                 {"RS", "COTTON BALLS", true, "You have already Cancelled this item!"}};
    for (const auto& step : steps) {
        SCOPED_TRACE((step.revenue + " " + step.description).toStdString());
        frmPostCharges& w = listed("5001", step.revenue);
        const QString before = snapshot();
        dialogs.clear();
        if (step.message == asked)
            dialogs.answer(ui::vbYes);
        cancel(w, lineOf(w, "X2C", "00", "100.00", step.description), step.button);
        EXPECT_EQ(dialogs.prompts(), QStringList{step.message}) << dialogs.prompts().join(u'|').toStdString();
        if (step.message != asked) {
            EXPECT_EQ(snapshot(), before);
        }
    }
    EXPECT_EQ(lines("RS"),
              (std::vector<QStringList>{{"COTTON BALLS", "1", "100.00"}, {"COTTON BALLS", "-1", "-100.00"}}));
    EXPECT_EQ(lines("PH"), (std::vector<QStringList>{{"HERBAL TEA", "1", "100.00"},
                                                     {"GINGER CANDY", "1", "100.00"},
                                                     {"HERBAL TEA", "-1", "-100.00"},
                                                     {"GINGER CANDY", "-1", "-100.00"}}));
    // The reversals' print lines are of their own department.
    EXPECT_EQ(rows("SELECT RevenueID, Description, Quantity, Amount FROM Patient_Data..tberChargePrint "
                   "WHERE ChargeSlip = 'X2C' AND Quantity < 0 ORDER BY PrintID"),
              (testsupport::Rows{{"RS", "COTTON BALLS", "-1", "-100"},
                                 {"PH", "HERBAL TEA", "-1", "-100"},
                                 {"PH", "GINGER CANDY", "-1", "-100"}}));

    // The printed slip names the lines as the lists do: the pharmacy's two, then the respiratory supplies'.
    frmPostCharges& w = listed("5001", "PH");
    QString text;
    QTemporaryDir dir;
    dialogs.onModal([&](QWidget*) {
        const QString pdf = dir.filePath("x2c.pdf");
        Module1.CurrentReport->Build()->WritePdf(pdf);
        text = pdfText(pdf);
    });
    testsupport::clickCell(w.mshflexList, lineOf(w, "X2C", "00", "100.00", "HERBAL TEA"), 3);
    testsupport::click(w.cmdReprint);
    const qsizetype tea = text.indexOf("HERBAL TEA"), candy = text.indexOf("GINGER CANDY"),
                    cotton = text.indexOf("COTTON BALLS");
    EXPECT_TRUE(tea >= 0 && tea < candy && candy < cotton) << text.toStdString();
}

// Slip X4C of the admission holds four items typed at the ward, from the pharmacy's stock, each 1 for
// 100.00 by one user, told apart only by their descriptions and dosages together: HERBAL TEA at OD,
// GINGER CANDY at BID, GINGER CANDY at OD and HERBAL TEA at BID. Post Charges and the late charges'
// window are both open on the pharmacy's lines and cancel them in turn, in two orders: every line's first
// double-click reverses it, every second is refused, and both lists name each reversal as its line.
TEST_F(PostedCharges, LinesToldApartByDescriptionAndDosageTogetherAreEachReversedOnceFromBothWindows) {
    const QString asked = "Are you sure you want to Cancel this Charge?",
                  reversed = "Can't Cancel this Charges. This line has already been Cancelled!",
                  itemReversed = "You have already Cancelled this item!",
                  zero = "Can't Cancel this Charges. The Total Amount is already Zero!";
    const std::vector<std::pair<QString, QString>> lines{
        {"HERBAL TEA", "OD"}, {"GINGER CANDY", "BID"}, {"GINGER CANDY", "OD"}, {"HERBAL TEA", "BID"}};
    struct Step {
        bool late; // in the late charges' window, else in Post Charges
        int line;
        bool button;
        QString message;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } orders[] = {
        {"HERBAL TEA at OD first, in Post Charges",
         {{false, 0, false, asked},
          {true, 1, false, asked},
          {false, 0, false, reversed},
          {true, 1, false, reversed},
          {false, 2, false, asked},
          {true, 2, false, reversed},
          {false, 3, true, itemReversed},
          {true, 3, false, asked},
          {false, 0, false, zero}}},
        {"GINGER CANDY at BID first, in the late charges' window",
         {{true, 1, false, asked},
          {false, 0, false, asked},
          {true, 1, false, reversed},
          {false, 0, false, reversed},
          {true, 3, false, asked},
          {false, 3, false, reversed},
          {true, 2, true, itemReversed},
          {false, 2, false, asked},
          {true, 1, false, zero}}},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.what);
        TearDown();
        QString sql;
        for (const auto& [description, dosage] : lines)
            sql += QStringLiteral(
                       "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                       "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES "
                       "('H100', '5001', '00', '2024-03-08 09:00:00', 'X4C', 1, 100, 'E100', '%2', '20', "
                       "'301', 'PHS', 'O'); "
                       "INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, "
                       "Description, UserID, ChargeSlip) VALUES ('00', 100, 1, 'PH', '%1', 'E100', 'X4C');")
                       .arg(description, dosage);
        start(sql);
        frmPostCharges& charges = listed("5001", "PH");
        frmReceivableEntry& late = lateListed("PH");
        // The charged line of a list, by its description and dosage.
        const auto rowOf = [](const ui::FlexGrid* list, const std::pair<QString, QString>& line) {
            for (int r = 1; r < list->Rows(); ++r)
                if (cell(list, r, 6) == "X4C" && cell(list, r, 5) == "100.00" && cell(list, r, 3) == line.first &&
                    cell(list, r, 11) == line.second)
                    return r;
            ADD_FAILURE() << "no line " << line.first.toStdString() << " " << line.second.toStdString();
            return 1;
        };
        for (const Step& step : order.steps) {
            const auto& line = lines[static_cast<std::size_t>(step.line)];
            SCOPED_TRACE((line.first + " at " + line.second + (step.late ? " (late charges)" : "")).toStdString());
            const QString before = snapshot();
            dialogs.clear();
            if (step.message == asked)
                dialogs.answer(ui::vbYes);
            if (step.late)
                cancel(late, rowOf(late.mshflexList, line), step.button);
            else
                cancel(charges, rowOf(charges.mshflexList, line), step.button);
            EXPECT_EQ(dialogs.prompts(), QStringList{step.message}) << dialogs.prompts().join(u'|').toStdString();
            if (step.message != asked) {
                EXPECT_EQ(snapshot(), before);
            }
        }
        // Both lists, reloaded, name every reversal as the line it took back, in the order they were made.
        std::vector<QStringList> reversals;
        for (const Step& step : order.steps)
            if (step.message == asked) {
                const auto& [description, dosage] = lines[static_cast<std::size_t>(step.line)];
                reversals.push_back({description, "-1", "-100.00", dosage});
            }
        for (ui::FlexGrid* list : {charges.mshflexList, late.mshflexList}) {
            testsupport::click(list == charges.mshflexList ? static_cast<QAbstractButton*>(charges.cmdListofCharges)
                                                           : static_cast<QAbstractButton*>(late.cmdListofCharges));
            std::vector<QStringList> listed;
            for (int r = 1; r < list->Rows(); ++r)
                if (cell(list, r, 6) == "X4C" && cell(list, r, 5) == "-100.00")
                    listed.push_back({cell(list, r, 3), cell(list, r, 4), cell(list, r, 5), cell(list, r, 11)});
            EXPECT_EQ(listed, reversals);
        }
        EXPECT_EQ(conn->exec("Clinical_Area..spGeneric_CancelCharges", {"5001", "00", "X4C", "PH"})
                      .Fields("Amount")
                      .toDouble(),
                  0.0);
        frmReceivableEntry::Unload();
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

// Paracetamol on slip X5C: 1 tablet for 0.125 at dosage 03 and 1 for 0.13 at 04, both listed 0.13, beside a
// reversal of one of them that an earlier version wrote without a dosage (or the same at 12.345 and 12.35).
// Whichever line is double-clicked first, in either window, is reversed and takes back exactly what it
// stores, never a remainder; the earlier reversal stands for the other, which is refused: nothing is left
// of the item, or the line is reversed already by the count of its group.
TEST_F(PostedCharges, ALinesFirstCancelBesideAnEarlierVersionsReversalTakesBackWhatItStores) {
    const QString reversed = "Can't Cancel this Charges. This line has already been Cancelled!";
    const struct {
        QString at03, at04, earlier, listed, first;
        bool late;
        QString credit;
        double left;         // what is still charged of the item afterwards, at the precision stored
        bool nothingLeft;    // the other line is refused for nothing left (else as reversed already)
    } cases[] = {
        {"0.125", "0.13", "0.13", "0.13", "04", false, "-0.13", -0.005, true},
        {"0.125", "0.13", "0.13", "0.13", "04", true, "-0.13", -0.005, true},
        {"0.125", "0.13", "0.13", "0.13", "03", false, "-0.125", 0, true},
        {"0.125", "0.13", "0.125", "0.13", "03", true, "-0.125", 0.005, false},
        {"12.345", "12.35", "12.35", "12.35", "04", false, "-12.35", -0.005, true},
        {"12.345", "12.35", "12.35", "12.35", "03", true, "-12.345", 0, true},
    };
    const QString asked = "Are you sure you want to Cancel this Charge?",
                  zero = "Can't Cancel this Charges. The Total Amount is already Zero!";
    for (const auto& c : cases) {
        SCOPED_TRACE((c.at03 + " / " + c.at04 + " beside -" + c.earlier + ", " + c.first + " first" +
                      (c.late ? " in the late charges' window" : ""))
                         .toStdString());
        TearDown();
        start(QStringLiteral(
                  "INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES "
                  "('2007', 'PARACETAMOL 500MG TAB', 'PH', 'A'); "
                  "INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2007', '20', 50); "
                  "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, "
                  "Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES "
                  "('H100', '5001', '2007', '2024-03-09 09:00:00', 'X5C', 1, %1, 'E100', '03', '20', '301', "
                  "'PHS', 'O'), "
                  "('H100', '5001', '2007', '2024-03-09 09:00:00', 'X5C', 1, %2, 'E100', '04', '20', '301', "
                  "'PHS', 'O'), "
                  "('H100', '5001', '2007', '2024-03-09 10:00:00', 'X5C', -1, -%3, 'E100', '', '20', '301', "
                  "'PHS', 'O');")
                  .arg(c.at03, c.at04, c.earlier));
        const auto rowOf = [&c](const ui::FlexGrid* list, const QString& dosage) {
            for (int r = 1; r < list->Rows(); ++r)
                if (cell(list, r, 6) == "X5C" && cell(list, r, 5) == c.listed && cell(list, r, 11) == dosage)
                    return r;
            ADD_FAILURE() << "no line at " << dosage.toStdString();
            return 1;
        };
        const QString other = c.first == "03" ? "04" : "03";
        for (const auto& [dosage, message] :
             {std::pair{c.first, asked}, std::pair{other, c.nothingLeft ? zero : reversed}}) {
            SCOPED_TRACE(dosage.toStdString());
            const QString before = snapshot();
            dialogs.clear();
            if (message == asked)
                dialogs.answer(ui::vbYes);
            if (c.late) {
                frmReceivableEntry& w = lateListed("PH");
                cancel(w, rowOf(w.mshflexList, dosage), false);
            } else {
                frmPostCharges& w = listed("5001", "PH");
                cancel(w, rowOf(w.mshflexList, dosage), false);
            }
            EXPECT_EQ(dialogs.prompts(), QStringList{message}) << dialogs.prompts().join(u'|').toStdString();
            if (message != asked) {
                EXPECT_EQ(snapshot(), before);
            }
        }
        EXPECT_EQ(rows("SELECT Quantity, Amount, DosageID FROM Inventory..tbInvStockCard WHERE RefNum = 'X5C' "
                       "AND Amount < 0 ORDER BY LineID"),
                  (testsupport::Rows{{"-1", "-" + c.earlier, ""}, {"-1", c.credit, c.first}}));
        EXPECT_NEAR(conn->exec("Clinical_Area..spGeneric_CancelCharges", {"5001", "2007", "X5C", "PH"})
                        .Fields("Amount")
                        .toDouble(),
                    c.left, 1e-9);
        EXPECT_EQ(rows("SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = '2007'"), (testsupport::Rows{{"51"}}));
        frmReceivableEntry::Unload();
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(PostedCharges, AFailureInTheLastWriteOfACancelLeavesTheDatabaseAsBefore) {
    // The audit line, the cancel's last write, cannot be written.
    conn->execute("CREATE TRIGGER audit_down BEFORE INSERT ON Clinical_Area..tbGenericAuditTrail "
                  "BEGIN SELECT RAISE(ABORT, 'The audit trail cannot be written.'); END",
                  db::Params{});
    struct Case {
        const char* what;
        QString revenue, slip, item, amount;
    } cases[] = {
        {"bill line with the slip's discount recomputed", "LB", "G100C", "1001", "260.00"},
        {"stock line", "PH", "G100C", "2001", "57.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmPostCharges& w = listed("5001", c.revenue);
        const QString before = snapshot();
        dialogs.clear();
        dialogs.answer(ui::vbYes);
        cancel(w, lineOf(w, c.slip, c.item, c.amount), true);
        ASSERT_EQ(dialogs.messages().size(), 2u);
        EXPECT_TRUE(dialogs.last().prompt.startsWith("The audit trail cannot be written."))
            << dialogs.last().prompt.toStdString();
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_EQ(snapshot(), before);
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(PostedCharges, ReprintWritesItsAuditLineAndPreviewsTheSlipAsAReprint) {
    frmPostCharges& w = listed();
    QString caption, text;
    QStringList values;
    QTemporaryDir dir;
    dialogs.onModal([&](QWidget* viewer) {
        caption = viewer->windowTitle();
        for (const auto& f : Module1.CurrentReport->ParameterFields())
            values << f.CurrentValue().toString();
        const QString pdf = dir.filePath("reprint.pdf");
        Module1.CurrentReport->Build()->WritePdf(pdf);
        text = pdfText(pdf);
    });
    testsupport::clickCell(w.mshflexList, lineOf(w, "G101C", "1003", "150.00"), 3);
    testsupport::click(w.cmdReprint);

    EXPECT_EQ(audit(), QStringList{"GC|E100|Re-Print Chargeslip : G101C"});
    EXPECT_EQ(caption, "Print ChargeSlip");
    EXPECT_EQ(values, (QStringList{"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", "G101C", "5001", "", "REPRINT COPY"}));
    for (const char* expected : {"REPRINT COPY", "G101C", "DELA CRUZ, JUAN SANTOS", "FASTING BLOOD SUGAR", "150.00"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\nin: " << text.toStdString();
    EXPECT_FALSE(text.contains("COMPLETE BLOOD COUNT")); // another slip of the patient
}

TEST_F(PostedCharges, PackagesFillTheEntryGridAndItsTotal) {
    frmPostCharges& w = listed();
    dialogs.onModal([](QWidget* window) {
        auto& d = *qobject_cast<frmOPDPackage*>(window);
        testsupport::clickCell(d.mshflexPackage, 1, 2);
        testsupport::click(d.cmdOption[1]);
    });
    testsupport::click(w.cmdPackages);
    ASSERT_EQ(w.grdTable->Rows(), 3);
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(0, 7),
              (QStringList{" 1", "LB", "1001", "COMPLETE BLOOD COUNT", "300", "1", "300"}));
    EXPECT_EQ(gridRow(w.grdTable, 2).mid(0, 7),
              (QStringList{" 2", "LB", "1003", "FASTING BLOOD SUGAR", "200", "2", "400"}));
    EXPECT_EQ(cell(w.grdTable, 2, 15), "P01");
    EXPECT_EQ(w.txtGross->text(), "700.00");
    // The last row's department is the current cell, the editor hidden.
    EXPECT_EQ(w.grdTable->Row(), 2);
    EXPECT_EQ(w.grdTable->Col(), 1);
    EXPECT_FALSE(w.txtEntry->isVisible());
}

TEST_F(PostedCharges, DeleteRemovesTheCurrentRowRenumbersAndRetotals) {
    frmPostCharges& w = listed();
    auto fill = [&w](int rows) {
        w.grdTable->setRows(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            const QString n = QString::number(r);
            for (auto [col, text] : std::vector<std::pair<int, QString>>{
                     {1, "LB"}, {2, "100" + n}, {3, "TEST " + n}, {4, n + "00.00"}, {5, "1"}, {6, n + "00.00"}})
                w.grdTable->setTextMatrix(r, col, text);
        }
        w.GetTotalCharges();
    };
    auto column = [&w](int col) {
        QStringList cells;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            cells << cell(w.grdTable, r, col);
        return cells;
    };

    // A row holding nothing.
    w.grdTable->setRow(1);
    testsupport::click(w.cmdDelete);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().prompt, "Row cannot be deleted because there are no entries yet.");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.last().title, "MESSAGE");

    // One of three: removed, the rest renumbered from 1, the total of what is left.
    fill(3);
    EXPECT_EQ(w.txtGross->text(), "600.00");
    w.grdTable->setRow(2);
    dialogs.clear();
    dialogs.answer(ui::vbYes);
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(dialogs.last().prompt, "Are you sure to delete the request?");
    EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.last().title, "MESSAGE");
    EXPECT_EQ(column(2), (QStringList{"1001", "1003"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(w.txtGross->text(), "400.00");

    // No keeps the rows.
    dialogs.answer(ui::vbNo);
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(column(2), (QStringList{"1001", "1003"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));

    // The editor never stays over a row that moved up: left on the last row while the current cell is
    // on a column that takes no typing, it is put away; on the removed row itself, it goes with the
    // current cell.
    auto editorOnCurrentCell = [&w] {
        const QRect c = w.grdTable->cellGeometry();
        return w.txtEntry->geometry() == QRect(w.grdTable->mapTo(w.txtEntry->parentWidget(), c.topLeft()), c.size());
    };
    fill(3);
    w.grdTable->setRow(3);
    w.grdTable->setCol(1);
    w.txtEntry->place();
    ASSERT_TRUE(w.txtEntry->isVisible());
    w.setColumnLocked(3, true);
    w.grdTable->setRow(2);
    w.grdTable->setCol(3);
    dialogs.answer(ui::vbYes);
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(column(2), (QStringList{"1001", "1003"}));
    EXPECT_FALSE(w.txtEntry->isVisible());
    w.setColumnLocked(3, false);

    fill(3);
    w.grdTable->setRow(3);
    w.grdTable->setCol(1);
    w.txtEntry->place();
    dialogs.answer(ui::vbYes);
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(column(2), (QStringList{"1001", "1002"}));
    EXPECT_TRUE(w.txtEntry->isVisible());
    EXPECT_EQ(w.grdTable->Row(), 2);
    EXPECT_TRUE(editorOnCurrentCell());
    EXPECT_EQ(w.txtEntry->text(), w.grdTable->Text());

    // The only row is emptied and kept.
    fill(1);
    w.grdTable->setRow(1);
    dialogs.answer(ui::vbYes);
    testsupport::click(w.cmdDelete);
    ASSERT_EQ(w.grdTable->Rows(), 2);
    EXPECT_EQ(gridRow(w.grdTable, 1), QStringList{"1"} + QStringList(17, QString()));
    EXPECT_EQ(w.txtGross->text(), ".00");
}

// Rows 1001, 1002, 1003 and X1: Delete twice removes the rows the user chose, from the first, a middle and
// the last row. Each time the row that took the removed one's place (the one above when the last went) is
// the current row, and the editor lies over its code with its text.
TEST_F(PostedCharges, DeleteTwiceRemovesTheRowsChosen) {
    struct Case {
        const char* what;
        int row;
        QStringList afterFirst, afterSecond; // the codes left, top to bottom
        int current;                         // after the second Delete
        const char* total;
    };
    const Case cases[] = {
        {"the first row", 1, {"1002", "1003", "X1"}, {"1003", "X1"}, 1, "700.00"},
        {"a middle row", 2, {"1001", "1003", "X1"}, {"1001", "X1"}, 2, "500.00"},
        {"the last row", 4, {"1001", "1002", "1003"}, {"1001", "1002"}, 2, "300.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmPostCharges& w = listed();
        const QStringList codes{"1001", "1002", "1003", "X1"};
        w.grdTable->setRows(5);
        for (int r = 1; r <= 4; ++r) {
            const QString n = QString::number(r);
            for (auto [col, text] : std::vector<std::pair<int, QString>>{
                     {1, "LB"}, {2, codes[r - 1]}, {3, "TEST " + n}, {4, n + "00.00"}, {5, "1"}, {6, n + "00.00"}})
                w.grdTable->setTextMatrix(r, col, text);
        }
        testsupport::clickCell(w.grdTable, c.row, 2);
        ASSERT_EQ(w.txtEntry->text(), codes[c.row - 1]);
        const auto column = [&w](int col) {
            QStringList cells;
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                cells << cell(w.grdTable, r, col);
            return cells;
        };
        const auto editorOnCurrentCode = [&w] {
            const QRect g = w.grdTable->cellGeometry();
            return w.grdTable->Col() == 2 && w.txtEntry->isVisible() &&
                   w.txtEntry->text() == cell(w.grdTable, w.grdTable->Row(), 2) &&
                   w.txtEntry->geometry() == QRect(w.grdTable->mapTo(w.txtEntry->parentWidget(), g.topLeft()), g.size());
        };

        dialogs.answer(ui::vbYes);
        testsupport::click(w.cmdDelete);
        EXPECT_EQ(column(2), c.afterFirst);
        EXPECT_TRUE(editorOnCurrentCode());

        dialogs.answer(ui::vbYes);
        testsupport::click(w.cmdDelete);
        EXPECT_EQ(column(2), c.afterSecond);
        EXPECT_EQ(column(0), (QStringList{"1", "2"}));
        EXPECT_EQ(w.grdTable->Row(), c.current);
        EXPECT_TRUE(editorOnCurrentCode());
        EXPECT_EQ(w.txtGross->text(), c.total);
        EXPECT_EQ(dialogs.prompts(), QStringList(2, "Are you sure to delete the request?"));
        dialogs.clear();
        TearDown();
        SetUp();
    }
}

// Walking the posted list with the arrows offers the line's buttons as a click on it does.
TEST_F(PostedCharges, ArrowsInTheListOfferTheLinesButtons) {
    frmPostCharges& w = listed();
    ASSERT_GT(w.mshflexList->Rows(), 2);
    ASSERT_FALSE(w.cmdCancelCharge->isEnabled());
    w.mshflexList->setFocus();
    testsupport::pressKey(w.mshflexList, Qt::Key_Down);
    EXPECT_TRUE(w.cmdCancelCharge->isEnabled());
    EXPECT_TRUE(w.cmdReprint->isEnabled());
}

// Amounts show with two decimals, rounded half away from zero, whether the database gave them as whole
// numbers or with decimals.
TEST(PostedList, AmountsShowWithTwoDecimals) {
    const std::vector<std::pair<db::Value, QString>> cases = {
        {db::Value(std::int64_t{260}), "260.00"}, {db::Value(std::int64_t{-300}), "-300.00"},
        {db::Value(std::int64_t{0}), "0.00"},     {db::Value(57.5), "57.50"},
        {db::Value(12.345), "12.35"},             {db::Value(-0.125), "-0.13"},
        {db::Value(0.1 + 0.2), "0.30"},           {db::Value(1234.5678), "1234.57"},
        {db::Value(-7.25), "-7.25"},              {db::Value(), ""}};
    std::vector<std::vector<db::Value>> lines;
    for (const auto& [amount, shown] : cases)
        lines.push_back({"LB", "1001", "COMPLETE BLOOD COUNT", 1, amount, "G100C"});
    ui::FlexGrid list;
    QLabel note;
    charging::FillPostedList(&list, &note,
                             db::Recordset({"RevenueID", "ItemID", "Description", "Quantity", "Amount", "ChargeSlip"},
                                           std::move(lines)));
    ASSERT_EQ(list.Rows(), static_cast<int>(cases.size()) + 1);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(list.TextMatrix(static_cast<int>(i) + 1, 5), cases[i].second) << i;
}
