#pragma once

#include <QString>

// One cash patient of the patient master, by hospital number. Every property is empty until a search
// finds the patient, and again after a search that finds none.
class clsCashPatient {
public:
    // Reads the patient of that hospital number (used as given) on the program's connection; a
    // database error reaches the caller.
    void Search(const QString& key);

    const QString& HospNum() const { return hospNum_; }
    const QString& LastName() const { return lastName_; }
    const QString& FirstName() const { return firstName_; }
    const QString& MiddleName() const { return middleName_; }
    const QString& CivilStatus() const { return civilStatus_; }
    // "M" for a male patient.
    const QString& Sex() const { return sex_; }
    const QString& BirthDate() const { return birthDate_; }
    const QString& Age() const { return age_; }
    const QString& HouseStreet() const { return houseStreet_; }
    const QString& Barangay() const { return barangay_; }
    const QString& Town() const { return town_; }
    const QString& Province() const { return province_; }

private:
    QString hospNum_, lastName_, firstName_, middleName_, civilStatus_, sex_, birthDate_, age_, houseStreet_,
        barangay_, town_, province_;
};
