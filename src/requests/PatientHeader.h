#pragma once

#include <QString>

namespace Karbeno {
class clsPatientSearch;
}

namespace requests {

// The patient and hospital header of the request form, and the room class its prices go by.
struct PatientHeader {
    bool Found = false; // the admission (or out-patient visit) was found
    QString LastName, FirstName, MiddleName, Sex, Status, Dob, Age, Address;
    QString Room, DateAdmitted, AttendingDr, CompanyName;
    QString RoomClassID;
};

// Loads the admission (an ID number not ending in "B") or the out-patient visit of the hospital number
// through the patient-search component, which keeps it as its current one.
PatientHeader LoadPatientHeader(Karbeno::clsPatientSearch& search, const QString& idNum, const QString& hospNum);

} // namespace requests
