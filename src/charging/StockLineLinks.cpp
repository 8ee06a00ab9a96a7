/*
 * Identifies a freshly written row by comparing its table's keys with the highest one read before
 * the write, then stores one row's number in the other. The calls build on each other:
 * NewestRowNumber before the stock line is written, WrittenStockLine after it, and
 * SaveStockPrintLine with the number found. A row that cannot be found throws, so no link is made
 * to a wrong one.
 */
#include "charging/StockLineLinks.h"

#include "platform/db/Recordset.h"

namespace charging {

namespace {

[[noreturn]] void notWritten(const QString& what) {
    throw db::Error(0, QStringLiteral("Inventory..tbInvStockCard"), what);
}

} // namespace

// An empty table gives 0 through coalesce, so a first row numbered 1 still counts as newer.
long long NewestRowNumber(db::Connection& conn, const QString& table, const QString& key) {
    // Only names the program itself passes: never outside input.
    const db::Recordset rs =
        conn.open(QStringLiteral("SELECT coalesce(MAX(%1), 0) AS Newest FROM %2").arg(key, table), {});
    return rs.empty() ? 0 : rs.Fields(QStringLiteral("Newest")).toInt();
}

long long WrittenStockLine(db::Connection& conn, long long before, const QString& idNum, const QString& item,
                           const QString& slip) {
    // The lower bound keeps out earlier lines of the same item on the same slip: if the first got
    // 501, a second search from 501 sees only 502.
    const db::Recordset rs = conn.open(QStringLiteral("SELECT LineID FROM Inventory..tbInvStockCard "
                                                      " WHERE LineID > ? AND IDNum = ? AND ItemID = ? AND RefNum = ?"),
                                       db::Params{before, idNum.trimmed(), item.trimmed(), slip.trimmed()});
    if (rs.rows().size() != 1)
        notWritten(QStringLiteral("The stock card does not hold the one line just written of item %1 on slip %2.")
                       .arg(item.trimmed(), slip.trimmed()));
    return rs.rows().front()[0].toInt();
}

long long SaveStockPrintLine(db::Connection& conn, long long stockLine, const db::Params& printValues,
                             long long reverses) {
    const QString print = QStringLiteral("Patient_Data..tberChargePrint");
    const long long before = NewestRowNumber(conn, print, QStringLiteral("PrintID"));
    db::checked(conn, conn.exec(QStringLiteral("Patient_Data..sp_ER_SaveChargePrint"), printValues));
    const long long printed = NewestRowNumber(conn, print, QStringLiteral("PrintID"));
    // An unchanged highest number means that the procedure added nothing; going on would link the
    // stock line to an older print line.
    if (printed <= before)
        notWritten(QStringLiteral("The print line of stock-card line %1 was not written.").arg(stockLine));
    db::checked(conn, conn.execute(QStringLiteral("UPDATE Inventory..tbInvStockCard SET PrintID = ? WHERE LineID = ?"),
                                   db::Params{printed, stockLine}));
    if (reverses != 0)
        db::checked(conn, conn.execute(QStringLiteral("UPDATE Patient_Data..tberChargePrint SET ReversesLineID = ? "
                                                      " WHERE PrintID = ?"),
                                       db::Params{reverses, printed}));
    return printed;
}

} // namespace charging
