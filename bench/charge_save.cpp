// The charge window's save of a full slip (eight rows: laboratory, x-ray, two medicines, a doctor's
// fee, pulmonary, heart station and an other revenue) as the window runs it, next to the very same
// statements replayed through the raw sqlite3 API, which shows what the save and the database layer
// add. Each save runs inside a transaction that is rolled back, so the hospital is left as it was.
//
// GC_BENCH_DB names the hospital to measure (the large one); without it a small demo hospital is built
// once into the temporary folder.

#include "BenchMain.h"
#include "charging/ChargeSave.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/db/SqliteConnection.h"
#include "demo/DemoHospital.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

QString hospitalFile() {
    const QString named = qEnvironmentVariable("GC_BENCH_DB");
    if (!named.isEmpty() && QFile::exists(named))
        return named;
    const QString file = QDir::temp().filePath(QStringLiteral("gc-bench-charge.db"));
    if (!QFile::exists(file)) {
        demo::Options o;
        o.patients = 2000;
        demo::createDemoDatabase(file, o);
    }
    return file;
}

struct Hospital {
    Hospital() {
        conn = db::Connection::open(hospitalFile());
        sqlite = dynamic_cast<db::SqliteConnection*>(conn.get());
        if (!sqlite)
            throw std::runtime_error("the benchmark measures the embedded database");
        user.UseSession(conn, QStringLiteral("1001"));
        drug.InitConnect(conn->ConnectionString());

        // An open admission, and items of each department priced as the window would have them.
        const db::Recordset admission = conn->open(
            "SELECT IdNum, HospNum, RoomID FROM Patient_Data..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum", {});
        in.idNum = admission.Fields("IdNum").toString();
        in.hospNum = admission.Fields("HospNum").toString();
        in.room = admission.Fields("RoomID").toString();
        in.patientType = QStringLiteral("I");
        in.doctor = conn->open("SELECT DoctorID FROM Build_File..tbCoDoctor ORDER BY DoctorID", {}).Fields(0).toString();
        in.employee = QStringLiteral("1001");
        in.lastName = QStringLiteral("BENCH");
        in.firstName = QStringLiteral("PATIENT");
        in.serverDate = QDateTime::currentDateTime();
        in.audit = [this](const QString& remark) {
            conn->exec("Clinical_Area..spSaveUserLogs", {QStringLiteral("GC"), in.employee, remark});
        };
        auto item = [this](const char* dept) {
            const db::Recordset rs = conn->open(
                "SELECT ItemID, Description FROM Billing..tbBillExamListing WHERE RevenueID = ? ORDER BY ItemID",
                {QString::fromLatin1(dept)});
            return rs.Eof() ? std::make_pair(QStringLiteral("X1"), QStringLiteral("ITEM"))
                            : std::make_pair(rs.Fields(0).toString(), rs.Fields(1).toString());
        };
        auto row = [](const QString& dept, const std::pair<QString, QString>& it, const QString& price,
                      const QString& qty, const QString& amount) {
            charging::ChargeEntryRow r;
            r[1] = dept;
            r[2] = it.first;
            r[3] = it.second;
            r[4] = price;
            r[5] = qty;
            r[6] = amount;
            return r;
        };
        const db::Recordset medicines = conn->open(
            "SELECT m.ItemID, m.DrugName FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
            "ON i.ItemID = m.ItemID AND i.LocationID = '20' ORDER BY m.ItemID",
            {});
        const auto& meds = medicines.rows();
        for (const char* dept : {"LB", "XR", "PA", "HS", "OR"})
            in.rows.push_back(row(QString::fromLatin1(dept), item(dept), "250.00", "1", "250.00"));
        for (size_t i = 0; i < 2 && i < meds.size(); ++i) {
            charging::ChargeEntryRow r = row("PH", {meds[i][0].toString(), meds[i][1].toString()}, "12.50", "4", "50.00");
            r[7] = r[10] = QStringLiteral("20");
            in.rows.push_back(r);
        }
        in.rows.push_back(row("MD", {in.doctor, "(PF) DR. BENCH"}, "", "1", "500.00"));
        in.rows.push_back(charging::ChargeEntryRow{}); // the empty entry row
    }

    // One save, rolled back.
    QString save() {
        db::Transaction outer(*conn);
        return charging::ChargeSave(*conn, drug.Drug).run(in).slip;
    }

    std::shared_ptr<db::Connection> conn;
    db::SqliteConnection* sqlite = nullptr;
    Varnex_User::clsCurrentUser user;
    Tolmera::clsDrug drug{user};
    charging::ChargeSaveInput in;
};

Hospital& hospital() {
    static Hospital h;
    return h;
}

// Every statement one save runs, as SQLite ran it (values written in).
std::vector<QByteArray> recordedStatements() {
    Hospital& h = hospital();
    std::vector<QByteArray> statements;
    sqlite3_trace_v2(
        h.sqlite->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) {
            auto* out = static_cast<std::vector<QByteArray>*>(ctx);
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            if (sql) {
                // The outer transaction of the measurement is the replay's own.
                const QByteArray text(sql);
                if (text != "BEGIN" && text != "BEGIN IMMEDIATE" && text != "COMMIT" && text != "ROLLBACK")
                    out->push_back(text);
                sqlite3_free(sql);
            }
            return 0;
        },
        &statements);
    h.save();
    sqlite3_trace_v2(h.sqlite->handle(), 0, nullptr, nullptr);
    return statements;
}

void BM_ChargeSave(benchmark::State& state) {
    Hospital& h = hospital();
    QString slip;
    for (auto _ : state)
        slip = h.save();
    state.counters["rows"] = static_cast<double>(h.in.rows.size() - 1);
    state.SetLabel(slip.toStdString());
}

void BM_RawStatements(benchmark::State& state) {
    Hospital& h = hospital();
    const std::vector<QByteArray> sql = recordedStatements();
    sqlite3* db = h.sqlite->handle();
    std::vector<sqlite3_stmt*> prepared;
    for (const QByteArray& s : sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.constData(), static_cast<int>(s.size()), &stmt, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            return;
        }
        prepared.push_back(stmt);
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* stmt : prepared) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_reset(stmt);
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    state.counters["statements"] = static_cast<double>(prepared.size());
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}

BENCHMARK(BM_ChargeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStatements)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
