// STATION: the wards' requests (the communication file and the nurses' log-book), discharge notices
// and the departments' clearances.
#include "demo/Generator.h"

#include <cmath>
#include <iterator>

namespace demo {

namespace {
// What the ward asks for.
const char* const kRequestDepartments[] = {"LB", "LB", "LB", "XR", "US", "HS", "PT",
                                           "PA", "HC", "EC", "EY", "NE", "PH", "CS"};
} // namespace

// Each row added below is a plain list matched to these columns by position, so a column added,
// dropped or moved here needs the same change in the add calls on that table.
StationRows::StationRows(Generator& g)
    : g_(g), communication_(g.table("STATION..tbNurseCommunicationFile",
                                    "RequestNum,IDNum,HospNum,RevenueID,ItemID,Description,Quantity,Amount,"
                                    "RequestDate,RecordStatus,UserID,StationID,PatientType,DoctorID,ReferenceNum,"
                                    "RequestingDept,Stat,ProcessDate,RevokedBy,RevokeDate")),
      logbook_(g.table("STATION..TbNurseLogbook",
                       "RequestNum,HospNum,idnum,PatientType,itemid,Amount,Quantity,Dosage,SectionID,"
                       "RequestDate,RevenueID,DoctorID,UserID,Remarks,Description,RequestingDept,Stat,Mark,"
                       "SpecimenID,TransplantID,DialysisID,MorningPickUp,RequestDoctorName,PortableMachine,"
                       "Reason,Spare1,Spare2,recordstatus,ReferenceNum,ProcessDate,ResultDate,ProcessBy")),
      notices_(g.table("STATION..TBNURSEDISCHARGENOTICE",
                       "IDNUM,HospNum,RoomID,NoticeDate,OrderedDate,DischargeNurse,Remarks,UserID,RECORDSTATUS")),
      clearances_(g.table("STATION..tbNurseDepartmentClearance", "IDNum,RevenueID,ClearDate,ClearRemarks,UserID")) {}

// Writes the log-book row for both closedRequest and pendingRequests. The db::Value arguments let
// a caller leave the status, slip, processing time or processor empty; ResultDate stays empty for
// both.
void StationRows::logbook(const QString& requestNum, const Encounter& e, const QString& type, const QString& item,
                          double amount, int qty, const QString& section, const QString& asked, const QString& rev,
                          const QString& doctor, const QString& nurse, const QString& description,
                          const QString& stat, const QString& specimen, const db::Value& status,
                          const db::Value& slip, const db::Value& processed, const db::Value& processBy) {
    // HospNum comes before the encounter's number and Amount before Quantity here, the reverse of
    // the communication file, so a list copied from one table to the other would mix them up.
    logbook_.add({requestNum,
                  e.hospNum,
                  e.idNum,
                  type,
                  item,
                  amount,
                  qty,
                  s(" "),
                  section,
                  asked,
                  rev,
                  doctor,
                  nurse,
                  s(""),
                  description,
                  s("GC"),
                  stat,
                  s("0"),
                  specimen,
                  s("0"),
                  s("0"),
                  0,
                  g_.doctorName(),
                  0,
                  s(""),
                  s(""),
                  s(""),
                  status,
                  slip,
                  processed,
                  db::Value(),
                  processBy});
}

// Writes the ward's side of a line already charged: one row in each request table under the same
// number, which is returned to the caller. The request is dated 10 minutes to 2 hours before the
// charge, so a line charged at 14:00 was asked for between 12:00 and 13:50.
QString StationRows::closedRequest(const ChargeLine& l) {
    Random& r = g_.r_;
    const Encounter& e = *l.e;
    // pendingRequests takes its numbers from the same counter, so the two kinds of request do not
    // share a number.
    const QString requestNum = QString::number(g_.nextRequest_++);
    const QString nurse = r.pick(g_.nurses_);
    const QString asked = ts(l.when.addSecs(-r.between(600, 7200)));
    // The slip is the reference and the charge time the process time. The two empty values at the
    // end are RevokedBy and RevokeDate.
    communication_.add({requestNum, e.idNum, e.hospNum, l.rev, l.item, l.description, l.qty, l.amount, asked, s("X"),
                        nurse, g_.stationOf(e.room), e.type(), l.doctor, l.slip, s("GC"), s("N"), ts(l.when),
                        db::Value(), db::Value()});
    logbook(requestNum, e, e.type(), l.item, l.amount, l.qty, s(" "), asked, l.rev, l.doctor, nurse, l.description,
            s("N"), s(""), s("X"), l.slip, ts(l.when), l.user);
    return requestNum;
}

// Adds one to three open requests for an inpatient. Unlike those of closedRequest they have no
// slip and no processing time, since nothing has been charged for them.
void StationRows::pendingRequests(const Encounter& e, DepartmentRows& departments) {
    Random& r = g_.r_;
    const int n = r.between(1, 3);
    for (int q = 0; q < n; ++q) {
        // The list's repeats are its weights: LB holds 3 of the 14 places and comes up about 21 %
        // of the time, the others about 7 % each.
        const QString rev = s(kRequestDepartments[r.index(std::size(kRequestDepartments))]);
        QString item, description;
        double amount = 0;
        int qty = 1;
        QString section = s(" ");
        if (rev == "PH" || rev == "CS") {
            // pick reads an element without checking the size, so the stock list of the department
            // must not be empty; the same holds for the item lists below.
            const auto* m = r.pick(g_.stockOf_.at(rev));
            item = s(m->code);
            description = s(m->name);
            qty = r.between(1, 10);
            // The unit price with 15 % added is rounded to the cent before it is multiplied. A
            // price of 10.25 gives 1178.75, rounded to 1179, so 11.79 each and 35.37 for three;
            // rounding at the end would give 35.36.
            amount = std::round(m->priceOut * 115.0) / 100.0 * qty;
        } else {
            const auto* it = r.pick(g_.itemsOf_.at(rev));
            item = s(it->code);
            description = s(it->description);
            amount = classRate(it->price, e.cls);
            if (rev == "LB")
                section = s(it->extra);
        }
        const QString requestNum = QString::number(g_.nextRequest_++);
        const QString nurse = r.pick(g_.nurses_);
        const QString asked = ts(g_.now_.addSecs(-r.between(300, 2 * 86400)));
        const bool revoked = r.percent(5);
        const QString stat = s(r.percent(15) ? "Y" : "N");
        // A revoked request names the asking nurse as its revoker and the asking time as its
        // revoke time; otherwise both stay empty.
        communication_.add({requestNum,
                            e.idNum,
                            e.hospNum,
                            rev,
                            item,
                            description,
                            qty,
                            amount,
                            asked,
                            revoked ? db::Value(s("R")) : db::Value(s("")),
                            nurse,
                            g_.stationOf(e.room),
                            s("I"),
                            e.doctor,
                            db::Value(),
                            s("GC"),
                            stat,
                            db::Value(),
                            revoked ? db::Value(nurse) : db::Value(),
                            revoked ? db::Value(asked) : db::Value()});
        logbook(requestNum, e, s("I"), item, amount, qty, section, asked, rev, e.doctor, nurse, description, stat,
                s(rev == "LB" ? "01" : ""), revoked ? db::Value(s("R")) : db::Value(s("")), db::Value(),
                db::Value(), db::Value());
        if (rev == "HS" && item == "4001")
            departments.waitingEcg(e, item, asked);
    }
}

// The order is 1 to 24 hours old and the notice follows it by 30 minutes, so the notice time is
// always in the past.
void StationRows::dischargeNotice(const Encounter& e, const std::vector<QString>& charged) {
    Random& r = g_.r_;
    const QString nurse = r.pick(g_.nurses_);
    const QDateTime ordered = g_.now_.addSecs(-r.between(3600, 86400));
    notices_.add({e.idNum, e.hospNum, e.room, ts(ordered.addSecs(1800)), ts(ordered), nurse,
                  s("MAY GO HOME. FOLLOW-UP AFTER ONE WEEK."), nurse, s(r.percent(70) ? "F" : "P")});
    // About 40 % of the charged departments get a clearance, 1 to 2 hours after the order. An
    // order one hour old could put that up to an hour ahead of now, which is why the time goes
    // through notAfterNow.
    for (const QString& rev : charged)
        if (r.percent(40))
            clearances_.add({e.idNum, rev, ts(g_.notAfterNow(ordered.addSecs(r.between(3600, 7200)))),
                             s("NO PENDING CHARGES."), s("1007")});
}

void StationRows::flush() {
    // The list holds addresses because a list of the tables themselves would copy them.
    for (auto* t : {&communication_, &logbook_, &notices_, &clearances_})
        t->flush();
}

} // namespace demo
