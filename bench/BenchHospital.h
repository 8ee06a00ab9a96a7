#pragma once
// What the benchmarks on a hospital share: the hospital file, the stand-in's statements as raw SQLite
// runs them, and a timer that runs the program's call and the raw one side by side and reports the
// medians of both and their ratio.
//
// The hospital is the file GC_BENCH_DB names (the large one, built with gc-demo-db); without it a
// hospital of 100,000 patients is generated into the temporary folder once and reused.

#include "platform/db/Connection.h"
#include "platform/db/Procedure.h"
#include "platform/db/SqlText.h"
#include "platform/db/StandIn.h"
#include "demo/DemoHospital.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace bench {

inline QString hospitalFile() {
    const QString named = qEnvironmentVariable("GC_BENCH_DB");
    if (!named.isEmpty()) {
        if (!QFile::exists(named))
            throw std::runtime_error("GC_BENCH_DB names no file: " + named.toStdString());
        return named;
    }
    // A generated hospital belongs to the stand-in it was built with.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const db::StandInFile& f : db::standInFiles()) {
        hash.addData(f.path.toUtf8());
        hash.addData(f.text.toUtf8());
    }
    const QString file = QDir::temp().filePath(
        QStringLiteral("gc-bench-hospital-100000-%1.db").arg(QString::fromLatin1(hash.result().toHex().left(12))));
    if (!QFile::exists(file)) { // built under another name and renamed when complete
        // Hospitals of earlier stand-ins are of no further use.
        for (const QString& old : QDir::temp().entryList({QStringLiteral("gc-bench-hospital-100000-*.db*")}))
            QFile::remove(QDir::temp().filePath(old));
        demo::Options o;
        o.patients = 100000;
        demo::createDemoDatabase(file, o);
    }
    return file;
}

// The statements of a stand-in procedure as the driver runs them, for raw SQLite.
inline QByteArray procedureSql(const QString& file) {
    QFile f(QStringLiteral(":/db/procedures/") + file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing procedure " + file.toStdString());
    const db::ProcedureDef def = db::ProcedureDef::parse(QString::fromUtf8(f.readAll()));
    return db::sqltext::rewrite(def.body).toUtf8();
}

// A raw connection on the same file, with SQLite's defaults.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const QString& file) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
    }
    ~RawDb() { sqlite3_close_v2(db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    sqlite3_stmt* prepare(const QByteArray& sql) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(db, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return st;
    }
};

inline void bindText(sqlite3_stmt* st, const char* name, const char* value) {
    sqlite3_bind_text(st, sqlite3_bind_parameter_index(st, name), value, -1, SQLITE_STATIC);
}

// Steps a statement to its end, reading every column as a program reading raw SQLite would: texts as
// QStrings, numbers as numbers. Returns the rows read.
inline std::size_t readAll(sqlite3_stmt* st) {
    std::size_t rows = 0;
    const int cols = sqlite3_column_count(st);
    std::vector<QString> texts(static_cast<std::size_t>(cols));
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sum += static_cast<double>(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                sum += sqlite3_column_double(st, c);
                break;
            case SQLITE_NULL:
                break;
            default:
                texts[static_cast<std::size_t>(c)] =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c));
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(texts.data());
    sqlite3_reset(st);
    return rows;
}

// The statements that a call of the program runs, as SQLite expands them with their values, without the
// transaction and savepoint statements (a replay brings its own).
template <class Call> std::vector<QByteArray> statementsOf(sqlite3* db, Call call) {
    std::vector<QByteArray> statements;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void* x) {
            // A trigger's program is reported as "-- name" under the statement that fired it: the replay
            // runs that statement once, and the trigger fires again by itself.
            if (x && std::strncmp(static_cast<const char*>(x), "--", 2) == 0)
                return 0;
            if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p))) {
                const QByteArray text(sql);
                sqlite3_free(sql);
                if (text != "BEGIN" && text != "BEGIN IMMEDIATE" && text != "COMMIT" && text != "ROLLBACK" &&
                    !text.startsWith("SAVEPOINT") && !text.startsWith("RELEASE") && !text.startsWith("ROLLBACK TO"))
                    static_cast<std::vector<QByteArray>*>(ctx)->push_back(text);
            }
            return 0;
        },
        &statements);
    call();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return statements;
}

// The statements prepared for a replay (finalize them after); throws with SQLite's message when one fails.
inline std::vector<sqlite3_stmt*> prepareAll(sqlite3* db, const std::vector<QByteArray>& statements) {
    std::vector<sqlite3_stmt*> prepared;
    for (const QByteArray& s : statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.constData(), static_cast<int>(s.size()), &stmt, nullptr) != SQLITE_OK) {
            for (sqlite3_stmt* done : prepared)
                sqlite3_finalize(done);
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        prepared.push_back(stmt);
    }
    return prepared;
}

// The program's connection, except that a commit rolls back instead: the save runs as the program runs
// it, as the outermost transaction, to its end, and leaves the hospital as it was. (Refusing the commit
// with an error would time the error's unwinding, which a save that commits never pays.)
class RollingBack final : public db::Connection {
  public:
    explicit RollingBack(db::Connection& c) : c_(c) {}
    long execute(const QString& sql, const db::Params& p) override { return c_.execute(sql, p); }
    long execute(const QString& sql, const db::NamedParams& p) override { return c_.execute(sql, p); }
    db::Recordset open(const QString& sql, const db::Params& p) override { return c_.open(sql, p); }
    db::Recordset openNamed(const QString& sql, const db::NamedParams& p) override { return c_.openNamed(sql, p); }
    db::Recordset exec(const QString& procedure, const db::Params& p) override { return c_.exec(procedure, p); }
    void BeginTrans() override { c_.BeginTrans(); }
    void BeginTransWhole() override { c_.BeginTransWhole(); }
    void CommitTrans() override { c_.RollbackTrans(); }
    void RollbackTrans() override { c_.RollbackTrans(); }
    int TransactionLevel() const override { return c_.TransactionLevel(); }
    const std::vector<db::ErrorInfo>& Errors() const override { return c_.Errors(); }
    int CommandTimeout() const override { return c_.CommandTimeout(); }
    void setCommandTimeout(int s) override { c_.setCommandTimeout(s); }
    QString ConnectionString() const override { return c_.ConnectionString(); }
    QString DefaultDatabase() const override { return c_.DefaultDatabase(); }
    void setDefaultDatabase(const QString& n) override { c_.setDefaultDatabase(n); }

  private:
    db::Connection& c_;
};

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the program's call and the raw one in turn (alternating which goes first) in every iteration.
// The benchmark's time is the program's; the counters are the medians in milliseconds and their ratio.
// Register with ->UseManualTime().
template <class Layer, class Raw> void layerBesideRaw(benchmark::State& state, Layer layer, Raw raw) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> layerMs, rawMs;
    bool rawFirst = false;
    for (auto _ : state) {
        auto timed = [](auto& f) {
            const auto t0 = Clock::now();
            f();
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        double l = 0, r = 0;
        if (rawFirst) {
            r = timed(raw);
            l = timed(layer);
        } else {
            l = timed(layer);
            r = timed(raw);
        }
        rawFirst = !rawFirst;
        layerMs.push_back(l);
        rawMs.push_back(r);
        state.SetIterationTime(l / 1000.0);
    }
    const double lm = median(layerMs), rm = median(rawMs);
    state.counters["layer_ms"] = lm;
    state.counters["raw_ms"] = rm;
    state.counters["layer_over_raw"] = rm > 0 ? lm / rm : 0;
}

} // namespace bench
