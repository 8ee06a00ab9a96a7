/*
 * Reads admissions, out-patient visits and patient master records into plain fields that callers
 * then use directly. InitConnection has to come first: it hands one connection to each nested
 * object, and until then the loading methods return false. ValidateAdmission and the admission's
 * Refresh share one reader, which also loads the patient and the cash-basis flags; visits have a
 * reader of their own. Lookup tables are left-joined, so a missing room, company, doctor or
 * address does not hide the record itself.
 */
#include "platform/components/clsPatientSearch.h"

#include <QDate>

namespace Karbeno {

namespace {

// Builds "Last, First Middle" and leaves out the separator of an empty part: "Cruz", "Ana", "Lim"
// gives "Cruz, Ana Lim", and without the middle name "Cruz, Ana".
QString completeName(const db::Value& last, const db::Value& first, const db::Value& middle) {
    QString name = last.toString().trimmed();
    const QString f = first.toString().trimmed();
    const QString m = middle.toString().trimmed();
    if (!f.isEmpty())
        name += QStringLiteral(", ") + f;
    if (!m.isEmpty())
        name += QLatin1Char(' ') + m;
    return name;
}

// Whole years from the birth date to today.
QString ageOf(const QDateTime& birth) {
    if (!birth.isValid())
        return {};
    const QDate b = birth.date(), today = QDate::currentDate();
    int years = today.year() - b.year();
    // The year difference is one too many until the birthday has come: born 20 August 1990, on 5
    // August 2024 the difference of 34 becomes 33, and on 20 August it stays 34.
    if (today.month() < b.month() || (today.month() == b.month() && today.day() < b.day()))
        --years;
    return QString::number(years);
}

// Reads the patient of the hospital number into `p`, with the address.
bool loadPatient(db::Connection* conn, const QString& hospNum, clsPatient& p) {
    if (!conn)
        return false;
    db::Recordset rs = conn->open(
        "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, m.Age, s.CivilStatus, "
        "m.HouseStreet, m.Barangay, a.Town, a.Province "
        "FROM Patient_Data..tbMaster m "
        "LEFT JOIN Build_File..tbCoCivilStatus s ON s.CivilStatusID = m.CivilStatus "
        "LEFT JOIN Build_File..tbCoAddress a ON a.Zipcode = m.Zipcode "
        "WHERE m.HospNum = ?",
        {hospNum});
    if (rs.Eof())
        return false;
    p.HospitalNumber = rs.Fields("HospNum").toString();
    p.LastName = rs.Fields("LastName").toString();
    p.FirstName = rs.Fields("FirstName").toString();
    p.MiddleName = rs.Fields("MiddleName").toString();
    p.Sex = rs.Fields("Sex").toString();
    p.CivilStatus.Description = rs.Fields("CivilStatus").toString();
    p.BirthDate = rs.Fields("BirthDate").toDateTime();
    // The age is worked out from the birth date when there is one, so it is current on the day of
    // loading. The stored Age column is used only when the birth date is not valid.
    p.Age = p.BirthDate.isValid() ? ageOf(p.BirthDate) : rs.Fields("Age").toString();
    p.address.HouseStreet = rs.Fields("HouseStreet").toString();
    p.address.Barangay = rs.Fields("Barangay").toString();
    p.address.Town = rs.Fields("Town").toString();
    p.address.Province = rs.Fields("Province").toString();
    // Blank parts are skipped so that no doubled commas appear: "5 Main St", "", "Springfield", ""
    // gives "5 Main St, Springfield". Only the joined text is trimmed; the single fields keep what
    // the table holds.
    QStringList parts;
    for (const QString* part : {&p.address.HouseStreet, &p.address.Barangay, &p.address.Town, &p.address.Province})
        if (!part->trimmed().isEmpty())
            parts << part->trimmed();
    p.address.CompleteAddress = parts.join(QStringLiteral(", "));
    return true;
}

} // namespace

bool clsPatient::LoadPatient(const QString& hospNum) {
    return loadPatient(connection_, hospNum, *this);
}

bool clsAdmission::Refresh() {
    if (!connection_ || IDNumber.isEmpty())
        return false;
    // When the admission is gone only BillingDate is cleared. The other fields keep the values
    // last read, so callers must go by the returned value.
    if (!read(IDNumber)) {
        BillingDate = {};
        return false;
    }
    return true;
}

bool clsAdmission::read(const QString& idNum) {
    if (!connection_)
        return false;
    db::Recordset rs = connection_->open(
        "SELECT p.IdNum, p.HospNum, p.RoomID, p.AccountNum, p.AdmDate, p.DcrDate, p.BillingDate, p.AttendingDr1, "
        "r.RoomClassID, c.Company, d.LastName, d.FirstName, d.MiddleName "
        "FROM Patient_Data..tbPatient p "
        "LEFT JOIN Build_File..TbCoRoom r ON r.RoomID = p.RoomID "
        "LEFT JOIN Build_File..tbCoCompany c ON c.AccountNum = p.AccountNum "
        "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = p.AttendingDr1 "
        "WHERE p.IdNum = ?",
        {idNum});
    // This test stands before the first assignment, so an unknown ID number leaves the previous
    // admission whole.
    if (rs.Eof())
        return false;
    // When called from Refresh, idNum refers to this same member, so it changes with this
    // assignment; the query above has already used it.
    IDNumber = rs.Fields("IdNum").toString();
    HospitalNumber = rs.Fields("HospNum").toString();
    BillingDate = rs.Fields("BillingDate").toDateTime();
    AdmissionDate = rs.Fields("AdmDate").toDateTime();
    DischargeDate = rs.Fields("DcrDate").toDateTime();
    Room.RoomID = rs.Fields("RoomID").toString();
    Room.RoomClassID = rs.Fields("RoomClassID").toString();
    account.AccountNum = rs.Fields("AccountNum").toString();
    account.Company = rs.Fields("Company").toString();
    AttendingDoctor1.Code = rs.Fields("AttendingDr1").toString();
    AttendingDoctor1.CompleteName =
        completeName(rs.Fields("LastName"), rs.Fields("FirstName"), rs.Fields("MiddleName"));
    // Emptying the patient first keeps the previous patient's data from showing when the master
    // record is not found, since the result of loadPatient is not checked and the admission still
    // counts as read. It also clears the patient's connection, which must be set again for a later
    // LoadPatient to work.
    Patient = {};
    Patient.connection_ = connection_;
    loadPatient(connection_, HospitalNumber, Patient);
    Age = Patient.Age;

    // The departments whose charges the account no longer takes.
    OkeyLab = OkeyXray = OkeyUltra = OkeyPT = OkeyCT = OkeyRTS = OkeyAU = OkeyNU = OkeyHS = true;
    // The flags were all set back to true just before, because this object is reused for one
    // admission after another. Each cash-basis row can then only switch a department off.
    db::Recordset cash =
        connection_->open("SELECT RevenueID FROM Patient_Data..tbPatientCashBasis WHERE IdNum = ?", {IDNumber});
    for (; !cash.Eof(); cash.MoveNext()) {
        // Codes are compared trimmed and in upper case, so "lb " switches off OkeyLab. A code
        // outside this list gives a null pointer and is passed over.
        const QString d = cash.Fields("RevenueID").toString().trimmed().toUpper();
        bool* flag = d == "LB"   ? &OkeyLab
                     : d == "XR" ? &OkeyXray
                     : d == "US" ? &OkeyUltra
                     : d == "PT" ? &OkeyPT
                     : d == "CT" ? &OkeyCT
                     : d == "PA" ? &OkeyRTS
                     : d == "AU" ? &OkeyAU
                     : d == "NU" ? &OkeyNU
                     : d == "HS" ? &OkeyHS
                                 : nullptr;
        if (flag)
            *flag = false;
    }
    return true;
}

namespace {

// A null hospNum looks the visit up by ID number alone; otherwise both numbers must match. The
// query text and its parameters are chosen by the same test, so that the placeholders and values
// agree in number. Callers check the connection before calling.
bool readVisit(db::Connection* conn, clsOutPatient& v, const QString& idNum, const QString* hospNum) {
    db::Recordset rs = conn->open(
        hospNum ? QStringLiteral("SELECT o.IdNum, o.HospNum, o.AdmDate, o.BillingDate, o.DoctorID1, d.LastName, "
                                 "d.FirstName, d.MiddleName FROM Patient_Data..tbOutPatient o "
                                 "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                                 "WHERE o.IdNum = ? AND o.HospNum = ?")
                : QStringLiteral("SELECT o.IdNum, o.HospNum, o.AdmDate, o.BillingDate, o.DoctorID1, d.LastName, "
                                 "d.FirstName, d.MiddleName FROM Patient_Data..tbOutPatient o "
                                 "LEFT JOIN Build_File..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                                 "WHERE o.IdNum = ?"),
        hospNum ? db::Params{idNum, *hospNum} : db::Params{idNum});
    if (rs.Eof())
        return false;
    // Fields change only once a row was found. The visit's Patient is not loaded here; a caller
    // that needs it calls LoadPatient with the hospital number.
    v.IDNumber = idNum;
    v.HospitalNumber = rs.Fields("HospNum").toString();
    v.BillingDate = rs.Fields("BillingDate").toDateTime();
    v.AdmissionDate = rs.Fields("AdmDate").toDateTime();
    v.Doctor1.Code = rs.Fields("DoctorID1").toString();
    v.Doctor1.CompleteName = completeName(rs.Fields("LastName"), rs.Fields("FirstName"), rs.Fields("MiddleName"));
    return true;
}

} // namespace

bool clsOutPatient::OpenOutPatient(const QString& idNum, const QString& hospNum) {
    if (!connection_)
        return false;
    return readVisit(connection_, *this, idNum, &hospNum);
}

bool clsOutPatient::Refresh() {
    if (!connection_ || IDNumber.isEmpty())
        return false;
    // The hospital number is not checked again on a refresh. As with admissions, a visit that is
    // gone loses only its BillingDate.
    if (!readVisit(connection_, *this, IDNumber, nullptr)) {
        BillingDate = {};
        return false;
    }
    return true;
}

// Only the address of the connection is kept, so it must outlive this component. Each nested
// object has its own pointer, so one added later must be set here too, or its loads will return
// false. Calling this again moves them all to the new connection but leaves the data already read
// in place.
bool clsPatientSearch::InitConnection(db::Connection& connection, const QString& mtsServer) {
    connection_ = &connection;
    mtsServer_ = mtsServer;
    Admission.connection_ = connection_;
    Admission.Patient.connection_ = connection_;
    PatientClass.clsOutPatient.connection_ = connection_;
    PatientClass.clsOutPatient.Patient.connection_ = connection_;
    PatientMaster.connection_ = connection_;
    return true;
}

bool clsPatientSearch::ValidateAdmission(const QString& idNum) {
    return connection_ && Admission.read(idNum);
}

} // namespace Karbeno
