// The patient list's last-name search: the search as the window runs it (the procedure on the program's
// connection, rows turned into list rows) beside the same statement through raw SQLite, in one run.
// In-patients and out-patients, the commonest surname of the hospital and a typical one.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "shell/PatientSearch.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <memory>

namespace {

db::Connection& hospital() {
    static std::unique_ptr<db::Connection> conn = db::Connection::open(bench::hospitalFile());
    return *conn;
}

void BM_LastNameSearch(benchmark::State& state, const char* type, const char* lastName) {
    db::Connection& conn = hospital();
    bench::RawDb raw(bench::hospitalFile());
    sqlite3_stmt* st = raw.prepare(bench::procedureSql(QStringLiteral("Clinical_Area/spGeneric_GetPatient.sql")));
    std::size_t shown = 0, rawShown = 0;
    bench::layerBesideRaw(
        state,
        [&] {
            const std::vector<QStringList> rows = PatientSearch::Search(
                conn, QString::fromUtf8(type), QString::fromUtf8(lastName), QString(), QString());
            shown = rows.size();
            benchmark::DoNotOptimize(rows.data());
        },
        [&] {
            bench::bindText(st, "@PatientType", type);
            bench::bindText(st, "@LastName", lastName);
            bench::bindText(st, "@HospNum", "");
            bench::bindText(st, "@IdNum", "");
            rawShown = bench::readAll(st);
        });
    sqlite3_finalize(st);
    if (shown != rawShown)
        state.SkipWithError("the layer and raw SQLite list different rows");
    state.counters["rows"] = static_cast<double>(shown);
}

// The commonest surname of the generated hospitals, and typical ones.
BENCHMARK_CAPTURE(BM_LastNameSearch, InPatientCommonest, "I", "SANTOS")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, OutPatientCommonest, "O", "SANTOS")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, InPatientTypical, "I", "ZAMORA")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, OutPatientTypical, "O", "ZAMORA")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, InPatientPartial, "I", "MAGS")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
