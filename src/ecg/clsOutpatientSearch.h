#pragma once

#include <QString>

// The out-patient look-up of the ECG windows: one out-patient visit with its patient and account, by
// the visit's ID number. The program holds one instance, Module1.OutpatientSearch.
class clsOutpatientSearch {
public:
    // Reads the visit of that ID number (used as given) on the program's connection, with its patient
    // from the patient-search component, and answers whether it exists. Every property is replaced:
    // empty when there is no such visit. A database error reaches the caller.
    bool ValidatePatient(const QString& idNum);

    const QString& IDNumber() const { return IDNumber_; }
    const QString& HospitalNumber() const { return HospitalNumber_; }
    const QString& LastName() const { return LastName_; }
    const QString& FirstName() const { return FirstName_; }
    const QString& MiddleName() const { return MiddleName_; }
    const QString& AccountNum() const { return AccountNum_; }
    const QString& Company() const { return Company_; }
    // Dates "mm/dd/yyyy" and times "hh:mm AM/PM"; empty when the visit has none (not discharged).
    const QString& AdmDate() const { return AdmDate_; }
    const QString& AdmTime() const { return AdmTime_; }
    const QString& DcrDate() const { return DcrDate_; }
    const QString& DcrTime() const { return DcrTime_; }
    const QString& BillingDate() const { return BillingDate_; }
    // "M" for a male patient.
    const QString& Sex() const { return Sex_; }
    const QString& BirthDate() const { return BirthDate_; }
    const QString& Age() const { return Age_; }
    const QString& HouseStreet() const { return HouseStreet_; }
    const QString& Barangay() const { return Barangay_; }
    const QString& Town() const { return Town_; }
    const QString& Province() const { return Province_; }
    const QString& CivilStatus() const { return CivilStatus_; }

private:
    QString IDNumber_, HospitalNumber_, LastName_, FirstName_, MiddleName_, AccountNum_, Company_, AdmDate_,
        AdmTime_, DcrDate_, DcrTime_, BillingDate_, Sex_, BirthDate_, Age_, HouseStreet_, Barangay_, Town_,
        Province_, CivilStatus_;
};
