/*
 * Lists one patient's requests from the nurse logbook, newest first, with column aliases written
 * as display headings. The kind chooses the list: "2" gives requests with no record status yet,
 * "3" those with a result time, and other values those processed but without a result. The first
 * parameter is not used; the ID number alone picks the patient.
 */
#include "platform/components/clsRequest.h"

#include "platform/db/Connection.h"

namespace Obrelan {

db::Recordset clsRequest::GetRequests(const QString&, const QString& idNum, const QString& kind) {
    if (!Connection)
        throw db::Error(91, QStringLiteral("Obrelan.clsRequest"), QStringLiteral("No connection to the database."));
    const QString k = kind.trimmed();
    // ISNULL is needed because a null status would fail a plain comparison with ''. This list has
    // a STAT column and no processing or result columns.
    if (k == QLatin1String("2"))
        return Connection->open(
            "SELECT l.Description AS [ITEM DESCRIPTION], l.Quantity AS QTY, l.RevenueID AS DEPT, "
            "l.RequestDate AS [REQUEST DATE/TIME], l.itemid AS Code, "
            "Patient_Data.dbo.fn_GetEmployeeName(l.UserID) AS [REQUESTED BY], l.Stat AS STAT, "
            "l.Remarks AS REMARKS, l.RequestNum AS [REQUEST #] "
            "FROM STATION..TbNurseLogbook l "
            "WHERE l.idnum = ? AND ISNULL(l.recordstatus, '') = '' "
            "ORDER BY l.RequestDate DESC, l.RequestNum DESC",
            {idNum.trimmed()});
    // Processed: closed by a charge and not yet resulted; with results: a result time.
    const QString which = k == QLatin1String("3") ? QStringLiteral("l.ResultDate IS NOT NULL")
                                                  : QStringLiteral("l.recordstatus = 'X' AND l.ResultDate IS NULL");
    // The condition spliced in is one of the two fixed texts above, while the ID number is bound
    // as a parameter. RequestNum orders requests made at the same time.
    return Connection->open(
        "SELECT l.Description AS [ITEM DESCRIPTION], l.Quantity AS QTY, l.RevenueID AS DEPT, "
        "l.RequestDate AS [REQUEST DATE/TIME], l.itemid AS Code, "
        "Patient_Data.dbo.fn_GetEmployeeName(l.UserID) AS [REQUESTED BY], l.ProcessDate AS [PROCESS DATE/TIME], "
        "Patient_Data.dbo.fn_GetEmployeeName(l.ProcessBy) AS [PROCESSED BY], l.ResultDate AS [RESULT DATE/TIME], "
        "Patient_Data.dbo.fn_GetEmployeeName(l.ProcessBy) AS [RESULT BY], l.Remarks AS remarks "
        "FROM STATION..TbNurseLogbook l WHERE l.idnum = ? AND " +
            which + " ORDER BY l.RequestDate DESC, l.RequestNum DESC",
        {idNum.trimmed()});
}

} // namespace Obrelan
