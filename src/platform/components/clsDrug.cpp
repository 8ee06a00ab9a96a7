/*
 * Finds items and their generic names in the inventory tables, and writes stock-card lines
 * together with the stock change they cause. A search fills the object's fields only when it
 * succeeds, so after a false result they still describe the item found before. The stock-card line
 * and the stock figure are changed by two separate statements with no transaction begun here, so
 * the caller's transaction is what keeps the two in step. The statements run on the connection of
 * the owning component.
 */
#include "platform/components/clsDrug.h"

#include <cmath>

namespace Tolmera {

namespace {

const QString Source = QStringLiteral("Tolmera.clsDrug");

[[noreturn]] void cannotWrite(const QString& why) {
    throw db::Error(5, Source, "The stock-card line cannot be written: " + why);
}

QString text(const db::Value& v) {
    return v.toString().trimmed();
}

} // namespace

bool clsGeneric::Search(const QString& text, const QString& location) {
    const QString code = text.trimmed();
    const QString loc = location.trimmed();
    if (code.isEmpty()) return false;
    // With a location, the inner join to tbinvent drops an item that has no stock row there. The
    // generic table is left-joined in both forms, so an item whose generic name has no
    // classification row is still found.
    db::Recordset rs = loc.isEmpty()
                           ? owner_.connection().open(
                                 "SELECT m.GenericName, g.ClassificationName FROM Inventory..tbInvMaster m "
                                 "LEFT JOIN Inventory..tbInvGeneric g ON g.GenericName = m.GenericName "
                                 "WHERE m.ItemID = ?",
                                 {code})
                           : owner_.connection().open(
                                 "SELECT m.GenericName, g.ClassificationName FROM Inventory..tbInvMaster m "
                                 "JOIN Inventory..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                                 "LEFT JOIN Inventory..tbInvGeneric g ON g.GenericName = m.GenericName "
                                 "WHERE m.ItemID = ?",
                                 {loc, code});
    // An item that exists but has a blank generic name gives false, the same answer as an unknown
    // code.
    if (rs.Eof() || rs.Fields("GenericName").toString().trimmed().isEmpty()) return false;
    GenericName = rs.Fields("GenericName").toString();
    ClassificationName = rs.Fields("ClassificationName").toString();
    return true;
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location) {
    const QString item = code.trimmed();
    const QString loc = location.trimmed();
    if (item.isEmpty()) return false;
    // Without a location there is no stock row to read, so OnHand is a constant 0: StockOnHand
    // then says nothing about the real stock.
    db::Recordset rs =
        loc.isEmpty()
            ? owner_.connection().open("SELECT m.ItemID, m.DrugName, m.Status, m.SellingPriceIn, m.SellingPriceOut, "
                                       "0 AS OnHand FROM Inventory..tbInvMaster m WHERE m.ItemID = ?",
                                       {item})
            : owner_.connection().open("SELECT m.ItemID, m.DrugName, m.Status, m.SellingPriceIn, m.SellingPriceOut, "
                                       "i.OnHand FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
                                       "ON i.ItemID = m.ItemID AND i.LocationID = ? WHERE m.ItemID = ?",
                                       {loc, item});
    if (rs.Eof()) return false;
    DrugCode = rs.Fields("ItemID").toString();
    DrugName = rs.Fields("DrugName").toString();
    // The flag means inactive, so the test is reversed: "A" or "a" gives false, another value such
    // as "I" gives true, and a null status counts as active.
    Status = rs.Fields("Status").toString().trimmed().compare("A", Qt::CaseInsensitive) != 0 &&
             !rs.Fields("Status").isNull();
    Invent.StockOnHand = rs.Fields("OnHand").toDouble();
    Invent.SellingPriceIn = rs.Fields("SellingPriceIn").toMoney();
    Invent.SellingPriceOut = rs.Fields("SellingPriceOut").toMoney();
    return true;
}

bool clsDrugItem::SearchDrug(const QString& code, const QString& location, const db::Value&, const QString&) {
    return SearchDrug(code, location);
}

void clsDrugItem::AppendStockCard(const db::Value& HospNum, const db::Value& IDNum, const db::Value& ItemID,
                                  const db::Value& TransDate, const db::Value& RefNum, const db::Value& Quantity,
                                  const db::Value&, const db::Value& Amount, const db::Value& UserID,
                                  const db::Value& DosageID, const db::Value&, const db::Value& LocationID,
                                  const db::Value&, const db::Value& RoomID, const db::Value&,
                                  const db::Value& RevenueID, const db::Value&, const db::Value&, const db::Value&,
                                  const db::Value&, const db::Value&, const db::Value& PatientType,
                                  const db::Value&, const db::Value&, const db::Value&, const db::Value&) {
    // The checks come before the first statement, so a refused line leaves both tables untouched.
    // Values are trimmed first, so one made only of blanks counts as missing. Hospital number,
    // user, dosage, room, revenue code and patient type are stored without a check.
    if (text(IDNum).isEmpty()) cannotWrite("no ID number.");
    if (text(ItemID).isEmpty()) cannotWrite("no item code.");
    if (text(LocationID).isEmpty()) cannotWrite("no stock location.");
    if (text(RefNum).isEmpty()) cannotWrite("no reference number.");
    // The date and time as given, without the time-zone work of making a date-time of them.
    const QDate date = TransDate.datePart();
    if (!date.isValid()) cannotWrite("the date \"" + TransDate.toString() + "\" is not a date.");
    const db::Value when(date, TransDate.timePart());

    // A line that takes back what was given comes with its amount negated, a free line's as minus zero:
    // whatever the sign of the quantity it comes with, it returns that quantity to stock. The amount is
    // stored as given, at its own precision, so that a reversal takes back exactly what its line stores.
    const double given = Amount.toDouble();
    double quantity = Quantity.toDouble();
    // signbit is needed because minus zero is not less than zero in a comparison. fabs keeps a
    // quantity that is already negative from turning positive: amount -120 with quantity 5 or -5
    // gives -5 both times. With a positive amount the quantity keeps the sign it came with.
    if (std::signbit(given))
        quantity = -std::fabs(quantity);
    // The signed quantity stored here is also the one subtracted from OnHand below: with 20 on
    // hand, issuing 5 leaves 15, and a reversal of -5 leaves 25. A null OnHand counts as 0.
    owner_.connection().execute(
        "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, "
        "UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        db::Params{text(HospNum), text(IDNum), text(ItemID), when, text(RefNum), quantity, given,
                   text(UserID), text(DosageID), text(LocationID), text(RoomID), text(RevenueID),
                   text(PatientType)});
    // What is issued to a patient leaves the location's stock; a reversal puts it back.
    owner_.connection().execute(
        "UPDATE Inventory..tbinvent SET OnHand = ISNULL(OnHand, 0) - ? WHERE ItemID = ? AND LocationID = ?",
        db::Params{quantity, text(ItemID), text(LocationID)});
}

} // namespace Tolmera
