#include "requests/RequestHistory.h"

#include "core/clsGlobal.h"
#include "platform/db/Connection.h"

namespace requests {

QString CancelRemark(const QString& lastName, const QString& firstName, const QString& requestNum) {
    return QStringLiteral("Cancel Requested Exam for Patient : ") + lastName + QLatin1Char(',') + firstName +
           QStringLiteral(" ( ") + requestNum + QStringLiteral(" ) ");
}

void CancelPendingRequest(db::Connection& conn, const QString& requestNum, const QString& validatedUserID,
                          const QString& employeeCode, const QString& lastName, const QString& firstName) {
    const QString number = requestNum.trimmed();
    db::Transaction t(conn);
    conn.exec(QStringLiteral("STATION..sp_Nurse_Revoke_Request"), {number, validatedUserID});
    clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), employeeCode,
                                           CancelRemark(lastName, firstName, number));
    t.commit();
}

} // namespace requests
