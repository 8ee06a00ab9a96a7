/*
 * Runs the shared entry-grid checks of testsupport against the window that posts charges.
 * PostChargesDriver is the link between them: it opens the window empty or filled from ward
 * requests, hands out its grid, editor, buttons and total, and reads back from the tables what a
 * save stored. The fixture seeds the hospital, signs in and sets the patient before a test gives
 * its driver, the scripted dialogs and the connection to one of the Run functions.
 */
#include "charging/ui/frmPostCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "platform/report/ReportSettings.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "shell/ui/frmGenMain.h"
#include "support/Drive.h"
#include "support/EntryGridPaths.h"
#include "support/ScriptedDialogs.h"
#include "ward_requests/ui/frmNursingRequest.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An admission in a class-B room; laboratory, x-ray and operating-room items, one of each department
// priced by hand (no fixed rate); three ward requests of the admission whose amounts do not divide by
// their quantities.
const QString Hospital = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR)
  VALUES (0, 0, 0, 0, 0);
UPDATE Clinical_Area..tbGenericModuleSettings SET STATRATE = 20, MaxMarkupRate = 30;
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (57);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2026-12-01 08:00:00');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory) VALUES
  ('LB', 'LABORATORY', 'Y', 0), ('XR', 'X-RAY', 'Y', 0), ('OR', 'OPERATING ROOM', 'Y', 0),
  ('MD', 'DOCTORS FEE', 'N', 0);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'XR', 'X-RAY', 'Y', 1), ('E100', 'OR', 'OPERATING ROOM', 'Y', 1);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA, RateB) VALUES
  ('LB', '1001', 'COMPLETE BLOOD COUNT', 'A', 'Y', 250, 260), ('LB', '1002', 'URINALYSIS', 'A', 'Y', 100, 110),
  ('LB', '1003', 'BLOOD TYPING', 'A', 'N', 0, 0),
  ('XR', 'X1', 'CHEST PA', 'A', 'Y', 350, 400), ('XR', 'X2', 'SKULL AP', 'A', 'Y', 500, 520),
  ('XR', 'X3', 'FLUOROSCOPY', 'A', 'N', 900, 950),
  ('OR', '5001', 'MINOR OR FEE', 'A', 'Y', 1000, 1100), ('OR', '5002', 'MAJOR OR FEE', 'A', 'Y', 5000, 5500);
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A');
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, Quantity, Amount,
    RequestDate, UserID, StationID, PatientType, DoctorID) VALUES
  ('900', '5001', 'H100', 'LB', '1002', 3, 100, '2026-12-14 08:00:00', 'N1', 'NS1', 'I', 'D042'),
  ('901', '5001', 'H100', 'XR', 'X1', 7, 10, '2026-12-14 08:10:00', 'N1', 'NS1', 'I', 'D042'),
  ('902', '5001', 'H100', 'OR', '5001', 6, 1000, '2026-12-14 08:20:00', 'N1', 'NS1', 'I', 'D042');
INSERT INTO STATION..TbNurseLogbook (RequestNum, HospNum, idnum, PatientType, itemid, Amount, Quantity, RequestDate,
    RevenueID, DoctorID, UserID) VALUES
  ('900', 'H100', '5001', 'I', '1002', 100, 3, '2026-12-14 08:00:00', 'LB', 'D042', 'N1'),
  ('901', 'H100', '5001', 'I', 'X1', 10, 7, '2026-12-14 08:10:00', 'XR', 'D042', 'N1'),
  ('902', 'H100', '5001', 'I', '5001', 1000, 6, '2026-12-14 08:20:00', 'OR', 'D042', 'N1');
)SQL";

// Keeps no pointer to the window or its controls. Every access goes through frmPostCharges::get(),
// so the driver stays usable when the window is unloaded and opened again between paths.
class PostChargesDriver : public testsupport::EntryWindowDriver {
  public:
    PostChargesDriver() {
        // These must agree with the listing rows in Hospital: the mark true stands on 1003 and X3,
        // which are listed there with FixRate 'N'. X3 has it although it also has listed rates of
        // 900 and 950. The operating-room item 5001 happens to have the same number as the
        // admission.
        items = {{"LB", "1001"}, {"LB", "1002"}, {"LB", "1003", true}, {"XR", "X1"},
                 {"XR", "X2"},   {"XR", "X3", true}, {"OR", "5001"}, {"OR", "5002"}};
        doctor = "D042";
    }
    void open(bool handedOver) override {
        if (handedOver) {
            // Admission, station and doctor are those of requests 900 to 902 in Hospital. The
            // requests lead to the same frmPostCharges window that the other branch shows
            // directly, so the code below serves both.
            frmNursingRequest::get().LoadExam("5001", "NS1", "D042");
        } else {
            frmPostCharges::get().Show();
            // The patient was already set in SetUp; the doctor is typed here, with the carriage
            // return ending the entry as the Enter key would.
            testsupport::type(w().txtDoctorID, "D042\r");
        }
        // Activated before the focus is set: in an inactive window Qt only remembers which widget
        // is to have the focus, and the grid would not have it yet.
        QApplication::setActiveWindow(&w());
        w().grdTable->setFocus();
    }
    void close() override {
        // A path may have closed the window already, so it is unloaded only when still there; the
        // pending deletions are run in either case.
        if (frmPostCharges::loaded())
            frmPostCharges::Unload();
        testsupport::flushDeletes();
    }
    ui::FlexGrid* grid() const override { return w().grdTable; }
    ui::CellEditor* editor() const override { return w().txtEntry; }
    QAbstractButton* deleteButton() const override { return w().cmdDelete; }
    QLineEdit* totalBox() const override { return w().txtGross; }
    QAbstractButton* packagesButton() const override { return w().cmdPackages; }
    std::optional<QStringList> laboratoryQuantities(db::Connection& c) const override {
        return testsupport::LaboratoryQuantities(c);
    }
    bool isOpen() const override { return frmPostCharges::loaded(); }
    // Taken from the window's own entry for the row, not from the text in the grid, which may be
    // rounded. The seeded requests make the difference visible: 100 for 3, 10 for 7 and 1000 for 6
    // have no exact unit price, and 3 x 33.33 gives 99.99 instead of 100. The result is empty for
    // a row without such an amount.
    std::optional<Money> requestedAmount(int row) const override { return w().entryRow(row).requestedAmount(); }
    // The slip's template is not found: the save is told so, as after its commit.
    void clickSave() override { testsupport::click(w().cmdSave); }
    std::vector<testsupport::StoredLine> storedLines(db::Connection& c) const override {
        return testsupport::ChargedLines(c);
    }
    // Read from the table, not from the window. Hospital starts it at 57, so comparing it around a
    // save shows whether the save moved it.
    QString counter(db::Connection& c) const override {
        return c.open("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip", {}).Fields(0).toString();
    }

  private:
    static frmPostCharges& w() { return frmPostCharges::get(); }
};

class PostChargesPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // Listed fixed-rate items have a different RateA and RateB, for example 250 and 260 for
        // item 1001, so the charged price tells which column it came from.
        conn = coretest::hospital(Hospital);
        coretest::signInAs(conn);
        Module1.ClientName = "SLGH";
        coretest::connectEntryComponents();
        frmGenMain::get().SetPatient("H100", "5001", "DELA CRUZ, JUAN", "I");
        report::setProgramFolder(noTemplates.path());
    }
    void TearDown() override {
        // The folder setting is dropped while the temporary folder still exists; the folder itself
        // goes later, with the fixture's members.
        report::setProgramFolder({});
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // Declared first and so destroyed last, after the dialogs and the folder.
    std::shared_ptr<db::Connection> conn;
    // Members are built before SetUp runs, so the scripted dialogs are in place before the first
    // window can ask something.
    testsupport::ScriptedDialogs dialogs;
    QTemporaryDir noTemplates; // the slip is not printed: what is saved is read from the tables
};

} // namespace

TEST_F(PostChargesPaths, WhatTheGridShowsIsWhatSaveCharges) {
    // Building the driver opens nothing; it only lists the items and the doctor. The window
    // appears when open() is called on it.
    PostChargesDriver driver;
    testsupport::RunEntryGridPaths(driver, dialogs, Module1.connection(), 1, testsupport::GridPathCount(1000), true);
}

TEST_F(PostChargesPaths, ALockedCellStaysAsItsRowLeavesItOnEveryPathIntoIt) {
    PostChargesDriver driver;
    testsupport::RunLockedCellPaths(driver, dialogs, Module1.connection());
}

TEST_F(PostChargesPaths, APackagesRowsKeepTheirAmountsWhenAnotherRowIsPriced) {
    PostChargesDriver driver;
    testsupport::RunPackageRowsKeepTheirAmounts(driver, dialogs, Module1.connection());
}

TEST_F(PostChargesPaths, AQuantityIsTheNumberTheRowIsPricedWithInEveryTable) {
    PostChargesDriver driver;
    testsupport::RunQuantityRefusals(driver, dialogs, Module1.connection());
}
