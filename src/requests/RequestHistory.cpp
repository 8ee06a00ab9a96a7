#include "requests/RequestHistory.h"

#include "core/clsGlobal.h"
#include "platform/db/Connection.h"

namespace requests {

QString CancelRemark(const QString& lastName, const QString& firstName, const QString& requestNum) {
    return QStringLiteral("Cancel Requested Exam for Patient : ") + lastName + QLatin1Char(',') + firstName +
           QStringLiteral(" ( ") + requestNum + QStringLiteral(" ) ");
}

QString NotCancelledMessage(const QString& requestNum) {
    return QStringLiteral("Request ") + requestNum.trimmed() +
           QStringLiteral(" was not cancelled: it has been processed or cancelled meanwhile.");
}

namespace {

// Whether the request is still open in the communication file: neither processed, charged nor revoked.
bool isOpen(db::Connection& conn, const QString& number) {
    const db::Recordset rs =
        conn.open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile "
                                 "WHERE RequestNum = ? AND ISNULL(RecordStatus, '') = ''"),
                  db::Params{number});
    return !rs.Eof() && rs.Fields(0).toInt() > 0;
}

} // namespace

bool CancelPendingRequest(db::Connection& conn, const QString& requestNum, const QString& validatedUserID,
                          const QString& employeeCode, const QString& lastName, const QString& firstName) {
    const QString number = requestNum.trimmed();
    db::Transaction t(conn);
    // The department may have processed the request while the access code was asked: the revoke then
    // changes nothing, and nothing of the cancel is written. Open before and closed after is a cancel.
    if (!isOpen(conn, number))
        return false;
    conn.exec(QStringLiteral("STATION..sp_Nurse_Revoke_Request"), {number, validatedUserID});
    if (isOpen(conn, number))
        return false;
    clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), employeeCode,
                                           CancelRemark(lastName, firstName, number));
    t.commit();
    return true;
}

} // namespace requests
