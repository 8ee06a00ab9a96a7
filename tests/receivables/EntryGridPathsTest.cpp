/*
 * Runs the shared entry-grid checks of testsupport against the receivable entry window. The
 * fixture builds a hospital database and signs in, then each test hands a driver, the scripted
 * dialogs and Module1's connection to one Run function. The driver gives that function the
 * window's controls to work with, and reads what a save stored from the tables through the
 * connection passed in, so the grid can be compared with the database.
 */
#include "ReceivablesFixture.h"

#include "core/Module1.h"
#include "platform/report/ReportSettings.h"
#include "receivables/ui/frmReceivableEntry.h"
#include "support/Drive.h"
#include "support/EntryGridPaths.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The counters of a save, and more items of the admission's departments: one of each priced by hand (no
// fixed rate) and a second x-ray.
const QString Extra = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (isForBIR) VALUES (0);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (1532);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, FixRate, RateA, RateB) VALUES
 ('XR', '2002', 'SKULL AP', 'Y', 500, 520), ('XR', '2003', 'FLUOROSCOPY', 'N', 900, 950),
 ('LB', '1003', 'BLOOD TYPING', 'N', 0, 0);
)SQL";

class ReceivableDriver : public testsupport::EntryWindowDriver {
  public:
    ReceivableDriver() {
        // The third value is set for 1003 and 2003, the two items that Extra inserts with FixRate
        // 'N'; keep the two lists in step.
        items = {{"LB", "1001"}, {"LB", "1002"}, {"LB", "1003", true},
                 {"XR", "2001"}, {"XR", "2002"}, {"XR", "2003", true}};
        doctor = "D01";
    }
    // The argument is ignored: the same admission is opened either way. The doctor's code is typed
    // in lower case and ended with a carriage return, while the doctor field holds it as D01.
    void open(bool) override {
        frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
        testsupport::type(w.txtDoctorID, "d01\r");
        w.txtEntry->place();
    }
    // The window may already be gone, so it is unloaded only when loaded; pending deletes are
    // flushed in both cases.
    void close() override {
        if (frmReceivableEntry::loaded())
            frmReceivableEntry::Unload();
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
    bool isOpen() const override { return frmReceivableEntry::loaded(); }
    // The slip's template is not found: the save is told so, as after its commit.
    void clickSave() override { testsupport::click(w().cmdSave); }
    std::vector<testsupport::StoredLine> storedLines(db::Connection& c) const override {
        return testsupport::ChargedLines(c);
    }
    // Read from the table, not the window; Extra starts this counter at 1532.
    QString counter(db::Connection& c) const override {
        return c.open("SELECT ChargeSlip FROM Clinical_Area..tbGenericChargeslip", {}).Fields(0).toString();
    }

  private:
    // Looked up afresh on each call, so no reference to a window outlives a close and reopen.
    static frmReceivableEntry& w() { return frmReceivableEntry::get(); }
};

class ReceivablePaths : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(rcvtest::PatientsSql + rcvtest::ItemsSql + Extra);
        coretest::signInAs(conn);
        rcvtest::createComponents();
        report::setProgramFolder(noTemplates.path());
    }
    // The folder setting is cleared here because noTemplates, a member, deletes its directory only
    // after TearDown has run.
    void TearDown() override {
        report::setProgramFolder({});
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> conn;
    QTemporaryDir noTemplates; // the slip is not printed: what is saved is read from the tables
};

} // namespace

TEST_F(ReceivablePaths, WhatTheGridShowsIsWhatSavePosts) {
    ReceivableDriver driver;
    testsupport::RunEntryGridPaths(driver, dialogs, Module1.connection(), 1, testsupport::GridPathCount(1000), false);
}

TEST_F(ReceivablePaths, ALockedCellStaysAsItsRowLeavesItOnEveryPathIntoIt) {
    ReceivableDriver driver;
    testsupport::RunLockedCellPaths(driver, dialogs, Module1.connection());
}

TEST_F(ReceivablePaths, APackagesRowsKeepTheirAmountsWhenAnotherRowIsPriced) {
    ReceivableDriver driver;
    testsupport::RunPackageRowsKeepTheirAmounts(driver, dialogs, Module1.connection());
}

TEST_F(ReceivablePaths, AQuantityIsTheNumberTheRowIsPricedWithInEveryTable) {
    ReceivableDriver driver;
    testsupport::RunQuantityRefusals(driver, dialogs, Module1.connection());
}
