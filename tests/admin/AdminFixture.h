#pragma once

#include "core/CoreFixture.h"
#include "support/Rows.h"

#include <QString>

namespace admintest {

// The module's users in departments "GC" and "00" (and some that are not the module's), the rights the
// editor offers, four revenue codes (one inactive) and the rights of E100 (the signed-in user) and E200.
inline const QString UsersSql = R"SQL(
INSERT INTO Password..tbPasswordMain (EmployeeID, DepartmentID, LastName, FirstName, MiddleName) VALUES
  ('E200', 'GC', 'Santos', 'Maria', 'Lopez'),
  ('E201', '00', 'Smith', 'John', 'Paul'),
  ('E202', 'GC', 'Salazar', 'Rosa', 'Dizon'),
  ('E203', 'LB', 'Aquino', 'Pedro', 'Cruz'),
  ('E204', 'GC', 'Bautista', 'Lorna', 'Diaz'),
  ('E204', '00', 'Bautista', 'Lorna', 'Diaz'),
  ('E205', 'GC', 'Mendoza', 'Jose', 'Lim');
INSERT INTO Password..tbPasswordMaster (EmployeeID) VALUES ('E200'), ('E201'), ('E202'), ('E203'), ('E204');
INSERT INTO Clinical_Area..tbGenericUserMenu (MenuID, Description, Kind, MenuGroup) VALUES
  ('1', 'FILE MENU', 'A', '1'), ('8', 'ASSESSMENT MENU', 'A', '1'), ('9', 'RESULTS MENU', 'A', '1'),
  ('3', 'CASH ASSESSMENT', 'A', '2'), ('4', 'POST CHARGE', 'A', '2'), ('5', 'USER RIGHTS', 'A', '2'),
  ('10', 'DAILY INCOME REPORT', 'B', '2'), ('11', 'AUDIT TRAIL REPORT', 'B', '2');
INSERT INTO Clinical_Area..tbGenericUserSetting (employeeid, menuid, Status) VALUES
  ('E100', '1', 1), ('E100', '5', 1), ('E100', '9', 1), ('E100', '3', 1),
  ('E200', '1', 1), ('E200', '4', 1), ('E200', '11', 1);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, recordstatus) VALUES
  ('LB', 'LABORATORY', 'A'), ('XR', 'X-RAY', 'A'), ('HC', 'EAR CARE', 'A'), ('OL', 'OLD WARD', 'I'),
  ('PA', 'PULMONARY', NULL);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1),
  ('E200', 'XR', 'X-RAY', 'Y', 1), ('E200', 'LB', 'LABORATORY', 'N', 0), ('E200', 'OL', 'OLD WARD', 'D', 1);
)SQL";

// Every stored right, menus and revenues, as texts in a fixed order.
inline testsupport::Rows storedMenuRights(db::Connection& c) {
    return testsupport::query(c, "SELECT employeeid, menuid, Status FROM Clinical_Area..tbGenericUserSetting "
                                 "ORDER BY employeeid, CAST(menuid AS INTEGER)");
}
inline testsupport::Rows storedAccess(db::Connection& c) {
    return testsupport::query(c, "SELECT UserID, RevenueID, RevenueName, RevTransSetting, Status "
                                 "FROM Clinical_Area..tbGenericAccess ORDER BY UserID, RevenueID");
}

} // namespace admintest
