#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace Karbeno {

// A patient's address: its parts as the master file holds them, and the parts that are not empty
// joined with ", ".
struct clsAddress {
    QString HouseStreet;
    QString Barangay;
    QString Town;
    QString Province;
    QString CompleteAddress;
};

// A patient as the master file holds it.
class clsPatient {
public:
    QString HospitalNumber;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    struct {
        QString Description;
    } CivilStatus;
    QDateTime BirthDate; // invalid (zero) when unknown
    QString Age;         // in years, as text; empty when the birth date is unknown
    clsAddress address;

    // Loads the patient of the hospital number; false when there is none.
    bool LoadPatient(const QString& hospNum);

private:
    friend class clsPatientSearch;
    friend class clsAdmission;
    friend class clsOutPatient;
    friend class clsPatientMaster;
    db::Connection* connection_ = nullptr;
};

// A doctor of an admission or visit.
struct clsDoctorRef {
    QString Code;
    QString CompleteName; // "Last, First Middle"
};

// The patient master of a hospital number.
class clsPatientMaster : public clsPatient {};

// One admission, as the component read it last.
class clsAdmission {
public:
    QString IDNumber;
    QString HospitalNumber;
    // Set when the account's billing has been closed; invalid (zero) while it is open.
    QDateTime BillingDate;
    clsPatient Patient;
    QString Age;
    struct {
        QString RoomID;
        QString RoomClassID;
    } Room;
    QDateTime AdmissionDate;
    QDateTime DischargeDate; // invalid (zero) while the patient is not discharged
    clsDoctorRef AttendingDoctor1;
    struct {
        QString AccountNum;
        QString Company;
    } account;
    // Whether the department's charges may go to the account (false: the account is on cash basis for
    // the department).
    bool OkeyLab = true, OkeyXray = true, OkeyUltra = true, OkeyPT = true, OkeyCT = true, OkeyRTS = true,
         OkeyAU = true, OkeyNU = true, OkeyHS = true;

    // Reads the admission again from the database; false when it no longer exists.
    bool Refresh();

private:
    friend class clsPatientSearch;
    // Reads the admission of that ID number with its room, account, doctor and patient; false, with
    // nothing changed, when there is none.
    bool read(const QString& idNum);
    db::Connection* connection_ = nullptr;
};

// One out-patient visit (an ID number ending in "B"), as the component read it last.
class clsOutPatient {
public:
    QString IDNumber;
    QString HospitalNumber;
    QDateTime BillingDate;
    QDateTime AdmissionDate;
    clsPatient Patient;
    clsDoctorRef Doctor1;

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

    // Makes the admission of that ID number the current one, read whole (room, dates, account, the
    // patient with the address); false when it does not exist.
    bool ValidateAdmission(const QString& idNum);

    clsAdmission Admission;
    clsPatientClass PatientClass;
    clsPatientMaster PatientMaster;

private:
    db::Connection* connection_ = nullptr;
    QString mtsServer_;
};

} // namespace Karbeno
