// The departments' own files: the laboratory's and radiology's requests, and the heart station's
// ECG and Holter tables (in the connection's default database).
#include "demo/Generator.h"

#include <iterator>

namespace demo {

namespace {
// Picked by an index drawn below std::size, so entries can be added or removed here alone, as long
// as one remains.
const char* const kRhythms[] = {"NORMAL SINUS RHYTHM", "SINUS TACHYCARDIA", "SINUS BRADYCARDIA",
                                "ATRIAL FIBRILLATION"};
const char* const kEcgReadings[] = {"NORMAL ECG", "LEFT VENTRICULAR HYPERTROPHY", "NONSPECIFIC ST-T WAVE CHANGES",
                                    "LEFT AXIS DEVIATION", "INCOMPLETE RIGHT BUNDLE BRANCH BLOCK"};
} // namespace

DepartmentRows::DepartmentRows(Generator& g)
    : g_(g), labMaster_(g.table("Laboratory..tbLabMaster", "HospNum,IDNum,ItemID,Amount,UserID,PatientType,RoomID,"
                                                          "DoctorID,Stat,ChargeSlip,Quantity,TransDate")),
      radioRequests_(g.table("Radiology..tbRadioRequest", "ExamType,RevenueID,PatientType,HospNum,IDNum,ItemID,"
                                                          "Quantity,Amount,DoctorID,UserID,ChargeSlip,RoomID,"
                                                          "TransDate,RecordStatus")),
      ecgMaster_(g.table("tbECGMaster",
                         "RequestNum,HospNum,IdNum,RefNum,ResultStatus,ItemID,TransDate,PatientType,DoctorID")),
      ecgLog_(g.table("tbECGLogBook", "RequestNum,HospNum,IdNum,ItemID,TransDate,resultdate,PatientType,UserID,"
                                      "DoctorID,LogStatus,CardioID")),
      ecgReadings_(g.table("tbHrtECG", "RequestNum,atrial,ventric,pwave,pr_inter,qrs,st_seg,twave,qt_inter,interpret,"
                                       "Rhythm,BP,ResidentID,ExamTime,WT,QT,axis,TransitionalZone,Position,resultdate,"
                                       "diagnosis,CardioID")),
      holter_(g.table("tbECGHolterReport", "RequestNum,Height,Weight,BP,FinalReport,ExamTime")) {}

// Sorts a charge line by its revenue code: LB goes to the laboratory, the six imaging codes to
// radiology, and other codes leave no row, so callers need not filter. ExamType is 1 for CT, 2 for
// XR, 3 for US and 6 for WC; MI and MM get an empty one.
void DepartmentRows::request(const ChargeLine& l) {
    const Encounter& e = *l.e;
    const QString& rev = l.rev;
    if (rev == "LB")
        labMaster_.add({e.hospNum, e.idNum, l.item, l.amount, l.user, e.type(), e.room, l.doctor, s("N"), l.slip, l.qty,
                        ts(l.when)});
    else if (rev == "XR" || rev == "US" || rev == "CT" || rev == "WC" || rev == "MI" || rev == "MM")
        radioRequests_.add({s(rev == "CT"   ? "1"
                              : rev == "XR" ? "2"
                              : rev == "US" ? "3"
                              : rev == "WC" ? "6"
                                            : ""),
                            rev, e.type(), e.hospNum, e.idNum, l.item, l.qty, l.amount, l.doctor, l.user, l.slip,
                            e.room, ts(l.when), s("X")});
}

// Gives each charged 4001 or 4003 a master row. One that has been read also gets a log row and its
// findings, all tied together by the same request number.
void DepartmentRows::heartStation(const ChargeLine& l) {
    if (l.rev != "HS" || (l.item != "4001" && l.item != "4003"))
        return;
    Random& r = g_.r_;
    const Encounter& e = *l.e;
    // waitingEcg draws on the same counter, so charged and waiting requests cannot share a number.
    // A counter of 17 gives 260017.
    const QString ecg = QString::number(260000 + g_.nextEcg_++);
    // The reading is dated up to a day after the charge, so a younger charge stays unread to keep
    // that date out of the future.
    const bool read = l.when < g_.now_.addDays(-1) && r.percent(85);
    ecgMaster_.add({ecg, e.hospNum, e.idNum, l.slip, read ? db::Value(s("Z")) : db::Value(s("")), l.item, ts(l.when),
                    e.type(), e.doctor});
    if (!read)
        return;
    // Falls back to the doctors when there are no cardiologists, as there would be nobody to pick
    // from. The choice is kept so that log and findings name the same reader.
    const QString cardio = g_.cardiologists_.empty() ? r.pick(g_.doctors_) : r.pick(g_.cardiologists_);
    const QDateTime resulted = l.when.addSecs(r.between(3600, 86400));
    ecgLog_.add({ecg, e.hospNum, e.idNum, l.item, ts(l.when), ts(resulted), e.type(), s("1005"), e.doctor, s("A"),
                 cardio});
    // The check at the top let only two items through, so the other branch is always 4003.
    if (l.item == "4001") {
        // Used for both the atrial and the ventricular rate, so the two agree.
        const int rate = r.between(55, 110);
        // ExamTime is cut out of the timestamp text and relies on a ten-character date and one
        // separator before the time: 1900-01-01 17:00:00 gives 17:00.
        ecgReadings_.add({ecg,
                          QString::number(rate),
                          QString::number(rate),
                          s("0.08"),
                          s("0.16"),
                          s("0.08"),
                          s("ISOELECTRIC"),
                          s("UPRIGHT"),
                          s("0.40"),
                          s(kEcgReadings[r.index(std::size(kEcgReadings))]),
                          s(kRhythms[r.index(std::size(kRhythms))]),
                          QStringLiteral("%1/%2").arg(r.between(100, 160)).arg(r.between(60, 100)),
                          r.pick(g_.doctors_),
                          ts(resulted).mid(11, 5),
                          QString::number(r.between(45, 95)),
                          s("0.38"),
                          QStringLiteral("%1").arg(r.between(-30, 90)),
                          s("V3-V4"),
                          s("SUPINE"),
                          ts(resulted),
                          s("ESSENTIAL HYPERTENSION"),
                          cardio});
    } else {
        // The first pressure is drawn from 100 upwards and the second up to 100, so the first is
        // not below the second.
        holter_.add({ecg, QStringLiteral("%1").arg(r.between(145, 185)), QStringLiteral("%1").arg(r.between(45, 95)),
                     QStringLiteral("%1/%2").arg(r.between(100, 160)).arg(r.between(60, 100)),
                     s("PREDOMINANT SINUS RHYTHM. OCCASIONAL ISOLATED PVCS. NO PAUSES."), s("24 HOURS")});
    }
}

// Adds a request that has no charge slip and no result yet, hence the empty RefNum and
// ResultStatus. The time arrives as text and is stored as given, so it should have the form ts()
// produces.
void DepartmentRows::waitingEcg(const Encounter& e, const QString& item, const QString& asked) {
    ecgMaster_.add({QString::number(260000 + g_.nextEcg_++), e.hospNum, e.idNum, s(""), s(""), item, asked, s("I"),
                    e.doctor});
}

// Needed once after the last charge line and waiting request; rows still held in the six inserters
// are not written otherwise.
void DepartmentRows::flush() {
    for (auto* t : {&labMaster_, &radioRequests_, &ecgMaster_, &ecgLog_, &ecgReadings_, &holter_})
        t->flush();
}

} // namespace demo
