// The report dialog and the user audit trails on the hospital: a key typed into the revenue search (the list
// reloaded and drawn), a month of one user's trail listed and drawn, and reports from Ok to their first
// page shown in the viewer: a day of one revenue, a month's income report of a clerk's revenue, the
// audit report of every revenue of a clerk for a month, and the largest reports the dialog makes: the
// month's audit of the laboratory and of every revenue of the administrator. The months are the last whole
// month before the day the hospital was made.
#include "BenchHospital.h"
#include "BenchMain.h"
#include "BenchMemory.h"

#include "admin/AuditReport.h"
#include "admin/Trails.h"
#include "admin/ui/frmAuditReport.h"
#include "admin/ui/frmSearchRevenue.h"
#include "admin/ui/frmTrails.h"
#include "core/Module1.h"
#include "core/modFunctions.h"
#include "core/ui/frmReportViewer.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/report/ui/ReportView.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Modal windows are shown, drawn and closed at once; messages are answered OK and counted. A report's
// viewer notes when its first page is drawn, then waits for the rest of the report to be laid out before
// it closes, so that no report is still being laid out while the next one is timed.
class ShowAndGo : public ui::DialogService {
  public:
    int msgBox(const QString&, int, const QString&) override {
        ++messages;
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int showModal(QWidget* window, QWidget*) override {
        window->show();
        QApplication::processEvents(); // drawn
        if (auto* viewer = qobject_cast<frmReportViewer*>(window)) {
            shown = Clock::now();
            shownCpuMs = threadCpuMs();
            pages = viewer->CRViewer1->Preview()->pageCount();
            if (!leaveAtFirstPage)
                viewer->CRViewer1->document();
        }
        window->close();
        return 0;
    }
    int messages = 0;
    int pages = 0;
    bool leaveAtFirstPage = false; // a process that ends once the first page is shown
    Clock::time_point shown;
    double shownCpuMs = 0;
};

ShowAndGo& signedIn(const QString& employee) {
    static ShowAndGo service;
    static QString current;
    if (current != employee) {
        current = employee;
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(
            std::shared_ptr<db::Connection>(db::Connection::open(bench::hospitalFile())), employee);
        Module1.HospitalCompany = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
        Module1.HospitalAddress = QStringLiteral("1 Hospital Road");
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        ui::setDialogService(&service);
    }
    return service;
}

// The day the hospital was made holds every visit of that morning; a typical day is a week before it. The
// month is the whole month before the month of that day.
QDate madeOn() {
    static const QDate day = [] {
        db::Recordset rs = Module1.connection().open(
            "SELECT MAX(TransDate) AS Last FROM Billing..tbCashAssessment", db::Params{});
        return rs.Fields("Last").toDateTime().date();
    }();
    return day;
}
QDate typicalDay() {
    return madeOn().addDays(-7);
}
QDate monthStart() {
    const QDate d = madeOn().addMonths(-1);
    return QDate(d.year(), d.month(), 1);
}
QDate monthEnd() {
    return monthStart().addMonths(1).addDays(-1);
}

void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dialog ready for Ok, then Ok to the report's first page shown, timed by hand; the counters give the
// medians of the wall-clock time (wall_ms) and of the processor time of the thread that shows the report
// (cpu_ms).
enum class Period { TypicalDay, Month };

frmAuditReport& readyForOk(const QString& settingType, const QString& revenue, Period period) {
    frmAuditReport& w = frmAuditReport::get();
    w.setSettingType(settingType);
    w.OpenAfresh();
    w.dtpPeriod[0]->setDate(period == Period::Month ? monthStart() : typicalDay());
    w.dtpPeriod[1]->setDate(period == Period::Month ? monthEnd() : typicalDay());
    if (revenue.isEmpty()) {
        w.optAll->setChecked(true);
    } else {
        w.optSingle->setChecked(true);
        w.RevenueSelected(revenue, revenue);
    }
    return w;
}

void okToFirstPage(benchmark::State& state, const QString& employee, const QString& settingType,
                   const QString& revenue, Period period) {
    ShowAndGo& service = signedIn(employee);
    std::vector<double> wallMs, cpuMs;
    for (auto _ : state) {
        frmAuditReport& w = readyForOk(settingType, revenue, period);
        service.pages = 0;
        const Clock::time_point ok = Clock::now();
        const double okCpuMs = threadCpuMs();
        w.cmdOK_Click();
        const double seconds = std::chrono::duration<double>(service.shown - ok).count();
        state.SetIterationTime(seconds);
        wallMs.push_back(seconds * 1e3);
        cpuMs.push_back(service.shownCpuMs - okCpuMs);
        settle();
    }
    state.counters["wall_ms"] = bench::median(wallMs);
    state.counters["cpu_ms"] = bench::median(cpuMs);
    state.counters["pages"] = service.pages;
    if (service.messages > 0)
        state.SkipWithError("the report showed a message");
}

// Typing a letter and taking it back, in turn: each key reloads the supervisor's revenue codes.
void BM_RevenueSearchKey(benchmark::State& state) {
    signedIn(QStringLiteral("1007"));
    frmAuditReport& dialog = frmAuditReport::get();
    dialog.setSettingType(AuditReport::IncomeDetailed);
    dialog.OpenAfresh();
    frmSearchRevenue& w = frmSearchRevenue::get();
    w.show();
    bool typed = false;
    for (auto _ : state) {
        w.txtSearchStr->setText(typed ? QString() : QStringLiteral("L"));
        w.txtSearchStr_Change();
        w.repaint();
        typed = !typed;
    }
    state.counters["rows"] = w.grdDispWindow->Rows() - 1;
    frmSearchRevenue::Unload();
    frmAuditReport::Unload();
    settle();
}
BENCHMARK(BM_RevenueSearchKey)->Unit(benchmark::kMillisecond);

// A month of a user's trail, listed and drawn: the charge clerk's and the assessment clerk's.
void BM_TrailOfAMonth(benchmark::State& state, const char* user) {
    signedIn(QString::fromLatin1(user));
    frmTrails& w = frmTrails::get();
    w.show();
    w.txtUserID->setText(QString::fromLatin1(user));
    w.dptStart->setDate(monthStart());
    w.dptEnd->setDate(monthEnd());
    for (auto _ : state) {
        w.cmdPrint_Click();
        w.repaint();
    }
    state.counters["lines"] = w.ListView1->count() + static_cast<double>(w.ListView1->rowsNotShown());
    frmTrails::Unload();
    settle();
}
BENCHMARK_CAPTURE(BM_TrailOfAMonth, ChargeClerk, "1002")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrailOfAMonth, AssessmentClerk, "1004")->Unit(benchmark::kMillisecond);

// The same month's lines as the window reads them, without the window.
void BM_TrailLinesOfAMonth(benchmark::State& state) {
    signedIn(QStringLiteral("1002"));
    std::size_t lines = 0;
    for (auto _ : state)
        lines =
            Trails::LoadTrails(Module1.connection(), monthStart(), monthEnd(), QStringLiteral("1002")).size();
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TrailLinesOfAMonth)->Unit(benchmark::kMillisecond);

// A day's audit report of a clerk's revenue (pulmonary) and of the busiest one (the laboratory).
void BM_DayAuditReport(benchmark::State& state, const char* revenue) {
    okToFirstPage(state, QStringLiteral("1007"), AuditReport::Audit, QString::fromLatin1(revenue),
                  Period::TypicalDay);
}
BENCHMARK_CAPTURE(BM_DayAuditReport, PA, "PA")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_DayAuditReport, LB, "LB")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_DayIncomeSummary(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1007"), AuditReport::IncomeSummary, QStringLiteral("LB"),
                  Period::TypicalDay);
}
BENCHMARK(BM_DayIncomeSummary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A month's income report of the charge clerk's pulmonary, detailed and by day.
void BM_MonthIncomeDetailed(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1002"), AuditReport::IncomeDetailed, QStringLiteral("PA"),
                  Period::Month);
}
BENCHMARK(BM_MonthIncomeDetailed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_MonthIncomeSummary(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1002"), AuditReport::IncomeSummary, QStringLiteral("PA"),
                  Period::Month);
}
BENCHMARK(BM_MonthIncomeSummary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The audit and the summary of every revenue the charge clerk works with, for a month.
void BM_MonthAuditOfTheClerksRevenues(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1002"), AuditReport::Audit, QString(), Period::Month);
}
BENCHMARK(BM_MonthAuditOfTheClerksRevenues)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_MonthSummaryOfTheClerksRevenues(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1002"), AuditReport::Summary, QString(), Period::Month);
}
BENCHMARK(BM_MonthSummaryOfTheClerksRevenues)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A month's audit of the laboratory, the busiest revenue (about 120,000 lines on the large hospital): Ok to
// its first page.
void BM_MonthAuditOfTheLaboratory(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1001"), AuditReport::Audit, QStringLiteral("LB"), Period::Month);
}
BENCHMARK(BM_MonthAuditOfTheLaboratory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The month's audit of every revenue the administrator (1001) works with, the longest report the dialog
// makes: Ok to its first page.
void BM_MonthAuditOfEveryRevenue(benchmark::State& state) {
    okToFirstPage(state, QStringLiteral("1001"), AuditReport::Audit, QString(), Period::Month);
}
BENCHMARK(BM_MonthAuditOfEveryRevenue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// What the process holds now, in MiB.
double residentMb() {
    return bench::memoryMb("VmRSS");
}

const char* const FirstOkFlag = "--first-ok";

// The same Ok as the first report a new process shows: the dialog on the screen, Ok, and the process ends
// once the first page is shown, writing the wall-clock and processor milliseconds and the most it has
// held so far (MiB) to its output. The revenue is the report's (none: every revenue).
int firstOkAsChild(int argc, char** argv, const QString& revenue) {
    QApplication app(argc, argv);
    ShowAndGo& service = signedIn(QStringLiteral("1001"));
    service.leaveAtFirstPage = true;
    frmAuditReport& w = readyForOk(AuditReport::Audit, revenue, Period::Month);
    w.show();
    QApplication::processEvents();
    const Clock::time_point ok = Clock::now();
    const double okCpuMs = threadCpuMs();
    w.cmdOK_Click();
    if (service.messages > 0 || service.pages == 0)
        return 1;
    std::printf("%f %f %f\n", std::chrono::duration<double, std::milli>(service.shown - ok).count(),
                service.shownCpuMs - okCpuMs, bench::memoryMb("VmHWM"));
    std::fflush(stdout);
    std::_Exit(0); // the rest of the report is of no interest
}

// Ok to the first page in a new process each time (as BM_StartToSignIn starts processes): what the
// program's first report costs beside the ones after it. `peak_mb` is the most a process held up to its
// first page (median).
void firstOkInNewProcesses(benchmark::State& state, const char* revenue) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        state.SkipWithError("the benchmark program cannot be found");
        return;
    }
    std::vector<double> wallMs, cpuMs, peakMb;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char* args[] = {self, const_cast<char*>(FirstOkFlag), const_cast<char*>(revenue), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string text;
        char buf[256];
        for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<std::size_t>(n));
        close(out[0]);
        int status = 0;
        if (rc == 0)
            waitpid(pid, &status, 0);
        double wall = -1, cpu = -1, peak = -1;
        if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(text.c_str(), "%lf %lf %lf", &wall, &cpu, &peak) != 3) {
            state.SkipWithError("the report did not show its first page");
            return;
        }
        state.SetIterationTime(wall / 1e3);
        wallMs.push_back(wall);
        cpuMs.push_back(cpu);
        peakMb.push_back(peak);
    }
    state.counters["wall_ms"] = bench::median(wallMs);
    state.counters["cpu_ms"] = bench::median(cpuMs);
    state.counters["peak_mb"] = bench::median(peakMb);
}

void BM_MonthAuditOfTheLaboratoryFirstOk(benchmark::State& state) {
    firstOkInNewProcesses(state, "LB");
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryFirstOk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The largest report the dialog makes: the month's audit of every revenue of the administrator (1001).
void BM_MonthAuditOfEveryRevenueFirstOk(benchmark::State& state) {
    firstOkInNewProcesses(state, "");
}
BENCHMARK(BM_MonthAuditOfEveryRevenueFirstOk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same report opened as the dialog opens it, for the viewer of the benchmarks below; with `income`,
// the detailed income report of the same revenue and month.
void openMonthOfTheLaboratory(bool income = false) {
    signedIn(QStringLiteral("1001"));
    const QString start = AuditReport::PeriodText(monthStart()), end = AuditReport::PeriodText(monthEnd());
    if (income)
        modFunctions::OpenReport(
            QStringLiteral("\\Reports\\IncomeReport_Detailed.rpt"),
            {start, end, QStringLiteral("LB"), Module1.HospitalCompany, Module1.HospitalAddress});
    else
        modFunctions::OpenReport(QStringLiteral("\\Reports\\PerRevenueTransactions.rpt"),
                                 {start, end, QStringLiteral("LB"), QStringLiteral("RICARDO SANTOS"),
                                  Module1.HospitalCompany, Module1.HospitalAddress,
                                  QStringLiteral("LABORATORY AUDIT REPORT")});
}
void openMonthAuditOfTheLaboratory() {
    openMonthOfTheLaboratory();
}
// The month's audit of every revenue of the administrator, opened as the dialog opens it.
void openMonthAuditOfEveryRevenue() {
    signedIn(QStringLiteral("1001"));
    modFunctions::OpenReport(QStringLiteral("\\Reports\\AllRevenueTransactions.rpt"),
                             {AuditReport::PeriodText(monthStart()), AuditReport::PeriodText(monthEnd()),
                              QStringLiteral("1001"), Module1.HospitalCompany, Module1.HospitalAddress,
                              QStringLiteral("Audit Report"), QStringLiteral("RICARDO SANTOS")});
}

// The report opened in the viewer as the program's viewer window shows it.
void showInTheViewer(report::ReportView& view) {
    view.resize(1366, 700);
    view.setReportSource(Module1.CurrentReport);
    view.setZoom(1);
    view.ViewReport();
    view.show();
}

// The whole report in the viewer: from the report handed to the viewer until every page is known
// (`pages`), the resident memory while the viewer holds it (`rss_mb`), and the most the process held
// while the report was read and laid out (`peak_mb`, from the process's high-water mark).
void wholeInTheViewer(benchmark::State& state) {
    int pages = 0;
    double rss = 0;
    bench::resetPeakMemory();
    for (auto _ : state) {
        report::ReportView view;
        showInTheViewer(view);
        QApplication::processEvents();
        pages = view.document()->PageCount();
        QApplication::processEvents();
        state.PauseTiming();
        rss = residentMb();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["rss_mb"] = rss;
    state.counters["peak_mb"] = bench::memoryMb("VmHWM");
    Module1.CurrentReport.reset();
}

void BM_MonthAuditOfTheLaboratoryWhole(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
    wholeInTheViewer(state);
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MonthAuditOfEveryRevenueWhole(benchmark::State& state) {
    openMonthAuditOfEveryRevenue();
    wholeInTheViewer(state);
}
BENCHMARK(BM_MonthAuditOfEveryRevenueWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

// The month's detailed income report of the laboratory, whole: its kinds' headings are kept with their
// first lines.
void BM_MonthIncomeOfTheLaboratoryWhole(benchmark::State& state) {
    openMonthOfTheLaboratory(true);
    wholeInTheViewer(state);
}
BENCHMARK(BM_MonthIncomeOfTheLaboratoryWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

// The viewer while the rest of the report comes in: from the report handed to the viewer until the whole
// report is in it, the longest time the program was kept from its events (`longest_ms`, measured by a
// timer of a millisecond) and how many times it was kept more than a frame (`over_16ms`).
void answering(benchmark::State& state) {
    qint64 longest = 0;
    int overFrame = 0;
    for (auto _ : state) {
        report::ReportView view;
        showInTheViewer(view);
        const int opening = view.Preview()->pageCount();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            overFrame += now - last > 16;
            last = now;
        });
        tick.start();
        while (view.Preview()->pageCount() <= opening && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    state.counters["longest_ms"] = static_cast<double>(longest);
    state.counters["over_16ms"] = overFrame;
    Module1.CurrentReport.reset();
}
void BM_MonthAuditOfTheLaboratoryAnswering(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
    answering(state);
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryAnswering)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MonthAuditOfEveryRevenueAnswering(benchmark::State& state) {
    openMonthAuditOfEveryRevenue();
    answering(state);
}
BENCHMARK(BM_MonthAuditOfEveryRevenueAnswering)->Unit(benchmark::kMillisecond)->Iterations(1);

// PRINT pressed as soon as the report's first page is shown in the viewer window, while the rest of it is
// still read: the time until the print's progress, with its Cancel, is shown and drawn (timed by hand;
// `waiting` counts the iterations whose progress said it was reading or laying out the report). The
// print is then cancelled and the window closed, and the layout begun beside it ends outside the timing.
void BM_MonthAuditOfTheLaboratoryPrintProgress(benchmark::State& state) {
    std::vector<double> wallMs;
    int waiting = 0;
    for (auto _ : state) {
        openMonthAuditOfTheLaboratory();
        {
            frmReportViewer viewer;
            viewer.Form_Load();
            viewer.show();
            QApplication::processEvents(); // the first page drawn
            const Clock::time_point pressed = Clock::now();
            viewer.cmdPrint_Click();
            QProgressDialog* progress = viewer.CRViewer1->PrintProgress();
            while (!(progress && progress->isVisible()) &&
                   Clock::now() - pressed < std::chrono::seconds(120)) {
                QApplication::processEvents();
                progress = viewer.CRViewer1->PrintProgress();
            }
            QApplication::processEvents(); // drawn
            const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
            state.SetIterationTime(seconds);
            wallMs.push_back(seconds * 1e3);
            waiting += progress && !progress->labelText().startsWith(QLatin1String("Printing"));
            if (progress)
                progress->cancel();
            viewer.close();
        }
        settle();
        QThreadPool::globalInstance()->waitForDone();
    }
    std::sort(wallMs.begin(), wallMs.end());
    state.counters["wall_ms"] = wallMs.empty() ? 0.0 : wallMs[wallMs.size() / 2];
    state.counters["waiting"] = waiting;
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryPrintProgress)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// Pages of the whole report drawn, each for the first time, as a scroll or a print draws them: the first
// page as the viewer shows it, outside the timing, then every iteration the next of pages spread evenly
// over the report, its second and its last among them. The counters give the median of the wall-clock time
// (`wall_ms`) and of the processor time of the thread that draws (`cpu_ms`), and the slowest page
// (`slowest_ms`).
void BM_MonthAuditOfTheLaboratoryPage(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
    report::ReportView view;
    view.setReportSource(Module1.CurrentReport);
    const report::Document* doc = view.document();
    const int pages = doc->PageCount();
    const QSizeF size = report::Document::ContentSize(doc->PageLayout());
    QImage sheet(size.toSize(), QImage::Format_RGB32);
    auto draw = [&](int page) {
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        doc->PaintPage(painter, page, 96);
    };
    draw(0);
    const long long spread = std::max<long long>(1, static_cast<long long>(state.max_iterations) - 1);
    long long next = 0;
    std::vector<double> wallMs, cpuMs;
    for (auto _ : state) {
        const int page = 1 + static_cast<int>(next++ * (pages - 2) / spread);
        const Clock::time_point wall = Clock::now();
        const double cpu = threadCpuMs();
        draw(page);
        cpuMs.push_back(threadCpuMs() - cpu);
        wallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall).count());
    }
    state.counters["pages"] = pages;
    state.counters["wall_ms"] = bench::median(wallMs);
    state.counters["cpu_ms"] = bench::median(cpuMs);
    state.counters["slowest_ms"] = wallMs.empty() ? 0.0 : *std::max_element(wallMs.begin(), wallMs.end());
    Module1.CurrentReport.reset();
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryPage)->Unit(benchmark::kMillisecond)->Iterations(40);

// The whole report written as a PDF, as PRINT does on a machine without a printer.
void BM_MonthAuditOfTheLaboratoryPdf(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
    report::ReportView view;
    view.setReportSource(Module1.CurrentReport);
    const report::Document* doc = view.document();
    QTemporaryDir dir;
    for (auto _ : state)
        doc->WritePdf(dir.filePath(QStringLiteral("audit.pdf")));
    state.counters["pages"] = doc->PageCount();
    Module1.CurrentReport.reset();
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], FirstOkFlag) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return firstOkAsChild(1, argv, QString::fromLatin1(argv[2]));
    }
    return bench::runBenchmarks<QApplication>(argc, argv);
}
