// The main window's pending-request check (every minute, and after every save): the procedure on the
// program's connection beside the same statement through raw SQLite, for a user of every department
// (1001) and a clerk of a few (1002); and the first check on a connection just opened.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <memory>

namespace {

const QString CheckPending = QStringLiteral("Clinical_Area..spGeneric_CheckPending");

void BM_PendingCheck(benchmark::State& state, const char* employee) {
    const QString file = bench::hospitalFile();
    std::unique_ptr<db::Connection> conn = db::Connection::open(file);
    bench::RawDb raw(file);
    sqlite3_stmt* st = raw.prepare(bench::procedureSql(QStringLiteral("Clinical_Area/spGeneric_CheckPending.sql")));
    long long pending = 0, rawPending = 0;
    bench::layerBesideRaw(
        state, [&] { pending = conn->exec(CheckPending, {QString::fromUtf8(employee)}).Fields(0).toInt(); },
        [&] {
            bench::bindText(st, "@EmployeeID", employee);
            if (sqlite3_step(st) == SQLITE_ROW)
                rawPending = sqlite3_column_int64(st, 0);
            sqlite3_reset(st);
        });
    sqlite3_finalize(st);
    if (pending != rawPending)
        state.SkipWithError("the layer and raw SQLite count differently");
    state.counters["pending"] = static_cast<double>(pending);
}
BENCHMARK_CAPTURE(BM_PendingCheck, EveryDepartment, "1001")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PendingCheck, Clerk, "1002")->UseManualTime()->Unit(benchmark::kMillisecond);

// The check that runs when the main window opens: a connection that has not run it yet.
void BM_FirstPendingCheck(benchmark::State& state) {
    const QString file = bench::hospitalFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<db::Connection> conn = db::Connection::open(file);
        state.ResumeTiming();
        benchmark::DoNotOptimize(conn->exec(CheckPending, {QStringLiteral("1001")}).Fields(0).toInt());
        state.PauseTiming();
        conn.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPendingCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
