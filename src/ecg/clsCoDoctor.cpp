/*
 * Loads one doctor's row by ID; the old values are dropped only after the query succeeds, so an
 * error leaves the previous doctor.
 */
#include "ecg/clsCoDoctor.h"

#include "core/Module1.h"

void clsCoDoctor::Search(const QString& key) {
    const db::Recordset rs =
        Module1.connection().open("SELECT * FROM Build_File..tbCoDoctor WHERE DoctorID = ?", {key});
    *this = {};
    if (rs.Eof())
        return;
    doctorID_ = rs.Fields("DoctorID").toString();
    lastName_ = rs.Fields("LastName").toString();
    firstName_ = rs.Fields("FirstName").toString();
    middleName_ = rs.Fields("MiddleName").toString();
}
