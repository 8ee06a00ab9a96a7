#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class clsCoDoctor;
class clsOutpatientSearch;
namespace Karbeno {
class clsPatientSearch;
}

namespace ecg {

// What the request header of the ECG and Holter windows shows differently.
struct HeaderSettings {
    // The hospital- and ID-number boxes show the request's numbers whatever patient is found; otherwise
    // they show the numbers of the patient found (the admission's, the visit's, or the request's for a
    // cash patient) and stay empty when none is.
    bool RequestNumbersAlways = false;
    // A request that is not an in-patient's is an out-patient's when its hospital number is numeric;
    // with this set, only when its ID number (trimmed) does not begin with "T" either.
    bool OutpatientIdNotT = false;
    // The attending doctor's ID box shows the request's doctor (otherwise it stays empty until a doctor
    // is picked, and a first save would drop the doctor the name box shows).
    bool AttendingDoctorID = false;
};

// The electrocardiogram window's header and the Holter window's.
inline constexpr HeaderSettings ECGHeader{false, true, true};
inline constexpr HeaderSettings HolterHeader{true, false, true};

// Which look-up found the request's patient.
enum class PatientBranch { None, InPatient, OutPatient, CashPatient };

// The header of one request, box by box, and what the window keeps for its save and print.
struct RequestHeader {
    bool RequestFound = false; // the request number names a request
    PatientBranch Branch = PatientBranch::None;
    bool PatientFound = false; // the branch's look-up found the patient

    // "Patient's Information"
    QString LastName, FirstName, MiddleName, BirthDate, Age;
    QString Sex; // "Male" for the code "M", "Female" for any other (empty when no patient is found)
    // The patient's address, in parts (empty when no patient is found).
    QString HouseStreet, Barangay, Town, Province;

    // "Hospital Information"
    QString HospNum, IdNum, AdmDate, Room, RequestNum, TransDate;

    // The examination and the attending doctor ("First Last"; ID per the settings).
    QString ExamName, DoctorID, Doctor;
    // The request's date, for the result-date picker; invalid when the request has none.
    QDate ResultDate;

    // The request's values that the save and the print use.
    QString ItemID, PatientType, RequestHospNum, RequestIdNum;

    // The request already has a result (its status is exactly "Z").
    bool ViewingMode = false;
    // In viewing mode: the request's log-book row, the reading cardiologist ("First Last") among it.
    bool LogBookFound = false;
    QString CardiologistID, Reader;
    QDateTime LogResultDate;
    QString LogDoctorID;
};

// Fills the header of a request: the request, its patient by patient type (the admission through the
// patient-search component, the visit through the out-patient look-up, or the cash patient), the
// examination, the attending doctor, and in viewing mode the log book's cardiologist. The window's
// doctor look-up does the doctor searches. Nothing found is no error: its boxes stay empty. A database
// error reaches the caller.
RequestHeader FillRequestHeader(const QString& requestNum, const HeaderSettings& settings,
                                Karbeno::clsPatientSearch& patients, clsOutpatientSearch& outpatients,
                                clsCoDoctor& doctor);

// Names of a doctor as the windows show them: "First Last"; the reader "First M. Last"; the resident
// "F. Last".
QString DoctorName(const QString& first, const QString& last);
QString ReaderName(const QString& first, const QString& middle, const QString& last);
QString ResidentName(const QString& first, const QString& last);

} // namespace ecg
