#include "platform/components/clsPatientSearch.h"

namespace Karbeno {

bool clsAdmission::Refresh() {
    if (!connection_ || IDNumber.isEmpty()) return false;
    db::Recordset rs = connection_->open(
        "SELECT IdNum, HospNum, BillingDate FROM Patient_Data..tbPatient WHERE IdNum = ?", {IDNumber});
    if (rs.Eof()) {
        BillingDate = {};
        return false;
    }
    HospitalNumber = rs.Fields("HospNum").toString();
    BillingDate = rs.Fields("BillingDate").toDateTime();
    return true;
}

bool clsOutPatient::OpenOutPatient(const QString& idNum, const QString& hospNum) {
    if (!connection_) return false;
    db::Recordset rs = connection_->open(
        "SELECT IdNum FROM Patient_Data..tbOutPatient WHERE IdNum = ? AND HospNum = ?", {idNum, hospNum});
    if (rs.Eof()) return false;
    IDNumber = idNum;
    HospitalNumber = hospNum;
    BillingDate = {};
    return true;
}

bool clsOutPatient::Refresh() {
    if (!connection_ || IDNumber.isEmpty()) return false;
    db::Recordset rs = connection_->open(
        "SELECT BillingDate FROM Patient_Data..tbOutPatient WHERE IdNum = ?", {IDNumber});
    if (rs.Eof()) {
        BillingDate = {};
        return false;
    }
    BillingDate = rs.Fields("BillingDate").toDateTime();
    return true;
}

bool clsPatientSearch::InitConnection(db::Connection& connection, const QString& mtsServer) {
    connection_ = &connection;
    mtsServer_ = mtsServer;
    Admission.connection_ = connection_;
    PatientClass.clsOutPatient.connection_ = connection_;
    return true;
}

bool clsPatientSearch::ValidateAdmission(const QString& idNum) {
    if (!connection_) return false;
    db::Recordset rs = connection_->open(
        "SELECT IdNum, HospNum, BillingDate FROM Patient_Data..tbPatient WHERE IdNum = ?", {idNum});
    if (rs.Eof()) return false;
    Admission.IDNumber = rs.Fields("IdNum").toString();
    Admission.HospitalNumber = rs.Fields("HospNum").toString();
    Admission.BillingDate = rs.Fields("BillingDate").toDateTime();
    return true;
}

} // namespace Karbeno
