/*
 * Sets the report date from the database server's clock and forwards two patient tests to
 * PatientAccount on Module1's connection.
 */
#include "core/modFunctions.h"

#include "core/Module1.h"
#include "platform/db/Connection.h"
#include "core/PatientAccount.h"

#include <QDate>

namespace modFunctions {

void LoadServerDate() {
    try {
        db::Recordset rs =
            Module1.connection().open("SELECT GETDATE() AS CurDate FROM Patient_Data..tbHospitalInfo", {});
        // No row or an invalid date falls through to the workstation's date, just as a caught
        // database error does.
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
    // This fallback is midnight today, whereas the server's value keeps its time of day.
    Module1.ReportDate = QDate::currentDate().startOfDay();
}

bool IsClearedByDepartment(const QString& idNum, const QString& deptCode) {
    return PatientAccount::IsClearedByDepartment(Module1.connection(), idNum, deptCode);
}

bool IsUnderPatientsMedicine(const QString& idNum) {
    return PatientAccount::IsUnderPatientsMedicine(Module1.connection(), idNum);
}

} // namespace modFunctions
