#pragma once

#include <QString>

#include <utility>
#include <vector>

class clsOutpatientSearch;
namespace Karbeno {
class clsAdmission;
}
namespace db {
class Connection;
}

// The patient's ECG ledger: one admission's or visit's electrocardiogram and Holter requests.
namespace ecg {

// What the ledger keeps of the admission or visit found last, for the report.
struct LedgerPatient {
    QString PatientType; // "I" when found as an admission, "O" as a visit
    QString Patient;     // "Last, First Middle"
    QString Address1;    // "HouseStreet, Barangay", joined even around an empty part
    QString Address2;    // "Town, Province", likewise
    QString AcctNo, Company, Admission, HospitalNo, Room;
    QString Admitted, AdmittedTime;     // "mm/dd/yyyy", "hh:mmAM/PM"
    QString Discharged, DischargedTime; // empty while not discharged
};

LedgerPatient LedgerOfAdmission(const Karbeno::clsAdmission& a);
LedgerPatient LedgerOfVisit(const clsOutpatientSearch& v);

// Prepares the user's ledger rows of the admission or visit: the type letter, its number, the user.
void PrepareLedger(db::Connection& c, const QString& patientType, const QString& admission,
                   const QString& employeeCode);

// The hospital as the ledger's heading names it.
struct LedgerHospital {
    QString Name, Address, TIN;
};

// The ledger report's parameters by name (upper case), for the patient and the user.
std::vector<std::pair<QString, QString>> LedgerParameters(const LedgerPatient& p, const LedgerHospital& h,
                                                          const QString& employeeCode);

} // namespace ecg
