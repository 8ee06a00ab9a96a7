/*
 * Loads one cash patient through a stored procedure and copies the first row into the object,
 * replacing whatever an earlier search left.
 */
#include "ecg/clsCashPatient.h"

#include "core/Module1.h"

void clsCashPatient::Search(const QString& key) {
    // Runs before the object is emptied, so a database error leaves the previous patient's values
    // in place.
    const db::Recordset rs = Module1.connection().exec(QStringLiteral("spGlobal_CashPatient"), {QStringLiteral("1"), key});
    *this = {};
    if (rs.Eof())
        return;
    hospNum_ = rs.Fields("HospNum").toString();
    lastName_ = rs.Fields("LastName").toString();
    firstName_ = rs.Fields("FirstName").toString();
    middleName_ = rs.Fields("MiddleName").toString();
    civilStatus_ = rs.Fields("CivilStatusID").toString();
    sex_ = rs.Fields("Sex").toString();
    birthDate_ = rs.Fields("BirthDate").toString();
    age_ = rs.Fields("Age").toString();
    houseStreet_ = rs.Fields("HouseStreet").toString();
    barangay_ = rs.Fields("Barangay").toString();
    town_ = rs.Fields("Town").toString();
    province_ = rs.Fields("Province").toString();
}
