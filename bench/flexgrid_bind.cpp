// Filling a grid: a patient list's worth of rows bound again to the grid that shows them and to a grid
// without rows, the same rows added one by one, and the charge window's posted-charges list of a patient
// on the hospital, its database call and its fill together beside the database call alone.

#include "BenchHospital.h"
#include "BenchMain.h"
#include "charging/PostedCharges.h"
#include "charging/ui/EntryWindowParts.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <memory>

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
BENCHMARK(BM_Bind)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same rows bound to a grid that holds none (its former rows emptied outside the timing).
void BM_BindEmptyGrid(benchmark::State& state) {
    const db::Recordset rs = patients(static_cast<int>(state.range(0)));
    ui::FlexGrid g;
    for (auto _ : state) {
        state.PauseTiming();
        g.setRows(1);
        state.ResumeTiming();
        g.bind(rs);
        benchmark::DoNotOptimize(g.Rows());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BindEmptyGrid)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_AddItem)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// layer_ms is the list shown (its call and the fill), raw_ms the call alone.
void BM_PostedList(benchmark::State& state) {
    std::unique_ptr<db::Connection> conn = db::Connection::open(bench::hospitalFile());
    // An admission from the middle of the bill, in the department of that line.
    const db::Recordset pick = conn->open(
        QStringLiteral("SELECT HospNum, IDNum, RevenueID FROM Billing..tbBillDailyBill WHERE LineID >= "
                       "(SELECT MAX(LineID) / 2 FROM Billing..tbBillDailyBill) ORDER BY LineID LIMIT 1"),
        db::Params{});
    const QString hospNum = pick.Fields(0).toString(), idNum = pick.Fields(1).toString(),
                  revenue = pick.Fields(2).toString();
    ui::FlexGrid list;
    QLabel note;
    list.resize(1000, 300);
    list.show();
    QApplication::processEvents();
    long long lines = 0;
    bench::layerBesideRaw(
        state,
        [&] { charging::FillPostedList(&list, &note, charging::ListAllCharges(*conn, hospNum, idNum, revenue)); },
        [&] { lines = charging::ListAllCharges(*conn, hospNum, idNum, revenue).RecordCount(); });
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PostedList)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
