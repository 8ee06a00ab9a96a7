#pragma once

#include "platform/db/Connection.h"
#include "platform/text/Money.h"

#include <QString>

#include <vector>

// The work behind the cash credit memo (frmCashCM): the items of a paid receipt, their states, and
// the save of the advices under a new credit-memo number.
namespace CashCreditMemo {

// Columns of the item grid, by position after the hidden fixed column.
enum Column : int {
    colPicture = 1, // first item key; the cell shows the item's picture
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
};

// Records one credit-memo advice per item (Billing..spCash_SaveCMAdvise), under a number "OP" + the
// counter CMAdvisenum of Billing..tbAssessmentNum, which is drawn and advanced in one statement. Every
// item is checked before anything is written (an item without a quantity has no unit price), and the
// counter and the advices are one transaction: a refusal or a failure leaves nothing written and the
// counter as it was. Returns the credit-memo number.
QString SaveAdvices(db::Connection& connection, const std::vector<Item>& items, const QString& orNumber,
                    const QString& patientName, const QString& userID);

} // namespace CashCreditMemo
