#include "core/clsGlobal.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"

void clsGlobal::SaveAuditTrail_UserLogFile(const QString& DeptCode, const QString& EmployeeCode,
                                           const QString& Remarks) {
    Module1.connection().exec(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                              {DeptCode, EmployeeCode, Remarks});
}
