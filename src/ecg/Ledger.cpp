/*
 * Gathers what the ECG ledger report shows about a patient. An inpatient admission and an
 * outpatient visit are brought into the same LedgerPatient form, so the report parameters are
 * built without regard to where the patient was found. The type letter and admission number kept
 * there are the kind of values PrepareLedger passes to the procedure that prepares the rows.
 */
#include "ecg/Ledger.h"

#include "ecg/clsOutpatientSearch.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/text/Format.h"

namespace ecg {

namespace {

// An invalid date gives an empty text, which is how a patient not yet discharged gets blank
// discharge fields.
QString formatted(const QDateTime& d, const QString& pattern) {
    return d.isValid() ? fmt::Format(d, pattern) : QString();
}

const QString DatePattern = QStringLiteral("mm/dd/yyyy");
const QString TimePattern = QStringLiteral("hh:mmAM/PM");

// The comma is written even when a part is empty: an empty first part and "Town" give ", Town".
QString joined(const QString& a, const QString& b) {
    return a + QStringLiteral(", ") + b;
}

// An empty middle name leaves a blank at the end, as in "Last, First ".
QString fullName(const QString& last, const QString& first, const QString& middle) {
    return joined(last, first) + QLatin1Char(' ') + middle;
}

} // namespace

// The date and the time are two texts cut from one stored date-time, so both are filled or both
// are empty.
LedgerPatient LedgerOfAdmission(const Karbeno::clsAdmission& a) {
    const Karbeno::clsPatient& p = a.Patient;
    LedgerPatient l;
    l.PatientType = QStringLiteral("I");
    l.Patient = fullName(p.LastName, p.FirstName, p.MiddleName);
    l.Address1 = joined(p.address.HouseStreet, p.address.Barangay);
    l.Address2 = joined(p.address.Town, p.address.Province);
    l.AcctNo = a.account.AccountNum;
    l.Company = a.account.Company;
    l.Admission = a.IDNumber;
    l.HospitalNo = a.HospitalNumber;
    l.Room = a.Room.RoomID;
    l.Admitted = formatted(a.AdmissionDate, DatePattern);
    l.AdmittedTime = formatted(a.AdmissionDate, TimePattern);
    l.Discharged = formatted(a.DischargeDate, DatePattern);
    l.DischargedTime = formatted(a.DischargeDate, TimePattern);
    return l;
}

// The visit's dates are already texts and are copied as they come; just the times are changed, so
// that "02:05 PM" matches the "02:05PM" of an admission.
LedgerPatient LedgerOfVisit(const clsOutpatientSearch& v) {
    // The look-up gives its times as "hh:mm AM/PM"; the ledger prints them without the blank.
    auto time = [](QString t) { return t.remove(QLatin1Char(' ')); };
    LedgerPatient l;
    l.PatientType = QStringLiteral("O");
    l.Patient = fullName(v.LastName(), v.FirstName(), v.MiddleName());
    l.Address1 = joined(v.HouseStreet(), v.Barangay());
    l.Address2 = joined(v.Town(), v.Province());
    l.AcctNo = v.AccountNum();
    l.Company = v.Company();
    l.Admission = v.IDNumber();
    l.HospitalNo = v.HospitalNumber();
    // A visit gets this fixed text where an admission has its room number.
    l.Room = QStringLiteral("OPD");
    l.Admitted = v.AdmDate();
    l.AdmittedTime = time(v.AdmTime());
    l.Discharged = v.DcrDate();
    l.DischargedTime = time(v.DcrTime());
    return l;
}

void PrepareLedger(db::Connection& c, const QString& patientType, const QString& admission,
                   const QString& employeeCode) {
    // The values are bound by position: type letter, number, user.
    c.exec(QStringLiteral("spECG_Ledger"), {patientType, admission, employeeCode});
}

std::vector<std::pair<QString, QString>> LedgerParameters(const LedgerPatient& p, const LedgerHospital& h,
                                                          const QString& employeeCode) {
    // The names are how the report finds its values, so they must stay as the template spells
    // them. ADDRESS is the hospital's, while ADDRESS1 and ADDRESS2 are the patient's. The patient
    // type is left out, as it serves the row preparation and not the heading.
    return {{QStringLiteral("HOSPITAL"), h.Name},
            {QStringLiteral("ADDRESS"), h.Address},
            {QStringLiteral("TIN"), QStringLiteral("TIN ") + h.TIN},
            {QStringLiteral("TITLE"), QStringLiteral("PATIENT'S ELECTROCARDIOGRAM LEDGER")},
            {QStringLiteral("USERID"), employeeCode},
            {QStringLiteral("PATIENT"), p.Patient},
            {QStringLiteral("ADDRESS1"), p.Address1},
            {QStringLiteral("ADDRESS2"), p.Address2},
            {QStringLiteral("ACCTNO"), p.AcctNo},
            {QStringLiteral("COMPANY"), p.Company},
            {QStringLiteral("ADMISSION"), p.Admission},
            {QStringLiteral("HOSPITALNO"), p.HospitalNo},
            {QStringLiteral("ROOM"), p.Room},
            {QStringLiteral("ADMITTED"), p.Admitted},
            {QStringLiteral("ADMITTEDTIME"), p.AdmittedTime},
            {QStringLiteral("DISCHARGED"), p.Discharged},
            {QStringLiteral("DISCHARGEDTIME"), p.DischargedTime}};
}

} // namespace ecg
