#include "charging/PostedCharges.h"

#include "charging/ChargePricing.h"
#include "charging/StockLocation.h"
#include "core/Module1.h"
#include "core/clsGlobal.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace charging {

db::Recordset ListAllCharges(db::Connection& conn, const QString& hospNum, const QString& idNum,
                             const QString& revenueCode) {
    return conn.exec(QStringLiteral("Clinical_Area..spGeneric_ListAllCharges"), {hospNum, idNum, revenueCode});
}

std::optional<Money> RemainingToCancel(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    db::Recordset rs = conn.exec(QStringLiteral("Clinical_Area..spGeneric_CancelCharges"),
                                 {idNum, line.ItemCode, line.ChargeSlip, line.Department});
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    const db::Value amount = rs.Fields(QStringLiteral("Amount"));
    if (amount.isNull())
        return std::nullopt;
    return amount.toMoney();
}

bool CheckCancelCharges(db::Connection& conn, const QString& idNum, const QString& revenueID, const QString& itemID,
                        const QString& refNum) {
    const QString id = idNum.trimmed();
    // The stock card keeps a reversal under its own revenue code (the pharmacy's under PHS), as the
    // remaining total counts it. A free line's reversal has no negative amount: its quantity tells it.
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT IDNum FROM Billing..tbBillOPDailyOut "
                       " WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RefNum = ? "
                       "   AND (Amount < 0 OR Quantity < 0) "
                       "UNION ALL "
                       "SELECT IDNum FROM Billing..tbBillDailyBill "
                       " WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RefNum = ? "
                       "   AND (Amount < 0 OR Quantity < 0) "
                       "UNION ALL "
                       "SELECT IDNum FROM Inventory..tbInvStockCard "
                       " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND (Amount < 0 OR Quantity < 0) "
                       "   AND (RevenueID = ? OR RevenueID = (SELECT NULLIF(TRIM(r.StockCardRevenueID), '') "
                       "                                     FROM Build_File..tbCoRevenueCode r "
                       "                                    WHERE r.RevenueID = ?))"),
        db::Params{id, itemID, revenueID, refNum, id, itemID, revenueID, refNum, id, itemID, refNum,
                   revenueID, revenueID.trimmed()});
    return !rs.empty();
}

namespace {

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A stored amount as the posted-charges list shows it, with two decimals, rounded half away from zero
// on its decimal text.
Money Shown(const db::Value& v) {
    const bool number = v.type() == db::Value::Type::Int || v.type() == db::Value::Type::Double;
    return Money::parse(number ? fmt::FormatDecimal(v.toString(), QStringLiteral("0.00"))
                               : fmt::FormatText(v.toString(), QStringLiteral("0.00")));
}

Money Magnitude(Money m) {
    return m < Money() ? -m : m;
}

} // namespace

std::vector<StoredItemLine> StoredLinesOfItem(db::Connection& conn, const QString& idNum,
                                              const PostedLine& line) {
    const QString id = idNum.trimmed(), item = line.ItemCode.trimmed(), slip = line.ChargeSlip.trimmed(),
                  department = line.Department.trimmed(), location = line.Location.trimmed();
    std::vector<StoredItemLine> lines;
    if (location.isEmpty()) {
        const db::Recordset rs = conn.open(
            QStringLiteral("SELECT Quantity, Amount, Description, DRCR FROM Billing..tbBillDailyBill "
                           " WHERE RefNum = ? AND IDNum = ? AND ItemID = ? AND RevenueID = ? "
                           "UNION ALL "
                           "SELECT Quantity, Amount, Description, DRCR FROM Billing..tbBillOPDailyOut "
                           " WHERE RefNum = ? AND IDNum = ? AND ItemID = ? AND RevenueID = ?"),
            db::Params{slip, id, item, department, slip, id, item, department});
        for (const std::vector<db::Value>& r : rs.rows())
            lines.push_back({r[0], r[1], r[2].toString().trimmed(), QString(),
                             r[0].toDouble() < 0 || r[1].toDouble() < 0 || SameText(r[3].toString().trimmed(), "C")});
        return lines;
    }

    // An item of a master is named by it, the same on every line: nothing to tell its lines apart by. Any
    // other (typed at the ward) is named by its print line, as the stock-card lines' view pairs them: the
    // name the posted-charges list gives it.
    const db::Recordset named =
        conn.open(QStringLiteral(
                      "SELECT coalesce((SELECT m.DrugName FROM Inventory..tbInvMaster m WHERE m.ItemID = ?), "
                      "                (SELECT x.Description FROM Billing..tbBillExamListing x "
                      "                  WHERE x.RevenueID = ? AND x.ItemID = ?)) AS Named"),
                  db::Params{item, department, item});
    const bool byPrintLine = named.empty() || named.rows().front()[0].isNull();
    const db::Recordset stock = conn.open(
        QStringLiteral("SELECT s.Quantity, s.Amount, s.DosageID, "
                       "       CASE WHEN ? = 1 THEN s.PrintDescription END AS Description "
                       "  FROM Clinical_Area..vwGenericStockLines s "
                       " WHERE s.IDNum = ? AND s.ItemID = ? AND s.RefNum = ? AND s.LocationID = ? "
                       "   AND s.RevenueID = coalesce((SELECT NULLIF(TRIM(r.StockCardRevenueID), '') "
                       "                                 FROM Build_File..tbCoRevenueCode r "
                       "                                WHERE r.RevenueID = ?), ?) "
                       " ORDER BY s.LineID"),
        db::Params{byPrintLine ? 1 : 0, id, item, slip, location, department, department});
    for (const std::vector<db::Value>& r : stock.rows())
        lines.push_back({r[0], r[1], r[3].toString().trimmed(), r[2].toString().trimmed(),
                         r[0].toDouble() < 0 || r[1].toDouble() < 0});
    return lines;
}

namespace {

// What the rule finds of a listed line among the stored lines of its item on its slip.
struct Finding {
    bool reversed = false;
    Money amount; // what its reversal takes back
};

// The listed line's place among the stored lines of its item on its slip. The lines alike in quantity and
// amount (as the list shows it, with two decimals) are one group to a cancel; within it a line is told
// apart by what is stored of it: its description (on a bill line, or an item typed at the ward) and its
// dosage. A reversal stands for a line of the description and dosage it carries; one that carries
// neither (written by an earlier version) for some line of the group. So the line is reversed already
// when its group holds as many reversals as lines, or the lines of its description, of its dosage, or of
// both hold as many reversals carrying them as lines.
Finding Find(const std::vector<StoredItemLine>& lines, const PostedLine& line) {
    const Money quantity = Magnitude(Money::parse(line.Quantity)),
                amount = Magnitude(Money::parse(line.Amount));
    const QString description = line.Description.trimmed(), dosage = line.DosageID.trimmed();
    std::vector<const StoredItemLine*> group;
    bool described = false; // whether the item's lines carry descriptions that tell them apart
    for (const StoredItemLine& l : lines) {
        described = described || !l.Description.isEmpty();
        if (Magnitude(l.Quantity.toMoney()) == quantity && Magnitude(Shown(l.Amount)) == amount)
            group.push_back(&l);
    }
    const bool byDescription = described && !description.isEmpty(), byDosage = !dosage.isEmpty();
    const auto full = [&](auto&& of) {
        int charged = 0, reversed = 0;
        for (const StoredItemLine* l : group)
            if (of(*l))
                ++(l->Reversal ? reversed : charged);
        return reversed >= charged;
    };
    const auto ofDescription = [&](const StoredItemLine& l) { return SameText(l.Description, description); };
    const auto ofDosage = [&](const StoredItemLine& l) { return SameText(l.DosageID, dosage); };
    // The line's own: of its description and its dosage, where they tell lines apart.
    const auto own = [&](const StoredItemLine& l) {
        return (!byDescription || ofDescription(l)) && (!byDosage || ofDosage(l));
    };
    Finding f;
    f.reversed = full([](const StoredItemLine&) { return true; }) || (byDescription && full(ofDescription)) ||
                 (byDosage && full(ofDosage)) || (byDescription && byDosage && full(own));
    if (f.reversed)
        return f;
    // What the line holds: lines of its own that show alike may differ below a cent; the first stored
    // amount of them that its own reversals have not taken back. A reversal that carries nothing to tell
    // it by takes back nothing of the line's own.
    std::vector<std::pair<Money, int>> left; // stored amount, own lines of it not reversed yet
    int lineCount = 0, reversalCount = 0;
    Money groupLeft; // what is still charged of the group, at the precision stored
    for (const StoredItemLine* l : group) {
        const Money stored = Magnitude(l->Amount.toMoney());
        ++(l->Reversal ? reversalCount : lineCount);
        groupLeft += l->Reversal ? -stored : stored;
        if (!own(*l))
            continue;
        auto at = std::find_if(left.begin(), left.end(), [&](const auto& e) { return e.first == stored; });
        if (at == left.end())
            at = left.insert(left.end(), {stored, 0});
        at->second += l->Reversal ? -1 : 1;
    }
    const auto held = std::find_if(left.begin(), left.end(), [](const auto& e) { return e.second > 0; });
    f.amount = held != left.end() ? held->first : amount;
    // The group's last line takes back what is left of the group, so that no fraction of a cent stays
    // charged that no line can take back; any other what it holds, never more than is left of the group.
    if (reversalCount + 1 >= lineCount || groupLeft < f.amount)
        f.amount = groupLeft;
    if (f.amount < Money())
        f.amount = Money();
    return f;
}

} // namespace

bool ReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    return Find(StoredLinesOfItem(conn, idNum, line), line).reversed;
}

bool ItemReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    if (!CheckCancelCharges(conn, idNum, line.Department, line.ItemCode, line.ChargeSlip))
        return false;
    const QString description = line.Description.trimmed();
    if (!IsWardTypedItem(line.ItemCode.trimmed()) || description.isEmpty())
        return true;
    for (const StoredItemLine& l : StoredLinesOfItem(conn, idNum, line))
        if (l.Reversal && SameText(l.Description, description))
            return true;
    return false;
}

double StillGiven(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    const QString department = line.Department.trimmed();
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT coalesce(SUM(CASE WHEN s.Amount < 0 OR s.Quantity < 0 THEN -ABS(s.Quantity) "
                       "                         ELSE s.Quantity END), 0) AS Given "
                       "  FROM Inventory..tbInvStockCard s "
                       " WHERE s.IDNum = ? AND s.ItemID = ? AND s.RefNum = ? AND s.LocationID = ? "
                       "   AND s.RevenueID = coalesce((SELECT NULLIF(TRIM(r.StockCardRevenueID), '') "
                       "                                 FROM Build_File..tbCoRevenueCode r "
                       "                                WHERE r.RevenueID = ?), ?)"),
        db::Params{idNum.trimmed(), line.ItemCode.trimmed(), line.ChargeSlip.trimmed(),
                   line.Location.trimmed(), department, department});
    return rs.empty() ? 0.0 : rs.Fields(QStringLiteral("Given")).toDouble();
}

bool HasCreditEntries(db::Connection& conn, const QString& refNum, const QString& idNum) {
    const QString slip = refNum.trimmed(), id = idNum.trimmed();
    db::Recordset rs = conn.open(QStringLiteral("SELECT idnum, refnum, amount FROM Billing..tbBillOPDailyOut "
                                                " WHERE DRCR = 'C' AND RefNum = ? AND IDNum = ? "
                                                "UNION ALL "
                                                "SELECT idnum, refnum, amount FROM Billing..tbBillDailybill "
                                                " WHERE DRCR = 'C' AND RefNum = ? AND IDNum = ?"),
                                 db::Params{slip, id, slip, id});
    return !rs.empty();
}

QString CancelRefusal(CancelResult result) {
    switch (result) {
    case CancelResult::AlreadyCancelled:
        return QStringLiteral("You have already Cancelled this item!");
    case CancelResult::NothingLeft:
        return QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
    case CancelResult::ReversalLine:
        return QStringLiteral("Can't Cancel this Charges. It is already a Cancelled entry!");
    case CancelResult::MoreThanCharged:
        return QStringLiteral(
            "Can't Cancel this Charges. The Amount is more than what is left of this item!");
    case CancelResult::MoreThanGiven:
        return QStringLiteral(
            "Can't Cancel this Charges. The Quantity is more than what is left of this item!");
    case CancelResult::LineReversed:
        return QStringLiteral("Can't Cancel this Charges. This line has already been Cancelled!");
    case CancelResult::Cancelled:
        break;
    }
    return {};
}

namespace {

// What a cancel may reverse of the line, and the amount it takes back.
struct Judgement {
    std::optional<CancelResult> refused;
    Money amount;
};

Judgement Judge(db::Connection& conn, const QString& idNum, const PostedLine& line, CancelStart start) {
    if (start == CancelStart::Button && ItemReversedAlready(conn, idNum, line))
        return {CancelResult::AlreadyCancelled, {}};
    const std::optional<Money> left = RemainingToCancel(conn, idNum, line);
    const Money listed = Money::parse(line.Amount);
    const double quantity = fmt::Val(line.Quantity);
    const bool stockLine = !line.Location.trimmed().isEmpty();
    // A free medicine (0.00) still given comes back to stock though nothing of its item is charged any
    // more; anything else of an item of which nothing is left has nothing to take back.
    if (left && *left <= Money() &&
        !(stockLine && listed == Money() && quantity > 0 && quantity <= StillGiven(conn, idNum, line) + 1e-9))
        return {CancelResult::NothingLeft, {}};
    // A credit or reversal line is never reversed: that would charge (or issue) the item again.
    if (listed < Money() || quantity < 0)
        return {CancelResult::ReversalLine, {}};
    // What is still charged may well cover the line while the line itself was reversed: another line of
    // the item, or a free line beside a priced one, keeps the item charged.
    const Finding found = Find(StoredLinesOfItem(conn, idNum, line), line);
    if (found.reversed)
        return {CancelResult::LineReversed, {}};
    // The line takes back what it stores, which may have more than the cents the list shows. Whether that
    // is more than what is left is judged at cents, as the list shows both: lines alike at cents may
    // differ below them, and the reversal then takes back no more than is left.
    Money amount = found.amount;
    if (left) {
        if (listed.rounded(2) > left->rounded(2))
            return {CancelResult::MoreThanCharged, {}};
        amount = std::max(Money(), std::min(amount, *left));
    }
    if (stockLine && quantity > StillGiven(conn, idNum, line) + 1e-9)
        return {CancelResult::MoreThanGiven, {}};
    return {std::nullopt, amount};
}

} // namespace

std::optional<CancelResult> CancelRefused(db::Connection& conn, const QString& idNum, const PostedLine& line,
                                          CancelStart start) {
    return Judge(conn, idNum, line, start).refused;
}

CancelResult CancelPostedLine(db::Connection& conn, Tolmera::clsDrugItem& drug, const CancelContext& c,
                              const PostedLine& line, CancelStart start) {
    db::Transaction transaction(conn);
    // Checked again under the transaction's lock: another workstation may have reversed the item since.
    const Judgement judged = Judge(conn, c.IdNum, line, start);
    if (judged.refused)
        return *judged.refused;
    // The amount as listed, unless what the line stores has more than cents.
    const QString amountText =
        judged.amount == Money::parse(line.Amount) ? line.Amount : judged.amount.toPlain();

    QString arCode;
    db::Recordset ar = conn.exec(QStringLiteral("STATION..sp_OPD_ArCode"), {line.Department});
    if (!ar.empty()) {
        ar.MoveFirst();
        arCode = ar.Fields(QStringLiteral("cmcode")).toString();
    }
    // A line with a stock location went through the stock card and is reversed there.
    const bool stockLine = !line.Location.trimmed().isEmpty();
    QString stockRevenueID;
    if (stockLine)
        stockRevenueID = GetStockCardRevenueID(conn, line.Department.trimmed());

    if (stockLine) {
        const QDateTime now = Module1.GetServerDate();
        const double quantity = fmt::Val(line.Quantity);
        // The amount negated as a number: a free line's 0.00 goes as minus zero, which tells the drug
        // component that this line takes back what was given.
        const double amount = -judged.amount.toDouble();
        // The line's dosage goes with its reversal, from either window, so that lines alike but for their
        // dosage are told apart afterwards.
        drug.AppendStockCard(c.HospNum, c.IdNum, line.ItemCode,
                             fmt::Format(now, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), line.ChargeSlip,
                             c.NegateStockQuantity ? -quantity : quantity, 0, amount, c.EmployeeCode,
                             line.DosageID, QString(), line.Location, QString(), c.Room, 1, stockRevenueID,
                             stockRevenueID, {}, {}, {}, {}, QStringLiteral("O"), {}, {}, {}, 0);
        // The stock card keeps no description: as a save does for each medicine, the print line written
        // with the reversal keeps its line's, so an item typed by hand at the ward stays told apart.
        if (!line.Description.trimmed().isEmpty())
            conn.exec(QStringLiteral("Patient_Data..sp_ER_SaveChargePrint"),
                      {line.ItemCode, Money::fromDouble(amount).toPlain(),
                       QString::number(-std::fabs(quantity), 'g', 15), line.Department, line.Description});
    } else {
        if (HasCreditEntries(conn, line.ChargeSlip, c.IdNum))
            conn.exec(QStringLiteral("Patient_Data..opd_autorecompute_discount"),
                      {line.ChargeSlip, c.IdNum, amountText});
        const QDateTime now = Module1.GetServerDate();
        conn.exec(QStringLiteral("STATION..OPDRegistration_UpdateCharging"),
                  {c.HospNum, c.IdNum, line.ItemCode, amountText, line.Quantity,
                   fmt::Format(now, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")), line.Department,
                   c.EmployeeCode, c.BillingPatientClass, QStringLiteral("C"), c.Room, line.ChargeSlip,
                   arCode});
        // The credit carries the description of the line it reverses (the charging update takes the
        // item's first), so that two items typed by hand at the ward (code "00") stay told apart. Under
        // the cancel's lock the item's last credit on the slip is the one just written.
        for (const char* table : {"Billing..tbBillDailyBill", "Billing..tbBillOPDailyOut"})
            if (!line.Description.trimmed().isEmpty())
                conn.execute(
                    QStringLiteral("UPDATE %1 SET Description = ? "
                                   " WHERE LineID = (SELECT MAX(LineID) FROM %1 "
                                   "                  WHERE IDNum = ? AND ItemID = ? AND RefNum = ? "
                                   "                    AND RevenueID = ? AND DRCR = 'C' AND UserID = ?)")
                        .arg(QLatin1String(table)),
                    db::Params{line.Description.trimmed(), c.IdNum.trimmed(), line.ItemCode.trimmed(),
                               line.ChargeSlip.trimmed(), line.Department.trimmed(), c.EmployeeCode});
    }
    Module1.SharedGlobal->SaveAuditTrail_UserLogFile(
        QStringLiteral("GC"), c.EmployeeCode, "Cancel Request : " + line.ChargeSlip.trimmed() + " - " + line.ItemCode);
    transaction.commit();
    return CancelResult::Cancelled;
}

} // namespace charging
