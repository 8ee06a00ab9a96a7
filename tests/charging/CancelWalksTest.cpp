// Random walks of cancels over slips whose items are charged on lines that differ in every figure the
// cancel reads: amounts of 0.00 and more, amounts stored with two to six decimals, quantities, dosages, items
// typed by hand at the ward (code "00") told apart only by their descriptions, in two departments of one
// slip that keep their stock apart, medicines from a stock kept under another stock-card revenue, groups of
// two to four lines alike at cents, and credits and reversals that name no line (an earlier version's or
// another program's, of the listed or the stored amount, by the same user or another), written before,
// between and after this program's cancels. Any line of either department's list, a charge or a reversal,
// is cancelled by the button or by a double-click, from either window. Whatever the order: a refusal
// writes nothing; a cancel writes one reversal naming its own line, of exactly the line's quantity and
// amount as stored, and one audit line; no line is reversed twice; a line no reversal names keeps its first
// cancel while its group's reversals that name no line are fewer than its lines no reversal names; no group
// is credited more than it was charged, at the precision stored, beyond what its reversals that name no line
// took over its smallest line; every line typed at the ward is listed under its own description, and every
// reversal under the description of the line it names (one that names none under its own or none); the
// cancel reads the lines of an item as the list shows them; what is still given of a medicine never goes
// below zero, its stock coming back by exactly what was reversed.
#include "charging/PatientStays.h"
#include "charging/PostedCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

// H100's admission 5001 (room 301) and visit 7001B, and the stays after them (5002, 7002B and on, which
// nothing of the cancel looks up); ultrasound and miscellaneous billed (ultrasound's credits under
// USCM); the pharmacy's stock at 20 kept on the stock card under PHS, the respiratory supplies' at 21
// under CS.
const QString Fixture = PatientStays + R"SQL(
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID, CMCode) VALUES
  ('US', 'ULTRASOUND', 'Y', 0, NULL, NULL, 'USCM'), ('MS', 'MISCELLANEOUS', 'N', 0, NULL, NULL, NULL),
  ('PH', 'PHARMACY', 'Y', 1, '20', 'PHS', NULL), ('RS', 'RESPIRATORY SUPPLIES', 'N', 1, '21', 'CS', NULL);
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, RevenueID, Status) VALUES
  ('2002', 'PARACETAMOL 500MG TAB', 'PH', 'A'), ('2003', 'AMOXICILLIN 500MG CAP', 'PH', 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('2002', '20', 1000), ('2003', '20', 1000);
)SQL";

int walkCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_CANCEL_WALKS", &ok);
    return ok && n > 0 ? n : 120;
}

// An amount as the list shows it, with two decimals.
QString shown(double amount) {
    return charging::ListedAmount(db::Value(std::fabs(amount)));
}

// A line as it was charged on the walk's slip, and its number once written.
struct Charged {
    QString department, item, description, dosage;
    double quantity = 0, amount = 0;
    long long lineID = 0;
};

// A group of lines alike to a cancel: department, item, quantity and amount as the list shows it.
using Group = std::tuple<QString, QString, double, QString>;
// A line typed at the ward as the list shows it: quantity, amount and description.
using TypedLine = std::tuple<double, QString, QString>;
// A stored line of an item on its slip as the list shows it and as the cancel's rule reads it: reversal,
// quantity, amount as shown, description (of an item typed at the ward or a bill line), dosage.
using Seen = std::tuple<bool, double, QString, QString, QString>;

class CancelWalks : public ::testing::Test {
  protected:
    void SetUp() override {
        conn = coretest::hospital(Fixture);
        coretest::signInAs(conn);
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
    }
    void TearDown() override { coretest::closeEverything(); }

    long count(const QString& sql, const db::Params& p = {}) const {
        return testsupport::query(*conn, sql, p).front().front().toLong();
    }
    double number(const QString& sql, const db::Params& p = {}) const {
        return testsupport::query(*conn, sql, p).front().front().toDouble();
    }
    long long newest(const QString& table) const {
        return count("SELECT coalesce(MAX(LineID), 0) FROM " + table);
    }

    std::shared_ptr<db::Connection> conn;
};

TEST_F(CancelWalks, NoOrderOfCancelsReversesALineTwiceOrAGroupBeyondItsLines) {
    std::mt19937 random(20261217);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto among = [&pick](const std::vector<double>& v) {
        return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    };
    const QStringList typed{"HERBAL TEA", "COTTON BALLS", "GINGER CANDY"};
    int cancels = 0, refusals = 0, unnamedReversals = 0;
    std::map<QString, int> refusedWith;
    QElapsedTimer timer;
    timer.start();

    for (int walk = 0; walk < walkCount(); ++walk) {
        SCOPED_TRACE(walk);
        // The kind of slip: billed examinations of the visit or the admission, items typed at the ward
        // and billed, medicines and supplies (some typed at the ward) from the stocks of the pharmacy and
        // of the respiratory supplies, or one item on two to four lines alike at cents, their amounts of two
        // to six decimals differing below a cent: billed, items typed at the ward of two or three
        // descriptions, or a medicine at two dosages.
        const int kind = pick(7);
        const bool alike = kind >= 4, stock = kind == 3 || kind == 5 || kind == 6;
        // Twenty walks' slips to a stay, so that each slip stands among others of the same stay.
        const int stay = walk / 20;
        const QString idNum =
            kind == 1 || stock ? QString::number(5001 + stay) : QStringLiteral("%1B").arg(7001 + stay);
        const QString slip = QStringLiteral("W%1C").arg(walk);
        const QString bill = idNum.endsWith('B') ? "Billing..tbBillOPDailyOut" : "Billing..tbBillDailyBill";
        const auto locationOf = [](const QString& department) { return department == "RS" ? "21" : "20"; };
        const auto stockRevenueOf = [](const QString& department) {
            return department == "RS" ? "CS" : "PHS";
        };

        // The lines alike at cents: their one item, quantity and amounts, descriptions and dosages.
        const QString alikeItem = kind == 4 ? QStringLiteral("U1") : kind == 5 ? QStringLiteral("00")
                                                                               : QStringLiteral("2002");
        const double alikeQuantity = among({1, 2});
        const std::vector<std::vector<double>> alikeAmounts{{100},          {0},
                                                            {0.125, 0.13},  {12.345, 12.35},
                                                            {0.33335},      {33.333333, 33.333329},
                                                            {1.005, 1.0051}, {57.125, 57.1251, 57.13}};
        const std::vector<double>& amounts = alikeAmounts[static_cast<std::size_t>(pick(8))];
        const int descriptions = 2 + pick(2);
        const QStringList dosages = pick(2) ? QStringList{"OD", "BID"} : QStringList{"03", "04"};

        std::vector<Charged> charged;
        const int lines = alike ? 2 + pick(3) : 2 + pick(4);
        for (int l = 0; l < lines; ++l) {
            Charged c;
            if (alike) {
                c.item = alikeItem;
                c.department = kind == 4 ? QStringLiteral("US") : QStringLiteral("PH");
                c.quantity = alikeQuantity;
                c.amount = among(amounts);
            } else if (stock) {
                c.item = QStringList{"2002", "2003", "00", "00"}[pick(4)];
                c.department =
                    c.item == QLatin1String("00") && pick(2) ? QStringLiteral("RS") : QStringLiteral("PH");
                c.quantity = among({1, 2, 4, 10});
                c.amount = among({0, 23, 57.5, 57.5, 57.125, 1.005, 0.33335});
            } else {
                c.department = kind == 2 ? QStringLiteral("MS") : QStringLiteral("US");
                c.item = kind == 2 ? QStringLiteral("00") : QStringList{"U1", "U3"}[pick(2)];
                c.quantity = 1 + pick(2);
                c.amount = among({0, 100, 150, 150, 500, 1000, 1500, 57.125, 0.125, 33.333333});
            }
            // A medicine's lines may differ by their dosage alone.
            c.dosage = stock ? (alike ? dosages[pick(2)] : QStringList{"03", "04"}[pick(2)]) : QString();
            c.description = c.item == QLatin1String("00")   ? typed[pick(alike ? descriptions : 3)]
                            : c.item == QLatin1String("U1") ? QStringLiteral("WHOLE ABDOMEN")
                                                            : QString();
            if (stock) {
                conn->execute(
                    "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                    "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                    "VALUES ('H100', ?, ?, '2024-03-06 09:00:00', ?, ?, ?, 'E100', ?, ?, '301', ?, 'O')",
                    {idNum, c.item, slip, c.quantity, c.amount, c.dosage, locationOf(c.department),
                     stockRevenueOf(c.department)});
                c.lineID = newest("Inventory..tbInvStockCard");
                // The save's print line, of the line's own department, which the line names.
                conn->execute(
                    "INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, "
                    "Description, UserID, ChargeSlip) VALUES (?, ?, ?, ?, ?, 'E100', ?)",
                    {c.item, c.amount, c.quantity, c.department, c.description, slip});
                conn->execute("UPDATE Inventory..tbInvStockCard SET PrintID = (SELECT MAX(PrintID) FROM "
                              "Patient_Data..tberChargePrint) WHERE LineID = ?",
                              db::Params{c.lineID});
            } else {
                conn->execute(
                    "INSERT INTO " + bill +
                        " (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, "
                        "DRCR, RefNum, UserID) VALUES ('H100', ?, ?, ?, ?, '2024-03-06 09:00:00', ?, ?, 'D', "
                        "?, 'E100')",
                    {idNum, c.item, c.amount, c.quantity, c.department, c.description, slip});
                c.lineID = newest(bill);
            }
            charged.push_back(c);
        }

        const auto groupOf = [](const Charged& c) {
            return Group{c.department, c.item, c.quantity, shown(c.amount)};
        };
        std::map<long long, int> reversedLine;     // this program's reversals of each line, by its number
        std::map<Group, int> linesOf, unnamedOf;   // each group's lines, and its reversals that name none
        std::map<Group, double> chargedOf, creditedOf, excessOf; // at the precision stored
        // The lines typed at the ward each department lists, and the reversals of them, by description.
        std::map<QString, std::multiset<TypedLine>> typedCharges, typedReversals;
        for (const Charged& c : charged) {
            ++linesOf[groupOf(c)];
            chargedOf[groupOf(c)] += c.amount;
            if (c.item == QLatin1String("00"))
                typedCharges[c.department].insert({c.quantity, shown(c.amount), c.description});
        }
        const auto namedOf = [&](const Group& g) {
            int n = 0;
            for (const Charged& c : charged)
                if (groupOf(c) == g && reversedLine[c.lineID] > 0)
                    ++n;
            return n;
        };
        const auto smallestOf = [&](const Group& g) {
            double least = -1;
            for (const Charged& c : charged)
                if (groupOf(c) == g && (least < 0 || c.amount < least))
                    least = c.amount;
            return least;
        };
        // A reversal that names no line, as an earlier version or another program writes it: of a line of a
        // group that still has lines no reversal stands for, of its listed or its stored amount, by the same
        // user or another; on the stock card without dosage or print line.
        const auto reverseUnnamed = [&] {
            const Charged& c = charged[static_cast<std::size_t>(pick(lines))];
            const Group g = groupOf(c);
            if (unnamedOf[g] + namedOf(g) >= linesOf[g])
                return;
            const double amount = pick(2) ? c.amount : Money::parse(shown(c.amount)).toDouble();
            const QString user = pick(2) ? "E100" : "E200";
            if (stock) {
                conn->execute(
                    "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                    "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                    "VALUES ('H100', ?, ?, '2024-03-06 10:00:00', ?, ?, ?, ?, '', ?, '301', ?, 'O')",
                    {idNum, c.item, slip, -c.quantity, -amount, user, locationOf(c.department),
                     stockRevenueOf(c.department)});
            } else {
                conn->execute("INSERT INTO " + bill +
                                  " (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, "
                                  "DRCR, RefNum, UserID) VALUES ('H100', ?, ?, ?, ?, '2024-03-06 10:00:00', ?, ?, "
                                  "'C', ?, ?)",
                              {idNum, c.item, -amount, -c.quantity, c.department, c.description, slip, user});
            }
            ++unnamedOf[g];
            ++unnamedReversals;
            creditedOf[g] += amount;
            excessOf[g] += std::max(0.0, amount - smallestOf(g));
            if (c.item == QLatin1String("00"))
                typedReversals[c.department].insert(
                    {c.quantity, shown(amount), stock ? QString() : c.description});
        };
        // Now and then an item credited in part before, which stands for no line of its group.
        if (!stock && !alike && charged.front().amount >= 100 && pick(3) == 0) {
            const Charged& c = charged.front();
            conn->execute(
                "INSERT INTO " + bill +
                    " (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, "
                    "RefNum, UserID) VALUES ('H100', ?, ?, -50, -1, '2024-03-06 10:00:00', ?, ?, 'C', ?, "
                    "'E100')",
                {idNum, c.item, c.department, c.description, slip});
            if (c.item == QLatin1String("00"))
                typedReversals[c.department].insert({1.0, shown(50), c.description});
        }
        // Up to three reversals that name no line: some before the walk's cancels, the others between and
        // after them.
        const int unnamedPlanned = pick(4), unnamedBefore = unnamedPlanned ? pick(unnamedPlanned + 1) : 0;
        for (int u = 0; u < unnamedBefore; ++u)
            reverseUnnamed();
        QStringList departments;
        for (const Charged& c : charged)
            if (!departments.contains(c.department))
                departments << c.department;

        const auto onHand = [&](const QString& item) {
            return number("SELECT coalesce(SUM(OnHand), 0) FROM Inventory..tbinvent WHERE ItemID = ?",
                          {item});
        };
        const auto written = [&] {
            return count("SELECT (SELECT COUNT(*) FROM Billing..tbBillDailyBill) + (SELECT COUNT(*) FROM "
                         "Billing..tbBillOPDailyOut) + (SELECT COUNT(*) FROM Inventory..tbInvStockCard) + "
                         "(SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail)");
        };
        const auto stillCharged = [&](const QString& item, const QString& department) {
            return conn->exec("Clinical_Area..spGeneric_CancelCharges", {idNum, item, slip, department})
                .Fields("Amount")
                .toDouble();
        };

        const int steps = 6 + pick(10);
        std::set<int> unnamedAt;
        for (int u = unnamedBefore; u < unnamedPlanned; ++u)
            unnamedAt.insert(pick(steps + 1));
        for (int step = 0; step <= steps; ++step) {
            SCOPED_TRACE(step);
            for (int u = static_cast<int>(unnamedAt.count(step)); u > 0; --u)
                reverseUnnamed();
            if (step == steps)
                break;
            // Any line of the slip as a department's list shows it.
            const QString department = departments[pick(static_cast<int>(departments.size()))];
            const db::Recordset listed = charging::ListAllCharges(*conn, "H100", idNum, department);
            std::vector<std::vector<db::Value>> ofSlip;
            std::multiset<TypedLine> typedListed, reversalsListed;
            for (const std::vector<db::Value>& r : listed.rows())
                if (r[5].toString() == slip) {
                    ofSlip.push_back(r);
                    if (r[1].toString() == QLatin1String("00"))
                        (r[9].toString() == QLatin1String("C") ? reversalsListed : typedListed)
                            .insert({std::fabs(r[3].toDouble()), shown(r[4].toDouble()),
                                     r[2].toString().trimmed()});
                }
            // Each line typed at the ward is listed under its own description, in its own department;
            // each reversal under the description of the line it names, one that names none under its own.
            EXPECT_EQ(typedListed, typedCharges[department]) << department.toStdString();
            EXPECT_EQ(reversalsListed, typedReversals[department]) << department.toStdString();
            ASSERT_FALSE(ofSlip.empty());
            const std::vector<db::Value>& r =
                ofSlip[static_cast<std::size_t>(pick(static_cast<int>(ofSlip.size())))];
            const bool lateCharges = pick(2) == 0;
            // The line as the window reads it off its list, the amount with two decimals.
            const charging::PostedLine line = charging::PostedLineOf(r);

            // The cancel's rule reads the lines of the item on the slip as the list shows them.
            const bool named = line.ItemCode == QLatin1String("00") || line.Location.trimmed().isEmpty();
            std::multiset<Seen> listedLines, ruleLines;
            for (const std::vector<db::Value>& l : ofSlip)
                if (l[1].toString() == line.ItemCode)
                    listedLines.insert({l[9].toString() == QLatin1String("C"), std::fabs(l[3].toDouble()),
                                        shown(l[4].toDouble()), named ? l[2].toString().trimmed() : QString(),
                                        l[10].toString().trimmed()});
            for (const charging::StoredItemLine& l : charging::StoredLinesOfItem(*conn, idNum, line))
                ruleLines.insert({l.Reversal, std::fabs(l.Quantity.toDouble()), shown(l.Amount.toDouble()),
                                  l.Description, l.DosageID});
            EXPECT_EQ(ruleLines, listedLines) << "the rule reads the lines otherwise than the list shows them";

            const charging::CancelStart start =
                pick(2) ? charging::CancelStart::Button : charging::CancelStart::DoubleClick;
            charging::CancelContext context;
            context.HospNum = "H100";
            context.IdNum = idNum;
            context.Room = "301";
            context.EmployeeCode = "E100";
            context.BillingPatientClass = lateCharges || idNum.endsWith('B') ? "O" : "I";
            context.NegateStockQuantity = !lateCharges;

            // The charged line the row shows, if it shows one.
            const Charged* clicked = nullptr;
            for (const Charged& c : charged)
                if (QString::number(c.lineID) == line.LineID && r[9].toString() != QLatin1String("C"))
                    clicked = &c;
            const double quantity = fmt::Val(line.Quantity);
            const double before = onHand(line.ItemCode);
            const double leftBefore = stillCharged(line.ItemCode, department);
            const long rowsBefore = written();
            const std::optional<charging::CancelResult> asked =
                charging::CancelRefused(*conn, idNum, line, start);
            const charging::CancelResult result =
                charging::CancelPostedLine(*conn, Module1.DrugComponent->Drug, context, line, start);
            // Nothing changed between the question and the transaction: the two agree.
            EXPECT_EQ(asked.value_or(charging::CancelResult::Cancelled), result);
            const Group group = clicked ? groupOf(*clicked) : Group{};
            const int unnamedLines = clicked ? linesOf[group] - namedOf(group) : 0;
            if (result != charging::CancelResult::Cancelled) {
                ++refusals;
                ++refusedWith[charging::CancelRefusal(result)];
                EXPECT_EQ(written(), rowsBefore) << "a refusal wrote";
                EXPECT_EQ(onHand(line.ItemCode), before);
                // A line no reversal names keeps its first cancel while its group's reversals that name no
                // line are fewer than its lines that none names.
                if (result == charging::CancelResult::LineReversed) {
                    ASSERT_TRUE(clicked) << "a reversal refused as a reversed line";
                    EXPECT_TRUE(reversedLine[clicked->lineID] > 0 || unnamedOf[group] >= unnamedLines)
                        << "a line not reversed yet refused: " << line.ItemCode.toStdString() << " " << quantity
                        << " × " << clicked->amount << " " << line.Description.toStdString() << " "
                        << line.DosageID.toStdString();
                }
                if (result == charging::CancelResult::MoreThanCharged) {
                    EXPECT_LT(Money::fromDouble(leftBefore).rounded(2), Money::parse(line.Amount))
                        << "refused though " << leftBefore << " is still charged";
                }
                // Nothing left, as the procedure answers it (to four decimals).
                if (result == charging::CancelResult::NothingLeft) {
                    EXPECT_LE(Money::fromDouble(leftBefore), Money());
                }
                continue;
            }
            ++cancels;
            ASSERT_TRUE(clicked) << "a credit or reversal line was reversed";
            EXPECT_EQ(reversedLine[clicked->lineID]++, 0) << "a line reversed twice";
            EXPECT_LT(unnamedOf[group], unnamedLines) << "reversed though its group's lines are all stood for";
            EXPECT_EQ(written(), rowsBefore + 2) << "one reversal and one audit line";
            const std::vector<QStringList> last = testsupport::query(
                *conn, stock ? "SELECT Quantity, Amount, DosageID, ReversesLineID FROM Inventory..tbInvStockCard "
                               "ORDER BY LineID DESC LIMIT 1"
                             : "SELECT Quantity, Amount, Description, ReversesLineID FROM " + bill +
                                   " ORDER BY LineID DESC LIMIT 1");
            // The reversal names its line and takes back exactly what the line stores.
            EXPECT_EQ(last.front()[3], QString::number(clicked->lineID));
            EXPECT_EQ(last.front()[0].toDouble(), -clicked->quantity);
            EXPECT_EQ(-last.front()[1].toDouble(), clicked->amount) << "took back other than its line stores";
            creditedOf[group] += clicked->amount;
            // No group is credited more than it was charged, beyond what reversals that name no line took
            // over its smallest line.
            EXPECT_LE(creditedOf[group], chargedOf[group] + excessOf[group] + 1e-9)
                << "a group credited beyond its charge";
            if (line.ItemCode == QLatin1String("00"))
                typedReversals[department].insert({quantity, line.Amount, clicked->description});
            if (stock) {
                EXPECT_EQ(last.front()[2], clicked->dosage);
                // The reversal takes the line's quantity back to stock, whatever its amount.
                if (line.ItemCode != QLatin1String("00")) {
                    EXPECT_EQ(onHand(line.ItemCode), before + quantity);
                }
            } else {
                EXPECT_EQ(last.front()[2], clicked->description);
            }
            // What is still given of every medicine of the slip stays at zero or above.
            for (const Charged& c : charged)
                if (stock) {
                    charging::PostedLine of;
                    of.Department = c.department;
                    of.ItemCode = c.item;
                    of.ChargeSlip = slip;
                    of.Location = locationOf(c.department);
                    EXPECT_GE(charging::StillGiven(*conn, idNum, of), -1e-9)
                        << c.item.toStdString() << " came back more than was given";
                }
        }
    }
    // The walks did both: some lines reversed, and each kind of refusal met.
    EXPECT_GT(cancels, walkCount());
    EXPECT_GT(refusals, walkCount());
    EXPECT_GT(unnamedReversals, walkCount() / 4);
    for (const charging::CancelResult r :
         {charging::CancelResult::AlreadyCancelled, charging::CancelResult::NothingLeft,
          charging::CancelResult::ReversalLine, charging::CancelResult::MoreThanCharged,
          charging::CancelResult::LineReversed}) {
        EXPECT_GT(refusedWith[charging::CancelRefusal(r)], 0) << charging::CancelRefusal(r).toStdString();
    }
    std::cout << walkCount() << " walks in " << timer.elapsed() << " ms: cancels " << cancels << ", refusals "
              << refusals << ", reversals naming no line " << unnamedReversals << "\n";
}

} // namespace
