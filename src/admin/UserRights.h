#pragma once

#include "platform/db/Connection.h"

#include <QString>

// The work behind the department-access window (frmUserRights): the departments a user belongs to and
// the default department that start-up chooses among them.
namespace UserRights {

// The user's departments in the database's order: Code, Department (the name, null when the department
// is not on file), Right1, Right2, Position.
db::Recordset LoadDepartments(db::Connection& connection, const QString& employeeCode);

// Stores the department's name as the user's default: a user without a stored default gets a row with the
// rights "U1"; an existing row only takes the new name. All or nothing: a failure raises its error and
// leaves the stored default as it was.
void SetDefaultDepartment(db::Connection& connection, const QString& employeeCode, const QString& department);

} // namespace UserRights
