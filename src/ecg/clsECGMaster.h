#pragma once

#include <QString>

// One ECG or Holter request (tbECGMaster of the connection's default database), by request number.
// Every property is empty until a search finds the request, and again after a search that finds none.
class clsECGMaster {
public:
    // Reads the request of that number (used as given) on the program's connection; a database error
    // reaches the caller.
    void Search(const QString& key);

    const QString& RequestNum() const { return requestNum_; }
    const QString& HospNum() const { return hospNum_; }
    const QString& IdNum() const { return idNum_; }
    const QString& RefNum() const { return refNum_; }
    // "Z" once a result has been saved for the request.
    const QString& ResultStatus() const { return resultStatus_; }
    const QString& ItemID() const { return itemID_; }
    // "mm/dd/yyyy"; empty when the request has no date.
    const QString& TransDate() const { return transDate_; }
    // "I" for an in-patient; any other value is an out-patient or a cash patient.
    const QString& PatientType() const { return patientType_; }
    const QString& DoctorID() const { return doctorID_; }

private:
    QString requestNum_, hospNum_, idNum_, refNum_, resultStatus_, itemID_, transDate_, patientType_, doctorID_;
};
