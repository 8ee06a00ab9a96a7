// The patient list as the main window opens it: every patient in the hospital now (the search with
// empty boxes), in-patients and out-patients, from the search to the first screen of rows painted (the
// rest, read while idle, outside the timing); and scrolling that list to its last row.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "core/Module1.h"
#include "shell/ui/frmSearchPatient.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QScrollBar>

#include <memory>

namespace {

frmSearchPatient& patientList() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(std::shared_ptr<db::Connection>(db::Connection::open(bench::hospitalFile())),
                                        QStringLiteral("1001"));
        frmSearchPatient& w = frmSearchPatient::get();
        w.Show();
        w.resize(1366, 700);
        QApplication::processEvents();
    }
    return frmSearchPatient::get();
}

// The rest of the list is read while the program is idle, as it is between a user's clicks.
void finishReading(frmSearchPatient& w) {
    while (w.ListView1->readingRows())
        QApplication::processEvents();
}

void BM_EmptyBoxesFirstScreen(benchmark::State& state, int option) {
    frmSearchPatient& w = patientList();
    w.optPatientType[option]->setChecked(true); // runs the search once
    for (auto _ : state) {
        w.LoadPatientData();
        w.ListView1->viewport()->repaint();
        state.PauseTiming();
        finishReading(w);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(w.ListView1->count() + w.ListView1->rowsNotShown());
    state.counters["items"] = static_cast<double>(w.ListView1->count());
}
BENCHMARK_CAPTURE(BM_EmptyBoxesFirstScreen, InPatients, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EmptyBoxesFirstScreen, OutPatients, 1)->Unit(benchmark::kMillisecond);

// Paging down to the end of the out-patient list, a screen at a time (the counter `pages` gives how many).
void BM_ScrollToLastRow(benchmark::State& state) {
    frmSearchPatient& w = patientList();
    w.optPatientType[1]->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        w.LoadPatientData();
        w.ListView1->viewport()->repaint();
        finishReading(w);
        QScrollBar* bar = w.ListView1->verticalScrollBar();
        bar->setValue(0); // every iteration pages through the whole list, wherever a new search leaves it
        QApplication::processEvents();
        state.ResumeTiming();
        int pages = 0;
        while (bar->value() < bar->maximum()) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QApplication::processEvents();
            w.ListView1->viewport()->repaint();
            ++pages;
        }
        if (w.ListView1->rowsNotShown() > 0)
            state.SkipWithError("rows left out of reach at the end of the list");
        state.counters["pages"] = pages;
    }
}
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
