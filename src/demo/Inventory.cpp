// Inventory (and Hemodialysis's classification): medicines and supplies with their stock, and the
// patients' stock-card lines.
#include "demo/Generator.h"

#include <cmath>

namespace demo {

// Writes each medicine's price row and its stock, then the classification of the generic names.
// Drugs (revenue PH) belong to location 20 and everything else to location 21; stockLine uses the
// same two codes, so both places must change together.
void Generator::medicines() {
    c_.execute(s("INSERT INTO Inventory..tbInvSwitch (IDKey, KeyValue) VALUES (?, ?)"), db::Params{s("89"), 0});
    auto master = table("Inventory..tbInvMaster", "ItemID,DrugName,GenericName,RevenueID,UnitOfMeasure,"
                                                  "SellingPriceIn,SellingPriceOut,IsPNF,Status");
    auto stock = table("Inventory..tbinvent", "ItemID,LocationID,OnHand");
    auto hemo = table("Hemodialysis..tbHemoClassification", "ItemID,ClassificationType");
    for (const auto& m : data::medicines) {
        const bool drug = QLatin1String(m.revenue) == QLatin1String("PH");
        // The in-patient price is the out-patient price plus 15 percent, rounded to two decimals:
        // 12.50 x 115 = 1437.5, rounded to 1438, gives 14.38. stockLine repeats this formula for
        // the charged amount.
        master.add({s(m.code), s(m.name), s(m.generic), s(m.revenue), s(m.unit),
                    std::round(m.priceOut * 115.0) / 100.0, m.priceOut, drug && r_.percent(75) ? 1 : 0,
                    s("A")});
        // About 8 percent of the items have nothing on hand in their main location, so the demo
        // also shows items that are out of stock.
        const int onHand = r_.percent(8) ? 0 : r_.between(20, 2000);
        stock.add({s(m.code), s(drug ? "20" : "21"), onHand});
        // IV fluids and the commonest supplies are kept in both locations.
        const QString generic = s(m.generic);
        // The second row goes to the other location: a drug already at 20 is added at 21, a supply
        // at 21 is added at 20. Solutions match by prefix because their names go on with a
        // strength or mixture, the supplies by their full name.
        if (generic.startsWith("DEXTROSE") || generic.startsWith("SODIUM CHLORIDE") ||
            generic == "SYRINGE" || generic == "IV CANNULA")
            stock.add({s(m.code), s(drug ? "21" : "20"), r_.between(10, 300)});
        if (generic == "EPOETIN ALFA" || generic == "IRON SUCROSE" || generic == "HEPARIN SODIUM")
            hemo.add({s(m.code), s("1")});
    }
    master.flush();
    stock.flush();
    hemo.flush();
    auto classes = table("Inventory..tbInvGeneric", "GenericName,ClassificationName");
    for (const auto& g : data::genericClasses)
        classes.add({s(g.generic), s(g.classification)});
    classes.flush();
}

InventoryRows::InventoryRows(Generator& g)
    : g_(g), stockCard_(g.table("Inventory..tbInvStockCard", "HospNum,IDNum,ItemID,TransDate,RefNum,Quantity,Amount,"
                                                            "UserID,DosageID,LocationID,RoomID,RevenueID,PatientType,"
                                                            "DiscountRate")) {}

// Picks a random item of the department and returns how many rows it wrote, which patients() adds
// to its count of charge lines. stockOf_ must be filled before the first call, since at() throws
// for a department without stock.
int InventoryRows::stockLine(const Encounter& e, const QString& rev, const QString& slip, const QDateTime& when,
                             const QString& user) {
    Random& r = g_.r_;
    const auto* m = r.pick(g_.stockOf_.at(rev));
    const int qty = r.between(1, 10);
    const double price = e.inPatient ? std::round(m->priceOut * 115.0) / 100.0 : m->priceOut;
    const QString location = s(rev == "PH" ? "20" : "21");
    // Only PH lines carry a dosage, a two-digit text from 01 to 10; supplies get an empty text.
    stockCard_.add({e.hospNum, e.idNum, s(m->code), ts(when), slip, qty, price * qty, user,
                    rev == "PH" ? db::Value(QStringLiteral("%1").arg(r.between(1, 10), 2, 10, QLatin1Char('0')))
                                : db::Value(s("")),
                    location, e.room, rev, e.type(), db::Value()});
    // About one line in a hundred is returned. The second row keeps the slip and item but negates
    // quantity and amount, so 3 pieces at 14.38 give 43.14 and then -43.14. It is dated two hours
    // later, but not after now.
    if (!r.percent(1))
        return 1;
    // Returned to the pharmacy or the supply room.
    stockCard_.add({e.hospNum, e.idNum, s(m->code), ts(g_.notAfterNow(when.addSecs(7200))), slip, -qty,
                    -price * qty, user, s(""), location, e.room, rev, e.type(), db::Value()});
    return 2;
}

void InventoryRows::flush() {
    stockCard_.flush();
}

} // namespace demo
