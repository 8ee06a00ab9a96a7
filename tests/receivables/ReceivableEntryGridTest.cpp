#include "ReceivablesFixture.h"
#include "charging/ChargePricing.h"
#include "core/Module1.h"
#include "receivables/ReceivablePricing.h"
#include "receivables/ui/frmReceivableEntry.h"

#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

using rcvtest::rowCells;
using rcvtest::typeIn;

namespace {

class ReceivableEntryGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(rcvtest::PatientsSql + rcvtest::ItemsSql +
                                  "INSERT INTO Build_File..tbCoCompanyRate (AccountNum, RevenueID, ItemID, RateA) "
                                  "VALUES ('C0500', 'LB', '1001', 199)");
        coretest::signInAs(conn);
        rcvtest::createComponents();
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // The admission of H1001 (room class B) unless another patient is named.
    frmReceivableEntry& open(const QString& hospNum = "H1001", const QString& idNum = "300001",
                             const QString& type = "I") {
        return rcvtest::openEntry(hospNum, idNum, type);
    }
    static std::pair<int, int> cursor(const frmReceivableEntry& w) { return {w.grdTable->Row(), w.grdTable->Col()}; }

    testsupport::ScriptedDialogs dialogs;
    rcvtest::ScriptedPickLists pickLists;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(ReceivableEntryGrid, DepartmentCommitTakesTheDepartmentsAttributesAndMovesByKind) {
    struct Case {
        const char* typed;
        QStringList row; // columns 1 to 8
        std::pair<int, int> cursor;
        QStringList messages;
    } cases[] = {
        {"lb\r", {"LB", "", "LABORATORY", "", "", "", "Y", "N"}, {1, 2}, {}},
        {"MD\r", {"MD", "", "DOCTORS' FEES", "", "", "", "N", "N"}, {1, 2}, {}},
        // No item list, not from inventory: the amount is typed by hand.
        {"ER\r", {"ER", "", "EMERGENCY ROOM FEE", "", "", "", "N", "N"}, {1, 6}, {}},
        // A department the hospital does not have leaves the row as it was.
        {"ZZ\r", {"", "", "", "", "", "", "", ""}, {1, 1}, {"Item does not exists."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmReceivableEntry& w = open();
        dialogs.clear();
        typeIn(w, c.typed);
        EXPECT_EQ(rowCells(w, 1), c.row);
        EXPECT_EQ(cursor(w), c.cursor);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(ReceivableEntryGrid, CodeCommitByKindOfRow) {
    struct Case {
        const char* typed; // department, Enter, code, Enter
        QStringList row;
        std::pair<int, int> cursor;
        QStringList messages;
    } cases[] = {
        // Class B prices; the quantity comes next.
        {"LB\r1001\r", {"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "", "", "Y", "N"}, {1, 5}, {}},
        {"XR\r2001\r", {"XR", "2001", "CHEST PA", "410.00", "", "", "Y", "N"}, {1, 5}, {}},
        {"OR\rOR01\r", {"OR", "OR01", "MINOR OR USE", "1100.00", "", "", "Y", "N"}, {1, 5}, {}},
        // A code the search does not find: no message, the editor stays on the code.
        {"LB\r9999\r", {"LB", "9999", "LABORATORY", "", "", "", "Y", "N"}, {1, 2}, {}},
        // Doctor's fee: the amount is typed next.
        {"MD\rD01\r", {"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", "", "N", "N"}, {1, 6}, {}},
        {"MD\rD99\r", {"MD", "", "DOCTORS' FEES", "", "", "", "N", "N"}, {1, 2}, {"Invalid Code"}},
        // A medicine department: the out-patient price as the component gives it, the location in 7.
        {"DA\rpar\r", {"DA", "PAR500", "PARACETAMOL 500MG TAB", "2.5", "", "", "20", "N"}, {1, 5}, {}},
        {"DA\rXYZ\r", {"DA", "", "DRUGS AND MEDICINES", "", "", "", "Y", "N"}, {1, 2}, {"Code Not Exists!"}},
        // A supply department searching the inventory: the in-patient price, a zero price typed (the
        // editor waits on it).
        {"PH\rPAR500\r", {"PH", "PAR500", "PARACETAMOL 500MG TAB", "3.75", "", "", "Y", "N"}, {1, 5}, {}},
        {"PH\rAMX250\r", {"PH", "AMX250", "AMOXICILLIN 250MG CAP", "0.00", "", "", "Y", "Y"}, {1, 4}, {}},
        {"PH\rZZZ\r", {"PH", "", "PHARMACY", "", "", "", "Y", "N"}, {1, 2}, {"Invalid Code"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmReceivableEntry& w = open();
        dialogs.clear();
        typeIn(w, c.typed);
        EXPECT_EQ(rowCells(w, 1), c.row);
        EXPECT_EQ(cursor(w), c.cursor);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
}

// The routes of the medicine and supply departments as the demo hospital flags them (items from the
// inventory at location 21): DZ is an other revenue before it is a medicine; DA and DZ take the medicine
// step and its out-patient price, also for an in-patient; CS is an other revenue, then a supply at the
// in-patient price; PH a supply.
TEST_F(ReceivableEntryGrid, MedicineAndSupplyRoutes) {
    conn->execute(R"(
        UPDATE Build_File..tbCoRevenueCode SET WithItems = 'N', SearchInventory = 1, LocationID = '21',
          StockCardRevenueID = 'CS' WHERE RevenueID = 'DA';
        INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID)
          VALUES ('DZ', 'DENTAL SUPPLIES', 'N', 1, '21', 'CS'), ('CS', 'CENTRAL SUPPLY ROOM', 'N', 1, '21', 'CS');
        INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB) VALUES
          ('DZ', 'DZ01', 'DENTAL PROPHYLAXIS', 600, 650), ('CS', 'CS01', 'STERILE PACK', 80, 90);)",
                  db::Params{});
    struct Case {
        const char* typed;
        QStringList row; // columns 1 to 8
        QStringList messages;
    } cases[] = {
        {"DZ\rDZ01\r", {"DZ", "DZ01", "DENTAL PROPHYLAXIS", "650.00", "", "", "N", "N"}, {}},
        {"DZ\rNEB01\r", {"DZ", "NEB01", "NEBULIZER KIT", "95", "", "", "21", "N"}, {}},
        {"DA\rNEB01\r", {"DA", "NEB01", "NEBULIZER KIT", "95", "", "", "21", "N"}, {}},
        {"CS\rCS01\r", {"CS", "CS01", "STERILE PACK", "90.00", "", "", "N", "N"}, {}},
        {"CS\rNEB01\r", {"CS", "NEB01", "NEBULIZER KIT", "120.00", "", "", "N", "N"}, {}},
        {"CS\rZZZ\r", {"CS", "", "CENTRAL SUPPLY ROOM", "", "", "", "N", "N"}, {"Invalid Code"}},
        {"DZ\rZZZ\r", {"DZ", "", "DENTAL SUPPLIES", "", "", "", "N", "N"}, {"Code Not Exists!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmReceivableEntry& w = open();
        dialogs.clear();
        typeIn(w, c.typed);
        EXPECT_EQ(rowCells(w, 1), c.row);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        EXPECT_EQ(cursor(w), c.messages.isEmpty() ? std::make_pair(1, 5) : std::make_pair(1, 2));
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
}

// A code typed over a priced row that is found nowhere leaves the row without an item; a quantity left
// by an arrow or a click is priced as Enter prices it.
TEST_F(ReceivableEntryGrid, WhatTheRowShowsIsWhatItHolds) {
    frmReceivableEntry& w = open();
    typeIn(w, "XR\r2001\r1\r");
    typeIn(w, "LB\r1001\r2\r");
    ASSERT_EQ(w.txtGross->text(), "930.00");
    testsupport::clickCell(w.grdTable, 1, 2);
    typeIn(w, "9999\r");
    EXPECT_EQ(rowCells(w, 1), (QStringList{"XR", "9999", "", "", "1", "", "Y", ""}));
    EXPECT_FALSE(w.CompleteRow(1));
    EXPECT_EQ(w.txtGross->text(), "520.00");

    testsupport::clickCell(w.grdTable, 2, 5);
    typeIn(w, "3");
    testsupport::pressKey(w.txtEntry, 38); // Up
    EXPECT_EQ(rowCells(w, 2).mid(3, 3), (QStringList{"260.00", "3", "780.00"}));
    EXPECT_EQ(w.txtGross->text(), "780.00");
    testsupport::clickCell(w.grdTable, 2, 5);
    typeIn(w, "4");
    testsupport::clickCell(w.grdTable, 1, 1);
    EXPECT_EQ(rowCells(w, 2).mid(3, 3), (QStringList{"260.00", "4", "1040.00"}));
    // A department typed and left is put back: the row's attributes stay those of the code it shows.
    typeIn(w, "OR");
    testsupport::pressKey(w.txtEntry, 40); // Down
    EXPECT_EQ(w.grdTable->TextMatrix(1, 1), "XR");
}

TEST_F(ReceivableEntryGrid, ExaminationPricesBesideTheChargeWindows) {
    // The same item for the same room class: where the windows agree and where they differ.
    charging::RateRow rates;
    for (size_t i = 0; i < 10; ++i)
        rates.rate[i] = Money::parse(QString::number(250 + 10 * static_cast<int>(i)));
    struct Case {
        const char* roomClass;
        const char* charge;
        const char* receivable;
    } cases[] = {
        {"A", "250.00", "250.00"}, {"B", "260.00", "260.00"}, {"C", "270.00", "270.00"}, {"D", "280.00", "280.00"},
        {"E", "290.00", "290.00"}, {"F", "300.00", "0.00"},   {"G", "310.00", "0.00"},   {"H", "320.00", "320.00"},
        {"I", "330.00", "0.00"},   {"J", "0.00", "0.00"},     {" B ", "260.00", "260.00"}, {"", "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roomClass);
        EXPECT_EQ(charging::ExamPrice(rates, "LB", c.roomClass, false).toString(), c.charge);
        EXPECT_EQ(receivables::ExamPrice(rates, "LB", c.roomClass, false).toString(), c.receivable);
        // Audiometry alike in both, whatever the class.
        EXPECT_EQ(receivables::ExamPrice(rates, "AU", c.roomClass, true), charging::ExamPrice(rates, "AU", c.roomClass, true));
    }
}

TEST_F(ReceivableEntryGrid, PricesFollowThisWindowsPatient) {
    struct Case {
        const char* hospNum;
        const char* idNum;
        const char* type;
        const char* typed;
        QStringList priceAndFlag;
    } cases[] = {
        // Class F: no examination rate in this window; the price is typed.
        {"H1004", "300004", "I", "LB\r1001\r", {"0.00", "Y"}},
        // A company account with item rates: its rate, and 0 (typed) for an item it has none for.
        {"H1002", "400001B", "O", "LB\r1001\r", {"199.00", "N"}},
        {"H1002", "400001B", "O", "LB\r1002\r", {"0.00", "Y"}},
        // Other revenues never take the company rate: an out-patient pays rate A.
        {"H1002", "400001B", "O", "OR\rOR01\r", {"1000.00", "N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.idNum) + " " + c.typed);
        frmReceivableEntry& w = open(c.hospNum, c.idNum, c.type);
        typeIn(w, c.typed);
        EXPECT_EQ((QStringList{w.grdTable->TextMatrix(1, 4), w.grdTable->TextMatrix(1, 8)}), c.priceAndFlag);
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(ReceivableEntryGrid, DuplicatesAreRefusedWithOneMessageAndTheRowLeftConsistent) {
    struct Case {
        const char* first;
        const char* second;
        QStringList messages;
    } cases[] = {
        {"LB\r1001\r1\r", "LB\r1001\r", {"Exam already selected."}},
        {"DA\rPAR500\r1\r", "DA\rPAR500\r", {"Can't charge the same Medicine/Supply !"}},
        {"PH\rPAR500\r1\r", "PH\rPAR500\r", {"Supply already selected."}},
        // The supply found is compared, not the text typed.
        {"PH\rPAR500\r1\r", "PH\rpar\r", {"Supply already selected."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        frmReceivableEntry& w = open();
        typeIn(w, c.first);
        ASSERT_EQ(cursor(w), std::make_pair(2, 1));
        dialogs.clear();
        typeIn(w, c.second);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        // The code is emptied and typed again; the row is not complete, so it is not saved or totalled.
        EXPECT_EQ(w.grdTable->TextMatrix(2, 2), "");
        EXPECT_EQ(w.grdTable->TextMatrix(2, 3), "");
        EXPECT_FALSE(w.CompleteRow(2));
        EXPECT_EQ(cursor(w), std::make_pair(2, 2));
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(ReceivableEntryGrid, ASupplyListWithoutACurrentRecordIsTriedOnceMore) {
    struct Case {
        int failures;
        QStringList messages;
        QString code;
        std::pair<int, int> cursor;
    } cases[] = {
        // Tried again on an empty code: the whole list, whose first item is taken here (its zero price
        // is typed next).
        {1, {}, "AMX250", {1, 4}},
        // Failing again, it ends as any other error: one message.
        {2, {"Unknown error occurred."}, "PAR", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        frmReceivableEntry& w = open();
        dialogs.clear();
        pickLists.failNoCurrentRecord = c.failures;
        typeIn(w, "PH\rpar\r");
        EXPECT_EQ(dialogs.prompts(), c.messages);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 2), c.code);
        EXPECT_EQ(cursor(w), c.cursor);
        EXPECT_EQ(pickLists.requests.back().searchText, "");
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
}

TEST_F(ReceivableEntryGrid, MedicineListOfRespiratorySuppliesIsLocation134) {
    frmReceivableEntry& w = open();
    typeIn(w, "RS\rneb\r");
    ASSERT_EQ(pickLists.requests.size(), 1u);
    // Listed from location 134; searched and recorded at the row's own location.
    ASSERT_EQ(pickLists.requests[0].rows.size(), 1u);
    EXPECT_EQ(pickLists.requests[0].rows[0].value(0), "NEB01");
    EXPECT_EQ(pickLists.requests[0].rows[0].value(4), "4");
    EXPECT_EQ(rowCells(w, 1), (QStringList{"RS", "NEB01", "NEBULIZER KIT", "95", "", "", "21", "N"}));
}

TEST_F(ReceivableEntryGrid, QuantityAmountAndLimitMessages) {
    frmReceivableEntry& w = open();
    typeIn(w, "LB\r1001\r\r");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Input quantity."});
    EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
    EXPECT_EQ(cursor(w), std::make_pair(1, 5));
    // Letters and signs are not taken in the quantity.
    typeIn(w, "x-.2\r");
    EXPECT_EQ(w.grdTable->TextMatrix(1, 5), "2");
    EXPECT_EQ(w.grdTable->TextMatrix(1, 6), "520.00");
    EXPECT_EQ(w.grdTable->TextMatrix(1, 11), "N");
    EXPECT_EQ(w.txtGross->text(), "520.00");
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));

    // Eight rows, then no ninth.
    dialogs.clear();
    for (int r = 2; r <= 8; ++r)
        typeIn(w, "ER\r100\r");
    EXPECT_EQ(w.grdTable->Rows(), 9);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Data entry is limited to 8 items only."});
    EXPECT_EQ(cursor(w), std::make_pair(8, 6));
    EXPECT_EQ(w.txtGross->text(), "1220.00");
}

TEST_F(ReceivableEntryGrid, EveryPrintableCharacterTypedInACellArrivesWhole) {
    frmReceivableEntry& w = open();
    EXPECT_EQ(testsupport::typedNotWholeInCell(w.txtEntry, 2, 1), QStringList{}); // the department
}

TEST_F(ReceivableEntryGrid, ArrowKeysMoveWithoutLeavingAnUncommittedEdit) {
    frmReceivableEntry& w = open();
    typeIn(w, "LB\r1001\r1\r");
    typeIn(w, "XR");
    testsupport::pressKey(w.txtEntry, ui::vbKeyUp);
    EXPECT_EQ(cursor(w), std::make_pair(1, 1));
    EXPECT_EQ(w.grdTable->TextMatrix(2, 1), "");
    // A committed department stays; an edit of it is dropped when the cursor leaves with an arrow.
    typeIn(w, "XR");
    testsupport::pressKey(w.txtEntry, ui::vbKeyDown);
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));
    EXPECT_EQ(rowCells(w, 1), (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00", "Y", "N"}));
    // Up on row 1 and Down on the last row do nothing.
    testsupport::pressKey(w.txtEntry, ui::vbKeyDown);
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));
}

TEST_F(ReceivableEntryGrid, DeleteAsksAndRecomputesTheTotal) {
    frmReceivableEntry& w = open();
    typeIn(w, "LB\r1001\r1\rXR\r2001\r1\r");
    ASSERT_EQ(w.txtGross->text(), "670.00");
    // The empty entry row cannot be deleted.
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Row cannot be deleted because there are no entries yet."});
    EXPECT_EQ(dialogs.last().title, "MESSAGE");
    dialogs.clear();
    w.txtEntry->setCurrentCell(1, 1);
    dialogs.answer(ui::vbYes);
    testsupport::click(w.cmdDelete);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure to delete the request?"});
    EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
    EXPECT_EQ(w.grdTable->Rows(), 3);
    EXPECT_EQ(w.grdTable->TextMatrix(1, 2), "2001");
    EXPECT_EQ(w.grdTable->TextMatrix(1, 0), "1");
    EXPECT_EQ(w.grdTable->TextMatrix(2, 0), "2");
    EXPECT_EQ(w.txtGross->text(), "410.00");
}

TEST_F(ReceivableEntryGrid, AKeyboardSessionOfThreeRows) {
    frmReceivableEntry& w = open();
    typeIn(w, "LB\r1001\r1\r");
    typeIn(w, "DA\rPAR500\r10\r");
    typeIn(w, "MD\rD01\r500\r");
    EXPECT_EQ(rowCells(w, 1), (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00", "Y", "N"}));
    EXPECT_EQ(rowCells(w, 2), (QStringList{"DA", "PAR500", "PARACETAMOL 500MG TAB", "2.5", "10", "25.00", "20", "N"}));
    EXPECT_EQ(rowCells(w, 3), (QStringList{"MD", "D01", "(PF) DR. RAMOS, LUIS", "", "1", "500.00", "N", "N"}));
    EXPECT_TRUE(w.CompleteRow(1));
    EXPECT_TRUE(w.CompleteRow(2));
    EXPECT_TRUE(w.CompleteRow(3));
    EXPECT_EQ(w.txtGross->text(), "785.00");
    EXPECT_EQ(cursor(w), std::make_pair(4, 1));
    EXPECT_TRUE(dialogs.messages().empty());
}

} // namespace

#include "charging/ui/frmOPDPackage.h"
#include "charging/ui/frmSpecimenEntry.h"

#include <QPushButton>

namespace {

TEST_F(ReceivableEntryGrid, SpecimenAskedOnceForTheAcceptedExamination) {
    conn->execute("INSERT INTO Build_File..tbcoLabSpecimen (SpecimenID, Specimen) VALUES ('01', 'BLOOD'), "
                  "('02', 'SERUM'), ('03', 'PLASMA')");
    conn->execute("INSERT INTO Build_File..tbcoLabSpecimenExam (LabExamID, SpecimenID) VALUES ('1001', '01'), "
                  "('1001', '02'), ('1002', '03')");
    Module1.AllowShowLabSpecimen = true;
    frmReceivableEntry& w = open();
    // Two specimens: the picker is shown once; SERUM is chosen.
    int shown = 0;
    dialogs.onModal([&shown](QWidget*) {
        ++shown;
        frmSpecimenEntry& s = frmSpecimenEntry::get();
        s.grdSpecimen->userDblClick(1, 1); // BLOOD, SERUM
        testsupport::click(s.cmdEnter);
    });
    typeIn(w, "LB\r1001\r1\r");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.grdTable->TextMatrix(1, 12), "02");
    EXPECT_EQ(w.grdTable->TextMatrix(1, 13), "1");
    // One specimen: taken without the picker. A code not found asks for none.
    typeIn(w, "LB\r1002\r1\rLB\r7777\r");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(w.grdTable->TextMatrix(2, 12), "03");
    EXPECT_EQ(w.grdTable->TextMatrix(2, 13), "2");
    EXPECT_EQ(w.grdTable->TextMatrix(3, 12), "");
    EXPECT_EQ(w.grdTable->TextMatrix(3, 13), "");
}

TEST_F(ReceivableEntryGrid, PackagesFillThisWindowsGridInTheAssessmentLayout) {
    frmReceivableEntry& w = open();
    bool opened = false;
    dialogs.onModal([&](QWidget* dialog) {
        opened = dialog == &frmOPDPackage::get();
        EXPECT_EQ(frmOPDPackage::get().SourceGrid(), w.grdTable);
        EXPECT_EQ(frmOPDPackage::get().ChargesType, "Assessment");
    });
    testsupport::click(w.cmdPackages);
    EXPECT_TRUE(opened);
}

} // namespace

// A click on a cell that the editor may not enter (row 1's amount, priced from the list) leaves the editor
// on its own cell: what is typed next goes there, not into a third cell of the clicked row.
TEST_F(ReceivableEntryGrid, AClickOnALockedCellOfAnotherRowLeavesTheEditorWhereItWas) {
    frmReceivableEntry& w = open();
    typeIn(w, "LB\r1001\r1\r");
    ASSERT_EQ(cursor(w), std::make_pair(2, 1));
    testsupport::clickCell(w.grdTable, 1, 6);
    EXPECT_EQ(cursor(w), std::make_pair(2, 1));
    EXPECT_TRUE(w.txtEntry->hasFocus() || !QApplication::focusWidget());
    typeIn(w, "XR\r2001\r");
    EXPECT_EQ(rowCells(w, 1), (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "260.00", "1", "260.00", "Y", "N"}));
    EXPECT_EQ(rowCells(w, 2).mid(0, 4), (QStringList{"XR", "2001", "CHEST PA", "410.00"}));
}
