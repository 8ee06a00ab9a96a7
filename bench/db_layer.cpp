// A charging line written through the database layer (a 17-value procedure call: name rewrite, argument
// conversion, atomic execution) against the same INSERT through the raw sqlite3 API.
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace {

const char* Schema = R"(
CREATE TABLE Clinical_Area..tbGenericCharges (
    HospNum TEXT, IDNum TEXT, TransDate DATETIME, RevenueID TEXT, ItemID TEXT, Description TEXT,
    Quantity INTEGER, UnitPrice NUMERIC, Amount NUMERIC, RefNum TEXT, UserID TEXT, DoctorID TEXT,
    StatFlag TEXT, Discount NUMERIC, LocationID TEXT, RequestNum TEXT, DosageID TEXT);
)";

const char* Procedure = R"(CREATE PROCEDURE Clinical_Area..spGeneric_AppendCharging
    @HospNum varchar(20), @IDNum varchar(15), @TransDate datetime, @RevenueID varchar(5), @ItemID varchar(20),
    @Description varchar(100), @Quantity int, @UnitPrice numeric(18,2), @Amount numeric(18,2), @RefNum varchar(20),
    @UserID varchar(10), @DoctorID varchar(10), @StatFlag varchar(1), @Discount numeric(18,2),
    @LocationID varchar(5), @RequestNum varchar(20), @DosageID varchar(10)
AS
INSERT INTO Clinical_Area..tbGenericCharges VALUES (@HospNum, @IDNum, @TransDate, @RevenueID, @ItemID,
    @Description, @Quantity, @UnitPrice, @Amount, @RefNum, @UserID, @DoctorID, @StatFlag, @Discount,
    @LocationID, @RequestNum, @DosageID);
)";

// The values as the charge window passes them: grid texts and the server's date-time text.
const db::Params Values{"000123", "4567",   "12/14/2026 01:05:09 PM",
                        "LB",     "LB0012", "COMPLETE BLOOD COUNT",
                        "2",      "150.00", "300.00",
                        "G1234C", "NURSE1", "DR001",
                        "N",      "0.00",   "20",
                        "",       "D1"};

std::unique_ptr<db::SqliteConnection> layerDb() {
    auto c = std::make_unique<db::SqliteConnection>(QStringLiteral(":memory:"));
    db::loadStandInFrom(*c, {{"schema/Clinical_Area.sql", Schema},
                             {"procedures/Clinical_Area/spGeneric_AppendCharging.sql", Procedure}});
    return c;
}

struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    Raw() {
        sqlite3_open(":memory:", &db);
        sqlite3_exec(
            db,
            "CREATE TABLE \"Clinical_Area.tbGenericCharges\" (HospNum TEXT, IDNum TEXT, TransDate DATETIME, "
            "RevenueID TEXT, ItemID TEXT, Description TEXT, Quantity INTEGER, UnitPrice NUMERIC, Amount "
            "NUMERIC, RefNum TEXT, UserID TEXT, DoctorID TEXT, StatFlag TEXT, Discount NUMERIC, LocationID "
            "TEXT, RequestNum TEXT, DosageID TEXT)",
            nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO \"Clinical_Area.tbGenericCharges\" VALUES "
                           "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
    }
    ~Raw() {
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    void write() {
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, "000123", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, "4567", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, "2026-12-14 13:05:09", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, "LB", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, "LB0012", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, "COMPLETE BLOOD COUNT", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 7, 2);
        sqlite3_bind_double(insert, 8, 150.0);
        sqlite3_bind_double(insert, 9, 300.0);
        sqlite3_bind_text(insert, 10, "G1234C", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 11, "NURSE1", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 12, "DR001", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 13, "N", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 14, 0.0);
        sqlite3_bind_text(insert, 15, "20", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 16, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 17, "D1", -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
};

void BM_RawInsert(benchmark::State& state) {
    Raw raw;
    for (auto _ : state)
        raw.write();
}
BENCHMARK(BM_RawInsert);

void BM_LayerProcedure(benchmark::State& state) {
    auto c = layerDb();
    for (auto _ : state)
        c->exec(QStringLiteral("Clinical_Area..spGeneric_AppendCharging"), Values);
}
BENCHMARK(BM_LayerProcedure);

void BM_LayerExecStatement(benchmark::State& state) {
    auto c = layerDb();
    const QString sql =
        QStringLiteral("EXEC Clinical_Area..spGeneric_AppendCharging ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?");
    for (auto _ : state)
        c->execute(sql, Values);
}
BENCHMARK(BM_LayerExecStatement);

// Both ways in turn; the counter layer_over_raw is the ratio of their times (target: at most 2).
void BM_LayerOverRaw(benchmark::State& state) {
    Raw raw;
    auto c = layerDb();
    using Clock = std::chrono::steady_clock;
    Clock::duration layer{}, direct{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        raw.write();
        auto t1 = Clock::now();
        c->exec(QStringLiteral("Clinical_Area..spGeneric_AppendCharging"), Values);
        auto t2 = Clock::now();
        direct += t1 - t0;
        layer += t2 - t1;
    }
    state.counters["layer_over_raw"] =
        direct.count() > 0 ? static_cast<double>(layer.count()) / static_cast<double>(direct.count()) : 0.0;
}
BENCHMARK(BM_LayerOverRaw);

} // namespace

BENCHMARK_MAIN();
