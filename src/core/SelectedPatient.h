#pragma once

#include <QString>

// The patient the user works on: set by the main window's SetPatient, read by the work windows and
// handed by them to their widget-free partners.
struct SelectedPatient {
    QString HospNum;     // the patient's hospital number
    QString IdNum;       // the admission or out-patient visit number
    QString Name;        // the name as the caller gave it
    QString PatientType; // "I" in-patient, "O" out-patient, "C" cash patient

    // No patient is selected while the hospital number is empty.
    bool isSelected() const { return !HospNum.isEmpty(); }
    // An ID number ending in "B" is an out-patient visit, any other an admission.
    bool IsOutPatientVisit() const { return IdNum.endsWith(QLatin1Char('B')); }
};
