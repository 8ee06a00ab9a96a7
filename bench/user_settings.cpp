// The rights editor on the hospital: opening it (the user list), choosing a user (his four lists, drawn)
// and saving a user with every revenue code listed, the save beside the very same statements replayed
// through raw sqlite3 (values written in, without procedure calls, savepoints or conversions). Each save runs inside a transaction that is rolled back, so the hospital stays as
// it was.

#include "BenchMain.h"
#include "BenchHospital.h"

#include "admin/UserSettings.h"
#include "admin/ui/frmUserSettings.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/SqliteConnection.h"

#include <QApplication>

#include <memory>

namespace {

const QString Administrator = QStringLiteral("1001");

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

void closeEditor() {
    frmUserSettings::Unload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The row of the user list that holds the user.
int rowOf(frmUserSettings& w, const QString& user) {
    for (int r = 1; r < w.grdUsers->Rows(); ++r)
        if (w.grdUsers->TextMatrix(r, 1) == user)
            return r;
    return -1;
}

void BM_OpenEditor(benchmark::State& state) {
    signedIn();
    for (auto _ : state) {
        frmUserSettings& w = frmUserSettings::get();
        w.Show();
        w.repaint();
        state.PauseTiming();
        state.counters["users"] = w.grdUsers->Rows() - 1;
        closeEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

void BM_ChooseUser(benchmark::State& state) {
    signedIn();
    frmUserSettings& w = frmUserSettings::get();
    w.Show();
    const int row = rowOf(w, Administrator);
    if (row < 0) {
        state.SkipWithError("the administrator is not in the user list");
        return;
    }
    for (auto _ : state) {
        w.grdUsers->userClick(row, 2);
        w.repaint();
        state.PauseTiming();
        state.counters["revenues"] = w.grdRevenues->Rows() - 1;
        w.sstUserSetting->setCurrentIndex(0);
        state.ResumeTiming();
    }
    closeEditor();
}
BENCHMARK(BM_ChooseUser)->Unit(benchmark::kMillisecond);

// The administrator's rights as the editor lists them, every revenue code among them.
UserSettings::UserRights listedRights(db::Connection& c) {
    UserSettings::UserRights rights;
    const std::pair<const char*, const char*> lists[] = {{"A", "1"}, {"A", "2"}, {"B", "2"}};
    std::vector<UserSettings::MenuRight>* out[] = {&rights.menu, &rights.file, &rights.reports};
    for (int i = 0; i < 3; ++i) {
        const db::Recordset rs = UserSettings::LoadUserMenu(c, Administrator, lists[i].first, lists[i].second);
        for (const auto& row : rs.rows())
            out[i]->push_back({row[0].toString(), row[2].toString() == QLatin1String("1")});
    }
    const db::Recordset rs = UserSettings::LoadRevenueAccess(c, Administrator);
    for (const auto& row : rs.rows())
        rights.revenues.push_back({row[0].toString(), row[1].toString(), row[2].toString(),
                                   row[3].toString() == QLatin1String("1")});
    return rights;
}

// Every statement one save runs, as SQLite ran it (values written in), without the transaction of the
// measurement, which the replay opens itself, and without the savepoints around the procedure calls,
// which are the layer's own work.
std::vector<QByteArray> recordedStatements(db::SqliteConnection& c, const UserSettings::UserRights& rights) {
    std::vector<QByteArray> statements;
    sqlite3_trace_v2(
        c.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) {
            auto* out = static_cast<std::vector<QByteArray>*>(ctx);
            if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p))) {
                const QByteArray text(sql);
                const bool control = text == "BEGIN" || text == "BEGIN IMMEDIATE" || text == "COMMIT" ||
                                     text == "ROLLBACK" || text.startsWith("SAVEPOINT ") ||
                                     text.startsWith("RELEASE ");
                if (!control)
                    out->push_back(text);
                sqlite3_free(sql);
            }
            return 0;
        },
        &statements);
    {
        db::Transaction outer(c);
        UserSettings::Save(c, Administrator, rights);
    }
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);
    return statements;
}

void BM_SaveEveryRevenue(benchmark::State& state) {
    auto* c = dynamic_cast<db::SqliteConnection*>(&signedIn());
    if (!c) {
        state.SkipWithError("the benchmark measures the embedded database");
        return;
    }
    const UserSettings::UserRights rights = listedRights(*c);

    // The same statements replayed on a raw connection to the same file.
    bench::RawDb raw(bench::hospitalFile());
    std::vector<sqlite3_stmt*> replay;
    for (const QByteArray& sql : recordedStatements(*c, rights))
        replay.push_back(raw.prepare(sql));
    sqlite3_stmt* begin = raw.prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* rollback = raw.prepare("ROLLBACK");
    auto step = [](sqlite3_stmt* st) {
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
    };

    bench::layerBesideRaw(
        state,
        [&] {
            db::Transaction outer(*c);
            UserSettings::Save(*c, Administrator, rights);
        },
        [&] {
            step(begin);
            for (sqlite3_stmt* st : replay)
                step(st);
            step(rollback);
        });
    for (sqlite3_stmt* st : replay)
        sqlite3_finalize(st);
    sqlite3_finalize(begin);
    sqlite3_finalize(rollback);
    state.counters["statements"] = static_cast<double>(replay.size());
    state.counters["menu_rows"] =
        static_cast<double>(rights.menu.size() + rights.file.size() + rights.reports.size());
    state.counters["revenue_rows"] = static_cast<double>(rights.revenues.size());
}
BENCHMARK(BM_SaveEveryRevenue)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
