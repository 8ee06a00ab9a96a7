// The report dialog and the user audit trails on the hospital: a key typed into the revenue search (the list
// reloaded and drawn), a month of one user's trail listed and drawn, and reports from Ok to their first
// page shown in the viewer: a day of one revenue, a month's income report of a clerk's revenue and the
// audit report of every revenue of a clerk for a month. The months are the last whole month before the
// day the hospital was made.
#include "BenchHospital.h"
#include "BenchMain.h"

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
#include <ctime>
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
            viewer->CRViewer1->document();
        }
        window->close();
        return 0;
    }
    int messages = 0;
    int pages = 0;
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

void okToFirstPage(benchmark::State& state, const QString& employee, const QString& settingType,
                   const QString& revenue, Period period) {
    ShowAndGo& service = signedIn(employee);
    const QDate start = period == Period::Month ? monthStart() : typicalDay();
    const QDate end = period == Period::Month ? monthEnd() : typicalDay();
    std::vector<double> wallMs, cpuMs;
    for (auto _ : state) {
        frmAuditReport& w = frmAuditReport::get();
        w.setSettingType(settingType);
        w.OpenAfresh();
        w.dtpPeriod[0]->setDate(start);
        w.dtpPeriod[1]->setDate(end);
        if (revenue.isEmpty()) {
            w.optAll->setChecked(true);
        } else {
            w.optSingle->setChecked(true);
            w.RevenueSelected(revenue, revenue);
        }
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
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["wall_ms"] = median(wallMs);
    state.counters["cpu_ms"] = median(cpuMs);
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

// The resident memory of the process, in MiB.
double residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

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

// The report opened in the viewer as the program's viewer window shows it.
void showInTheViewer(report::ReportView& view) {
    view.resize(1366, 700);
    view.setReportSource(Module1.CurrentReport);
    view.setZoom(1);
    view.ViewReport();
    view.show();
}

// The whole report in the viewer: from the report handed to the viewer until every page is known
// (`pages`), and the resident memory while the viewer holds it (`rss_mb`).
void wholeInTheViewer(benchmark::State& state) {
    int pages = 0;
    double rss = 0;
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
    Module1.CurrentReport.reset();
}

void BM_MonthAuditOfTheLaboratoryWhole(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
    wholeInTheViewer(state);
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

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
void BM_MonthAuditOfTheLaboratoryAnswering(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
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
BENCHMARK(BM_MonthAuditOfTheLaboratoryAnswering)->Unit(benchmark::kMillisecond)->Iterations(1);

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

// Pages of the whole report drawn, each for the first time, as a scroll or a print draws them: every
// iteration draws the next of pages spread over the report.
void BM_MonthAuditOfTheLaboratoryPage(benchmark::State& state) {
    openMonthAuditOfTheLaboratory();
    report::ReportView view;
    view.setReportSource(Module1.CurrentReport);
    const report::Document* doc = view.document();
    const int pages = doc->PageCount();
    const QSizeF size = report::Document::ContentSize(doc->PageLayout());
    QImage sheet(size.toSize(), QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        page = (page + 97) % pages;
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        doc->PaintPage(painter, page, 96);
    }
    state.counters["pages"] = pages;
    Module1.CurrentReport.reset();
}
BENCHMARK(BM_MonthAuditOfTheLaboratoryPage)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    return bench::runBenchmarks<QApplication>(argc, argv);
}
