#pragma once

#include <QString>

#include <vector>

namespace db {
class Connection;
}

// One row of the patient list, as the patient search procedure returns it.
struct PatientListRow {
    QString HospitalNum;   // "hospital #"
    QString AdmissionNum;  // "Admission #": the admission, or the out-patient visit (ends in "B")
    QString PatientName;   // "Patient Name"
    QString AdmissionDate; // "admission date", as the database gives it
    QString BillingDate;   // "Billing Date", as the database gives it
};

// The patient list's work, free of widgets.
namespace PatientSearch {

// Patient type of the chosen option: "I" in-patient, else "O" out-patient, else "C" cash patient;
// empty when none is chosen.
QString PatientTypeOf(bool inPatient, bool outPatient, bool cash);

// Runs Clinical_Area..spGeneric_GetPatient with the type and the three box texts exactly as typed;
// the rows come back in the procedure's order, a null as an empty text. A failure raises db::Error.
std::vector<PatientListRow> Search(db::Connection& conn, const QString& patientType, const QString& lastName,
                                   const QString& hospitalNum, const QString& admissionNum);

} // namespace PatientSearch
