/*
 * Walks the access procedure's rows once and copies the permitted ones into a plain list, so the
 * result outlives the recordset. The setting is compared with case: "can access" is left out.
 */
#include "admin/GenericRights.h"

namespace GenericRights {

std::vector<Revenue> AccessibleRevenues(db::Connection& connection, const QString& employeeCode) {
    db::Recordset rs = connection.exec("Clinical_Area..spGeneric_GetRevenueAccess", {employeeCode});
    std::vector<Revenue> list;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString code = rs.Fields("MenuID").toString();
        if (code.isEmpty() || rs.Fields("Setting").toString() != QLatin1String("Can Access"))
            continue;
        list.push_back({code, rs.Fields("Menu").toString()});
    }
    return list;
}

} // namespace GenericRights
