// Random walks of cancels over slips whose items are charged on lines that differ in every figure the
// cancel reads: amounts of 0.00 and more, quantities, items typed by hand at the ward (code "00") told
// apart only by their descriptions, medicines from a stock kept under another stock-card revenue, and
// credits written before. Any line of the list, a charge or a reversal, is cancelled by the button or by a
// double-click, from either window. Whatever the order: a refusal writes nothing; a cancel writes one
// reversal of its own line's figures and one audit line; no line is reversed twice; what is still charged
// of an item never goes below zero, and what is still given of a medicine never below zero, its stock
// coming back by exactly what was reversed.
#include "charging/PostedCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "platform/components/clsDrug.h"
#include "platform/text/Format.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <tuple>

namespace {

// H100's admission 5001 (room 301) and visit 7001B; ultrasound and miscellaneous billed (ultrasound's
// credits under USCM), the pharmacy's stock at 20 kept on the stock card under PHS.
const QString Fixture = R"SQL(
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2024-03-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate) VALUES ('7001B', 'H100', 'H100', '2024-03-05 08:00:00');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID, CMCode) VALUES
  ('US', 'ULTRASOUND', 'Y', 0, NULL, NULL, 'USCM'), ('MS', 'MISCELLANEOUS', 'N', 0, NULL, NULL, NULL),
  ('PH', 'PHARMACY', 'Y', 1, '20', 'PHS', NULL);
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
    QString item, description, dosage;
    double quantity = 0, amount = 0;
};

// What identifies a line to the cancel: its item, its figures and, for items typed at the ward, its
// description.
using Group = std::tuple<QString, double, double, QString>;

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

TEST_F(CancelWalks, NoOrderOfCancelsReversesALineTwiceOrAnItemBelowZero) {
    std::mt19937 random(20261216);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QStringList typed{"HERBAL TEA", "COTTON BALLS", "GINGER CANDY"};
    int cancels = 0, refusals = 0;
    std::map<QString, int> refusedWith;

    for (int walk = 0; walk < walkCount(); ++walk) {
        SCOPED_TRACE(walk);
        // The kind of slip: billed examinations of the visit or the admission, items typed at the ward
        // and billed, or medicines (some typed at the ward) from the pharmacy's stock.
        const int kind = pick(4);
        const bool stock = kind == 3;
        const QString idNum = kind == 1 || stock ? QStringLiteral("5001") : QStringLiteral("7001B");
        const QString department = stock       ? QStringLiteral("PH")
                                   : kind == 2 ? QStringLiteral("MS")
                                               : QStringLiteral("US");
        const QString slip = QStringLiteral("W%1C").arg(walk);
        const QString bill = idNum.endsWith('B') ? "Billing..tbBillOPDailyOut" : "Billing..tbBillDailyBill";

        std::vector<Charged> charged;
        const int lines = 2 + pick(4);
        for (int l = 0; l < lines; ++l) {
            Charged c;
            if (stock) {
                c.item = QStringList{"2002", "2003", "00"}[pick(3)];
                c.quantity = std::vector<double>{1, 2, 4, 10}[static_cast<std::size_t>(pick(4))];
                c.amount = std::vector<double>{0, 23, 57.5, 57.5}[static_cast<std::size_t>(pick(4))];
            } else {
                c.item = kind == 2 ? QStringLiteral("00") : QStringList{"U1", "U3"}[pick(2)];
                c.quantity = 1 + pick(2);
                c.amount =
                    std::vector<double>{0, 100, 150, 150, 500, 1000, 1500}[static_cast<std::size_t>(pick(7))];
            }
            // A medicine's lines may differ by their dosage alone.
            c.dosage = stock ? QStringList{"03", "04"}[pick(2)] : QString();
            c.description = c.item == QLatin1String("00")   ? typed[pick(3)]
                            : c.item == QLatin1String("U1") ? QStringLiteral("WHOLE ABDOMEN")
                                                            : QString();
            if (stock) {
                conn->execute(
                    "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                    "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                    "VALUES ('H100', ?, ?, '2024-03-06 09:00:00', ?, ?, ?, 'E100', ?, '20', '301', 'PHS', "
                    "'O')",
                    {idNum, c.item, slip, c.quantity, c.amount, c.dosage});
                if (c.item == QLatin1String("00")) // the save's print line of an item in no master
                    conn->execute(
                        "INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, "
                        "Description, UserID, ChargeSlip) VALUES ('00', ?, ?, 'PH', ?, 'E100', ?)",
                        {c.amount, c.quantity, c.description, slip});
            } else {
                conn->execute(
                    "INSERT INTO " + bill +
                        " (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, "
                        "DRCR, RefNum, UserID) VALUES ('H100', ?, ?, ?, ?, '2024-03-06 09:00:00', ?, ?, 'D', "
                        "?, 'E100')",
                    {idNum, c.item, c.amount, c.quantity, department, c.description, slip});
            }
            charged.push_back(c);
        }
        // Now and then an item credited in part before.
        if (!stock && charged.front().amount >= 100 && pick(3) == 0)
            conn->execute(
                "INSERT INTO " + bill +
                    " (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description, DRCR, "
                    "RefNum, UserID) VALUES ('H100', ?, ?, -50, -1, '2024-03-06 10:00:00', ?, ?, 'C', ?, "
                    "'E100')",
                {idNum, charged.front().item, department, charged.front().description, slip});

        std::map<Group, int> linesOf, reversedOf;
        std::map<std::pair<Group, QString>, int> reversedAt;
        for (const Charged& c : charged)
            ++linesOf[{c.item, c.quantity, c.amount,
                       c.item == QLatin1String("00") ? c.description : QString()}];
        const auto onHand = [&](const QString& item) {
            return number("SELECT coalesce(SUM(OnHand), 0) FROM Inventory..tbinvent WHERE ItemID = ?",
                          {item});
        };
        const auto written = [&] {
            return count("SELECT (SELECT COUNT(*) FROM Billing..tbBillDailyBill) + (SELECT COUNT(*) FROM "
                         "Billing..tbBillOPDailyOut) + (SELECT COUNT(*) FROM Inventory..tbInvStockCard) + "
                         "(SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail)");
        };

        const int steps = 6 + pick(10);
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(step);
            // Any line of the slip as the list shows it.
            const db::Recordset listed = charging::ListAllCharges(*conn, "H100", idNum, department);
            std::vector<std::vector<db::Value>> ofSlip;
            for (const std::vector<db::Value>& r : listed.rows())
                if (r[5].toString() == slip) {
                    ofSlip.push_back(r);
                    if (r[1].toString() == QLatin1String("00")) {
                        EXPECT_FALSE(r[2].toString().trimmed().isEmpty())
                            << "a line typed at the ward without its description";
                    }
                }
            ASSERT_FALSE(ofSlip.empty());
            const std::vector<db::Value>& r =
                ofSlip[static_cast<std::size_t>(pick(static_cast<int>(ofSlip.size())))];
            const bool lateCharges = pick(2) == 0;
            charging::PostedLine line{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                                      r[4].toString(), r[5].toString(), r[8].toString(), r[10].toString()};
            // The list shows amounts with two decimals, as the window reads them back.
            line.Amount = fmt::FormatText(line.Amount, QStringLiteral("0.00"));
            const charging::CancelStart start =
                pick(2) ? charging::CancelStart::Button : charging::CancelStart::DoubleClick;
            charging::CancelContext context;
            context.HospNum = "H100";
            context.IdNum = idNum;
            context.Room = "301";
            context.EmployeeCode = "E100";
            context.BillingPatientClass = lateCharges || idNum.endsWith('B') ? "O" : "I";
            context.NegateStockQuantity = !lateCharges;
            context.PassDosage = !lateCharges;

            const double quantity = fmt::Val(line.Quantity), amount = fmt::Val(line.Amount);
            const bool reversal = quantity < 0 || amount < 0 || r[9].toString() == QLatin1String("C");
            const double before = onHand(line.ItemCode);
            const long rowsBefore = written();
            const std::optional<charging::CancelResult> asked =
                charging::CancelRefused(*conn, idNum, line, start);
            const charging::CancelResult result =
                charging::CancelPostedLine(*conn, Module1.DrugComponent->Drug, context, line, start);
            // Nothing changed between the question and the transaction: the two agree.
            EXPECT_EQ(asked.value_or(charging::CancelResult::Cancelled), result);
            if (result != charging::CancelResult::Cancelled) {
                ++refusals;
                ++refusedWith[charging::CancelRefusal(result)];
                EXPECT_EQ(written(), rowsBefore) << "a refusal wrote";
                EXPECT_EQ(onHand(line.ItemCode), before);
                continue;
            }
            ++cancels;
            EXPECT_FALSE(reversal) << "a credit or reversal line was reversed";
            EXPECT_EQ(written(), rowsBefore + 2) << "one reversal and one audit line";
            const Group group{line.ItemCode, quantity, amount,
                              line.ItemCode == QLatin1String("00") ? line.Description.trimmed() : QString()};
            EXPECT_LE(++reversedOf[group], linesOf[group])
                << "a line reversed twice: " << line.ItemCode.toStdString() << " " << quantity << " × "
                << amount;
            // A reversal that names its dosage stands for a line of that dosage.
            if (context.PassDosage && !line.DosageID.isEmpty()) {
                const auto [item, q, a, description] = group;
                int of = 0;
                for (const Charged& c : charged)
                    of += c.item == item && c.quantity == q && c.amount == a && c.dosage == line.DosageID &&
                          (item != QLatin1String("00") || c.description == description);
                EXPECT_LE(++reversedAt[std::make_pair(group, line.DosageID)], of)
                    << "a line at dosage " << line.DosageID.toStdString() << " reversed twice";
            }
            if (stock) {
                // The reversal takes the line's quantity back to stock, whatever its amount.
                const std::vector<QStringList> last = testsupport::query(
                    *conn,
                    "SELECT Quantity, Amount FROM Inventory..tbInvStockCard ORDER BY LineID DESC LIMIT 1");
                EXPECT_EQ(last.front()[0].toDouble(), -quantity);
                EXPECT_EQ(last.front()[1].toDouble(), -amount);
                if (line.ItemCode != QLatin1String("00")) {
                    EXPECT_EQ(onHand(line.ItemCode), before + quantity);
                }
            } else {
                const std::vector<QStringList> last =
                    testsupport::query(*conn, "SELECT Quantity, Amount, Description FROM " + bill +
                                                  " ORDER BY LineID DESC LIMIT 1");
                EXPECT_EQ(last.front()[0].toDouble(), -quantity);
                EXPECT_EQ(last.front()[1].toDouble(), -amount);
                EXPECT_EQ(last.front()[2], line.Description.trimmed());
            }
            // What is still charged, and still given, of every item of the slip stays at zero or above.
            for (const Charged& c : charged) {
                const double left =
                    conn->exec("Clinical_Area..spGeneric_CancelCharges", {idNum, c.item, slip, department})
                        .Fields("Amount")
                        .toDouble();
                EXPECT_GE(left, -0.005) << c.item.toStdString() << " below zero";
                if (stock) {
                    charging::PostedLine of;
                    of.Department = department;
                    of.ItemCode = c.item;
                    of.ChargeSlip = slip;
                    of.Location = "20";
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
