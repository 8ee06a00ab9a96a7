#pragma once

#include "platform/db/Recordset.h"
#include "platform/text/Money.h"

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
}
namespace Tolmera {
class clsDrugItem;
}

// The charges already posted for a patient, and the cancel of one of them, as the charge and receivable
// windows list and cancel them.
namespace charging {

// The posted lines of a department for the patient's hospital number and ID number
// (Clinical_Area..spGeneric_ListAllCharges). Columns by position: 1 department, 2 item, 3 description,
// 4 quantity, 5 amount, 6 charge slip, 7 date, 8 user, 9 stock location (empty for bill lines),
// 10 debit or credit, 11 dosage, 12 the stored line's number.
db::Recordset ListAllCharges(db::Connection& conn, const QString& hospNum, const QString& idNum,
                             const QString& revenueCode);

// One line of the posted-charges list, the cells as listed.
struct PostedLine {
    QString Department; // column 1
    QString ItemCode;   // column 2
    QString Description; // column 3: tells apart items typed by hand at the ward, which share code "00"
    QString Quantity;   // column 4
    QString Amount;     // column 5
    QString ChargeSlip; // column 6
    QString Location;   // column 9: set for a line that went through the stock card
    QString DosageID;   // column 11: a stock-card line's dosage ("" for none)
    QString LineID;     // column 12: the stored line's number, by which the cancel acts on that very line
};

// An amount as the posted-charges list shows it, with two decimals (rounded half away from zero on its
// decimal text); a text that is no amount as the number pattern shows it.
QString ListedAmount(const db::Value& amount);

// The line of a posted-charges list's row as the procedure gives it (columns from 1, in its order), the
// amount as the list shows it.
PostedLine PostedLineOf(const std::vector<db::Value>& row);

// What is still charged of the line's item on its slip (Clinical_Area..spGeneric_CancelCharges); nothing
// when the procedure gives no row or a null amount. Reads only.
std::optional<Money> RemainingToCancel(db::Connection& conn, const QString& idNum, const PostedLine& line);

// True when a cancelling line of the item already stands under the slip, in the bills or on the stock
// card, for the ID number (trimmed; the other values as given): a line with a negative amount or a
// negative quantity, so that the reversal of a free line (0.00) is seen too. On the stock card a reversal
// stands under the department's stock-card revenue code (PH's under PHS) or the department's own.
bool CheckCancelCharges(db::Connection& conn, const QString& idNum, const QString& revenueID, const QString& itemID,
                        const QString& refNum);

// What is still given of a stock line's item on its slip from the line's stock location: the stock card's
// lines under the department's stock-card revenue code, a line with a negative amount or quantity counted
// as taken back whatever the sign of its quantity (a reversal may keep the quantity as listed); read from the
// item's kept totals where it has them. Reads only.
double StillGiven(db::Connection& conn, const QString& idNum, const PostedLine& line);

// A stored line of an item on its slip, as the cancel's rule reads it: its number and figures, its name (a
// bill line's own description; for a stock line of an item typed at the ward, the name the posted-charges
// list gives it; "" for an item named by a master), its dosage, whether it takes back (a negative amount or
// quantity, or a credit) and, for a reversal this program wrote, the number of the line it takes back.
struct StoredItemLine {
    long long LineID = 0;
    db::Value Quantity, Amount;
    QString Description;
    QString DosageID;
    bool Reversal = false;
    long long Reverses = 0; // 0: names no line (another program's, or written before reversals named lines)
};

// The stored lines of the line's item on its slip, in the order written: the bill lines of its department,
// or the stock card's lines at its location under the department's stock-card code. Each read goes through
// the indexes of the item on its slip, so it costs the same on any admission. Reads only.
std::vector<StoredItemLine> StoredLinesOfItem(db::Connection& conn, const QString& idNum, const PostedLine& line);

// True when the line itself has been reversed already: a reversal names it, or the reversals of its group
// that name no line are as many as the group's lines that no reversal names. Its group is the lines of its
// item on its slip alike in quantity and amount (the amount as the list shows it, with two decimals); a
// reversal that names no line (another program's, or one written before reversals named their lines)
// stands for some line of its group that none names, never for a named one. Reads only.
bool ReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line);

// The button's test: whether a line of the item on the slip is reversed already (CheckCancelCharges). Items
// typed by hand at the ward share the code "00" and are told apart by their descriptions: for them only a
// reversal of the same description counts. Reads only.
bool ItemReversedAlready(db::Connection& conn, const QString& idNum, const PostedLine& line);

// True when the slip has credit lines in the bills for the ID number (both trimmed).
bool HasCreditEntries(db::Connection& conn, const QString& refNum, const QString& idNum);

// The patient and user of a cancel.
struct CancelContext {
    QString HospNum;
    QString IdNum;
    QString Room;
    QString EmployeeCode;
    // The patient class sent with the bill's credit line ("O" or "I").
    QString BillingPatientClass = QStringLiteral("O");
    // Whether the reversing stock-card line carries the quantity negated (the amount always is).
    bool NegateStockQuantity = false;
};

enum class CancelResult {
    Cancelled,        // the line is reversed, its audit line written
    AlreadyCancelled, // a cancelling line already stands: nothing written
    NothingLeft,      // nothing of the item is left on the slip: nothing written
    ReversalLine,     // the line is itself a credit or a reversal: nothing written
    MoreThanCharged,  // the line's amount passes what is still charged of its item on the slip
    MoreThanGiven,    // a stock line's quantity passes what is still given of its item on the slip
    LineReversed,     // the line itself has been reversed already
};

// How a cancel was asked for. The "Cancel Charges" button refuses an item of which a line of the slip is
// reversed already; a double-click on a line leaves it to what is still charged of the item on the slip,
// so that an item listed on several lines of one slip can be cancelled line by line.
enum class CancelStart { Button, DoubleClick };

// The message that tells the user why a cancel was refused ("" for a cancelled line).
QString CancelRefusal(CancelResult result);

// What a cancel may reverse, the one rule of both windows and both ways of starting it: for the button,
// no reversed line of the item on the slip (ItemReversedAlready); something of the item still charged on
// the slip (or, for a free medicine, its quantity still given); the line not a credit or reversal itself
// (negative amount or quantity); the line not reversed already (ReversedAlready); the amount it stores no
// more than what is still charged of its item on the slip (both at cents, as the list shows them); and a
// stock line's quantity no more than what is still given of the item on the slip from its location. So
// stock never comes back more than was given, and each line is reversed once, by its own quantity and
// amount. The refusal, or nothing when the line may be reversed.
// Reads the line by its number, whether a reversal names it, and what is left of its item on its slip from the
// item's kept totals, through indexes, so it costs the same however many lines the item has and on any
// admission; the item's lines are counted only beside a reversal that names no line.
std::optional<CancelResult> CancelRefused(db::Connection& conn, const QString& idNum, const PostedLine& line,
                                          CancelStart start);

// Reverses one posted line, the stored line the list names, in one transaction: CancelRefused first, under
// the transaction's write lock, so that no number of workstations reverses more than was charged or given;
// then a stock line's reversing stock-card line (with the line's dosage) and its print line, or a bill
// line's discount recompute and credit line; each reversal naming the line it takes back; then the audit
// line. The reversal takes back exactly what the line stores, quantity and amount, at the precision stored.
// A failure leaves nothing written and raises its error; so does a line the list no longer holds as listed.
CancelResult CancelPostedLine(db::Connection& conn, Tolmera::clsDrugItem& drug, const CancelContext& context,
                              const PostedLine& line, CancelStart start);

} // namespace charging
