// The pharmacy request window: a medicine code typed and Enter pressed (the look-up with its stock,
// formulary, inactive-item and duplicate checks, and the row fill), beside the very same statements
// replayed through the raw sqlite3 API. A user does this for every medicine: it must stay within one
// frame. The same for the supply request window: a supply code typed and Enter pressed (the look-up at
// the supply room's location with its stock, inactive-item and duplicate checks, the check against
// requests processed today, and the row fill). (The saves of the requests are measured with the other
// saves, in bench_saves.)
//
// GC_BENCH_DB names the hospital to measure (the large one); without it a hospital is generated once
// into the temporary folder.

#include "BenchHospital.h"
#include "BenchMain.h"
#include "core/Module1.h"
#include "platform/components/KeyPress.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/db/SqliteConnection.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "ward_requests/ui/frmCSEntry.h"
#include "ward_requests/ui/frmPHEntry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The pharmacy window of an admitted patient, signed in as the demo's administrator.
struct Window {
    Window() {
        conn = db::Connection::open(bench::hospitalFile());
        sqlite = dynamic_cast<db::SqliteConnection*>(conn.get());
        if (!sqlite)
            throw std::runtime_error("the benchmark measures the embedded database");
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(conn, "1001");
        Module1.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
        Module1.RevenueCode = "PH";
        Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        Module1.CodeSearch->Connection = conn.get();
        Module1.CodeSearch->Initialize_Classes();
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
        Module1.PlainDrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
        Module1.PlainDrugList->InitConnection(conn->ConnectionString());
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*conn, QString());

        const db::Recordset admission = conn->open(
            "SELECT IdNum, HospNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum", {});
        patient = {admission.Fields("HospNum").toString(), admission.Fields("IdNum").toString(),
                   QStringLiteral("BENCH, PATIENT"), QStringLiteral("I")};
        const db::Recordset medicine =
            conn->open("SELECT m.ItemID FROM Inventory..tbInvMaster m "
                       "JOIN Inventory..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '20' "
                       "WHERE i.OnHand > 100 AND m.Status = 'A' ORDER BY m.ItemID",
                       {});
        if (medicine.Eof())
            throw std::runtime_error("the hospital has no medicine in stock");
        code = medicine.Fields("ItemID").toString();

        w = &frmPHEntry::get();
        w->Patient = patient;
        w->show();
    }
    ~Window() { frmPHEntry::Unload(); }

    // The editor on row 1's Code, holding the code.
    void ready(const QString& code) {
        ui::FlexGrid& g = *w->mshflexEntry;
        for (int c = 1; c < g.Cols(); ++c)
            g.setTextMatrix(1, c, QString());
        w->txtEntry->setCurrentCell(1, 1);
        w->PutTextBox(1, 1);
        w->txtEntry->setText(code);
    }
    void enter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w->txtEntry, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w->txtEntry, &release);
    }

    std::shared_ptr<db::Connection> conn;
    db::SqliteConnection* sqlite = nullptr;
    SelectedPatient patient;
    QString code; // a medicine in stock at the pharmacy
    frmPHEntry* w = nullptr;
};

Window& window() {
    static Window w;
    return w;
}

// The supply window of the same patient, its supply a code of the supply room's stock.
struct SupplyWindow {
    SupplyWindow() {
        Window& base = window(); // signed in, with the components
        Module1.DrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
        Module1.DrugList->InitConnection(base.conn->ConnectionString());
        const db::Recordset supply =
            base.conn->open("SELECT m.ItemID FROM Inventory..tbInvMaster m "
                            "JOIN Inventory..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '21' "
                            "WHERE i.OnHand > 100 AND m.Status = 'A' AND m.RevenueID = 'CS' ORDER BY m.ItemID",
                            {});
        if (supply.Eof())
            throw std::runtime_error("the hospital has no supply in stock");
        code = supply.Fields("ItemID").toString();
        w = &frmCSEntry::get();
        w->Patient = base.patient;
        w->show();
    }
    ~SupplyWindow() { frmCSEntry::Unload(); }

    // The editor on row 1's Code, holding the code as typed (its length is the code's own, so that a
    // hospital built while the demo's supply codes had six characters is measured the same way).
    void ready() {
        ui::FlexGrid& g = *w->mshflexEntry;
        for (int c = 1; c < g.Cols(); ++c)
            g.setTextMatrix(1, c, QString());
        w->txtEntry->setCurrentCell(1, 1);
        w->PutTextBox(1, 1);
        w->txtEntry->QLineEdit::setMaxLength(static_cast<int>(code.size()));
        w->txtEntry->setText(code);
    }
    void enter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w->txtEntry, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w->txtEntry, &release);
    }

    QString code;
    frmCSEntry* w = nullptr;
};

SupplyWindow& supplyWindow() {
    static SupplyWindow w;
    return w;
}

// The statements a piece of work runs, as SQLite ran them (values written in), without the
// transaction's own.
template <class Work> std::vector<QByteArray> recorded(Work work) {
    Window& win = window();
    std::vector<QByteArray> statements;
    sqlite3_trace_v2(
        win.sqlite->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) {
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            if (sql) {
                const QByteArray text(sql);
                if (!text.startsWith("BEGIN") && text != "COMMIT" && text != "ROLLBACK" &&
                    !text.startsWith("SAVEPOINT") && !text.startsWith("RELEASE") && !text.startsWith("ROLLBACK TO"))
                    static_cast<std::vector<QByteArray>*>(ctx)->push_back(text);
                sqlite3_free(sql);
            }
            return 0;
        },
        &statements);
    work();
    sqlite3_trace_v2(win.sqlite->handle(), 0, nullptr, nullptr);
    return statements;
}

std::vector<sqlite3_stmt*> prepareAll(sqlite3* db, const std::vector<QByteArray>& sql) {
    std::vector<sqlite3_stmt*> prepared;
    for (const QByteArray& s : sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.constData(), static_cast<int>(s.size()), &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        prepared.push_back(stmt);
    }
    return prepared;
}

void runAll(const std::vector<sqlite3_stmt*>& prepared) {
    for (sqlite3_stmt* stmt : prepared) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        sqlite3_reset(stmt);
    }
}

void BM_EnterMedicineCode(benchmark::State& state) {
    Window& win = window();
    const QString code = win.code;
    for (auto _ : state) {
        state.PauseTiming();
        win.ready(code);
        state.ResumeTiming();
        win.enter();
    }
    state.SetLabel((code + " -> " + win.w->mshflexEntry->TextMatrix(1, 2) + " " + win.w->mshflexEntry->TextMatrix(1, 5))
                       .toStdString());
}

void BM_EnterMedicineCodeRaw(benchmark::State& state) {
    Window& win = window();
    win.ready(win.code);
    sqlite3* db = win.sqlite->handle();
    const std::vector<sqlite3_stmt*> prepared = prepareAll(db, recorded([&] { win.enter(); }));
    for (auto _ : state)
        runAll(prepared);
    state.counters["statements"] = static_cast<double>(prepared.size());
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}

void BM_EnterSupplyCode(benchmark::State& state) {
    SupplyWindow& win = supplyWindow();
    for (auto _ : state) {
        state.PauseTiming();
        win.ready();
        state.ResumeTiming();
        win.enter();
    }
    state.SetLabel((win.code + " -> " + win.w->mshflexEntry->TextMatrix(1, 2) + " " +
                    win.w->mshflexEntry->TextMatrix(1, 5))
                       .toStdString());
}

void BM_EnterSupplyCodeRaw(benchmark::State& state) {
    SupplyWindow& win = supplyWindow();
    win.ready();
    sqlite3* db = window().sqlite->handle();
    const std::vector<sqlite3_stmt*> prepared = prepareAll(db, recorded([&] { win.enter(); }));
    for (auto _ : state)
        runAll(prepared);
    state.counters["statements"] = static_cast<double>(prepared.size());
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}

BENCHMARK(BM_EnterMedicineCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterMedicineCodeRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterSupplyCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterSupplyCodeRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
