// The patient list's last-name search on a large hospital: the search as the window runs it (the
// procedure on the program's connection, rows turned into list rows) next to the same query run
// through the raw sqlite3 API, which shows what the database layer adds.
//
// The large hospital (1,000,000 patients unless GC_BENCH_PATIENTS says otherwise) is built once into
// the temporary folder and reused by later runs; building it takes minutes.

#include "core/PatientSearch.h"
#include "platform/db/Connection.h"
#include "demo/DemoHospital.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>
#include <stdexcept>

namespace {

QString largeFile() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_BENCH_PATIENTS", &ok);
    const int size = ok && n > 0 ? n : 1000000;
    const QString file = QDir::temp().filePath(QStringLiteral("gc-bench-hospital-%1.db").arg(size));
    bool ready = false;
    if (QFile::exists(file)) {
        try {
            auto c = db::Connection::open(file);
            ready = c->open(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster"), db::Params{})
                        .Fields(0)
                        .toInt() == size;
        } catch (const std::exception&) {
            ready = false;
        }
    }
    if (!ready) {
        demo::Options o;
        o.patients = size;
        demo::createDemoDatabase(file, o);
    }
    return file;
}

db::Connection& largeHospital() {
    static std::unique_ptr<db::Connection> conn = db::Connection::open(largeFile());
    return *conn;
}

// The procedure's own statement, with the hospital's object names written as the one-file tables.
QByteArray procedureBody() {
    QFile f(QStringLiteral(":/db/procedures/Clinical_Area/spGeneric_GetPatient.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("spGeneric_GetPatient.sql is missing");
    QString text = QString::fromUtf8(f.readAll());
    text = text.mid(
        text.indexOf(QRegularExpression(QStringLiteral("^AS\\s*$"), QRegularExpression::MultilineOption)) +
        2);
    text.replace(QRegularExpression(QStringLiteral("\\b(\\w+)\\.\\.(\\w+)\\b")),
                 QStringLiteral("\"\\1.\\2\""));
    return text.trimmed().toUtf8();
}

void BM_PatientListSearch(benchmark::State& state, const char* type, const char* lastName) {
    db::Connection& conn = largeHospital();
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<PatientListRow> found = PatientSearch::Search(
            conn, QString::fromUtf8(type), QString::fromUtf8(lastName), QString(), QString());
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_RawSqlite(benchmark::State& state, const char* type, const char* lastName) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(largeFile().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the large hospital");
        sqlite3_close(handle);
        return;
    }
    const QByteArray sql = procedureBody();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, "@PatientType"), type, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, "@LastName"), lastName, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, "@HospNum"), "", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, "@IdNum"), "", -1, SQLITE_STATIC);
        std::vector<PatientListRow> found;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [stmt](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                         sqlite3_column_bytes(stmt, c));
            };
            found.push_back({text(0), text(1), text(2), text(3), text(4)});
        }
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

BENCHMARK_CAPTURE(BM_PatientListSearch, InPatientTypicalName, "I", "ZAMORA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawSqlite, InPatientTypicalName, "I", "ZAMORA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientListSearch, InPatientPartialName, "I", "MAGS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawSqlite, InPatientPartialName, "I", "MAGS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientListSearch, InPatientCommonestName, "I", "SANTOS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawSqlite, InPatientCommonestName, "I", "SANTOS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PatientListSearch, OutPatientTypicalName, "O", "ZAMORA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawSqlite, OutPatientTypicalName, "O", "ZAMORA")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
