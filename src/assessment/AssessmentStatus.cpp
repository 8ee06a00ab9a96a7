/*
 * Reads the lists of cash assessments, tells a line's status from its text and revokes a line. The
 * three list functions hand their recordsets on unchanged, and the caller passes cells of those
 * rows back to StatusOf, Revoke and FindCreditMemoSource. Only Revoke opens a transaction here,
 * which ties the revoke to its audit line.
 */
#include "assessment/AssessmentStatus.h"

#include "core/clsGlobal.h"

namespace AssessmentStatus {

// Trimmed but case-sensitive: " PENDING " is pending, while "Pending" or an empty cell falls
// through to Paid.
Status StatusOf(const QString& statusCell) {
    const QString s = statusCell.trimmed();
    if (s == QLatin1String("PENDING"))
        return Status::Pending;
    if (s == QLatin1String("REVOKED"))
        return Status::Revoked;
    return Status::Paid;
}

bool CashCreditMemoSwitch(db::Connection& connection) {
    db::Recordset rs =
        connection.open(QStringLiteral("select [Status] from Clinical_Area..tblGenericSettings where [ID] = ?"),
                        db::Params{QStringLiteral("2")});
    // A null Status counts as off, like a missing row.
    return !rs.Eof() && !rs.Fields(QStringLiteral("Status")).isNull() &&
           rs.Fields(QStringLiteral("Status")).toInt() == 1;
}

db::Recordset LoadList(db::Connection& connection, const QString& employeeCode) {
    return connection.exec(QStringLiteral("Clinical_Area..spGeneric_AssessmentStatusLoad"), {employeeCode});
}

db::Recordset RefreshList(db::Connection& connection) {
    return connection.exec(QStringLiteral("STATION..sp_TULV_AssessmentStatus"));
}

db::Recordset SearchList(db::Connection& connection, const QString& searchText, const QString& employeeCode) {
    return connection.exec(QStringLiteral("Clinical_Area..spGeneric_AssessmentStatus"),
                           {searchText.trimmed(), employeeCode});
}

bool Revoke(db::Connection& connection, const QString& transNum, const QString& assessmentNum,
            const QString& revokeKey, const QString& employeeCode) {
    db::Transaction t(connection);
    db::Recordset rs =
        connection.exec(QStringLiteral("Billing..spAssess_Revoke"), {transNum, assessmentNum, revokeKey});
    // The procedure's answer decides, not the status the list showed. Returning without a commit
    // rolls back, so an audit line exists only for a revoke that took place.
    const bool revoked = !rs.Eof() && rs.Fields(QStringLiteral("Revoked")).toInt() > 0;
    if (!revoked)
        return false;
    clsGlobal::SaveAuditTrail_UserLogFile(connection, QStringLiteral("GC"), employeeCode,
                                          QStringLiteral("Cancel Assessment : ") + transNum + QLatin1Char(';'));
    t.commit();
    return true;
}

CreditMemoSource FindCreditMemoSource(db::Connection& connection, const QString& transNum) {
    CreditMemoSource s;
    db::Recordset rs = connection.open(
        QStringLiteral("SELECT IdNum, ORNumber FROM Billing..tbCashAssessment WHERE TransNum = ?"),
        db::Params{transNum.trimmed()});
    if (rs.Eof())
        return s;
    s.IdNum = rs.Fields(QStringLiteral("IdNum")).toString();
    s.ORNumber = rs.Fields(QStringLiteral("ORNumber")).toString();
    return s;
}

} // namespace AssessmentStatus
