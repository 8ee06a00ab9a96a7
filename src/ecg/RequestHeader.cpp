/*
 * Builds the header of one request by a chain of look-ups keyed by values of the request row,
 * which is read first and ends the work when it is missing. The patient type, hospital number and
 * ID number choose one of three patient sources, and a small copying function for each source
 * brings its patient into the same header fields. Examination, attending doctor and, for a request
 * with a result, the log book follow. The out-patient and doctor look-ups belong to the caller and
 * keep the last record searched here.
 */
#include "ecg/RequestHeader.h"

#include "core/Module1.h"
#include "ecg/clsCashPatient.h"
#include "ecg/clsCoDoctor.h"
#include "ecg/clsECGExam.h"
#include "ecg/clsECGMaster.h"
#include "ecg/clsOutpatientSearch.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/text/Format.h"

namespace ecg {

namespace {

// Any code but "M" gives "Female", an empty one too, so this is called only after a look-up has
// found its patient; otherwise an unknown patient would show a sex.
QString sexText(const QString& code) {
    return code == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
}

// A missing date becomes an empty box, because an invalid value never reaches the formatter.
QString dateText(const QDateTime& d, const QString& pattern) {
    return d.isValid() ? fmt::Format(d, pattern) : QString();
}

void takeAdmission(RequestHeader& h, const Karbeno::clsAdmission& a) {
    const Karbeno::clsPatient& p = a.Patient;
    h.LastName = p.LastName;
    h.FirstName = p.FirstName;
    h.MiddleName = p.MiddleName;
    h.BirthDate = dateText(p.BirthDate, QStringLiteral("mm/dd/yyyy"));
    h.Age = p.Age;
    h.Sex = sexText(p.Sex);
    h.HouseStreet = p.address.HouseStreet;
    h.Barangay = p.address.Barangay;
    h.Town = p.address.Town;
    h.Province = p.address.Province;
    h.Room = a.Room.RoomID;
    // Only an admission shows the time of day as well; the other two patient kinds show a bare
    // date.
    h.AdmDate = dateText(a.AdmissionDate, QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM"));
}

// The visit's dates are already text, formatted by ValidatePatient, so they are copied as they
// stand.
void takeVisit(RequestHeader& h, const clsOutpatientSearch& v) {
    h.LastName = v.LastName();
    h.FirstName = v.FirstName();
    h.MiddleName = v.MiddleName();
    h.BirthDate = v.BirthDate();
    h.Age = v.Age();
    h.Sex = sexText(v.Sex());
    h.HouseStreet = v.HouseStreet();
    h.Barangay = v.Barangay();
    h.Town = v.Town();
    h.Province = v.Province();
    h.Room = QStringLiteral("OPD");
    h.AdmDate = v.AdmDate();
}

// Leaves the room and the admission date to the caller, which takes them from elsewhere than the
// patient.
void takeCashPatient(RequestHeader& h, const clsCashPatient& c) {
    h.LastName = c.LastName();
    h.FirstName = c.FirstName();
    h.MiddleName = c.MiddleName();
    h.BirthDate = c.BirthDate();
    h.Age = c.Age();
    h.Sex = sexText(c.Sex());
    h.HouseStreet = c.HouseStreet();
    h.Barangay = c.Barangay();
    h.Town = c.Town();
    h.Province = c.Province();
}

} // namespace

RequestHeader FillRequestHeader(const QString& requestNum, const HeaderSettings& settings,
                                Karbeno::clsPatientSearch& patients, clsOutpatientSearch& outpatients,
                                clsCoDoctor& doctor) {
    RequestHeader h;
    clsECGMaster request;
    request.Search(requestNum);
    // Search empties the object when there is no row, so an empty request number means not found.
    h.RequestFound = !request.RequestNum().isEmpty();
    if (!h.RequestFound)
        return h;
    h.ItemID = request.ItemID();
    h.PatientType = request.PatientType();
    // Kept apart from the boxes' numbers, which may be empty or come from the visit instead of the
    // request.
    h.RequestHospNum = request.HospNum();
    h.RequestIdNum = request.IdNum();
    h.RequestNum = request.RequestNum();
    h.TransDate = request.TransDate();
    // Read back from the "mm/dd/yyyy" text, so the picker gets the day without a time.
    h.ResultDate = fmt::parseDateTime(request.TransDate()).date();
    // Set before the patient look-up, so the numbers stay when no patient is found.
    if (settings.RequestNumbersAlways) {
        h.HospNum = request.HospNum();
        h.IdNum = request.IdNum();
    }

    if (request.PatientType() == QLatin1String("I")) {
        h.Branch = PatientBranch::InPatient;
        // The admission is read from the component only after it has confirmed the number.
        if (patients.ValidateAdmission(request.IdNum())) {
            h.PatientFound = true;
            takeAdmission(h, patients.Admission);
            if (!settings.RequestNumbersAlways) {
                h.HospNum = request.HospNum();
                h.IdNum = request.IdNum();
            }
        }
    } else if (fmt::IsNumeric(request.HospNum()) &&
               !(settings.OutpatientIdNotT && request.IdNum().trimmed().startsWith(QLatin1Char('T')))) {
        // With ECGHeader, hospital number "1234" and ID number " T55" fall through to the cash
        // patient, since the trimmed ID begins with "T"; with HolterHeader the same request comes
        // here. The test is case-sensitive, so "t55" counts as an out-patient's.
        h.Branch = PatientBranch::OutPatient;
        if (outpatients.ValidatePatient(request.IdNum())) {
            h.PatientFound = true;
            takeVisit(h, outpatients);
            if (!settings.RequestNumbersAlways) {
                // These are the numbers stored with the visit, not the request's.
                h.HospNum = outpatients.HospitalNumber();
                h.IdNum = outpatients.IDNumber();
            }
        }
    } else {
        h.Branch = PatientBranch::CashPatient;
        clsCashPatient cash;
        // A cash patient is found by hospital number, where the other two branches search by ID
        // number.
        cash.Search(request.HospNum());
        h.PatientFound = !cash.HospNum().isEmpty();
        if (h.PatientFound)
            takeCashPatient(h, cash);
        // Room and date do not depend on the patient record, so they are filled even when the
        // search found none.
        h.Room = QStringLiteral("OPD");
        h.AdmDate = request.TransDate();
        if (!settings.RequestNumbersAlways) {
            h.HospNum = request.HospNum();
            h.IdNum = request.IdNum();
        }
    }

    clsECGExam exam;
    exam.Search(request.ItemID());
    h.ExamName = exam.Exam();

    // The same look-up object serves the cardiologist below, so the attending doctor's name must
    // be copied out before that second search replaces it.
    doctor.Search(request.DoctorID());
    h.Doctor = DoctorName(doctor.FirstName(), doctor.LastName());
    if (settings.AttendingDoctorID)
        h.DoctorID = request.DoctorID();

    h.ViewingMode = request.ResultStatus() == QLatin1String("Z");
    if (h.ViewingMode) {
        const db::Recordset log =
            Module1.connection().open("SELECT * FROM tbECGLogBook WHERE RequestNum = ?", {requestNum});
        // Only the first row is used if the request has several.
        if (!log.Eof()) {
            h.LogBookFound = true;
            h.CardiologistID = log.Fields("CardioID").toString();
            h.LogResultDate = log.Fields("resultdate").toDateTime();
            h.LogDoctorID = log.Fields("DoctorID").toString();
            doctor.Search(h.CardiologistID);
            h.Reader = DoctorName(doctor.FirstName(), doctor.LastName());
        }
    }
    return h;
}

// Two empty parts give an empty name, not a lone space.
QString DoctorName(const QString& first, const QString& last) {
    if (first.isEmpty() && last.isEmpty())
        return {};
    return first + QLatin1Char(' ') + last;
}

// "Ana", "Maria", "Cruz" gives "Ana M. Cruz"; without a middle name it gives "Ana Cruz", with no
// stray initial or point.
QString ReaderName(const QString& first, const QString& middle, const QString& last) {
    if (first.isEmpty() && middle.isEmpty() && last.isEmpty())
        return {};
    QString name = first + QLatin1Char(' ');
    if (!middle.isEmpty())
        name += middle.left(1) + QStringLiteral(". ");
    return name + last;
}

QString ResidentName(const QString& first, const QString& last) {
    if (first.isEmpty() && last.isEmpty())
        return {};
    return first.left(1) + QStringLiteral(". ") + last;
}

} // namespace ecg
