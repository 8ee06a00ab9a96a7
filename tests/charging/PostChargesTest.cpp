#include "assessment/ui/frmAssessmentEntry.h"
#include "charging/ui/frmDiscountType.h"
#include "charging/ui/frmPostCharges.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "platform/report/Report.h"
#include "shell/ui/frmGenMain.h"
#include "platform/report/ReportSettings.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "platform/components/DrugListComponent.h"
#include "platform/components/clsCurrentUser.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

using testsupport::cell;
using testsupport::gridRow;
using testsupport::ScriptedDialogs;

namespace {

// A patient admitted to a class-B room (5001) and seen as an out-patient (7001B); the departments the
// user charges (LB, PH with stock at 20, MD, OR other revenues, MS typed amounts), their items and rates,
// a medicine with stock, a doctor and the dosages.
const QString Hospital = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR)
  VALUES (0, 0, 0, 0, 0);
UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = 20, HolidayRate = 25, AfterFivePmRate = 10, WeekendRate = 15,
  MaxMarkupRate = 30;
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, Barangay)
  VALUES ('H100', ' DELA CRUZ ', 'JUAN', 'SANTOS', 'M', '1980-02-03 00:00:00', '44', 'SAN ROQUE');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('7001B', 'H100', 'H100', '2024-03-05 08:00:00');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID) VALUES
  ('LB', 'LABORATORY', 'Y', 0, NULL, NULL), ('XR', 'X-RAY', 'Y', 0, NULL, NULL), ('AU', 'AUDIOMETRY', 'Y', 0, NULL, NULL),
  ('PH', 'PHARMACY', 'Y', 1, '20', 'PH'), ('MD', 'DOCTORS FEE', 'N', 0, NULL, NULL),
  ('OR', 'OPERATING ROOM', 'Y', 0, NULL, NULL), ('MS', 'MISCELLANEOUS', 'N', 0, NULL, NULL);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'PH', 'PHARMACY', 'Y', 1), ('E100', 'MD', 'DOCTORS FEE', 'Y', 1),
  ('E100', 'XR', 'X-RAY', 'D', 1), ('E100', 'OR', 'OPERATING ROOM', 'Y', 0);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate,
    RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ) VALUES
  ('LB', '1001', 'COMPLETE BLOOD COUNT', 'A', 'Y', 250, 260, 270, 280, 290, 300, 310, 320, 330, 340),
  ('LB', '1002', 'URINALYSIS', 'A', 'Y', 100, 110, 120, 130, 140, 150, 160, 170, 180, 190),
  ('AU', '3001', 'PURE TONE AUDIOMETRY', 'A', 'Y', 500, 510, 520, 530, 540, 550, 600, 620, 640, 660),
  ('OR', '5001', 'MINOR OR FEE', 'A', 'Y', 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID) VALUES ('1001', 'CBC', '1'), ('1002', 'UA', '2');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut, Status) VALUES
  ('2001', 'BIOGESIC 500MG TAB', 'PARACETAMOL', 'PH', 5.75, 5, 'A'),
  ('2002', 'AMOXIL 500MG CAP', 'AMOXICILLIN', 'PH', 14.95, 13, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2001', '20', 100), ('2002', '20', 5);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status)
  VALUES ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A');
INSERT INTO Build_File..tbCoDosage (DosageID, Frequency, Description) VALUES ('03', '3', 'THREE TIMES A DAY (TID)');
)SQL";

class PostCharges : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(Hospital);
        coretest::signInAs(conn);
        Module1.ClientName = "SLGH";
        coretest::connectEntryComponents();
        frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }

    // The window shown and active, as the user gets it from the main window.
    frmPostCharges& open() {
        frmPostCharges& w = frmPostCharges::get();
        w.Show();
        QApplication::setActiveWindow(&w);
        w.grdTable->setFocus();
        return w;
    }
    // Types into the cell editor, "\r" for Enter.
    static void type(frmPostCharges& w, const QString& keys) { testsupport::type(w.txtEntry, keys); }

    std::shared_ptr<db::Connection> conn;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PostCharges, OpensWithThePatientAFreshGridAndTheLegend) {
    frmPostCharges& w = open();
    EXPECT_EQ(w.windowTitle(), "Post Charges");
    EXPECT_EQ(w.txtLastName->text(), "DELA CRUZ");
    EXPECT_EQ(w.txtFirstName->text(), "JUAN");
    EXPECT_EQ(w.txtDob->text(), "02/03/1980");
    EXPECT_EQ(w.txtId->text(), "5001");
    EXPECT_EQ(w.txtPno->text(), "H100");
    EXPECT_EQ(w.txtRoom->text(), "301");
    EXPECT_EQ(w.txtDateAdmitted->text(), "03/01/2024");
    EXPECT_EQ(w.txtInOut->text(), "I");
    EXPECT_EQ(w.PatientType, "I");
    EXPECT_EQ(w.RoomClassID, "B");

    EXPECT_EQ(w.grdTable->Rows(), 2);
    EXPECT_EQ(w.grdTable->Cols(), 18);
    EXPECT_EQ(gridRow(w.grdTable, 0),
              (QStringList{"", "Department", "Code", "Description", "Price", "Quantity", "Amount", "", "", "", "",
                           "Stat", "", "", "", "", "Dosage ID", ""}));
    EXPECT_EQ(gridRow(w.grdTable, 1), QStringList(18, QString()));
    for (auto [col, width] : std::vector<std::pair<int, int>>{{0, 300}, {3, 3900}, {6, 1380}, {7, 0}, {15, 0}, {16, 1000}})
        EXPECT_EQ(w.grdTable->ColWidth(col), width) << col;
    // Only the codes the user may charge: setting 'Y' and status 1.
    EXPECT_EQ(gridRow(w.grdRevenue, 1), (QStringList{"LB -", "LABORATORY"}));
    EXPECT_EQ(w.grdRevenue->Rows(), 4);
    EXPECT_TRUE(w.Frame4->isHidden());
    EXPECT_TRUE(w.fraDiscount->isHidden());
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(PostCharges, RoomClassAndCompanyRatesStartAfreshForEachPatient) {
    conn->execute(R"(
        INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO, CanAddItems) VALUES ('C01', 'ACME HMO', 'Y', 1);
        INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
          VALUES ('5002', 'H100', '301', 'C01', '2024-03-02 08:00:00');)", db::Params{});
    struct Case {
        QString idNum;
        bool hmoRateFlag;
        QString roomClass;
        bool companyRates;
    };
    // Each case follows a patient whose class and company rates differed (5002 with the flag on).
    Module1.IsHmoRate = true;
    frmGenMain::get().SetPatient("H100", "5002", "DELA CRUZ, JUAN", "I");
    frmPostCharges::get();
    frmPostCharges::Unload();
    for (const Case& c : std::vector<Case>{{"5001", true, "B", false}, {"5002", true, "H", true}, {"5002", false, "B", true},
                                           {"9999", true, "", false}}) {
        Module1.IsHmoRate = c.hmoRateFlag;
        Module1.RoomClassID = "Z"; // what another window keeps for its own patient
        frmGenMain::get().SetPatient("H100", c.idNum, "DELA CRUZ, JUAN", "I");
        frmPostCharges& w = frmPostCharges::get();
        EXPECT_EQ(w.RoomClassID, c.roomClass) << c.idNum.toStdString();
        EXPECT_EQ(w.CompanyAccountRates, c.companyRates) << c.idNum.toStdString();
        EXPECT_EQ(w.CompanyAccountNum, c.companyRates ? "C01" : "") << c.idNum.toStdString();
        EXPECT_EQ(Module1.RoomClassID, "Z");
        frmPostCharges::Unload();
    }
}

TEST_F(PostCharges, KeysAreFilteredByColumn) {
    frmPostCharges& w = open();
    struct Case {
        int col;
        QString typed, cell;
    };
    // The quantity last: leaving it commits it, and its Enter step closes the dosage column.
    for (const Case& c : std::vector<Case>{{1, "lb", "LB"}, {2, "ab1", "AB1"}, {16, "tid", "tid"}, {17, "x'y", "x'y"},
                                           {5, "1a2", "12"}, {5, "34\b5", "35"}}) {
        w.txtEntry->setCurrentCell(1, c.col);
        w.txtEntry->setText(QString());
        type(w, c.typed);
        EXPECT_EQ(cell(w.grdTable, 1, c.col), c.cell) << c.col;
    }
}

TEST_F(PostCharges, EveryPrintableCharacterTypedInACellArrivesWhole) {
    frmPostCharges& w = open();
    EXPECT_EQ(testsupport::typedNotWholeInCell(w.txtEntry, 2, 1), QStringList{}); // the department
}

TEST_F(PostCharges, EnterOnTheDepartmentValidatesAndChoosesTheNextCell) {
    frmPostCharges& w = open();
    struct Case {
        QString typed;
        int nextCol;
        QStringList messages;
    };
    for (const Case& c : std::vector<Case>{{"ZZ", 1, {"Item does not exists."}},
                                           {"MS", 6, {}},
                                           {"LB", 2, {}},
                                           {"MD", 2, {}},
                                           {"PH", 2, {}}}) {
        dialogs.clear();
        w.txtEntry->setCurrentCell(1, 1);
        w.txtEntry->setText(QString());
        type(w, c.typed + "\r");
        EXPECT_EQ(w.grdTable->Col(), c.nextCol) << c.typed.toStdString();
        EXPECT_EQ(dialogs.prompts(), c.messages) << c.typed.toStdString();
    }
    // The valid department wrote its attributes.
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(1, 10),
              (QStringList{"PH", "", "PHARMACY", "", "", "", "Y", "N", "Y", "20"}));
}

TEST_F(PostCharges, DoctorsFeeRowsTakeTheDoctorAndATypedAmount) {
    frmPostCharges& w = open();
    type(w, "MD\rd042\r");
    EXPECT_EQ(w.grdTable->Col(), 6);
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(1, 6),
              (QStringList{"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", ""}));
    type(w, "1500\r");
    EXPECT_EQ(cell(w.grdTable, 1, 6), "1500.00");
    EXPECT_EQ(w.txtGross->text(), "1500.00");

    // An unknown doctor: "Invalid Code", the editor stays on the code and the locks are put back.
    type(w, "\r\r"); // past the dosage and the last column to a new row
    ASSERT_EQ(w.grdTable->Row(), 2);
    type(w, "MD\r");
    const std::vector<bool> before = {w.ColumnLocked(4), w.ColumnLocked(5), w.ColumnLocked(6)};
    type(w, "X999\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Invalid Code"});
    EXPECT_EQ(dialogs.last().icon, 0);
    EXPECT_EQ(w.grdTable->Col(), 2);
    EXPECT_EQ((std::vector<bool>{w.ColumnLocked(4), w.ColumnLocked(5), w.ColumnLocked(6)}), before);
}

TEST_F(PostCharges, QuantityNeedsTextAndStock) {
    frmPostCharges& w = open();
    dialogs.onModal([](QWidget*) {}); // the dosage list, left without a choice
    type(w, "PH\r2002\r");
    ASSERT_EQ(cell(w.grdTable, 1, 3), "AMOXIL 500MG CAP");
    EXPECT_EQ(w.grdTable->Col(), 5);
    type(w, "\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Input quantity."});
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(w.grdTable->Col(), 5);
    dialogs.clear();
    type(w, "6\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Available stockOnhand for this item is : (5) \n"
                                             " Please enter quantity not greater than the stock onhand"});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    // The row never keeps more than the stock, the editor shows what the cell holds, and the amount is
    // that of the quantity shown.
    EXPECT_EQ(cell(w.grdTable, 1, 5), "1");
    EXPECT_EQ(w.txtEntry->text(), "1");
    EXPECT_EQ(cell(w.grdTable, 1, 6), "14.95");
    dialogs.clear();
    w.txtEntry->setText("5");
    type(w, "\r");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(cell(w.grdTable, 1, 6), "74.75");
}

TEST_F(PostCharges, HandTypedRowsStopAtEight) {
    frmPostCharges& w = open();
    for (int r = 1; r <= 8; ++r) {
        w.txtEntry->setCurrentCell(r, 1);
        type(w, "MS\r10\r");  // a typed amount, then on to the next open cells
        while (w.grdTable->Row() == r && dialogs.prompts().isEmpty())
            type(w, "\r");
    }
    EXPECT_EQ(dialogs.prompts(), QStringList{"Data entry is limited to 8 items only."});
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(w.grdTable->Rows(), 9);
    EXPECT_EQ(w.grdTable->Row(), 8);

    // Eight rows bring the vertical scroll bar: every column still fits, so nothing scrolls sideways,
    // and the editor lies inside the cells' area, not over a scroll bar.
    QApplication::processEvents();
    ui::FlexGrid* g = w.grdTable;
    EXPECT_TRUE(g->verticalScrollBar()->isVisible());
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
    const QRect cells(g->viewport()->mapTo(w.txtEntry->parentWidget(), QPoint(0, 0)), g->viewport()->size());
    EXPECT_TRUE(w.txtEntry->isVisible());
    EXPECT_TRUE(cells.contains(w.txtEntry->geometry())) << w.txtEntry->geometry().y() << " " << cells.bottom();
}

TEST_F(PostCharges, ItemsArePricedByDepartmentAndRoomClass) {
    struct Case {
        const char* name;
        QString idNum, roomClass;
        bool rateG;
        QString dept, code;
        QStringList row; // columns 2 to 4 and 8
    };
    const std::vector<Case> cases = {
        {"laboratory, class B", "5001", "B", false, "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "260.00", "N"}},
        {"laboratory, class J", "5001", "J", false, "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "0.00", "Y"}},
        {"laboratory, no class", "5001", "", false, "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "0.00", "Y"}},
        {"audiometry, class D", "5001", "D", false, "AU", "3001", {"3001", "PURE TONE AUDIOMETRY", "500.00", "N"}},
        {"audiometry, rate G", "5001", "D", true, "AU", "3001", {"3001", "PURE TONE AUDIOMETRY", "600.00", "N"}},
        {"other revenue, in-patient class J", "5001", "J", false, "OR", "5001", {"5001", "MINOR OR FEE", "1900.00", "N"}},
        {"other revenue, out-patient", "7001B", "C", false, "OR", "5001", {"5001", "MINOR OR FEE", "1000.00", "N"}},
        {"medicine, in-patient", "5001", "B", false, "PH", "2001", {"2001", "BIOGESIC 500MG TAB", "5.75", "N"}},
        {"medicine, out-patient", "7001B", "B", false, "PH", "2001", {"2001", "BIOGESIC 500MG TAB", "5", "N"}},
    };
    for (const Case& c : cases) {
        frmGenMain::get().SetPatient("H100", c.idNum, "DELA CRUZ, JUAN", c.idNum.endsWith('B') ? "O" : "I");
        frmPostCharges& w = open();
        w.RoomClassID = c.roomClass;
        Module1.AllowAssessmentRateG = c.rateG;
        if (c.dept == "PH")
            dialogs.onModal([](QWidget*) {}); // the dosage list, left without a choice
        type(w, c.dept + "\r" + c.code + "\r");
        EXPECT_EQ((QStringList{cell(w.grdTable, 1, 2), cell(w.grdTable, 1, 3), cell(w.grdTable, 1, 4),
                               cell(w.grdTable, 1, 8)}),
                  c.row)
            << c.name;
        // A zero rate is typed: the editor waits on the price, the row's own rule.
        EXPECT_EQ(w.grdTable->Col(), c.row[3] == "Y" ? 4 : 5) << c.name;
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << c.name;
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

// The account's rules as the window loads them and applies them to a typed code: a company with item
// rates of its own replaces the price (0.00 and "Y" for an item it has no rate for), an HMO company puts
// the admission in class H, an HMO out-patient takes the other revenue's HMO rate of class H, and on a
// holiday the new stat rate raises the price while the zero mark follows the price before it.
TEST_F(PostCharges, AccountRulesAndTheHolidayPremiumReachTheRow) {
    struct Case {
        const char* name;
        const char* sql;
        bool hmoRate, socialized, newStatRate;
        QString idNum, dept, code;
        QStringList row; // columns 2 to 4 and 8
    };
    const char* company = "INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO, CanAddItems) "
                          "VALUES ('C1', 'ACME CORP', 'N', 1);"
                          "INSERT INTO Build_File..tbCoCompanyRate (AccountNum, RevenueID, ItemID, RateA) "
                          "VALUES ('C1', 'LB', '1001', 199);"
                          "UPDATE Patient_Data..tbPatient SET AccountNum = 'C1';";
    const char* hmo = "INSERT INTO Build_File..tbCoCompany (AccountNum, Company, IsHMO, CanAddItems) "
                      "VALUES ('M1', 'MEDICARD', 'Y', 0);"
                      "INSERT INTO Build_File..tbCoOtherRevenue (OtherRevenueID, OtherSectionid, OtherRevenue, HMORateH) "
                      "VALUES ('5001', 'OR', 'MINOR OR FEE', 777);"
                      "UPDATE Patient_Data..tbPatient SET AccountNum = 'M1';"
                      "UPDATE Patient_Data..tbOutPatient SET AccountNum = 'M1';";
    const char* holiday = "INSERT INTO Build_File..tbCoHoliday (HolidayDate, HolidayName) VALUES (GETDATE(), 'FIESTA');";
    const std::vector<Case> cases = {
        {"company rate", company, false, false, false, "5001", "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "199.00", "N"}},
        {"company without a rate", company, false, false, false, "5001", "LB", "1002", {"1002", "URINALYSIS", "0.00", "Y"}},
        {"HMO admission in class H", hmo, true, false, false, "5001", "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "320.00", "N"}},
        {"HMO admission, flag off", hmo, false, false, false, "5001", "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "260.00", "N"}},
        {"HMO out-patient, socialized", hmo, false, true, false, "7001B", "OR", "5001", {"5001", "MINOR OR FEE", "777.00", "N"}},
        {"HMO out-patient, not socialized", hmo, false, false, false, "7001B", "OR", "5001", {"5001", "MINOR OR FEE", "1000.00", "N"}},
        {"holiday premium", holiday, false, false, true, "5001", "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "325.00", "N"}},
        {"holiday, premium off", holiday, false, false, false, "5001", "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "260.00", "N"}},
        {"holiday premium on the company rate", "", false, false, true, "5001", "LB", "1001", {"1001", "COMPLETE BLOOD COUNT", "248.75", "N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(*c.sql ? c.sql : (std::string(company) + holiday).c_str());
        conn = coretest::hospital(Hospital + sql);
        coretest::signInAs(conn);
        Module1.ClientName = "SLGH";
        coretest::connectEntryComponents();
        Module1.IsHmoRate = c.hmoRate;
        Module1.AllowHmoSocializedPricing = c.socialized;
        Module1.AllowNewStatRate = c.newStatRate;
        frmGenMain::get().SetPatient("H100", c.idNum, "DELA CRUZ, JUAN", c.idNum.endsWith('B') ? "O" : "I");
        frmPostCharges& w = open();
        type(w, c.dept + "\r" + c.code + "\r");
        EXPECT_EQ((QStringList{cell(w.grdTable, 1, 2), cell(w.grdTable, 1, 3), cell(w.grdTable, 1, 4),
                               cell(w.grdTable, 1, 8)}),
                  c.row);
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join("|").toStdString();
        frmPostCharges::Unload();
        testsupport::flushDeletes();
        coretest::closeEverything();
    }
}

// The charge window prices for the patient it loaded while other windows load theirs: a cash
// assessment opened for an out-patient visit (class A) and the class another window keeps in the
// shared state leave its class-B prices as they were.
TEST_F(PostCharges, EachWindowPricesForItsOwnPatient) {
    frmPostCharges& w = open();
    frmGenMain::get().SetPatient("H100", "7001B", "DELA CRUZ, JUAN", "O");
    frmAssessmentEntry& cash = frmAssessmentEntry::get();
    EXPECT_EQ(cash.RoomClassID, "A");
    Module1.RoomClassID = "A";

    w.grdTable->setFocus();
    type(w, "OR\r5001\r2\r");
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(1, 6), (QStringList{"OR", "5001", "MINOR OR FEE", "1100.00", "2", "2200.00"}));
    EXPECT_EQ(w.RoomClassID, "B");
    EXPECT_EQ(w.PatientType, "I");
    EXPECT_EQ(w.txtId->text(), "5001");
}

// A code typed over a priced row that is found nowhere, or refused, leaves the row without an item: no
// description, price or amount of the item before, nothing totalled or saved for it.
TEST_F(PostCharges, ACodeRefusedOrUnknownOverAPricedRowLeavesNoItem) {
    struct Case {
        const char* retyped;
        QStringList messages;
        QString code;
    } cases[] = {
        {"9999\r", {}, "9999"},
        {"1001\r", {"Exam already selected."}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retyped);
        frmPostCharges& w = open();
        type(w, "LB\r1001\r2\r\r");
        type(w, "LB\r1002\r3\r\r");
        ASSERT_EQ(w.txtGross->text(), "850.00");
        testsupport::clickCell(w.grdTable, 2, 2);
        dialogs.clear();
        type(w, c.retyped);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        EXPECT_EQ(gridRow(w.grdTable, 2).mid(1, 6), (QStringList{"LB", c.code, "", "", "3", ""}));
        EXPECT_EQ(cell(w.grdTable, 2, 8), "");
        EXPECT_FALSE(w.CompleteRow(2));
        EXPECT_EQ(w.txtGross->text(), "520.00");
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

// Prices, quantities and amounts below zero are refused where they are typed; the cell keeps its value.
TEST_F(PostCharges, NegativeValuesAreRefusedAtEntry) {
    frmPostCharges& w = open();
    type(w, "LB\r1001\r2\r\r");
    type(w, "MS\r");
    ASSERT_EQ(w.grdTable->Col(), 6);
    type(w, "-100\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Can't charge a Negative Amount!"});
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(cell(w.grdTable, 2, 6), "");
    EXPECT_EQ(w.grdTable->Col(), 6);
    // A price typed over the rate file's, for an item whose price the rate file leaves to be typed.
    dialogs.clear();
    conn->execute("UPDATE Billing..tbBillExamListing SET FixRate = 'N' WHERE ItemID = '1001'", db::Params{});
    w.txtEntry->setCurrentCell(1, 4);
    type(w, "-5\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Can't charge a Negative Price!"});
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(4, 3), (QStringList{"260.00", "2", "520.00"}));
}

TEST_F(PostCharges, LookUpRefusals) {
    frmPostCharges& w = open();
    // An examination already on another row.
    type(w, "LB\r1001\r1\r\r");
    ASSERT_EQ(w.grdTable->Row(), 2);
    type(w, "LB\r1001\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Exam already selected."});
    EXPECT_EQ(dialogs.last().title, "Assessment");
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(cell(w.grdTable, 2, 2), "");
    EXPECT_EQ(w.grdTable->Col(), 2);

    // A medicine code that is not in the list.
    dialogs.clear();
    w.txtEntry->setCurrentCell(2, 1);
    type(w, "PH\r9999\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Code Not Exists!"});
    EXPECT_FALSE(w.InventoryItemFound);
    EXPECT_EQ(w.grdTable->Col(), 2);
}

// At the look-up the question follows the hospital's switch; at Enter on the quantity it is asked for
// the row's own medicine whatever the switch says.
TEST_F(PostCharges, TheFormularyQuestion) {
    conn->execute(R"(
        INSERT INTO Hemodialysis..tbHemoClassification (ItemID) VALUES ('2001');
        UPDATE Patient_Data..tbPatient2 SET PHICMember = 1 WHERE IdNum = '5001';
        INSERT OR IGNORE INTO Patient_Data..tbPatient2 (IdNum, PHICMember) VALUES ('5001', 1);)", db::Params{});
    frmPostCharges& w = open();
    dialogs.onModal([](QWidget*) {});
    type(w, "PH\r2001\r");
    EXPECT_TRUE(dialogs.prompts().isEmpty()); // the switch is off
    EXPECT_EQ(cell(w.grdTable, 1, 2), "2001");
    dialogs.answer(ui::vbNo);
    type(w, "2\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"BIOGESIC 500MG TAB is not under PNF List. Do you want to Proceed?"});
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(2, 5), QStringList(5, QString()));
    frmPostCharges::Unload();
    testsupport::flushDeletes();

    conn->execute("UPDATE Clinical_Area..tbHospitalInfo SET ActivatePNF = 1", db::Params{});
    frmPostCharges& again = open();
    dialogs.clear();
    dialogs.answer(ui::vbNo);
    type(again, "PH\r2001\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"BIOGESIC 500MG TAB is not under PNF List. Do you want to Proceed?"});
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
    EXPECT_EQ(gridRow(again.grdTable, 1).mid(2, 4), QStringList(4, QString()));
}

TEST_F(PostCharges, StatMarksUpOnlyWhenTheBoxIsTicked) {
    frmPostCharges& w = open();
    type(w, "LB\r1001\r2\r");
    EXPECT_EQ(cell(w.grdTable, 1, 6), "520.00");
    EXPECT_EQ(cell(w.grdTable, 1, 11), "N");
    w.chkStat->setChecked(true);
    w.ApplyStatRates();
    EXPECT_EQ(cell(w.grdTable, 1, 6), "624.00"); // STATRATE 20 on price times quantity
    EXPECT_EQ(cell(w.grdTable, 1, 11), "Y");
    w.ApplyStatRates();
    EXPECT_EQ(cell(w.grdTable, 1, 6), "624.00"); // never compounds
    w.chkStat->setChecked(false);
    w.ApplyStatRates();
    EXPECT_EQ(cell(w.grdTable, 1, 6), "520.00");
}

TEST_F(PostCharges, TotalsCountOnlyCompleteRows) {
    frmPostCharges& w = open();
    w.GetTotalCharges();
    EXPECT_EQ(w.txtGross->text(), ".00");
    w.grdTable->setRows(5);
    auto fill = [&](int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            w.grdTable->setTextMatrix(r, c + 1, cells[c]);
    };
    fill(1, {"LB", "1001", "CBC", "260.00", "2", "520.00"});
    fill(2, {"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", "714.50"});
    fill(3, {"OR", "5001", "MINOR OR FEE", "", "1", "1000.00"}); // no price: left out
    w.GetTotalCharges();
    EXPECT_EQ(w.txtGross->text(), "1,234.50");
    EXPECT_TRUE(w.QualifiedRow(3));
    EXPECT_FALSE(w.QualifiedRow(4));
    w.grdTable->setTextMatrix(4, 10, "20");
    EXPECT_TRUE(w.QualifiedRow(4));
    w.SumGrossAmount(); // the quick re-total counts every amount
    EXPECT_EQ(w.txtGross->text(), "2234.50");
}

// A clerk's whole entry from the keyboard: a laboratory exam, a medicine and a doctor's fee.
TEST_F(PostCharges, ThreeRowsTypedFromTheKeyboard) {
    frmPostCharges& w = open();
    testsupport::type(w.txtDoctorID, "d042\r");
    EXPECT_EQ(w.txtDoctor->text(), "DR. SANTOS, MARIA LUZ");
    EXPECT_EQ(w.txtDoctorID->text(), "D042");

    type(w, "lb\r1001\r1\r\r");
    // The medicine's dosage comes from the dosage list (three times a day: quantity 3), then 10 is typed.
    dialogs.onModal([](QWidget* list) { testsupport::pressEnter(list->focusWidget() ? list->focusWidget() : list); });
    type(w, "ph\r2001\r");
    EXPECT_EQ(cell(w.grdTable, 2, 16), "03");
    EXPECT_EQ(w.txtEntry->text(), "3");
    type(w, "10\r\r");
    type(w, "md\rd042\r500\r");
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    auto shown = [&](int r) { return gridRow(w.grdTable, r).mid(1, 6) << cell(w.grdTable, r, 11); };
    EXPECT_EQ(shown(1), (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00", "N"}));
    EXPECT_EQ(shown(2), (QStringList{"PH", "2001", "BIOGESIC 500MG TAB", "5.75", "10", "57.50", "N"}));
    EXPECT_EQ(shown(3), (QStringList{"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", "500.00", ""}));
    EXPECT_EQ(cell(w.grdTable, 2, 7), "20"); // the medicine's stock location
    EXPECT_EQ(w.txtGross->text(), "817.50");
}

TEST_F(PostCharges, NursingRequestModeFixesTheDoctorUntilTheWindowGoes) {
    Module1.NurseRequestMode = true;
    Module1.NurseRequestDoctorID = "D042";
    frmPostCharges& w = open();
    EXPECT_EQ(w.txtDoctor->text(), "SANTOS, MARIA");
    EXPECT_EQ(w.txtDoctorID->text(), "D042");
    EXPECT_FALSE(w.txtDoctorID->isEnabled());
    EXPECT_FALSE(w.txtDoctor->isEnabled());
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(frmPostCharges::loaded());
    EXPECT_FALSE(Module1.NurseRequestMode);

    // A doctor the table lacks leaves both boxes empty and open, so that the doctor can be typed and
    // the requests saved.
    Module1.NurseRequestMode = true;
    Module1.NurseRequestDoctorID = "X1";
    frmPostCharges& again = open();
    EXPECT_TRUE(again.NurseRequestMode);
    EXPECT_EQ(again.txtDoctorID->text(), "");
    EXPECT_TRUE(again.txtDoctorID->isEnabled());
    EXPECT_TRUE(again.txtDoctor->isEnabled());
}

TEST_F(PostCharges, TheSpecimenIsAskedOnceForTheExaminationFound) {
    conn->execute(R"(
        INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('01', 'BLOOD'), ('02', 'URINE');
        INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES ('1001', '01'), ('1001', '02');)",
                  db::Params{});
    Module1.AllowShowLabSpecimen = true;
    frmPostCharges& w = open();
    int shown = 0;
    dialogs.onModal([&](QWidget* list) {
        ++shown;
        auto* f = qobject_cast<frmSpecimenEntry*>(list);
        ASSERT_NE(f, nullptr);
        testsupport::dblClickCell(f->grdSpecimen, 1, 1); // URINE, the second by name
        testsupport::click(f->cmdEnter);
    });
    type(w, "LB\r1001\r");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cell(w.grdTable, 1, 12), "02");
    EXPECT_EQ(cell(w.grdTable, 1, 13), "1");

    // A laboratory code that is not in the list: no specimen, no section, nothing asked.
    w.grdTable->setTextMatrix(1, 2, "");
    w.txtEntry->setCurrentCell(1, 2);
    type(w, "9999\r");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cell(w.grdTable, 1, 12), "");
    EXPECT_EQ(cell(w.grdTable, 1, 13), "");
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

TEST_F(PostCharges, TheDiscountTypeIsSearchedAndAppliedToCompleteRows) {
    conn->execute("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DRCR, LGRP) VALUES "
                  "('SC', 'SENIOR CITIZEN DISCOUNT', 'C', 'D')",
                  db::Params{});
    frmPostCharges& w = open();
    w.grdTable->setRows(4);
    const QStringList first = {"LB", "1001", "CBC", "100.00", "1", "100.00"};
    const QStringList second = {"LB", "1002", "UA", "50.00", "1", "50.00"};
    for (int c = 0; c < 6; ++c) {
        w.grdTable->setTextMatrix(1, c + 1, first[c]);
        w.grdTable->setTextMatrix(2, c + 1, second[c]);
    }
    // A code that is not active opens the list of discount types, which writes into this window.
    w.txtDiscType->setText("SEN");
    dialogs.onModal([](QWidget* list) {
        auto* f = qobject_cast<frmDiscountType*>(list);
        ASSERT_NE(f, nullptr);
        testsupport::dblClickCell(f->grdDiscount, 1, 1);
    });
    w.cmdDiscSearch_Click();
    EXPECT_EQ(w.txtDiscType->text(), "SC");
    EXPECT_EQ(w.txtDiscTypeDesc->text(), "SENIOR CITIZEN DISCOUNT");
    w.txtDiscountRate->setText("20%");
    w.chkDiscount->setChecked(true);
    w.cmdDiscount_Click();
    EXPECT_EQ(cell(w.grdTable, 1, 14), "20.00");
    EXPECT_EQ(cell(w.grdTable, 2, 14), "10.00");
    EXPECT_EQ(w.DiscountAmount, Money::parse("30"));
    EXPECT_EQ(w.txtGross->text(), "120.00");
    EXPECT_EQ(w.GetDiscountAmount(), 30.0);
    // Unticked: the total without discount, the discounts stay in their column.
    w.chkDiscount->setChecked(false);
    w.chkDiscount_Click();
    EXPECT_EQ(w.txtGross->text(), "150.00");
    EXPECT_EQ(cell(w.grdTable, 1, 14), "20.00");
}

// --- Save/Print -----------------------------------------------------------------------------------------

class PostChargesSave : public PostCharges {
  protected:
    void SetUp() override {
        PostCharges::SetUp();
        conn->execute("INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (57)", db::Params{});
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    }
    void TearDown() override {
        report::setProgramFolder({});
        PostCharges::TearDown();
    }
    // A laboratory exam and a doctor's fee typed for doctor D042.
    frmPostCharges& typed() {
        frmPostCharges& w = open();
        testsupport::type(w.txtDoctorID, "D042\r");
        type(w, "LB\r1001\r1\r\r");
        type(w, "MD\rD042\r500\r\r");
        EXPECT_EQ(w.grdTable->Rows(), 4);
        return w;
    }
    QString one(const QString& sql) { return conn->open(sql, {}).Fields(0).toString(); }
};

TEST_F(PostChargesSave, SavesPreviewsTheSlipAndCloses) {
    frmPostCharges& w = typed();
    w.txtRemarks->setPlainText("FASTING");
    QString caption, slipText;
    dialogs.onModal([&](QWidget* viewer) { caption = viewer->windowTitle(); });
    testsupport::click(w.cmdSave);
    EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
    EXPECT_EQ(caption, "Print ChargeSlip");
    testsupport::flushDeletes();
    EXPECT_FALSE(frmPostCharges::loaded());
    EXPECT_EQ(Module1.PrintChargeSlipNo, "G57C");
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "58");
    EXPECT_EQ(one("SELECT group_concat(ItemID || '=' || Amount, ' ') FROM Clinical_Area..tbGenericMaster "
                  "WHERE RefNum = 'G57C'"),
              "1001=260 D042=500");
    EXPECT_EQ(one("SELECT Remarks FROM Clinical_Area..tbGenericChargeRemarks WHERE ChargeSlip = 'G57C'"), "FASTING");
}

// A second click on Save/Print, waiting while the save lets events run or coming while the slip is shown,
// is one click too many: the charges are saved once, under one slip, with no refusal after it, and the
// window closes as after one save.
TEST_F(PostChargesSave, ASecondClickWhileTheSaveRunsSavesNothingMore) {
    for (const bool whileSlipShown : {false, true}) {
        SCOPED_TRACE(whileSlipShown ? "while the slip is shown" : "waiting while the save lets events run");
        dialogs.clear();
        frmPostCharges& w = typed();
        const QString slip = whileSlipShown ? "G58C" : "G57C";
        testsupport::clickWithASecondQueued(w.cmdSave, dialogs, whileSlipShown);
        testsupport::flushDeletes();
        EXPECT_TRUE(dialogs.prompts().isEmpty()) << dialogs.prompts().join('|').toStdString();
        EXPECT_FALSE(frmPostCharges::loaded());
        EXPECT_EQ(Module1.PrintChargeSlipNo, slip);
        EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"),
                  whileSlipShown ? "59" : "58");
        EXPECT_EQ(one("SELECT group_concat(RefNum || ':' || ItemID, ' ') FROM Clinical_Area..tbGenericMaster "
                      "WHERE RefNum = '" +
                      slip + "'"),
                  slip + ":1001 " + slip + ":D042");
        EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), whileSlipShown ? "4" : "2");
    }
}

TEST_F(PostChargesSave, RefusalsDrawNothing) {
    frmPostCharges& w = open();
    testsupport::click(w.cmdSave); // no doctor
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please enter patient's requesting doctor"});
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(dialogs.last().title, "Assessment");
    // A doctor typed by name, or a code with blanks around it: taken as their Enter takes them.
    for (const QString doctor : {QString("0"), QString(" 0 "), QString(" D042")}) {
        SCOPED_TRACE(doctor.toStdString());
        dialogs.clear();
        w.txtDoctorID->setText(doctor);
        testsupport::click(w.cmdSave);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Can't Save a Blank Charge!! Enter a Charge first....."});
        EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
        EXPECT_EQ(dialogs.last().title, "");
        EXPECT_EQ(w.txtDoctorID->text(), doctor.trimmed());
    }
    EXPECT_TRUE(frmPostCharges::loaded());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57");
}

TEST_F(PostChargesSave, AFailedSaveKeepsTheRowsForAnotherTry) {
    frmPostCharges& w = typed();
    conn->execute("CREATE TRIGGER fail_now BEFORE INSERT ON \"Clinical_Area.tbGenericMaster\" "
                  "BEGIN SELECT RAISE(FAIL, 'The disk is full.'); END",
                  db::Params{});
    testsupport::click(w.cmdSave);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.last().prompt.startsWith("The disk is full.")) << dialogs.last().prompt.toStdString();
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    ASSERT_TRUE(frmPostCharges::loaded());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(cell(w.grdTable, 2, 3), "(PF) DR. SANTOS, MARIA");
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Laboratory..tbLabMaster"), "0");

    conn->execute("DROP TRIGGER fail_now", db::Params{});
    dialogs.clear();
    dialogs.onModal([](QWidget*) {});
    testsupport::click(w.cmdSave);
    EXPECT_TRUE(dialogs.prompts().isEmpty());
    EXPECT_EQ(one("SELECT RefNum FROM Clinical_Area..tbGenericMaster WHERE ItemID = '1001'"), "G57C");
}

// A quantity changed and left without Enter, by an arrow, a click on another cell or Save itself, is
// priced before anything is saved: the slip holds what the grid showed.
TEST_F(PostChargesSave, AQuantityLeftWithoutEnterIsPricedBeforeTheSave) {
    enum class Leave { Arrow, Click, Save };
    for (Leave how : {Leave::Arrow, Leave::Click, Leave::Save}) {
        SCOPED_TRACE(static_cast<int>(how));
        frmPostCharges& w = open();
        testsupport::type(w.txtDoctorID, "D042\r");
        type(w, "MD\rD042\r500\r\r\r"); // past the dosage and the spare column
        type(w, "LB\r1001\r1\r\r");
        ASSERT_EQ(w.grdTable->Row(), 3);
        testsupport::clickCell(w.grdTable, 2, 5);
        type(w, "5");
        if (how == Leave::Arrow)
            testsupport::pressKey(w.txtEntry, 38); // Up
        else if (how == Leave::Click)
            testsupport::clickCell(w.grdTable, 1, 1);
        if (how != Leave::Save) {
            EXPECT_EQ(gridRow(w.grdTable, 2).mid(4, 3), (QStringList{"260.00", "5", "1300.00"}));
            EXPECT_EQ(w.txtGross->text(), "1,800.00");
        }
        dialogs.onModal([](QWidget*) {});
        testsupport::click(w.cmdSave);
        testsupport::flushDeletes();
        EXPECT_FALSE(frmPostCharges::loaded());
    }
    EXPECT_EQ(one("SELECT group_concat(Quantity || ' x ' || Amount, ', ') FROM Clinical_Area..tbGenericMaster "
                  "WHERE ItemID = '1001'"),
              "5 x 1300, 5 x 1300, 5 x 1300");
}

// A code typed over after the quantity prices the row's new item at once, amount and total with it, and
// Save charges what the row shows.
TEST_F(PostChargesSave, ACodeTypedOverAfterTheQuantityIsPricedAtOnce) {
    frmPostCharges& w = open();
    testsupport::type(w.txtDoctorID, "D042\r");
    type(w, "LB\r1001\r3\r\r");
    ASSERT_EQ(gridRow(w.grdTable, 1).mid(1, 6),
              (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "3", "780.00"}));
    testsupport::clickCell(w.grdTable, 1, 2);
    w.txtEntry->setText(QString());
    type(w, "1002\r");
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(1, 6), (QStringList{"LB", "1002", "URINALYSIS", "110.00", "3", "330.00"}));
    EXPECT_EQ(w.txtGross->text(), "330.00");
    dialogs.onModal([](QWidget*) {});
    testsupport::click(w.cmdSave);
    EXPECT_EQ(one("SELECT group_concat(ItemID || ' ' || Quantity || ' x ' || Amount) FROM Clinical_Area..tbGenericMaster"),
              "1002 3 x 330");
}

// A Save that is refused changes no cell: the amounts and Stat marks the rows show stay as they are, and
// a row whose quantity was never typed is refused, not left out.
TEST_F(PostChargesSave, ARefusedSaveChangesNoCell) {
    frmPostCharges& w = open();
    testsupport::type(w.txtDoctorID, "D042\r");
    w.chkStat->setChecked(true);
    type(w, "LB\r1001\r2\r\r"); // 520.00 marked up by 20 %
    w.chkStat->setChecked(false);
    type(w, "LB\r1002\r");
    const std::vector<QStringList> before = testsupport::gridRows(w.grdTable);
    ASSERT_EQ(before[1].mid(4, 3), (QStringList{"260.00", "2", "624.00"}));
    ASSERT_EQ(before[1][11], "Y");
    ASSERT_EQ(before[2].mid(1, 6), (QStringList{"LB", "1002", "URINALYSIS", "110.00", "", ""}));
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Can't Save Zero/Blank Amount..."});
    EXPECT_EQ(testsupport::gridRows(w.grdTable), before);
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), "0");
}

// Left above the stock, a quantity is refused as Enter refuses it: the stock card gets the quantity and
// amount the row then shows.
TEST_F(PostChargesSave, AQuantityLeftAboveTheStockIsRefused) {
    frmPostCharges& w = open();
    testsupport::type(w.txtDoctorID, "D042\r");
    dialogs.onModal([](QWidget*) {}); // the dosage list, left without a choice
    type(w, "PH\r2002\r2\r\r");
    ASSERT_EQ(w.grdTable->Row(), 2);
    testsupport::clickCell(w.grdTable, 1, 5);
    type(w, "9");
    testsupport::clickCell(w.grdTable, 2, 1);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Available stockOnhand for this item is : (5) \n"
                                             " Please enter quantity not greater than the stock onhand"});
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(4, 3), (QStringList{"14.95", "1", "14.95"}));
    dialogs.onModal([](QWidget*) {});
    testsupport::click(w.cmdSave);
    EXPECT_EQ(one("SELECT Quantity || ' x ' || Amount FROM Inventory..tbInvStockCard WHERE ItemID = '2002'"),
              "1 x 14.95");
}

// A medicine's code typed over after its quantity holds that quantity to the new item's stock, as Enter in
// the quantity does: the stock message, the quantity 1 and its amount. A row beyond its stock when Save is
// pressed (the stock fell meanwhile) stops the save with the same message, on that row's quantity: nothing
// written, no number drawn.
TEST_F(PostChargesSave, AQuantityIsHeldToTheStockOfTheItemTypedOverIt) {
    const auto stock = [](const char* onHand) {
        return QStringList{QStringLiteral("Available stockOnhand for this item is : (%1) \n Please enter quantity "
                                          "not greater than the stock onhand")
                               .arg(onHand)};
    };
    frmPostCharges& w = open();
    testsupport::type(w.txtDoctorID, "D042\r");
    dialogs.onModal([](QWidget*) {}); // the dosage list, left without a choice
    type(w, "LB\r1001\r1\r\rPH\r2001\r50\r\r");
    ASSERT_EQ(gridRow(w.grdTable, 2).mid(1, 6),
              (QStringList{"PH", "2001", "BIOGESIC 500MG TAB", "5.75", "50", "287.50"}));
    testsupport::clickCell(w.grdTable, 2, 2);
    w.txtEntry->selectAll();
    dialogs.clear();
    dialogs.onModal([](QWidget*) {});
    type(w, "2002\r");
    EXPECT_EQ(dialogs.prompts(), stock("5"));
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_EQ(gridRow(w.grdTable, 2).mid(1, 6), (QStringList{"PH", "2002", "AMOXIL 500MG CAP", "14.95", "1", "14.95"}));
    EXPECT_EQ(w.txtGross->text(), "274.95");
    EXPECT_EQ(w.grdTable->Col(), 5);
    EXPECT_EQ(w.txtEntry->text(), "1");

    type(w, "4\r");
    ASSERT_EQ(cell(w.grdTable, 2, 6), "59.80");
    conn->execute("UPDATE Inventory..tbinvent SET OnHand = 3 WHERE ItemID = '2002'", db::Params{});
    dialogs.clear();
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), stock("3"));
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_TRUE(frmPostCharges::loaded());
    EXPECT_EQ(w.grdTable->Row(), 2);
    EXPECT_EQ(w.grdTable->Col(), 5);
    EXPECT_EQ(cell(w.grdTable, 2, 5), "4");
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), "0");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Inventory..tbInvStockCard"), "0");
}

// A value left in the editor that its Enter step refuses stops Save, clicked or pressed with its access
// key: the step's message, no number drawn, nothing written, the row as the refusal left it.
TEST_F(PostChargesSave, AValueItsCellRefusesStopsTheSave) {
    struct Case {
        const char* name;
        QString rows;      // typed from the first cell, "\r" for Enter
        int row, col;      // the cell the value is left in
        QString left;      // typed there, not entered
        QStringList messages;
        QStringList shown; // that row's columns 1 to 6 afterwards
        bool medicine = false; // a medicine row: its dosage list is left without a choice
    };
    const QString stock = "Available stockOnhand for this item is : (5) \n"
                          " Please enter quantity not greater than the stock onhand";
    const std::vector<Case> cases = {
        {"a quantity above the stock", "LB\r1001\r1\r\rPH\r2002\r2\r\r", 2, 5, "9", {stock},
         {"PH", "2002", "AMOXIL 500MG CAP", "14.95", "1", "14.95"}, true},
        {"a negative typed amount", "LB\r1001\r1\r\rMS\r", 2, 6, "-100", {"Can't charge a Negative Amount!"},
         {"MS", "", "MISCELLANEOUS", "", "", ""}},
        {"a negative doctor's fee", "LB\r1001\r1\r\rMD\rD042\r", 2, 6, "-500", {"Can't charge a Negative Amount!"},
         {"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", ""}},
        {"a negative price", "LB\r1001\r1\r\rLB\r1003\r150\r1\r\r", 2, 4, "-5", {"Can't charge a Negative Price!"},
         {"LB", "1003", "BLOOD TYPING", "150.00", "1", "150.00"}},
        {"a medicine off the formulary list, declined", "LB\r1001\r1\r\rPH\r2001\r", 2, 5, "2",
         {"BIOGESIC 500MG TAB is not under PNF List. Do you want to Proceed?"}, {"PH", "", "", "", "", ""}, true},
    };
    conn->execute(R"(
        INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateB)
          VALUES ('LB', '1003', 'BLOOD TYPING', 'A', 'N', 0);
        INSERT INTO Hemodialysis..tbHemoClassification (ItemID) VALUES ('2001');
        INSERT OR IGNORE INTO Patient_Data..tbPatient2 (IdNum, PHICMember) VALUES ('5001', 1);
        UPDATE Patient_Data..tbPatient2 SET PHICMember = 1 WHERE IdNum = '5001';)", db::Params{});
    for (const bool accessKey : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (accessKey ? ", Alt+S" : ", clicked"));
            frmPostCharges& w = open();
            testsupport::type(w.txtDoctorID, "D042\r");
            if (c.medicine)
                dialogs.onModal([](QWidget*) {}); // the dosage list, left without a choice
            type(w, c.rows);
            testsupport::clickCell(w.grdTable, c.row, c.col);
            ASSERT_EQ(w.grdTable->Col(), c.col);
            w.txtEntry->selectAll();
            type(w, c.left);
            dialogs.clear();
            if (c.messages.value(0).endsWith("Proceed?"))
                dialogs.answer(ui::vbNo);
            if (accessKey)
                testsupport::pressKey(w.txtEntry, Qt::Key_S, Qt::AltModifier);
            else
                testsupport::click(w.cmdSave);
            testsupport::flushDeletes();
            ASSERT_TRUE(frmPostCharges::loaded());
            EXPECT_EQ(dialogs.prompts(), c.messages);
            EXPECT_EQ(gridRow(w.grdTable, c.row).mid(1, 6), c.shown);
            EXPECT_EQ(gridRow(w.grdTable, 1).mid(1, 2), (QStringList{"LB", "1001"}));
            EXPECT_TRUE(w.cmdSave->isEnabled());
            EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57");
            EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), "0");
            EXPECT_EQ(one("SELECT COUNT(*) FROM Inventory..tbInvStockCard"), "0");
            frmPostCharges::Unload();
            testsupport::flushDeletes();
        }
}

// A department or a doctor's code that the look-up refuses leaves the row as it was, whether it was
// entered, picked from a list left without a choice or left in the editor: Save charges the row as it
// shows, never the refused code.
TEST_F(PostChargesSave, ARefusedDepartmentOrDoctorsCodeIsNeverCharged) {
    struct Case {
        const char* name;
        int row, col;
        QString typed;
        QStringList messages;
        QString saved; // department, code, quantity and amount of the lines written
    };
    const std::vector<Case> cases = {
        {"a department the hospital does not have", 1, 1, "ZZ\r", {"Item does not exists."},
         "LB 1001 1 260, MD D042 1 500"},
        {"a department list left without a choice", 1, 1, "L\r", {}, "LB 1001 1 260, MD D042 1 500"},
        {"a department left in the editor", 1, 1, "ZZ", {}, "LB 1001 1 260, MD D042 1 500"},
        {"a doctor who is not on file", 2, 2, "X999\r", {"Invalid Code"}, "LB 1001 1 260, MD D042 1 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn->execute("DELETE FROM Clinical_Area..tbGenericMaster", db::Params{});
        frmPostCharges& w = typed();
        testsupport::clickCell(w.grdTable, c.row, c.col);
        ASSERT_EQ(w.grdTable->Col(), c.col);
        w.txtEntry->selectAll();
        dialogs.clear();
        if (c.typed == "L\r")
            dialogs.onModal([](QWidget*) {}); // the department list, left without a choice
        type(w, c.typed);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        if (c.typed.endsWith('\r')) {
            EXPECT_EQ(gridRow(w.grdTable, 1).mid(1, 6),
                      (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00"}));
            EXPECT_EQ(gridRow(w.grdTable, 2).mid(1, 6),
                      (QStringList{"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", "500.00"}));
            // The doctor's fee keeps its amount open, as it was.
            testsupport::clickCell(w.grdTable, 2, 6);
            EXPECT_EQ(w.grdTable->Col(), 6);
        }
        dialogs.onModal([](QWidget*) {}); // the slip
        testsupport::click(w.cmdSave);
        testsupport::flushDeletes();
        EXPECT_FALSE(frmPostCharges::loaded());
        EXPECT_EQ(one("SELECT group_concat(RevenueID || ' ' || ItemID || ' ' || Quantity || ' ' || Amount, ', ') "
                      "FROM Clinical_Area..tbGenericMaster"),
                  c.saved);
    }
}

// A doctor's fee whose amount was never typed is refused as an item without quantity is, not left out.
TEST_F(PostChargesSave, ADoctorsFeeWithoutItsAmountIsRefused) {
    frmPostCharges& w = open();
    testsupport::type(w.txtDoctorID, "D042\r");
    type(w, "LB\r1001\r1\r\r");
    type(w, "MD\rD042\r");
    ASSERT_EQ(w.grdTable->Col(), 6);
    testsupport::click(w.cmdSave);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Can't Save Zero/Blank Amount..."});
    EXPECT_TRUE(frmPostCharges::loaded());
    EXPECT_EQ(gridRow(w.grdTable, 2).mid(1, 6), (QStringList{"MD", "D042", "(PF) DR. SANTOS, MARIA", "", "1", ""}));
    EXPECT_EQ(one("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip"), "57");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), "0");
}

// After the commit nothing is offered again: a failing reload or slip says under which number the
// charges were saved, the rows are gone and Save/Print stays disabled. The slip is the saved patient's,
// with the six values of the original print, whoever is selected by then.
TEST_F(PostChargesSave, AFailureAfterTheCommitOffersNothingAgain) {
    for (const bool reloadFails : {false, true}) {
        SCOPED_TRACE(reloadFails ? "the reload" : "the slip");
        frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
        frmPostCharges& w = typed();
        frmGenMain::get().SetPatient("H100", "7001B", "DELA CRUZ, JUAN", "O");
        if (reloadFails)
            conn->execute("ALTER TABLE \"Inventory.tbInvSwitch\" RENAME TO gone", db::Params{}); // read first by the load
        QStringList slipValues;
        dialogs.clear();
        dialogs.onModal([&](QWidget*) {
            for (const auto& f : Module1.CurrentReport->ParameterFields())
                slipValues << f.CurrentValue().toString();
            if (!reloadFails)
                throw db::Error(482, "Printer", "The printer is out of paper.");
        });
        const QString slip = reloadFails ? "G58C" : "G57C";
        testsupport::click(w.cmdSave);
        ASSERT_EQ(dialogs.prompts().size(), 1) << dialogs.prompts().join('|').toStdString();
        const QString said = dialogs.prompts().front();
        EXPECT_TRUE(said.startsWith("The charges were saved under Charge Slip No. " + slip +
                                    ", but then this error occurred:\n"))
            << said.toStdString();
        EXPECT_EQ(said.endsWith("The printer is out of paper."), !reloadFails);
        // The slip is printed all the same after a failed reload.
        EXPECT_EQ(slipValues, (QStringList{Module1.HospitalCompany, Module1.HospitalAddress, slip, "5001", "0",
                                           "ORIGINAL COPY"}));
        ASSERT_TRUE(frmPostCharges::loaded());
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_EQ(w.grdTable->Rows(), 2);
        EXPECT_EQ(gridRow(w.grdTable, 1), QStringList(18, QString()));
        EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster WHERE RefNum = '" + slip + "'"), "2");
        frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(PostChargesSave, TheOlderRequestSaveWritesOneRowUnderANewResult) {
    frmPostCharges& w = open();
    Module1.MasterTable = "Clinical_Area..tbGenericMaster";
    EXPECT_EQ(w.GetNextResultID(), "0"); // no result yet
    conn->execute("UPDATE Clinical_Area..tbGenericModuleSettings SET NurseRequestCtr = 41", db::Params{});
    conn->execute("INSERT INTO Clinical_Area..tbGenericMaster (IdNum, ItemID, ResultID) VALUES ('5001', 'OLD', 6)",
                  db::Params{});
    EXPECT_EQ(w.GetNextResultID(), "7");
    const QStringList typedRow = {"HC", "OAE1", "OTOACOUSTIC EMISSION", "800.00", "1", "800.00"};
    for (int c = 0; c < typedRow.size(); ++c)
        w.grdTable->setTextMatrix(1, c + 1, typedRow[c]);
    Module1.PrintChargeSlipNo = " G60C ";
    Module1.ServerDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    w.SaveAsGenericRequest();
    EXPECT_EQ(one("SELECT ItemID || ' ' || RefNum || ' ' || requestnum || ' ' || ResultID || ' ' || RecordStatus "
                  "FROM Clinical_Area..tbGenericMaster WHERE ResultID = 7"),
              "OAE1 G60C GR41 7 X");
    EXPECT_EQ(one("SELECT COUNT(*) FROM Clinical_Area..tbGenericOAEResults WHERE ResultID = 7"), "1");
    EXPECT_EQ(one("SELECT Description || ' ' || RefNum FROM Billing..tbBillDailyBill WHERE ItemID = 'OAE1'"),
              "OTOACOUSTIC EMISSION G60C");
    // The master table's name is checked before it becomes part of a statement.
    Module1.MasterTable = "Clinical_Area..tbGenericMaster; DELETE FROM x";
    EXPECT_THROW(w.GetNextResultID(), db::Error);
}

// Esc in the cell editor only leaves the cell: the window and every typed row stay. The window's
// Exit keeps Esc for when no editor has the focus.
TEST_F(PostCharges, EscInTheCellEditorKeepsTheWindowAndItsRows) {
    frmPostCharges& w = open();
    type(w, "LB\r1001\r");
    const QStringList row = gridRow(w.grdTable, 1);
    type(w, "3");
    testsupport::pressEsc(w.txtEntry);
    ASSERT_TRUE(frmPostCharges::loaded());
    EXPECT_TRUE(w.txtEntry->isVisible());
    EXPECT_EQ(w.txtEntry->text(), "3");
    EXPECT_EQ(gridRow(w.grdTable, 1).mid(0, 5), row.mid(0, 5));
    EXPECT_EQ(std::make_pair(w.grdTable->Row(), w.grdTable->Col()), std::make_pair(1, 5));
    EXPECT_TRUE(dialogs.prompts().isEmpty());
}

// Tab in the remarks box goes on to the next control; no tab character is typed into the remarks.
TEST_F(PostCharges, TabLeavesTheRemarksBox) {
    frmPostCharges& w = open();
    w.fraRemarks->show();
    w.txtRemarks->setFocus();
    testsupport::type(w.txtRemarks, "STAT");
    testsupport::pressKey(w.txtRemarks, Qt::Key_Tab);
    EXPECT_EQ(w.txtRemarks->toPlainText(), "STAT");
    EXPECT_FALSE(w.txtRemarks->hasFocus());
}
