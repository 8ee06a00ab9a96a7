// Building the demo hospital, and the patient list's last-name search on a large hospital.
//
// The large hospital (1,000,000 patients unless GC_BENCH_PATIENTS says otherwise) is built once into
// the temporary folder and reused by later runs; building it takes minutes.

#include "platform/db/Connection.h"
#include "platform/db/demo/DemoHospital.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

int largeSize() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_BENCH_PATIENTS", &ok);
    return ok && n > 0 ? n : 1000000;
}

db::Connection& largeHospital() {
    static std::unique_ptr<db::Connection> conn = [] {
        const int size = largeSize();
        const QString file = QDir::temp().filePath(QStringLiteral("gc-bench-hospital-%1.db").arg(size));
        bool ready = false;
        if (QFile::exists(file)) {
            try {
                auto c = db::Connection::open(file);
                ready = c->open(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster"), {})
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
        return db::Connection::open(file);
    }();
    return *conn;
}

void BM_BuildDefaultDemoDatabase(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    for (auto _ : state) {
        const demo::Summary s = demo::createDemoDatabase(file);
        benchmark::DoNotOptimize(s.chargeLines);
    }
}
BENCHMARK(BM_BuildDefaultDemoDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// spGeneric_GetPatient as the patient list runs it: patient type, last name, empty numbers.
void BM_LastNameSearch(benchmark::State& state, const char* type, const char* lastName) {
    db::Connection& conn = largeHospital();
    long rows = 0;
    for (auto _ : state) {
        const db::Recordset rs =
            conn.exec(QStringLiteral("Clinical_Area..spGeneric_GetPatient"),
                      {QString::fromUtf8(type), QString::fromUtf8(lastName), QString(), QString()});
        rows = rs.RecordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_LastNameSearch, InPatientTypicalName, "I", "ZAMORA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, InPatientPartialName, "I", "MAGS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, InPatientCommonestName, "I", "SANTOS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LastNameSearch, OutPatientTypicalName, "O", "ZAMORA")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
