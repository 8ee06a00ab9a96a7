/*
 * Writes a supply request to the log-book: an entry and an audit line per row, then one
 * user-activity line for the whole save. The time is fetched once and handed to each entry, while
 * the remarks are built from the patient and the row. All writes share one connection and one
 * transaction.
 */
#include "ward_requests/SupplySave.h"

#include "core/clsGlobal.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"

namespace ward_requests {

// The first 18 places follow the order of the pharmacy entry, which goes to the same procedure;
// the last four are sent for supplies only. Values go by position, so the order must stay.
db::Params SupplyLogBookEntry(const SupplyRequestRow& row, const SupplySaveContext& c, const QDateTime& when) {
    const QString blank = QStringLiteral(" ");
    const QString zero = QStringLiteral("0");
    return {c.Patient.HospNum.trimmed(),
            c.Patient.IdNum.trimmed(),
            c.Patient.PatientType,
            row.Code,
            row.Amount,
            row.Quantity,
            row.Frequency,
            blank,
            fmt::Format(when, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")),
            QStringLiteral("CS"),
            c.DoctorCode,
            blank,
            c.EmployeeCode,
            row.Remarks,
            row.Description,
            QStringLiteral("GC"),
            QStringLiteral("Y"),
            row.Kind.trimmed(),
            zero,
            zero,
            zero,
            0};
}

QString SupplyAuditRemark(const SelectedPatient& patient, const SupplyRequestRow& row) {
    return QStringLiteral("Request Supply : ") + patient.Name.trimmed() + QStringLiteral("( ") + row.Code +
           QStringLiteral(" ); ");
}

QString SupplyUserUpdateRemark(const SelectedPatient& patient) {
    return QStringLiteral("SAVE PHARMACY REQUEST ") + patient.IdNum.trimmed();
}

void SaveSupplyRequest(db::Connection& conn, const std::vector<SupplyRequestRow>& rows, const SupplySaveContext& c) {
    db::Transaction t(conn);
    // ServerNow has no default: a context without it throws here, before any row is written.
    const QDateTime when = c.ServerNow();
    for (const SupplyRequestRow& row : rows) {
        conn.exec(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), SupplyLogBookEntry(row, c, when));
        clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), c.EmployeeCode,
                                              SupplyAuditRemark(c.Patient, row));
    }
    // Stands inside the transaction, so a failure of this last line also undoes the rows.
    conn.exec(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
              {c.EmployeeCode, c.DeptCode, SupplyUserUpdateRemark(c.Patient)});
    t.commit();
}

} // namespace ward_requests
