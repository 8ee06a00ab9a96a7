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

QString SaveAdvices(db::Connection& connection, const std::vector<Item>& items, const QString& orNumber,
                    const QString& patientName, const QString& userID) {
    // A cell is read from its leading characters, as the grid shows it.
    struct Advice {
        const Item* item;
        double quantity;
        Money amount;
        Money unitPrice;
    };
    std::vector<Advice> advices;
    for (const Item& item : items) {
        const double quantity = fmt::Val(item.Quantity);
        const Money amount = Money::fromDouble(fmt::Val(item.Amount));
        if (quantity == 0)
            throw db::Error(11, QStringLiteral("CashCM"),
                            QStringLiteral("The quantity of %1 is 0, so it has no unit price. Nothing was saved.")
                                .arg(item.Description.trimmed()));
        advices.push_back({&item, quantity, amount, Money::fromDouble(amount.toDouble() / quantity)});
    }

    db::Transaction t(connection);
    db::Recordset counter = connection.open(
        QStringLiteral("UPDATE BILLING..tbAssessmentNum SET CMAdvisenum = CMAdvisenum + 1 "
                       "RETURNING CMAdvisenum - 1 AS CMAdvisenum"),
        db::Params{});
    if (counter.Eof())
        throw db::Error(0, QStringLiteral("CashCM"),
                        QStringLiteral("There is no credit-memo counter (BILLING..tbAssessmentNum has no row). "
                                       "Nothing was saved."));
    const QString number = QStringLiteral("OP") + counter.Fields(QStringLiteral("CMAdvisenum")).toString().remove(' ');

    for (const Advice& a : advices) {
        connection.exec(QStringLiteral("Billing..spCash_SaveCMAdvise"),
                        {a.item->RevenueID.trimmed(), number, orNumber.trimmed(), patientName.trimmed(),
                         a.item->ItemID.trimmed(), db::Value(a.unitPrice), a.quantity, db::Value(a.amount),
                         userID.trimmed()});
    }
    t.commit();
    return number;
}

} // namespace CashCreditMemo
