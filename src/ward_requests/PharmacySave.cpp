/*
 * Turns the rows of a medicine request into log-book entries, each followed by an audit line. The
 * attending doctor is looked up separately, and the save takes the code from its context without
 * checking it. SavePharmacyRequest has the entry and the remark built row by row and writes both
 * over one connection, inside one transaction.
 */
#include "ward_requests/PharmacySave.h"

#include "core/clsGlobal.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"

namespace ward_requests {

QString AttendingDoctorCode(Karbeno::clsPatientSearch& search, const SelectedPatient& patient) {
    const QString id = patient.IdNum.trimmed();
    if (patient.PatientType == QLatin1String("I")) {
        // Refresh runs only after the number was accepted, and the doctor is read only when both
        // succeeded; otherwise the component could still hold another admission.
        if (!search.ValidateAdmission(id) || !search.Admission.Refresh())
            return {};
        return search.Admission.AttendingDoctor1.Code;
    }
    Karbeno::clsOutPatient& visit = search.PatientClass.clsOutPatient;
    if (!visit.OpenOutPatient(id, patient.HospNum.trimmed()))
        return {};
    return visit.Doctor1.Code;
}

// The values go by position, so their order is the procedure's: single blanks hold places 8 and
// 12, and a value added or dropped shifts those after it.
db::Params PharmacyLogBookEntry(const PharmacyRequestRow& row, const PharmacySaveContext& c, const QDateTime& when) {
    const QString blank = QStringLiteral(" ");
    return {c.Patient.HospNum,
            c.Patient.IdNum,
            c.Patient.PatientType,
            row.Code,
            row.Amount,
            row.Quantity,
            row.Dosage,
            blank,
            fmt::Format(when, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM")),
            QStringLiteral("PH"),
            c.DoctorCode,
            blank,
            c.EmployeeCode,
            row.Remarks,
            row.Description,
            c.RevenueCode,
            QStringLiteral("Y"),
            row.Mark.trimmed()};
}

QString PharmacyAuditRemark(const SelectedPatient& patient, const PharmacyRequestRow& row) {
    return QStringLiteral("Request Medicine : ") + patient.Name.trimmed() + QStringLiteral("( ") + row.Code +
           QStringLiteral(" ); ");
}

void SavePharmacyRequest(db::Connection& conn, const std::vector<PharmacyRequestRow>& rows,
                         const PharmacySaveContext& c) {
    // Leaving before the commit undoes the rows already written, so an error at the third row also
    // drops the first two.
    db::Transaction t(conn);
    for (const PharmacyRequestRow& row : rows) {
        conn.exec(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), PharmacyLogBookEntry(row, c, c.Now()));
        clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), c.EmployeeCode,
                                              PharmacyAuditRemark(c.Patient, row));
    }
    t.commit();
}

} // namespace ward_requests
