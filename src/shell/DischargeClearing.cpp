/*
 * Reads discharge notices through the Clinical_Area procedures and records the clearing of one
 * patient. An IdNum from loadNotices goes to loadPatient, which turns the notice into a
 * ClearingView; clearPatient takes that view and relies on its found and cleared flags before it
 * writes. Nothing is kept between calls, so a view is only as fresh as its load, and a clearing
 * made since then shows up only when the clearing procedure reports no row.
 */
#include "shell/DischargeClearing.h"

#include "core/clsGlobal.h"

#include <stdexcept>

namespace DischargeClearing {

namespace {
// Only spaces at the end go: "GC  " becomes "GC", a leading blank stays, and a text of blanks
// alone becomes empty.
QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
} // namespace

long noticeCount(db::Connection& connection, const QString& revenueCode) {
    db::Recordset rs =
        connection.exec("Clinical_Area..spGeneric_LoadDischargeNoticeCount", {rtrim(revenueCode)});
    return static_cast<long>(rs.Fields("recCount").toInt());
}

QString generalDate(const db::Value& value) {
    if (value.isNull())
        return {};
    const QDateTime d = value.toDateTime();
    // A value that is set but does not convert to a date is shown as its own text rather than
    // lost.
    if (!d.isValid())
        return value.toString();
    // Exactly midnight counts as a date without a time: 5 March 2024 00:00:00 gives "3/5/2024",
    // while 14:07:09 on that day gives "3/5/2024 2:07:09 PM".
    if (d.time() == QTime(0, 0))
        return d.toString("M/d/yyyy");
    return d.toString("M/d/yyyy h:mm:ss AP");
}

std::vector<NoticeRow> loadNotices(db::Connection& connection, const QString& revenueCode) {
    std::vector<NoticeRow> rows;
    db::Recordset rs = connection.exec("Clinical_Area..spGeneric_LoadDischargeNotice", {revenueCode});
    for (; !rs.Eof(); rs.MoveNext()) {
        NoticeRow r;
        r.PatientName = rs.Fields("PatientName").toString();
        r.RoomID = rs.Fields("RoomID").toString();
        r.IdNum = rs.Fields("IdNum").toString();
        r.DischargeNurse = rs.Fields("DischargeNurse").toString();
        r.NoticeTime = generalDate(rs.Fields("noticedate"));
        r.cleared = !rs.Fields("ClearDate").isNull();
        rows.push_back(std::move(r));
    }
    return rows;
}

bool checkPending(db::Connection& connection, const QString& idNum, const QString& revenueCode) {
    db::Recordset rs =
        connection.exec("Clinical_Area..Generic_CheckWithPending", {idNum.trimmed(), revenueCode});
    // Eof is tested first, so Total is read only from an existing row; no row means nothing is
    // pending.
    return !rs.Eof() && rs.Fields("Total").toDouble() > 0;
}

ClearingView loadPatient(db::Connection& connection, const QString& revenueCode, const QString& idNum,
                         const QString& employeeCode, const QString& employeeName) {
    ClearingView v;
    db::Recordset rs =
        connection.exec("Clinical_Area..spGeneric_LoadDischargeNoticePatient", {revenueCode, idNum});
    // Without a row the view keeps found at false and its texts empty, and clearPatient refuses
    // such a view.
    if (rs.Eof())
        return v;
    v.found = true;
    v.LastName = rs.Fields("LastName").toString();
    v.FirstName = rs.Fields("FirstName").toString();
    v.MiddleName = rs.Fields("MiddleName").toString();
    v.HospNum = rs.Fields("HospNum").toString();
    v.IdNum = rs.Fields("IdNum").toString();
    v.AdmDate = generalDate(rs.Fields("AdmDate"));
    v.RoomID = rs.Fields("RoomID").toString();
    v.Doctor = rs.Fields("Doctor").toString();
    v.NoticeDate = generalDate(rs.Fields("noticedate"));
    v.OrderDate = generalDate(rs.Fields("OrderedDate"));
    v.DischargeNurse = rs.Fields("DischargeNurse").toString();
    v.Remarks = rs.Fields("remarks").toString();
    const db::Value userId = rs.Fields("UserID");
    v.ClearedBy = userId.isNull() ? "(" + employeeCode + ") " + employeeName : userId.toString();
    // Kept apart from ClearedBy, which falls back to the signed-in user: clearedMeanwhileMessage
    // must name only a user the notice itself holds.
    v.ClearingUser = userId.isNull() ? QString() : userId.toString().trimmed();
    const db::Value clearDate = rs.Fields("ClearDate");
    // ClearDate alone decides whether the patient counts as cleared; UserID has no say in it.
    v.cleared = !clearDate.isNull();
    v.ClearDate = v.cleared ? generalDate(clearDate) : QStringLiteral("For clearing");
    if (v.cleared)
        v.ClearRemarks = rs.Fields("ClearRemarks").toString();
    return v;
}

QString auditRemark(const ClearingView& patient) {
    return "Clear Patient for Discharge : " + patient.LastName + ", " + patient.FirstName;
}

bool clearPatient(db::Connection& connection, const QString& revenueCode, const ClearingView& patient,
                  const QString& employeeCode, const QString& remarks) {
    // Checked before the transaction opens, so a refused view causes no database call.
    if (!patient.found || patient.cleared)
        throw std::logic_error("no notice to clear"); // the window disables Save in these states
    QString stored = remarks;
    stored.replace(QLatin1Char('\''), QLatin1Char('`'));
    // The clearing and its audit line stand or fall together: a failing line must not leave the patient
    // cleared while the window still offers Save.
    db::Transaction t(connection);
    const db::Recordset cleared = connection.exec("Clinical_Area..spGeneric_ClearPatientForDischarge",
                                                  {revenueCode, patient.IdNum, employeeCode, stored});
    // The procedure records a patient's clearing once: one that recorded nothing found him cleared.
    if (cleared.Eof() || cleared.Fields("RowsCleared").toInt() < 1)
        return false;
    clsGlobal::SaveAuditTrail_UserLogFile(connection, QStringLiteral("GC"), employeeCode, auditRemark(patient));
    // Both writes last only from here: the return of false above and an exception from either call
    // leave without reaching the commit.
    t.commit();
    return true;
}

QString clearedMeanwhileMessage(const ClearingView& stored) {
    return stored.ClearingUser.isEmpty()
               ? QStringLiteral("This patient was cleared for discharge meanwhile; your clearing was not saved.")
               : "This patient was cleared for discharge meanwhile by " + stored.ClearingUser +
                     "; your clearing was not saved.";
}

} // namespace DischargeClearing
