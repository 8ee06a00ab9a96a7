// The supply request window driven as a user drives it: keys into the cell editor, the buttons, the
// messages answered from a script; what the grid shows and what the log-book receives.
#include "WardRequestsFixture.h"

#include "demo/DemoHospital.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/db/StandIn.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "ward_requests/ui/frmCSEntry.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using testsupport::click;
using testsupport::pressKey;
using testsupport::Rows;
using testsupport::type;

namespace {

// Supplies of the supply room's location "21": 501 with 5 on hand, a generic name and an out-patient
// price of 7.5; 502 with a generic name; 503 without one; 504 inactive; 505 out of stock; 200001 a code
// longer than the editor takes.
const QString SupplySql = R"SQL(
INSERT INTO Patient_Data..tbHospitalInfo (Company) VALUES ('TEST HOSPITAL');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut, IsPNF, Status) VALUES
  ('501', 'GAUZE PAD 4X4', 'GAUZE', 'CS', 12.5, 7.5, 0, 'A'),
  ('502', 'IV CANNULA G20', 'IV CANNULA', 'CS', 45, 40, 0, 'A'),
  ('503', 'SYRINGE 3ML', NULL, 'CS', 8, 6, 0, 'A'),
  ('504', 'OLD CATHETER', NULL, 'CS', 30, 25, 0, 'I'),
  ('505', 'URINE BAG', NULL, 'CS', 55, 50, 0, 'A'),
  ('200001', 'MICROPORE TAPE', 'SURGICAL TAPE', 'CS', 60, 55, 0, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES
  ('501', '21', 5), ('502', '21', 100), ('503', '21', 20), ('504', '21', 10), ('505', '21', 0), ('200001', '21', 30);
INSERT INTO Inventory..tbInvGeneric (GenericName, ClassificationName) VALUES
  ('GAUZE', 'DRESSING SUPPLIES'), ('IV CANNULA', 'IV SUPPLIES'), ('SURGICAL TAPE', 'WOUND CARE');
)SQL";

const char* const CheckOpen = "STATION..Nurse_CheckExamStatus";
const char* const CheckPosted = "STATION..Nurse_CheckExam_Posted";

class SupplyWindow : public wrtest::WindowFixture<frmCSEntry> {
  protected:
    QString hospitalSql() const override { return wrtest::HospitalSql + SupplySql; }
    void SetUp() override {
        WindowFixture::SetUp();
        Module1.DrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
        Module1.DrugList->InitConnection(conn->ConnectionString());
        Module1.DeptCode = "GC";
    }
    // The next pick list chooses its first row; `seen` gets its title and search text.
    void pickFirst(QString* seen = nullptr) {
        dialogs.onModal([seen](QWidget* w) {
            auto& list = static_cast<components::frmPickList&>(*w);
            if (seen)
                *seen = list.windowTitle() + "|" + list.txtSearch->text();
            pressKey(list.txtSearch, ui::vbKeyReturn);
        });
    }
    // Every statement goes through a recording connection from now on.
    std::shared_ptr<testsupport::RecordingConnection> record() {
        auto rec = std::make_shared<testsupport::RecordingConnection>(*conn);
        Module1.CurrentUser->UseSession(rec, "E100");
        Module1.PatientSearch->InitConnection(*rec, QString());
        return rec;
    }
    Rows logBook() {
        return query("SELECT idnum, PatientType, itemid, Description, Dosage, Quantity, Amount, Remarks, Mark, "
                     "RevenueID, RequestingDept, DoctorID FROM STATION..TbNurseLogbook ORDER BY RequestNum");
    }
};

// The cells 1 to 8 of a row.
QStringList row8(const char* code, const char* desc, const char* freq, const char* qty, const char* amount,
                 const char* remarks, const char* kind, const char* outPrice) {
    return {code, desc, freq, qty, amount, remarks, kind, outPrice};
}
const QStringList Empty8(8, QString());

} // namespace

TEST_F(SupplyWindow, OpensWithOneNumberedRowAndTheEditorOnItsCode) {
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        open(wrtest::inPatient(), [&](frmCSEntry& w) {
            EXPECT_EQ(w.windowTitle(), "CSR Request Entry");
            const ui::FlexGrid& g = *w.mshflexEntry;
            EXPECT_EQ(testsupport::gridRows(&g),
                      (std::vector<QStringList>{{"# ", "Code ", "Item Description  ", "Frequency  ", "Quantity",
                                                 "Amount ", "Remarks    ", "", ""},
                                                {"1", "", "", "", "", "", "", "", ""}}));
            EXPECT_EQ(at(w), (Cell{1, 1}));
            EXPECT_TRUE(w.txtEntry->isVisible());
            EXPECT_EQ(ui::maxLength(w.txtEntry), 5);
            EXPECT_EQ(w.lblMessage->text(), "Type Item Code or first 4 letters of Item Name then Press <Enter>....");
            // Amount and the two marks out of sight; Remarks 500 twips wider than twice Quantity.
            EXPECT_EQ(g.ColWidth(5), 1);
            EXPECT_EQ(g.ColWidth(7), 1);
            EXPECT_EQ(g.ColWidth(8), 1);
            EXPECT_EQ(g.ColWidth(6), g.ColWidth(4) * 2 + 500);
            // The buttons top to bottom, right of the grid; Esc is the Cancel button's.
            std::vector<QPushButton*> buttons(w.cmdMedOption.begin(), w.cmdMedOption.end());
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
            EXPECT_EQ(buttons[0]->text() + buttons[1]->text() + buttons[2]->text(), "&Cancel&Save&Delete");
            EXPECT_GT(buttons[0]->x(), g.x() + g.width());

            // The first Enter on a code skips Item Description, Frequency and Amount from then on, also in
            // the next opening: Code leads to Quantity.
            if (opening == 2) {
                EXPECT_EQ(frmCSEntry::SkippedCols, (ward_requests::SkippedColumns{0, 2, 3, 5, 0, 0}));
                pressKey(w.txtEntry, ui::vbKeyEnd);
                EXPECT_EQ(at(w), (Cell{1, 4}));
                pressKey(w.txtEntry, ui::vbKeyHome);
                EXPECT_EQ(at(w), (Cell{1, 1}));
            }
            type(w.txtEntry, "502\r");
            EXPECT_EQ(at(w), (Cell{1, 4}));
            EXPECT_EQ(frmCSEntry::SkippedCols, (ward_requests::SkippedColumns{0, 2, 3, 5, 0, 0}));
            // Esc in the editor only leaves the cell; outside it, Esc cancels the request.
            testsupport::pressEsc(w.txtEntry);
            EXPECT_TRUE(frmCSEntry::loaded());
            EXPECT_EQ(at(w), (Cell{1, 4}));
            testsupport::pressEsc(w.mshflexEntry);
        });
        EXPECT_FALSE(frmCSEntry::loaded());
    }
    EXPECT_EQ(logBook(), Rows{});
}

TEST_F(SupplyWindow, EveryPrintableCharacterTypedInACellArrivesWhole) {
    open(wrtest::inPatient(), [&](frmCSEntry& w) {
        type(w.txtEntry, "00\r");
        const auto inRemarks = [&] {
            testsupport::clickCell(w.mshflexEntry, 1, 6);
            w.txtEntry->clear();
        };
        EXPECT_EQ(testsupport::typedNotWhole(w.txtEntry, inRemarks, [](const QString& t) { return t.toUpper(); }),
                  QStringList{});
    });
}

TEST_F(SupplyWindow, KeysTypedInEachColumn) {
    open(wrtest::inPatient(), [&](frmCSEntry& w) {
        // Before any look-up "00" leads on through the columns without writing a cell.
        type(w.txtEntry, "00\r");
        EXPECT_EQ(at(w), (Cell{1, 2}));
        EXPECT_EQ(cells(w, 1), Empty8);
        const struct {
            int col;
            const char* shown;
            int maxLength;
        } cases[] = {{1, "A1./B", 5}, {2, "A1./B", 35}, {3, "A1./B", 8}, {4, "1./", 3}, {6, "A1./B", 30}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.col);
            testsupport::clickCell(w.mshflexEntry, 1, c.col);
            ASSERT_TRUE(w.txtEntry->isVisible());
            EXPECT_EQ(ui::maxLength(w.txtEntry), c.maxLength);
            type(w.txtEntry, "a1./b");
            EXPECT_EQ(w.txtEntry->text(), c.shown);
        }
        // Frequency takes a dosage, chosen from the list of dosages, and proposes its frequency as the
        // quantity.
        testsupport::clickCell(w.mshflexEntry, 1, 3);
        QString seen;
        pickFirst(&seen);
        type(w.txtEntry, "tid\r");
        EXPECT_EQ(seen, "Dosages|TID");
        EXPECT_EQ(cells(w, 1), row8("", "", "TID", "3", "", "", "", ""));
        EXPECT_EQ(at(w), (Cell{1, 4}));
        testsupport::clickCell(w.mshflexEntry, 1, 3);
        type(w.txtEntry, "xx\r");
        EXPECT_EQ(boxes().back().prompt, "Dosage Code Does not Exist !");
        EXPECT_EQ(at(w), (Cell{1, 3}));
        click(w.cmdMedOption[1]);
    });
}

namespace {

struct PathCase {
    const char* name;
    bool byGeneric;
    const char* firstRow; // a supply requested on row 1 first (by code), or none
    const char* entry;    // digits: a typed code; letters: the list opens and its first row is picked
    const char* message;
    QStringList cells; // of the row entered
    QStringList checks; // the request checks that ran
    const char* editor;
};

const char* const NoStock = "URINE BAG has no stocks left. The system can't process the specified item.";
const char* const Inactive = "Record is inactive...please reenter...";
const char* const SameMedicine = "Can't Request the Same Medicine!";
const char* const SameSupply = "Can't Request the Same Supply!";

const QStringList Item501 = row8("501", "GAUZE PAD 4X4", "", "", "12.5", "", "0", "7.5");
const QStringList Generic501 = row8("501", "GAUZE(DRESSING SUPPLIES)", "", "", "0", "", "1", "0");
const QStringList Prn503 = row8("503", "SYRINGE 3ML", "PRN", "1", "8", "", "", "6");
const QStringList Both = {CheckOpen, CheckPosted};

const PathCase PathCases[] = {
    {"picked", false, "", "gau", "", Item501, Both, ""},
    {"typed", false, "", "501", "", Item501, {CheckPosted}, ""},
    {"picked, generic found", true, "", "gau", "", Generic501, Both, ""},
    {"typed, generic found", true, "", "501", "", Generic501, Both, ""},
    {"picked, no generic name", true, "", "syr", "", Prn503, Both, "1"},
    {"typed, no generic name", true, "", "503", "", Prn503, Both, "1"},
    {"typed, out of stock", false, "", "505", NoStock, Empty8, {}, "505"},
    {"picked, out of stock", false, "", "urine", NoStock, Empty8, {}, "505"},
    {"typed, out of stock, by generic: no stock test", true, "", "505", "",
     row8("505", "URINE BAG", "PRN", "1", "55", "", "", "50"), Both, "1"},
    {"typed, inactive", false, "", "504", Inactive, Empty8, {}, "504"},
    {"typed, inactive, by generic", true, "", "504", Inactive, Empty8, {}, "504"},
    {"typed, unknown", false, "", "999", "Code Not Exists!", Empty8, {}, "999"},
    {"typed, unknown, by generic", true, "", "999", "Code Not Exists!", Empty8, {}, "999"},
    {"typed, requested above", false, "503", "503", SameMedicine, Empty8, {}, ""},
    {"picked, requested above", false, "503", "syr", SameMedicine, Empty8, {}, ""},
    {"typed, requested above, by generic", true, "503", "503", SameSupply, Empty8, {}, ""},
    {"picked, requested above, by generic", true, "503", "syr", SameMedicine, Empty8, {}, ""},
    {"a generic name on two rows", true, "501", "501", "", Generic501, Both, ""},
};

} // namespace

// The look-up's paths: picked or typed, by generic name or not, the generic name found or not.
TEST_F(SupplyWindow, ThePathsOfTheLookUp) {
    auto rec = record();
    for (const PathCase& c : PathCases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        Module1.ByGeneric = false;
        open(wrtest::inPatient(), [&](frmCSEntry& w) {
            int row = 1;
            if (*c.firstRow) {
                type(w.txtEntry, QString::fromLatin1(c.firstRow) + "\r1\r\r");
                ASSERT_EQ(at(w), (Cell{2, 1}));
                row = 2;
            }
            Module1.ByGeneric = c.byGeneric;
            rec->calls.clear();
            const bool picked = !QChar(c.entry[0]).isDigit();
            QString seen;
            if (picked)
                pickFirst(&seen);
            type(w.txtEntry, QString::fromLatin1(c.entry) + "\r");
            if (picked) {
                EXPECT_EQ(seen, "List Of Supplies|" + QString::fromLatin1(c.entry).toUpper());
            }
            const auto shown = boxes();
            if (*c.message) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].prompt, c.message);
            } else {
                EXPECT_TRUE(shown.empty()) << shown.front().prompt.toStdString();
            }
            EXPECT_EQ(cells(w, row), c.cells);
            EXPECT_EQ(at(w), (Cell{row, *c.message ? 1 : 4}));
            EXPECT_EQ(w.txtEntry->text(), c.editor);
            QStringList checks;
            for (const QString& p : rec->procedures())
                if (p == CheckOpen || p == CheckPosted)
                    checks << p;
            EXPECT_EQ(checks, c.checks);
            click(w.cmdMedOption[1]);
        });
    }
}

// A supply the patient still has an open request for is refused after the date is shown; one processed
// today is asked about, and No empties the editor and the Code cell only.
TEST_F(SupplyWindow, EarlierRequestsAndRequestsProcessedToday) {
    conn->execute("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
                  "RequestDate, RecordStatus) VALUES ('9', '1001', 'H1', 'CS', '501', '2026-12-14 08:00:00', '')");
    conn->execute("INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID) "
                  "VALUES ('H1', '1001', GETDATE(), 'CS', '502')");
    open(wrtest::inPatient(), [&](frmCSEntry& w) {
        pickFirst();
        type(w.txtEntry, "gau\r");
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_TRUE(boxes()[0].prompt.startsWith("Item is already requested. Time: ")) << boxes()[0].prompt.toStdString();
        EXPECT_EQ(cells(w, 1), Empty8);
        EXPECT_EQ(w.txtEntry->text(), "");
        EXPECT_EQ(at(w), (Cell{1, 1}));

        type(w.txtEntry, "503\r2\rFOR IV\r"); // a row, then back up to its Code
        pressKey(w.txtEntry, ui::vbKeyUp);
        ASSERT_EQ(at(w), (Cell{1, 1}));
        dialogs.answer(ui::vbNo);
        type(w.txtEntry, "502\r");
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_TRUE(boxes()[1].prompt.startsWith("This Request has been PROCCESSED TODAY AT "));
        EXPECT_EQ(boxes()[1].buttons, ui::vbYesNo);
        EXPECT_EQ(cells(w, 1), row8("", "SYRINGE 3ML", "", "2", "16", "FOR IV", "0", "6"));
        EXPECT_EQ(w.txtEntry->text(), "");
        EXPECT_EQ(at(w), (Cell{1, 1}));

        dialogs.answer(ui::vbYes);
        type(w.txtEntry, "502\r");
        EXPECT_EQ(boxes().size(), 3u);
        EXPECT_EQ(cells(w, 1), row8("502", "IV CANNULA G20", "", "2", "45", "FOR IV", "0", "40"));
        EXPECT_EQ(at(w), (Cell{1, 4}));
        click(w.cmdMedOption[1]);
    });
}

// The quantity: its stock test, its refusals, and the amount from the patient's own unit price, also when
// it is entered again.
TEST_F(SupplyWindow, QuantityAndAmount) {
    const char* const OverStock =
        "Available stockOnhand for this item is : (5) \r\n Please enter quantity not greater than the stock onhand";
    const char* const Zero = "Quantity should be greater than zero!";
    const struct {
        const char* name;
        SelectedPatient patient;
        bool byGeneric;
        bool stockTest;
        QStringList typed;  // quantities entered one after the other (Home goes back from Remarks)
        const char* message; // at the last one
        const char* qty;
        const char* amount;
        const char* editor;
    } cases[] = {
        {"out-patient", wrtest::outPatient(), false, true, {"2"}, "", "2", "15", ""},
        {"out-patient, again", wrtest::outPatient(), false, true, {"2", "3"}, "", "3", "22.5", ""},
        {"in-patient", wrtest::inPatient(), false, true, {"2"}, "", "2", "25", ""},
        {"in-patient, again", wrtest::inPatient(), false, true, {"2", "3"}, "", "3", "37.5", ""},
        {"the stock on hand", wrtest::inPatient(), false, true, {"5"}, "", "5", "62.5", ""},
        {"above the stock", wrtest::inPatient(), false, true, {"6"}, OverStock, "", "12.5", ""},
        {"above the stock, test off", wrtest::inPatient(), false, false, {"6"}, "", "6", "75", ""},
        {"a generic name, any quantity", wrtest::inPatient(), true, true, {"50"}, "", "50", "0", ""},
        {"empty", wrtest::inPatient(), false, true, {""}, Zero, "", "12.5", ""},
        {"a point", wrtest::inPatient(), false, false, {"."}, Zero, "", "12.5", "."},
        {"a slash", wrtest::inPatient(), false, true, {"/"}, Zero, "", "12.5", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        switchStockTest(c.stockTest);
        Module1.ByGeneric = c.byGeneric;
        dialogs.clear();
        open(c.patient, [&](frmCSEntry& w) {
            type(w.txtEntry, "501\r");
            ASSERT_EQ(at(w), (Cell{1, 4}));
            for (int i = 0; i < c.typed.size(); ++i) {
                if (i > 0)
                    pressKey(w.txtEntry, ui::vbKeyHome);
                type(w.txtEntry, c.typed[i] + "\r");
            }
            const auto shown = boxes();
            if (*c.message) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].prompt, c.message);
                EXPECT_EQ(shown[0].title, "");
                EXPECT_EQ(at(w), (Cell{1, 4}));
            } else {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(at(w), (Cell{1, 6}));
            }
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 4), c.qty);
            EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), c.amount);
            EXPECT_EQ(w.txtEntry->text(), c.editor);
            click(w.cmdMedOption[1]);
        });
    }
}

// A supply requested at once with one unit (its generic name not found while requesting by generic name)
// is priced for the patient: an out-patient pays the out-patient price, as a quantity of 1 entered gives.
TEST_F(SupplyWindow, ASupplyRequestedAtOnceIsPricedForThePatient) {
    Module1.ByGeneric = true;
    open(wrtest::outPatient(), [&](frmCSEntry& w) {
        type(w.txtEntry, "503\r");
        EXPECT_EQ(cells(w, 1), row8("503", "SYRINGE 3ML", "PRN", "1", "6", "", "", "6"));
        type(w.txtEntry, "1\r\r");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 5), "6");
        click(w.cmdMedOption[0]);
    });
    EXPECT_EQ(query("SELECT itemid, Quantity, Amount, Mark FROM STATION..TbNurseLogbook"), (Rows{{"503", "1", "6", ""}}));
}

// Once a code has been looked up the editor reaches Code, Quantity and Remarks only; no key loops, and a
// click or a grid key on a column out of sight lands on the nearest column left of it that takes the editor.
TEST_F(SupplyWindow, MovesOfTheEditorsKeys) {
    open(wrtest::inPatient(), [&](frmCSEntry& w) {
        type(w.txtEntry, "501\r");
        EXPECT_EQ(at(w), (Cell{1, 4}));
        type(w.txtEntry, "2\r");
        EXPECT_EQ(at(w), (Cell{1, 6}));
        type(w.txtEntry, "sterile\r");
        EXPECT_EQ(at(w), (Cell{2, 1}));
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), "2");
        EXPECT_EQ(cells(w, 1), row8("501", "GAUZE PAD 4X4", "", "2", "25", "STERILE", "0", "7.5"));

        const struct {
            Cell from;
            int key;
            Cell to;
        } cases[] = {
            {{1, 1}, ui::vbKeyEnd, {1, 4}},  {{1, 4}, ui::vbKeyEnd, {1, 6}},  {{1, 6}, ui::vbKeyEnd, {1, 6}},
            {{1, 6}, ui::vbKeyHome, {1, 4}}, {{1, 4}, ui::vbKeyHome, {1, 1}}, {{1, 1}, ui::vbKeyHome, {1, 1}},
            {{1, 4}, ui::vbKeyUp, {1, 4}},   {{1, 4}, ui::vbKeyDown, {2, 4}}, {{2, 6}, ui::vbKeyDown, {2, 6}},
            {{2, 1}, ui::vbKeyUp, {1, 1}},   {{1, 6}, ui::vbKeyLeft, {1, 6}}, {{1, 4}, ui::vbKeyRight, {1, 4}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from.first << "," << c.from.second << " key " << c.key);
            testsupport::clickCell(w.mshflexEntry, c.from.first, c.from.second);
            ASSERT_TRUE(w.txtEntry->isVisible());
            type(w.txtEntry, "9"); // typed, not entered
            pressKey(w.txtEntry, c.key);
            EXPECT_EQ(at(w), c.to);
            EXPECT_EQ(w.txtEntry->text(), w.mshflexEntry->TextMatrix(c.to.first, c.to.second));
        }
        // The columns out of sight never take the editor.
        const std::pair<int, int> hidden[] = {{5, 4}, {7, 6}, {8, 6}};
        for (const auto& [col, landing] : hidden) {
            SCOPED_TRACE(col);
            testsupport::clickCell(w.mshflexEntry, 1, col);
            EXPECT_EQ(at(w), (Cell{1, landing}));
            EXPECT_TRUE(w.txtEntry->isVisible());
            EXPECT_GT(w.txtEntry->width(), 10);
        }
        // "00" empties the editor and moves on; the Code cell keeps what it held.
        testsupport::clickCell(w.mshflexEntry, 1, 1);
        type(w.txtEntry, "00\r");
        EXPECT_EQ(at(w), (Cell{1, 4}));
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 1), "501");
        EXPECT_TRUE(boxes().empty());
        click(w.cmdMedOption[1]);
    });
}

// Entering a row's own code again on it fills it again; a code only on the last row is no duplicate.
TEST_F(SupplyWindow, TheSameSupplyTwice) {
    open(wrtest::inPatient(), [&](frmCSEntry& w) {
        type(w.txtEntry, "501\r2\r\r502\r");
        ASSERT_EQ(at(w), (Cell{2, 4}));
        testsupport::clickCell(w.mshflexEntry, 1, 1);
        type(w.txtEntry, "501\r");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(cells(w, 1), row8("501", "GAUZE PAD 4X4", "", "2", "12.5", "", "0", "7.5"));
        testsupport::clickCell(w.mshflexEntry, 1, 1);
        type(w.txtEntry, "502\r"); // standing only on the last row
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, 1), "502");
        click(w.cmdMedOption[1]);
    });
}

// F3 in the editor deletes the current row as in the pharmacy window; the Delete button asks first and
// empties every column of the only row.
TEST_F(SupplyWindow, RowsDeletedByF3AndByTheDeleteButton) {
    open(wrtest::inPatient(), [&](frmCSEntry& w) {
        type(w.txtEntry, "501\r2\r\r502\r1\r\r");
        ASSERT_EQ(w.mshflexEntry->Rows() - 1, 3);
        testsupport::clickCell(w.mshflexEntry, 2, 4);
        pressKey(w.txtEntry, Qt::Key_F3);
        EXPECT_EQ(w.mshflexEntry->Rows() - 1, 2);
        EXPECT_EQ(w.RowCount(), 2);
        EXPECT_EQ(w.mshflexEntry->TextMatrix(2, 0), "2");
        EXPECT_EQ(at(w), (Cell{2, 1}));

        testsupport::clickCell(w.mshflexEntry, 2, 1);
        click(w.cmdMedOption[2]);
        EXPECT_EQ(boxes().back().prompt, "Row cannot be deleted because there are no entries yet.");
        testsupport::clickCell(w.mshflexEntry, 1, 1);
        dialogs.answer(ui::vbYes);
        click(w.cmdMedOption[2]);
        EXPECT_EQ(boxes().back().prompt, "Are you sure to delete the request?");
        EXPECT_EQ(w.mshflexEntry->Rows() - 1, 1);
        type(w.txtEntry, "502\r");
        dialogs.answer(ui::vbYes);
        click(w.cmdMedOption[2]);
        EXPECT_EQ(testsupport::gridRow(w.mshflexEntry, 1), (QStringList{"1", "", "", "", "", "", "", "", ""}));
        click(w.cmdMedOption[1]);
    });
}

// An out-patient's supplies picked by name, saved at the out-patient amounts; the confirmation comes when
// the requests are committed, and the window closes.
TEST_F(SupplyWindow, SaveRequestsEveryCompleteRowConfirmsAndCloses) {
    open(wrtest::outPatient(), [&](frmCSEntry& w) {
        pickFirst();
        type(w.txtEntry, "micro\r2\r\r"); // a code longer than the editor takes, from the list
        pickFirst();
        type(w.txtEntry, "gau\r3\rsterile\r");
        type(w.txtEntry, "502\r"); // no quantity: not complete
        click(w.cmdMedOption[0]);
    });
    EXPECT_FALSE(frmCSEntry::loaded());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, "Transaction successfully saved .");
    EXPECT_EQ(boxes()[0].icon, 0);
    EXPECT_EQ(boxes()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(boxes()[0].title, "message");
    EXPECT_EQ(logBook(), (Rows{{"2001B", "O", "200001", "MICROPORE TAPE", "", "2", "110", "", "0", "CS", "GC", "D2"},
                               {"2001B", "O", "501", "GAUZE PAD 4X4", "", "3", "22.5", "STERILE", "0", "CS", "GC", "D2"}}));
    EXPECT_EQ(query("SELECT remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY rowid"),
              (Rows{{"Request Supply : REYES, MARIA L.( 200001 ); "}, {"Request Supply : REYES, MARIA L.( 501 ); "}}));
    EXPECT_EQ(query("SELECT EmployeeCode, DepartmentCode, Remarks FROM Build_File..tbBuildUserLog"),
              (Rows{{"E100", "GC", "SAVE PHARMACY REQUEST 2001B"}}));
}

// A second click on Save, coming while the save runs, is one click too many: the rows are requested and
// confirmed once.
TEST_F(SupplyWindow, ASecondClickOnSaveRequestsNothingMore) {
    open(wrtest::outPatient(), [&](frmCSEntry& w) {
        type(w.txtEntry, "501\r3\rsterile\r");
        testsupport::queueClick(w.cmdMedOption[0]);
        click(w.cmdMedOption[0]);
    });
    testsupport::runEvents();
    EXPECT_FALSE(frmCSEntry::loaded());
    EXPECT_EQ(dialogs.prompts(), QStringList{"Transaction successfully saved ."});
    EXPECT_EQ(logBook(), (Rows{{"2001B", "O", "501", "GAUZE PAD 4X4", "", "3", "22.5", "STERILE", "0", "CS",
                                "GC", "D2"}}));
}

// Save with no complete row writes the user-activity line and closes, without claiming a saved request.
TEST_F(SupplyWindow, SaveWithoutCompleteRows) {
    open(wrtest::inPatient(), [&](frmCSEntry& w) { click(w.cmdMedOption[0]); });
    EXPECT_FALSE(frmCSEntry::loaded());
    EXPECT_EQ(dialogs.prompts(), QStringList{});
    EXPECT_EQ(logBook(), Rows{});
    EXPECT_EQ(query("SELECT Remarks FROM Build_File..tbBuildUserLog"), (Rows{{"SAVE PHARMACY REQUEST 1001"}}));
}

// A quantity typed and left by a click on Save is entered first: the row is requested and confirmed;
// a quantity its checks refuse shows their message, and nothing is saved or confirmed.
TEST_F(SupplyWindow, SaveEntersTheQuantityTypedFirst) {
    const struct {
        const char* typed;
        const char* message;
        Rows written;
    } cases[] = {
        {"2",
         "Transaction successfully saved .",
         {{"1001", "I", "501", "GAUZE PAD 4X4", "", "2", "25", "", "0", "CS", "GC", "D1"}}},
        {"0", "Quantity should be greater than zero!", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        conn->execute("DELETE FROM STATION..TbNurseLogbook", db::Params{});
        open(wrtest::inPatient(), [&](frmCSEntry& w) {
            type(w.txtEntry, "501\r" + QString::fromLatin1(c.typed)); // not entered
            click(w.cmdMedOption[0]);
            if (c.written.empty()) {
                ASSERT_TRUE(frmCSEntry::loaded());
                EXPECT_EQ(cells(w, 1), Item501);
                click(w.cmdMedOption[1]);
            }
        });
        EXPECT_FALSE(frmCSEntry::loaded());
        EXPECT_EQ(dialogs.prompts(), QStringList{c.message});
        EXPECT_EQ(logBook(), c.written);
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM Build_File..tbBuildUserLog"), (Rows{{"1"}}));
}

// A failure at any statement of the save, or at its commit, leaves the database as it was, shows no
// confirmation, and keeps the window open with its rows.
TEST_F(SupplyWindow, AFailedSaveKeepsTheWindowAndItsRows) {
    auto rec = record();
    bool saved = false;
    for (int step = 0; !saved && step < 40; ++step) {
        for (bool atCommit : {false, true}) {
            SCOPED_TRACE(testing::Message() << step << (atCommit ? " commit" : ""));
            dialogs.clear();
            open(wrtest::inPatient(), [&](frmCSEntry& w) {
                type(w.txtEntry, "501\r2\r\r502\r1\r\r");
                if (atCommit)
                    rec->failCommit = true;
                else
                    rec->failAt = rec->statements + step;
                click(w.cmdMedOption[0]);
                rec->failAt = -1;
                rec->failCommit = false;
                if (!frmCSEntry::loaded()) {
                    saved = true;
                    return;
                }
                ASSERT_EQ(boxes().size(), 1u);
                EXPECT_TRUE(boxes()[0].prompt.contains("Injected failure"));
                EXPECT_EQ(cells(w, 1), row8("501", "GAUZE PAD 4X4", "", "2", "25", "", "0", "7.5"));
                EXPECT_EQ(cells(w, 2), row8("502", "IV CANNULA G20", "", "1", "45", "", "0", "40"));
                EXPECT_EQ(logBook(), Rows{});
                EXPECT_EQ(query("SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail"), (Rows{{"0"}}));
                EXPECT_EQ(query("SELECT COUNT(*) FROM Build_File..tbBuildUserLog"), (Rows{{"0"}}));
                click(w.cmdMedOption[1]);
            });
            if (saved)
                break;
        }
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(logBook().size(), 2u);
    EXPECT_EQ(boxes().back().prompt, "Transaction successfully saved .");
}

namespace {

// Dialogs that look at the database through another workstation's connection when a message shows.
class WatchingDialogs : public testsupport::ScriptedDialogs {
  public:
    std::function<void()> onMessage;
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        if (onMessage)
            onMessage();
        return ScriptedDialogs::msgBox(prompt, buttons, title);
    }
};

} // namespace

// When the confirmation shows, another workstation already sees the requests.
TEST(SupplyWindowShared, TheConfirmationComesAfterTheCommit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("hospital.db");
    auto conn = std::shared_ptr<db::Connection>(db::Connection::open(path));
    db::loadStandIn(*conn);
    conn->execute(wrtest::HospitalSql + SupplySql);
    Module1 = {};
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    Module1.CurrentUser->UseSession(conn, "E100");
    Module1.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
    Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
    Module1.DrugComponent->InitConnect(conn->ConnectionString());
    Module1.DrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
    Module1.DrugList->InitConnection(conn->ConnectionString());
    Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
    Module1.PatientSearch->InitConnection(*conn, QString());
    frmCSEntry::SkippedCols = {};

    WatchingDialogs dialogs;
    auto other = db::Connection::open(path);
    QStringList seen;
    dialogs.onModal([&](QWidget* w) {
        auto& entry = static_cast<frmCSEntry&>(*w);
        type(entry.txtEntry, "501\r2\r\r");
        dialogs.onMessage = [&] {
            seen << testsupport::query(*other, "SELECT COUNT(*) FROM STATION..TbNurseLogbook").front().front();
        };
        click(entry.cmdMedOption[0]);
    });
    frmCSEntry::Open(wrtest::inPatient());
    EXPECT_EQ(seen, (QStringList{"1"}));
    EXPECT_EQ(dialogs.last().prompt, "Transaction successfully saved .");
    testsupport::closeAllWindows();
    frmCSEntry::SkippedCols = {};
    Module1 = {};
}

namespace {

// The demo hospital as the program builds it on first start (a small one), dated a month back so that
// nothing of it was charged today.
class SupplyWindowInTheDemo : public wrtest::WindowFixture<frmCSEntry> {
  protected:
    QString hospitalSql() const override { return {}; }
    void SetUp() override {
        WindowFixture::SetUp();
        demo::Options o;
        o.patients = 200;
        o.today = QDate::currentDate().addDays(-30);
        demo::generate(*conn, o);
        Module1.DrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
        Module1.DrugList->InitConnection(conn->ConnectionString());
    }
};

} // namespace

// Every supply of the demo hospital can be typed by its code in the Code column.
TEST_F(SupplyWindowInTheDemo, ASupplyIsTypedByItsCode) {
    EXPECT_EQ(
        query("SELECT COUNT(*), MAX(length(ItemID)) FROM Inventory..tbInvMaster WHERE RevenueID = 'CS'"),
        (Rows{{"40", "5"}}));
    const Rows supply =
        query("SELECT m.ItemID, m.DrugName FROM Inventory..tbInvMaster m "
              "JOIN Inventory..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '21' "
              "WHERE m.RevenueID = 'CS' AND m.Status = 'A' AND i.OnHand > 0 ORDER BY m.ItemID");
    const Rows patient =
        query("SELECT HospNum, IdNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum");
    ASSERT_FALSE(supply.empty());
    ASSERT_FALSE(patient.empty());
    open({patient[0][0], patient[0][1], "DEMO PATIENT", "I"}, [&](frmCSEntry& w) {
        type(w.txtEntry, supply[0][0] + "\r");
        EXPECT_TRUE(boxes().empty()) << dialogs.prompts().join('|').toStdString();
        EXPECT_EQ(cells(w, 1).mid(0, 2), (QStringList{supply[0][0], supply[0][1]}));
        EXPECT_EQ(at(w), (Cell{1, 4}));
        click(w.cmdMedOption[1]);
    });
}
