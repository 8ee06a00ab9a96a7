// Opening the request form for a patient, as the patient list's double-click does: the examination
// lists, the patient header, the notes and the three request history grids. Two patients with ward
// requests take turns, so every opening loads its patient afresh.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "core/Module1.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/clsRequest.h"
#include "platform/components/KeyPress.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "requests/ui/frmFinal.h"

#include <QApplication>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Filled once by signIn and then only read by the benchmark loop, which picks an entry by turn
// modulo the size, so the list must hold at least one patient before the loop starts.
std::vector<std::pair<QString, QString>> patients; // hospital number, admission

void signIn() {
    // The benchmark library may call the function below several times to settle its iteration
    // count; this flag keeps later calls from opening the hospital again and adding the same
    // patients twice.
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    auto conn = std::shared_ptr<db::Connection>(db::Connection::open(bench::hospitalFile()));
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    Module1.CurrentUser->PasswordDeptCode = "GC";
    Module1.CurrentUser->UseSession(conn, QStringLiteral("1001"));
    Module1.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
    Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
    Module1.CodeSearch->SearchMode = true;
    Module1.CodeSearch->Initialize_Classes();
    // A bare pointer carries no ownership, so the connection has to be kept alive by a holder of
    // the shared pointer after the local conn is gone.
    Module1.CodeSearch->Connection = conn.get();
    Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
    Module1.PatientSearch->InitConnection(*conn, QString());
    Module1.NursingRequests = std::make_unique<Obrelan::clsRequest>();
    Module1.NursingRequests->Connection = conn.get();
    // The two admissions with the most ward requests.
    for (db::Recordset rs = conn->open("SELECT l.HospNum, l.idnum FROM STATION..TbNurseLogbook l "
                                       "JOIN Patient_Data..tbPatient p ON p.IdNum = l.idnum "
                                       "GROUP BY l.idnum ORDER BY COUNT(*) DESC LIMIT 2",
                                       {});
         !rs.Eof(); rs.MoveNext())
        patients.emplace_back(rs.Fields(0).toString(), rs.Fields(1).toString());
    // The fallback adds to what the logbook gave: one patient found there plus two here makes
    // three entries.
    if (patients.size() < 2) {
        for (db::Recordset rs = conn->open("SELECT HospNum, IdNum FROM Patient_Data..tbPatient LIMIT 2", {});
             !rs.Eof(); rs.MoveNext())
            patients.emplace_back(rs.Fields(0).toString(), rs.Fields(1).toString());
    }
}

void BM_OpenForAPatient(benchmark::State& state) {
    // Done before the timed loop, so signing in is not part of the measured time.
    signIn();
    size_t turn = 0;
    for (auto _ : state) {
        // With two patients, turns 0, 1, 2, 3 pick entries 0, 1, 0, 1.
        const auto& [hospNum, idNum] = patients[turn++ % patients.size()];
        frmFinal::OpenFor(hospNum, idNum);
        // Runs the events the opening has queued inside the timed loop, so their cost counts too.
        QApplication::processEvents();
    }
    // Read once after the loop, so it describes the last patient opened; 5 grid rows are reported
    // as 4.
    state.counters["pending"] = frmFinal::get().mshflexProcessed[1]->Rows() - 1;
}
BENCHMARK(BM_OpenForAPatient)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
