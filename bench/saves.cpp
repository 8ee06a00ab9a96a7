// The saves as the program runs them, each in its own transaction, beside a raw replay of the very same
// statements through sqlite3 without the layer's bookkeeping (procedure calls, savepoints, conversions):
// the charge window's full slip (eight rows: laboratory, x-ray, pulmonary, heart station, an other
// revenue, two medicines and a doctor's fee), the same rows as late charges and, but for the fee, as a
// cash assessment, a request form of five examinations, the cancel of one posted bill line, a
// pharmacy request of eight medicines, a supply request of eight supplies, and the revoke of a ward's
// pending request with its audit line.
//
// Nothing is written to the hospital: each save runs as the outermost transaction on a connection whose
// commit rolls back, so it does all of its work and leaves the file as it was (refusing the commit with
// an error would time the error's unwinding, which a save that commits never pays); a commit hook
// refuses any other commit. The raw replay prepares each statement once and binds the values the save
// bound, as a program on raw SQLite does, and ends with a rollback too.
//
// GC_BENCH_DB names the hospital to measure (the large one); without it a hospital of 100,000 patients
// is generated once into the temporary folder.

#include "BenchHospital.h"
#include "BenchMain.h"

#include "assessment/AssessmentSave.h"
#include "charging/ChargeSave.h"
#include "charging/PostedCharges.h"
#include "charging/StockLineLinks.h"
#include "charging/StockLocation.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/db/SqliteConnection.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/ReceivableSave.h"
#include "request_orders/OrderList.h"
#include "request_orders/ui/RequestRoutines.h"
#include "requests/RequestSave.h"
#include "ward_requests/PendingRequests.h"
#include "ward_requests/PharmacySave.h"
#include "ward_requests/SupplySave.h"

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace {

struct Item {
    QString department, code, description, price, quantity, amount, location;
};

// The signed-in user, whose connection the saves that read the shared state (the server's time, the
// audit trail) use.
Varnex_User::clsCurrentUser& signIn(std::shared_ptr<db::Connection> conn) {
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    Module1.CurrentUser->PasswordDeptCode = QStringLiteral("GC");
    Module1.CurrentUser->UseSession(std::move(conn), QStringLiteral("1001"));
    return *Module1.CurrentUser;
}

struct Hospital {
    Hospital() {
        sqlite = dynamic_cast<db::SqliteConnection*>(conn.get());
        if (!sqlite)
            throw std::runtime_error("the benchmark measures the embedded database");
        drug.InitConnect(conn->ConnectionString());

        const db::Recordset admission = conn->open(
            "SELECT IdNum, HospNum, RoomID FROM Patient_Data..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum", {});
        idNum = admission.Fields("IdNum").toString();
        hospNum = admission.Fields("HospNum").toString();
        room = admission.Fields("RoomID").toString();
        doctor = conn->open("SELECT DoctorID FROM Build_File..tbCoDoctor ORDER BY DoctorID", {}).Fields(0).toString();

        auto exam = [this](const char* dept) {
            const db::Recordset rs = conn->open(
                "SELECT ItemID, Description FROM Billing..tbBillExamListing WHERE RevenueID = ? ORDER BY ItemID",
                {QString::fromLatin1(dept)});
            Item it{QString::fromLatin1(dept), QStringLiteral("X1"), QStringLiteral("ITEM"), "250.00", "1", "250.00", {}};
            if (!rs.Eof()) {
                it.code = rs.Fields(0).toString();
                it.description = rs.Fields(1).toString();
            }
            return it;
        };
        for (const char* dept : {"LB", "XR", "PA", "HS", "OR"})
            items.push_back(exam(dept));
        const db::Recordset medicines = conn->open(
            "SELECT m.ItemID, m.DrugName FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
            "ON i.ItemID = m.ItemID AND i.LocationID = '20' ORDER BY m.ItemID",
            {});
        for (size_t i = 0; i < 2 && i < medicines.rows().size(); ++i)
            items.push_back({"PH", medicines.rows()[i][0].toString(), medicines.rows()[i][1].toString(), "12.50", "4",
                             "50.00", "20"});
        items.push_back({"MD", doctor, "(PF) DR. BENCH", "", "1", "500.00", {}});

        // A commit that reaches the file anyway (a save that ends its work outside its transaction) is
        // refused and fails the benchmark: nothing the benchmarks write stays written.
        sqlite3_commit_hook(sqlite->handle(), [](void*) { return 1; }, nullptr);
    }

    QDateTime now() const { return QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0)); }
    std::function<void(const QString&)> audit() {
        return [this](const QString& remark) {
            conn->exec("Clinical_Area..spSaveUserLogs", {QStringLiteral("GC"), QStringLiteral("1001"), remark});
        };
    }

    std::shared_ptr<db::Connection> conn{db::Connection::open(bench::hospitalFile())};
    db::SqliteConnection* sqlite = nullptr;
    bench::RollingBack save{*conn}; // the connection the saves are handed: their commit rolls back
    Varnex_User::clsCurrentUser& user = signIn(conn);
    Tolmera::clsDrug drug{user};
    QString idNum, hospNum, room, doctor;
    std::vector<Item> items;
};

Hospital& hospital() {
    static Hospital h;
    return h;
}

// Runs a save to its end, where its commit rolls back; false when it stopped on an error.
template <class Save> bool runSave(Save& save, QString* failure = nullptr) {
    try {
        save();
        return true;
    } catch (const db::Error& e) {
        if (failure)
            *failure = e.Description;
        return false;
    }
}

bool isBookkeeping(const char* sql) {
    for (const char* word : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "--"})
        if (std::strncmp(sql, word, std::strlen(word)) == 0)
            return true;
    return false;
}

// A value as a program hands it to SQLite: null, integer, double, text or bytes.
using RawValue = std::variant<std::monostate, sqlite3_int64, double, QString, QByteArray>;

// One statement of a save as it ran: its text as it was prepared and the value bound to each marker.
struct RawStatement {
    QByteArray sql;
    std::vector<std::pair<int, RawValue>> values; // marker index, value
    bool writtenIn = false;                        // the values written into the text instead
};

// The value that SQLite wrote into an expanded statement at `at` (NULL, a number, 'text' or x'bytes');
// `at` moves past it. False when there is none.
bool readLiteral(const QByteArray& text, qsizetype& at, RawValue& out) {
    const char* p = text.constData() + at;
    if (std::strncmp(p, "NULL", 4) == 0) {
        out = std::monostate{};
        at += 4;
        return true;
    }
    if (*p == '\'' || ((*p == 'x' || *p == 'X') && p[1] == '\'')) {
        const bool bytes = *p != '\'';
        qsizetype k = at + (bytes ? 2 : 1);
        QByteArray body;
        for (; k < text.size(); ++k) {
            if (text[k] == '\'') {
                if (k + 1 < text.size() && text[k + 1] == '\'') {
                    body += '\'';
                    ++k;
                    continue;
                }
                break;
            }
            body += text[k];
        }
        if (k >= text.size())
            return false;
        at = k + 1;
        if (bytes)
            out = QByteArray::fromHex(body);
        else
            out = QString::fromUtf8(body);
        return true;
    }
    char* end = nullptr;
    const long long n = std::strtoll(p, &end, 10);
    char* dend = nullptr;
    const double d = std::strtod(p, &dend);
    if (dend == p)
        return false;
    if (dend > end)
        out = d;
    else
        out = static_cast<sqlite3_int64>(n);
    at += dend - p;
    return true;
}

// Pairs the text a statement was prepared from with its expanded form, marker by marker, to find the
// values that were bound; false when the two do not line up.
bool boundValues(sqlite3_stmt* st, const QByteArray& sql, const QByteArray& expanded,
                 std::vector<std::pair<int, RawValue>>& values) {
    auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    qsizetype i = 0, j = 0;
    int last = 0; // the highest marker index so far: a bare ? takes the next
    char quote = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const qsizetype e = sql.indexOf('\n', i);
            const qsizetype n = (e < 0 ? sql.size() : e) - i;
            if (expanded.mid(j, n) != sql.mid(i, n))
                return false;
            i += n;
            j += n;
            continue;
        } else if (c == '?' || c == '@' || c == ':' || c == '$') {
            qsizetype e = i + 1;
            while (e < sql.size() && isName(sql[e]))
                ++e;
            const QByteArray marker = sql.mid(i, e - i);
            int index = 0;
            if (marker == "?")
                index = last + 1;
            else if (c == '?')
                index = marker.mid(1).toInt();
            else
                index = sqlite3_bind_parameter_index(st, marker.constData());
            if (index <= 0)
                return false;
            last = std::max(last, index);
            RawValue v;
            if (!readLiteral(expanded, j, v))
                return false;
            values.emplace_back(index, std::move(v));
            i = e;
            continue;
        }
        if (j >= expanded.size() || expanded[j] != c)
            return false;
        ++i;
        ++j;
    }
    return j == expanded.size();
}

// The statements of one save as SQLite ran them, with the values bound to them, without the
// transactions and savepoints around them and without those that the stand-in's functions run inside
// another statement.
std::vector<RawStatement> recordedStatements(sqlite3* db, const std::function<void()>& save) {
    struct Recording {
        sqlite3* db;
        std::vector<RawStatement> statements;
    } rec{db, {}};
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void* x) {
            // A trigger's program is reported as "-- name" under the statement that fired it: the replay
            // runs that statement once, and the trigger fires again by itself.
            if (x && std::strncmp(static_cast<const char*>(x), "--", 2) == 0)
                return 0;
            auto* r = static_cast<Recording*>(ctx);
            auto* st = static_cast<sqlite3_stmt*>(p);
            for (sqlite3_stmt* other = sqlite3_next_stmt(r->db, nullptr); other;
                 other = sqlite3_next_stmt(r->db, other))
                if (other != st && sqlite3_stmt_busy(other))
                    return 0; // inside another statement
            const QByteArray sql = QByteArray(sqlite3_sql(st)).trimmed();
            if (isBookkeeping(sql.constData()))
                return 0;
            char* text = sqlite3_expanded_sql(st);
            if (!text)
                return 0;
            const QByteArray expanded = QByteArray(text).trimmed();
            sqlite3_free(text);
            RawStatement s{sql, {}};
            if (!boundValues(st, sql, expanded, s.values)) // replayed with its values written in
                s = {expanded, {}, true};
            r->statements.push_back(std::move(s));
            return 0;
        },
        &rec);
    auto once = save;
    runSave(once);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return rec.statements;
}

// The save's statements as a program on raw SQLite runs them: each text prepared once, its values
// bound anew for every run (texts encoded from QStrings), every row read.
class RawReplay {
  public:
    RawReplay(sqlite3* db, std::vector<RawStatement> statements) : db_(db), statements_(std::move(statements)) {
        for (const RawStatement& s : statements_) {
            sqlite3_stmt*& st = prepared_[s.sql];
            if (!st && sqlite3_prepare_v3(db, s.sql.constData(), static_cast<int>(s.sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            steps_.push_back(st);
        }
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
        sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback_, nullptr);
    }
    ~RawReplay() {
        for (auto& [sql, st] : prepared_)
            sqlite3_finalize(st);
        sqlite3_finalize(begin_);
        sqlite3_finalize(rollback_);
    }
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;

    void run() {
        sqlite3_step(begin_);
        sqlite3_reset(begin_);
        for (size_t k = 0; k < steps_.size(); ++k) {
            sqlite3_stmt* st = steps_[k];
            const auto& values = statements_[k].values;
            buffers_.resize(std::max(buffers_.size(), values.size()));
            for (size_t m = 0; m < values.size(); ++m) {
                const auto& [index, v] = values[m];
                if (const auto* n = std::get_if<sqlite3_int64>(&v)) {
                    sqlite3_bind_int64(st, index, *n);
                } else if (const auto* d = std::get_if<double>(&v)) {
                    sqlite3_bind_double(st, index, *d);
                } else if (const auto* t = std::get_if<QString>(&v)) {
                    buffers_[m] = t->toUtf8();
                    sqlite3_bind_text(st, index, buffers_[m].constData(), static_cast<int>(buffers_[m].size()),
                                      SQLITE_STATIC);
                } else if (const auto* b = std::get_if<QByteArray>(&v)) {
                    sqlite3_bind_blob(st, index, b->constData(), static_cast<int>(b->size()), SQLITE_STATIC);
                } else {
                    sqlite3_bind_null(st, index);
                }
            }
            bench::readAll(st);
        }
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    size_t statements() const { return steps_.size(); }
    size_t writtenIn() const {
        return static_cast<size_t>(
            std::count_if(statements_.begin(), statements_.end(), [](const RawStatement& s) { return s.writtenIn; }));
    }

  private:
    sqlite3* db_;
    std::vector<RawStatement> statements_;
    std::map<QByteArray, sqlite3_stmt*> prepared_;
    std::vector<sqlite3_stmt*> steps_;
    std::vector<QByteArray> buffers_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

void saveBesideRaw(benchmark::State& state, std::function<void()> save) {
    Hospital& h = hospital();
    QString failure;
    if (!runSave(save, &failure)) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    std::optional<RawReplay> raw;
    try {
        raw.emplace(h.sqlite->handle(), recordedStatements(h.sqlite->handle(), save));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    bench::layerBesideRaw(state, [&] { runSave(save); }, [&] { raw->run(); });
    state.counters["statements"] = static_cast<double>(raw->statements());
    // Statements whose values could not be told apart from their text are replayed with them written in.
    state.counters["written_in"] = static_cast<double>(raw->writtenIn());
}

void BM_ChargeSave(benchmark::State& state) {
    Hospital& h = hospital();
    charging::ChargeSaveInput in;
    in.idNum = h.idNum;
    in.hospNum = h.hospNum;
    in.room = h.room;
    in.patientType = QStringLiteral("I");
    in.doctor = h.doctor;
    in.employee = QStringLiteral("1001");
    in.lastName = QStringLiteral("BENCH");
    in.firstName = QStringLiteral("PATIENT");
    in.serverDate = h.now();
    in.audit = h.audit();
    for (const Item& it : h.items) {
        charging::ChargeEntryRow r;
        r[1] = it.department;
        r[2] = it.code;
        r[3] = it.description;
        r[4] = it.price;
        r[5] = it.quantity;
        r[6] = it.amount;
        r[7] = r[10] = it.location;
        in.rows.push_back(r);
    }
    in.rows.push_back(charging::ChargeEntryRow{}); // the empty entry row
    saveBesideRaw(state, [&] { charging::ChargeSave(h.save, h.drug.Drug).run(in); });
}

void BM_AssessmentSave(benchmark::State& state) {
    Hospital& h = hospital();
    const assessment::AssessmentHeader header{"BENCH, PATIENT", h.idNum, h.hospNum, h.doctor, "DR. BENCH"};
    std::vector<assessment::AssessmentRow> rows;
    for (const Item& it : h.items)
        if (it.department != QLatin1String("MD"))
            rows.push_back({it.department, it.code, it.description, it.price, it.quantity, it.amount, {}});
    saveBesideRaw(state, [&] { assessment::SaveAssessment(h.save, header, rows, QStringLiteral("1001"), {}); });
}

void BM_ReceivableSave(benchmark::State& state) {
    Hospital& h = hospital();
    receivables::ReceivableSaveInput in;
    in.hospNum = h.hospNum;
    in.idNum = h.idNum;
    in.room = h.room;
    in.doctor = h.doctor;
    in.lastName = QStringLiteral("BENCH");
    in.firstName = QStringLiteral("PATIENT");
    in.remarks = QStringLiteral("late charges");
    in.patientType = QStringLiteral("I");
    in.employee = QStringLiteral("1001");
    in.serverDate = h.now();
    in.audit = h.audit();
    for (const Item& it : h.items)
        in.rows.push_back({"", it.department, it.code, it.description, it.price, it.quantity, it.amount, "", "N", "N",
                           it.location, "N", "", "", "", ""});
    in.rows.push_back(QStringList(16)); // the empty entry row
    saveBesideRaw(state, [&] { receivables::SaveCharges(h.save, h.drug.Drug, in); });
}

void BM_RequestSave(benchmark::State& state) {
    Hospital& h = hospital();
    // The request form's order list, as the form hands it to the save.
    ui::FlexGrid list;
    list.setRows(1);
    list.setCols(request_orders::OrderCols);
    request_orders::FlexTextGrid orders(list);
    for (const Item& it : h.items) {
        if (it.department == QLatin1String("PH") || it.department == QLatin1String("MD"))
            continue;
        orders.AddRow();
        const int r = orders.LastRow();
        orders.setTextMatrix(r, request_orders::ocDept, it.department);
        orders.setTextMatrix(r, request_orders::ocCode, it.code);
        orders.setTextMatrix(r, request_orders::ocDescription, it.description);
        orders.setTextMatrix(r, request_orders::ocQty, it.quantity);
        orders.setTextMatrix(r, request_orders::ocAmount, it.amount);
    }
    requests::RequestSaveContext c;
    c.HospNum = h.hospNum;
    c.IdNum = h.idNum;
    c.DoctorCode = h.doctor;
    c.DoctorName = QStringLiteral("DR. BENCH");
    c.ValidatedUserID = c.EmployeeCode = QStringLiteral("1001");
    c.LastName = QStringLiteral("BENCH");
    c.FirstName = QStringLiteral("PATIENT");
    c.TransplantID = c.DialysisID = QStringLiteral("0");
    c.RequestDate = h.now();
    saveBesideRaw(state, [&] { requests::SaveRequests(h.save, orders, c); });
}

void BM_CancelSave(benchmark::State& state) {
    Hospital& h = hospital();
    // A bill line of an admission from the middle of the bill, with what it charged.
    const db::Recordset pick = h.conn->open(
        "SELECT HospNum, IDNum, RevenueID, ItemID, Quantity, Amount, RefNum, LineID FROM Billing..tbBillDailyBill "
        "WHERE LineID >= (SELECT MAX(LineID) / 2 FROM Billing..tbBillDailyBill) AND Amount > 0 ORDER BY LineID",
        {});
    charging::CancelContext context;
    context.HospNum = pick.Fields("HospNum").toString();
    context.IdNum = pick.Fields("IDNum").toString();
    context.EmployeeCode = QStringLiteral("1001");
    context.BillingPatientClass = QStringLiteral("I");
    charging::PostedLine line;
    line.Department = pick.Fields("RevenueID").toString();
    line.ItemCode = pick.Fields("ItemID").toString();
    line.Quantity = pick.Fields("Quantity").toString();
    line.Amount = pick.Fields("Amount").toString();
    line.ChargeSlip = pick.Fields("RefNum").toString();
    line.LineID = pick.Fields("LineID").toString();
    saveBesideRaw(state, [&] {
        if (charging::CancelPostedLine(h.save, h.drug.Drug, context, line, charging::CancelStart::Button) !=
            charging::CancelResult::Cancelled)
            throw db::Error(0, "bench", "the line was not cancelled");
    });
}

void BM_PharmacySave(benchmark::State& state) {
    Hospital& h = hospital();
    // Eight medicines of the pharmacy's stock, each with a dosage, a quantity and remarks.
    const db::Recordset medicines = h.conn->open(
        "SELECT m.ItemID, m.DrugName, m.SellingPriceIn FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
        "ON i.ItemID = m.ItemID AND i.LocationID = '20' ORDER BY m.ItemID",
        {});
    std::vector<ward_requests::PharmacyRequestRow> rows;
    for (size_t i = 0; i < 8 && i < medicines.rows().size(); ++i) {
        const auto& m = medicines.rows()[i];
        rows.push_back({m[0].toString(), m[1].toString(), QStringLiteral("03"), QStringLiteral("2"),
                        (m[2].toMoney() * 2).toPlain(), QStringLiteral("AFTER MEALS"), QStringLiteral("0")});
    }
    ward_requests::PharmacySaveContext c;
    c.Patient = {h.hospNum, h.idNum, QStringLiteral("BENCH, PATIENT"), QStringLiteral("I")};
    c.DoctorCode = h.doctor;
    c.EmployeeCode = QStringLiteral("1001");
    c.RevenueCode = QStringLiteral("PH");
    c.Now = [&h] { return h.now(); };
    state.counters["rows"] = static_cast<double>(rows.size());
    saveBesideRaw(state, [&] { ward_requests::SavePharmacyRequest(h.save, rows, c); });
}

void BM_SupplySave(benchmark::State& state) {
    Hospital& h = hospital();
    // Eight supplies of the supply room's stock, each with a quantity and remarks.
    const db::Recordset supplies = h.conn->open(
        "SELECT m.ItemID, m.DrugName, m.SellingPriceIn FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
        "ON i.ItemID = m.ItemID AND i.LocationID = '21' ORDER BY m.ItemID",
        {});
    std::vector<ward_requests::SupplyRequestRow> rows;
    for (size_t i = 0; i < 8 && i < supplies.rows().size(); ++i) {
        const auto& m = supplies.rows()[i];
        rows.push_back({m[0].toString(), m[1].toString(), QString(), QStringLiteral("2"),
                        (m[2].toMoney() * 2).toPlain(), QStringLiteral("FOR THE WARD"), QStringLiteral("0")});
    }
    ward_requests::SupplySaveContext c;
    c.Patient = {h.hospNum, h.idNum, QStringLiteral("BENCH, PATIENT"), QStringLiteral("I")};
    c.DoctorCode = h.doctor;
    c.EmployeeCode = QStringLiteral("1001");
    c.DeptCode = QStringLiteral("GC");
    c.ServerNow = [] { return Module1.GetServerDate(); };
    state.counters["rows"] = static_cast<double>(rows.size());
    saveBesideRaw(state, [&] { ward_requests::SaveSupplyRequest(h.save, rows, c); });
}

void BM_RevokeSave(benchmark::State& state) {
    Hospital& h = hospital();
    // The newest open request of the administrator's departments, as the pending list's first row shows it.
    std::vector<std::vector<db::Value>> first;
    ward_requests::PendingRows(*h.conn, QStringLiteral("1001")).readMore(1, first);
    if (first.empty()) {
        state.SkipWithError("no open request");
        return;
    }
    const QString requestNum = first[0][ward_requests::pcRequestNum - 1].toString();
    const QString itemId = first[0][ward_requests::pcItemID - 1].toString();
    saveBesideRaw(state, [&] {
        if (ward_requests::RevokeRequest(h.save, requestNum, itemId, QStringLiteral("1001")) !=
            ward_requests::RevokeResult::Revoked)
            throw db::Error(0, "bench", "the request was not revoked");
    });
}

// A row of the posted list as the window hands it to the cancel.
charging::PostedLine postedLine(const std::vector<db::Value>& r) {
    return charging::PostedLineOf(r);
}

// The print line of the stock-card line just written, of an item typed at the ward, as the save writes it.
void WritePrintLine(Hospital& h, const QString& name) {
    const long long line =
        charging::NewestRowNumber(*h.conn, QStringLiteral("Inventory..tbInvStockCard"), QStringLiteral("LineID"));
    charging::SaveStockPrintLine(*h.conn, line,
                                 {QStringLiteral("00"), QStringLiteral("100.00"), QStringLiteral("1"),
                                  QStringLiteral("PH"), name});
}

// The line cancelled in each iteration as a double-click runs it: the rule checked before the question,
// then the reversal with the rule checked again under the cancel's transaction.
void CancelEachIteration(benchmark::State& state, Hospital& h, const charging::PostedLine& line) {
    charging::CancelContext context;
    context.HospNum = h.hospNum;
    context.IdNum = h.idNum;
    context.Room = h.room;
    context.EmployeeCode = QStringLiteral("1001");
    context.BillingPatientClass = QStringLiteral("I");
    context.NegateStockQuantity = true;
    for (auto _ : state) {
        if (charging::CancelRefused(h.save, h.idNum, line, charging::CancelStart::DoubleClick) ||
            charging::CancelPostedLine(h.save, h.drug.Drug, context, line, charging::CancelStart::DoubleClick) !=
                charging::CancelResult::Cancelled) {
            state.SkipWithError("the line was not cancelled");
            break;
        }
    }
}

// The cancel of a line of a slip of 50 lines as a double-click runs it: its rule checked before the
// question, then the reversal under the cancel's transaction with the rule checked again. Ten items on
// five lines each, of unequal amounts with a free one among them: bill lines of the laboratory
// (range 0) or medicines of the pharmacy's stock (range 1). The slip lives in a transaction that is rolled
// back at the end, and each cancel in one nested inside it, so nothing stays written.
void BM_CancelOnASlipOfFiftyLines(benchmark::State& state) {
    Hospital& h = hospital();
    const bool stock = state.range(0) == 1;
    const QString slip = QStringLiteral("GBENCH50C"),
                  department = stock ? QStringLiteral("PH") : QStringLiteral("LB");
    const db::Recordset items =
        stock
            ? h.conn->open("SELECT m.ItemID FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
                           "ON i.ItemID = m.ItemID AND i.LocationID = '20' ORDER BY m.ItemID",
                           {})
            : h.conn->open(
                  "SELECT ItemID FROM Billing..tbBillExamListing WHERE RevenueID = 'LB' ORDER BY ItemID", {});
    if (items.rows().size() < 10) {
        state.SkipWithError("the hospital has fewer than ten items to charge");
        return;
    }
    const double amounts[] = {250, 0, 120.5, 250, 999.99};
    db::Transaction slipLines(*h.conn);
    for (std::size_t i = 0; i < 10; ++i)
        for (const double amount : amounts) {
            const QString item = items.rows()[i][0].toString();
            if (stock)
                h.conn->execute(
                    "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                    "Quantity, Amount, UserID, LocationID, RoomID, RevenueID, PatientType) "
                    "VALUES (?, ?, ?, ?, ?, 2, ?, '1001', '20', ?, 'PH', 'I')",
                    {h.hospNum, h.idNum, item, h.now(), slip, amount, h.room});
            else
                h.conn->execute(
                    "INSERT INTO Billing..tbBillDailyBill (HospNum, IDNum, ItemID, Amount, Quantity, "
                    "TransDate, RevenueID, Description, DRCR, RefNum, UserID) "
                    "VALUES (?, ?, ?, ?, 1, ?, 'LB', 'BENCH ITEM', 'D', ?, '1001')",
                    {h.hospNum, h.idNum, item, amount, h.now(), slip});
        }
    // The last item's second 250.00 line, as the list shows it.
    const QString last = items.rows()[9][0].toString();
    std::optional<charging::PostedLine> line;
    int seen = 0;
    const db::Recordset listed = charging::ListAllCharges(*h.conn, h.hospNum, h.idNum, department);
    for (const std::vector<db::Value>& r : listed.rows())
        if (r[5].toString() == slip && r[1].toString() == last && r[4].toDouble() == 250 && ++seen == 2)
            line = postedLine(r);
    if (!line) {
        state.SkipWithError("the slip's line is not listed");
        return;
    }
    CancelEachIteration(state, h, *line);
}

// The admission of a long stay: `slips` slips of four lines from the pharmacy's stock, two medicines
// (2 for 25.00 each) and two items typed at the ward (HERBAL TEA and COTTON BALLS, 1 for 100.00 each,
// each with its print line), written into the transaction the caller holds. The middle slip's number.
QString WriteALongAdmission(Hospital& h, int slips) {
    const db::Recordset medicines =
        h.conn->open("SELECT m.ItemID FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i "
                     "ON i.ItemID = m.ItemID AND i.LocationID = '20' ORDER BY m.ItemID",
                     {});
    if (medicines.rows().size() < 2)
        throw std::runtime_error("the hospital has fewer than two medicines at the pharmacy");
    const QString stockRevenue = charging::GetStockCardRevenueID(*h.conn, QStringLiteral("PH"));
    for (int s = 0; s < slips; ++s) {
        const QString slip = QStringLiteral("GLONG%1C").arg(s);
        const auto line = [&](const QString& item, int quantity, double amount) {
            h.conn->execute(
                "INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, '1001', '03', '20', ?, ?, 'I')",
                {h.hospNum, h.idNum, item, h.now().addSecs(60 * s), slip, quantity, amount, h.room,
                 stockRevenue});
        };
        for (int m = 0; m < 2; ++m)
            line(medicines.rows()[static_cast<std::size_t>(m)][0].toString(), 2, 25);
        for (const char* typed : {"HERBAL TEA", "COTTON BALLS"}) {
            line(QStringLiteral("00"), 1, 100);
            WritePrintLine(h, QString::fromLatin1(typed));
        }
    }
    return QStringLiteral("GLONG%1C").arg(slips / 2);
}

// The cancel of the middle slip's COTTON BALLS on an admission of `slips` slips of four lines (range 0:
// 100 or 1,600, that is 400 or 6,400 lines of the pharmacy, half typed at the ward), as a double-click
// runs it: the rule checked before the question, then the reversal with the rule checked again under
// the cancel's transaction. Beside BM_CancelOnASlipOfFiftyLines, it shows whether what the rule reads
// grows with the admission. The admission lives in a transaction that is rolled back at the end.
void BM_CancelOnALongAdmission(benchmark::State& state) {
    Hospital& h = hospital();
    db::Transaction admission(*h.conn);
    const QString slip = WriteALongAdmission(h, static_cast<int>(state.range(0)));
    std::optional<charging::PostedLine> line;
    const db::Recordset listed = charging::ListAllCharges(*h.conn, h.hospNum, h.idNum, QStringLiteral("PH"));
    for (const std::vector<db::Value>& r : listed.rows())
        if (r[5].toString() == slip && r[1].toString() == QLatin1String("00") &&
            r[2].toString() == QLatin1String("COTTON BALLS"))
            line = postedLine(r);
    if (!line) {
        state.SkipWithError("the slip's line is not listed");
        return;
    }
    CancelEachIteration(state, h, *line);
    state.counters["lines"] = static_cast<double>(listed.RecordCount());
}

// The cancel of one of `lines` items typed at the ward on one slip (range 0: 1, 50 or 400), alike in all the
// cancel's rule groups lines by (1 for 100.00 each, each with its print line, named HERBAL TEA and COTTON
// BALLS in turn), as a double-click runs it: the rule checked before the question, then the reversal with
// the rule checked again under the cancel's transaction. The middle line is cancelled. Its cost shows
// whether the rule's reading grows with the lines alike to the one cancelled. The slip lives in a
// transaction that is rolled back at the end.
void BM_CancelAmongAlikeLines(benchmark::State& state) {
    Hospital& h = hospital();
    db::Transaction alikeLines(*h.conn);
    const QString slip = QStringLiteral("GALIKEC"),
                  stockRevenue = charging::GetStockCardRevenueID(*h.conn, QStringLiteral("PH"));
    const int lines = static_cast<int>(state.range(0));
    for (int l = 0; l < lines; ++l) {
        h.conn->execute("INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                        "Quantity, Amount, UserID, DosageID, LocationID, RoomID, RevenueID, PatientType) "
                        "VALUES (?, ?, '00', ?, ?, 1, 100, '1001', 'OD', '20', ?, ?, 'I')",
                        {h.hospNum, h.idNum, h.now(), slip, h.room, stockRevenue});
        WritePrintLine(h, l % 2 ? QStringLiteral("COTTON BALLS") : QStringLiteral("HERBAL TEA"));
    }
    std::optional<charging::PostedLine> line;
    int seen = 0;
    const db::Recordset listed = charging::ListAllCharges(*h.conn, h.hospNum, h.idNum, QStringLiteral("PH"));
    for (const std::vector<db::Value>& r : listed.rows())
        if (r[5].toString() == slip && ++seen == lines / 2 + 1)
            line = postedLine(r);
    if (!line) {
        state.SkipWithError("the slip's line is not listed");
        return;
    }
    CancelEachIteration(state, h, *line);
}

// The posted list of the pharmacy on such an admission (range 0: slips of four lines), as the window
// reloads it after a cancel: the procedure's rows read, without the grid.
void BM_PostedListOfALongAdmission(benchmark::State& state) {
    Hospital& h = hospital();
    db::Transaction admission(*h.conn);
    WriteALongAdmission(h, static_cast<int>(state.range(0)));
    long long lines = 0;
    for (auto _ : state)
        lines = charging::ListAllCharges(*h.conn, h.hospNum, h.idNum, QStringLiteral("PH")).RecordCount();
    state.counters["lines"] = static_cast<double>(lines);
}

BENCHMARK(BM_ChargeSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssessmentSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceivableSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RequestSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PharmacySave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SupplySave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevokeSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelOnASlipOfFiftyLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelOnALongAdmission)->ArgName("slips")->Arg(100)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelAmongAlikeLines)->ArgName("lines")->Arg(1)->Arg(50)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostedListOfALongAdmission)
    ->ArgName("slips")
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
