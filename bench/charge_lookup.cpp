// Typing an item code into the charge window and pressing Enter: the code cell's commit with the item
// look-up and pricing of its department, as the window runs it, next to the very same statements
// replayed through the raw sqlite3 API. A clerk does this all day: it must stay within one frame.
//
// GC_BENCH_DB names the hospital to measure (the large one); without it a small demo hospital is built
// once into the temporary folder.

#include "BenchMain.h"
#include "charging/ui/frmPostCharges.h"
#include "core/Module1.h"
#include "shell/ui/frmGenMain.h"
#include "platform/components/PickList.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/db/SqliteConnection.h"
#include "demo/DemoHospital.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/components/DrugListComponent.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A GC_BENCH_DB that names no existing file is passed over here for the generated hospital, where
// the helper of the same name in BenchHospital.h throws.
QString hospitalFile() {
    const QString named = qEnvironmentVariable("GC_BENCH_DB");
    if (!named.isEmpty() && QFile::exists(named))
        return named;
    const QString file = QDir::temp().filePath(QStringLiteral("gc-bench-charge.db"));
    // charge_save.cpp uses the same file name and the same 2000 patients, so whichever program
    // runs first builds the hospital for both. A file already there is taken as it is: changed
    // options take effect only once it is deleted.
    if (!QFile::exists(file)) {
        demo::Options o;
        o.patients = 2000;
        demo::createDemoDatabase(file, o);
    }
    return file;
}

// Chooses the first row of any list, as a user who presses Enter at once (the dosage list).
class FirstRow : public components::PickListService {
  public:
    // Answers with the first column of the first row that the request yields for its search text,
    // without opening a list; no rows gives nullopt.
    std::optional<QString> pick(const components::PickListRequest& r) override {
        const auto rows = r.rows(r.searchText);
        if (rows.empty())
            return std::nullopt;
        return rows.front().front();
    }
};

// The charge window of an admitted patient, signed in as the demo's administrator.
struct Window {
    // The order matters: the pick list service is in place before any look-up can ask for it, and
    // the signed-in user exists before DrugComponent and DrugList, which are constructed on it.
    Window() {
        components::setPickListService(&firstRow);
        conn = db::Connection::open(hospitalFile());
        // BM_RawStatements needs the sqlite3 handle, which it takes from SqliteConnection, so any
        // other kind of connection ends the run here.
        sqlite = dynamic_cast<db::SqliteConnection*>(conn.get());
        if (!sqlite)
            throw std::runtime_error("the benchmark measures the embedded database");
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->UseSession(conn, "1001");
        Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        Module1.CodeSearch->Connection = conn.get();
        Module1.CodeSearch->Initialize_Classes();
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
        Module1.DrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
        Module1.DrugList->InitConnection(conn->ConnectionString());
        const db::Recordset admission = conn->open(
            "SELECT IdNum, HospNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum", {});
        frmGenMain::get().SetPatient(admission.Fields("HospNum").toString(), admission.Fields("IdNum").toString(),
                                     "BENCH, PATIENT", "I");
        w = &frmPostCharges::get();
        w->Show();
    }

    // The department of row 1 (validated once), and the editor on the code cell holding the code.
    void ready(const QString& department, const QString& code) {
        // The department's own commit runs only when the cell differs, so from the second
        // iteration on the row is prepared without it.
        if (w->grdTable->TextMatrix(1, frmPostCharges::colDepartment) != department) {
            w->txtEntry->setCurrentCell(1, frmPostCharges::colDepartment);
            w->txtEntry->setText(department);
            enter();
        }
        // Empties the row from the code onwards, so that each Enter starts without the previous
        // result; the four columns named here keep what they hold.
        for (int c = frmPostCharges::colCode; c < frmPostCharges::ColumnCount; ++c)
            if (c != frmPostCharges::colItemList && c != frmPostCharges::colPriceFlag &&
                c != frmPostCharges::colInventory && c != frmPostCharges::colLocation)
                w->grdTable->setTextMatrix(1, c, QString());
        w->txtEntry->setCurrentCell(1, frmPostCharges::colCode);
        w->txtEntry->place();
        w->txtEntry->setText(code);
    }
    // Calls the window's key handler directly, so the time holds no delivery of a key event.
    void enter() {
        int key = ui::vbKeyReturn;
        w->txtEntry_KeyPress(key);
    }

    // The pick list service is registered by address, and CodeSearch and sqlite point into conn,
    // so these members must outlive every look-up; the static in window() sees to that.
    FirstRow firstRow;
    std::shared_ptr<db::Connection> conn;
    db::SqliteConnection* sqlite = nullptr;
    frmPostCharges* w = nullptr;
};

// Built on the first call, which comes from a running benchmark and so after the QApplication
// exists. All cases share this one window and its row 1.
Window& window() {
    static Window w;
    return w;
}

QString firstItem(const char* sql) {
    const db::Recordset rs = window().conn->open(QString::fromLatin1(sql), {});
    return rs.Eof() ? QString() : rs.Fields(0).toString();
}

struct Case {
    QString department;
    QString code;
};

// The codes are read from the hospital being measured, so they suit a large file as well as the
// demo. For the medicine, an item with exactly 100 on hand at location 20 is passed over.
Case caseOf(int which) {
    switch (which) {
    case 0:
        return {"LB", firstItem("SELECT ItemID FROM Billing..tbBillExamListing WHERE RevenueID = 'LB' ORDER BY ItemID")};
    case 1:
        return {"PH", firstItem("SELECT m.ItemID FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
                                "ON i.ItemID = m.ItemID AND i.LocationID = '20' WHERE i.OnHand > 100 ORDER BY m.ItemID")};
    default:
        return {"OR", firstItem("SELECT ItemID FROM Billing..tbBillExamListing WHERE RevenueID = 'OR' ORDER BY ItemID")};
    }
}

void BM_TypeCodeAndEnter(benchmark::State& state) {
    Window& win = window();
    const Case c = caseOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Refilling the row is kept out of the time; only the Enter counts.
        state.PauseTiming();
        win.ready(c.department, c.code);
        state.ResumeTiming();
        win.enter();
    }
    state.SetLabel((c.department + " " + c.code + " -> " + win.w->grdTable->TextMatrix(1, 3) + " " +
                    win.w->grdTable->TextMatrix(1, 4))
                       .toStdString());
}

// Records the statements of one real Enter, prepares them once and times only their stepping.
// ready() comes before the trace, so the department's commit is not recorded.
void BM_RawStatements(benchmark::State& state) {
    Window& win = window();
    const Case c = caseOf(static_cast<int>(state.range(0)));
    win.ready(c.department, c.code);
    std::vector<QByteArray> sql;
    sqlite3_trace_v2(
        win.sqlite->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) {
            // The expanded text has the bound values written in, so the replay binds nothing.
            // SQLite allocates it for the caller: it is copied, then freed.
            char* text = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            if (text) {
                static_cast<std::vector<QByteArray>*>(ctx)->emplace_back(text);
                sqlite3_free(text);
            }
            return 0;
        },
        &sql);
    win.enter();
    // The trace must end before the replay, whose steps would otherwise add to the list, and
    // before the vector it points to goes out of scope.
    sqlite3_trace_v2(win.sqlite->handle(), 0, nullptr, nullptr);

    // Preparing on the program's own connection lets the statements find whatever databases and
    // functions it has set up.
    sqlite3* db = win.sqlite->handle();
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
        for (sqlite3_stmt* stmt : prepared) {
            // Rows are fetched but no column is read, so the raw time leaves out turning values
            // into QStrings.
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_reset(stmt);
        }
    }
    state.counters["statements"] = static_cast<double>(prepared.size());
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}

// 0 a laboratory examination, 1 a medicine (with its dosage), 2 an other revenue.
BENCHMARK(BM_TypeCodeAndEnter)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStatements)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The charge window needs a QApplication; as that derives from QGuiApplication, runBenchmarks
    // also selects the offscreen platform when none is set.
    return bench::runBenchmarks<QApplication>(argc, argv);
}
