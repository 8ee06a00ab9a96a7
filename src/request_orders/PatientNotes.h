#pragma once

#include <QString>

namespace db {
class Connection;
}

// The patient's notes on the request form: the transplant and dialysis marks and the caption that
// tells of an executive package, a VIP, a senior citizen and an admission package.
namespace request_orders {

struct PatientNotes {
    bool Found = false;   // the admission or visit has further details
    QString TransplantID; // "0" when none is stored
    QString DialysisID;
    QString Caption;
};

// Reads the details of the admission or visit (the ID number as shown) and composes the caption.
PatientNotes LoadPatientNotes(db::Connection& conn, const QString& idNum);
// Stores the patient's marks (STATION..sp_Nurse_Update_OtherInfo, kind "I").
void SaveOtherInfo(db::Connection& conn, const QString& idNum, const QString& transplantID,
                   const QString& dialysisID);
// Whether the patient of the admission or visit is a senior citizen.
bool IsSeniorCitizen(db::Connection& conn, const QString& idNum);
// The package name of the admission ("I") or visit (any other type), empty when none.
QString GetAdmissionPackage(db::Connection& conn, const QString& idNum, const QString& patientType);

} // namespace request_orders
