/*
 * Builds the request form's header for one ID number by one of two routes, chosen by
 * request_orders::IsOutPatientID: an admission is validated and refreshed, an out-patient visit is
 * opened and refreshed. Both read the search component's own objects through references, so the
 * component has to stay alive and on this patient while the fields are copied. When the lookup
 * fails, the header goes back as constructed, with Found false and its strings empty.
 */
#include "requests/PatientHeader.h"

#include "platform/components/clsPatientSearch.h"
#include "platform/text/Format.h"
#include "request_orders/RequestChecks.h"

namespace requests {

namespace {

// Leading spaces are kept; a string of nothing but white space comes back empty.
QString trimEnd(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

void takePatient(PatientHeader& h, const Karbeno::clsPatient& p) {
    h.LastName = trimEnd(p.LastName);
    h.FirstName = trimEnd(p.FirstName);
    h.MiddleName = trimEnd(p.MiddleName);
    h.Sex = p.Sex;
    h.Status = p.CivilStatus.Description;
    h.Dob = p.BirthDate.isValid() ? fmt::Format(p.BirthDate, QStringLiteral("mm/dd/yyyy")) : QString();
}

} // namespace

PatientHeader LoadPatientHeader(Karbeno::clsPatientSearch& search, const QString& idNum, const QString& hospNum) {
    PatientHeader h;
    if (!request_orders::IsOutPatientID(idNum)) {
        if (!search.ValidateAdmission(idNum))
            return h;
        Karbeno::clsAdmission& a = search.Admission;
        a.Refresh();
        h.Found = true;
        takePatient(h, a.Patient);
        h.Age = a.Age;
        h.Room = a.Room.RoomID;
        h.RoomClassID = a.Room.RoomClassID;
        h.DateAdmitted = a.AdmissionDate.isValid()
                             ? fmt::Format(a.AdmissionDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"))
                             : QString();
        h.AttendingDr = a.AttendingDoctor1.CompleteName;
        h.CompanyName = a.account.Company;
        // Failing to load the master record costs the address alone: Found stays true.
        if (search.PatientMaster.LoadPatient(hospNum))
            h.Address = search.PatientMaster.address.CompleteAddress;
        return h;
    }
    Karbeno::clsOutPatient& v = search.PatientClass.clsOutPatient;
    if (!v.OpenOutPatient(idNum, hospNum))
        return h;
    v.Refresh();
    h.Found = true;
    h.RoomClassID = QStringLiteral("A");
    // "OPD" stands when the patient record cannot be loaded. Found is then still true, but the
    // names, age and doctor stay empty.
    h.Room = QStringLiteral("OPD");
    if (v.Patient.LoadPatient(hospNum)) {
        takePatient(h, v.Patient);
        h.Age = v.Patient.Age;
        h.Room = QStringLiteral("ER/OPD");
        h.AttendingDr = v.Doctor1.CompleteName;
    }
    h.DateAdmitted = v.AdmissionDate.isValid() ? fmt::Format(v.AdmissionDate, QStringLiteral("mm/dd/yyyy")) : QString();
    return h;
}

} // namespace requests
