#include "charging/PostedCharges.h"

#include "charging/StockLocation.h"
#include "core/Module1.h"
#include "platform/components/clsDrug.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"
#include "core/clsGlobal.h"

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
    // remaining total counts it.
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT IDNum FROM Billing..tbBillOPDailyOut "
                       " WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RefNum = ? AND Amount < 0 "
                       "UNION ALL "
                       "SELECT IDNum FROM Billing..tbBillDailyBill "
                       " WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND RefNum = ? AND Amount < 0 "
                       "UNION ALL "
                       "SELECT IDNum FROM Inventory..tbInvStockCard "
                       " WHERE IDNum = ? AND ItemID = ? AND RefNum = ? AND Amount < 0 "
                       "   AND (RevenueID = ? OR RevenueID = (SELECT NULLIF(TRIM(r.StockCardRevenueID), '') "
                       "                                     FROM Build_File..tbCoRevenueCode r "
                       "                                    WHERE r.RevenueID = ?))"),
        db::Params{id, itemID, revenueID, refNum, id, itemID, revenueID, refNum, id, itemID, refNum,
                   revenueID, revenueID.trimmed()});
    return !rs.empty();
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
    case CancelResult::Cancelled:
        break;
    }
    return {};
}

std::optional<CancelResult> CancelRefused(db::Connection& conn, const QString& idNum, const PostedLine& line,
                                          CancelStart start) {
    if (start == CancelStart::Button &&
        CheckCancelCharges(conn, idNum, line.Department, line.ItemCode, line.ChargeSlip))
        return CancelResult::AlreadyCancelled;
    const std::optional<Money> left = RemainingToCancel(conn, idNum, line);
    if (left && *left <= Money())
        return CancelResult::NothingLeft;
    // A credit or reversal line is never reversed: that would charge (or issue) the item again.
    const Money amount = Money::fromDouble(fmt::Val(line.Amount));
    const double quantity = fmt::Val(line.Quantity);
    if (amount < Money() || quantity < 0)
        return CancelResult::ReversalLine;
    // The list shows amounts in cents: what is left is compared as it would be shown.
    if (left && amount > left->rounded(2))
        return CancelResult::MoreThanCharged;
    if (!line.Location.trimmed().isEmpty() && quantity > StillGiven(conn, idNum, line) + 1e-9)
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
        const Money amount = Money::fromDouble(fmt::Val(line.Amount));
        drug.AppendStockCard(c.HospNum, c.IdNum, line.ItemCode, fmt::Format(now, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")),
                             line.ChargeSlip, c.NegateStockQuantity ? -quantity : quantity, 0, db::Value(-amount),
                             c.EmployeeCode, line.DosageID, QString(), line.Location, QString(), c.Room, 1,
                             stockRevenueID, stockRevenueID, {}, {}, {}, {}, QStringLiteral("O"), {}, {}, {}, 0);
    } else {
        if (HasCreditEntries(conn, line.ChargeSlip, c.IdNum))
            conn.exec(QStringLiteral("Patient_Data..opd_autorecompute_discount"),
                      {line.ChargeSlip, c.IdNum, line.Amount});
        const QDateTime now = Module1.GetServerDate();
        conn.exec(QStringLiteral("STATION..OPDRegistration_UpdateCharging"),
                  {c.HospNum, c.IdNum, line.ItemCode, line.Amount, line.Quantity,
                   fmt::Format(now, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")), line.Department, c.EmployeeCode,
                   c.BillingPatientClass, QStringLiteral("C"), c.Room, line.ChargeSlip, arCode});
    }
    Module1.SharedGlobal->SaveAuditTrail_UserLogFile(
        QStringLiteral("GC"), c.EmployeeCode, "Cancel Request : " + line.ChargeSlip.trimmed() + " - " + line.ItemCode);
    transaction.commit();
    return CancelResult::Cancelled;
}

} // namespace charging
