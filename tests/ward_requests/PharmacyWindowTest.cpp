// The pharmacy request window driven as a user drives it: keys into the cell editor, the buttons, the
// messages answered from a script; what the grid shows and what the log-book receives.
#include "WardRequestsFixture.h"

#include "charging/ChargingLookups.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "ward_requests/ui/frmPHEntry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>

using testsupport::click;
using testsupport::pressKey;
using testsupport::Rows;
using testsupport::type;

namespace {

class PharmacyWindow : public wrtest::WindowFixture<frmPHEntry> {
  protected:
    // The next pick list: `pick` acts on it (chooses a row or leaves it).
    void onPickList(const std::function<void(components::frmPickList&)>& pick) {
        dialogs.onModal([pick](QWidget* w) { pick(static_cast<components::frmPickList&>(*w)); });
    }
    Rows logBook() {
        return query("SELECT idnum, itemid, Description, Dosage, Quantity, Amount, Remarks, Mark, DoctorID "
                     "FROM STATION..TbNurseLogbook ORDER BY RequestNum");
    }
};

// The cells 1 to 7 of a row.
QStringList row7(const char* code, const char* desc, const char* dosage, const char* qty, const char* amount,
                 const char* remarks, const char* mark) {
    return {code, desc, dosage, qty, amount, remarks, mark};
}
const QStringList Empty7(7, QString());

} // namespace

TEST_F(PharmacyWindow, OpensWithOneNumberedRowAndTheEditorOnItsCode) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        EXPECT_EQ(w.windowTitle(), "Pharmacy Request Entry");
        const ui::FlexGrid& g = *w.mshflexEntry;
        EXPECT_EQ(g.Cols(), 8);
        EXPECT_EQ(testsupport::gridRows(&g),
                  (std::vector<QStringList>{
                      {"# ", "Code ", "Item Description    ", "Dosage ", "Quantity", "Amount ", "Remarks    ", ""},
                      {"1", "", "", "", "", "", "", ""}}));
        EXPECT_EQ(at(w), (Cell{1, 1}));
        EXPECT_TRUE(w.txtEntry->isVisible());
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), w.txtEntry);
        EXPECT_EQ(ui::maxLength(w.txtEntry), 10);
        EXPECT_EQ(w.lblMessage->text(), "Type Item Code or first 4 letters of Item Name then Press <Enter>....");
        // The Amount column is out of sight, column 7 one twip wide.
        EXPECT_EQ(g.ColWidth(5), 0);
        EXPECT_EQ(g.ColWidth(7), 1);
        EXPECT_EQ(g.ColWidth(2), g.ColWidth(1) * 4);
        EXPECT_EQ(g.ColWidth(6), g.ColWidth(4) * 2);
        // The buttons left to right; Esc is the Cancel button's.
        std::vector<QPushButton*> buttons(w.cmdMedOption.begin(), w.cmdMedOption.end());
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        EXPECT_EQ(buttons[0]->text() + buttons[1]->text() + buttons[2]->text(), "&Delete&Save&Cancel");
        click(w.cmdMedOption[1]);
    });
    EXPECT_FALSE(frmPHEntry::loaded());
    EXPECT_EQ(logBook(), Rows{});
}

TEST_F(PharmacyWindow, EveryPrintableCharacterTypedInACellArrivesWhole) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "00\r"); // an item typed by hand: every column takes the editor
        const auto inRemarks = [&] {
            testsupport::clickCell(w.mshflexEntry, 1, 6);
            w.txtEntry->clear();
        };
        EXPECT_EQ(testsupport::typedNotWhole(w.txtEntry, inRemarks, [](const QString& t) { return t.toUpper(); }),
                  QStringList{});
        inRemarks();
        type(w.txtEntry, "patient's own (prn)\r");
        EXPECT_EQ(cells(w, 1)[5], "PATIENT'S OWN (PRN)");
    });
}

TEST_F(PharmacyWindow, EscLeavesTheCellAndEnterOrAClickOnItBringsTheEditorBack) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "00\r");
        testsupport::clickCell(w.mshflexEntry, 1, 6);
        testsupport::pressEsc(w.txtEntry);
        EXPECT_FALSE(w.txtEntry->isVisible());
        EXPECT_TRUE(frmPHEntry::loaded());
        testsupport::pressEnter(w.mshflexEntry);
        EXPECT_EQ(at(w), (Cell{1, 6}));
        ASSERT_TRUE(w.txtEntry->isVisible());
        type(w.txtEntry, "prn\r");
        EXPECT_EQ(cells(w, 1)[5], "PRN");

        testsupport::clickCell(w.mshflexEntry, 1, 6);
        testsupport::pressEsc(w.txtEntry);
        EXPECT_FALSE(w.txtEntry->isVisible());
        testsupport::clickCell(w.mshflexEntry, 1, 6);
        ASSERT_TRUE(w.txtEntry->isVisible());
        EXPECT_EQ(w.txtEntry->text(), "PRN");
    });
}

TEST_F(PharmacyWindow, KeysTypedInEachColumn) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "00\r"); // an item typed by hand: every column takes the editor
        const struct {
            int col;
            const char* shown;
            int maxLength;
        } cases[] = {{1, "A1./B", 10}, {2, "A1./B", 35}, {3, "A1./B", 8},
                     {4, "1./", 3},     {5, "1./", 9},     {6, "A1./B", 30}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.col);
            testsupport::clickCell(w.mshflexEntry, 1, c.col);
            ASSERT_TRUE(w.txtEntry->isVisible());
            EXPECT_EQ(ui::maxLength(w.txtEntry), c.maxLength);
            type(w.txtEntry, "a1./b");
            EXPECT_EQ(w.txtEntry->text(), c.shown);
        }
        // What was typed and not entered never reached a cell.
        EXPECT_EQ(cells(w, 1), row7("00", "", "", "", "", "", ""));
    });
}

namespace {

struct CodeCase {
    const char* name;
    SelectedPatient patient;
    bool stockTest;
    bool lookedUpBefore; // a code was looked up since the program started
    const char* typed;
    int answer; // to the formulary question; 0 when none is asked
    const char* message;
    int icon;
    const char* title;
    QStringList cells;
    int col; // the current column afterwards (the row stays 1)
    const char* editor;
};

const char* const NoStock = "IBUPROFEN 400MG TAB has no stocks left. The system can't process the specified item.";
const char* const NotOnList = "AMOXICILLIN 250MG CAP is not under PNF List. Do you want to Proceed?";

const CodeCase CodeCases[] = {
    {"found", wrtest::inPatient(), true, false, "100", 0, "", 0, "",
     row7("100", "PARACETAMOL 500MG TAB", "", "", "12.5", "", "0"), 3, ""},
    {"digits then letters", wrtest::inPatient(), true, false, "12ab", 0, "", 0, "",
     row7("12AB", "ASCORBIC ACID SYRUP", "", "", "45", "", "0"), 3, ""},
    {"unknown", wrtest::inPatient(), true, false, "999", 0, "Code Not Exists!", 0, "",
     row7("999", "", "", "", "", "", ""), 1, "999"},
    {"no stock", wrtest::inPatient(), true, false, "400", 0, NoStock, ui::vbInformation, "", Empty7, 1, "400"},
    {"no stock, test off", wrtest::inPatient(), false, false, "400", 0, "", 0, "",
     row7("400", "IBUPROFEN 400MG TAB", "", "", "6", "", "0"), 3, ""},
    {"off the formulary, No", wrtest::insurancePatient(), true, false, "200", ui::vbNo, NotOnList, ui::vbQuestion, "",
     Empty7, 1, "200"},
    {"off the formulary, Yes", wrtest::insurancePatient(), true, false, "200", ui::vbYes, NotOnList, ui::vbQuestion,
     "", row7("200", "AMOXICILLIN 250MG CAP", "", "", "3.75", "", "0"), 3, ""},
    {"on the formulary", wrtest::insurancePatient(), true, false, "100", 0, "", 0, "",
     row7("100", "PARACETAMOL 500MG TAB", "", "", "12.5", "", "0"), 3, ""},
    {"not insured", wrtest::inPatient(), true, false, "200", 0, "", 0, "",
     row7("200", "AMOXICILLIN 250MG CAP", "", "", "3.75", "", "0"), 3, ""},
    {"inactive", wrtest::inPatient(), true, false, "300", 0, "Record is inactive...please reenter...",
     ui::vbExclamation, "Message", row7("300", "", "", "", "", "", ""), 1, "300"},
    {"typed by hand", wrtest::inPatient(), true, true, "00", 0, "", 0, "", row7("00", "", "", "", "", "", ""), 2, ""},
    {"typed by hand with a blank", wrtest::inPatient(), true, true, " 00", 0, "", 0, "",
     row7(" 00", "", "", "", "", "", ""), 3, ""},
};

} // namespace

TEST_F(PharmacyWindow, EnterOnACode) {
    for (const CodeCase& c : CodeCases) {
        SCOPED_TRACE(c.name);
        switchStockTest(c.stockTest);
        frmPHEntry::SkippedCols = {};
        if (c.lookedUpBefore)
            frmPHEntry::SkippedCols[1] = 2;
        dialogs.clear();
        if (c.answer)
            dialogs.answer(c.answer);
        open(c.patient, [&](frmPHEntry& w) {
            type(w.txtEntry, QString::fromLatin1(c.typed) + "\r");
            const auto shown = boxes();
            if (*c.message) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].prompt, c.message);
                EXPECT_EQ(shown[0].icon, c.icon);
                EXPECT_EQ(shown[0].title, c.title);
                EXPECT_EQ(shown[0].buttons, c.answer ? ui::vbYesNo : ui::vbOKOnly);
            } else {
                EXPECT_TRUE(shown.empty()) << shown.front().prompt.toStdString();
            }
            EXPECT_EQ(cells(w, 1), c.cells);
            EXPECT_EQ(at(w), (Cell{1, c.col}));
            EXPECT_EQ(w.txtEntry->text(), c.editor);
            click(w.cmdMedOption[1]);
        });
    }
}

TEST_F(PharmacyWindow, TheSameMedicineTwice) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\r");
        // The look-up again on the row being entered, the last: it fills it again.
        pressKey(w.txtEntry, ui::vbKeyHome);
        type(w.txtEntry, "100\r");
        EXPECT_TRUE(boxes().empty());
        type(w.txtEntry, "tid\r2\r\r"); // dosage, quantity, remarks: on to row 2
        ASSERT_EQ(at(w), (Cell{2, 1}));

        type(w.txtEntry, "100\r");
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes().back().prompt, "Can't Request the Same Medicine!");
        EXPECT_EQ(boxes().back().icon, 0);
        EXPECT_EQ(w.txtEntry->text(), "");
        EXPECT_EQ(cells(w, 2), row7("100", "", "", "", "", "", "")); // the code typed into the empty cell
        EXPECT_FALSE(w.CompleteRow(2));

        // Row 1 is no longer the last: its own code is refused there too.
        pressKey(w.txtEntry, ui::vbKeyUp);
        type(w.txtEntry, "100\r");
        EXPECT_EQ(boxes().size(), 2u);
        EXPECT_EQ(at(w), (Cell{1, 1}));
        click(w.cmdMedOption[1]);
    });
}

TEST_F(PharmacyWindow, MedicinesPickedFromTheList) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        // Letters open the list with what was typed; the choice fills the row.
        QString searched;
        onPickList([&](components::frmPickList& list) {
            searched = list.txtSearch->text();
            EXPECT_EQ(list.grdList->TextMatrix(1, 0), "100");
            pressKey(list.txtSearch, ui::vbKeyReturn);
        });
        type(w.txtEntry, "par\r");
        EXPECT_EQ(searched, "PAR");
        EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "", "", "12.5", "", "0"));
        EXPECT_EQ(at(w), (Cell{1, 3}));

        // Nothing chosen: the key press ends and the row stays as it was.
        pressKey(w.txtEntry, ui::vbKeyHome);
        onPickList([](components::frmPickList& list) { click(list.cmdCancel); });
        type(w.txtEntry, "\b\r"); // an empty code reads 0: the list opens
        EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "", "", "12.5", "", "0"));
        EXPECT_EQ(at(w), (Cell{1, 1}));

        // On a new row, letters that match nothing stay in the Code cell; the row holds no item.
        pressKey(w.txtEntry, ui::vbKeyDown); // the last row already
        type(w.txtEntry, "100\rtid\r1\r\r");
        type(w.txtEntry, "xyz\r");
        EXPECT_EQ(cells(w, 2), row7("XYZ", "", "", "", "", "", ""));
        EXPECT_EQ(at(w), (Cell{2, 1}));
        EXPECT_TRUE(boxes().empty());
        click(w.cmdMedOption[1]);
    });
}

// An error after the pick list chose a medicine stops the key press as everywhere else: the row is not
// filled from the drug component's earlier search, and no question follows.
TEST_F(PharmacyWindow, AnErrorAfterThePickStopsTheKeyPress) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "200\rtid\r1\r\r"); // the drug component holds AMOXICILLIN now
        ASSERT_EQ(at(w), (Cell{2, 1}));
        conn->execute("DROP TABLE Patient_Data..tbPatient2"); // the insurance test fails
        onPickList([](components::frmPickList& list) { pressKey(list.txtSearch, ui::vbKeyReturn); });
        type(w.txtEntry, "par\r");
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].icon, ui::vbCritical);
        EXPECT_EQ(cells(w, 2), row7("PAR", "", "", "", "", "", ""));
        EXPECT_EQ(at(w), (Cell{2, 1}));
        click(w.cmdMedOption[1]);
    });
}

TEST_F(PharmacyWindow, DosageQuantityAndAmount) {
    const char* const OverStock =
        "Available stockOnhand for this item is : (5) \r\n Please enter quantity not greater than the stock onhand";
    const char* const Zero = "Quantity should be greater than zero!";
    const struct {
        const char* typed; // replaces the proposed quantity
        bool stockTest;
        const char* message;
        int icon;
        const char* qty;
        const char* amount;
        int col;
        const char* editor;
    } cases[] = {
        {"5", true, "", 0, "5", "62.5", 6, ""},   {"6", true, OverStock, ui::vbInformation, "3", "12.5", 4, ""},
        {"6", false, "", 0, "6", "75", 6, ""},    {"", true, Zero, 0, "3", "12.5", 4, ""},
        {".", false, Zero, 0, "3", "12.5", 4, "."}, {"/", true, Zero, 0, "3", "12.5", 4, "/"},
        {"1/2", true, "", 0, "1/2", "12.5", 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        switchStockTest(c.stockTest);
        dialogs.clear();
        open(wrtest::inPatient(), [&](frmPHEntry& w) {
            type(w.txtEntry, "100\rtid\r");
            // The dosage's frequency is proposed as the quantity.
            EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "TID", "3", "12.5", "", "0"));
            EXPECT_EQ(at(w), (Cell{1, 4}));
            EXPECT_EQ(w.txtEntry->text(), "3");
            type(w.txtEntry, QString::fromLatin1(c.typed) + (*c.typed ? "\r" : "\b\r"));
            const auto shown = boxes();
            if (*c.message) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].prompt, c.message);
                EXPECT_EQ(shown[0].icon, c.icon);
                EXPECT_EQ(shown[0].title, "");
            } else {
                EXPECT_TRUE(shown.empty());
            }
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 4), c.qty);
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), c.amount);
            EXPECT_EQ(at(w), (Cell{1, c.col}));
            EXPECT_EQ(w.txtEntry->text(), c.editor);
            click(w.cmdMedOption[1]);
        });
    }
}

TEST_F(PharmacyWindow, AQuantityEnteredAgainIsPricedFromTheUnitPrice) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\rtid\r2\r");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), "25");
        pressKey(w.txtEntry, ui::vbKeyHome); // from Remarks back to Quantity: Amount is skipped
        ASSERT_EQ(at(w), (Cell{1, 4}));
        type(w.txtEntry, "3\r");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), "37.5");
        ASSERT_EQ(at(w), (Cell{1, 6}));

        // A dosage that does not exist changes nothing.
        pressKey(w.txtEntry, ui::vbKeyHome);
        pressKey(w.txtEntry, ui::vbKeyHome);
        ASSERT_EQ(at(w), (Cell{1, 3}));
        type(w.txtEntry, "xx\r");
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].prompt, "Dosage Code Does not Exist !");
        EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "TID", "3", "37.5", "", "0"));
        EXPECT_EQ(at(w), (Cell{1, 3}));
        click(w.cmdMedOption[1]);
    });
}

// A row typed by hand has no stock: any quantity passes while the stock test is on, its amount is 0 until
// one is typed in the hidden Amount column, which takes the editor at a usable width.
TEST_F(PharmacyWindow, ARowTypedByHand) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "00\rherbal tea\rod\r");
        EXPECT_EQ(cells(w, 1), row7("00", "HERBAL TEA", "OD", "1", "", "", ""));
        type(w.txtEntry, "4\r");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(cells(w, 1), row7("00", "HERBAL TEA", "OD", "4", "0", "", ""));
        ASSERT_EQ(at(w), (Cell{1, 5}));
        EXPECT_TRUE(w.txtEntry->isVisible());
        EXPECT_GT(w.txtEntry->width(), 10);
        type(w.txtEntry, "150\r");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), "150");
        EXPECT_EQ(at(w), (Cell{1, 6}));
        type(w.txtEntry, "\r");
        EXPECT_EQ(at(w), (Cell{2, 1}));
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), "2");
        // Two rows typed by hand may stand together.
        type(w.txtEntry, "00\r");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(at(w), (Cell{2, 2}));
        click(w.cmdMedOption[1]);
    });
}

// The amount of a row typed by hand is typed whole, as wide as an amount ("#####0.00"), and requested as
// the number typed; the quantity beside it still takes three characters.
TEST_F(PharmacyWindow, TheAmountOfARowTypedByHandIsRequestedAsTyped) {
    const struct {
        const char* typed;
        const char* requested;
    } cases[] = {{"1500", "1500"}, {"50.00", "50"}, {"12.75", "12.75"}, {"999999.991", "999999.99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        conn->execute("DELETE FROM STATION..TbNurseLogbook", db::Params{});
        conn->execute("DELETE FROM STATION..tbNurseCommunicationFile", db::Params{});
        open(wrtest::inPatient(), [&](frmPHEntry& w) {
            type(w.txtEntry, "00\rherbal tea\rod\r");
            ASSERT_EQ(at(w), (Cell{1, 4}));
            type(w.txtEntry, "1234");
            EXPECT_EQ(w.txtEntry->text(), "123");
            type(w.txtEntry, "\r");
            ASSERT_EQ(at(w), (Cell{1, 5}));
            type(w.txtEntry, c.typed);
            EXPECT_EQ(w.txtEntry->text(), QString::fromLatin1(c.typed).left(9));
            type(w.txtEntry, "\r");
            EXPECT_EQ(cells(w, 1), row7("00", "HERBAL TEA", "OD", "123", c.requested, "", ""));
            click(w.cmdMedOption[0]);
        });
        EXPECT_FALSE(frmPHEntry::loaded());
        const Rows requested{{"00", "HERBAL TEA", "123", c.requested}};
        EXPECT_EQ(query("SELECT itemid, Description, Quantity, Amount FROM STATION..TbNurseLogbook"),
                  requested);
        EXPECT_EQ(
            query("SELECT ItemID, Description, Quantity, Amount FROM STATION..tbNurseCommunicationFile"),
            requested);
    }
}

// A code that was never found holds no item: the row is never complete, so it appends no row and the
// save leaves it out, whatever its other cells hold.
TEST_F(PharmacyWindow, ARowWhoseCodeWasNeverFoundIsNotRequested) {
    switchStockTest(false);
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "xyz\r"); // nothing matches: the letters stay in the Code cell
        pressKey(w.txtEntry, ui::vbKeyEnd);
        ASSERT_EQ(at(w), (Cell{1, 3}));
        type(w.txtEntry, "tid\r\r\r");
        EXPECT_EQ(cells(w, 1), row7("XYZ", "", "TID", "3", "0", "", ""));
        EXPECT_EQ(w.mshflexEntry->Rows(), 2); // no row appended
        EXPECT_EQ(at(w), (Cell{1, 1}));
        click(w.cmdMedOption[0]);
    });
    EXPECT_FALSE(frmPHEntry::loaded());
    EXPECT_EQ(logBook(), Rows{});
}

// Home, End and the arrows from each column the editor reaches, on a looked-up row (1) and on a row
// typed by hand (2).
TEST_F(PharmacyWindow, MovesOfTheEditorsKeys) {
    const struct {
        Cell from;
        int key;
        Cell to;
    } cases[] = {
        {{1, 1}, ui::vbKeyHome, {1, 1}},  {{1, 3}, ui::vbKeyHome, {1, 1}},  {{1, 4}, ui::vbKeyHome, {1, 3}},
        {{1, 6}, ui::vbKeyHome, {1, 4}},  {{1, 1}, ui::vbKeyEnd, {1, 3}},   {{1, 3}, ui::vbKeyEnd, {1, 4}},
        {{1, 4}, ui::vbKeyEnd, {1, 4}},   {{1, 6}, ui::vbKeyEnd, {1, 6}},   {{1, 3}, ui::vbKeyUp, {1, 3}},
        {{1, 3}, ui::vbKeyDown, {2, 3}},  {{1, 4}, ui::vbKeyLeft, {1, 4}},  {{1, 6}, ui::vbKeyRight, {1, 6}},
        {{2, 1}, ui::vbKeyHome, {2, 1}},  {{2, 2}, ui::vbKeyHome, {2, 1}},  {{2, 5}, ui::vbKeyHome, {2, 4}},
        {{2, 6}, ui::vbKeyHome, {2, 5}},  {{2, 1}, ui::vbKeyEnd, {2, 2}},   {{2, 4}, ui::vbKeyEnd, {2, 5}},
        {{2, 5}, ui::vbKeyEnd, {2, 5}},   {{2, 6}, ui::vbKeyEnd, {2, 6}},   {{2, 4}, ui::vbKeyUp, {1, 4}},
        {{2, 4}, ui::vbKeyDown, {3, 4}},  {{3, 1}, ui::vbKeyDown, {3, 1}},  {{2, 2}, ui::vbKeyRight, {2, 2}},
    };
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\rtid\r2\r\r00\rherbal tea\rod\r1\r5\r");
        ASSERT_EQ(at(w), (Cell{2, 6}));
        ASSERT_EQ(w.mshflexEntry->Rows() - 1, 3); // the complete row 2 has its input row below
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from.first << "," << c.from.second << " key " << c.key);
            testsupport::clickCell(w.mshflexEntry, c.from.first, c.from.second);
            ASSERT_TRUE(w.txtEntry->isVisible());
            type(w.txtEntry, "9"); // typed, not entered
            pressKey(w.txtEntry, c.key);
            EXPECT_EQ(at(w), c.to);
            // The editor shows the stored text of the cell it stands on.
            EXPECT_EQ(w.txtEntry->text(), w.mshflexEntry->TextMatrix(c.to.first, c.to.second));
        }
        // Up onto a skipped cell: the editor stays away and the grid keeps the keys.
        testsupport::clickCell(w.mshflexEntry, 2, 2);
        pressKey(w.txtEntry, ui::vbKeyUp);
        EXPECT_EQ(at(w), (Cell{1, 2}));
        EXPECT_FALSE(w.txtEntry->isVisible());
        EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "TID", "2", "25", "", "0"));
        EXPECT_EQ(cells(w, 2), row7("00", "HERBAL TEA", "OD", "1", "5", "", ""));
        click(w.cmdMedOption[1]);
    });
}

// F3 and the Delete button on the only row, the first and the second of three.
TEST_F(PharmacyWindow, RowsDeletedByF3AndByTheDeleteButton) {
    const auto threeRows = [](frmPHEntry& w) {
        type(w.txtEntry, "100\rtid\r2\r\r200\rod\r\r\r");
        ASSERT_EQ(w.mshflexEntry->Rows() - 1, 3);
    };
    const auto numbersAndCodes = [](const frmPHEntry& w) {
        QStringList out;
        for (int r = 1; r < w.mshflexEntry->Rows(); ++r)
            out << w.mshflexEntry->TextMatrix(r, 0) + ":" + w.mshflexEntry->TextMatrix(r, 1);
        return out;
    };
    const auto f3 = [](frmPHEntry& w) { pressKey(w.txtEntry, Qt::Key_F3); };
    const auto deleteYes = [this](frmPHEntry& w) {
        dialogs.answer(ui::vbYes);
        click(w.cmdMedOption[2]);
    };

    // The only row: emptied, its mark kept; the next row appended is number 2.
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\r");
        f3(w);
        EXPECT_EQ(cells(w, 1), row7("", "", "", "", "", "", "0"));
        EXPECT_EQ(w.RowCount(), 1);
        EXPECT_TRUE(w.QualifiedRow(1)); // the mark counts as an entry
        type(w.txtEntry, "200\rod\r\r\r");
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:200", "2:"}));
        click(w.cmdMedOption[1]);
    });
    // F3 on the first of three empties it and keeps all three; on the second of three removes it.
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        threeRows(w);
        testsupport::clickCell(w.mshflexEntry, 1, 1);
        f3(w);
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:", "2:200", "3:"}));
        EXPECT_EQ(at(w), (Cell{3, 1})); // the editor and the current cell on the last row's Code
        testsupport::clickCell(w.mshflexEntry, 2, 3);
        f3(w);
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:", "2:"}));
        EXPECT_EQ(w.RowCount(), 2);
        type(w.txtEntry, "100\rtid\r\r\r");
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:", "2:100", "3:"}));
        click(w.cmdMedOption[1]);
    });
    // The Delete button asks first; No changes nothing.
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        click(w.cmdMedOption[2]);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].prompt, "Row cannot be deleted because there are no entries yet.");
        EXPECT_EQ(boxes()[0].icon, ui::vbInformation);
        EXPECT_EQ(boxes()[0].title, "MESSAGE");

        threeRows(w);
        testsupport::clickCell(w.mshflexEntry, 2, 1);
        dialogs.answer(ui::vbNo);
        click(w.cmdMedOption[2]);
        EXPECT_EQ(boxes().back().prompt, "Are you sure to delete the request?");
        EXPECT_EQ(boxes().back().icon, ui::vbQuestion);
        EXPECT_EQ(boxes().back().title, "MESSAGE");
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:100", "2:200", "3:"}));

        deleteYes(w); // the second of three
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:100", "2:"}));
        EXPECT_EQ(w.RowCount(), 2);
        EXPECT_EQ(at(w), (Cell{2, 1}));
        EXPECT_TRUE(w.txtEntry->isVisible());
        EXPECT_EQ(w.txtEntry->text(), "");

        testsupport::clickCell(w.mshflexEntry, 1, 1);
        deleteYes(w); // the first of two
        EXPECT_EQ(numbersAndCodes(w), (QStringList{"1:"}));
        // The only row: emptied, its mark too; the number stays.
        type(w.txtEntry, "100\r");
        deleteYes(w);
        EXPECT_EQ(testsupport::gridRow(w.mshflexEntry, 1), (QStringList{"1", "", "", "", "", "", "", ""}));
        EXPECT_EQ(w.txtEntry->text(), "");
        click(w.cmdMedOption[1]);
    });
}

TEST_F(PharmacyWindow, SaveRequestsEveryCompleteRowAndCloses) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\rtid\r2\rafter meals\r");
        type(w.txtEntry, "00\rherbal tea\rod\r1\r5\r\r");
        // The quantity the dosage proposed, never entered: requested at the unit price times it.
        type(w.txtEntry, "12ab\rtid\r");
        pressKey(w.txtEntry, ui::vbKeyDown);
        pressKey(w.txtEntry, ui::vbKeyHome);
        pressKey(w.txtEntry, ui::vbKeyHome);
        type(w.txtEntry, "200\r"); // no dosage yet: not complete
        click(w.cmdMedOption[0]);
    });
    EXPECT_FALSE(frmPHEntry::loaded());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(logBook(), (Rows{{"1001", "100", "PARACETAMOL 500MG TAB", "TID", "2", "25", "AFTER MEALS", "0", "D1"},
                               {"1001", "00", "HERBAL TEA", "OD", "1", "5", "", "", "D1"},
                               {"1001", "12AB", "ASCORBIC ACID SYRUP", "TID", "3", "135", "", "0", "D1"}}));
    EXPECT_EQ(query("SELECT remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid"),
              (Rows{{"Request Medicine : DELA CRUZ, JUAN S.( 100 ); "},
                    {"Request Medicine : DELA CRUZ, JUAN S.( 00 ); "},
                    {"Request Medicine : DELA CRUZ, JUAN S.( 12AB ); "}}));
}

// A second click on Save, coming while the save runs, is one click too many: the rows are requested once.
TEST_F(PharmacyWindow, ASecondClickOnSaveRequestsNothingMore) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\rtid\r2\rafter meals\r");
        testsupport::queueClick(w.cmdMedOption[0]);
        click(w.cmdMedOption[0]);
    });
    testsupport::runEvents();
    EXPECT_FALSE(frmPHEntry::loaded());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(logBook(),
              (Rows{{"1001", "100", "PARACETAMOL 500MG TAB", "TID", "2", "25", "AFTER MEALS", "0", "D1"}}));
}

// Letters of the code page typed in lower case are requested in capitals, as a to z are.
TEST_F(PharmacyWindow, AccentedLettersTypedInTheRemarksAreStoredInCapitals) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        type(w.txtEntry, "100\rtid\r2\rpe\u00f1a, despu\u00e9s\r");
        click(w.cmdMedOption[0]);
    });
    EXPECT_EQ(query("SELECT Remarks FROM STATION..TbNurseLogbook"), (Rows{{"PE\u00d1A, DESPU\u00c9S"}}));
}

// A quantity typed over the proposed one and left by a click on Save is entered first: taken when it
// passes its checks; refused with their message otherwise, and then nothing is saved.
TEST_F(PharmacyWindow, SaveEntersTheQuantityTypedFirst) {
    const struct {
        const char* typed;
        const char* message;
        Rows written;
    } cases[] = {
        {"1", "", {{"1001", "100", "PARACETAMOL 500MG TAB", "TID", "1", "12.5", "", "0", "D1"}}},
        {"6",
         "Available stockOnhand for this item is : (5) \r\n Please enter quantity not greater than the stock "
         "onhand",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        conn->execute("DELETE FROM STATION..TbNurseLogbook", db::Params{});
        open(wrtest::inPatient(), [&](frmPHEntry& w) {
            type(w.txtEntry, "100\rtid\r" + QString::fromLatin1(c.typed)); // over the proposed 3, not entered
            click(w.cmdMedOption[0]);
            if (!*c.message)
                return;
            EXPECT_EQ(dialogs.prompts(), QStringList{c.message});
            ASSERT_TRUE(frmPHEntry::loaded());
            EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "TID", "3", "12.5", "", "0"));
            click(w.cmdMedOption[1]);
        });
        EXPECT_FALSE(frmPHEntry::loaded());
        if (!*c.message) {
            EXPECT_TRUE(boxes().empty());
        }
        EXPECT_EQ(logBook(), c.written);
    }
}

// A failure at any statement of the save leaves the database as it was and the window open with its
// rows, for another try or Cancel.
TEST_F(PharmacyWindow, AFailedSaveKeepsTheWindowAndItsRows) {
    auto rec = std::make_shared<testsupport::RecordingConnection>(*conn);
    Module1.CurrentUser->UseSession(rec, "E100");
    Module1.PatientSearch->InitConnection(*rec, QString());
    bool saved = false;
    for (int step = 0; !saved && step < 40; ++step) {
        SCOPED_TRACE(step);
        dialogs.clear();
        open(wrtest::inPatient(), [&](frmPHEntry& w) {
            type(w.txtEntry, "100\rtid\r2\r\r200\rod\r\r\r");
            rec->failAt = rec->statements + step;
            click(w.cmdMedOption[0]);
            saved = !frmPHEntry::loaded();
            if (saved)
                return;
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_TRUE(boxes()[0].prompt.contains("Injected failure"));
            EXPECT_EQ(cells(w, 1), row7("100", "PARACETAMOL 500MG TAB", "TID", "2", "25", "", "0"));
            EXPECT_EQ(cells(w, 2), row7("200", "AMOXICILLIN 250MG CAP", "OD", "1", "3.75", "", "0"));
            EXPECT_EQ(logBook(), Rows{});
            EXPECT_EQ(query("SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail"), (Rows{{"0"}}));
            click(w.cmdMedOption[1]);
        });
        rec->failAt = -1;
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(logBook().size(), 2u);
}

// Two rows from the keyboard alone: a typed code, a medicine and a dosage picked by name, the proposed
// quantity typed over, remarks, and Save by its access key.
TEST_F(PharmacyWindow, TwoRowsFromTheKeyboard) {
    open(wrtest::inPatient(), [&](frmPHEntry& w) {
        const auto backFromTheList = [&] {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        };
        backFromTheList();
        type(w.txtEntry, "100\rtid\r");
        type(w.txtEntry, "2\rafter meals\r");
        onPickList([](components::frmPickList& list) {
            EXPECT_EQ(list.txtSearch->text(), "AMOX");
            pressKey(list.txtSearch, ui::vbKeyReturn);
        });
        type(w.txtEntry, "amox\r");
        backFromTheList();
        onPickList([](components::frmPickList& list) {
            list.activateWindow(); // the list takes the focus from the window while it is open
            ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
            pressKey(list.txtSearch, ui::vbKeyReturn);
        });
        type(w.txtEntry, "once\r");
        backFromTheList();
        // The proposed quantity is still selected when the editor has the focus back: typing replaces it.
        EXPECT_EQ(w.txtEntry->text(), "1");
        type(w.txtEntry, "4\r\r");
        EXPECT_EQ(at(w), (Cell{3, 1}));
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        for (int i = 0; i < 50 && frmPHEntry::loaded(); ++i) // the access key clicks a moment later
            QTest::qWait(20);
    });
    EXPECT_FALSE(frmPHEntry::loaded());
    EXPECT_EQ(logBook(), (Rows{{"1001", "100", "PARACETAMOL 500MG TAB", "TID", "2", "25", "AFTER MEALS", "0", "D1"},
                               {"1001", "200", "AMOXICILLIN 250MG CAP", "OD", "4", "15", "", "0", "D1"}}));
}
