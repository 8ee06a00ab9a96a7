/*
 * Drives the package dialog and checks what it writes into the window that opened it, here a
 * TestOpener with a grid and a total. A test hands open() a script that chooses a package, toggles
 * item marks and presses a button while the dialog is modal; the opener is checked once the dialog
 * has closed. Two fields of Module1 take part: AllowShowLabSpecimen decides whether a specimen is
 * asked for, and PackageCode receives the code of the package taken.
 */
#include "charging/TestOpener.h"
#include "charging/ui/frmOPDPackage.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/CoreFixture.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using chargingtest::TestOpener;
using testsupport::ScriptedDialogs;

namespace {

// P01: two laboratory tests (one specimen, two specimens), an x-ray and an unused ultrasound; its listed
// gross is not what its items add up to. P02: ten items. P03: no items. P04: an item without quantity
// and one with a mark that is neither used nor unused.
const QString Packages = R"SQL(
INSERT INTO Build_File..tbCoADmPackage (PackageID, Package, Gross, PackageType) VALUES
  ('P01', 'ANNUAL CHECK-UP', 9999, 18), ('P02', 'TEN TESTS', 1000, 18), ('P03', 'EMPTY PACKAGE', 0, 18),
  ('P04', 'ODD PACKAGE', 50, 18), ('P09', 'NOT FOR CHARGING', 10, 17);
INSERT INTO Build_File..tbCoADmPackageItem (PackageID, ItemID, RevenueID, Description, Quantity, Amount, LocationID, Mark, SpecimenID, LabSectionID) VALUES
  ('P01', '1001', 'LB', 'COMPLETE BLOOD COUNT', 3, 1500, NULL, '1', NULL, NULL),
  ('P01', '1002', 'LB', ' LIPID PROFILE ', 3, 100, NULL, '1', NULL, NULL),
  ('P01', '2001', 'XR', 'CHEST PA', 2, 1, '20', '1', 'S9', 'X1'),
  ('P01', '3001', 'US', 'WHOLE ABDOMEN', 1, 800, NULL, '2', NULL, NULL),
  ('P02', 'A01', 'MS', 'ITEM 1', 1, 10, NULL, '1', NULL, NULL), ('P02', 'A02', 'MS', 'ITEM 2', 1, 10, NULL, '1', NULL, NULL),
  ('P02', 'A03', 'MS', 'ITEM 3', 1, 10, NULL, '1', NULL, NULL), ('P02', 'A04', 'MS', 'ITEM 4', 1, 10, NULL, '1', NULL, NULL),
  ('P02', 'A05', 'MS', 'ITEM 5', 1, 10, NULL, '1', NULL, NULL), ('P02', 'A06', 'MS', 'ITEM 6', 1, 10, NULL, '1', NULL, NULL),
  ('P02', 'A07', 'MS', 'ITEM 7', 1, 10, NULL, '1', NULL, NULL), ('P02', 'A08', 'MS', 'ITEM 8', 1, 10, NULL, '1', NULL, NULL),
  ('P02', 'A09', 'MS', 'ITEM 9', 1, 10, NULL, '1', NULL, NULL), ('P02', 'A10', 'MS', 'ITEM 10', 1, 10, NULL, '1', NULL, NULL),
  ('P04', 'B01', 'MS', 'GAUZE', 0, 50, NULL, '1', NULL, NULL), ('P04', 'B02', 'MS', 'TAPE', 1, 5, NULL, 'X', NULL, NULL);
INSERT INTO Build_File..tbcoLabExam (LabExamID, LabExam, LabSectionID) VALUES ('1001', 'CBC', '1'), ('1002', 'LIPID', ' 2 ');
INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('01', 'BLOOD'), ('02', 'SERUM'), ('03', 'PLASMA');
INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES ('1001', '01'), ('1002', '02'), ('1002', '03');
)SQL";

// The scripted dialogs are built before the constructor's body and destroyed after the
// destructor's, so they are in place both at sign-in and while the windows are closed.
struct PackageDialogTest : ::testing::Test {
    PackageDialogTest() {
        coretest::signInAs(coretest::hospital(Packages));
        // Lets the dialog look up laboratory specimens. A test that wants it off clears it before
        // calling open().
        Module1.AllowShowLabSpecimen = true;
    }
    ~PackageDialogTest() override { coretest::closeEverything(); }

    // Opens the dialog for the opener as the entry windows do; `drive` acts on it.
    void open(TestOpener& opener, const QString& type, std::function<void(frmOPDPackage&)> drive) {
        // Registered before Show, which doesn't return until the dialog is closed. The script
        // therefore has to end by closing it, and may safely refer to the test's local variables.
        dialogs.onModal([drive](QWidget* w) { drive(*qobject_cast<frmOPDPackage*>(w)); });
        frmOPDPackage& d = frmOPDPackage::get();
        d.Opener = &opener;
        d.ChargesType = type;
        d.Show(ui::vbModal);
    }
    // Row 0 is the heading and column 1 holds the code. A code that isn't listed clicks nothing
    // and raises no failure, so the choice shows only in the checks that follow.
    static void choose(frmOPDPackage& d, const QString& code) {
        for (int r = 1; r < d.mshflexPackage->Rows(); ++r)
            if (d.mshflexPackage->TextMatrix(r, 1) == code) testsupport::clickCell(d.mshflexPackage, r, 2);
    }
    // Column 8 holds the mark: "1" for used, "2" for unused. The marks come in the order of the
    // grid, which isn't that of the seeded rows.
    static QStringList marks(frmOPDPackage& d) {
        QStringList m;
        for (int r = 1; r < d.mshflexPackageItems->Rows(); ++r)
            m << d.mshflexPackageItems->TextMatrix(r, 8);
        return m;
    }
    // The specimen picker, shown for an examination with several specimens: picks its second row.
    void pickSecondSpecimen() {
        dialogs.onModal([](QWidget* w) {
            auto* picker = qobject_cast<frmSpecimenEntry*>(w);
            // For examination 1002 this row gives specimen 02, as the charge rows expect.
            testsupport::dblClickCell(picker->grdSpecimen, 1, 1);
            testsupport::click(picker->cmdEnter);
        });
    }
    ScriptedDialogs dialogs;
};

TEST_F(PackageDialogTest, AcceptAddsTheUsedItemsToTheChargeWindow) {
    TestOpener charge(18);
    QString info, gross;
    QStringList listed;
    open(charge, "Post Charges", [&](frmOPDPackage& d) {
        // Nothing is chosen yet, so there is nothing to accept.
        EXPECT_FALSE(d.cmdOption[1]->isEnabled());
        for (int r = 1; r < d.mshflexPackage->Rows(); ++r)
            listed << d.mshflexPackage->TextMatrix(r, 1);
        pickSecondSpecimen();
        choose(d, "P01");
        info = d.lblInfo[1]->text();
        gross = d.lblInfo[2]->text();
        // The chosen package is drawn red and underlined, the others not.
        d.mshflexPackage->setRow(1);
        // The Cell properties tell of the grid's current cell, so row and column are set before
        // reading them. The column stays at 2 for the next package.
        d.mshflexPackage->setCol(2);
        EXPECT_EQ(d.mshflexPackage->CellForeColor(), ui::vbRed);
        EXPECT_TRUE(d.mshflexPackage->CellFontUnderline());
        d.mshflexPackage->setRow(2);
        EXPECT_FALSE(d.mshflexPackage->CellFontUnderline());
        // The unused ultrasound stands in row 3, ahead of the x-ray, though it was seeded last.
        // Being left out on accepting, it makes the x-ray row 3 of the charges.
        EXPECT_EQ(marks(d), (QStringList{"1", "1", "2", "1"}));
        d.mshflexPackageItems->setRow(3);
        d.mshflexPackageItems->setCol(1);
        EXPECT_FALSE(d.mshflexPackageItems->CellPicture().isNull()); // "Crossed"
        testsupport::click(d.cmdOption[1]);
    });
    EXPECT_EQ(listed, (QStringList{"P01", "P03", "P04", "P02"})); // by name; only the packages of kind 18
    EXPECT_EQ(info, "ANNUAL CHECK-UP");
    EXPECT_EQ(gross, "Gross: 9999");

    // The heading and three used items. The opener's empty first row is filled, not skipped.
    ASSERT_EQ(charge.grdTable->Rows(), 4);
    // Column 4 is the unit price, worked out as amount over quantity: 1500 / 3 = 500. The amount
    // in column 6 is the package's own and isn't computed back from it. Examination 1001 has a
    // single specimen, 01, which is taken without asking.
    EXPECT_EQ(charge.row(1), (QStringList{" 1", "LB", "1001", "COMPLETE BLOOD COUNT", "500", "3", "1500", "", "", "", "",
                                          "N", "01", "1", "", "P01", "", ""}));
    // 100 / 3 is written out as 33.3333333333333, and the amount stays 100. The blanks around the
    // stored description and around section ' 2 ' are gone.
    EXPECT_EQ(charge.row(2), (QStringList{" 2", "LB", "1002", "LIPID PROFILE", "33.3333333333333", "3", "100", "", "",
                                          "", "", "N", "02", "2", "", "P01", "", ""}));
    // An item outside the laboratory keeps the location, specimen and section of the item list;
    // the location goes into columns 7 and 10. The price 1 / 2 is written ".5", without a leading
    // zero.
    EXPECT_EQ(charge.row(3), (QStringList{" 3", "XR", "2001", "CHEST PA", ".5", "2", "1", "20", "", "", "20", "N", "S9",
                                          "X1", "", "P01", "", ""}));
    // The total is that of the rows, not the package's listed gross.
    EXPECT_EQ(charge.txtGross->text(), "1,601.00");
    EXPECT_EQ(Module1.PackageCode, "P01");
    EXPECT_FALSE(frmOPDPackage::loaded());
}

TEST_F(PackageDialogTest, TheAssessmentLayoutAppendsBelowFilledRows) {
    TestOpener assessment(14);
    // Row 1 is filled by hand, so the package may not start there. Rows are added after the last
    // one, even when that one is empty: heading, two rows and three items make 6.
    assessment.grdTable->setTextMatrix(1, 1, "XR");
    assessment.grdTable->setTextMatrix(1, 6, "250.00");
    assessment.grdTable->AddItem(" 2"); // an empty last row stays where it is
    Module1.AllowShowLabSpecimen = false;
    open(assessment, "Assessment", [&](frmOPDPackage& d) {
        choose(d, "P01");
        testsupport::click(d.cmdOption[1]);
    });
    ASSERT_EQ(assessment.grdTable->Rows(), 6);
    EXPECT_EQ(assessment.row(2), (QStringList{" 2", "", "", "", "", "", "", "", "", "", "", "", "", ""}));
    // Only columns 0 to 6 and the specimen are written; without the specimen setting the item list's
    // own specimen and section stand.
    EXPECT_EQ(assessment.row(3), (QStringList{" 3", "LB", "1001", "COMPLETE BLOOD COUNT", "500", "3", "1500", "", "", "",
                                              "", "", "", ""}));
    EXPECT_EQ(assessment.row(5), (QStringList{" 5", "XR", "2001", "CHEST PA", ".5", "2", "1", "", "", "", "", "", "S9",
                                              ""}));
    // The total covers the row that was there before as well: 250 + 1500 + 100 + 1 = 1851.
    EXPECT_EQ(assessment.txtGross->text(), "1,851.00");
    // The one entry is the package dialog itself, since modal windows are recorded along with
    // message boxes.
    EXPECT_EQ(dialogs.messages().size(), 1u); // no specimen picker
}

TEST_F(PackageDialogTest, TenItemsMakeTenRows) {
    TestOpener receivable(16);
    open(receivable, "Assessment", [&](frmOPDPackage& d) {
        choose(d, "P02");
        testsupport::click(d.cmdOption[1]);
    });
    // Ten items and the heading. The total of 10 x 10 = 100.00 again comes from the rows, not from
    // the listed gross of 1000.
    EXPECT_EQ(receivable.grdTable->Rows(), 11);
    EXPECT_EQ(receivable.grdTable->TextMatrix(10, 2), "A10");
    EXPECT_EQ(receivable.txtGross->text(), "100.00");
}

TEST_F(PackageDialogTest, MarksAreToggledAndAnAllUnusedPackageIsRefused) {
    TestOpener charge(18);
    open(charge, "Post Charges", [&](frmOPDPackage& d) {
        pickSecondSpecimen();
        choose(d, "P01");
        // A click on an item flips its mark between "1" and "2", and the item's text turns red
        // when it is unused.
        testsupport::clickCell(d.mshflexPackageItems, 1, 4);
        EXPECT_EQ(marks(d), (QStringList{"2", "1", "2", "1"}));
        // The click has made row 1 current, so only the column is set.
        d.mshflexPackageItems->setCol(3);
        EXPECT_EQ(d.mshflexPackageItems->CellForeColor(), ui::vbRed);
        testsupport::clickCell(d.mshflexPackageItems, 1, 4);
        EXPECT_EQ(marks(d), (QStringList{"1", "1", "2", "1"}));
        // Rows 1, 2 and 4 are switched off; row 3 was unused from the start. With all four marked
        // "2" the dialog refuses to accept.
        testsupport::clickCell(d.mshflexPackageItems, 1, 4);
        testsupport::clickCell(d.mshflexPackageItems, 2, 4);
        testsupport::clickCell(d.mshflexPackageItems, 4, 4);
        testsupport::click(d.cmdOption[1]);
        EXPECT_TRUE(d.isVisible()); // stays open, marks as they are
        EXPECT_EQ(marks(d), (QStringList{"2", "2", "2", "2"}));

        // Another package: its items and marks come fresh from the database.
        choose(d, "P03");
        // P03 has no items, so accepting is disabled again although a package is chosen.
        EXPECT_FALSE(d.cmdOption[1]->isEnabled());
        EXPECT_FALSE(d.mshflexPackageItems->isEnabled());
        pickSecondSpecimen();
        choose(d, "P01");
        EXPECT_EQ(marks(d), (QStringList{"1", "1", "2", "1"}));
        testsupport::click(d.imgLegend[2]); // a legend picture closes without writing
    });
    EXPECT_EQ(dialogs.prompts(), QStringList{"Please select Package Items!"});
    for (const auto& m : dialogs.messages()) {
        // The list also holds the dialog and the specimen pickers, which have no icon or title to
        // compare here.
        if (m.kind != ScriptedDialogs::Kind::Message) continue;
        EXPECT_EQ(m.icon, ui::vbCritical);
        EXPECT_EQ(m.title, "Message");
    }
    // An untouched opener has the heading and one empty row: neither the refusal nor the closing
    // wrote anything.
    EXPECT_EQ(charge.grdTable->Rows(), 2);
    EXPECT_EQ(charge.grdTable->TextMatrix(1, 1), "");
    EXPECT_EQ(Module1.PackageCode, "");
}

TEST_F(PackageDialogTest, AnItemWithoutQuantityIsRefusedAndOddMarksAreNeitherUsedNorUnused) {
    TestOpener charge(18);
    // A total set beforehand shows whether the dialog recalculates it when it writes no row.
    charge.txtGross->setText("7.00");
    open(charge, "Post Charges", [&](frmOPDPackage& d) {
        choose(d, "P04");
        d.mshflexPackageItems->setRow(2);
        d.mshflexPackageItems->setCol(1);
        EXPECT_TRUE(d.mshflexPackageItems->CellPicture().isNull()); // mark "X": no picture
        // Gauze is marked as used with quantity 0, and 50 / 0 gives no unit price. The dialog
        // names the item and stays open.
        testsupport::click(d.cmdOption[1]);
        EXPECT_TRUE(d.isVisible());
        // Gauze not used: nothing carries the mark "1" any more, yet not everything is unused.
        testsupport::clickCell(d.mshflexPackageItems, 1, 4);
        // The marks are now "2" and "X". Not all are "2", so the refusal for an unused package
        // doesn't apply, and none is "1", so the dialog closes without adding a row.
        testsupport::click(d.cmdOption[1]);
    });
    EXPECT_EQ(dialogs.prompts(), QStringList{"The package item \"GAUZE\" has no quantity."});
    EXPECT_EQ(charge.grdTable->Rows(), 2);
    EXPECT_EQ(charge.grdTable->TextMatrix(1, 1), "");
    EXPECT_EQ(charge.txtGross->text(), "7.00");
    EXPECT_EQ(Module1.PackageCode, ""); // no row written, so no package taken

    // An odd mark becomes "used" on its first click.
    open(charge, "Post Charges", [&](frmOPDPackage& d) {
        choose(d, "P04");
        testsupport::clickCell(d.mshflexPackageItems, 2, 4);
        // Gauze is "1" again: the mark switched off in the first opening wasn't stored with the
        // package.
        EXPECT_EQ(marks(d), (QStringList{"1", "1"}));
        testsupport::click(d.cmdOption[0]);
    });
}

// Written without the fixture because it needs a hospital that has no packages, so it signs in and
// closes the windows itself.
TEST(PackageDialog, WithoutPackagesOnlyClosingIsPossible) {
    coretest::signInAs(coretest::hospital());
    ScriptedDialogs dialogs;
    TestOpener charge(18);
    dialogs.onModal([](QWidget* w) {
        auto* d = qobject_cast<frmOPDPackage*>(w);
        EXPECT_FALSE(d->mshflexPackage->isEnabled());
        EXPECT_FALSE(d->cmdOption[1]->isEnabled());
        EXPECT_EQ(d->imgLegend[0]->toolTip(), "Exit");
        testsupport::click(d->imgLegend[0]);
    });
    frmOPDPackage& d = frmOPDPackage::get();
    d.Opener = &charge;
    d.Show(ui::vbModal);
    // The information box comes first and the dialog second, the latter recorded under its
    // caption. The count is asserted because the entries are read by index below.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].prompt, "There is no Package Build in Buildfile Program..");
    EXPECT_EQ(dialogs.messages()[0].icon, ui::vbInformation);
    EXPECT_EQ(dialogs.messages()[0].title, "Information");
    EXPECT_EQ(dialogs.messages()[1].prompt, "GENERIC PACKAGE");
    EXPECT_FALSE(frmOPDPackage::loaded());
    coretest::closeEverything();
}

} // namespace
