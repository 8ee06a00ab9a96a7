/*
 * Looks up an out-patient in two steps: the visit with its company by ID number, then the patient
 * by the hospital number found in that visit. The second step goes through the program's shared
 * patient-search component and overwrites the patient loaded there.
 */
#include "ecg/clsOutpatientSearch.h"

#include "core/Module1.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/text/Format.h"

namespace {

// Gives empty text for a missing date, such as the discharge of a visit still open.
QString formatted(const QDateTime& d, const QString& pattern) {
    return d.isValid() ? fmt::Format(d, pattern) : QString();
}

} // namespace

bool clsOutpatientSearch::ValidatePatient(const QString& idNum) {
    // The left join keeps a visit whose account matches no company; its company name is then
    // empty.
    const db::Recordset rs = Module1.connection().open(
        "SELECT o.IdNum, o.HospNum, o.AccountNum, o.AdmDate, o.DcrDate, o.BillingDate, c.Company "
        "FROM Patient_Data..tbOutPatient o LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = o.AccountNum "
        "WHERE o.IdNum = ?",
        {idNum});
    *this = {};
    if (rs.Eof())
        return false;
    IDNumber_ = rs.Fields("IdNum").toString();
    HospitalNumber_ = rs.Fields("HospNum").toString();
    AccountNum_ = rs.Fields("AccountNum").toString();
    Company_ = rs.Fields("Company").toString();
    // One column holds both date and time, and is split into two texts below.
    const QDateTime admitted = rs.Fields("AdmDate").toDateTime();
    const QDateTime discharged = rs.Fields("DcrDate").toDateTime();
    AdmDate_ = formatted(admitted, QStringLiteral("mm/dd/yyyy"));
    AdmTime_ = formatted(admitted, QStringLiteral("hh:mm AM/PM"));
    DcrDate_ = formatted(discharged, QStringLiteral("mm/dd/yyyy"));
    DcrTime_ = formatted(discharged, QStringLiteral("hh:mm AM/PM"));
    BillingDate_ = formatted(rs.Fields("BillingDate").toDateTime(), QStringLiteral("mm/dd/yyyy"));

    // The patient as the patient-search component reads every patient, age and address included.
    if (!Module1.PatientSearch)
        throw db::Error(91, QStringLiteral("clsOutpatientSearch"), QStringLiteral("Object variable or With block variable not set"));
    // A reference to the component's own record, not a copy, so the values are copied out below
    // before another load can change them.
    Karbeno::clsPatientMaster& patient = Module1.PatientSearch->PatientMaster;
    // A visit whose patient cannot be loaded still counts as found; its patient fields stay empty.
    if (patient.LoadPatient(HospitalNumber_)) {
        LastName_ = patient.LastName;
        FirstName_ = patient.FirstName;
        MiddleName_ = patient.MiddleName;
        Sex_ = patient.Sex;
        BirthDate_ = formatted(patient.BirthDate, QStringLiteral("mm/dd/yyyy"));
        Age_ = patient.Age;
        HouseStreet_ = patient.address.HouseStreet;
        Barangay_ = patient.address.Barangay;
        Town_ = patient.address.Town;
        Province_ = patient.address.Province;
        CivilStatus_ = patient.CivilStatus.Description;
    }
    return true;
}
