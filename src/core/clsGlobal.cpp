/*
 * Writes audit lines through one stored procedure. The member form only supplies Module1's
 * connection to the static form, so a change to the statement in the static form reaches both
 * kinds of caller.
 */
#include "core/clsGlobal.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"

void clsGlobal::SaveAuditTrail_UserLogFile(const QString& DeptCode, const QString& EmployeeCode,
                                           const QString& Remarks) {
    SaveAuditTrail_UserLogFile(Module1.connection(), DeptCode, EmployeeCode, Remarks);
}

void clsGlobal::SaveAuditTrail_UserLogFile(db::Connection& connection, const QString& DeptCode,
                                           const QString& EmployeeCode, const QString& Remarks) {
    connection.exec(QStringLiteral("Clinical_Area..spSaveUserLogs"), {DeptCode, EmployeeCode, Remarks});
}
