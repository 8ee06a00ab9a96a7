#pragma once

#include <QString>

namespace db {
class Connection;
}

// The audit-trail writer that every saving, cancelling and printing action shares.
class clsGlobal {
  public:
    // Writes one line of the user audit trail through Clinical_Area..spSaveUserLogs on the shared
    // connection, so it joins the caller's transaction when one is open. The values go in unchanged;
    // a failure raises to the caller.
    void SaveAuditTrail_UserLogFile(const QString& DeptCode, const QString& EmployeeCode,
                                    const QString& Remarks);

    // The same line on a connection the caller holds (widget-free saves pass theirs, so the line is
    // part of their transaction).
    static void SaveAuditTrail_UserLogFile(db::Connection& connection, const QString& DeptCode,
                                           const QString& EmployeeCode, const QString& Remarks);
};
