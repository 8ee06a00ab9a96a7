#pragma once

#include <QString>

// One doctor of the doctors' master file, by doctor ID. Every property is empty until a search finds
// the doctor, and again after a search that finds none.
class clsCoDoctor {
public:
    // Reads the doctor of that ID (used as given) on the program's connection; a database error
    // reaches the caller.
    void Search(const QString& key);

    const QString& DoctorID() const { return doctorID_; }
    const QString& LastName() const { return lastName_; }
    const QString& FirstName() const { return firstName_; }
    const QString& MiddleName() const { return middleName_; }

private:
    QString doctorID_, lastName_, firstName_, middleName_;
};
