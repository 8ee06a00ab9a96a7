#include "ReceivablesFixture.h"
#include "charging/PostedCharges.h"
#include "core/Module1.h"
#include "platform/components/clsDrug.h"
#include "platform/ui/Twips.h"
#include "receivables/ui/frmReceivableEntry.h"

#include "support/Drive.h"
#include "support/ScriptedDialogs.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

using testsupport::cell;

namespace {

// H1001's posted charges: two laboratory items on slip G100C (the second partly cancelled), one on
// G090C cancelled whole, and paracetamol from the pharmacy's stock.
const QString PostedSql = R"SQL(
INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, RefNum) VALUES
 ('H1001', '300001', '1001', 250, 1, '2026-11-05 09:00:00', 'LB', 'COMPLETE BLOOD COUNT', 'D', 'G090C'),
 ('H1001', '300001', '1001', -250, -1, '2026-11-05 10:00:00', 'LB', 'COMPLETE BLOOD COUNT', 'C', 'G090C'),
 ('H1001', '300001', '1001', 260, 1, '2026-11-10 09:00:00', 'LB', 'COMPLETE BLOOD COUNT', 'D', 'G100C'),
 ('H1001', '300001', '1002', 300, 2, '2026-11-10 09:01:00', 'LB', 'FASTING BLOOD SUGAR', 'D', 'G100C'),
 ('H1001', '300001', '1002', -150, -1, '2026-11-10 09:30:00', 'LB', 'FASTING BLOOD SUGAR', 'C', 'G100C');
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, LocationID, RevenueID) VALUES
 ('H1001', '300001', 'PAR500', '2026-11-10 09:05:00', 'G100C', 10, 37.5, '20', 'PH');
)SQL";

class ReceivableCancel : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(rcvtest::PatientsSql + rcvtest::ItemsSql + PostedSql);
        coretest::signInAs(conn);
        rcvtest::createComponents();
        Module1.RevenueCode = "LB";
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    frmReceivableEntry& listed(const QString& revenue = "LB") {
        Module1.RevenueCode = revenue;
        frmReceivableEntry& w = rcvtest::openEntry("H1001", "300001", "I");
        testsupport::click(w.cmdListofCharges);
        return w;
    }
    // Clicks a listed line and double-clicks it.
    static void dblClickLine(frmReceivableEntry& w, int row) { testsupport::dblClickCell(w.mshflexList, row, 2); }

    // What the database holds of the patient's charges and the audit trail, to compare before and after.
    QString snapshot(bool withAudit = true) const {
        QStringList out;
        QStringList queries{"SELECT ItemID, Amount, Quantity, RefNum, DRCR, CMCode FROM Billing..tbBillDailyBill ORDER BY LineID",
                            "SELECT ItemID, Amount, Quantity, RefNum, RevenueID FROM Inventory..tbInvStockCard ORDER BY LineID"};
        if (withAudit)
            queries << "SELECT remarks FROM Clinical_Area..tbGenericAuditTrail";
        for (const QString& sql : queries) {
            for (const QStringList& row : testsupport::query(*conn, sql))
                out << row.join(',');
        }
        return out.join('\n');
    }
    long count(const QString& sql) const { return static_cast<long>(conn->open(sql, {}).RecordCount()); }

    // One cancel of a line of the slip, by its amount as listed.
    struct Step {
        QString amount;
        bool button;
        QString message;     // the question, answered Yes, or the refusal
        QString onHand = {}; // the paracetamol's stock on hand afterwards, where it is looked at
    };
    // Cancels the slip's lines in turn: each shows its message once, and a refusal writes nothing.
    void cancelInTurn(frmReceivableEntry& w, const QString& slip, const std::vector<Step>& steps) {
        const auto lineOf = [&](const QString& amount) {
            for (int r = 1; r < w.mshflexList->Rows(); ++r)
                if (cell(w.mshflexList, r, 6) == slip && cell(w.mshflexList, r, 5) == amount)
                    return r;
            ADD_FAILURE() << "no line of " << amount.toStdString();
            return 1;
        };
        for (const Step& step : steps) {
            SCOPED_TRACE((step.amount + (step.button ? " by the button" : " double-clicked")).toStdString());
            const QString before = snapshot();
            const bool asked = step.message.startsWith("Are you sure");
            dialogs.clear();
            if (asked)
                dialogs.answer(ui::vbYes);
            w.mshflexList->userClick(lineOf(step.amount), 2);
            if (step.button)
                testsupport::click(w.cmdCancelCharge);
            else
                dblClickLine(w, lineOf(step.amount));
            EXPECT_EQ(dialogs.prompts(), QStringList{step.message})
                << dialogs.prompts().join(u'|').toStdString();
            if (!asked) {
                EXPECT_EQ(snapshot(), before);
            }
            if (!step.onHand.isEmpty()) {
                EXPECT_EQ(testsupport::query(*conn,
                                             "SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = 'PAR500' "
                                             "AND LocationID = '20'"),
                          (testsupport::Rows{{step.onHand}}));
            }
        }
    }

    testsupport::ScriptedDialogs dialogs;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(ReceivableCancel, ListShowsTheWorkingRevenuesChargesAndTheirTotal) {
    frmReceivableEntry& w = listed();
    ASSERT_EQ(w.mshflexList->Rows(), 6);
    EXPECT_EQ(testsupport::gridRow(w.mshflexList, 0).mid(0, 7),
              (QStringList{"", "Dept. ", "Item. #", " Item   Description    ", "Qty.", "Amount ", "ChargeSlip #"}));
    EXPECT_EQ(testsupport::gridRow(w.mshflexList, 3).mid(1, 6),
              (QStringList{"LB", "1001", "COMPLETE BLOOD COUNT", "1", "260.00", "G100C"}));
    EXPECT_EQ(w.lblTotalCharge->text(), "410.00");
    EXPECT_FALSE(w.txtMessage->isVisible());
    EXPECT_TRUE(w.mshflexList->isEnabled());
    // The slip number and the date show whole, within the list's width, so that lines are told apart;
    // what only the cancel reads is not shown.
    EXPECT_EQ(cell(w.mshflexList, 0, 7), "Date");
    int shown = 0;
    for (int c = 0; c < w.mshflexList->Cols(); ++c)
        shown += w.mshflexList->ColWidth(c);
    for (auto [col, width] :
         std::vector<std::pair<int, int>>{{6, 1200}, {7, 1950}, {8, 0}, {9, 0}, {10, 0}, {11, 0}})
        EXPECT_EQ(w.mshflexList->ColWidth(col), width) << col;
    EXPECT_LE(shown, ui::pxToTwips(w.mshflexList->viewport()->width()));

    // Nothing posted under another revenue.
    Module1.RevenueCode = "XR";
    testsupport::click(w.cmdListofCharges);
    EXPECT_TRUE(w.txtMessage->isVisible());
    EXPECT_EQ(w.txtMessage->text(), "No Charges Entered........");
    EXPECT_FALSE(w.mshflexList->isEnabled());
    EXPECT_EQ(w.lblTotalCharge->text(), ".00");
}

TEST_F(ReceivableCancel, ABillLineIsCreditedAfterTheQuestion) {
    frmReceivableEntry& w = listed();
    dialogs.answer(ui::vbYes);
    dblClickLine(w, 3);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"});
    EXPECT_EQ(dialogs.last().icon, ui::vbQuestion);
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    // The credit line, booked as an out-patient's under the department's credit code; the audit line.
    db::Recordset credit = conn->open("SELECT Amount, Quantity, PatientType, DRCR, CMCode, RefNum FROM "
                                      "Billing..tbBillDailyBill WHERE ItemID = '1001' AND RefNum = 'G100C' AND Amount < 0",
                                      {});
    ASSERT_EQ(credit.RecordCount(), 1);
    EXPECT_EQ(credit.Fields("Amount").toDouble(), -260);
    EXPECT_EQ(credit.Fields("Quantity").toDouble(), -1);
    EXPECT_EQ(credit.Fields("PatientType").toString(), "O");
    EXPECT_EQ(credit.Fields("CMCode").toString(), "LB");
    EXPECT_EQ(count("SELECT * FROM Clinical_Area..tbGenericAuditTrail WHERE remarks = 'Cancel Request : G100C - 1001' "
                    "AND UserID = 'E100' AND DepartmentID = 'GC'"),
              1);
    // The list shows the credit; a double-click recomputes no total.
    EXPECT_EQ(w.mshflexList->Rows(), 7);
    EXPECT_EQ(w.lblTotalCharge->text(), "410.00");
}

TEST_F(ReceivableCancel, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        int row;
        bool button;
        int answer; // 0: no question expected
        QStringList messages;
    } cases[] = {
        {"answered No", 3, false, ui::vbNo, {"Are you sure you want to Cancel this Charge?"}},
        // The double-click leaves a reversed item to what is still charged of it: nothing of the first;
        // of the second half, less than its line of 300.00.
        {"nothing left, reversed already",
         1,
         false,
         0,
         {"Can't Cancel this Charges. The Total Amount is already Zero!"}},
        {"partly cancelled, double-click",
         4,
         false,
         0,
         {"Can't Cancel this Charges. The Amount is more than what is left of this item!"}},
        // A credit line is never reversed: double-clicked, it says so; the button finds the item reversed.
        {"a credit line, double-click",
         5,
         false,
         0,
         {"Can't Cancel this Charges. It is already a Cancelled entry!"}},
        {"a credit line, button", 5, true, 0, {"You have already Cancelled this item!"}},
        // The button refuses an item with a reversed line before anything is asked.
        {"already cancelled, button", 4, true, 0, {"You have already Cancelled this item!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmReceivableEntry& w = listed();
        const QString before = snapshot();
        dialogs.clear();
        if (c.answer)
            dialogs.answer(c.answer);
        w.mshflexList->userClick(c.row, 2);
        if (c.button)
            testsupport::click(w.cmdCancelCharge);
        else
            dblClickLine(w, c.row);
        EXPECT_EQ(dialogs.prompts(), c.messages);
        EXPECT_EQ(snapshot(), before);
        frmReceivableEntry::Unload();
        testsupport::flushDeletes();
    }
    EXPECT_EQ(dialogs.messages().back().title, "MESSAGE");
}

// An item charged on two lines of one slip: each double-click on one of its lines reverses one, until
// nothing of the item is left.
TEST_F(ReceivableCancel, DoubleClicksCancelAnItemOnTwoLinesOfASlipOneLineAtATime) {
    for (int i = 0; i < 2; ++i)
        conn->execute("INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, "
                      "TransDate, RevenueID, Description, DRCR, RefNum) VALUES ('H1001', '300001', 'OR1', "
                      "500, 1, '2026-11-12 09:00:00', 'OR', 'MINOR OR FEE', 'D', 'G110C')",
                      db::Params{});
    frmReceivableEntry& w = listed("OR");
    ASSERT_EQ(w.mshflexList->Rows(), 3);
    for (int line : {1, 2}) {
        SCOPED_TRACE(line);
        dialogs.clear();
        dialogs.answer(ui::vbYes);
        dblClickLine(w, line);
        EXPECT_EQ(dialogs.prompts(), QStringList{"Are you sure you want to Cancel this Charge?"});
        EXPECT_EQ(count("SELECT * FROM Billing..tbBillDailyBill WHERE ItemID = 'OR1' AND Amount = -500"),
                  line);
        EXPECT_EQ(count("SELECT * FROM Clinical_Area..tbGenericAuditTrail "
                        "WHERE remarks = 'Cancel Request : G110C - OR1'"),
                  line);
    }
    const QString before = snapshot();
    dialogs.clear();
    dblClickLine(w, 1);
    EXPECT_EQ(dialogs.prompts(), QStringList{"Can't Cancel this Charges. The Total Amount is already Zero!"});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReceivableCancel, AStockLineIsReversedOnTheStockCard) {
    frmReceivableEntry& w = listed("PH");
    ASSERT_EQ(w.mshflexList->Rows(), 2);
    ASSERT_EQ(cell(w.mshflexList, 1, 9), "20");
    dialogs.answer(ui::vbYes);
    w.mshflexList->userClick(1, 2);
    testsupport::click(w.cmdCancelCharge);
    db::Recordset rs = conn->open("SELECT Quantity, Amount, RefNum, LocationID, RevenueID, PatientType FROM "
                                  "Inventory..tbInvStockCard WHERE Amount < 0",
                                  {});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("Amount").toDouble(), -37.5);
    EXPECT_EQ(rs.Fields("Quantity").toDouble(), -10);
    EXPECT_EQ(rs.Fields("RevenueID").toString(), "PH");
    EXPECT_EQ(rs.Fields("PatientType").toString(), "O");
    // No bill credit for a stock line; the button recomputes the total of the grid.
    EXPECT_EQ(count("SELECT * FROM Billing..tbBillDailyBill WHERE ItemID = 'PAR500'"), 0);
    EXPECT_EQ(w.txtGross->text(), ".00");
}

// Paracetamol given on slip G120C at three rates (10 tablets for 25.00, 4 for 15.00, 8 for 10.00), the
// first line reversed already by a stock card that kept the quantity as this window passes it (10, -25.00).
// What is still given counts that line as taken back: the 8 tablets come back once, and not again while
// only 4 are still given, though 15.00 is still charged; the reversal line itself is never reversed.
TEST_F(ReceivableCancel, AMedicineComesBackNoMoreThanWasGiven) {
    conn->execute(
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, "
        "Amount, LocationID, RevenueID) VALUES "
        "('H1001', '300001', 'PAR500', '2026-11-12 09:00:00', 'G120C', 10, 25, '20', 'PH'), "
        "('H1001', '300001', 'PAR500', '2026-11-12 09:00:00', 'G120C', 4, 15, '20', 'PH'), "
        "('H1001', '300001', 'PAR500', '2026-11-12 09:00:00', 'G120C', 8, 10, '20', 'PH'), "
        "('H1001', '300001', 'PAR500', '2026-11-12 10:00:00', 'G120C', 10, -25, '20', 'PH')",
        db::Params{});
    frmReceivableEntry& w = listed("PH");
    cancelInTurn(w, "G120C",
                 {{"10.00", false, "Are you sure you want to Cancel this Charge?"},
                  {"10.00", false, "Can't Cancel this Charges. This line has already been Cancelled!"},
                  {"-25.00", false, "Can't Cancel this Charges. It is already a Cancelled entry!"},
                  {"15.00", true, "You have already Cancelled this item!"}});
    // One reversal written, the tablets back on hand; 15.00 and 4 tablets still charged and given.
    EXPECT_EQ(testsupport::query(*conn, "SELECT Quantity, Amount FROM Inventory..tbInvStockCard "
                                        "WHERE RefNum = 'G120C' AND Amount < 0 ORDER BY LineID"),
              (testsupport::Rows{{"10", "-25"}, {"-8", "-10"}}));
    EXPECT_EQ(testsupport::query(*conn, "SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = 'PAR500' "
                                        "AND LocationID = '20'"),
              (testsupport::Rows{{"508"}}));
    EXPECT_EQ(conn->exec("Clinical_Area..spGeneric_CancelCharges", {"300001", "PAR500", "G120C", "PH"})
                  .Fields("Amount")
                  .toDouble(),
              15.0);
}

// Paracetamol on slip G130C: 10 tablets for 37.50 and, from a package, 2 more free (0.00). This window
// passes a stock line's quantity as listed and its amount negated: the free line's reversal still takes
// its 2 tablets back to stock, once, however it is started, and so do the charged line's 10 afterwards.
TEST_F(ReceivableCancel, AFreeLineBesideAChargedOneComesBackToStockOnce) {
    conn->execute(
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, "
        "Amount, LocationID, RevenueID) VALUES "
        "('H1001', '300001', 'PAR500', '2026-11-13 09:00:00', 'G130C', 10, 37.5, '20', 'PH'), "
        "('H1001', '300001', 'PAR500', '2026-11-13 09:00:00', 'G130C', 2, 0, '20', 'PH')",
        db::Params{});
    frmReceivableEntry& w = listed("PH");
    cancelInTurn(w, "G130C",
                 {{"0.00", false, "Are you sure you want to Cancel this Charge?", "502"},
                  {"0.00", true, "You have already Cancelled this item!", "502"},
                  {"0.00", false, "Can't Cancel this Charges. This line has already been Cancelled!", "502"},
                  {"37.50", false, "Are you sure you want to Cancel this Charge?", "512"},
                  {"0.00", false, "Can't Cancel this Charges. The Total Amount is already Zero!", "512"}});
    EXPECT_EQ(testsupport::query(*conn,
                                 "SELECT Quantity, Amount FROM Inventory..tbInvStockCard "
                                 "WHERE RefNum = 'G130C' AND (Amount < 0 OR Quantity < 0) ORDER BY LineID"),
              (testsupport::Rows{{"-2", "0"}, {"-10", "-37.5"}}));
    EXPECT_EQ(count("SELECT * FROM Clinical_Area..tbGenericAuditTrail WHERE remarks = 'Cancel Request : "
                    "G130C - PAR500'"),
              2);
}

// Paracetamol on slip G140C: 2 tablets for 7.50 at dosage 03, the same at 04 (given through Post Charges,
// which keeps the dosage) and 1 more for 3.75. This window's reversal carries the line's dosage, so that
// the line at 04 is refused a second time and the one at 03 still passes, from either window.
TEST_F(ReceivableCancel, AReversalCarriesItsLinesDosage) {
    conn->execute(
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, "
        "Amount, DosageID, LocationID, RevenueID) VALUES "
        "('H1001', '300001', 'PAR500', '2026-11-14 09:00:00', 'G140C', 2, 7.5, '03', '20', 'PH'), "
        "('H1001', '300001', 'PAR500', '2026-11-14 09:00:00', 'G140C', 2, 7.5, '04', '20', 'PH'), "
        "('H1001', '300001', 'PAR500', '2026-11-14 09:00:00', 'G140C', 1, 3.75, '03', '20', 'PH')",
        db::Params{});
    frmReceivableEntry& w = listed("PH");
    const auto lineAt = [&w](const QString& dosage) {
        for (int r = 1; r < w.mshflexList->Rows(); ++r)
            if (cell(w.mshflexList, r, 6) == "G140C" && cell(w.mshflexList, r, 5) == "7.50" &&
                cell(w.mshflexList, r, 11) == dosage)
                return r;
        ADD_FAILURE() << "no line at " << dosage.toStdString();
        return 1;
    };
    const QString asked = "Are you sure you want to Cancel this Charge?",
                  reversed = "Can't Cancel this Charges. This line has already been Cancelled!";
    for (const auto& [dosage, message] : std::vector<std::pair<QString, QString>>{
             {"04", asked}, {"04", reversed}, {"03", asked}, {"03", reversed}}) {
        SCOPED_TRACE((dosage + " " + message).toStdString());
        const QString before = snapshot();
        dialogs.clear();
        if (message == asked)
            dialogs.answer(ui::vbYes);
        dblClickLine(w, lineAt(dosage));
        EXPECT_EQ(dialogs.prompts(), QStringList{message}) << dialogs.prompts().join(u'|').toStdString();
        if (message != asked) {
            EXPECT_EQ(snapshot(), before);
        }
    }
    EXPECT_EQ(testsupport::query(*conn, "SELECT Quantity, Amount, DosageID FROM Inventory..tbInvStockCard "
                                        "WHERE RefNum = 'G140C' AND Amount < 0 ORDER BY LineID"),
              (testsupport::Rows{{"-2", "-7.5", "04"}, {"-2", "-7.5", "03"}}));
}

// Amounts stored with more than cents, as other programs write them, shown rounded: a bill line of 57.125
// (57.13) on slip G150C and a medicine line of 0.125 (0.13). Each first cancel passes, by the button or by
// a double-click, and takes back what the line stores; a second is refused.
TEST_F(ReceivableCancel, AnAmountWithMoreThanCentsIsCancelledOnceWhole) {
    conn->execute(
        "INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, "
        "RevenueID, "
        "Description, DRCR, RefNum) VALUES "
        "('H1001', '300001', '1003', 57.125, 1, '2026-11-15 09:00:00', 'LB', 'HEMOGLOBIN', 'D', 'G150C'); "
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, "
        "LocationID, RevenueID) VALUES "
        "('H1001', '300001', 'PAR500', '2026-11-15 09:00:00', 'G150C', 1, 0.125, '20', 'PH')",
        db::Params{});
    const QString asked = "Are you sure you want to Cancel this Charge?";
    const struct {
        QString revenue, item;
        std::vector<Step> steps;
        QString reversal, amount; // where the reversal is stored, and its amount
    } cases[] = {
        {"LB",
         "1003",
         {{"57.13", true, asked},
          {"57.13", false, "Can't Cancel this Charges. The Total Amount is already Zero!"}},
         "SELECT Amount FROM Billing..tbBillDailyBill WHERE RefNum = 'G150C' AND Amount < 0",
         "-57.125"},
        {"PH",
         "PAR500",
         {{"0.13", false, asked}, {"0.13", true, "You have already Cancelled this item!"}},
         "SELECT Amount FROM Inventory..tbInvStockCard WHERE RefNum = 'G150C' AND Amount < 0",
         "-0.125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revenue.toStdString());
        frmReceivableEntry& w = listed(c.revenue);
        cancelInTurn(w, "G150C", c.steps);
        EXPECT_EQ(testsupport::query(*conn, c.reversal), (testsupport::Rows{{c.amount}}));
        EXPECT_EQ(conn->exec("Clinical_Area..spGeneric_CancelCharges", {"300001", c.item, "G150C", c.revenue})
                      .Fields("Amount")
                      .toDouble(),
                  0.0);
    }
}

TEST_F(ReceivableCancel, AFailureInTheLastWriteLeavesNothingWritten) {
    frmReceivableEntry& w = listed();
    const QString charges = snapshot(false);
    // The audit line, written last, cannot be written.
    conn->execute("DROP TABLE Clinical_Area..tbGenericAuditTrail");
    dialogs.answer(ui::vbYes);
    dblClickLine(w, 3);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
    EXPECT_EQ(snapshot(false), charges);
}

// A line whose stock location is only blanks was billed, not issued from stock (the save sends such a
// row to its department): its cancel credits the bill and leaves the stock card alone.
TEST_F(ReceivableCancel, ABlankStockLocationIsCreditedOnTheBill) {
    charging::PostedLine line;
    line.Department = "LB";
    line.ItemCode = "1001";
    line.Quantity = "1";
    line.Amount = "260";
    line.ChargeSlip = "G100C";
    line.Location = "   ";
    // The line's own number, as the list carries it.
    line.LineID = conn->open("SELECT LineID FROM Billing..tbBillDailyBill WHERE ItemID = '1001' "
                             "AND RefNum = 'G100C' AND Amount = 260",
                             {})
                      .Fields(0)
                      .toString();
    charging::CancelContext context;
    context.HospNum = "H1001";
    context.IdNum = "300001";
    context.EmployeeCode = "E100";
    context.BillingPatientClass = "O";
    const long stockLines = count("SELECT * FROM Inventory..tbInvStockCard");
    EXPECT_EQ(charging::CancelPostedLine(*conn, Module1.DrugComponent->Drug, context, line,
                                         charging::CancelStart::Button),
              charging::CancelResult::Cancelled);
    EXPECT_EQ(count("SELECT * FROM Billing..tbBillDailyBill WHERE ItemID = '1001' AND RefNum = 'G100C' AND Amount = -260"),
              1);
    EXPECT_EQ(count("SELECT * FROM Inventory..tbInvStockCard"), stockLines);
}

} // namespace
