#include "admin/UserRights.h"

namespace UserRights {

db::Recordset LoadDepartments(db::Connection& connection, const QString& employeeCode) {
    return connection.open("SELECT M.DepartmentID AS Code, D.Department, M.Right_Code1 AS Right1, "
                           "M.Right_Code2 AS Right2, M.Position "
                           "FROM Password..tbPasswordMain M "
                           "LEFT JOIN Password..tbpassworddepartment D ON M.DepartmentID = D.DepartmentID "
                           "WHERE M.EmployeeID = ?",
                           {employeeCode});
}

void SetDefaultDepartment(db::Connection& connection, const QString& employeeCode, const QString& department) {
    // The change and the first store run under one write lock, so two workstations setting the same
    // user's default at once still leave one row; the key on EmployeeID guards the rest.
    db::Transaction transaction(connection);
    const long changed = connection.execute(
        "UPDATE Password..tbPasswordFesk SET Department = ? WHERE EmployeeID = ?", {department, employeeCode});
    if (changed == 0)
        connection.execute("INSERT INTO Password..tbPasswordFesk (EmployeeID, Department, UserRights) "
                           "VALUES (?, ?, 'U1')",
                           {employeeCode, department});
    transaction.commit();
}

} // namespace UserRights
