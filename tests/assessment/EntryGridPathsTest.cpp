/*
 * Runs the shared entry-grid checks against the assessment window. The driver translates their
 * generic steps (open, type, delete, save, read back) into this window's controls and its table,
 * and the fixture supplies the database, the scripted dialogs and an empty template folder. Each
 * test builds its own driver and hands it to one shared routine, which does the checking.
 */
#include "EntryFixture.h"

#include "platform/report/ReportSettings.h"
#include "support/EntryGridPaths.h"

#include <QTemporaryDir>

namespace {

using namespace entrytest;

// More items of the cash patient's departments: an x-ray and a laboratory test of their own, and one of
// each priced by hand (no fixed rate).
const char* const Items = R"SQL(
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA) VALUES
  ('XR', 'X2', 'SKULL AP', 'A', 'Y', 180), ('XR', 'X3', 'FLUOROSCOPY', 'A', 'N', 900),
  ('LB', 'L2', 'URINALYSIS', 'A', 'Y', 90), ('LB', 'L3', 'BLOOD TYPING', 'A', 'N', 0);
INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (532, 57);
)SQL";

class AssessmentDriver : public testsupport::EntryWindowDriver {
  public:
    AssessmentDriver() {
        // The third value marks the items without a fixed rate, X3 and L3, and has to agree with
        // their FixRate of N in the rows above.
        items = {{"XR", "X1"}, {"XR", "X2"}, {"XR", "X3", true}, {"LB", "L1"}, {"LB", "L2"}, {"LB", "L3", true}};
        doctor = "D042";
    }
    // The argument is ignored: this window is opened in one way only.
    void open(bool) override {
        frmAssessmentEntry& w = frmAssessmentEntry::get();
        w.Show();
        QApplication::setActiveWindow(&w);
        w.grdTable->setFocus();
    }
    void close() override {
        // A completed save has already closed the window, so it is unloaded only if it is still
        // there.
        if (frmAssessmentEntry::loaded())
            frmAssessmentEntry::Unload();
        testsupport::flushDeletes();
    }
    ui::FlexGrid* grid() const override { return w().grdTable; }
    ui::CellEditor* editor() const override { return w().txtEntry; }
    QAbstractButton* deleteButton() const override { return w().cmdDelete; }
    QLineEdit* totalBox() const override { return w().txtGross; }
    QAbstractButton* packagesButton() const override { return w().cmdPackage; }
    bool isOpen() const override { return frmAssessmentEntry::loaded(); }
    // Goes with storedLines, which leaves the description of each line blank.
    bool storesDescription() const override { return false; }
    // Every row with a department is an assessment line.
    bool written(const QStringList& cells) const override { return !cells.value(colDepartment).isEmpty(); }
    // The slip's template is not found: the save is told so, as after its commit.
    void clickSave() override { testsupport::click(w().cmdSavePrint); }
    std::vector<testsupport::StoredLine> storedLines(db::Connection& c) const override {
        std::vector<testsupport::StoredLine> lines;
        // Sorting by TransNum gives the lines in the order they were written. The column order
        // here must match the indexes 0 to 3 read below.
        const db::Recordset rs = c.open(
            "SELECT RevenueID, ItemID, Quantity, Amount FROM Billing..tbCashAssessment ORDER BY TransNum", {});
        // The quantity is converted to Money just like the amount, so two films X1 at 250 come
        // back as 2 and 500.
        for (const std::vector<db::Value>& r : rs.rows())
            lines.push_back({r[0].toString(), r[1].toString(), QString(), Money::fromDouble(r[2].toDouble()),
                             Money::fromDouble(r[3].toDouble())});
        return lines;
    }
    // The number the next save will take: it starts at 532 and one completed save moves it to 533,
    // while a refused save leaves it alone.
    QString counter(db::Connection& c) const override {
        return c.open("SELECT AssessmentNum FROM Billing..tbAssessmentNum", {}).Fields(0).toString();
    }

  private:
    // Looked up on each call and not kept, because the window is closed and reopened during a run
    // and a stored reference would outlive it.
    static frmAssessmentEntry& w() { return frmAssessmentEntry::get(); }
};

class AssessmentPaths : public EntryWindow {
  protected:
    void SetUp() override {
        EntryWindow::SetUp();
        // Needs the connection and the tables that the base set-up has just made.
        conn->execute(Items, db::Params{});
        report::setProgramFolder(noTemplates.path());
    }
    void TearDown() override {
        // The folder setting is global to the program, so it is cleared before the temporary
        // folder is removed along with the fixture.
        report::setProgramFolder({});
        EntryWindow::TearDown();
    }
    QTemporaryDir noTemplates; // the slip is not printed: what is saved is read from the table
};

} // namespace

TEST_F(AssessmentPaths, WhatTheGridShowsIsWhatTheSaveAssesses) {
    // The driver holds no window, only the item list and the doctor, so creating it opens nothing.
    AssessmentDriver driver;
    testsupport::RunEntryGridPaths(driver, dialogs, Module1.connection(), 1, testsupport::GridPathCount(1000), false);
}

TEST_F(AssessmentPaths, ALockedCellStaysAsItsRowLeavesItOnEveryPathIntoIt) {
    AssessmentDriver driver;
    testsupport::RunLockedCellPaths(driver, dialogs, Module1.connection());
}

TEST_F(AssessmentPaths, APackagesRowsKeepTheirAmountsWhenAnotherRowIsPriced) {
    AssessmentDriver driver;
    testsupport::RunPackageRowsKeepTheirAmounts(driver, dialogs, Module1.connection());
}

TEST_F(AssessmentPaths, AQuantityIsTheNumberTheRowIsPricedWith) {
    AssessmentDriver driver;
    testsupport::RunQuantityRefusals(driver, dialogs, Module1.connection());
}
