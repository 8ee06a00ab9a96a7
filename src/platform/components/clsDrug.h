#pragma once

#include "platform/components/SessionComponent.h"
#include "platform/text/Money.h"

#include <QString>

namespace Tolmera {

class clsDrug;

// Stock and prices of the item last found, at the location searched.
struct clsInvent {
    double StockOnHand = 0;
    Money SellingPriceOut; // out-patients
    Money SellingPriceIn;  // in-patients and cash patients
};

// The generic name of an item.
class clsGeneric {
public:
    explicit clsGeneric(const clsDrug& owner) : owner_(owner) {}

    // Finds the generic name of the item whose code the text is (blanks around it ignored), stocked at
    // the location when one is given; true when the item has a generic name.
    bool Search(const QString& text, const QString& location = {});

    QString GenericName;
    QString ClassificationName;

private:
    const clsDrug& owner_;
};

// The medicine or supply of the last successful search, and the stock card.
class clsDrugItem {
public:
    explicit clsDrugItem(const clsDrug& owner) : Generic(owner), owner_(owner) {}

    // Finds the item whose code the text is (blanks around it ignored); with a location, only an item
    // stocked there. True when found: the values below then describe it (an inactive item is found,
    // with Status set). Nothing changes when it is not found.
    bool SearchDrug(const QString& code, const QString& location = {});
    // The form used when stock is searched for a patient: the third value is left out, the fourth is
    // the admission's or visit's ID number. The stock kept here is not reserved for patients, so the
    // ID number finds the same item as the form without it.
    bool SearchDrug(const QString& code, const QString& location, const db::Value& omitted, const QString& idNum);

    QString DrugCode;
    QString DrugName;
    bool Status = false; // true: the item is inactive
    clsInvent Invent;
    clsGeneric Generic;

    // Appends one movement of an item to a patient's stock card, on the program's connection (so it is
    // part of the caller's transaction). The values, by position:
    //   1 hospital number, 2 ID number, 3 item code, 4 date-time ("mm/dd/yyyy hh:mm:ss AM/PM" or a
    //   date-time), 5 reference (charge-slip) number, 6 quantity, 8 amount, 9 user, 10 dosage,
    //   12 stock location, 14 room, 16 stock-card revenue code, 22 patient type.
    // Positions 7, 11, 13, 15, 17 to 21 and 23 to 26 are kept for the hospital's other callers and are
    // not stored. A line whose amount comes negative (minus zero for a free line) is a reversal: its
    // quantity is stored negative too, whatever sign it was given, and returns to stock. Throws db::Error
    // when the line cannot be written (no item, ID number, location or reference number, or a date-time that
    // does not read as one).
    void AppendStockCard(const db::Value& HospNum, const db::Value& IDNum, const db::Value& ItemID,
                         const db::Value& TransDate, const db::Value& RefNum, const db::Value& Quantity,
                         const db::Value& Value7, const db::Value& Amount, const db::Value& UserID,
                         const db::Value& DosageID, const db::Value& Value11, const db::Value& LocationID,
                         const db::Value& Value13, const db::Value& RoomID, const db::Value& Value15,
                         const db::Value& RevenueID, const db::Value& Value17, const db::Value& Value18,
                         const db::Value& Value19, const db::Value& Value20, const db::Value& Value21,
                         const db::Value& PatientType, const db::Value& Value23, const db::Value& Value24,
                         const db::Value& Value25, const db::Value& Value26);

private:
    const clsDrug& owner_;
};

// The drug component: medicines, supplies, stock and stock cards. It works on the program's one
// connection, which it takes from the sign-in component it was created for.
class clsDrug : public components::SessionComponent {
public:
    explicit clsDrug(const Varnex_User::clsCurrentUser& session) : SessionComponent(session), Drug(*this) {}
    clsDrug(const clsDrug&) = delete;
    clsDrug& operator=(const clsDrug&) = delete;

    // Connects to the database named by the connection string; true when the component can work.
    // Only the program's own connection can be named.
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }

    clsDrugItem Drug;

protected:
    QString source() const override { return QStringLiteral("Tolmera.clsDrug"); }
};

} // namespace Tolmera
