#pragma once

#include "platform/db/Recordset.h"
#include "platform/text/Money.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace db {
class Connection;
class PartialResult;
}

// The list of ward requests waiting for the user's departments, and what the list does with one:
// revoke it, print its form, hand a patient's requests to charge posting.
namespace ward_requests {

// Columns of the pending list (grdRequest); column 0 is the list's empty row-title column.
enum PendingColumn : int {
    pcIdNum = 1,
    pcPatientName = 2,
    pcHospNum = 3,
    pcRevenueID = 4,
    pcItemID = 5,
    pcDescription = 6,
    pcRequestDate = 7,
    pcStatus = 8,
    pcNurse = 9,
    pcRequestNum = 10,
    pcStationID = 11,
    pcPatientType = 12,
    pcDoctorID = 13,
    PendingColumnCount = 14
};

// The open requests (no record status) of the departments whose access is switched on for the
// user, each once, newest first: the 13 fields of the list's columns 1 to 13, named as the list's
// headers. The name is "LAST,  FIRST  MIDDLE"; empty when the patient has no master record. The
// description is the price list's, else the one the request carries.
db::Recordset LoadPendingRequests(db::Connection& c, const QString& employeeCode);

// The headers of the list's columns 1 to 13, as LoadPendingRequests names its fields.
const QStringList& PendingHeaders();

// The same list handed over a part at a time, in the same order: the first screen shows while the rest
// of a long list is still being read.
class PendingRows {
  public:
    PendingRows(db::Connection& c, const QString& employeeCode);
    ~PendingRows();
    // Appends up to `count` more rows (the 13 fields); true while rows may remain. A failure raises
    // db::Error.
    bool readMore(qsizetype count, std::vector<std::vector<db::Value>>& rows);

  private:
    class Reader;
    std::unique_ptr<db::PartialResult> parts_;
};

// What became of a revoke.
enum class RevokeResult { Revoked, NoLongerPending };

// Revokes the request by its number and writes the audit line of its item, in one transaction. A
// request charged or revoked meanwhile is left as it is and no audit line is written. A failure
// leaves nothing written and reaches the caller.
RevokeResult RevokeRequest(db::Connection& c, const QString& requestNum, const QString& itemId,
                           const QString& employeeCode);

// The audit remarks of a revoke (the item trimmed, then as it stands) and of a printed form.
QString RevokeAuditRemark(const QString& itemId);
QString PrintAuditRemark(const QString& patientName);

// The account number of the admission, or of the out-patient visit when the type is "O"; empty when
// there is none (a Null account number included).
QString GetAccountNum(db::Connection& c, const QString& idNum, const QString& patientType);

// A handed-over row priced at the company's rate: the rate is the price of one, the amount prices the
// whole quantity.
struct CompanyPrice {
    QString Price;
    QString Amount;
};
CompanyPrice PriceAtCompanyRate(const Money& rate, const QString& quantity);

} // namespace ward_requests
