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
#include <map>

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

// A line of the posted-charges list, by its figures.
struct ListedLine {
    double quantity = 0, amount = 0;
    QString description, dosage;
    bool reversal = false;
};

// The listed lines of the line's item on its slip, in the bills of its department or on the stock card at
// its location, in the list's order.
std::vector<ListedLine> ListedLinesOfItem(db::Connection& conn, const QString& idNum,
                                          const PostedLine& line) {
    const QString item = line.ItemCode.trimmed(), slip = line.ChargeSlip.trimmed(),
                  location = line.Location.trimmed();
    const db::Recordset listed = ListAllCharges(conn, QString(), idNum, line.Department);
    std::vector<ListedLine> lines;
    for (const std::vector<db::Value>& r : listed.rows()) {
        if (r.size() < 10 || r[1].toString().trimmed().compare(item, Qt::CaseInsensitive) != 0 ||
            r[5].toString().trimmed().compare(slip, Qt::CaseInsensitive) != 0 ||
            r[8].toString().trimmed().compare(location, Qt::CaseInsensitive) != 0)
            continue;
        ListedLine l;
        l.quantity = r[3].toDouble();
        l.amount = r[4].toDouble();
        l.description = r[2].toString().trimmed();
        l.dosage = r.size() > 10 ? r[10].toString().trimmed() : QString();
        l.reversal = l.quantity < 0 || l.amount < 0 ||
                     r[9].toString().trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
        lines.push_back(l);
    }
    return lines;
}

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool ReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    // Counted on the lines as the list shows them, so that a line is told apart by what the user sees of
    // it: a reversal carries its line's figures negated (a free line's quantity only) and its description.
    const QString description = line.Description.trimmed(), dosage = line.DosageID.trimmed();
    const double quantity = std::fabs(fmt::Val(line.Quantity)), amount = std::fabs(fmt::Val(line.Amount));
    std::vector<ListedLine> alike;
    for (const ListedLine& l : ListedLinesOfItem(conn, idNum, line))
        if (std::fabs(std::fabs(l.quantity) - quantity) < 0.00005 &&
            std::fabs(std::fabs(l.amount) - amount) < 0.005 &&
            (description.isEmpty() || SameText(l.description, description)))
            alike.push_back(l);
    // Each dosage's reversals stand for its own lines first; the rest, in the list's order, for the first
    // lines not reversed yet.
    std::map<QString, int> lines, reversals;
    for (const ListedLine& l : alike)
        ++(l.reversal ? reversals : lines)[l.dosage.toUpper()];
    int unassigned = 0;
    std::map<QString, int> covered;
    for (const auto& [of, n] : reversals) {
        covered[of] = std::min(n, lines[of]);
        unassigned += n - covered[of];
    }
    for (const ListedLine& l : alike)
        if (!l.reversal && unassigned > 0) {
            int& c = covered[l.dosage.toUpper()];
            if (c < lines[l.dosage.toUpper()]) {
                // This line is not yet stood for by its own dosage's reversals: the next unassigned one takes
                // it. Lines of one dosage are alike, so the count per dosage is all that is needed.
                ++c;
                --unassigned;
            }
        }
    return covered[dosage.toUpper()] >= lines[dosage.toUpper()];
}

bool ItemReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line) {
    if (!CheckCancelCharges(conn, idNum, line.Department, line.ItemCode, line.ChargeSlip))
        return false;
    const QString description = line.Description.trimmed();
    if (!IsWardTypedItem(line.ItemCode.trimmed()) || description.isEmpty())
        return true;
    for (const ListedLine& l : ListedLinesOfItem(conn, idNum, line))
        if (l.reversal && SameText(l.description, description))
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

std::optional<CancelResult> CancelRefused(db::Connection& conn, const QString& idNum, const PostedLine& line,
                                          CancelStart start) {
    if (start == CancelStart::Button && ItemReversedAlready(conn, idNum, line))
        return CancelResult::AlreadyCancelled;
    const std::optional<Money> left = RemainingToCancel(conn, idNum, line);
    const Money amount = Money::fromDouble(fmt::Val(line.Amount));
    const double quantity = fmt::Val(line.Quantity);
    const bool stockLine = !line.Location.trimmed().isEmpty();
    // A free medicine (0.00) still given comes back to stock though nothing of its item is charged any
    // more; anything else of an item of which nothing is left has nothing to take back.
    if (left && *left <= Money() &&
        !(stockLine && amount == Money() && quantity > 0 && quantity <= StillGiven(conn, idNum, line) + 1e-9))
        return CancelResult::NothingLeft;
    // A credit or reversal line is never reversed: that would charge (or issue) the item again.
    if (amount < Money() || quantity < 0)
        return CancelResult::ReversalLine;
    // What is still charged may well cover the line while the line itself was reversed: another line of
    // the item, or a free line beside a priced one, keeps the item charged.
    if (ReversedAlready(conn, idNum, line))
        return CancelResult::LineReversed;
    // The list shows amounts in cents: what is left is compared as it would be shown.
    if (left && amount > left->rounded(2))
        return CancelResult::MoreThanCharged;
    if (stockLine && quantity > StillGiven(conn, idNum, line) + 1e-9)
        return CancelResult::MoreThanGiven;
    return std::nullopt;
}

CancelResult CancelPostedLine(db::Connection& conn, Tolmera::clsDrugItem& drug, const CancelContext& c,
                              const PostedLine& line, CancelStart start) {
    db::Transaction transaction(conn);
    // Checked again under the transaction's lock: another workstation may have reversed the item since.
    if (const std::optional<CancelResult> refused = CancelRefused(conn, c.IdNum, line, start))
        return *refused;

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
        const double amount = -fmt::Val(line.Amount);
        drug.AppendStockCard(
            c.HospNum, c.IdNum, line.ItemCode, fmt::Format(now, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")),
            line.ChargeSlip, c.NegateStockQuantity ? -quantity : quantity, 0, amount, c.EmployeeCode,
            c.PassDosage ? line.DosageID : QString(), QString(), line.Location, QString(), c.Room, 1,
            stockRevenueID, stockRevenueID, {}, {}, {}, {}, QStringLiteral("O"), {}, {}, {}, 0);
        // The stock card keeps no description: as a save does for each medicine, the print line written
        // with the reversal keeps its line's, so an item typed by hand at the ward stays told apart.
        if (!line.Description.trimmed().isEmpty())
            conn.exec(QStringLiteral("Patient_Data..sp_ER_SaveChargePrint"),
                      {line.ItemCode, Money::fromDouble(amount).toPlain(),
                       QString::number(-std::fabs(quantity), 'g', 15), line.Department, line.Description});
    } else {
        if (HasCreditEntries(conn, line.ChargeSlip, c.IdNum))
            conn.exec(QStringLiteral("Patient_Data..opd_autorecompute_discount"),
                      {line.ChargeSlip, c.IdNum, line.Amount});
        const QDateTime now = Module1.GetServerDate();
        conn.exec(QStringLiteral("STATION..OPDRegistration_UpdateCharging"),
                  {c.HospNum, c.IdNum, line.ItemCode, line.Amount, line.Quantity,
                   fmt::Format(now, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")), line.Department, c.EmployeeCode,
                   c.BillingPatientClass, QStringLiteral("C"), c.Room, line.ChargeSlip, arCode});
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
