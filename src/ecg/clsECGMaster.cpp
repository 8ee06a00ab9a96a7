/*
 * Loads one request's row and keeps its columns as text, from which the header's later look-ups
 * take their keys.
 */
#include "ecg/clsECGMaster.h"

#include "core/Module1.h"

void clsECGMaster::Search(const QString& key) {
    const db::Recordset rs = Module1.connection().open("SELECT * FROM tbECGMaster WHERE RequestNum = ?", {key});
    *this = {};
    if (rs.Eof())
        return;
    requestNum_ = rs.Fields("RequestNum").toString();
    hospNum_ = rs.Fields("HospNum").toString();
    idNum_ = rs.Fields("IdNum").toString();
    refNum_ = rs.Fields("RefNum").toString();
    resultStatus_ = rs.Fields("ResultStatus").toString();
    itemID_ = rs.Fields("ItemID").toString();
    // Stored as text without the time; code that needs a date has to parse it in this same
    // pattern.
    transDate_ = fmt::Format(rs.Fields("TransDate"), QStringLiteral("mm/dd/yyyy"));
    patientType_ = rs.Fields("PatientType").toString();
    doctorID_ = rs.Fields("DoctorID").toString();
}
