/*
 * Runs the comparison in a stored procedure; an empty result gives nullopt, distinct from false.
 */
#include "core/PasswordGate.h"

std::optional<bool> CheckSupervisorPassword(db::Connection& connection, const QString& typed) {
    db::Recordset rs = connection.exec("Patient_Data..spPatient_data_CheckSupervisorPassword", {typed});
    if (rs.Eof()) return std::nullopt;
    return rs.Fields("Matches").toBool();
}
