#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace requests {

// Cancels a pending request (STATION..sp_Nurse_Revoke_Request, by the validated user) and writes its
// audit line for the signed-in user, both in one transaction: either both are written or neither.
// False, with nothing written, when the request was no longer open: processed, charged or cancelled
// meanwhile (the revoke changes nothing then).
bool CancelPendingRequest(db::Connection& conn, const QString& requestNum, const QString& validatedUserID,
                          const QString& employeeCode, const QString& lastName, const QString& firstName);

// The audit remark of a cancelled request.
QString CancelRemark(const QString& lastName, const QString& firstName, const QString& requestNum);

// What the user is told when the request was no longer open.
QString NotCancelledMessage(const QString& requestNum);

} // namespace requests
