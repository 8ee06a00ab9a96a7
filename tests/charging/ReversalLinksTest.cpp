// Lines of one item on one slip alike at cents, cancelled from Post Charges and the late charges' window in
// turn beside reversals an earlier version wrote without naming a line: each line the user double-clicks is
// reversed once, by exactly what it stores, and the earlier reversals stand for lines no reversal names, by
// their count, never for one this program reversed.
#include "charging/PatientStays.h"
#include "charging/PostedCharges.h"
#include "charging/ui/frmPostCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/ui/frmReceivableEntry.h"
#include "shell/ui/frmGenMain.h"
#include "support/Drive.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::cell;
using testsupport::Rows;
using testsupport::ScriptedDialogs;

namespace {

// H100's admission 5001 (room 301) and visit 7001B; the pharmacy's stock at 20 kept under PHS, ultrasound
// billed.
const QString Hospital = PatientStays + R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID, CMCode) VALUES
  ('PH', 'PHARMACY', 'Y', 1, '20', 'PHS', NULL), ('US', 'ULTRASOUND', 'Y', 0, NULL, NULL, 'USCM');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES ('2010', 'PAR500 TAB', 'PH', 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2010', '20', 100), ('00', '20', 100);
)SQL";

// A stock-card line of the admission's slip at the pharmacy's stock, and a bill line of the visit's.
QString stockLine(const QString& slip, const QString& item, const QString& quantity, const QString& amount,
                  const QString& dosage, const QString& at = "09:00") {
    return QStringLiteral("INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                          "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) VALUES "
                          "('H100', '5001', '%1', '2024-03-09 %6:00', '%2', %3, %4, 'E100', '%5', '20', '301', "
                          "'PHS', 'O');")
        .arg(item, slip, quantity, amount, dosage, at);
}
QString printLine(const QString& slip, const QString& quantity, const QString& amount, const QString& name) {
    return QStringLiteral("INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, "
                          "Description, UserID, ChargeSlip) VALUES ('00', %1, %2, 'PH', '%3', 'E100', '%4');")
        .arg(amount, quantity, name, slip);
}
QString billLine(const QString& slip, const QString& amount, const QString& drcr = "D", const QString& at = "09:00") {
    return QStringLiteral("INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, "
                          "TransDate, RevenueID, Description, DRCR, RefNum, UserID) VALUES ('H100', '7001B', 'U1', "
                          "%1, %2, '2024-03-09 %4:00', 'US', 'WHOLE ABDOMEN', '%3', '%5', 'E100');")
        .arg(amount, drcr == "C" ? "-1" : "1", drcr, at, slip);
}

class ReversalLinks : public ::testing::Test {
  protected:
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    void start(const QString& more) {
        coretest::closeEverything();
        testsupport::flushDeletes();
        conn = coretest::hospital(Hospital + more);
        // The fixture's stock lines name the print lines written with them, as the save has them.
        testsupport::linkStockPrintLines(*conn);
        coretest::signInAs(conn);
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
    }

    // A line of the slip's item, as a window lists it: the nth charged line (1 the first), or the one of
    // the description and dosage given.
    struct Line {
        int nth = 1;
        QString description = {}, dosage = {};
    };
    static int rowOf(const ui::FlexGrid* list, const QString& slip, const QString& item, const Line& line) {
        int n = 0;
        for (int r = 1; r < list->Rows(); ++r)
            if (cell(list, r, 6) == slip && cell(list, r, 2) == item && cell(list, r, 10) == "D" &&
                (line.description.isEmpty() || cell(list, r, 3) == line.description) &&
                (line.dosage.isEmpty() || cell(list, r, 11) == line.dosage) && ++n == line.nth)
                return r;
        ADD_FAILURE() << "no line " << line.nth << " " << line.description.toStdString() << " "
                      << line.dosage.toStdString();
        return 1;
    }

    // Double-clicks the line in Post Charges or in the late charges' window, answering Yes when asked, as
    // the user means to (`expected`); what the user was told.
    QString doubleClick(const QString& idNum, const QString& revenue, const QString& slip, const QString& item,
                        const Line& line, bool late, const QString& expected) {
        dialogs.clear();
        if (expected == asked)
            dialogs.answer(ui::vbYes);
        Module1.RevenueCode = revenue;
        if (late) {
            coretest::connectEntryComponents();
            Module1.ReceivableHospNum = "H100";
            Module1.ReceivableIdNum = idNum;
            Module1.ReceivablePatientType = idNum.endsWith('B') ? "O" : "I";
            frmReceivableEntry& w = frmReceivableEntry::get();
            w.show();
            testsupport::click(w.cmdListofCharges);
            testsupport::dblClickCell(w.mshflexList, rowOf(w.mshflexList, slip, item, line), 2);
            frmReceivableEntry::Unload();
        } else {
            frmGenMain::get().SetPatient("H100", idNum, "DELA CRUZ, JUAN", idNum.endsWith('B') ? "O" : "I");
            frmPostCharges& w = frmPostCharges::get();
            w.Show();
            testsupport::click(w.cmdListofCharges);
            testsupport::dblClickCell(w.mshflexList, rowOf(w.mshflexList, slip, item, line), 2);
            frmPostCharges::Unload();
        }
        testsupport::flushDeletes();
        return dialogs.prompts().join(u'|');
    }

    double stillCharged(const QString& idNum, const QString& item, const QString& slip, const QString& revenue) {
        return conn->exec("Clinical_Area..spGeneric_CancelCharges", {idNum, item, slip, revenue})
            .Fields("Amount")
            .toDouble();
    }

    std::shared_ptr<db::Connection> conn;
    ScriptedDialogs dialogs;
    const QString asked = "Are you sure you want to Cancel this Charge?";
    const QString reversed = "Can't Cancel this Charges. This line has already been Cancelled!";
    const QString more = "Can't Cancel this Charges. The Amount is more than what is left of this item!";
    const QString zero = "Can't Cancel this Charges. The Total Amount is already Zero!";
};

} // namespace

// Lines alike at cents beside an earlier version's reversal of the listed amount, which names no line:
// double-clicked in turn from both windows, the first line is reversed by exactly what it stores and every
// later click on a line of the group is refused, for the earlier reversal stands for the other line (or
// what is left of the item, at cents, is less than a line). No remainder is taken back that would list at
// another cent and fall out of the group: a line of that other cent is still reversed on its first
// cancel, and so is the slip's other line of the item.
TEST_F(ReversalLinks, ALinesGroupIsReversedNoFurtherThanItsLinesWhateverTheClicks) {
    struct Click {
        Line line;
        QString told; // "" asked, "r" refused as reversed already, "m" as more than is left of the item
    };
    const struct {
        const char* what;
        QString idNum, revenue, slip, item, fixture;
        std::vector<Click> clicks; // alternately in Post Charges and the late charges' window
        Rows reversals;            // the item's reversals afterwards, in the order written (quantity, amount)
        double left;               // what is still charged of the item afterwards, at the precision stored
    } cases[] = {
        {"a medicine at 12.345 at two dosages and 5 x 7.50, beside -12.35", "5001", "PH", "Y1C", "2010",
         stockLine("Y1C", "2010", "1", "12.345", "03") + stockLine("Y1C", "2010", "1", "12.345", "04") +
             stockLine("Y1C", "2010", "5", "37.5", "03") + stockLine("Y1C", "2010", "-1", "-12.35", "", "10"),
         {{{1, {}, "03"}, ""}, {{1, {}, "04"}, "r"}, {{1, {}, "03"}, "r"}, {{1, {}, "04"}, "r"}, {{3}, ""}},
         {{"-1", "-12.35"}, {"-1", "-12.345"}, {"-5", "-37.5"}},
         -0.005},
        {"a medicine at 0.125 on three lines beside -0.13", "5001", "PH", "Y2C", "2010",
         stockLine("Y2C", "2010", "1", "0.125", "03") + stockLine("Y2C", "2010", "1", "0.125", "04") +
             stockLine("Y2C", "2010", "1", "0.125", "05") + stockLine("Y2C", "2010", "-1", "-0.13", "", "10"),
         {{{1}, ""}, {{2}, "m"}, {{3}, "m"}, {{1}, "r"}, {{2}, "m"}},
         {{"-1", "-0.13"}, {"-1", "-0.125"}},
         0.12},
        {"items typed at the ward at 0.125 beside -0.13, and a line of 0.12", "5001", "PH", "Y3C", "00",
         stockLine("Y3C", "00", "1", "0.125", "OD") + printLine("Y3C", "1", "0.125", "COTTON BALLS") +
             stockLine("Y3C", "00", "1", "0.125", "BID") + printLine("Y3C", "1", "0.125", "COTTON BALLS") +
             stockLine("Y3C", "00", "1", "0.12", "OD") + printLine("Y3C", "1", "0.12", "GAUZE") +
             stockLine("Y3C", "00", "-1", "-0.13", "", "10"),
         {{{1, "COTTON BALLS", "OD"}, ""}, {{1, "COTTON BALLS", "BID"}, "r"}, {{1, "COTTON BALLS", "OD"}, "r"},
          {{1, "GAUZE"}, ""}},
         {{"-1", "-0.13"}, {"-1", "-0.125"}, {"-1", "-0.12"}},
         -0.005},
        {"an examination billed on two lines of 0.125 beside a credit of 0.13, and a line of 0.12", "7001B",
         "US", "Y4C", "U1",
         billLine("Y4C", "0.125") + billLine("Y4C", "0.125") + billLine("Y4C", "0.12") +
             billLine("Y4C", "-0.13", "C", "10"),
         {{{1}, ""}, {{2}, "r"}, {{1}, "r"}, {{2}, "r"}, {{3}, ""}},
         {{"-1", "-0.13"}, {"-1", "-0.125"}, {"-1", "-0.12"}},
         -0.005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.fixture);
        bool late = false;
        int n = 0;
        for (const Click& click : c.clicks) {
            SCOPED_TRACE(++n);
            const QString expected = click.told.isEmpty() ? asked : click.told == "r" ? reversed : more;
            EXPECT_EQ(doubleClick(c.idNum, c.revenue, c.slip, c.item, click.line, late, expected), expected);
            late = !late;
        }
        const QString reversals =
            c.item == "U1" ? "SELECT Quantity, Amount FROM Billing..tbBillOPDailyOut WHERE RefNum = ? AND "
                             "Amount < 0 ORDER BY LineID"
                           : "SELECT Quantity, Amount FROM Inventory..tbInvStockCard WHERE RefNum = ? AND "
                             "Amount < 0 ORDER BY LineID";
        EXPECT_EQ(testsupport::query(*conn, reversals, {c.slip}), c.reversals);
        EXPECT_NEAR(stillCharged(c.idNum, c.item, c.slip, c.revenue), c.left, 1e-9);
    }
}

// Items typed at the ward, 1 for 100.00 each: HERBAL TEA at OD and at BID, GINGER CANDY at OD. HERBAL TEA at
// OD is cancelled here; then a workstation of an earlier version, signed in as the same user, reverses one
// of the three without naming it (no dosage, no print line). That reversal stands for a line no reversal
// names: HERBAL TEA at OD is not reversed again, HERBAL TEA at BID still is once, and then nothing is left
// for GINGER CANDY, for the three reversals are as many as the lines. The list names each reversal as the cancel
// reads it: this program's by the line they took back, the earlier one by none.
TEST_F(ReversalLinks, AnEarlierVersionsReversalNeverTakesTheNameOfALineThisProgramReversed) {
    start(stockLine("Y5C", "00", "1", "100", "OD") + printLine("Y5C", "1", "100", "HERBAL TEA") +
          stockLine("Y5C", "00", "1", "100", "BID") + printLine("Y5C", "1", "100", "HERBAL TEA") +
          stockLine("Y5C", "00", "1", "100", "OD") + printLine("Y5C", "1", "100", "GINGER CANDY"));
    const auto click = [&](const Line& line, bool late, const QString& expected) {
        EXPECT_EQ(doubleClick("5001", "PH", "Y5C", "00", line, late, expected), expected);
    };
    click({1, "HERBAL TEA", "OD"}, false, asked);
    conn->execute(stockLine("Y5C", "00", "-1", "-100", "", "11"));
    click({1, "HERBAL TEA", "OD"}, true, reversed);
    click({1, "HERBAL TEA", "BID"}, true, asked);
    click({1, "GINGER CANDY", "OD"}, false, zero);

    Rows listed;
    const db::Recordset all = charging::ListAllCharges(*conn, "H100", "5001", "PH");
    for (const std::vector<db::Value>& r : all.rows())
        if (r[5].toString() == "Y5C" && r[9].toString() == "C")
            listed.push_back({r[2].toString(), r[3].toString(), r[4].toString(), r[10].toString()});
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Rows{{"", "-1", "-100", ""}, {"HERBAL TEA", "-1", "-100", "BID"},
                            {"HERBAL TEA", "-1", "-100", "OD"}}));
    EXPECT_EQ(stillCharged("5001", "00", "Y5C", "PH"), 0.0);
}

// Amounts stored with more decimals than a workstation's own, as another program may store them: three lines
// of 0.33335 and three of 33.333333, billed and from stock, each double-clicked once. Each reversal takes back
// exactly what its line stores, and nothing stays charged, nor is anything credited beyond the charge.
TEST_F(ReversalLinks, AmountsStoredBeyondCentsAreReversedExactly) {
    for (const QString amount : {"0.33335", "33.333333"}) {
        for (const bool billed : {true, false}) {
            SCOPED_TRACE((amount + (billed ? " billed" : " from stock")).toStdString());
            const QString item = billed ? "U1" : "2010", idNum = billed ? "7001B" : "5001",
                          revenue = billed ? "US" : "PH";
            QString lines;
            for (const QString dosage : {"03", "04", "05"})
                lines += billed ? billLine("Y6C", amount) : stockLine("Y6C", "2010", "1", amount, dosage);
            start(lines);
            for (int nth = 1; nth <= 3; ++nth)
                EXPECT_EQ(doubleClick(idNum, revenue, "Y6C", item, {nth}, nth == 2, asked), asked);
            const QString table = billed ? "Billing..tbBillOPDailyOut" : "Inventory..tbInvStockCard";
            EXPECT_EQ(testsupport::query(*conn, "SELECT Amount FROM " + table + " WHERE Amount < 0 ORDER BY LineID"),
                      (Rows{{"-" + amount}, {"-" + amount}, {"-" + amount}}));
            EXPECT_NEAR(stillCharged(idNum, item, "Y6C", revenue), 0.0, 1e-12);
        }
    }
}
