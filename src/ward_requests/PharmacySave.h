#pragma once

#include "core/SelectedPatient.h"
#include "platform/db/Value.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}
namespace Karbeno {
class clsPatientSearch;
}

// Sending the medicines requested in the pharmacy window to the nursing stations' log-book.
namespace ward_requests {

// One complete row of the pharmacy grid, its cells as they stand.
struct PharmacyRequestRow {
    QString Code;
    QString Description;
    QString Dosage;
    QString Quantity;
    QString Amount;
    QString Remarks;
    QString Mark;
};

// Who one save is for and by whom.
struct PharmacySaveContext {
    SelectedPatient Patient;   // the window's own patient
    QString DoctorCode;        // the attending doctor of the patient's admission or visit; empty when none
    QString EmployeeCode;      // the signed-in user
    QString RevenueCode;       // the user's working revenue, the requesting code
    // The workstation's clock, read for every row.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
};

// The attending doctor of the patient's own admission (in-patients) or out-patient visit (others), read
// through the patient-search component; empty when it has none. Never a doctor of whatever admission
// the component last held for another patient.
QString AttendingDoctorCode(Karbeno::clsPatientSearch& search, const SelectedPatient& patient);

// The 18 values of the log-book entry of one row, all texts.
db::Params PharmacyLogBookEntry(const PharmacyRequestRow& row, const PharmacySaveContext& c, const QDateTime& when);

// The audit line of one requested medicine.
QString PharmacyAuditRemark(const SelectedPatient& patient, const PharmacyRequestRow& row);

// Writes, in one transaction and in the order given, each row's log-book entry and its audit line.
// Nothing stays written when a statement fails; the error goes to the caller. No rows: nothing written.
void SavePharmacyRequest(db::Connection& conn, const std::vector<PharmacyRequestRow>& rows,
                         const PharmacySaveContext& c);

} // namespace ward_requests
