#pragma once

#include "platform/db/Connection.h"

#include <QString>

// The work behind the assessment status list (frmAssessStatus): the three lists, the button rules by
// status, the cash-credit-memo switch, the revoke and what the credit memo needs of a paid line.
namespace AssessmentStatus {

// Columns of the list, by position after the fixed column.
enum Column : int {
    colTransNum = 1,
    colPatientName = 2,
    colItemID = 3,
    colDescription = 4,
    colAssessmentNum = 5,
    colAmount = 6,
    colStatus = 7,
    colRevokeKey = 8,
};

// Status of a line: "PENDING" and "REVOKED" (trimmed, exactly so); any other text is a paid line.
enum class Status { Pending, Revoked, Paid };
Status StatusOf(const QString& statusCell);

// What the Revoke and Cash Credit Memo buttons show after a click on a line.
struct Buttons {
    bool RevokeVisible = true;
    bool RevokeEnabled = true;
    bool CMVisible = false;
    bool CMEnabled = false;
    bool operator==(const Buttons&) const = default;
};
// A click: a pending line may be revoked, a revoked one not; a paid one offers the credit memo when
// the hospital allows it (the switch is read only for a paid line, hence the callback).
template <class ReadSwitch>
Buttons OnClick(Status status, ReadSwitch readCashCreditMemoSwitch) {
    switch (status) {
    case Status::Pending:
        return {true, true, false, false};
    case Status::Revoked:
        return {true, false, false, false};
    case Status::Paid:
        break;
    }
    const bool allowed = readCashCreditMemoSwitch();
    return {false, false, allowed, allowed};
}

// Generic switch 2 (cash credit memo) of Clinical_Area..tblGenericSettings: on when its Status is 1.
// A missing row reads as off.
bool CashCreditMemoSwitch(db::Connection& connection);

// The user's own lines (at opening and after a revoke), every user's lines (Refresh), and the user's
// lines found by patient name or assessment number (the search text is trimmed).
db::Recordset LoadList(db::Connection& connection, const QString& employeeCode);
db::Recordset RefreshList(db::Connection& connection);
db::Recordset SearchList(db::Connection& connection, const QString& searchText, const QString& employeeCode);

// Revokes one line (transaction number, assessment number, revoke key as the list shows them) and,
// when it was revoked, writes the audit line "Cancel Assessment : <transaction number>;" in the same
// transaction. False when the database refused it (the line was paid or revoked meanwhile): nothing
// is written then. Errors go to the caller with nothing written.
bool Revoke(db::Connection& connection, const QString& transNum, const QString& assessmentNum,
            const QString& revokeKey, const QString& employeeCode);

// What the credit memo needs of a paid line: the patient's ID number and the receipt number, read by
// the line's transaction number. Empty texts when the line is not found.
struct CreditMemoSource {
    QString IdNum;
    QString ORNumber;
};
CreditMemoSource FindCreditMemoSource(db::Connection& connection, const QString& transNum);

} // namespace AssessmentStatus
