#include "ward_requests/PendingRequests.h"

#include "charging/ChargePricing.h"
#include "core/clsGlobal.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteConnection.h"

#include <QStringList>

namespace ward_requests {

namespace {

// The name's parts come apart and are joined here; the patient's master record is there when its
// hospital number came back. The open requests are walked newest first by their own index, so the
// first rows come back without the whole list being read and sorted ("+" keeps the department index
// from leading instead). An item outside the examination price list (a medicine, a supply) is
// described as its request describes it.
const QString PendingStatement = QStringLiteral(
    "SELECT DISTINCT c.IDnum, m.HospNum AS MasterHospNum, m.LastName, m.FirstName, m.MiddleName, c.HospNum, "
    "c.RevenueID, c.ItemID, coalesce(x.Description, c.Description) AS Description, c.RequestDate, "
    "c.RecordStatus, c.UserID, c.RequestNum, c.StationID, c.PatientType, c.DoctorID "
    "FROM STATION..tbNurseCommunicationFile c "
    "LEFT JOIN Patient_data..tbMaster m ON m.HospNum = c.HospNum "
    "LEFT JOIN Billing..tbBillexamlisting x ON x.RevenueID = c.RevenueID AND x.ItemID = c.ItemID "
    "WHERE coalesce(c.RecordStatus, '') = '' "
    "AND +c.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a "
    "WHERE a.UserID = ? AND a.Status = 1) "
    "ORDER BY c.RequestDate DESC, c.RequestNum DESC");

} // namespace

const QStringList& PendingHeaders() {
    static const QStringList names = {"ID No.",     "Patient Name", "Hospital No.", "Revenue ID", "Item ID",
                                      "Description", "Request Date", "Status",      "Nurse",      "Request No.",
                                      "StationID",  "Type",         "DoctorID"};
    return names;
}

// Makes each row of the statement into the list's 13 fields as it is read.
class PendingRows::Reader final : public db::RowReader {
  public:
    explicit Reader(std::vector<std::vector<db::Value>>& rows) : rows_(rows) {}
    void columns(const QStringList&) override {}
    void row(std::vector<db::Value>& r) override {
        const QString name = r[1].isNull() ? QString()
                                           : r[2].toString() + ",  " + r[3].toString() + "  " + r[4].toString();
        std::vector<db::Value> row;
        row.reserve(13);
        row.push_back(std::move(r[0]));
        row.emplace_back(name);
        for (std::size_t f = 5; f < r.size(); ++f)
            row.push_back(std::move(r[f]));
        rows_.push_back(std::move(row));
    }

  private:
    std::vector<std::vector<db::Value>>& rows_;
};

PendingRows::PendingRows(db::Connection& c, const QString& employeeCode)
    : parts_(db::openInParts(c, PendingStatement, {employeeCode})) {}

PendingRows::~PendingRows() = default;

bool PendingRows::readMore(qsizetype count, std::vector<std::vector<db::Value>>& rows) {
    Reader reader(rows);
    return parts_->read(count, reader);
}

db::Recordset LoadPendingRequests(db::Connection& c, const QString& employeeCode) {
    PendingRows list(c, employeeCode);
    std::vector<std::vector<db::Value>> rows;
    while (list.readMore(1 << 20, rows)) {
    }
    return db::Recordset(PendingHeaders(), std::move(rows));
}

QString RevokeAuditRemark(const QString& itemId) {
    return "Revoke Communication Request : " + itemId.trimmed() + "( " + itemId + " ) ";
}

QString PrintAuditRemark(const QString& patientName) {
    return "Print Communication Request for Patient : " + patientName.trimmed() + "; ";
}

RevokeResult RevokeRequest(db::Connection& c, const QString& requestNum, const QString& itemId,
                           const QString& employeeCode) {
    db::Transaction t(c);
    const db::Recordset rs = c.exec("RADIOLOGY..spRadio_RevokeNurseRequest", {requestNum, employeeCode});
    if (rs.Eof() || rs.Fields("Revoked").toInt() == 0)
        return RevokeResult::NoLongerPending; // rolled back: nothing was written
    clsGlobal::SaveAuditTrail_UserLogFile(c, "GC", employeeCode, RevokeAuditRemark(itemId));
    t.commit();
    return RevokeResult::Revoked;
}

QString GetAccountNum(db::Connection& c, const QString& idNum, const QString& patientType) {
    const QString sql = patientType == QLatin1String("O")
                            ? QStringLiteral("SELECT AccountNum FROM patient_data..tboutpatient WHERE idnum = ?")
                            : QStringLiteral("SELECT AccountNum FROM patient_data..tbpatient WHERE idnum = ?");
    const db::Recordset rs = c.open(sql, {idNum});
    if (rs.Eof())
        return {};
    return rs.Fields("AccountNum").toString();
}

CompanyPrice PriceAtCompanyRate(const Money& rate, const QString& quantity) {
    const QString price = rate.toString(QStringLiteral("0.00"));
    return {price, charging::RowAmount(price, quantity)};
}

} // namespace ward_requests
