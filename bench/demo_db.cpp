// Building the demo hospital that gc-client creates on its first start. The last-name search on the
// large hospital is measured beside the patient list (patient_search.cpp).

#include "BenchMain.h"
#include "demo/DemoHospital.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

void BM_BuildDefaultDemoDatabase(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    for (auto _ : state) {
        const demo::Summary s = demo::createDemoDatabase(file);
        benchmark::DoNotOptimize(s.chargeLines);
    }
}
BENCHMARK(BM_BuildDefaultDemoDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
