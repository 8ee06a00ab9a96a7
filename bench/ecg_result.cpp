// The electrocardiogram result on the hospital:
// - opening a resulted request: its header (request, admission and patient, examination, doctors, log
//   book) and its stored readings;
// - saving a new result (the five procedures in one transaction, rolled back where it would commit),
//   the program's call beside the same statements through raw sqlite3;
// - the report's preview: the template opened, its queries run and its pages laid out.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "core/Module1.h"
#include "core/modFunctions.h"
#include "ecg/ECGResult.h"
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

namespace {

struct Hospital {
    QString file = bench::hospitalFile();
    std::shared_ptr<db::Connection> conn{db::Connection::open(file)};

    Hospital() {
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(conn, "1005");
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*conn, QString());
    }

    // An in-patient's 12-lead ECG request from the middle of the file, resulted or waiting.
    QString request(bool resulted) const {
        db::Recordset rs = conn->open(
            QStringLiteral("SELECT m.RequestNum FROM tbECGMaster m JOIN tbHrtECG h ON h.RequestNum = m.RequestNum "
                           "WHERE m.PatientType = 'I' AND m.ItemID = '4001' AND coalesce(m.ResultStatus, '') = ? "
                           "AND m.RequestNum >= (SELECT MAX(RequestNum) / 2 FROM tbECGMaster) ORDER BY m.RequestNum"),
            db::Params{resulted ? QStringLiteral("Z") : QString()});
        if (rs.Eof())
            rs = conn->open(QStringLiteral("SELECT RequestNum FROM tbECGMaster WHERE PatientType = 'I' AND "
                                           "coalesce(ResultStatus, '') = ? ORDER BY RequestNum"),
                            db::Params{resulted ? QStringLiteral("Z") : QString()});
        return rs.Fields(0).toString();
    }
};

Hospital& hospital() {
    static Hospital h;
    return h;
}

void BM_OpenResultedRequest(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.request(true);
    clsCoDoctor doctor;
    std::size_t filled = 0;
    for (auto _ : state) {
        const ecg::RequestHeader header = ecg::FillRequestHeader(requestNum, ecg::ECGHeader, *Module1.PatientSearch,
                                                                 Module1.OutpatientSearch.get(), doctor);
        const auto stored = ecg::LoadECGResult(*h.conn, requestNum);
        filled = header.LastName.size() + header.Reader.size() + (stored ? stored->Readings[ecg::Rhythm].size() : 0);
        benchmark::DoNotOptimize(filled);
    }
    if (filled == 0)
        state.SkipWithError("the request's header came back empty");
}
BENCHMARK(BM_OpenResultedRequest)->Unit(benchmark::kMillisecond);

// The program's connection, except that a commit rolls back instead and says so: the save runs as the
// program runs it, as the outermost transaction, and leaves the hospital as it was.
class RollingBack final : public db::Connection {
  public:
    explicit RollingBack(db::Connection& c) : c_(c) {}
    long execute(const QString& sql, const db::Params& p) override { return c_.execute(sql, p); }
    long execute(const QString& sql, const db::NamedParams& p) override { return c_.execute(sql, p); }
    db::Recordset open(const QString& sql, const db::Params& p) override { return c_.open(sql, p); }
    db::Recordset openNamed(const QString& sql, const db::NamedParams& p) override { return c_.openNamed(sql, p); }
    db::Recordset exec(const QString& procedure, const db::Params& p) override { return c_.exec(procedure, p); }
    void BeginTrans() override { c_.BeginTrans(); }
    void CommitTrans() override { throw db::Error(0, QStringLiteral("bench"), QStringLiteral("rolled back")); }
    void RollbackTrans() override { c_.RollbackTrans(); }
    int TransactionLevel() const override { return c_.TransactionLevel(); }
    const std::vector<db::ErrorInfo>& Errors() const override { return c_.Errors(); }
    int CommandTimeout() const override { return c_.CommandTimeout(); }
    void setCommandTimeout(int s) override { c_.setCommandTimeout(s); }
    QString ConnectionString() const override { return c_.ConnectionString(); }
    QString DefaultDatabase() const override { return c_.DefaultDatabase(); }
    void setDefaultDatabase(const QString& n) override { c_.setDefaultDatabase(n); }

  private:
    db::Connection& c_;
};

// The five procedures of a first save, with their values as the window passes them, and the same values
// as raw SQLite binds them (dates as the database stores them).
struct Step {
    const char* file;
    std::vector<std::pair<const char*, QString>> values;
};

void BM_SaveResult(benchmark::State& state) {
    Hospital& h = hospital();
    const QString requestNum = h.request(false);
    db::Recordset rq = h.conn->open(QStringLiteral("SELECT HospNum, IdNum FROM tbECGMaster WHERE RequestNum = ?"),
                                    db::Params{requestNum});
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
    for (int r = 0; r < ecg::ReadingCount; ++r)
        e.Readings[r] = QStringLiteral("READING %1").arg(r);

    QStringList reading;
    for (const QString& r : e.Readings)
        reading << r;
    const std::vector<Step> steps = {
        {"spECG_AddLogBook.sql",
         {{"@HospNum", e.HospNum}, {"@IdNum", e.IdNum}, {"@RequestNum", requestNum}, {"@ItemID", e.ItemID},
          {"@TransDate", "2026-12-01 00:00:00"}, {"@ResultDate", "2026-12-02 00:00:00"}, {"@PatientType", "I"},
          {"@UserID", "1005"}, {"@DoctorID", e.DoctorID}, {"@LogStatus", "A"}, {"@CardioID", e.CardiologistID}}},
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
        {"spECG_UpdateRequestStatus.sql", {{"@RequestNum", requestNum}}},
        {"spECG_UpdateNurseCommunication.sql",
         {{"@IdNum", e.IdNum}, {"@ItemID", e.ItemID}, {"@PatientType", "I"}, {"@Reserved", ""}}},
        {"spECG_UpdateNurseLogBook.sql",
         {{"@IdNum", e.IdNum}, {"@ItemID", e.ItemID}, {"@PatientType", "I"}, {"@Reserved", ""},
          {"@ResultDate", "2026-12-02 00:00:00"}, {"@UserID", "1005"}}},
    };

    bench::RawDb raw(h.file);
    db::sqlfunctions::registerAll(raw.db);
    struct Prepared {
        sqlite3_stmt* st;
        const Step* step;
    };
    std::vector<Prepared> prepared;
    std::vector<QByteArray> bodies;
    for (const Step& s : steps) {
        bodies.push_back(bench::procedureSql(QStringLiteral("Default/") + QString::fromLatin1(s.file)));
        for (const char* tail = bodies.back().constData(); *tail;) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v3(raw.db, tail, -1, SQLITE_PREPARE_PERSISTENT, &st, &tail);
            if (!st)
                break;
            prepared.push_back({st, &s});
        }
    }
    std::vector<std::vector<std::pair<const char*, QByteArray>>> utf8;
    for (const Prepared& p : prepared) {
        std::vector<std::pair<const char*, QByteArray>> v;
        for (const auto& [name, value] : p.step->values)
            v.emplace_back(name, value.toUtf8());
        utf8.push_back(std::move(v));
    }
    sqlite3_stmt* begin = raw.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* rollback = raw.prepare("ROLLBACK");
    auto step = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };

    RollingBack rollingBack(*h.conn);
    bench::layerBesideRaw(
        state,
        [&] {
            try {
                ecg::SaveECGResult(rollingBack, e, false, QStringLiteral("1005"));
            } catch (const db::Error&) {
            }
        },
        [&] {
            step(begin);
            for (std::size_t i = 0; i < prepared.size(); ++i) {
                for (const auto& [name, value] : utf8[i])
                    sqlite3_bind_text(prepared[i].st, sqlite3_bind_parameter_index(prepared[i].st, name),
                                      value.constData(), static_cast<int>(value.size()), SQLITE_STATIC);
                step(prepared[i].st);
            }
            step(rollback);
        });
    for (const Prepared& p : prepared)
        sqlite3_finalize(p.st);
    sqlite3_finalize(begin);
    sqlite3_finalize(rollback);
}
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
    h.conn->BeginTrans();
    ecg::PrepareECGReport(*h.conn, e, QStringLiteral("1005"));
    int pages = 0;
    for (auto _ : state) {
        modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\ECGResult.rpt"), {requestNum});
        pages = Module1.CurrentReport->Build()->PageCount();
    }
    h.conn->RollbackTrans();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}
