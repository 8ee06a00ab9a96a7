#pragma once

#include <QString>

namespace db {
class Connection;
}
namespace Karbeno {
class clsPatientSearch;
}

// The rules on a patient's account that the main window, the patient list and the work windows
// (charges, assessments, receivables, requests, pharmacy, CSR) ask before they act. They take the
// connection and plain values; a failing statement raises its error to the caller.
namespace PatientAccount {

// The account number of an admission or visit (Clinical_Area..spGlobal_SearchAccount); "" when there
// is none.
QString AccountNum(db::Connection& conn, const QString& idNum);

// Whether the module allows charging patients on their own account (switch 3 of
// Clinical_Area..tblGenericSettings, Status 1). False when the switch row is missing.
bool AllowPersonalAccountCharging(db::Connection& conn);

// The personal-account rule: an admission or visit whose account is the patient's own (its account
// number is the hospital number) may be charged only when the module allows it. True when refused.
// For a personal account the module's switch is loaded into `personalSwitch` (set false before it is
// read, so a failing read leaves it false), where the program keeps it (Module1.TransactionMode(1)).
bool PersonalAccountRefused(db::Connection& conn, const QString& hospNum, const QString& idNum,
                            bool& personalSwitch);

// True when the billing of the patient's own admission (type "I") or out-patient visit (any other
// type) has been closed. The record is looked up by its ID number first, so the answer never comes
// from a patient that another window looked up last.
bool IsClosed(Karbeno::clsPatientSearch& search, const QString& idNum, const QString& hospNum,
              const QString& patientType);

// True when the out-patient visit exists and its account number is its hospital number.
bool CheckCash(db::Connection& conn, const QString& idNum);

// True when the department has already cleared the admission or visit for discharge.
bool IsClearedByDepartment(db::Connection& conn, const QString& idNum, const QString& deptCode);

// True when the admission or visit is under the patient's own medicine.
bool IsUnderPatientsMedicine(db::Connection& conn, const QString& idNum);

} // namespace PatientAccount
