// Billing: the charge lines of the patients' bills, the cash assessments of out-patients who pay at
// the cashier, and credit memos.
#include "demo/Generator.h"

namespace demo {

namespace {
// Shared by the in-patient and the out-patient table. Both add calls in chargeLine give their
// values in this order, so a column added or moved here must be changed there too.
const char* const kBillColumns =
    "HospNum,IDNum,ItemID,Amount,Quantity,TransDate,RevenueID,RecordStatus,UserID,Description,PatientType,"
    "DRCR,RoomID,DoctorID,RefNum,RequestNum,CMCode";
} // namespace

BillingRows::BillingRows(Generator& g)
    : g_(g), dailyBill_(g.table("Billing..tbBillDailyBill", kBillColumns)),
      opdBill_(g.table("Billing..tbBillOPDailyOut", kBillColumns)),
      assessments_(g.table("Billing..tbCashAssessment",
                           "RefNum,HospNum,IdNum,PatientName,RevenueID,ItemID,Quantity,Amount,DepartmentID,UserID,"
                           "TransDate,requestdocid,DoctorName,SpecimenID,PackageID,ORNumber,RecordStatus,GCResultID,"
                           "RevokedBy,RevokeDate")),
      creditMemos_(g.table("Billing..tbCMAdvise", "CMNum,ORNumber,PatientName,RevenueID,ItemID,UnitPrice,Quantity,"
                                                  "Amount,UserID,TransDate,Status")) {}

// Writes one debit line to the in-patient or out-patient bill, chosen by the encounter, and now
// and then a credit that reverses it. An empty request number is stored as null.
void BillingRows::chargeLine(const ChargeLine& l) {
    const Encounter& e = *l.e;
    auto& bill = e.inPatient ? dailyBill_ : opdBill_;
    bill.add({e.hospNum, e.idNum, l.item, l.amount, l.qty, ts(l.when), l.rev, s("X"), l.user, l.description,
              e.type(), s("D"), e.room, l.doctor, l.slip, l.requestNum.isEmpty() ? db::Value() : db::Value(l.requestNum),
              db::Value()});
    if (g_.r_.percent(2)) { // cancelled later: a credit line against the slip
        // The reversal turns the sign of both amount and quantity, so the pair adds up to zero:
        // 250 for 1 is followed by -250 for -1. Its CMCode is CM and the revenue code, for example
        // CMLB.
        bill.add({e.hospNum, e.idNum, l.item, -l.amount, -l.qty, ts(g_.notAfterNow(l.when.addSecs(3600))), l.rev,
                  s("C"), l.user, l.description, e.type(), s("C"), e.room, l.doctor, l.slip, db::Value(),
                  s("CM") + l.rev});
        ++g_.summary_.chargeLines;
    }
}

// Writes one assessment of a few items that share a reference, time, user and payment state.
// In-patients get none, and an out-patient whose account is not his own hospital number gets one
// in about 3 of 100 cases.
void BillingRows::cashAssessments(const Encounter& e, const QString& patientName, ClinicalAreaRows& results) {
    Random& r = g_.r_;
    if (e.inPatient || !(e.account == e.hospNum || r.percent(3)))
        return;
    const QString ref = QStringLiteral("GC%1").arg(g_.nextAssessment_++);
    const QDateTime when = g_.notAfterNow(e.admitted.addSecs(600));
    // Past visits are always paid. Of the current ones about half are unpaid, and a fifth of those
    // are revoked, so roughly 10 in 100; a paid assessment is never revoked.
    const bool paid = !e.current || r.percent(50);
    const bool revoked = !paid && r.percent(20);
    const QString orNumber = paid ? QStringLiteral("OR%1").arg(1000000 + orNo_++) : QString();
    const QString user = s(r.percent(50) ? "1004" : "1009");
    const int n = r.between(1, 3);
    for (int q = 0; q < n; ++q) {
        // Walk-in patients pay at the cashier for examinations of these departments.
        const char* depts[] = {"LB", "XR", "US", "HS", "EC", "HC", "WC", "PA", "EY"};
        // The argument of index must equal the number of entries in depts, and each department
        // listed there needs items in itemsOf_.
        const QString rev = s(depts[r.index(9)]);
        const auto* it = r.pick(g_.itemsOf_.at(rev));
        const double amount = classRate(it->price, 0);
        db::Value result;
        // The random draw stands last, so it is made only when the other conditions hold. Moving
        // it would shift the random sequence for everything generated afterwards.
        if (paid && kResultDepartments.count(rev) != 0 && when < g_.now_.addDays(-1) && r.percent(80)) {
            const long long id = results.result(rev, s(it->code), ref, e, when, user);
            result = id;
            results.assessedResult(e, when, rev, s(it->code), ref, amount, user, id);
        }
        // A revoked line has RecordStatus 0 with RevokedBy and RevokeDate filled; otherwise the
        // status is 1 and both are null. ORNumber is null until paid.
        assessments_.add({ref,
                          e.hospNum,
                          e.idNum,
                          patientName,
                          rev,
                          s(it->code),
                          1,
                          amount,
                          s("GC"),
                          user,
                          ts(when),
                          e.doctor,
                          g_.doctorName(),
                          s(rev == "LB" ? "02" : ""),
                          s(""),
                          paid ? db::Value(orNumber) : db::Value(),
                          s(revoked ? "0" : "1"),
                          result,
                          revoked ? db::Value(user) : db::Value(),
                          revoked ? db::Value(ts(g_.notAfterNow(when.addSecs(1200)))) : db::Value()});
        // Only a paid line without a result can be returned. The quantity is 1, so unit price and
        // amount are the same value.
        if (paid && result.isNull() && r.percent(5)) // returned for a credit memo
            creditMemos_.add({QStringLiteral("OP%1").arg(g_.nextCreditMemo_++), orNumber, patientName, rev,
                              s(it->code), amount, 1, amount, user, ts(g_.notAfterNow(when.addSecs(5400))),
                              s(r.percent(70) ? "1" : "2")});
    }
}

void BillingRows::flush() {
    for (auto* t : {&dailyBill_, &opdBill_, &assessments_, &creditMemos_})
        t->flush();
}

} // namespace demo
