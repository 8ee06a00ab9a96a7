// The pending-request list as a user opens it: from the button to the first screen painted, for a user
// of every department (1001) and a clerk of a few (1002) (the rest of a long list is read while the
// program is idle, outside the timing); its Refresh, which also takes the rows shown before away; the reads that hand a patient's requests to Post Charges (the requests,
// the account number, the company's rates); and a request's form opened in the report viewer to its
// first page. The revoke is measured with the other saves (bench_saves).
//
// GC_BENCH_DB names the hospital to measure (the large one); without it a hospital of 100,000 patients
// is generated once into the temporary folder.

#include "BenchHospital.h"
#include "BenchMain.h"

#include "charging/ChargingLookups.h"
#include "charging/ui/frmPostCharges.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "platform/ui/FlexGrid.h"
#include "ward_requests/PendingRequests.h"
#include "ward_requests/ui/frmNursingRequest.h"

#include <QApplication>
#include <QPrintPreviewWidget>

#include <memory>

namespace {

std::shared_ptr<db::Connection>& connection() {
    static std::shared_ptr<db::Connection> conn(db::Connection::open(bench::hospitalFile()));
    return conn;
}

void signIn(const char* employee) {
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    Module1.CurrentUser->PasswordDeptCode = QStringLiteral("GC");
    Module1.CurrentUser->UseSession(connection(), QString::fromLatin1(employee));
}

// The rest of the list is read while the program is idle, as it is between a user's clicks.
void finishReading(frmNursingRequest& w) {
    while (w.readingRows())
        QApplication::processEvents();
}

// The list as the main window's button opens it, to its first screen painted; the window is closed
// outside the timing.
void BM_PendingListFirstScreen(benchmark::State& state, const char* employee) {
    signIn(employee);
    long long rows = 0;
    for (auto _ : state) {
        frmNursingRequest& w = frmNursingRequest::get();
        w.Show();
        w.repaint();
        state.PauseTiming();
        finishReading(w);
        rows = w.grdRequest->Rows() - 1;
        frmNursingRequest::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_PendingListFirstScreen, EveryDepartment, "1001")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PendingListFirstScreen, Clerk, "1002")->Unit(benchmark::kMillisecond);

// Refresh on the open list, whole: the rows shown before are taken away, the first screen painted.
void BM_PendingListRefresh(benchmark::State& state, const char* employee) {
    signIn(employee);
    frmNursingRequest& w = frmNursingRequest::get();
    w.Show();
    finishReading(w);
    QApplication::processEvents();
    for (auto _ : state) {
        w.cmdRefresh_Click();
        w.repaint();
        state.PauseTiming();
        finishReading(w);
        state.ResumeTiming();
    }
    frmNursingRequest::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK_CAPTURE(BM_PendingListRefresh, EveryDepartment, "1001")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PendingListRefresh, Clerk, "1002")->Unit(benchmark::kMillisecond);

// The newest open request of the user's departments, as the list's first row shows it.
std::vector<db::Value> newestRequest(const char* employee) {
    ward_requests::PendingRows list(*connection(), QString::fromLatin1(employee));
    std::vector<std::vector<db::Value>> rows;
    list.readMore(1, rows);
    if (rows.empty())
        throw std::runtime_error("no open request");
    return rows.front();
}

// What the hand-over reads before it fills Post Charges: the patient's requests, the account number, and
// the company's rate of each request.
void BM_HandOverReads(benchmark::State& state) {
    signIn("1001");
    const std::vector<db::Value> row = newestRequest("1001");
    auto field = [&row](int column) { return row[static_cast<size_t>(column - 1)].toString(); };
    const QString idNum = field(ward_requests::pcIdNum), type = field(ward_requests::pcPatientType);
    db::Connection& c = *connection();
    long long requests = 0;
    for (auto _ : state) {
        const db::Recordset rs =
            c.exec(QStringLiteral("CLinical_Area..spGeneric_LoadExamEntry"), {idNum, QStringLiteral("1001")});
        const QString account = ward_requests::GetAccountNum(c, idNum, type);
        Money total;
        for (const std::vector<db::Value>& r : rs.rows())
            total += charging::GetItemRate(c, account, r[frmPostCharges::colDepartment - 1].toString(),
                                           r[frmPostCharges::colCode - 1].toString());
        benchmark::DoNotOptimize(total);
        requests = rs.RecordCount();
    }
    state.counters["requests"] = static_cast<double>(requests);
}
BENCHMARK(BM_HandOverReads)->Unit(benchmark::kMillisecond);

// "Print RequestForm": the request's form with its nine values, opened in the viewer to its first page.
void BM_RequestFormPreview(benchmark::State& state) {
    signIn("1001");
    const std::vector<db::Value> row = newestRequest("1001");
    auto field = [&row](int column) { return row[static_cast<size_t>(column - 1)].toString(); };
    report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
    Module1.HospitalCompany = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
    Module1.HospitalAddress = QStringLiteral("1 Hospital Road");
    int pages = 0;
    for (auto _ : state) {
        modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\GenericNurseRequestForm.rpt",
                                 {field(ward_requests::pcIdNum), field(ward_requests::pcRequestNum),
                                  Module1.HospitalCompany, Module1.HospitalAddress, field(ward_requests::pcPatientName),
                                  field(ward_requests::pcHospNum), field(ward_requests::pcRequestDate),
                                  field(ward_requests::pcNurse), QStringLiteral("BENCH USER")});
        report::ReportView view;
        view.resize(1366, 700);
        view.setReportSource(Module1.CurrentReport);
        view.ViewReport();
        view.show();
        QApplication::processEvents(); // painted
        pages = view.Preview()->pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RequestFormPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
