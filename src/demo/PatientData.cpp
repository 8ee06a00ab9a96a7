// Patient_Data: the hospital record, the patients, their admissions and out-patient visits.
#include "demo/Generator.h"

namespace demo {

// A single row, inserted directly with bound parameters; the eight values must stay in the order
// of the column list.
void Generator::hospitalRecord() {
    c_.execute(s("INSERT INTO Patient_Data..tbHospitalInfo (Company, Address1, isHmoRate, ClientName, "
                 "MTSServerName, ByGeneric, OPDPassword, TIN) VALUES (?,?,?,?,?,?,?,?)"),
               db::Params{s("SAN LORENZO GENERAL HOSPITAL"), s("1250 RIZAL AVENUE, STA. CRUZ, MANILA"), 1,
                          s("SLGH"), s(""), 0, s("SUPERVISOR"), s("000-123-456-000")});
}

// The values in each add() call below must follow the order of the columns named here. The surname
// weights have one entry per last name, so a weighted draw is a valid index into data::lastNames.
PatientDataRows::PatientDataRows(Generator& g)
    : g_(g), surnames_(Random::surnameWeights(data::lastNames.size())),
      master_(g.table("Patient_Data..tbMaster", "HospNum,LastName,FirstName,MiddleName,BirthDate,Sex,Age,"
                                                "CivilStatus,HouseStreet,Barangay,Zipcode,SeniorCitizenID")),
      admissions_(g.table("Patient_Data..tbPatient",
                          "IdNum,HospNum,RoomID,AccountNum,AdmDate,DcrDate,BillingDate,AttendingDr1,LateCharges")),
      visits_(g.table("Patient_Data..tbOutPatient", "IdNum,HospNum,ERNum,AccountNum,AdmDate,DcrDate,BillingDate,"
                                                    "DoctorID1,LateCharges,PackageID")),
      details_(g.table("Patient_Data..tbPatient2",
                       "IdNum,PatientsMed,transplantID,dialysisID,PackageId,VIP,isSpecial,PHICMember")) {}

QString PatientDataRows::patient(const QString& hospNum) {
    Random& r = g_.r_;
    const QDate today = g_.o_.today;
    const bool male = r.percent(48);
    // Surname and middle name both come from the weighted last names, so common names turn up more
    // often, as in a real patient list.
    const QString last = s(data::lastNames[r.weighted(surnames_)]);
    const QString first = s(male ? r.pick(data::maleFirstNames) : r.pick(data::femaleFirstNames));
    const QString middle = s(data::lastNames[r.weighted(surnames_)]);
    // About 15 percent are children of up to 12 years; the others are between 13 and 92.
    const int age = r.percent(15) ? r.between(0, 12) : r.between(13, 92);
    // Going back at most 364 days beyond the full years keeps the next birthday in the future, so
    // the stored age and birth date agree today. A patient of 30 was born between 30 years and 30
    // years and 364 days ago.
    const QDate birth = today.addYears(-age).addDays(-r.between(0, 364));
    const auto& place = r.pick(data::places);
    // Each percentage applies only to those whom the earlier cases left over. From 20 to 70 years
    // this gives 60 percent M, 38 percent S and 2 percent X; above 70, 40 percent are W first and
    // the rest is split in the same proportions.
    const QString civil = age < 20                    ? s("S")
                          : age > 70 && r.percent(40) ? s("W")
                          : r.percent(60)             ? s("M")
                          : r.percent(95)             ? s("S")
                                                      : s("X");
    // Patients of 60 and over get a senior citizen number; for younger ones the column is null.
    master_.add({hospNum, last, first, middle, dateOnly(birth), s(male ? "M" : "F"), QString::number(age), civil,
                 QStringLiteral("%1 %2").arg(r.between(1, 999)).arg(s(r.pick(data::streets))),
                 s(r.pick(data::barangays)), s(place.zipcode),
                 age >= 60 ? db::Value(QStringLiteral("SC-%1").arg(r.between(100000, 999999))) : db::Value()});
    ++g_.summary_.patients;
    return last + ", " + first + " " + middle;
}

// Returns the admissions first and then the visits, not sorted by date. The number counters belong
// to the object and run on from patient to patient, so one PatientDataRows must serve the whole
// run to keep the numbers unique.
std::vector<Encounter> PatientDataRows::encounters(const QString& hospNum) {
    Random& r = g_.r_;
    std::vector<Encounter> encounters;
    // About 19 percent of the patients have one admission and 6 percent have two. Those with none
    // get at least one visit, so the list is never empty.
    const int nAdmissions = r.percent(25) ? (r.percent(25) ? 2 : 1) : 0;
    const int nVisits = nAdmissions == 0 ? r.between(1, 2) : r.between(0, 1);
    for (int a = 0; a < nAdmissions; ++a) {
        Encounter e;
        e.idNum = QString::number(100001 + admissionNo_++);
        e.hospNum = hospNum;
        e.inPatient = true;
        // Only the last admission can still be open, so a patient is never in two rooms at once.
        e.current = a == nAdmissions - 1 && r.percent(15);
        // A past admission began at least 12 days ago and lasts at most 10, so even the longest
        // stay ends two days before today. Raising the stay without the 12 could put discharges in
        // the future.
        e.admitted = e.current ? g_.daysAgo(r.between(0, 10), 0, 23) : g_.daysAgo(r.between(12, 730), 0, 23);
        if (!e.current)
            e.discharged = QDateTime(e.admitted.date().addDays(r.between(1, 10)),
                                     QTime(r.between(9, 17), r.between(0, 59)), Qt::UTC);
        // icuRooms_ and wardRooms_ hold positions in rooms_, not rooms. Both must have entries by
        // now, which is why the rooms are written before the patients.
        const auto& room = g_.rooms_[r.percent(10) ? g_.icuRooms_[r.index(g_.icuRooms_.size())]
                                                   : g_.wardRooms_[r.index(g_.wardRooms_.size())]];
        e.room = room.id;
        e.cls = room.cls;
        // The second draw happens only when the first fails: 35 percent have an account from
        // accounts_, about 5 percent (8 of the remaining 65) their own hospital number, and the
        // rest an empty text.
        e.account = r.percent(35) ? r.pick(g_.accounts_) : r.percent(8) ? hospNum : s("");
        e.doctor = r.pick(g_.doctors_);
        encounters.push_back(e);
        // While the patient is still in, discharge and billing dates are null. Otherwise billing
        // is dated one hour before the discharge, and about 3 percent are marked for late charges.
        admissions_.add({e.idNum, hospNum, e.room, e.account, ts(e.admitted),
                         e.current ? db::Value() : db::Value(ts(e.discharged)),
                         e.current ? db::Value() : db::Value(ts(e.discharged.addSecs(-3600))), e.doctor,
                         s(!e.current && r.percent(3) ? "1" : "0")});
        ++g_.summary_.admissions;
    }
    for (int v = 0; v < nVisits; ++v) {
        Encounter e;
        // Visits count from 100001 as admissions do; the B at the end keeps 100001B apart from
        // admission 100001.
        e.idNum = QStringLiteral("%1B").arg(100001 + visitNo_++);
        e.hospNum = hospNum;
        e.inPatient = false;
        // A visit of today is open and has no discharge. An earlier one starts before 17:00 and
        // lasts at most five hours, so it ends on the same day.
        const int days = r.percent(5) ? 0 : r.between(1, 730);
        e.current = days == 0;
        e.admitted = g_.daysAgo(days, 7, 16);
        if (!e.current)
            e.discharged = e.admitted.addSecs(r.between(1, 5) * 3600);
        // The 6 is the position of G in kClasses and selects the factor 1.05 in classRate.
        e.cls = r.percent(10) ? 6 : 0; // out-patients pay class A, or the assessment rate G
        e.account = r.percent(30)  ? r.pick(g_.accounts_)
                    : r.percent(3) ? hospNum
                                   : s(""); // a few pay cash
        e.doctor = r.pick(g_.doctors_);
        const bool er = r.percent(15);
        encounters.push_back(e);
        // The emergency number is drawn from its counter only for emergency visits, so those
        // numbers have no gaps; other visits store an empty text.
        visits_.add({e.idNum, hospNum, er ? db::Value(QString::number(50001 + erNo_++)) : db::Value(s("")),
                     e.account, ts(e.admitted), e.current ? db::Value() : db::Value(ts(e.discharged)),
                     e.current ? db::Value() : db::Value(ts(e.discharged)), e.doctor,
                     s(!e.current && r.percent(2) ? "1" : "0"),
                     r.percent(3) ? db::Value(r.pick(g_.packageIds_)) : db::Value(s(""))});
        ++g_.summary_.visits;
    }
    // Every encounter gets one details row, whichever table it went to. The nested draws for
    // isSpecial give about 95 percent "0", 4 percent "1" and 1 percent "9".
    for (const Encounter& e : encounters)
        details_.add({e.idNum, r.percent(5) ? 1 : 0, s("0"), s(r.percent(2) ? "1" : "0"),
                      r.percent(3) ? db::Value(r.pick(g_.packageIds_)) : db::Value(), r.percent(1) ? 1 : 0,
                      s(r.percent(95)   ? "0"
                        : r.percent(80) ? "1"
                                        : "9"),
                      r.percent(e.inPatient ? 60 : 20) ? 1 : 0});
    return encounters;
}

void PatientDataRows::flush() {
    for (auto* t : {&master_, &admissions_, &visits_, &details_})
        t->flush();
}

} // namespace demo
