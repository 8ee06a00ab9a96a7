/*
 * Writes the order list to the nursing log-book and answers two questions about the patient:
 * whether a discharge notice exists and whether the room has changed. SaveRequests turns each grid
 * row into positional values through LogBookEntry and runs all its statements in one transaction,
 * so the rows stand or fall together. The two checks just read their result, open no transaction
 * and are left for the caller to run.
 */
#include "requests/RequestSave.h"

#include "core/clsGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "request_orders/OrderList.h"
#include "request_orders/RequestChecks.h"

namespace requests {

using namespace request_orders;

// The values are matched by position, so a new one cannot be slipped in or moved without the
// procedure changing too. The two blanks and the fixed "0" hold places for which the order list
// has no value.
db::Params LogBookEntry(const TextGrid& o, int row, const RequestSaveContext& c) {
    auto cell = [&](int col) { return o.TextMatrix(row, col).trimmed(); };
    const QString blank = QStringLiteral(" ");
    const QString portable = cell(ocPortable);
    return {c.HospNum,
            c.IdNum,
            PatientTypeOf(c.IdNum),
            cell(ocCode),
            cell(ocAmount),
            cell(ocQty),
            blank,
            cell(ocSection),
            c.RequestDate,
            cell(ocDept),
            c.DoctorCode,
            blank,
            c.ValidatedUserID,
            cell(ocRemarks),
            cell(ocDescription),
            QStringLiteral("GC"),
            cell(ocStat),
            QStringLiteral("0"),
            cell(ocSpecimen),
            c.TransplantID.trimmed(),
            c.DialysisID.trimmed(),
            cell(ocAMPickUp),
            c.DoctorName,
            portable.isEmpty() ? QStringLiteral("0") : portable,
            cell(ocReason),
            cell(ocSpare1),
            cell(ocSpare2)};
}

void SaveRequests(db::Connection& conn, const TextGrid& o, const RequestSaveContext& c) {
    db::Transaction t(conn);
    // The work rows are found by the validated user, the same ID the stat requests below are
    // written under, not by the signed-in employee. Clearing inside the transaction means a failed
    // save also keeps the former work rows.
    conn.execute(QStringLiteral("DELETE FROM STATION..tbNurse_StatRequest WHERE UserID = ?"), {c.ValidatedUserID});
    conn.execute(QStringLiteral("DELETE FROM STATION..tbNurse_DepartmentCharging WHERE UserID = ?"),
                 {c.ValidatedUserID});
    // Row 0 is the heading. Rows with an empty code are not skipped here, so the caller must have
    // made sure that the list holds orders.
    for (int row = 1; row < o.Rows(); ++row) {
        const QString dept = o.TextMatrix(row, ocDept).trimmed();
        const QString code = o.TextMatrix(row, ocCode).trimmed();
        conn.exec(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), LogBookEntry(o, row, c));
        // For department LB and code 12 the remark ends in " ( LB - 12 ) ".
        clsGlobal::SaveAuditTrail_UserLogFile(conn, QStringLiteral("GC"), c.EmployeeCode,
                                               QStringLiteral("Request Exam to Department for Patient : ") +
                                                   c.LastName + QLatin1Char(',') + c.FirstName + QStringLiteral(" ( ") +
                                                   dept + QStringLiteral(" - ") + code + QStringLiteral(" ) "));
        if (dept == QLatin1String("LB"))
            conn.exec(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                      {code, o.TextMatrix(row, ocSpecimen).trimmed(), o.TextMatrix(row, ocSection).trimmed(),
                       c.ValidatedUserID, o.TextMatrix(row, ocStat).trimmed(), QString(), c.RequestDate});
    }
    // Reached after the last row; an exception before this point leaves the whole save
    // uncommitted.
    t.commit();
}

bool HasDischargeNotice(db::Connection& conn, const QString& idNum) {
    db::Recordset rs = conn.open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ? "
                                                "AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P')"),
                                 {idNum.trimmed()});
    return !rs.Eof();
}

std::optional<QString> PatientTransferMessage(db::Connection& conn, const QString& idNum, const QString& hospNum,
                                              const QString& room) {
    db::Recordset rs = conn.exec(QStringLiteral("STATION..Nurse_CheckPatientRoom"), {idNum, hospNum, room});
    // No row means the patient is still in the given room. Otherwise the first row names the new
    // place: room 301 and station 3A give "Patient is transfered to room 301  -3A".
    if (rs.Eof())
        return std::nullopt;
    return QStringLiteral("Patient is transfered to room ") + rs.Fields("RoomID").toString() +
           QStringLiteral("  -") + rs.Fields("StationID").toString();
}

} // namespace requests
