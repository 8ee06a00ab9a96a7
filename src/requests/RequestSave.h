#pragma once

#include "platform/db/Value.h"
#include "request_orders/TextGrid.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// Sending the request form's order list to the nursing stations' log-book.
namespace requests {

// Who and what one save is for. The patient type is the save's own, worked out from the ID number;
// the save never changes the one the charge windows use.
struct RequestSaveContext {
    QString HospNum;
    QString IdNum;
    QString DoctorCode;     // the requesting doctor ("0" for one typed by name)
    QString DoctorName;
    QString ValidatedUserID; // the user the access code accepted: the requests are in that user's name
    QString EmployeeCode;    // the signed-in user, in whose name the audit lines are written
    QString LastName;
    QString FirstName;
    QString TransplantID;
    QString DialysisID;
    QDateTime RequestDate;  // the server's time, one value for every row
};

// The 27 values of one log-book entry (STATION..Nurse_AppendNurseLogBook) for a row of the order list.
db::Params LogBookEntry(const request_orders::TextGrid& orders, int row, const RequestSaveContext& c);

// Writes every row of the order list in one transaction: the user's stat and department work rows
// cleared, then per row its log-book entry, its audit line and, for the laboratory, its stat request.
// Nothing stays written when a statement fails; the error goes to the caller.
void SaveRequests(db::Connection& conn, const request_orders::TextGrid& orders, const RequestSaveContext& c);

// Whether a final discharge order ("F" or "P") was sent for the admission or visit.
bool HasDischargeNotice(db::Connection& conn, const QString& idNum);

// The message to show when the patient is no longer in the room the form shows; nothing otherwise.
std::optional<QString> PatientTransferMessage(db::Connection& conn, const QString& idNum, const QString& hospNum,
                                              const QString& room);

} // namespace requests
