#include "AssessmentFixture.h"

#include "assessment/CashCreditMemo.h"
#include "assessment/ui/frmCashCM.h"
#include "core/ui/frmReportViewer.h"
#include "core/ui/frmTransaction_UserValidation.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/Color.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

using namespace assesstest;

// Receipt OR-77 of visit 5001B: two x-rays (2 x CHEST PA for 600, SKULL AP 400) and a CBC whose
// credit memo OP12 is pending; a fourth item already processed by the cashier.
class CashCM : public AssessmentTest {
  protected:
    void SetUp() override {
        AssessmentTest::SetUp();
        assess(*conn, "GC499", "X1", "2", "600");
        assess(*conn, "GC499", "X2", "1", "400");
        assess(*conn, "GC499", "L1", "1", "150", "E1", "5001B", "LB");
        assess(*conn, "GC499", "L2", "1", "90", "E1", "5001B", "LB");
        conn->execute("UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-77'");
        conn->exec("Billing..spCash_SaveCMAdvise", {"LB", "OP12", "OR-77", "DELA CRUZ, JUAN S", "L1", 150.0, 1.0,
                                                    150.0, "S1"});
        conn->exec("Billing..spCash_SaveCMAdvise", {"LB", "OP11", "OR-77", "DELA CRUZ, JUAN S", "L2", 90.0, 1.0,
                                                    90.0, "S1"});
        conn->execute("UPDATE Billing..tbCMAdvise SET Status = '1' WHERE CMNum = 'OP11'");
    }

    // Opens the window for the receipt and drives it inside its modal showing.
    void open(std::function<void(frmCashCM&)> drive) {
        dialogs.onModal([drive](QWidget* w) { drive(*qobject_cast<frmCashCM*>(w)); });
        frmCashCM::ShowFor("5001B", "DELA CRUZ, JUAN S", "OR-77");
    }
    // The first row of an item (column 3), or of an assessment line by its transaction number (column 1).
    static int rowOf(frmCashCM& w, const QString& text, int column = 3) {
        for (int r = 1; r < w.mshFlexCashCM->Rows(); ++r)
            if (w.mshFlexCashCM->TextMatrix(r, column) == text)
                return r;
        ADD_FAILURE() << "no row with " << text.toStdString() << " in column " << column;
        return 1;
    }
    static int rowOfLine(frmCashCM& w, const QString& transNum) { return rowOf(w, transNum, 1); }
    // A second CHEST PA on the receipt: line 5, one for 250.
    void secondChestPA() {
        assess(*conn, "GC500", "X1", "1", "250");
        conn->execute("UPDATE Billing..tbCashAssessment SET ORNumber = 'OR-77' WHERE RefNum = 'GC500'");
    }
    // What the credit memo lists of a line: state and credit-memo number.
    Rows listed(const QString& transNum) {
        Rows out;
        const db::Recordset rs = CashCreditMemo::LoadItems(*conn, "5001B", "OR-77");
        for (const auto& r : rs.rows())
            if (r[0].toString() == transNum)
                out.push_back({r[6].toString(), r[8].toString()});
        return out;
    }
    static CashCreditMemo::Item chestPA(const QString& transNum) {
        return transNum == "1" ? CashCreditMemo::Item{"XR", "X1", "CHEST PA", "2", "600", "1"}
                               : CashCreditMemo::Item{"XR", "X1", "CHEST PA", "1", "250", transNum};
    }

    static int foreColor(frmCashCM& w, int row, int col) {
        ui::FlexGrid* g = w.mshFlexCashCM;
        const int r = g->Row(), c = g->Col();
        g->setRow(row);
        g->setCol(col);
        const int color = g->CellForeColor();
        g->setRow(r);
        g->setCol(c);
        return color;
    }
    // Answers the access-code box with the supervisor's code (or a wrong one).
    void signAs(const QString& user, const QString& code) {
        dialogs.onModal([user, code](QWidget*) {
            auto& box = frmTransaction_UserValidation::get();
            testsupport::type(box.txtUserID, user + "\r");
            testsupport::type(box.txtAccessCode, code + "\r");
        });
    }
    Rows advices() {
        return query(*conn, "SELECT CMNum, ORNumber, PatientName, RevenueID, ItemID, UnitPrice, Quantity, Amount, "
                            "UserID, Status FROM Billing..tbCMAdvise WHERE CMNum NOT IN ('OP11', 'OP12') "
                            "ORDER BY CMAdviseID");
    }
    QString counter() { return query(*conn, "SELECT CMAdvisenum FROM Billing..tbAssessmentNum").at(0).at(0); }
};

TEST_F(CashCM, ListsTheReceiptsItemsWithTheirStatePicturesAndColours) {
    open([](frmCashCM& w) {
        ui::FlexGrid* g = w.mshFlexCashCM;
        EXPECT_EQ(w.lblPatient[0]->text(), " DELA CRUZ, JUAN S");
        EXPECT_EQ(w.lblPatient[1]->text(), " OR-77");
        ASSERT_EQ(g->Rows(), 5);
        EXPECT_EQ(g->Cols(), 10);
        const int widths[] = {0, 300, 1000, 1000, 4000, 500, 0, 0, 0, 0};
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(g->ColWidth(c), widths[c]) << "column " << c;
        struct {
            const char* item;
            int picture;
            int color;
        } expected[] = {{"X1", 1, ui::vbWindowText}, {"X2", 1, ui::vbWindowText}, {"L1", 6, 0xC0C0}, {"L2", 3, 0xFF}};
        for (const auto& e : expected) {
            const int r = rowOf(w, e.item);
            EXPECT_EQ(w.RowPicture(r), e.picture) << e.item;
            EXPECT_EQ(foreColor(w, r, 4), e.color) << e.item;
        }
        EXPECT_EQ(g->TextMatrix(rowOf(w, "L1"), 9), "OP12");
        testsupport::pressEsc(g); // no title bar, no Esc: only Exit closes it
        EXPECT_TRUE(frmCashCM::loaded());
    });
}

TEST_F(CashCM, ClickSelectsOpenItemsOnlyAndOffersTheReprintOfAPendingOne) {
    open([](frmCashCM& w) {
        ui::FlexGrid* g = w.mshFlexCashCM;
        const int x1 = rowOf(w, "X1");
        testsupport::clickCell(g, x1, 4);
        EXPECT_EQ(g->TextMatrix(x1, 8), "1");
        EXPECT_EQ(w.RowPicture(x1), 2);
        EXPECT_EQ(foreColor(w, x1, 2), 0x8000);
        EXPECT_EQ(g->Row(), x1);
        testsupport::clickCell(g, x1, 4);
        EXPECT_EQ(g->TextMatrix(x1, 8), "");
        EXPECT_EQ(w.RowPicture(x1), 1);
        EXPECT_EQ(foreColor(w, x1, 2), ui::vbWindowText);

        const int processed = rowOf(w, "L2");
        testsupport::clickCell(g, processed, 4);
        EXPECT_EQ(g->TextMatrix(processed, 8), "");
        EXPECT_EQ(w.RowPicture(processed), 3);
        EXPECT_FALSE(w.mnuReprint->isVisible());

        testsupport::clickCell(g, rowOf(w, "L1"), 4);
        EXPECT_TRUE(w.mnuReprint->isVisible());
        EXPECT_EQ(g->TextMatrix(rowOf(w, "L1"), 8), "");
        w.mnuReprint->hide();
    });
}

TEST_F(CashCM, SaveRecordsEveryChosenItemUnderOneNumberAndPrintsTheSlip) {
    QString slipText;
    QStringList slipValues;
    open([&](frmCashCM& w) {
        testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "X1"), 4);
        testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "X2"), 4);
        signAs("S1", "s3cret");
        dialogs.onModal([&](QWidget* viewer) {
            EXPECT_EQ(viewer->windowTitle(), "CASH CREDIT MEMO PRINTING");
            for (const auto& f : Module1.CurrentReport->ParameterFields())
                slipValues << f.CurrentValue().toString();
            slipText = Module1.CurrentReport->Build()->Body().toPlainText();
        });
        w.lblExit_Click(1);
        EXPECT_TRUE(frmCashCM::loaded());
        // The reload shows both items pending now; they can no longer be chosen.
        EXPECT_EQ(w.mshFlexCashCM->TextMatrix(rowOf(w, "X1"), 7), "2");
        EXPECT_EQ(w.RowPicture(rowOf(w, "X2")), 6);
    });
    EXPECT_EQ(advices(), (Rows{{"OP57", "OR-77", "DELA CRUZ, JUAN S", "XR", "X1", "300", "2", "600", "S1", "2"},
                               {"OP57", "OR-77", "DELA CRUZ, JUAN S", "XR", "X2", "400", "1", "400", "S1", "2"}}));
    EXPECT_EQ(counter(), "58");
    const auto& m = dialogs.messages();
    ASSERT_GE(m.size(), 4u);
    EXPECT_EQ(m[2].prompt, "Item(s) Successfully Saved!");
    EXPECT_EQ(m[2].icon, ui::vbInformation);
    EXPECT_EQ(m[2].title, "Message");
    EXPECT_EQ(slipValues, (QStringList{"OR-77", "OP57"}));
    for (const char* text : {"CASH CREDIT MEMO", "OP57", "OR-77", "DELA CRUZ, JUAN S", "CHEST PA", "SKULL AP",
                             "300.00", "1,000.00", "NAVARRO, ANGELICA P"})
        EXPECT_TRUE(slipText.contains(text)) << text << "\n" << slipText.toStdString();
}

// A second click on Save/Print, coming while the credit memo is saved, is one click too many: the items
// are credited once, and no refusal of an empty choice follows.
TEST_F(CashCM, ASecondClickOnSavePrintSavesNothingMore) {
    open([&](frmCashCM& w) {
        testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "X1"), 4);
        signAs("S1", "s3cret");
        dialogs.onModal([](QWidget*) {}); // the slip
        QLabel* savePrint = w.lblExit[1];
        testsupport::queueClick(savePrint);
        const QPointF at = QRectF(savePrint->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, savePrint->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(savePrint, &release); // the first click
        testsupport::runEvents();
    });
    EXPECT_EQ(advices(),
              (Rows{{"OP57", "OR-77", "DELA CRUZ, JUAN S", "XR", "X1", "300", "2", "600", "S1", "2"}}));
    EXPECT_EQ(counter(), "58");
    EXPECT_EQ(dialogs.prompts(), QStringList{"Item(s) Successfully Saved!"});
}

TEST_F(CashCM, NothingIsWrittenWithoutASelectionOrWhenTheAccessCodeIsRefusedAndTheUserGivesUp) {
    open([&](frmCashCM& w) {
        w.lblExit_Click(1);
        EXPECT_EQ(dialogs.last().prompt, "Please select item(s) to Process Cash Credit Memo!");
        EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
        EXPECT_EQ(dialogs.last().title, "Message");

        testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "X1"), 4);
        signAs("S1", "wrong");
        dialogs.answer(ui::vbYes); // asked again
        signAs("E1", "");
        dialogs.answer(ui::vbNo);
        dialogs.clear();
        w.lblExit_Click(1);
    });
    QStringList questions;
    for (const auto& m : dialogs.messages())
        if (m.buttons == ui::vbYesNo)
            questions << m.prompt;
    EXPECT_EQ(questions, QStringList(2, "Selected item(s) to be Cash CM will not be saved! \r\n"
                                        "Are you sure you want to save this item(s) for Cash CM?"));
    EXPECT_TRUE(advices().empty());
    EXPECT_EQ(counter(), "57");
}

TEST_F(CashCM, AnItemWithoutQuantityOrAnEmptyCounterRefusesTheWholeSave) {
    const std::vector<CashCreditMemo::Item> items{{"XR", "X1", "CHEST PA", "2", "600", "1"},
                                                  {"XR", "X2", "SKULL AP", "", "400", "2"}};
    EXPECT_THROW(CashCreditMemo::SaveAdvices(*conn, items, "OR-77", "DELA CRUZ, JUAN S", "S1"), db::Error);
    EXPECT_TRUE(advices().empty());
    EXPECT_EQ(counter(), "57");

    conn->execute("DELETE FROM Billing..tbAssessmentNum");
    try {
        CashCreditMemo::SaveAdvices(*conn, {items[0]}, "OR-77", "DELA CRUZ, JUAN S", "S1");
        ADD_FAILURE() << "saved without a counter";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Description.contains("no credit-memo counter")) << e.Description.toStdString();
    }
    EXPECT_TRUE(advices().empty());

    // A failing advice write leaves the counter as it was.
    conn->execute("INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (532, 57)");
    conn->execute("CREATE TRIGGER no_x2 BEFORE INSERT ON \"Billing.tbCMAdvise\" WHEN NEW.ItemID = 'X2' "
                  "BEGIN SELECT RAISE(ABORT, 'advice refused'); END");
    const std::vector<CashCreditMemo::Item> both{items[0], {"XR", "X2", "SKULL AP", "1", "400", "2"}};
    EXPECT_THROW(CashCreditMemo::SaveAdvices(*conn, both, "OR-77", "DELA CRUZ, JUAN S", "S1"), db::Error);
    EXPECT_TRUE(advices().empty());
    EXPECT_EQ(counter(), "57");
}

// The clerk has marked items when another workstation credits one of them (its advice pending, or already
// processed by the cashier): Save/Print finds the item taken inside its transaction, names it, writes
// nothing (no advice, no number drawn, no slip) and lists what the database now holds.
TEST_F(CashCM, AnItemCreditedMeanwhileFromAnotherWorkstationIsRefusedAndNothingIsSaved) {
    const struct {
        const char* what;
        std::vector<CashCreditMemo::Item> meanwhile; // what the other workstation credits, as OP57
        bool processed;                              // and the cashier has processed it
        const char* message;
        const char* x2State;
    } cases[] = {
        {"its advice pending",
         {{"XR", "X1", "CHEST PA", "2", "600", "1"}},
         false,
         "Can't Save: CHEST PA is no longer open for a credit memo; it was credited meanwhile or processed "
         "by "
         "the cashier. Nothing was saved.",
         "0"},
        {"processed by the cashier",
         {{"XR", "X1", "CHEST PA", "2", "600", "1"}},
         true,
         "Can't Save: CHEST PA is no longer open for a credit memo; it was credited meanwhile or processed "
         "by "
         "the cashier. Nothing was saved.",
         "0"},
        {"both items",
         {{"XR", "X1", "CHEST PA", "2", "600", "1"}, {"XR", "X2", "SKULL AP", "1", "400", "2"}},
         false,
         "Can't Save: CHEST PA, SKULL AP are no longer open for a credit memo; they were credited meanwhile "
         "or "
         "processed by the cashier. Nothing was saved.",
         "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        conn->execute("DELETE FROM Billing..tbCMAdvise WHERE CMNum NOT IN ('OP11', 'OP12'); "
                      "UPDATE Billing..tbAssessmentNum SET CMAdvisenum = 57");
        dialogs.clear();
        open([&](frmCashCM& w) {
            testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "X1"), 4);
            testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "X2"), 4);
            ASSERT_EQ(
                CashCreditMemo::SaveAdvices(*conn, c.meanwhile, "OR-77", "DELA CRUZ, JUAN S", "S1").Number,
                "OP57");
            if (c.processed)
                conn->execute("UPDATE Billing..tbCMAdvise SET Status = '1' WHERE CMNum = 'OP57'");
            signAs("S1", "s3cret");
            w.lblExit_Click(1);
            EXPECT_EQ(dialogs.last().prompt, c.message);
            EXPECT_EQ(dialogs.last().icon, ui::vbExclamation);
            EXPECT_EQ(dialogs.last().title, "Message");
            // The list as the database holds it now, the marks gone.
            const int x1 = rowOf(w, "X1"), x2 = rowOf(w, "X2");
            EXPECT_EQ(w.mshFlexCashCM->TextMatrix(x1, 7), c.processed ? "1" : "2");
            EXPECT_EQ(w.mshFlexCashCM->TextMatrix(x1, 9), "OP57");
            EXPECT_EQ(w.mshFlexCashCM->TextMatrix(x2, 7), c.x2State);
            EXPECT_EQ(w.mshFlexCashCM->TextMatrix(x2, 8), "");
            w.lblExit_Click(0);
        });
        EXPECT_FALSE(dialogs.prompts().contains("Item(s) Successfully Saved!"));
        Rows expected{{"OP57", "OR-77", "DELA CRUZ, JUAN S", "XR", "X1", "300", "2", "600", "S1",
                       c.processed ? "1" : "2"}};
        if (c.meanwhile.size() == 2)
            expected.push_back(
                {"OP57", "OR-77", "DELA CRUZ, JUAN S", "XR", "X2", "400", "1", "400", "S1", "2"});
        EXPECT_EQ(advices(), expected);
        EXPECT_EQ(counter(), "58");
        testsupport::flushDeletes();
    }
}

// Two assessments of CHEST PA paid on one receipt: each line is credited on its own, under its own number,
// lists its own advice, and prints its own memo again.
TEST_F(CashCM, TwoLinesOfOneItemAreEachCreditedOnceAndReprintTheirOwnMemo) {
    secondChestPA();
    QStringList slipNumbers, slipTexts;
    const auto viewer = [&](QWidget*) {
        slipNumbers << Module1.CurrentReport->ParameterFields().at(1).CurrentValue().toString();
        slipTexts << Module1.CurrentReport->Build()->Body().toPlainText();
    };
    open([&](frmCashCM& w) {
        ui::FlexGrid* g = w.mshFlexCashCM;
        for (const QString line : {"1", "5"}) {
            SCOPED_TRACE(line.toStdString());
            ASSERT_EQ(g->TextMatrix(rowOfLine(w, line), 7), "0");
            testsupport::clickCell(g, rowOfLine(w, line), 4);
            signAs("S1", "s3cret");
            dialogs.onModal(viewer);
            w.lblExit_Click(1);
            EXPECT_EQ(g->TextMatrix(rowOfLine(w, line), 7), "2");
        }
        EXPECT_EQ(g->TextMatrix(rowOfLine(w, "1"), 9), "OP57");
        EXPECT_EQ(g->TextMatrix(rowOfLine(w, "5"), 9), "OP58");
        for (const QString line : {"5", "1"}) {
            testsupport::clickCell(g, rowOfLine(w, line), 4);
            w.mnuReprint->hide();
            dialogs.onModal(viewer);
            w.mnuReprintCM->trigger();
        }
    });
    EXPECT_EQ(slipNumbers, (QStringList{"OP57", "OP58", "OP58", "OP57"}));
    ASSERT_EQ(slipTexts.size(), 4);
    for (const int i : {0, 3}) {
        EXPECT_TRUE(slipTexts[i].contains("TOTAL CREDIT: 600.00")) << slipTexts[i].toStdString();
        EXPECT_FALSE(slipTexts[i].contains("250.00")) << slipTexts[i].toStdString();
    }
    for (const int i : {1, 2}) {
        EXPECT_TRUE(slipTexts[i].contains("TOTAL CREDIT: 250.00")) << slipTexts[i].toStdString();
        EXPECT_FALSE(slipTexts[i].contains("600.00")) << slipTexts[i].toStdString();
    }
    EXPECT_EQ(query(*conn,
                    "SELECT CMNum, ItemID, Quantity, Amount, AssessmentTransNum FROM Billing..tbCMAdvise "
                    "WHERE AssessmentTransNum IS NOT NULL ORDER BY CMAdviseID"),
              (Rows{{"OP57", "X1", "2", "600", "1"}, {"OP58", "X1", "1", "250", "5"}}));
    EXPECT_EQ(counter(), "59");
    // Neither line can be credited again.
    const CashCreditMemo::SaveResult again =
        CashCreditMemo::SaveAdvices(*conn, {chestPA("5")}, "OR-77", "DELA CRUZ, JUAN S", "S1");
    EXPECT_EQ(again.Refused, QStringList{"CHEST PA"});
    EXPECT_EQ(counter(), "59");
}

// Advices that other programs write without naming their line answer for a line of their item whose quantity
// and amount they carry, never matched by order. The receipt holds CHEST PA twice, 2 for 600 and 1 for 250:
// an older advice of 1 for 250 credits the 250 line alone, which cannot be credited again, while the 600 line
// stays open. Among lines equal in all of those the advices are counted: while they are fewer than the lines,
// every line is open but only as many more credits as lines are left are taken; once as many, every line
// shows the newest of them.
TEST_F(CashCM, AdvicesWrittenWithoutTheirLineAnswerForTheLinesWhoseQuantityAndAmountTheyCarry) {
    secondChestPA();
    const auto legacy = [this](const QString& number, double quantity, double amount) {
        conn->exec("Billing..spCash_SaveCMAdvise", {"XR", number, "OR-77", "DELA CRUZ, JUAN S", "X1",
                                                    amount / quantity, quantity, amount, "S1"});
    };
    const auto save = [this](const std::vector<CashCreditMemo::Item>& items) {
        return CashCreditMemo::SaveAdvices(*conn, items, "OR-77", "DELA CRUZ, JUAN S", "S1");
    };
    EXPECT_EQ(listed("1"), (Rows{{"0", ""}}));

    legacy("OP40", 1, 250);
    EXPECT_EQ(listed("5"), (Rows{{"2", "OP40"}}));
    EXPECT_EQ(listed("1"), (Rows{{"0", ""}}));
    EXPECT_EQ(save({chestPA("5")}).Refused, QStringList{"CHEST PA"});
    EXPECT_EQ(counter(), "57");
    EXPECT_EQ(save({chestPA("1")}).Number, "OP57");
    EXPECT_EQ(listed("1"), (Rows{{"2", "OP57"}}));
    EXPECT_EQ(listed("5"), (Rows{{"2", "OP40"}}));

    // Each older advice stands for its own line: 2 for 600 and 1 for 250, written in either order.
    for (const bool larger : {true, false}) {
        conn->execute("DELETE FROM Billing..tbCMAdvise WHERE ItemID = 'X1'");
        legacy("OP41", larger ? 2 : 1, larger ? 600 : 250);
        legacy("OP42", larger ? 1 : 2, larger ? 250 : 600);
        EXPECT_EQ(listed("1"), (Rows{{"2", larger ? "OP41" : "OP42"}}));
        EXPECT_EQ(listed("5"), (Rows{{"2", larger ? "OP42" : "OP41"}}));
    }
    // An advice of a quantity and amount no line carries answers for none of them.
    conn->execute("DELETE FROM Billing..tbCMAdvise WHERE ItemID = 'X1'");
    legacy("OP43", 1, 300);
    EXPECT_EQ(listed("1"), (Rows{{"0", ""}}));
    EXPECT_EQ(listed("5"), (Rows{{"0", ""}}));

    // A third CHEST PA, 1 for 250 as well: one older advice of 1 for 250 leaves one credit due of the two equal
    // lines, so both at once are refused, whole; the 600 line is no part of their count.
    conn->execute("DELETE FROM Billing..tbCMAdvise WHERE ItemID = 'X1'");
    secondChestPA();
    const QString third = query(*conn, "SELECT MAX(TransNum) FROM Billing..tbCashAssessment").at(0).at(0);
    legacy("OP44", 1, 250);
    for (const QString& line : {QString("1"), QString("5"), third})
        EXPECT_EQ(listed(line), (Rows{{"0", ""}})) << line.toStdString();
    EXPECT_EQ(save({chestPA("5"), chestPA(third)}).Refused, QStringList{"CHEST PA"});
    EXPECT_EQ(save({chestPA(third)}).Number, "OP58");
    EXPECT_EQ(listed(third), (Rows{{"2", "OP58"}}));
    EXPECT_EQ(listed("5"), (Rows{{"2", "OP44"}}));
    EXPECT_EQ(listed("1"), (Rows{{"0", ""}}));
    EXPECT_FALSE(save({chestPA("5")}).saved());
    EXPECT_EQ(save({chestPA("1")}).Number, "OP59");
}

TEST_F(CashCM, ReprintPrintsTheCurrentItemsOwnCreditMemo) {
    QStringList values;
    open([&](frmCashCM& w) {
        testsupport::clickCell(w.mshFlexCashCM, rowOf(w, "L1"), 4);
        w.mnuReprint->hide();
        dialogs.onModal([&](QWidget*) {
            for (const auto& f : Module1.CurrentReport->ParameterFields())
                values << f.CurrentValue().toString();
        });
        w.mnuReprintCM->trigger();
    });
    EXPECT_EQ(values, (QStringList{"OR-77", "OP12"}));
}

} // namespace

// The window works without a mouse: the list has the focus, Space marks a row as a click does, Tab
// reaches "Exit" and "Save/Print", and Enter presses the one with the focus.
TEST_F(CashCM, WorksFromTheKeyboard) {
    open([&](frmCashCM& w) {
        ui::FlexGrid* g = w.mshFlexCashCM;
        EXPECT_EQ(w.focusWidget(), g);
        const int x1 = rowOf(w, "X1");
        g->setRow(x1);
        testsupport::pressKey(g, Qt::Key_Space);
        EXPECT_EQ(g->TextMatrix(x1, 8), "1");
        EXPECT_EQ(w.RowPicture(x1), 2);

        g->setFocus();
        testsupport::pressKey(g, Qt::Key_Tab);
        EXPECT_EQ(w.focusWidget(), w.lblExit[0]);
        testsupport::pressKey(w.lblExit[0], Qt::Key_Tab);
        ASSERT_EQ(w.focusWidget(), w.lblExit[1]);
        signAs("S1", "WRONG");
        dialogs.answer(ui::vbNo);
        testsupport::pressEnter(w.lblExit[1]); // Save/Print: the access-code box opens
        EXPECT_TRUE(dialogs.prompts().contains(
            "Selected item(s) to be Cash CM will not be saved! \r\nAre you sure you want to save this item(s) for Cash CM?"));

        w.lblExit[0]->setFocus();
        testsupport::pressKey(w.lblExit[0], Qt::Key_Space);
        EXPECT_FALSE(w.isVisible());
    });
    testsupport::flushDeletes();
    EXPECT_FALSE(frmCashCM::loaded());
}
