#pragma once

#include "core/SelectedPatient.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

// Sending the supplies requested in the supply-room window to the nursing stations' log-book.
namespace ward_requests {

// One complete row of the supply grid, its cells as they stand.
struct SupplyRequestRow {
    QString Code;
    QString Description;
    QString Frequency;
    QString Quantity;
    QString Amount;
    QString Remarks;
    QString Kind; // "0" an item, "1" a generic name, empty when filled without a generic name
};

// Who one save is for and by whom.
struct SupplySaveContext {
    SelectedPatient Patient; // the window's own patient
    QString DoctorCode;      // the attending doctor of the patient's admission or visit; empty when none
    QString EmployeeCode;    // the signed-in user
    QString DeptCode;        // the user's department, for the user-activity log
    // The database server's date and time, read once inside the save's transaction: every row of one
    // save carries it.
    std::function<QDateTime()> ServerNow;
};

// The 22 values of the log-book entry of one row: texts, and the number 0 last.
db::Params SupplyLogBookEntry(const SupplyRequestRow& row, const SupplySaveContext& c, const QDateTime& when);

// The audit line of one requested supply.
QString SupplyAuditRemark(const SelectedPatient& patient, const SupplyRequestRow& row);

// The user-activity line of a save. Its text is the one the hospital's activity logs are read by.
QString SupplyUserUpdateRemark(const SelectedPatient& patient);

// Writes, in one transaction: each row's log-book entry and its audit line in the order given, then the
// user-activity line (also when there are no rows), and commits. Nothing stays written when a statement
// or the commit fails; the error goes to the caller.
void SaveSupplyRequest(db::Connection& conn, const std::vector<SupplyRequestRow>& rows, const SupplySaveContext& c);

} // namespace ward_requests
