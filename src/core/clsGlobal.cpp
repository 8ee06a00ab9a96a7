#include "core/clsGlobal.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"

void clsGlobal::SaveAuditTrail_UserLogFile(const QString& DeptCode, const QString& EmployeeCode,
                                           const QString& Remarks) {
    Module1.CurrentUser->sqlconnection->exec(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                                             {DeptCode, EmployeeCode, Remarks});
}
