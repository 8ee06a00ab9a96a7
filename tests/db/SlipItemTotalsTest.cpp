// The totals the triggers keep of an item on its slip, against the lines themselves: over generated writes
// (charges and reversals in both bills and on the stock card at two locations under one stock-card code,
// amounts of none to six decimals and now and then none at all, lines changed, moved to another slip and
// deleted, by this program and as another program writes them), what is still charged of every item
// (spGeneric_CancelCharges) is what its lines sum to, what is still given at each location is what its
// lines there gave, and every total kept is its lines' sum.
#include "charging/PostedCharges.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testsupport::query;

// The pharmacy keeps its stock at 20 and its ward stock at 21, both on the stock card under PHS.
const QString Fixture = R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID)
  VALUES ('PH', 'PHARMACY', 'Y', 1, '20', 'PHS'), ('PW', 'WARD STOCK', 'Y', 1, '21', 'PHS'),
         ('US', 'ULTRASOUND', 'Y', 0, NULL, NULL);
)SQL";

// What an item on a slip comes to, read from its lines alone, as the cancel read it before its totals were
// kept: the charged amount of its bill lines and stock-card lines, and what its lines gave at a location.
const QString ChargedOfLines = QStringLiteral("SELECT coalesce(SUM(Amount), 0) FROM ("
                                              " SELECT Amount FROM Billing..tbBillDailyBill WHERE IDNum = ? "
                                              "AND ItemID = ? AND RefNum = ? AND RevenueID = ?"
                                              " UNION ALL"
                                              " SELECT Amount FROM Billing..tbBillOPDailyOut WHERE IDNum = ? "
                                              "AND ItemID = ? AND RefNum = ? AND RevenueID = ?"
                                              " UNION ALL"
                                              " SELECT Amount FROM Inventory..tbInvStockCard WHERE IDNum = ? "
                                              "AND ItemID = ? AND RefNum = ? AND RevenueID = ?)");
const QString GivenOfLines = QStringLiteral("SELECT Quantity, Amount FROM Inventory..tbInvStockCard "
                                            " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND LocationID = "
                                            "? AND RevenueID = 'PHS' ORDER BY LineID");

TEST(SlipItemTotals, WhatIsKeptOfAnItemIsWhatItsLinesComeTo) {
    auto c = testsupport::freshDb(Fixture);
    std::mt19937 random(20261218);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QStringList ids{"5001", "7001B"}, items{"A1", "00"}, slips{"S1C", "S2C"};
    const double amounts[] = {0, 100, 57.125, 0.33335, 33.333333, 12.345, 1.005, 250.5};
    int kept = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const QString id = ids[pick(2)], item = items[pick(2)], slip = slips[pick(2)];
        const int what = pick(20);
        const bool reversal = pick(3) == 0;
        const double sign = reversal ? -1 : 1;
        const db::Value amount = pick(15) == 0 ? db::Value() : db::Value(sign * amounts[pick(8)]);
        const db::Value quantity = sign * (1 + pick(3));
        if (what < 8) { // a stock-card line of either location, named or not
            c->execute(
                "INSERT INTO Inventory..tbInvStockCard (IDNum, ItemID, RefNum, Quantity, Amount, LocationID, "
                "RevenueID, ReversesLineID) VALUES (?, ?, ?, ?, ?, ?, 'PHS', ?)",
                {id, item, slip, quantity, amount, pick(3) ? "20" : "21",
                 reversal && pick(2) ? 1 : db::Value()});
        } else if (what < 15) { // a bill line in the bill of the stay, now and then in the other
            const bool visit = id.endsWith('B') != (pick(6) == 0);
            c->execute(
                QStringLiteral("INSERT INTO %1 (IDNum, ItemID, RefNum, Quantity, Amount, RevenueID, DRCR) "
                               "VALUES (?, ?, ?, ?, ?, 'US', ?)")
                    .arg(visit ? "Billing..tbBillOPDailyOut" : "Billing..tbBillDailyBill"),
                {id, item, slip, quantity, amount, reversal ? "C" : "D"});
        } else { // a line changed, moved to the other slip or deleted
            const QString table = QStringList{"Inventory..tbInvStockCard", "Billing..tbBillDailyBill",
                                              "Billing..tbBillOPDailyOut"}[pick(3)];
            const QString line =
                " WHERE LineID = (SELECT MAX(LineID) FROM " + table + ") - " + QString::number(pick(4));
            switch (pick(5)) {
            case 0:
                c->execute("DELETE FROM " + table + line);
                break;
            case 1:
                c->execute("UPDATE " + table + " SET Amount = ?" + line, {amount});
                break;
            case 2:
                c->execute("UPDATE " + table + " SET Quantity = -Quantity" + line);
                break;
            case 3:
                c->execute("UPDATE " + table +
                           " SET RefNum = CASE RefNum WHEN 'S1C' THEN 'S2C' ELSE 'S1C' END" + line);
                break;
            default: // a reversal comes to name a line, or comes to name none
                c->execute("UPDATE " + table + " SET ReversesLineID = " + (pick(2) ? "1" : "NULL") + line);
            }
        }
        // Every item on every slip, as the cancel reads it and as its lines come to.
        for (const QString& i : ids)
            for (const QString& it : items)
                for (const QString& s : slips) {
                    const auto charged = [&](const char* department) {
                        return c->exec("Clinical_Area..spGeneric_CancelCharges", {i, it, s, department})
                            .Fields("Amount")
                            .toDouble();
                    };
                    const auto ofLines = [&](const char* bills, const char* stock) {
                        return query(*c, ChargedOfLines,
                                     {i, it, s, bills, i, it, s, bills, i, it, s, stock})[0][0]
                            .toDouble();
                    };
                    EXPECT_NEAR(charged("US"), ofLines("US", "US"), 1e-9)
                        << i.toStdString() << " " << it.toStdString();
                    EXPECT_NEAR(charged("PH"), ofLines("PH", "PHS"), 1e-9)
                        << i.toStdString() << " " << it.toStdString();
                    for (const char* location : {"20", "21"}) {
                        double given = 0;
                        for (const QStringList& l : query(*c, GivenOfLines, {i, it, s, location}))
                            given += l[0].toDouble() < 0 || l[1].toDouble() < 0 ? -std::fabs(l[0].toDouble())
                                                                                : l[0].toDouble();
                        charging::PostedLine line;
                        line.Department = QString::fromLatin1(location) == "20" ? "PH" : "PW";
                        line.ItemCode = it;
                        line.ChargeSlip = s;
                        line.Location = location;
                        EXPECT_NEAR(charging::StillGiven(*c, i, line), given, 1e-9) << location;
                    }
                }
        // Each total kept is its lines' sum, exactly, and counts its reversals that name no line.
        const auto ofTheLines = [](const char* ofBills, const char* ofStock) {
            return QStringLiteral(
                       "CASE t.LineTable "
                       "  WHEN 'D' THEN (SELECT %1 FROM Billing..tbBillDailyBill l WHERE l.IDNum = t.IDNum "
                       "                  AND l.ItemID = t.ItemID AND l.RefNum = t.RefNum AND l.RevenueID = "
                       "t.RevenueID) "
                       "  WHEN 'O' THEN (SELECT %1 FROM Billing..tbBillOPDailyOut l WHERE l.IDNum = t.IDNum "
                       "                  AND l.ItemID = t.ItemID AND l.RefNum = t.RefNum AND l.RevenueID = "
                       "t.RevenueID) "
                       "  ELSE (SELECT %2 FROM Inventory..tbInvStockCard l WHERE l.IDNum = t.IDNum "
                       "         AND l.ItemID = t.ItemID AND l.RefNum = t.RefNum AND l.RevenueID = "
                       "t.RevenueID "
                       "         AND coalesce(l.LocationID, '') = t.LocationID) END")
                .arg(QLatin1String(ofBills), QLatin1String(ofStock));
        };
        const QString keptAgainstLines =
            QStringLiteral("SELECT COUNT(*), coalesce(SUM(t.Amount IS NOT (%1)), 0), coalesce(SUM(t.Unnamed "
                           "IS NOT (%2)), 0) "
                           "  FROM Clinical_Area..tbGenericSlipItemTotal t")
                .arg(ofTheLines("SUM(l.Amount)", "SUM(l.Amount)"),
                     ofTheLines(
                         "SUM((l.Amount < 0 OR l.Quantity < 0 OR upper(TRIM(l.DRCR)) = 'C') "
                         "    AND coalesce(l.ReversesLineID, 0) = 0)",
                         "SUM((l.Amount < 0 OR l.Quantity < 0) AND coalesce(l.ReversesLineID, 0) = 0)"));
        const QStringList totals = query(*c, keptAgainstLines)[0];
        EXPECT_EQ(totals[1], "0") << "a total kept differs from its lines";
        EXPECT_EQ(totals[2], "0") << "a count kept of reversals that name no line differs from its lines";
        kept = std::max(kept, totals[0].toInt());
    }
    // The walk kept totals, and read items from them as well as from their lines.
    EXPECT_GT(kept, 4);
}

} // namespace
