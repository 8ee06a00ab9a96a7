// Random walks of cancels over slips whose items are charged on lines that differ in every figure the
// cancel reads: amounts of 0.00 and more, amounts stored with more than cents, quantities, dosages, items
// typed by hand at the ward (code "00") told apart only by their descriptions, in two departments of one
// slip that keep their stock apart, medicines from a stock kept under another stock-card revenue, and
// credits and reversals written before (an earlier version's reversal carries neither print line nor
// dosage). Any line of either department's list, a charge or a reversal, is cancelled by the button or by
// a double-click, from either window. Whatever the order: a refusal writes nothing; a cancel writes one
// reversal of its own line's figures (the amount as stored) and one audit line; no line is reversed twice,
// by its figures, its description or its dosage; every line typed at the ward is listed under its own
// description, and every reversal under the description of the line it reversed (an earlier version's
// under none); what is still charged of an item never goes below zero, and what is still given of a
// medicine never below zero, its stock coming back by exactly what was reversed.
#include "charging/PostedCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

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
const QString Fixture = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('7001B', 'H100', 'H100', '2024-03-05 08:00:00');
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

// A line as it was charged on the walk's slip.
struct Charged {
    QString department, item, description, dosage;
    double quantity = 0, amount = 0;
};

// An amount as the list shows it, with two decimals: lines are alike to a cancel by it.
QString shown(double amount) {
    return fmt::FormatText(QString::number(std::fabs(amount), 'g', 15), QStringLiteral("0.00"));
}

// Lines alike in their figures (department, item, quantity, amount as shown), and within them by one more
// thing stored of them: the description of an item typed at the ward, or the dosage.
using Figures = std::tuple<QString, QString, double, QString>;
using Told = std::tuple<QString, QString, double, QString, QString>;
// A line typed at the ward as the list shows it: quantity, amount and description.
using TypedLine = std::tuple<double, QString, QString>;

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

    std::shared_ptr<db::Connection> conn;
};

// A line's identity as far as anything stored tells it: its figures, the description of an item typed at
// the ward and its dosage.
using Identity = std::tuple<QString, QString, double, QString, QString, QString>;
// A stored line of an item on its slip as the list shows it and as the cancel's rule reads it: reversal,
// quantity, amount as shown, description (of an item typed at the ward or a bill line), dosage.
using Seen = std::tuple<bool, double, QString, QString, QString>;

TEST_F(CancelWalks, NoOrderOfCancelsReversesALineTwiceOrAnItemBelowZero) {
    std::mt19937 random(20261217);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto among = [&pick](const std::vector<double>& v) {
        return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    };
    const QStringList typed{"HERBAL TEA", "COTTON BALLS", "GINGER CANDY"};
    int cancels = 0, refusals = 0;
    std::map<QString, int> refusedWith;

    for (int walk = 0; walk < walkCount(); ++walk) {
        SCOPED_TRACE(walk);
        // The kind of slip: billed examinations of the visit or the admission, items typed at the ward
        // and billed, medicines and supplies (some typed at the ward) from the stocks of the pharmacy and
        // of the respiratory supplies, or one item of the pharmacy's stock on lines alike at cents: items
        // typed at the ward of two or three descriptions, or a medicine, at two dosages, their amounts
        // differing below a cent.
        const int kind = pick(6);
        const bool stock = kind >= 3, alike = kind >= 4;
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
        const QString alikeItem = pick(3) ? QStringLiteral("00") : QStringLiteral("2002");
        const double alikeQuantity = among({1, 2});
        const std::vector<std::vector<double>> alikeAmounts{{100}, {0}, {0.125, 0.13}, {12.345, 12.35}};
        const std::vector<double>& amounts = alikeAmounts[static_cast<std::size_t>(pick(2) ? 2 + pick(2) : pick(2))];
        const int descriptions = 2 + pick(2);
        const QStringList dosages = pick(2) ? QStringList{"OD", "BID"} : QStringList{"03", "04"};

        std::vector<Charged> charged;
        const int lines = alike ? 3 + pick(4) : 2 + pick(4);
        for (int l = 0; l < lines; ++l) {
            Charged c;
            if (alike) {
                c.item = alikeItem;
                c.department = QStringLiteral("PH");
                c.quantity = alikeQuantity;
                c.amount = among(amounts);
            } else if (stock) {
                c.item = QStringList{"2002", "2003", "00", "00"}[pick(4)];
                c.department =
                    c.item == QLatin1String("00") && pick(2) ? QStringLiteral("RS") : QStringLiteral("PH");
                c.quantity = among({1, 2, 4, 10});
                c.amount = among({0, 23, 57.5, 57.5, 57.125, 1.005});
            } else {
                c.department = kind == 2 ? QStringLiteral("MS") : QStringLiteral("US");
                c.item = kind == 2 ? QStringLiteral("00") : QStringList{"U1", "U3"}[pick(2)];
                c.quantity = 1 + pick(2);
                c.amount = among({0, 100, 150, 150, 500, 1000, 1500, 57.125, 0.125});
            }
            // A medicine's lines may differ by their dosage alone.
            c.dosage = alike ? dosages[pick(2)] : stock ? QStringList{"03", "04"}[pick(2)] : QString();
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
                // The save's print line, of the line's own department.
                conn->execute(
                    "INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, "
                    "Description, UserID, ChargeSlip) VALUES (?, ?, ?, ?, ?, 'E100', ?)",
                    {c.item, c.amount, c.quantity, c.department, c.description, slip});
            } else {
                conn->execute(
                    "INSERT INTO " + bill +
                        " (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, "
                        "DRCR, RefNum, UserID) VALUES ('H100', ?, ?, ?, ?, '2024-03-06 09:00:00', ?, ?, 'D', "
                        "?, 'E100')",
                    {idNum, c.item, c.amount, c.quantity, c.department, c.description, slip});
            }
            charged.push_back(c);
        }

        std::map<Figures, int> linesOf, reversedOf;
        std::map<Told, int> linesNamed, reversedNamed, linesDosed, reversedDosed;
        std::map<Identity, int> linesAs, reversedAs;
        // What is still charged of each group of lines alike to a cancel, at the precision stored.
        std::map<Figures, double> groupLeft;
        // The lines typed at the ward each department lists, and the reversals of them, by description.
        std::map<QString, std::multiset<TypedLine>> typedCharges, typedReversals;
        const auto figuresOf = [](const Charged& c) {
            return Figures{c.department, c.item, c.quantity, shown(c.amount)};
        };
        const auto identityOf = [](const Figures& f, const QString& description, const QString& dosage) {
            const auto& [department, item, q, a] = f;
            return Identity{department, item, q, a, item == QLatin1String("00") ? description : QString(),
                            dosage};
        };
        for (const Charged& c : charged) {
            const auto [department, item, q, a] = figuresOf(c);
            ++linesOf[figuresOf(c)];
            ++linesAs[identityOf(figuresOf(c), c.description, c.dosage)];
            groupLeft[figuresOf(c)] += c.amount;
            if (c.item == QLatin1String("00")) {
                ++linesNamed[{department, item, q, a, c.description}];
                typedCharges[department].insert({c.quantity, shown(c.amount), c.description});
            }
            if (!c.dosage.isEmpty())
                ++linesDosed[{department, item, q, a, c.dosage}];
        }
        // Now and then an item credited in part before, or lines reversed on the stock card by an earlier
        // version, which wrote no print line and no dosage with them: they count for their figures only.
        if (!stock && charged.front().amount >= 100 && pick(3) == 0) {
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
        for (int earlier = alike ? pick(3) : stock && pick(3) == 0 ? 1 : 0; earlier > 0; --earlier) {
            const Charged& c = charged[static_cast<std::size_t>(pick(lines))];
            conn->execute(
                "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                "VALUES ('H100', ?, ?, '2024-03-06 10:00:00', ?, ?, ?, 'E100', '', ?, '301', ?, 'O')",
                {idNum, c.item, slip, -c.quantity, -c.amount, locationOf(c.department),
                 stockRevenueOf(c.department)});
            ++reversedOf[figuresOf(c)];
            groupLeft[figuresOf(c)] -= c.amount;
            if (c.item == QLatin1String("00"))
                typedReversals[c.department].insert({c.quantity, shown(c.amount), QString()});
        }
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
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(step);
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
            // each reversal under the description of the line it reversed, an earlier version's under none.
            EXPECT_EQ(typedListed, typedCharges[department]) << department.toStdString();
            EXPECT_EQ(reversalsListed, typedReversals[department]) << department.toStdString();
            ASSERT_FALSE(ofSlip.empty());
            const std::vector<db::Value>& r =
                ofSlip[static_cast<std::size_t>(pick(static_cast<int>(ofSlip.size())))];
            const bool lateCharges = pick(2) == 0;
            charging::PostedLine line{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                      r[4].toString(), r[5].toString(), r[8].toString(), r[10].toString()};
            // The list shows amounts with two decimals, as the window reads them back.
            line.Amount = fmt::FormatText(line.Amount, QStringLiteral("0.00"));

            // The cancel's rule reads the lines of the item on the slip as the list shows them: each
            // reversal taken for the line the list names it by.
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

            const double quantity = fmt::Val(line.Quantity), amount = fmt::Val(line.Amount);
            const bool reversal = quantity < 0 || amount < 0 || r[9].toString() == QLatin1String("C");
            const double before = onHand(line.ItemCode);
            const double leftBefore = stillCharged(line.ItemCode, department);
            const long rowsBefore = written();
            const std::optional<charging::CancelResult> asked =
                charging::CancelRefused(*conn, idNum, line, start);
            const charging::CancelResult result =
                charging::CancelPostedLine(*conn, Module1.DrugComponent->Drug, context, line, start);
            // Nothing changed between the question and the transaction: the two agree.
            EXPECT_EQ(asked.value_or(charging::CancelResult::Cancelled), result);
            const Figures figures{department, line.ItemCode, quantity, line.Amount};
            const QString description = line.Description.trimmed(), dosage = line.DosageID.trimmed();
            const Told namedAs{department, line.ItemCode, quantity, line.Amount, description},
                dosed{department, line.ItemCode, quantity, line.Amount, dosage};
            const Identity identity = identityOf(figures, description, dosage);
            if (result != charging::CancelResult::Cancelled) {
                ++refusals;
                ++refusedWith[charging::CancelRefusal(result)];
                EXPECT_EQ(written(), rowsBefore) << "a refusal wrote";
                EXPECT_EQ(onHand(line.ItemCode), before);
                // A line's first cancel is never refused while its lines hold fewer reversals than lines,
                // nor for an amount that what is still charged covers at cents.
                if (result == charging::CancelResult::LineReversed) {
                    EXPECT_TRUE(
                        reversedOf[figures] >= linesOf[figures] || reversedAs[identity] >= linesAs[identity] ||
                        (line.ItemCode == QLatin1String("00") && reversedNamed[namedAs] >= linesNamed[namedAs]) ||
                        (!dosage.isEmpty() && reversedDosed[dosed] >= linesDosed[dosed]))
                        << "a line not reversed yet refused: " << line.ItemCode.toStdString() << " "
                        << quantity << " × " << line.Amount.toStdString() << " " << description.toStdString()
                        << " " << dosage.toStdString();
                }
                if (result == charging::CancelResult::MoreThanCharged) {
                    EXPECT_LT(Money::fromDouble(leftBefore).rounded(2), Money::parse(line.Amount))
                        << "refused though " << leftBefore << " is still charged";
                }
                if (result == charging::CancelResult::NothingLeft) {
                    EXPECT_LE(leftBefore, 1e-9);
                }
                continue;
            }
            ++cancels;
            EXPECT_FALSE(reversal) << "a credit or reversal line was reversed";
            EXPECT_EQ(written(), rowsBefore + 2) << "one reversal and one audit line";
            EXPECT_LE(++reversedOf[figures], linesOf[figures])
                << "a line reversed twice: " << line.ItemCode.toStdString() << " " << quantity << " × "
                << amount;
            EXPECT_LE(++reversedAs[identity], linesAs[identity])
                << "a line reversed twice: " << description.toStdString() << " at " << dosage.toStdString();
            if (line.ItemCode == QLatin1String("00")) {
                EXPECT_LE(++reversedNamed[namedAs], linesNamed[namedAs])
                    << description.toStdString() << " reversed twice";
            }
            // A reversal names its dosage, from either window, and stands for a line of that dosage.
            if (!dosage.isEmpty()) {
                EXPECT_LE(++reversedDosed[dosed], linesDosed[dosed])
                    << "a line at dosage " << dosage.toStdString() << " reversed twice";
            }
            const std::vector<QStringList> last = testsupport::query(
                *conn, stock ? "SELECT Quantity, Amount, DosageID FROM Inventory..tbInvStockCard ORDER BY LineID "
                               "DESC LIMIT 1"
                             : "SELECT Quantity, Amount, Description FROM " + bill + " ORDER BY LineID DESC LIMIT 1");
            const double credit = -last.front()[1].toDouble();
            // The reversal takes back what its line stores: the stored amount of a line like it, unless less
            // is left of its group or its item; the group's last line takes back what is left of the group,
            // so that no fraction of a cent stays charged that no line could take back.
            const double groupBefore = groupLeft[figures];
            groupLeft[figures] -= credit;
            const double leftAfter = stillCharged(line.ItemCode, department);
            EXPECT_GE(credit, 0.0);
            EXPECT_LE(credit, groupBefore + 1e-9) << "more than is left of the lines alike";
            EXPECT_LE(credit, leftBefore + 1e-9) << "more than is left of the item";
            bool held = std::fabs(credit - groupBefore) < 1e-9 || std::fabs(credit - leftBefore) < 1e-9;
            for (const Charged& c : charged)
                held = held || (identityOf(figuresOf(c), c.description, c.dosage) == identity &&
                                std::fabs(credit - c.amount) < 1e-9);
            EXPECT_TRUE(held) << "took back " << credit << ", which no line of its own holds";
            if (reversedOf[figures] == linesOf[figures]) {
                EXPECT_TRUE(std::fabs(groupLeft[figures]) < 1e-9 || std::fabs(leftAfter) < 1e-9)
                    << groupLeft[figures] << " stays charged of lines all reversed";
            }
            if (line.ItemCode == QLatin1String("00"))
                typedReversals[department].insert({quantity, shown(credit), description});
            EXPECT_EQ(last.front()[0].toDouble(), -quantity);
            if (stock) {
                EXPECT_EQ(last.front()[2], dosage);
                // The reversal takes the line's quantity back to stock, whatever its amount.
                if (line.ItemCode != QLatin1String("00")) {
                    EXPECT_EQ(onHand(line.ItemCode), before + quantity);
                }
            } else {
                EXPECT_EQ(last.front()[2], description);
            }
            // What is still charged, and still given, of every item of the slip stays at zero or above.
            for (const Charged& c : charged) {
                EXPECT_GE(stillCharged(c.item, c.department), -1e-9) << c.item.toStdString() << " below zero";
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
    }
    // The walks did both: some lines reversed, and each kind of refusal met.
    EXPECT_GT(cancels, walkCount());
    EXPECT_GT(refusals, walkCount());
    for (const charging::CancelResult r :
         {charging::CancelResult::AlreadyCancelled, charging::CancelResult::NothingLeft,
          charging::CancelResult::ReversalLine, charging::CancelResult::MoreThanCharged,
          charging::CancelResult::LineReversed}) {
        EXPECT_GT(refusedWith[charging::CancelRefusal(r)], 0) << charging::CancelRefusal(r).toStdString();
    }
    std::cout << "cancels " << cancels << ", refusals " << refusals << "\n";
}

} // namespace
