// What the database layer adds to SQLite, the program's call beside the same statements through raw
// sqlite3 in one run:
// - listing a patient's charges in a department (the charge window's posted-charges list) on the hospital;
// - writing a charging line, a 17-value procedure call with the values as the charge window passes them
//   (grid texts and the server's date-time text), on a private in-memory stand-in.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "platform/db/SqliteConnection.h"

#include <QCoreApplication>

#include <memory>

namespace {

void BM_ListCharges(benchmark::State& state) {
    const QString file = bench::hospitalFile();
    std::unique_ptr<db::Connection> conn = db::Connection::open(file);
    // An admission from the middle of the bill, with the department of that line.
    db::Recordset pick = conn->open(
        QStringLiteral("SELECT HospNum, IDNum, RevenueID FROM Billing..tbBillDailyBill WHERE LineID >= "
                       "(SELECT MAX(LineID) / 2 FROM Billing..tbBillDailyBill) ORDER BY LineID"),
        db::Params{});
    const QByteArray hospNum = pick.Fields(0).toString().toUtf8();
    const QByteArray idNum = pick.Fields(1).toString().toUtf8();
    const QByteArray revenue = pick.Fields(2).toString().toUtf8();
    const db::Params values{QString::fromUtf8(hospNum), QString::fromUtf8(idNum), QString::fromUtf8(revenue)};

    bench::RawDb raw(file);
    sqlite3_stmt* st = raw.prepare(bench::procedureSql(QStringLiteral("Clinical_Area/spGeneric_ListAllCharges.sql")));
    long long lines = 0;
    std::size_t rawLines = 0;
    bench::layerBesideRaw(
        state,
        [&] {
            db::Recordset rs = conn->exec(QStringLiteral("Clinical_Area..spGeneric_ListAllCharges"), values);
            lines = rs.RecordCount();
            benchmark::DoNotOptimize(rs);
        },
        [&] {
            bench::bindText(st, "@HospNum", hospNum.constData());
            bench::bindText(st, "@IDNum", idNum.constData());
            bench::bindText(st, "@RevenueID", revenue.constData());
            rawLines = bench::readAll(st);
        });
    sqlite3_finalize(st);
    if (static_cast<std::size_t>(lines) != rawLines)
        state.SkipWithError("the layer and raw SQLite list different lines");
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ListCharges)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The values of one charging line as the charge window passes them.
const db::Params ChargingLine{"10012345", "100234",  "LB0012", "150.00", "2",     "12/14/2026 01:05:09 PM",
                              "LB",       "",        "1001",   "COMPLETE BLOOD COUNT", "I", "D",
                              "W101",     "",        "DR001",  "G1234C", ""};

// The same line bound by hand, as a program on raw sqlite3 would bind it (the date-time already as the
// database stores it).
const std::pair<const char*, const char*> RawLine[] = {
    {"@HospNum", "10012345"}, {"@IDNum", "100234"},   {"@ItemID", "LB0012"},
    {"@Amount", "150.00"},    {"@Quantity", "2"},     {"@TransDate", "2026-12-14 13:05:09"},
    {"@RevenueID", "LB"},     {"@RecordStatus", ""},  {"@UserID", "1001"},
    {"@Description", "COMPLETE BLOOD COUNT"},         {"@PatientType", "I"},
    {"@DRCR", "D"},           {"@RoomID", "W101"},    {"@Reserved", ""},
    {"@DoctorID", "DR001"},   {"@RefNum", "G1234C"},  {"@RequestNum", ""}};

void BM_ChargingLine(benchmark::State& state) {
    auto conn = std::make_unique<db::SqliteConnection>(QStringLiteral(":memory:"));
    db::loadStandIn(*conn);

    sqlite3* raw = nullptr;
    sqlite3_open(":memory:", &raw);
    auto rawExec = [raw](const char* sql) { sqlite3_exec(raw, sql, nullptr, nullptr, nullptr); };
    // The bill tables as the stand-in declares them.
    for (const char* table : {"Billing.tbBillDailyBill", "Billing.tbBillOPDailyOut"}) {
        db::Recordset ddl = conn->open(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                       db::Params{QString::fromUtf8(table)});
        rawExec(ddl.Fields(0).toString().toUtf8().constData());
    }
    const QByteArray body = bench::procedureSql(QStringLiteral("Clinical_Area/spGeneric_AppendCharging.sql"));
    std::vector<sqlite3_stmt*> stmts;
    for (const char* tail = body.constData(); *tail;) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(raw, tail, -1, SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (!st)
            break;
        stmts.push_back(st);
    }
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(raw, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(raw, "COMMIT", -1, &commit, nullptr);
    auto step = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };

    bench::layerBesideRaw(
        state, [&] { conn->exec(QStringLiteral("Clinical_Area..spGeneric_AppendCharging"), ChargingLine); },
        [&] {
            step(begin);
            for (sqlite3_stmt* st : stmts) {
                for (const auto& [name, value] : RawLine)
                    bench::bindText(st, name, value);
                step(st);
            }
            step(commit);
        });
    for (sqlite3_stmt* st : stmts)
        sqlite3_finalize(st);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(raw);
}
BENCHMARK(BM_ChargingLine)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
