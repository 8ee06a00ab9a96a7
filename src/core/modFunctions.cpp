#include "core/modFunctions.h"

#include "core/Module1.h"

#include <QDate>

namespace modFunctions {

void LoadServerDate() {
    try {
        db::Recordset rs =
            Module1.connection().open("SELECT GETDATE() AS CurDate FROM Patient_Data..tbHospitalInfo", {});
        if (!rs.Eof()) {
            const QDateTime now = rs.Fields("CurDate").toDateTime();
            if (now.isValid()) {
                Module1.ReportDate = now;
                return;
            }
        }
    } catch (const db::Error&) {
        // The report period then starts from the workstation's date.
    }
    Module1.ReportDate = QDate::currentDate().startOfDay();
}

bool IsClearedByDepartment(const QString& idNum, const QString& deptCode) {
    db::Recordset rs = Module1.connection().exec("STATION..sp_Nurse_Check_ClearedDepartment",
                                                 {idNum.trimmed(), deptCode.trimmed()});
    return !rs.Eof() && !rs.Fields("ClearDate").toString().isEmpty();
}

bool IsUnderPatientsMedicine(const QString& idNum) {
    db::Recordset rs = Module1.connection().open(
        "SELECT ISNULL(PatientsMed, 0) AS PatientsMed FROM Patient_Data..tbPatient2 WHERE IDNum = ?",
        {idNum.trimmed()});
    return !rs.Eof() && rs.Fields("PatientsMed").toBool();
}

} // namespace modFunctions
