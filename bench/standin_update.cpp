// Bringing a hospital file of an earlier version up to the program's stand-in, as the first sign-in to it
// does, beside copying the same file.
//
// The file is the one GC_BENCH_OLD_DB names (a large hospital built by an earlier version, whose master of
// charges has no line numbers yet). Without it, the 100,000-patient hospital of the other benchmarks is
// copied and its master of charges put back in that earlier form first.
//
// Each iteration copies the file into the temporary folder (`copy_ms`: read, written and synced, as the
// update's commit syncs), then opens the copy and brings it up to date (the time measured). `peak_mb` is
// the most the process held during the update (its high-water mark, started again before it; without
// GC_BENCH_OLD_DB it includes what preparing the earlier form left in the process), `rows` the master's
// rows, `file_mb` the size of the file afterwards.

#include "BenchHospital.h"
#include "BenchMain.h"
#include "BenchMemory.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// A plain copy of the whole file, synced to the disk.
void copyFile(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        throw std::runtime_error("cannot copy " + from.toStdString());
    static char buffer[1 << 20];
    for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
        if (::write(out, buffer, static_cast<size_t>(n)) != n)
            throw std::runtime_error("cannot write " + to.toStdString());
    ::fsync(out);
    ::close(in);
    ::close(out);
}

// The 100,000-patient hospital with its master of charges as the version before the line numbers had it.
QString earlierHospital(const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("earlier.db"));
    copyFile(bench::hospitalFile(), file);
    db::SqliteConnection c(file);
    const QString master = QStringLiteral("Clinical_Area.tbGenericMaster");
    QStringList related;
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                       "AND sql IS NOT NULL ORDER BY rowid"),
        {master});
    for (const std::vector<db::Value>& r : rs.rows())
        related << r[0].toString();
    QString form =
        c.open(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {master}).Fields(0).toString();
    form.replace(QStringLiteral("LineID INTEGER PRIMARY KEY AUTOINCREMENT,"), QString());
    // The views and other tables' triggers keep naming the master, as they did in that version.
    c.execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    c.BeginTrans();
    c.execute(QStringLiteral("ALTER TABLE \"Clinical_Area.tbGenericMaster\" RENAME TO gc_bench_master"));
    c.execute(form);
    c.execute(
        QStringLiteral("INSERT INTO \"Clinical_Area.tbGenericMaster\" SELECT HospNum, IdNum, TransDate, "
                       "RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RoomID, DoctorID, "
                       "PatientType, RequestNum, ResultID, RecordStatus FROM gc_bench_master "
                       "ORDER BY LineID"));
    c.execute(QStringLiteral("DROP TABLE gc_bench_master"));
    for (const QString& sql : related)
        c.execute(sql);
    c.execute(QStringLiteral("DROP TABLE gc_standin; CREATE TABLE gc_standin (built DATETIME NOT NULL); "
                             "INSERT INTO gc_standin (built) VALUES ('2026-12-15 09:00:00')"));
    c.CommitTrans();
    c.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    c.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return file;
}

void BM_UpdateAnEarlierFile(benchmark::State& state) {
    QTemporaryDir dir;
    QString source = qEnvironmentVariable("GC_BENCH_OLD_DB");
    if (source.isEmpty())
        source = earlierHospital(dir);
    const QString copy = dir.filePath(QStringLiteral("hospital.db"));
    std::vector<double> copyMs, peakMb;
    double rows = 0, fileMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(copy + QLatin1String(suffix));
        const Clock::time_point copyStart = Clock::now();
        copyFile(source, copy);
        copyMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - copyStart).count());
        db::SqliteConnection c(copy);
        bench::resetPeakMemory();
        state.ResumeTiming();
        // Each step's time, written to the error output for the notes on where the time goes.
        QString step;
        Clock::time_point stepStart = Clock::now();
        const auto stepDone = [&] {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - stepStart).count();
            if (!step.isEmpty() && ms >= 100)
                std::fprintf(stderr, "%8.0f ms  %s\n", ms, qPrintable(step));
        };
        const db::StandInWatch watch = [&](const db::StandInProgress& p) {
            // A rebuild's rows copied so far change its words, not its step.
            const QString now = p.step.section(QStringLiteral(", "), 0, 0);
            if (now == step)
                return;
            stepDone();
            step = now;
            stepStart = Clock::now();
        };
        const bool updated = db::updateStandIn(c, watch);
        stepDone();
        if (!updated)
            state.SkipWithError("the file was not brought up to date");
        state.PauseTiming();
        peakMb.push_back(bench::memoryMb("VmHWM"));
        rows = c.open(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster"), {})
                   .Fields(0)
                   .toDouble();
        fileMb = static_cast<double>(QFileInfo(copy).size()) / (1024 * 1024);
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = bench::median(copyMs);
    state.counters["peak_mb"] = bench::median(peakMb);
    state.counters["rows"] = rows;
    state.counters["file_mb"] = fileMb;
}
BENCHMARK(BM_UpdateAnEarlierFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
