// The electrocardiogram result on the hospital:
// - opening a resulted request: its header (request, admission and patient, examination, doctors, log
//   book) and its stored readings;
// - saving a new result (the five procedures in one transaction, rolled back where it would commit),
//   the program's call beside the same statements through raw sqlite3;
// - the report's preview: the template opened, its queries run and its pages laid out.
// The 24-hour Holter result and the ECG ledger on the same hospital:
// - opening a resulted Holter request: the header, the log book's doctors, the stored report and the
//   patient master;
// - saving a new Holter result through the sign-in component (rolled back), beside raw sqlite3;
// - the Holter report's preview; an admission's ledger: the look-up, then the ledger's procedure with
//   the report's preview.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "core/Module1.h"
#include "core/modFunctions.h"
#include "ecg/ECGResult.h"
#include "ecg/EcgReport.h"
#include "ecg/HolterResult.h"
#include "ecg/Ledger.h"
#include "ecg/RequestHeader.h"
#include "ecg/clsCoDoctor.h"
#include "ecg/clsOutpatientSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/db/SqlFunctions.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"

#include <QGuiApplication>

#include <memory>
#include <optional>

namespace {

// Opens the hospital file once and points the program's global Module1 at it, so that the ecg
// calls below find the signed-in user and the patient search they expect. Every benchmark takes
// its request or admission from this one object before its timed loop starts. What they write is
// rolled back, through a connection whose commit undoes the work or through a transaction around
// the loop, so the file stays as it was and a waiting request can be saved again in the next
// round.
struct Hospital {
    QString file = bench::hospitalFile();
    // Members are initialised in the order they are declared, so file has to stay above conn,
    // which opens it.
    std::shared_ptr<db::Connection> conn{db::Connection::open(file)};

    Hospital() {
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        // The session and the patient search share this one connection. BM_HolterPreview depends
        // on that: it begins its transaction on conn but writes through CurrentUser, and the
        // rollback covers those writes only because both are the same connection.
        Module1.CurrentUser->UseSession(conn, "1005");
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*conn, QString());
    }

    // An in-patient's 12-lead ECG request from the middle of the file, resulted or waiting.
    QString request(bool resulted) const {
        // Starts at half the highest request number: with a highest of 9000, the first match from
        // 4500 upwards is taken. A NULL status is read as '', so it counts as waiting and not as
        // resulted.
        db::Recordset rs = conn->open(
            QStringLiteral("SELECT m.RequestNum FROM tbECGMaster m JOIN tbHrtECG h ON h.RequestNum = m.RequestNum "
                           "WHERE m.PatientType = 'I' AND m.ItemID = '4001' AND coalesce(m.ResultStatus, '') = ? "
                           "AND m.RequestNum >= (SELECT MAX(RequestNum) / 2 FROM tbECGMaster) ORDER BY m.RequestNum"),
            db::Params{resulted ? QStringLiteral("Z") : QString()});
        // The second query drops the join, the item and the starting point, so a small file still
        // yields a request. It may then be of another item than 4001 and come from the start of
        // the file.
        if (rs.Eof())
            rs = conn->open(QStringLiteral("SELECT RequestNum FROM tbECGMaster WHERE PatientType = 'I' AND "
                                           "coalesce(ResultStatus, '') = ? ORDER BY RequestNum"),
                            db::Params{resulted ? QStringLiteral("Z") : QString()});
        return rs.Fields(0).toString();
    }

    // An in-patient's Holter request from the middle of the file, resulted (with its stored report) or
    // waiting.
    QString holterRequest(bool resulted) const {
        // Both statements take the item as their single parameter, so one call below serves
        // either. Only the resulted one joins the stored report, because a waiting request need
        // not have one.
        const QString sql =
            resulted ? QStringLiteral("SELECT m.RequestNum FROM tbECGMaster m JOIN tbECGHolterReport h "
                                      "ON h.RequestNum = m.RequestNum WHERE m.PatientType = 'I' AND m.ItemID = ? "
                                      "AND m.ResultStatus = 'Z' AND m.RequestNum >= (SELECT MAX(RequestNum) / 2 "
                                      "FROM tbECGMaster) ORDER BY m.RequestNum")
                     : QStringLiteral("SELECT RequestNum FROM tbECGMaster WHERE PatientType = 'I' AND ItemID = ? "
                                      "AND coalesce(ResultStatus, '') = '' AND RequestNum >= (SELECT "
                                      "MAX(RequestNum) / 2 FROM tbECGMaster) ORDER BY RequestNum");
        return conn->open(sql, db::Params{holterItem()}).Fields(0).toString();
    }
    // Finds the Holter item by its name in the price list instead of fixing its number here; the
    // first row that matches is used.
    QString holterItem() const {
        return conn->open(QStringLiteral("SELECT OtherRevenueID FROM Build_File..tbCoOtherRevenue "
                                         "WHERE OtherRevenue LIKE ?"),
                          db::Params{QStringLiteral("%HOLTER%")})
            .Fields(0)
            .toString();
    }
};

// Built at the first call and kept for the whole run. The benchmarks call it ahead of their loops,
// so opening the file and filling Module1 is not measured.
Hospital& hospital() {
    static Hospital h;
    return h;
}

void BM_OpenResultedRequest(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.request(true);
    // One doctor object serves all rounds, as it is handed to FillRequestHeader by reference.
    clsCoDoctor doctor;
    std::size_t filled = 0;
    for (auto _ : state) {
        const ecg::RequestHeader header = ecg::FillRequestHeader(requestNum, ecg::ECGHeader, *Module1.PatientSearch,
                                                                 Module1.OutpatientSearch.get(), doctor);
        const auto stored = ecg::LoadECGResult(*h.conn, requestNum);
        // Adds up lengths from both reads, a missing stored result counting as 0. The sum gives
        // DoNotOptimize a value that depends on the header and the readings alike.
        filled = header.LastName.size() + header.Reader.size() + (stored ? stored->Readings[ecg::Rhythm].size() : 0);
        benchmark::DoNotOptimize(filled);
    }
    // Holds the sum of the last round. Zero means that neither the header nor the readings held
    // text, and the time would be that of a look-up that found nothing.
    if (filled == 0)
        state.SkipWithError("the request's header came back empty");
}
BENCHMARK(BM_OpenResultedRequest)->Unit(benchmark::kMillisecond);

// The five procedures of a first save, with their values as the window passes them, and the same values
// as raw SQLite binds them (dates as the database stores them).
struct Step {
    // The parameter names are kept as bare pointers and copied as such into RawSave, which
    // outlives no string literal. Names built at run time would need an owner.
    const char* file;
    std::vector<std::pair<const char*, QString>> values;
};

// The log-book step of every save and the three steps of a first result, of an in-patient's request
// saved by 1005 on 12/02/2026.
Step logBookStep(const ecg::ResultRequest& e) {
    // Takes the part that ECG and Holter entries have in common, so both saves use it. The dates
    // are fixed and must agree with the entries: TransDate 12/01/2026 there is 2026-12-01 00:00:00
    // here.
    return {"spECG_AddLogBook.sql",
            {{"@HospNum", e.HospNum}, {"@IdNum", e.IdNum}, {"@RequestNum", e.RequestNum}, {"@ItemID", e.ItemID},
             {"@TransDate", "2026-12-01 00:00:00"}, {"@ResultDate", "2026-12-02 00:00:00"}, {"@PatientType", "I"},
             {"@UserID", "1005"}, {"@DoctorID", e.DoctorID}, {"@LogStatus", "A"}, {"@CardioID", e.CardiologistID}}};
}
// These follow the log book and the result itself, which makes five procedures in all. A change to
// the program's first save has to be repeated here, or the two sides no longer do the same work.
std::vector<Step> firstResultSteps(const ecg::ResultRequest& e) {
    return {{"spECG_UpdateRequestStatus.sql", {{"@RequestNum", e.RequestNum}}},
            {"spECG_UpdateNurseCommunication.sql",
             {{"@IdNum", e.IdNum}, {"@ItemID", e.ItemID}, {"@PatientType", "I"}, {"@Reserved", ""}}},
            {"spECG_UpdateNurseLogBook.sql",
             {{"@IdNum", e.IdNum}, {"@ItemID", e.ItemID}, {"@PatientType", "I"}, {"@Reserved", ""},
              {"@ResultDate", "2026-12-02 00:00:00"}, {"@UserID", "1005"}}}};
}

// A save's procedures on raw sqlite3: their statements prepared once, the values bound by name, run in
// a transaction that is rolled back.
class RawSave {
  public:
    RawSave(const QString& file, const std::vector<Step>& steps) : raw_(file) {
        // SQLite looks up functions when it compiles a statement, so they have to be registered
        // before the first prepare.
        db::sqlfunctions::registerAll(raw_.db);
        for (const Step& s : steps) {
            bodies_.push_back(bench::procedureSql(QStringLiteral("Default/") + QString::fromLatin1(s.file)));
            // A procedure may hold several statements. Each prepare moves tail past the one it
            // compiled: "A; B;" and a newline gives A, then B, then no statement for the newline,
            // which ends the loop.
            for (const char* tail = bodies_.back().constData(); *tail;) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v3(raw_.db, tail, -1, SQLITE_PREPARE_PERSISTENT, &st, &tail);
                if (!st)
                    break;
                // The UTF-8 text is made once, outside the timing, and owned by the prepared
                // entry. Each statement of a file gets the full set of the step's values, whether
                // it uses them or not.
                std::vector<std::pair<const char*, QByteArray>> values;
                for (const auto& [name, value] : s.values)
                    values.emplace_back(name, value.toUtf8());
                prepared_.push_back({st, std::move(values)});
            }
        }
        // IMMEDIATE takes the write lock at the start of the transaction and not at its first
        // write.
        begin_ = raw_.prepare("BEGIN IMMEDIATE");
        rollback_ = raw_.prepare("ROLLBACK");
    }
    // The statements belong to the connection in raw_ and have to be finalised before it goes. The
    // destructor's body runs before the members are destroyed, which gives that order.
    ~RawSave() {
        for (const Prepared& p : prepared_)
            sqlite3_finalize(p.st);
        sqlite3_finalize(begin_);
        sqlite3_finalize(rollback_);
    }
    // A copy would hold the same statement pointers and finalise them a second time.
    RawSave(const RawSave&) = delete;
    RawSave& operator=(const RawSave&) = delete;

    void run() {
        step(begin_);
        for (const Prepared& p : prepared_) {
            // A name that the statement lacks has index 0, which SQLite refuses without touching
            // the other bindings, so the step's full set can be offered to each statement.
            // SQLITE_STATIC makes no copy: the bytes must stay in prepared_ unchanged while they
            // are bound.
            for (const auto& [name, value] : p.values)
                sqlite3_bind_text(p.st, sqlite3_bind_parameter_index(p.st, name), value.constData(),
                                  static_cast<int>(value.size()), SQLITE_STATIC);
            step(p.st);
        }
        step(rollback_);
    }

  private:
    // One step runs a writing statement to its end. The reset readies it for the next round and
    // leaves no statement active when the rollback comes; bindings survive a reset.
    static void step(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    struct Prepared {
        sqlite3_stmt* st;
        std::vector<std::pair<const char*, QByteArray>> values;
    };
    bench::RawDb raw_;
    std::vector<QByteArray> bodies_;
    std::vector<Prepared> prepared_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

void BM_SaveResult(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.request(false);
    db::Recordset rq = h.conn->open(QStringLiteral("SELECT HospNum, IdNum FROM tbECGMaster WHERE RequestNum = ?"),
                                    db::Params{requestNum});
    // The patient and admission numbers come from the request itself, so the updates meet the rows
    // that belong to it. The other values are fixed.
    ecg::ECGEntries e;
    e.RequestNum = e.RequestNumBox = requestNum;
    e.HospNum = rq.Fields(0).toString();
    e.IdNum = rq.Fields(1).toString();
    e.ItemID = QStringLiteral("4001");
    e.PatientType = QStringLiteral("I");
    e.TransDate = QStringLiteral("12/01/2026");
    e.ResultDate = QDate(2026, 12, 2);
    e.ExamTime = QTime(15, 5);
    e.DoctorID = QStringLiteral("D001");
    e.CardiologistID = QStringLiteral("D002");
    // Gives each reading its own text, such as READING 0 for the first, so none is empty and a
    // mixed-up pair would show.
    for (int r = 0; r < ecg::ReadingCount; ++r)
        e.Readings[r] = QStringLiteral("READING %1").arg(r);

    QStringList reading;
    for (const QString& r : e.Readings)
        reading << r;
    // The order is the order of execution. @EditMode 0 goes with the false passed to
    // SaveECGResult, and @resultdate joins two entries: 2 December 2026 and 15:05 become
    // 2026-12-02 15:05:00.
    std::vector<Step> steps = {
        logBookStep(e),
        {"spECG_ResultSave.sql",
         {{"@EditMode", "0"}, {"@RequestNum", requestNum}, {"@atrial", reading[ecg::Atrial]},
          {"@ventric", reading[ecg::Ventricular]}, {"@pwave", reading[ecg::PWave]},
          {"@pr_inter", reading[ecg::PRInterval]}, {"@qrs", reading[ecg::QRSComplex]},
          {"@st_seg", reading[ecg::STSegment]}, {"@twave", reading[ecg::TWave]},
          {"@qt_inter", reading[ecg::QRSDuration]}, {"@interpret", reading[ecg::Comments]},
          {"@Rhythm", reading[ecg::Rhythm]}, {"@BP", reading[ecg::BP]}, {"@ResidentID", reading[ecg::ResidentID]},
          {"@ExamTime", reading[ecg::ExamTime]}, {"@WT", reading[ecg::Weight]}, {"@QT", reading[ecg::QT]},
          {"@axis", reading[ecg::Axis]}, {"@TransitionalZone", reading[ecg::TransitionalZone]},
          {"@Position", reading[ecg::Position]}, {"@resultdate", "2026-12-02 15:05:00"},
          {"@diagnosis", reading[ecg::Diagnosis]}, {"@CardioID", e.CardiologistID}}},
    };

    for (Step& step : firstResultSteps(e))
        steps.push_back(std::move(step));
    RawSave raw(h.file, steps);
    // Passed to the save in place of the connection. The commit becomes a rollback, so the request
    // is still waiting in the next round and each round is a first save.
    bench::RollingBack rollingBack(*h.conn);
    std::optional<QString> failure;
    bench::layerBesideRaw(
        state,
        [&] {
            // The error is kept and reported after the measurement, so it does not escape through
            // the measuring loop. The optional tells a failure with an empty description from no
            // failure.
            try {
                ecg::SaveECGResult(rollingBack, e, false, QStringLiteral("1005"));
            } catch (const db::Error& err) {
                failure = err.Description;
            }
        },
        [&] { raw.run(); });
    if (failure)
        state.SkipWithError(("the save failed: " + failure->toStdString()).c_str());
}
// Each round runs both sides, so the clock around a whole round would be the time of neither; the
// time is supplied by the measuring helper instead.
BENCHMARK(BM_SaveResult)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReportPreview(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.request(true);
    report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    // The report data of the request's technician, prepared in a transaction that is rolled back.
    ecg::ECGEntries e;
    e.ResultDate = QDate(2026, 12, 2);
    e.LastName = QStringLiteral("DELA CRUZ");
    for (int r = 0; r < ecg::ReadingCount; ++r)
        e.Readings[r] = QStringLiteral("READING %1").arg(r);
    // The data is written once, ahead of the loop, so the time covers opening and laying out the
    // report but not its preparation. The rollback has to wait until the last round has read it.
    h.conn->BeginTrans();
    ecg::PrepareECGReport(*h.conn, e, QStringLiteral("1005"));
    int pages = 0;
    for (auto _ : state) {
        // The path is built on the program folder, which must be set first. OpenReport leaves its
        // report in Module1.CurrentReport, where the next line picks it up.
        modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\ECGResult.rpt"), {requestNum});
        pages = Module1.CurrentReport->Build()->PageCount();
    }
    h.conn->RollbackTrans();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportPreview)->Unit(benchmark::kMillisecond);


// --- The Holter window and the ledger ---------------------------------------------------------------

void BM_OpenResultedHolter(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.holterRequest(true);
    clsCoDoctor doctor;
    std::size_t filled = 0;
    for (auto _ : state) {
        const ecg::RequestHeader header = ecg::FillRequestHeader(requestNum, ecg::HolterHeader,
                                                                 *Module1.PatientSearch,
                                                                 Module1.OutpatientSearch.get(), doctor);
        const QString address = ecg::HolterAddress(header.HouseStreet, header.Barangay, header.Town, header.Province);
        // FillRequestHeader is given the same doctor object, so this search has to come after it
        // and before LastName is read below.
        doctor.Search(header.LogDoctorID);
        const auto stored = ecg::LoadHolterReport(*Module1.CurrentUser, requestNum);
        const auto master = ecg::LoadMasterPatient(*Module1.CurrentUser, header.RequestHospNum);
        // The stored report and the patient master may each be absent and then add 0.
        filled = header.LastName.size() + address.size() + doctor.LastName().size() +
                 (stored ? stored->FinalReport.size() : 0) + (master ? master->Sex.size() : 0);
        benchmark::DoNotOptimize(filled);
    }
    if (filled == 0)
        state.SkipWithError("the Holter request came back empty");
}
BENCHMARK(BM_OpenResultedHolter)->Unit(benchmark::kMillisecond);

void BM_SaveHolter(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.holterRequest(false);
    db::Recordset rq = h.conn->open(
        QStringLiteral("SELECT HospNum, IdNum, ItemID FROM tbECGMaster WHERE RequestNum = ?"), db::Params{requestNum});
    // Unlike the ECG save, the item is read from the request, since the Holter item's number is
    // not fixed here. ExamTime is free text in these entries, not a time of day.
    ecg::HolterEntries e;
    e.RequestNum = e.RequestNumBox = requestNum;
    e.HospNum = rq.Fields(0).toString();
    e.IdNum = rq.Fields(1).toString();
    e.ItemID = rq.Fields(2).toString();
    e.PatientType = QStringLiteral("I");
    e.TransDate = QStringLiteral("12/01/2026");
    e.ResultDate = QDate(2026, 12, 2);
    e.DoctorID = QStringLiteral("D001");
    e.CardiologistID = QStringLiteral("D002");
    e.Height = QStringLiteral("168");
    e.Weight = QStringLiteral("72");
    e.BP = QStringLiteral("130/85");
    e.ExamTime = QStringLiteral("24 HRS");
    e.FinalReport = QStringLiteral("SINUS RHYTHM THROUGHOUT. NO PAUSES. OCCASIONAL PVCS.");

    std::vector<Step> steps = {
        logBookStep(e),
        {"spECG_SaveHolterReport.sql",
         {{"@ViewingMode", "0"}, {"@RequestNum", requestNum}, {"@Height", e.Height}, {"@Weight", e.Weight},
          {"@BP", e.BP}, {"@ExamTime", e.ExamTime}, {"@FinalReport", e.FinalReport}}},
    };
    for (Step& step : firstResultSteps(e))
        steps.push_back(std::move(step));
    RawSave raw(h.file, steps);
    // The sign-in component of the program on a connection whose commit rolls back.
    Varnex_User::clsCurrentUser saver;
    saver.UseSession(std::make_shared<bench::RollingBack>(*h.conn), QStringLiteral("1005"));
    std::optional<QString> failure;
    bench::layerBesideRaw(
        state,
        [&] {
            try {
                ecg::SaveHolterResult(saver, e, false);
            } catch (const db::Error& err) {
                failure = err.Description;
            }
        },
        [&] { raw.run(); });
    if (failure)
        state.SkipWithError(("the save failed: " + failure->toStdString()).c_str());
}
BENCHMARK(BM_SaveHolter)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HolterPreview(benchmark::State& state) {
    Hospital& h = hospital();
    report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    ecg::HolterEntries e;
    e.LastName = QStringLiteral("DELA CRUZ");
    e.FirstName = QStringLiteral("JUAN");
    e.Address = QStringLiteral("12 RIZAL ST., SAN ROQUE, QUEZON CITY, METRO MANILA");
    e.ResultDate = QDate(2026, 12, 2);
    e.FinalReport = QStringLiteral("SINUS RHYTHM THROUGHOUT. NO PAUSES. OCCASIONAL PVCS.");
    e.Reader = QStringLiteral("JOSE M. CRUZ");
    // The technician's report data, prepared in a transaction that is rolled back.
    h.conn->BeginTrans();
    ecg::PrepareHolterReport(*Module1.CurrentUser, e);
    int pages = 0;
    for (auto _ : state) {
        report::Report& r = ecg::OpenEcgReport(QStringLiteral("\\Reports\\ECGHolter.rpt"));
        // The report is opened anew in each round, so its parameter has to be given again before
        // Build. Upper-casing the name makes the match independent of its case.
        for (report::ParameterField& p : r.ParameterFields())
            if (p.Name.toUpper() == QLatin1String("ENCODER"))
                p.AddCurrentValue(QStringLiteral("1005"));
        pages = r.Build()->PageCount();
    }
    h.conn->RollbackTrans();
    Module1.CurrentReport.reset();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_HolterPreview)->Unit(benchmark::kMillisecond);

// An admission with ECG and Holter requests, from the middle of the file.
QString ledgerAdmission(Hospital& h) {
    // Takes the admission of the first in-patient request from the halfway number on, whatever its
    // item or status.
    return h.conn
        ->open(QStringLiteral("SELECT IdNum FROM tbECGMaster WHERE PatientType = 'I' AND RequestNum >= "
                              "(SELECT MAX(RequestNum) / 2 FROM tbECGMaster) ORDER BY RequestNum"),
               db::Params{})
        .Fields(0)
        .toString();
}

void BM_LedgerLookUp(benchmark::State& state) {
    Hospital& h = hospital();
    const QString admission = ledgerAdmission(h);
    QString kept;
    for (auto _ : state) {
        // ValidateAdmission puts what it finds into PatientSearch->Admission, which
        // LedgerOfAdmission then reads, so the order matters. After SkipWithError the loop has to
        // be left by hand.
        if (!Module1.PatientSearch->ValidateAdmission(admission)) {
            state.SkipWithError("the admission was not found");
            break;
        }
        kept = ecg::LedgerOfAdmission(Module1.PatientSearch->Admission).Patient;
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_LedgerLookUp)->Unit(benchmark::kMillisecond);

void BM_LedgerPreview(benchmark::State& state) {
    Hospital& h = hospital();
    report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    const QString admission = ledgerAdmission(h);
    Module1.PatientSearch->ValidateAdmission(admission);
    const ecg::LedgerPatient patient = ecg::LedgerOfAdmission(Module1.PatientSearch->Admission);
    // The look-up and the parameter values do not change between rounds and are prepared outside
    // the timing; the ledger's procedure runs inside it.
    const auto values = ecg::LedgerParameters(
        patient, {QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"), QStringLiteral("000-000-000-000")},
        QStringLiteral("1005"));
    // The ledger rows the procedure writes are rolled back afterwards.
    h.conn->BeginTrans();
    int pages = 0;
    for (auto _ : state) {
        ecg::PrepareLedger(*h.conn, QStringLiteral("I"), admission, QStringLiteral("1005"));
        report::Report& r = ecg::OpenEcgReport(QStringLiteral("\\Reports\\ECGLedger.rpt"));
        // Only the field's name is upper-cased, so the names in values must already be in capitals
        // to match. A field without a match gets no value.
        for (report::ParameterField& field : r.ParameterFields())
            for (const auto& [name, value] : values)
                if (field.Name.toUpper() == name)
                    field.AddCurrentValue(value);
        pages = r.Build()->PageCount();
    }
    h.conn->RollbackTrans();
    Module1.CurrentReport.reset();
    state.counters["pages"] = pages;
    // Counts the admission's requests of every item and status, to set the time beside the size of
    // the admission.
    state.counters["requests"] =
        h.conn->open(QStringLiteral("SELECT COUNT(*) FROM tbECGMaster WHERE IdNum = ?"), db::Params{admission})
            .Fields(0)
            .toInt();
}
BENCHMARK(BM_LedgerPreview)->Unit(benchmark::kMillisecond);

} // namespace

// The previews lay out pages, and Qt's fonts need a GUI application; no widgets are used, so
// QApplication is not required.
int main(int argc, char** argv) {
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}
