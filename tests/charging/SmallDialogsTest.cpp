/*
 * Plays a user at the small modal dialogs of charging, over a freshly seeded database. A test
 * first queues a handler with dialogs.onModal, then calls Show(ui::vbModal); the handler clicks
 * and types while the window is open, and the test checks the outcome after Show returns. Picks
 * come back by different routes: through Module1 for specimens, through the opener's boxes for
 * discount types, and through static members for doctors' fees. Inputs such as the examination,
 * the opener or the doctor have to be set before the window is shown.
 */
#include "charging/TestOpener.h"
#include "charging/ui/frmChargeSlipNo.h"
#include "charging/ui/frmDiscountType.h"
#include "charging/ui/frmDoctorsFee.h"
#include "charging/ui/frmSpecimenEntry.h"
#include "core/CoreFixture.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using chargingtest::TestOpener;
using testsupport::ScriptedDialogs;

namespace {

// The rows are chosen for their edges. Examination 1001 has one specimen, 1011 has three, and 1050
// points to code 09, which the specimen table lacks. LB and CM must stay out of the discount list:
// LB is a debit and CM, though a credit, is not in group D. Fees with Status 0 are inactive, so
// D02 has none to offer.
const QString MasterFiles = R"SQL(
INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('01', 'BLOOD'), ('02', 'URINE'), ('03', 'STOOL'), ('04', 'SPUTUM');
INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES
  ('1001', '01'), ('1011', '02'), ('1011', '03'), ('1011', '04'), ('1050', '09');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, DRCR, LGRP) VALUES
  ('SC', 'SENIOR CITIZEN DISCOUNT', 'C', 'D'), ('PW', '  PWD DISCOUNT', 'C', 'D'), ('EM', 'EMPLOYEE DISCOUNT', 'C', 'D'),
  ('XX', 'senior staff discount', 'C', 'D'), ('LB', 'LABORATORY', 'D', 'R'), ('CM', 'CREDIT MEMO', 'C', 'R');
INSERT INTO Build_File..tbCoDoctorBill (DoctorID, Description, Amount, Status) VALUES
  ('D01', 'READING FEE', 1000, 1), ('D01', 'CONSULTATION', 500, 1), ('D01', 'OLD FEE', 300, 0), ('D02', 'RETIRED', 800, 0);
)SQL";

struct SmallDialogsTest : ::testing::Test {
    SmallDialogsTest() { coretest::signInAs(coretest::hospital(MasterFiles)); }
    // The destructor body runs before the members are destroyed, so dialogs still exists while the
    // remaining windows are closed.
    ~SmallDialogsTest() override { coretest::closeEverything(); }
    ScriptedDialogs dialogs;
};

// --- Specimen picker ----------------------------------------------------------------------------------

// What the callers do: load the examination's specimens, and show the picker when there are several.
void settleSpecimen(const QString& exam) {
    frmSpecimenEntry& f = frmSpecimenEntry::get();
    // The examination is set before LoadData, which loads the specimens for it. With one specimen
    // or none, LoadData alone settles Module1.ChargeSpecimenID and no window is shown.
    f.ItemID = exam;
    f.LoadData();
    if (f.Morethan1()) f.Show(ui::vbModal);
}

TEST_F(SmallDialogsTest, OneSpecimenIsTakenAndNoneLeavesTheChoiceEmpty) {
    settleSpecimen("1001");
    EXPECT_EQ(Module1.ChargeSpecimenID, "01");
    EXPECT_EQ(frmSpecimenEntry::get().txtSpecimen->text(), "BLOOD");
    EXPECT_FALSE(frmSpecimenEntry::get().Morethan1());
    // The form is still loaded from the first call, so this also proves that the old "01" and
    // "BLOOD" are cleared.
    settleSpecimen("1099"); // none, after an examination that had one
    EXPECT_EQ(Module1.ChargeSpecimenID, "");
    EXPECT_EQ(frmSpecimenEntry::get().txtSpecimen->text(), "");
    settleSpecimen("1050"); // a specimen missing from the specimen file shows its code
    EXPECT_EQ(Module1.ChargeSpecimenID, "09");
    EXPECT_EQ(frmSpecimenEntry::get().txtSpecimen->text(), "09");
    // Module1 carries the bare code 09 here while the form's own SpecimenID() is empty, so the two
    // can't be used in place of each other.
    EXPECT_EQ(frmSpecimenEntry::get().SpecimenID(), "");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(SmallDialogsTest, SeveralSpecimensArePickedFromTheListByName) {
    QStringList names;
    dialogs.onModal([&](QWidget* w) {
        auto* f = qobject_cast<frmSpecimenEntry*>(w);
        EXPECT_EQ(f->windowTitle(), "Specimen Entry");
        EXPECT_TRUE(f->grdSpecimen->isVisible());
        // This grid has no heading row: data starts at row 0, unlike the discount and fee grids,
        // where it starts at row 1.
        for (int r = 0; r < f->grdSpecimen->Rows(); ++r)
            names << f->grdSpecimen->TextMatrix(r, 1);
        // The list is sorted by name, so row 1 is STOOL, code 03, although 03 is neither the first
        // nor the last code stored.
        testsupport::dblClickCell(f->grdSpecimen, 1, 1);
        EXPECT_FALSE(f->grdSpecimen->isVisible());
        EXPECT_EQ(f->txtSpecimen->text(), "STOOL");
        // "..." with a name in the box does nothing; emptying the box opens the list on its first row.
        testsupport::click(f->cmdSearch);
        EXPECT_FALSE(f->grdSpecimen->isVisible());
        f->txtSpecimen->clear();
        EXPECT_TRUE(f->grdSpecimen->isVisible());
        EXPECT_EQ(f->grdSpecimen->Row(), 0);
        // The box is empty and the list open at this point, yet Enter keeps the earlier pick: 03
        // is still expected after Show returns.
        testsupport::click(f->cmdEnter); // no second choice: the first one stays
    });
    settleSpecimen("1011");
    EXPECT_EQ(names, (QStringList{"SPUTUM", "STOOL", "URINE"}));
    EXPECT_EQ(Module1.ChargeSpecimenID, "03");
    EXPECT_FALSE(frmSpecimenEntry::loaded());

    // Enter without a choice leaves it empty.
    dialogs.onModal([](QWidget* w) { testsupport::click(qobject_cast<frmSpecimenEntry*>(w)->cmdEnter); });
    // Module1 still holds 03 from the first run, so the empty result shows that an old choice
    // doesn't carry over to a new showing.
    settleSpecimen("1011");
    EXPECT_EQ(Module1.ChargeSpecimenID, "");
}

// --- Discount type ------------------------------------------------------------------------------------

void openDiscountType(TestOpener& opener, const QString& itemName) {
    frmDiscountType& f = frmDiscountType::get();
    // The window keeps a pointer to the opener, so the opener must outlive the modal Show; the
    // tests hold it in a local variable.
    f.Opener = &opener;
    f.setItemName(itemName);
    f.Show(ui::vbModal);
}

TEST_F(SmallDialogsTest, TheDiscountTypeIsFoundByTheBeginningOfItsDescription) {
    TestOpener charge(18);
    // The name is matched by case from the start of the description. "Senior" therefore fits
    // neither "SENIOR CITIZEN DISCOUNT" nor "senior staff discount", and the first data row, PW,
    // remains current.
    struct Case {
        const char* itemName;
        const char* current; // the code of the current row
    } cases[] = {
        {"  EMP  ", "EM"},    // trimmed before the search
        {"SENIOR", "SC"},
        {"Senior", "PW"},     // letter case counts: no match, the first row stays current
        {"", "PW"},
        {"DISCOUNT", "PW"},   // descriptions are compared from their beginning only
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.itemName);
        QString current, header;
        QStringList codes;
        dialogs.onModal([&](QWidget* w) {
            auto* f = qobject_cast<frmDiscountType*>(w);
            // The values are copied out before close(), because the checks run after Show has
            // returned. Row 0 is the heading, so the codes are gathered from row 1.
            current = f->grdDiscount->TextMatrix(f->grdDiscount->Row(), 0);
            header = f->grdDiscount->TextMatrix(0, 0);
            for (int r = 1; r < f->grdDiscount->Rows(); ++r)
                codes << f->grdDiscount->TextMatrix(r, 0);
            w->close();
        });
        openDiscountType(charge, k.itemName);
        EXPECT_EQ(current, k.current);
        EXPECT_EQ(header, "Code ");
        // By description as stored (a leading blank sorts first); only the credit discounts.
        EXPECT_EQ(codes, (QStringList{"PW", "EM", "SC", "XX"}));
    }
    EXPECT_EQ(charge.txtDiscType->text(), ""); // closing writes nothing
}

TEST_F(SmallDialogsTest, TypingSearchesAndADoubleClickFillsTheOpenersBoxes) {
    // Two openers exist, but only receivable is handed to the dialog. The "KEEP" in the other one
    // would reveal a write to the wrong window.
    TestOpener charge(18), receivable(16);
    charge.txtDiscType->setText("KEEP");
    dialogs.onModal([&](QWidget* w) {
        auto* f = qobject_cast<frmDiscountType*>(w);
        f->txtSearch->clear();
        testsupport::type(f->txtSearch, "pw"); // typed letters become capitals
        EXPECT_EQ(f->txtSearch->text(), "PW");
        EXPECT_EQ(f->grdDiscount->Row(), 1);
        f->txtSearch->clear();
        testsupport::type(f->txtSearch, "sen");
        // "SEN" moves to row 3, as the order is PW, EM, SC, XX. The lower-case XX row doesn't
        // match the capitals.
        EXPECT_EQ(f->grdDiscount->TextMatrix(f->grdDiscount->Row(), 0), "SC");
        // Three backspaces remove exactly the three letters typed above.
        testsupport::type(f->txtSearch, "\b\b\b"); // emptied: row 1 again
        EXPECT_EQ(f->grdDiscount->Row(), 1);
        testsupport::dblClickCell(f->grdDiscount, 3, 1);
    });
    openDiscountType(receivable, "x");
    EXPECT_EQ(receivable.txtDiscType->text(), "SC");
    EXPECT_EQ(receivable.txtDiscTypeDesc->text(), "SENIOR CITIZEN DISCOUNT");
    EXPECT_EQ(charge.txtDiscType->text(), "KEEP");
    EXPECT_FALSE(frmDiscountType::loaded());
}

// Enter on a row of either list picks it as a double-click does.
TEST_F(SmallDialogsTest, EnterOnARowPicksItAsADoubleClickDoes) {
    dialogs.onModal([](QWidget* w) {
        auto* f = qobject_cast<frmSpecimenEntry*>(w);
        f->grdSpecimen->setRow(1);
        // Enter on the specimen list only takes the row and hides the list; the window stays open
        // until cmdEnter is clicked.
        testsupport::pressEnter(f->grdSpecimen);
        EXPECT_EQ(f->txtSpecimen->text(), "STOOL");
        EXPECT_FALSE(f->grdSpecimen->isVisible());
        testsupport::click(f->cmdEnter);
    });
    settleSpecimen("1011");
    EXPECT_EQ(Module1.ChargeSpecimenID, "03");

    TestOpener receivable(16);
    dialogs.onModal([](QWidget* w) {
        auto* f = qobject_cast<frmDiscountType*>(w);
        f->grdDiscount->setRow(3);
        // Here Enter on the row both picks and closes, so no button click follows.
        testsupport::pressEnter(f->grdDiscount);
    });
    openDiscountType(receivable, "x");
    EXPECT_EQ(receivable.txtDiscType->text(), "SC");
    EXPECT_FALSE(frmDiscountType::loaded());
}

// --- Slip number --------------------------------------------------------------------------------------

TEST_F(SmallDialogsTest, TheSlipNumberIsShownLargeAndClosesWithEnterEscOrOK) {
    const std::function<void(frmChargeSlipNo&)> ways[] = {
        [](frmChargeSlipNo& f) { testsupport::pressEnter(&f); },
        [](frmChargeSlipNo& f) { testsupport::pressEsc(&f); },
        [](frmChargeSlipNo& f) { testsupport::click(f.cmdOK); },
    };
    for (const auto& close : ways) {
        QString shown;
        QFont font;
        dialogs.onModal([&](QWidget* w) {
            auto* f = qobject_cast<frmChargeSlipNo*>(w);
            // Text and font are copied first, since the window is already unloaded when close
            // returns and f must not be used after that.
            shown = f->lblChargeSlip->text();
            font = f->lblChargeSlip->font();
            EXPECT_EQ(f->cmdOK->text(), "&OK");
            close(*f);
            EXPECT_FALSE(frmChargeSlipNo::loaded());
        });
        frmChargeSlipNo& f = frmChargeSlipNo::get();
        f.setChargeSlip("GC000123");
        f.Show(ui::vbModal);
        EXPECT_EQ(shown, "GC000123");
        EXPECT_EQ(font.pointSizeF(), 60);
    }
    // Three ways of closing, one showing each, leave three recorded entries.
    EXPECT_EQ(dialogs.messages().size(), 3u);
}

// --- Doctors' fees ------------------------------------------------------------------------------------

TEST_F(SmallDialogsTest, ADoctorsFeeIsPickedByDoubleClickOrEnter) {
    // The blanks around the code are deliberate input: the fees of D01 must still be found.
    frmDoctorsFee::DoctorCode = " D01 ";
    frmDoctorsFee::DoctorName = "SANTOS, JUAN";
    // The pick is static and outlives both window and test, so it is reset before use.
    frmDoctorsFee::SelectedDoctorFee = Money();
    EXPECT_TRUE(frmDoctorsFee::SearchRecord());
    QString heading;
    std::vector<QStringList> rows;
    dialogs.onModal([&](QWidget* w) {
        auto* f = qobject_cast<frmDoctorsFee*>(w);
        heading = f->lblDoctor->text();
        rows = testsupport::gridRows(f->mshFlexDoctorsFee);
        testsupport::dblClickCell(f->mshFlexDoctorsFee, 2, 1);
    });
    frmDoctorsFee::get().Show(ui::vbModal);
    EXPECT_EQ(heading, "List of Professional Fees of SANTOS, JUAN");
    // Three rows are the heading and two active fees. OLD FEE is left out, and CONSULTATION comes
    // before READING FEE by description although it was inserted later.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (QStringList{"", "CONSULTATION", "500"}));
    EXPECT_EQ(rows[2], (QStringList{"", "READING FEE", "1000"}));
    EXPECT_EQ(frmDoctorsFee::SelectedDoctorFee, Money::parse("1000"));
    EXPECT_FALSE(frmDoctorsFee::loaded());

    dialogs.onModal([](QWidget* w) { testsupport::pressEnter(qobject_cast<frmDoctorsFee*>(w)->mshFlexDoctorsFee); });
    // SearchRecord isn't called again: the doctor is held in static members, so the newly loaded
    // window lists the same fees with row 1, 500, current.
    frmDoctorsFee::get().Show(ui::vbModal);
    EXPECT_EQ(frmDoctorsFee::SelectedDoctorFee, Money::parse("500")); // the current (first) row

    // Esc leaves without a pick; the earlier pick stays readable.
    dialogs.onModal([](QWidget* w) { testsupport::pressEsc(qobject_cast<frmDoctorsFee*>(w)->mshFlexDoctorsFee); });
    frmDoctorsFee::get().Show(ui::vbModal);
    EXPECT_EQ(frmDoctorsFee::SelectedDoctorFee, Money::parse("500"));
    EXPECT_FALSE(frmDoctorsFee::loaded());
}

TEST_F(SmallDialogsTest, ADoctorWithoutActiveFeesCanStillBeLeft) {
    frmDoctorsFee::DoctorCode = "D02";
    frmDoctorsFee::DoctorName = "CRUZ, MARIA";
    frmDoctorsFee::SelectedDoctorFee = Money();
    EXPECT_FALSE(frmDoctorsFee::SearchRecord());
    dialogs.onModal([](QWidget* w) {
        auto* f = qobject_cast<frmDoctorsFee*>(w);
        EXPECT_FALSE(f->mshFlexDoctorsFee->isEnabled());
        // The heading and one blank row remain even with nothing to list. As the grid is disabled,
        // Esc is sent to the form itself.
        EXPECT_EQ(f->mshFlexDoctorsFee->Rows(), 2);
        EXPECT_EQ(f->mshFlexDoctorsFee->TextMatrix(1, 1), "");
        testsupport::pressEsc(f);
    });
    frmDoctorsFee::get().Show(ui::vbModal);
    EXPECT_FALSE(frmDoctorsFee::loaded());
    // Leaving an empty list must not produce a fee, so the reset value is still there.
    EXPECT_EQ(frmDoctorsFee::SelectedDoctorFee, Money());
}

} // namespace
