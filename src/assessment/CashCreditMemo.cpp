/*
 * Loads the items of a paid receipt and saves credit-memo advices for the selected ones.
 * SaveAdvices works in two passes: it first turns the grid's texts into numbers without touching
 * the database, then draws a memo number and writes the advices in one transaction. A single
 * refused item undoes the whole save, and RefusalMessage turns the returned descriptions into the
 * text for the user.
 */
#include "assessment/CashCreditMemo.h"

#include "platform/text/Format.h"

namespace CashCreditMemo {

bool IsOpen(const QString& state) {
    return state.trimmed() == QLatin1String("0");
}

bool IsProcessed(const QString& state) {
    return state.trimmed() == QLatin1String("1");
}

bool IsPending(const QString& state) {
    return state.trimmed() == QLatin1String("2");
}

bool IsSelected(const QString& mark) {
    return mark.trimmed() == QLatin1String("1");
}

db::Recordset LoadItems(db::Connection& connection, const QString& idNum, const QString& orNumber) {
    return connection.exec(QStringLiteral("Patient_Data..sp_TULV_Get_CreditMemo_Details"),
                           {idNum.trimmed(), QStringLiteral("OP"), orNumber.trimmed()});
}

SaveResult SaveAdvices(db::Connection& connection, const std::vector<Item>& items, const QString& orNumber,
                       const QString& patientName, const QString& userID) {
    // A cell is read from its leading characters, as the grid shows it.
    struct Advice {
        // Points into the caller's vector, so items must stay unchanged while the advices are in
        // use.
        const Item* item;
        double quantity;
        Money amount;
        Money unitPrice;
    };
    std::vector<Advice> advices;
    for (const Item& item : items) {
        const double quantity = fmt::Val(item.Quantity);
        const Money amount = Money::fromDouble(fmt::Val(item.Amount));
        // Stops the save before the division below and before the counter is touched.
        if (quantity == 0)
            throw db::Error(11, QStringLiteral("CashCM"),
                            QStringLiteral("The quantity of %1 is 0, so it has no unit price. Nothing was saved.")
                                .arg(item.Description.trimmed()));
        // The amount is the line's total, so 250.00 for a quantity of 4 gives a unit price of
        // 62.50.
        advices.push_back({&item, quantity, amount, Money::fromDouble(amount.toDouble() / quantity)});
    }

    db::Transaction t(connection);
    // The value before the update is taken: a counter at 15 becomes 16 and the memo is "OP15".
    db::Recordset counter = connection.open(
        QStringLiteral("UPDATE BILLING..tbAssessmentNum SET CMAdvisenum = CMAdvisenum + 1 "
                       "RETURNING CMAdvisenum - 1 AS CMAdvisenum"),
        db::Params{});
    if (counter.Eof())
        throw db::Error(0, QStringLiteral("CashCM"),
                        QStringLiteral("There is no credit-memo counter (BILLING..tbAssessmentNum has no row). "
                                       "Nothing was saved."));
    SaveResult result;
    result.Number =
        QStringLiteral("OP") + counter.Fields(QStringLiteral("CMAdvisenum")).toString().remove(' ');

    // The procedure writes an advice only while its line is open; every item is tried, so that the
    // message names all that were taken meanwhile.
    for (const Advice& a : advices) {
        const QString line = a.item->TransNum.trimmed();
        const db::Recordset saved = connection.exec(
            QStringLiteral("Billing..spCash_SaveCMAdvise"),
            {a.item->RevenueID.trimmed(), result.Number, orNumber.trimmed(), patientName.trimmed(),
             a.item->ItemID.trimmed(), db::Value(a.unitPrice), a.quantity, db::Value(a.amount),
             userID.trimmed(), line.isEmpty() ? db::Value() : db::Value(line)});
        // No row back, or Saved below 1, marks the item as refused, and the loop goes on to the
        // next.
        if (saved.Eof() || saved.Fields(QStringLiteral("Saved")).toInt() < 1)
            result.Refused << a.item->Description.trimmed();
    }
    // The number is handed back empty because the rollback returns it to the counter; the next
    // save will draw it again.
    if (!result.saved())
        return {QString(), result.Refused}; // rolled back: no advice, the counter as it was
    t.commit();
    return result;
}

// Two refused items "A" and "B" take the plural text and appear as "A, B". Meant for a list that
// is not empty.
QString RefusalMessage(const QStringList& refused) {
    return (refused.size() == 1
                ? QStringLiteral(
                      "Can't Save: %1 is no longer open for a credit memo; it was credited meanwhile "
                      "or processed by the cashier. Nothing was saved.")
                : QStringLiteral("Can't Save: %1 are no longer open for a credit memo; they were credited "
                                 "meanwhile or processed by the cashier. Nothing was saved."))
        .arg(refused.join(QStringLiteral(", ")));
}

} // namespace CashCreditMemo
