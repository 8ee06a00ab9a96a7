#pragma once

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <vector>

// The work behind the cash credit memo (frmCashCM): the items of a paid receipt, their states, and
// the save of the advices under a new credit-memo number.
namespace CashCreditMemo {

// Columns of the item grid, by position after the hidden fixed column.
enum Column : int {
    colPicture = 1, // the line's transaction number; the cell shows the item's picture
    colRevenueID = 2,
    colItemID = 3,
    colDescription = 4,
    colQuantity = 5,
    colAmount = 6,
    colState = 7, // "0" open, "1" processed by the cashier, "2" advice pending
    colMark = 8,  // "1" selected
    colCMNum = 9,
};

// States and marks are compared trimmed.
bool IsOpen(const QString& state);      // "0": may be selected
bool IsProcessed(const QString& state); // "1"
bool IsPending(const QString& state);   // "2": its advice may be printed again
bool IsSelected(const QString& mark);   // "1"

// The items of the receipt (Patient_Data..sp_TULV_Get_CreditMemo_Details with the trimmed ID number,
// "OP" and the trimmed receipt number).
db::Recordset LoadItems(db::Connection& connection, const QString& idNum, const QString& orNumber);

// One selected item as the grid holds it.
struct Item {
    QString RevenueID;   // column 2
    QString ItemID;      // column 3
    QString Description; // column 4, to name the item when it is refused
    QString Quantity;    // column 5
    QString Amount;      // column 6
    QString TransNum;    // column 1: the assessment line the advice credits
};

// What became of a save: the credit-memo number it wrote its advices under, or the items it refused
// (their descriptions, in grid order) with nothing written.
struct SaveResult {
    QString Number;
    QStringList Refused;
    bool saved() const { return Refused.isEmpty(); }
};

// Records one credit-memo advice per item (Billing..spCash_SaveCMAdvise), each naming its line, under a
// number "OP" + the counter CMAdvisenum of Billing..tbAssessmentNum, which is drawn and advanced in one
// statement. Every item is checked before anything is written (an item without a quantity has no unit
// price), and the counter and the advices are one transaction, in which each line is found open again:
// an item credited or processed meanwhile (from another workstation) is refused, and a refusal or a
// failure leaves nothing written and the counter as it was.
SaveResult SaveAdvices(db::Connection& connection, const std::vector<Item>& items, const QString& orNumber,
                       const QString& patientName, const QString& userID);

// The message that names the refused items: nothing of the save was written.
QString RefusalMessage(const QStringList& refused);

} // namespace CashCreditMemo
