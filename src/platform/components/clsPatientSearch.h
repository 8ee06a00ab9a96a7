#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace Karbeno {

// One admission, as the component read it last.
class clsAdmission {
public:
    QString IDNumber;
    QString HospitalNumber;
    // Set when the account's billing has been closed; invalid (zero) while it is open.
    QDateTime BillingDate;

    // Reads the admission again from the database; false when it no longer exists.
    bool Refresh();

private:
    friend class clsPatientSearch;
    db::Connection* connection_ = nullptr;
};

// One out-patient visit (an ID number ending in "B"), as the component read it last.
class clsOutPatient {
public:
    QString IDNumber;
    QString HospitalNumber;
    QDateTime BillingDate;

    // Opens the visit of that ID number and hospital number; false when there is none.
    bool OpenOutPatient(const QString& idNum, const QString& hospNum);
    // Reads the opened visit again from the database; false when it no longer exists.
    bool Refresh();

private:
    friend class clsPatientSearch;
    db::Connection* connection_ = nullptr;
};

class clsPatientClass {
public:
    Karbeno::clsOutPatient clsOutPatient;
};

// The patient-search component: admissions and out-patient visits of a patient.
class clsPatientSearch {
public:
    // Works on the given connection from now on; true when it is usable. The server name is where
    // the hospital's other services run; the embedded database needs none.
    bool InitConnection(db::Connection& connection, const QString& mtsServer);
    bool connected() const { return connection_ != nullptr; }

    // Makes the admission of that ID number the current one; false when it does not exist.
    bool ValidateAdmission(const QString& idNum);

    clsAdmission Admission;
    clsPatientClass PatientClass;

private:
    db::Connection* connection_ = nullptr;
    QString mtsServer_;
};

} // namespace Karbeno
