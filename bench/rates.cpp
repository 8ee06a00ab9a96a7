// The department-access and rates windows on the hospital: opening each (the user's departments, the
// settings row; the window drawn) and each save (the default department, the settings row), every save
// inside a transaction that is rolled back, so the hospital stays as it was.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "admin/GenericSettings.h"
#include "admin/UserRights.h"
#include "admin/ui/frmGenericSettings.h"
#include "admin/ui/frmUserRights.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"

#include <QApplication>

#include <memory>

namespace {

// The administrator, who belongs to two departments.
const QString Administrator = QStringLiteral("1001");

// The first call opens the hospital and signs the administrator in; later calls skip that and
// return the same connection, so all benchmarks here share one session.
db::Connection& signedIn() {
    static bool ready = false;
    if (!ready) {
        ready = true;
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(std::shared_ptr<db::Connection>(db::Connection::open(bench::hospitalFile())),
                                        Administrator);
    }
    return Module1.connection();
}

template <class Window>
void unload() {
    Window::Unload();
    // Objects given to deleteLater wait for an event loop, and none runs between iterations, so
    // their deletion is sent by hand; otherwise closed windows could pile up during the run.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenDepartmentAccess(benchmark::State& state) {
    signedIn();
    for (auto _ : state) {
        frmUserRights::ShowFor();
        frmUserRights& w = frmUserRights::get();
        // Paints at once instead of queuing a paint event, so the drawing falls inside the timing.
        w.repaint();
        state.PauseTiming();
        // Less one for the heading row; read before the unload, after which w must not be used.
        state.counters["departments"] = w.grdUserRights->Rows() - 1;
        unload<frmUserRights>();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDepartmentAccess)->Unit(benchmark::kMillisecond);

void BM_SetDefaultDepartment(benchmark::State& state) {
    db::Connection& c = signedIn();
    const QString names[] = {QStringLiteral("ADMINISTRATION"), QStringLiteral("GENERIC CHARGING")};
    int i = 0;
    for (auto _ : state) {
        // Nothing commits it: it ends with each iteration, so beginning and rolling back are timed
        // along with the save.
        db::Transaction outer(c);
        // Names alternate: i = 0 asks for ADMINISTRATION, 1 for GENERIC CHARGING, 2 for
        // ADMINISTRATION again.
        UserRights::SetDefaultDepartment(c, Administrator, names[i++ % 2]);
    }
}
BENCHMARK(BM_SetDefaultDepartment)->Unit(benchmark::kMillisecond);

void BM_OpenRates(benchmark::State& state) {
    signedIn();
    for (auto _ : state) {
        frmGenericSettings& w = frmGenericSettings::get();
        w.show();
        w.repaint();
        state.PauseTiming();
        unload<frmGenericSettings>();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenRates)->Unit(benchmark::kMillisecond);

void BM_SaveRates(benchmark::State& state) {
    db::Connection& c = signedIn();
    const std::optional<GenericSettings::Settings> stored = GenericSettings::Load(c);
    // Without a stored row, the save starts from default-constructed settings.
    GenericSettings::Settings s = stored.value_or(GenericSettings::Settings{});
    // The weekend bounds are replaced in this copy whatever was loaded, so every iteration saves
    // the same values.
    s.weekendStart = GenericSettings::DefaultWeekendStart;
    s.weekendEnd = GenericSettings::DefaultWeekendEnd;
    for (auto _ : state) {
        db::Transaction outer(c);
        GenericSettings::Save(c, s);
    }
}
BENCHMARK(BM_SaveRates)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Widgets need a QApplication; a QCoreApplication would not do.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
