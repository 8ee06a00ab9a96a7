/*
 * Runs one stored procedure for a patient's header and copies the first row it returns, column by
 * column, into a PatientInfo.
 */
#include "charging/PatientInfo.h"

#include "platform/db/Connection.h"

namespace charging {

std::optional<PatientInfo> GetPatientInfo(db::Connection& conn, const QString& patientType, const QString& hospNum,
                                          const QString& idNum) {
    // The values are passed by position, so their order must match the procedure's parameters.
    db::Recordset rs =
        conn.exec(QStringLiteral("Clinical_Area..spGeneric_GetPatientInfo"), {patientType, hospNum, idNum});
    if (rs.empty())
        return std::nullopt;
    rs.MoveFirst();
    // Reads whichever row the recordset stands on, hence the move to the first row beforehand.
    auto text = [&rs](const char* field) { return rs.Fields(QString::fromLatin1(field)).toString(); };
    PatientInfo p;
    p.LastName = text("LastName");
    p.FirstName = text("FirstName");
    p.MiddleName = text("MiddleName");
    p.Sex = text("Sex");
    p.CivilStatus = text("CivilStatus");
    // Kept as a database value, not text, so a null date can still be told apart.
    p.BirthDate = rs.Fields(QStringLiteral("BirthDate"));
    p.Age = text("Age");
    p.Room = text("Room");
    p.Account = text("account");
    p.AdmDate = rs.Fields(QStringLiteral("AdmDate"));
    p.Barangay = text("Barangay");
    p.Doctor = text("Doctor");
    p.RoomClassID = text("RoomClassID");
    p.AccountNum = text("AccountNum");
    return p;
}

} // namespace charging
