/*
 * Answers questions about a patient's account from the database: its number, whether it may be
 * charged, whether billing is closed, and whether the patient is cleared. The functions keep no
 * state of their own; the connection or search component comes from the caller. Apart from
 * AccountNum, which returns an empty string, a missing record gives false.
 */
#include "core/PatientAccount.h"

#include "platform/components/clsPatientSearch.h"
#include "platform/db/Connection.h"

#include <QDate>

namespace PatientAccount {

namespace {

// A billing date counts as set unless it is empty or the zero date.
bool isSet(const QDateTime& d) {
    // QDate(1899, 12, 30) is day zero of OLE Automation dates, so a stored zero is read as no
    // date.
    return d.isValid() && d.date() != QDate(1899, 12, 30);
}

} // namespace

QString AccountNum(db::Connection& conn, const QString& idNum) {
    db::Recordset rs = conn.exec("Clinical_Area..spGlobal_SearchAccount", {idNum});
    if (rs.Eof())
        return {};
    return rs.Fields("AccountNum").toString();
}

bool AllowPersonalAccountCharging(db::Connection& conn) {
    db::Recordset rs = conn.open("SELECT [Status] FROM Clinical_Area..tblGenericSettings WHERE [ID] = ?", {"3"});
    // Only a Status of 1 allows the charge; a missing settings row means no.
    return !rs.Eof() && rs.Fields("Status").toInt() == 1;
}

bool PersonalAccountRefused(db::Connection& conn, const QString& hospNum, const QString& idNum,
                            bool& personalSwitch) {
    if (AccountNum(conn, idNum) != hospNum)
        return false;
    // The caller's switch changes only when the account matches the hospital number. It is set to
    // false first so that a failing read leaves it refusing.
    personalSwitch = false;
    personalSwitch = AllowPersonalAccountCharging(conn);
    return !personalSwitch;
}

bool IsClosed(Karbeno::clsPatientSearch& search, const QString& idNum, const QString& hospNum,
              const QString& patientType) {
    if (patientType == "I") {
        if (!search.ValidateAdmission(idNum.trimmed()))
            return false;
        return search.Admission.Refresh() && isSet(search.Admission.BillingDate);
    }
    // Every type other than "I" is looked up as an out-patient visit, which needs the hospital
    // number too.
    auto& visit = search.PatientClass.clsOutPatient;
    if (!visit.OpenOutPatient(idNum.trimmed(), hospNum.trimmed()))
        return false;
    return visit.Refresh() && isSet(visit.BillingDate);
}

bool CheckCash(db::Connection& conn, const QString& idNum) {
    db::Recordset rs =
        conn.open("SELECT HospNum, AccountNum FROM Patient_data..tboutPatient WHERE idnum = ?", {idNum});
    if (rs.Eof())
        return false;
    const db::Value& hospNum = rs.Fields("HospNum");
    const db::Value& accountNum = rs.Fields("AccountNum");
    // An unknown number on either side is no match.
    if (hospNum.isNull() || accountNum.isNull())
        return false;
    return hospNum.toString() == accountNum.toString();
}

bool IsClearedByDepartment(db::Connection& conn, const QString& idNum, const QString& deptCode) {
    db::Recordset rs =
        conn.exec("STATION..sp_Nurse_Check_ClearedDepartment", {idNum.trimmed(), deptCode.trimmed()});
    // A row alone is not clearance: its ClearDate must also hold something.
    return !rs.Eof() && !rs.Fields("ClearDate").toString().isEmpty();
}

bool IsUnderPatientsMedicine(db::Connection& conn, const QString& idNum) {
    db::Recordset rs = conn.open(
        "SELECT ISNULL(PatientsMed, 0) AS PatientsMed FROM Patient_Data..tbPatient2 WHERE IDNum = ?",
        {idNum.trimmed()});
    return !rs.Eof() && rs.Fields("PatientsMed").toBool();
}

} // namespace PatientAccount
