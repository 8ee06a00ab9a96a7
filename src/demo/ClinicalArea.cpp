// Clinical_Area: the module's settings and switches, result templates and counters, and what the
// patients leave in the module's files: charge records, department requests, results, remarks and
// audit lines.
#include "demo/Generator.h"

namespace demo {

void Generator::switches() {
    c_.execute(s("INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, "
                 "IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR) VALUES (?,?,?,?,?)"),
               db::Params{1, 1, 0, 1, 0});
    // The 23 values bind by position: ten switches, ten rates, two times and a counter. STATRATE
    // is thus 30 and WeekendRate 10; a column put in the middle needs its value at the same place
    // in the list.
    c_.execute(
        s("INSERT INTO Clinical_Area..tbGenericModuleSettings (AllowSingleRevenue, "
          "IsAllowShowLabSpecimen, IsAllowShowDiscount, isAllowNewStatRate, IsAllowHMORate, "
          "IsAllowAssessmentRateG, AllowHmoSocializedPricing, isAllowHolidayRate, "
          "isAllowAfterFivePMRate, isAllowWeekendRate, STATRATE, HolidayRate, AfterFivePmRate, "
          "WeekendRate, MaxMarkupRate, StatAndAfterFivePmRate, StatAndWeekendRate, HolidayAndWeekend, "
          "HolidayAndAfterFivePmRate, WeekendAfterFive, dtWeekendStartMarkup, dtWeekendEndMarkup, "
          "NurseRequestCtr) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        db::Params{0,
                   1,
                   0,
                   1,
                   1,
                   0,
                   0,
                   1,
                   1,
                   1,
                   30,
                   20,
                   15,
                   10,
                   50,
                   40,
                   35,
                   25,
                   30,
                   20,
                   s("1900-01-01 17:00:00"),
                   s("1900-01-01 08:00:00"),
                   1});
    auto generic = table("Clinical_Area..tblGenericSettings", "ID,Description,Status");
    generic.add({s("1"), s("PRINT CHARGE SLIP AFTER SAVE"), 1});
    generic.add({s("2"), s("CASH CREDIT MEMO ALLOWED"), 1});
    generic.add({s("3"), s("PERSONAL ACCOUNT CHARGING"), 0});
    generic.flush();
}

// Writes the result formats and remembers their numbers in formats_, which result() draws from. It
// must therefore run before the first template result is made.
void Generator::templates() {
    auto t = table("Clinical_Area..tbGenericResultFormats",
                   "FormatID,Interpretation,Description,RevenueID,ExamID,Status");
    // Numbers run on across departments: the first one gets 2, 3 and 4, the next 5, 6 and 7.
    int next = 2;
    for (const QString& rev : kResultDepartments) {
        // These two get no entry in formats_, so resultKindOf must not answer Template for them:
        // result() looks the department up with at(), which throws when it is absent.
        if (rev == QLatin1String("MG") || rev == QLatin1String("EG"))
            continue;
        const char* titles[] = {"STANDARD REPORT", "NORMAL FINDINGS", "DETAILED REPORT"};
        for (const char* title : titles) {
            const QString body =
                QStringLiteral(
                    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\qc {\\b %1 - %2}\\par\\pard\\par "
                    "FINDINGS:\\par ______________________________\\par\\par IMPRESSION:\\par "
                    "______________________________\\par}")
                    .arg(rev, s(title));
            t.add({next, body, rev + " " + s(title), rev, db::Value(), db::Value()});
            formats_[rev].push_back(next);
            ++next;
        }
    }
    t.flush();
    // Exams with a template of their own.
    auto assigned =
        table("Clinical_Area..tbGenericAssignedFormats", "ExamID,FormatID,Status,RevenueID,UserID");
    for (const auto& [rev, ids] : formats_) {
        int n = 0;
        // The counter moves only when the revenue matches, because && stops earlier otherwise. So
        // the first two items of each department are assigned, both to its first format, the
        // STANDARD REPORT.
        for (const auto& it : data::items)
            if (s(it.revenue) == rev && n++ < 2)
                assigned.add({s(it.code), ids.front(), 1, rev, s("1001")});
    }
    assigned.flush();
}

// Stores the running numbers as they stand at the call, so it belongs after the rows that use them
// up. Called earlier, it would store numbers that departmentRequest still hands out afterwards.
void Generator::counters() {
    c_.execute(s("INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (?)"),
               db::Params{nextSlip_});
    c_.execute(
        s("INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES (?, ?, ?)"),
        db::Params{s("GC"), 1, 1});
    // A department without a counter so far gets a default one here, since operator[] inserts the
    // missing entry.
    c_.execute(s("INSERT INTO Clinical_Area..tbEndoSlip (requestnum) VALUES (?)"),
               db::Params{deptRequestNo_[s("EY")]});
    c_.execute(s("INSERT INTO Clinical_Area..tbPulmoSlip (RequestNum) VALUES (?)"),
               db::Params{deptRequestNo_[s("PA")]});
    c_.execute(s("INSERT INTO Clinical_Area..TbearCareChargeSlip (ChargeSlip) VALUES (?)"),
               db::Params{deptRequestNo_[s("HC")]});
    c_.execute(s("INSERT INTO Clinical_Area..tbEMGChargeSlip (ChargeSlip) VALUES (?)"), db::Params{1});
    c_.execute(s("INSERT INTO Clinical_Area..tbEyeCareChargeSlip (ChargeSlip) VALUES (?)"),
               db::Params{deptRequestNo_[s("EC")]});
    c_.execute(s("INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (?)"), db::Params{1});
    c_.execute(s("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (?)"), db::Params{nextRequest_});
    c_.execute(s("INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (?, ?)"),
               db::Params{nextAssessment_, nextCreditMemo_});
}


// Opens one inserter per table; the column lists here fix the order of the values in the add calls
// below, and two swapped values would land in each other's columns. now_ must already be set in
// the generator, because recent_, the start of the audit trail, is counted back from it.
ClinicalAreaRows::ClinicalAreaRows(Generator& g)
    : g_(g), recent_(g.now_.addDays(-30)),
      generic_(g.table("Clinical_Area..tbGenericMaster",
                       "HospNum,IdNum,TransDate,RevenueID,ItemID,Quantity,RefNum,Amount,UserID,RoomID,"
                       "DoctorID,PatientType,RequestNum,ResultID,RecordStatus")),
      templateResults_(g.table("Clinical_Area..tbGenericResults",
                               "HospNum,Idnum,ResultID,Refnum,RevenueID,ExamID,VerifiedDate,Result,"
                               "ReadersID,UserID,FormatId,Resultrtf,CaseNum")),
      earResults_(g.table("Clinical_Area..tbGenericOAEResults",
                          "ResultID,RefNum,HospNum,IDNum,ItemID,ReadersID,AudiometristID,FirstRightEar,"
                          "SecondRightEar,FirstLeftEar,SecondLeftEar,Comments,VerifiedDate")),
      emgResults_(g.table("Clinical_Area..tbGenericEMGResults",
                          "ResultID,RefNum,HospNum,IDNum,ItemID,ReadersID,AudiometristID,Findings1,"
                          "Findings2,Findings3,Findings4,Interpretation,ReportDate")),
      deptRequests_(g.table("Clinical_Area..tbGenericDeptRequest",
                            "RevenueID,RequestNum,HospNum,IDNum,ItemID,Quantity,Amount,DoctorID,"
                            "PatientType,ChargeSlip,UserID,Stat,TransDate,RecordStatus")),
      remarks_(g.table("Clinical_Area..tbGenericChargeRemarks", "IDNum,ChargeSlip,Remarks,TransDate")),
      trail_(g.table("Clinical_Area..tbGenericAuditTrail", "DepartmentID,UserID,remarks,TransDate")) {}

// Each department counts its own requests. The number is used first and raised after, so the
// counter is left at the next unused one, which counters() stores.
void ClinicalAreaRows::departmentRequest(const ChargeLine& l) {
    const Encounter& e = *l.e;
    deptRequests_.add({l.rev, QString::number(g_.deptRequestNo_[l.rev]++), e.hospNum, e.idNum, l.item, l.qty,
                       l.amount, l.doctor, e.type(), l.slip, l.user, s("N"), ts(l.when), s("X")});
}

// Adds the master row of a charge and, for a finished examination, first the result it points to.
// Charges of departments outside kResultDepartments leave nothing here.
void ClinicalAreaRows::resultRecord(const ChargeLine& l) {
    if (kResultDepartments.count(l.rev) == 0)
        return;
    const Encounter& e = *l.e;
    // A result is dated up to a day after its charge, so only charges more than a day old may have
    // one; otherwise it could lie in the future. Of those, about 85 in 100 are written.
    const bool written = l.when < g_.now_.addDays(-1) && g_.r_.percent(85);
    // The result comes first because the master row needs its number. The slip goes along as the
    // reference, so both rows carry the same RefNum. The 0 is not stored: an unwritten row gets an
    // empty ResultID and status X.
    const long long id = written ? result(l.rev, l.item, l.slip, e, l.when, l.user) : 0;
    generic_.add({e.hospNum, e.idNum, ts(l.when), l.rev, l.item, l.qty, l.slip, l.amount, l.user, e.room, l.doctor,
                  e.type(), l.requestNum.isEmpty() ? db::Value() : db::Value(l.requestNum),
                  written ? db::Value(id) : db::Value(), s(written ? "W" : "X")});
}

// Takes the next result number, writes the row into the table that suits the kind of examination
// and returns the number for the caller's master row. The three result tables share one run of
// numbers.
long long ClinicalAreaRows::result(const QString& rev, const QString& item, const QString& ref, const Encounter& e,
                                   const QDateTime& charged, const QString& user) {
    Random& r = g_.r_;
    const long long id = g_.nextResult_++;
    // Between one hour and one day after the charge: one made at 10:00 is resulted from 11:00 that
    // day to 10:00 the next. resultRecord relies on the upper limit.
    const QString when = ts(charged.addSecs(r.between(3600, 86400)));
    const QString reader = r.pick(g_.doctors_);
    // Drawn for template results too, although they do not store it. Moving the draw into the
    // cases that use it would shift the random values that follow.
    const QString staff = r.pick(g_.audiometrists_);
    switch (resultKindOf(rev, item)) {
    case ResultKind::EarCare: {
        const bool pass = r.percent(85);
        // One draw decides both flags and wording, so they agree. A pass stores four ones; a
        // referral stores 0 and 1 for the right ear, 1 and 0 for the left.
        earResults_.add({id, ref, e.hospNum, e.idNum, item, reader, staff, pass ? 1 : 0, 1, 1, pass ? 1 : 0,
                         pass ? s("PASSED BOTH EARS.") : s("REFER: REPEAT TEST AFTER 4 WEEKS."), when});
        break;
    }
    case ResultKind::Emg:
        emgResults_.add({id, ref, e.hospNum, e.idNum, item, reader, staff,
                         s("NORMAL SENSORY NERVE ACTION POTENTIALS."), s("NORMAL COMPOUND MUSCLE ACTION POTENTIALS."),
                         s("NO SPONTANEOUS ACTIVITY AT REST."), s("NORMAL RECRUITMENT PATTERN."),
                         r.percent(70) ? s("NORMAL STUDY.")
                                       : s("FINDINGS CONSISTENT WITH MILD CARPAL TUNNEL SYNDROME."),
                         when});
        break;
    case ResultKind::Template: {
        const auto& formats = g_.formats_.at(rev);
        // templates() gives each department it handles three formats, so the list is not empty and
        // the index picks one of them.
        const int format = formats[r.index(formats.size())];
        const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 FINDINGS:\\par "
                                           "%1\\par\\par IMPRESSION:\\par %2\\par}")
                                .arg(r.percent(75) ? s("Within normal limits.")
                                                   : s("See remarks; clinical correlation is suggested."),
                                     r.percent(75) ? s("NORMAL STUDY.") : s("ABNORMAL FINDINGS AS DESCRIBED."));
        // The number is bound as text here, but as a number in the other two result tables.
        // CaseNum joins department and number: XY and 12 give XY-12.
        templateResults_.add({e.hospNum, e.idNum, QString::number(id), ref, rev, item, when, db::Value(), reader,
                              user, format, rtf, QStringLiteral("%1-%2").arg(rev).arg(id)});
        break;
    }
    }
    return id;
}

// Adds only the master row, for a result that exists already: the caller passes its number and
// reference. Quantity is 1, the patient type is fixed to C, and room and request number stay
// empty.
void ClinicalAreaRows::assessedResult(const Encounter& e, const QDateTime& when, const QString& rev,
                                      const QString& item, const QString& ref, double amount, const QString& user,
                                      long long result) {
    generic_.add({e.hospNum, e.idNum, ts(when), rev, item, 1, ref, amount, user, s(""), e.doctor, s("C"),
                  db::Value(), result, s("W")});
}

// Works on a whole slip, not a charge line; calling it per line would repeat the audit entry and
// the draw for a remark.
void ClinicalAreaRows::slipEnd(const Encounter& e, const QString& slip, const QDateTime& when, const QString& user) {
    Random& r = g_.r_;
    // About one slip in twenty gets a remark, with either text equally likely.
    if (r.percent(5))
        remarks_.add({e.idNum, slip, s(r.percent(50) ? "STAT. PLEASE RUSH." : "PATIENT FOR DISCHARGE."), ts(when)});
    // Slips older than the 30 days set in the constructor leave no audit line.
    if (when >= recent_)
        trail_.add({s("GC"), user, QStringLiteral("SAVE CHARGES %1 ID NO. %2").arg(slip, e.idNum), ts(when)});
}

// Writes the last, partly filled batch of each table, which would otherwise be lost. An inserter
// added to the class has to be added to this list as well.
void ClinicalAreaRows::flush() {
    for (auto* t : {&generic_, &templateResults_, &earResults_, &emgResults_, &deptRequests_,
                    &remarks_, &trail_})
        t->flush();
}

} // namespace demo
