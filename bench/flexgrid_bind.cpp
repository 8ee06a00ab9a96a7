#include "BenchMain.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// A patient list's worth of rows bound to a grid, and the same rows added one by one.
namespace {

db::Recordset patients(int n) {
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rows.push_back({QString("%1").arg(i, 6, 10, QChar('0')), QString("A-%1").arg(i),
                        QString("PATIENT, NUMBER %1").arg(i), "01/02/2026", db::Value(), "I"});
    return db::Recordset({"HospNum", "IDNum", "PatientName", "AdmDate", "DcrDate", "Type"}, std::move(rows));
}

void BM_Bind(benchmark::State& state) {
    const db::Recordset rs = patients(static_cast<int>(state.range(0)));
    ui::FlexGrid g;
    for (auto _ : state) {
        g.bind(rs);
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Bind)->Arg(100)->Arg(5000);

void BM_AddItem(benchmark::State& state) {
    for (auto _ : state) {
        ui::FlexGrid g;
        g.setCols(7);
        g.setRows(1);
        for (int i = 0; i < state.range(0); ++i)
            g.AddItem(QString("\t%1\tA-1\tPATIENT\t01/02/2026\t\tI").arg(i));
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddItem)->Arg(100)->Arg(2000);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
