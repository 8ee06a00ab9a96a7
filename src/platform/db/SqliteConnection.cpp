#include "platform/db/SqliteConnection.h"

#include "platform/db/SqlFunctions.h"
#include "platform/db/SqlText.h"
#include "platform/text/Format.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <malloc.h>
#include <iterator>
#include <optional>
#include <type_traits>

namespace db {

namespace {

constexpr long StatementError = -2147217900; // the number a failed statement carries on the hospital's server
constexpr long ParameterError = -2147217904;
constexpr long TransactionError = -2147168242;
constexpr long MissingProcedure = 2812;
const QString Source = QStringLiteral("Database");
const QString CatalogTable = QStringLiteral("gc_objects");

// How a column's declared type shapes the values read from it.
enum class ColumnKind { Plain, DateTime, Bit, Expression };

ColumnKind columnKind(const char* decl) {
    if (!decl)
        return ColumnKind::Expression;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("DATE"))
        return ColumnKind::DateTime;
    if (d == "BIT")
        return ColumnKind::Bit;
    return ColumnKind::Plain;
}

bool isIsoDateTime(const unsigned char* t, int len) {
    // "yyyy-MM-dd HH:mm:ss", as the database stores date-times
    if (len != 19)
        return false;
    for (int i = 0; i < 19; ++i) {
        const char c = static_cast<char>(t[i]);
        const bool digit = c >= '0' && c <= '9';
        if (i == 4 || i == 7) {
            if (c != '-')
                return false;
        } else if (i == 10) {
            if (c != ' ')
                return false;
        } else if (i == 13 || i == 16) {
            if (c != ':')
                return false;
        } else if (!digit) {
            return false;
        }
    }
    return true;
}

// "yyyy-MM-dd HH:mm:ss" read straight from the stored bytes.
bool readIsoStamp(const unsigned char* t, int len, QDate& date, QTime& time) {
    if (!isIsoDateTime(t, len))
        return false;
    auto num = [t](int at, int n) {
        int v = 0;
        for (int k = 0; k < n; ++k)
            v = v * 10 + (t[at + k] - '0');
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), sec = num(17, 2);
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, sec))
        return false;
    date = QDate(y, mo, d);
    time = QTime(h, mi, sec);
    return true;
}

Value columnValue(sqlite3_stmt* st, int i, ColumnKind kind) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const auto n = static_cast<long long>(sqlite3_column_int64(st, i));
        if (kind == ColumnKind::Bit)
            return Value(n != 0);
        return Value(n);
    }
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, i));
    default: {
        const auto* t = sqlite3_column_text(st, i);
        const int len = sqlite3_column_bytes(st, i);
        if (kind == ColumnKind::DateTime || (kind == ColumnKind::Expression && isIsoDateTime(t, len))) {
            QDate date;
            QTime time;
            if (readIsoStamp(t, len, date, time))
                return Value(date, time);
            const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t), len);
            fmt::DateParts p;
            if (fmt::parseDateParts(s, p))
                return Value(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
            return Value(s);
        }
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(t), len));
    }
    }
}

// Texts bound to a statement are encoded into buffers that its owner keeps, and bound without a copy
// of SQLite's own; a buffer is reused from call to call.
void encode(const QString& s, QByteArray& out) {
    const qsizetype n = s.size();
    out.resize(n);
    char* p = out.data();
    const QChar* c = s.constData();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t u = c[k].unicode();
        if (u >= 0x80) {
            out = s.toUtf8();
            return;
        }
        p[k] = static_cast<char>(u);
    }
}

// Binds a value to marker i; a text goes through `buffer`, which already holds it when `encoded`.
int bindValue(sqlite3_stmt* st, int i, const Value& v, QByteArray& buffer, bool encoded = false) {
    switch (v.type()) {
    case Value::Type::Null:
        return sqlite3_bind_null(st, i);
    case Value::Type::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
    case Value::Type::Int:
        return sqlite3_bind_int64(st, i, v.toInt());
    case Value::Type::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case Value::Type::Text:
        if (!encoded)
            encode(std::get<QString>(v.raw()), buffer);
        return sqlite3_bind_text(st, i, buffer.constData(), static_cast<int>(buffer.size()), SQLITE_STATIC);
    case Value::Type::DateTime: {
        if (!v.datePart().isValid())
            return sqlite3_bind_null(st, i);
        if (!encoded)
            encode(v.isoDateTime(), buffer);
        return sqlite3_bind_text(st, i, buffer.constData(), static_cast<int>(buffer.size()), SQLITE_STATIC);
    }
    }
    return SQLITE_OK;
}

// The names and kinds of a statement's columns, worked out once and again only when SQLite has
// prepared the statement afresh (after a change of the tables it reads).
struct Columns {
    QStringList names;
    std::vector<ColumnKind> kinds;
    int prepared = -1; // SQLite's count of re-preparations when they were read
};

const Columns& columnsOf(sqlite3_stmt* st, Columns& c) {
    const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (c.prepared == prepared)
        return c;
    const int cols = sqlite3_column_count(st);
    c.names.clear();
    c.kinds.clear();
    for (int k = 0; k < cols; ++k) {
        c.names << QString::fromUtf8(sqlite3_column_name(st, k));
        c.kinds.push_back(columnKind(sqlite3_column_decltype(st, k)));
    }
    c.prepared = prepared;
    return c;
}

// Reads every row of a statement that has been bound.
Recordset readRows(sqlite3_stmt* st, Columns& columns, int& rc) {
    const Columns& c = columnsOf(st, columns);
    const size_t cols = c.kinds.size();
    std::vector<std::vector<Value>> rows;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(cols);
        for (size_t k = 0; k < cols; ++k)
            row.push_back(columnValue(st, static_cast<int>(k), c.kinds[k]));
        rows.push_back(std::move(row));
    }
    return Recordset(c.names, std::move(rows));
}

QString bareName(const QByteArray& marker) {
    if (marker.isEmpty())
        return {};
    const char first = marker[0];
    if (first == '@' || first == ':' || first == '$')
        return QString::fromUtf8(marker.mid(1));
    return QString::fromUtf8(marker);
}

const Value* findNamed(const NamedParams& named, const QString& name) {
    for (const auto& [n, v] : named) {
        const QString b = n.startsWith(u'@') || n.startsWith(u':') || n.startsWith(u'$') ? n.mid(1) : n;
        if (b.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

struct FunctionData {
    SqliteConnection* conn;
    ProcedureDef def;
};

void catalogFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* data = static_cast<FunctionData*>(sqlite3_user_data(ctx));
    std::vector<Value> args;
    args.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        args.push_back(sqlfunctions::argValue(argv[i]));
    try {
        sqlfunctions::setResult(ctx, data->conn->callFunction(data->def, args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

// One prepared statement text: its statements (or the EXEC it calls), reused while the connection lives.
struct SqliteConnection::Compiled {
    std::vector<sqlite3_stmt*> stmts;
    std::vector<Columns> columns;               // per statement
    std::vector<std::vector<QByteArray>> texts; // per statement, per marker: the texts bound
    std::optional<sqltext::ExecCall> exec;
    QByteArray text;          // after the rewrite; statements are prepared as they are reached, since a
    qsizetype nextOffset = 0; // statement may use a table that an earlier one of the same text creates
    bool complete = false;
    bool inUse = false;
    ~Compiled() {
        for (auto* s : stmts)
            sqlite3_finalize(s);
    }
};

// A procedure of the catalog with its statements, prepared as they are first reached (a statement may
// use a temporary table that an earlier one creates).
struct SqliteConnection::ProcEntry {
    ProcedureDef def;
    QByteArray body;
    qsizetype nextOffset = 0;
    bool complete = false;
    bool readOnly = false;
    bool inUse = false;
    std::vector<sqlite3_stmt*> stmts;
    std::vector<std::vector<int>> paramMaps; // marker index - 1 -> declared parameter
    std::vector<Columns> columns;            // per statement
    std::vector<QByteArray> texts;           // per declared parameter: the text bound for this call
    std::vector<char> encoded;               // per declared parameter: texts[] holds this call's value
    ~ProcEntry() {
        for (auto* s : stmts)
            sqlite3_finalize(s);
    }
};

// Marks a cached entry busy while it runs, so a nested use prepares its own copy.
// The statement of a result read in parts, kept bound while rows remain. The connection reads the rest
// ahead into `ahead` when it is needed for anything else, so the rows stay those of one complete read.
struct SqliteConnection::Pending {
    SqliteConnection* conn = nullptr; // null once the connection is gone
    std::shared_ptr<ProcEntry> proc;  // the procedure or the query text whose statement is stepped,
    std::shared_ptr<Compiled> query;  // in use meanwhile
    sqlite3_stmt* st = nullptr;       // null once every row is read
    QStringList names;
    std::vector<ColumnKind> kinds;
    std::vector<std::vector<Value>> ahead;
    size_t aheadNext = 0;
    std::optional<Error> failure; // a failure met while reading ahead, raised where the rows are asked for
    bool stepping = false;        // a function of the catalog that the statement calls runs meanwhile

    // The next row of the statement; false at its end. A failure releases the statement and raises.
    bool step(std::vector<Value>& row) {
        if (!st)
            return false;
        if (!conn)
            throw Error(StatementError, Source, QStringLiteral("The connection is closed."));
        stepping = true;
        const int rc = sqlite3_step(st);
        stepping = false;
        if (rc == SQLITE_ROW) {
            row.clear();
            for (size_t k = 0; k < kinds.size(); ++k)
                row.push_back(columnValue(st, static_cast<int>(k), kinds[k]));
            return true;
        }
        release();
        if (rc != SQLITE_DONE)
            conn->fail(rc, proc ? proc->def.name : QString());
        return false;
    }
    void readAhead() {
        if (stepping) // asked from within its own statement: that one goes on after
            return;
        try {
            std::vector<Value> row;
            while (step(row))
                ahead.push_back(std::move(row));
        } catch (const Error& e) {
            failure = e;
        }
    }
    void release() {
        if (!st)
            return;
        sqlite3_reset(st);
        st = nullptr;
        if (proc)
            proc->inUse = false;
        if (query)
            query->inUse = false;
    }
};

template <class T> struct InUse {
    T& e;
    explicit InUse(T& entry) : e(entry) { e.inUse = true; }
    ~InUse() { e.inUse = false; }
};

// Memory that SQLite gives back between statements (pages a rollback drops, the work tables of a query
// with DISTINCT, UNION or IN) stays with the heap instead of going back to the system: returned at once,
// the next statement would fault every page in again, and on a small database that costs more than the
// statement itself. Set once for the process, before SQLite starts.
static void configureSqlite() {
    static const bool configured = [] {
        constexpr int KeepMiB = 64;
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, KeepMiB * 1024 * 1024);
        mallopt(M_TOP_PAD, 16 * 1024 * 1024);
        return true;
    }();
    (void)configured;
}

std::unique_ptr<Connection> Connection::open(const QString& connectionString) {
    return std::make_unique<SqliteConnection>(connectionString);
}

SqliteConnection::SqliteConnection(const QString& connectionString) : connectionString_(connectionString) {
    QString path = connectionString.trimmed();
    if (path.contains(u'=')) {
        path.clear();
        for (const QString& part : connectionString.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype eq = part.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = part.left(eq).trimmed();
            const QString value = part.mid(eq + 1).trimmed();
            if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
                path = value;
            else if (key.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0 ||
                     key.compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0)
                defaultDatabase_ = value;
        }
    }
    if (path.isEmpty())
        throw Error(StatementError, Source, QStringLiteral("No database file is named."));
    const QByteArray file = path.toUtf8();
    configureSqlite();
    const int rc = sqlite3_open_v2(file.constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(rc, Source, QStringLiteral("Cannot open the database %1: %2").arg(path, msg));
    }
    try {
        if (path != QLatin1String(":memory:")) {
            // Several workstations share one file: readers never block the writer, writers wait their turn.
            setCommandTimeout(timeout_);
            simple("PRAGMA journal_mode=WAL");
            // A committed save must outlive a power cut: the journal is synced at every commit, whatever
            // default the installed library was built with (NORMAL would lose the last commits).
            simple("PRAGMA synchronous=FULL");
            // The hospital's file runs to gigabytes: keep the pages that searches revisit (name indexes, the
            // patients in the hospital now, open requests) in the connection instead of the default 2 MB.
            simple("PRAGMA cache_size=-65536");
            // The journal of a savepoint (and of a statement that may fail halfway) stays in memory: in a
            // temporary file every page a save writes was written a second time.
            simple("PRAGMA temp_store=MEMORY");
        }
        init();
    } catch (const Error& e) { // a file that is not a database, or one SQLite cannot read: let it go
        for (auto*& st : control_) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw Error(e.Number, e.Source,
                    QStringLiteral("Cannot open the database %1: %2").arg(path, e.Description));
    }
}

std::unique_ptr<SqliteConnection> SqliteConnection::fromSnapshot(const QByteArray& image) {
    std::unique_ptr<SqliteConnection> c(new SqliteConnection());
    c->connectionString_ = QStringLiteral(":memory:");
    configureSqlite();
    if (sqlite3_open_v2(":memory:", &c->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw Error(StatementError, Source, QStringLiteral("Cannot open an in-memory database."));
    const auto size = static_cast<sqlite3_int64>(image.size());
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (!buf)
        throw Error(StatementError, Source, QStringLiteral("out of memory"));
    std::memcpy(buf, image.constData(), static_cast<size_t>(size));
    const int rc = sqlite3_deserialize(c->db_, "main", buf, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
        c->fail(rc);
    c->init();
    return c;
}

SqliteConnection::~SqliteConnection() {
    if (const std::shared_ptr<Pending> p = pending_.lock()) {
        p->release();
        p->conn = nullptr;
    }
    procs_.clear();
    cache_.clear();
    for (auto* st : control_)
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close_v2(db_);
}

void SqliteConnection::init() {
    // "x" is always a name, as on the hospital's server; never a string that a mistyped name turns into.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlfunctions::registerAll(db_);
    registerCatalogFunctions();
}

QByteArray SqliteConnection::snapshot() const {
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db_, "main", &size, 0);
    if (!data)
        return {};
    QByteArray out(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    sqlite3_free(data);
    return out;
}

void SqliteConnection::setCommandTimeout(int seconds) {
    timeout_ = seconds;
    // 0 waits without limit, as a command time-out of 0 does.
    sqlite3_busy_timeout(db_, seconds <= 0 ? INT_MAX : (seconds > INT_MAX / 1000 ? INT_MAX : seconds * 1000));
}

// The value named by the statement's i-th parameter marker, as SQL Server refuses a name it is not given.
const Value& SqliteConnection::namedArgument(sqlite3_stmt* st, int i, const NamedParams& named) {
    const char* marker = sqlite3_bind_parameter_name(st, i);
    const QString name = bareName(marker ? QByteArray(marker) : QByteArray());
    const Value* v = name.isEmpty() ? nullptr : findNamed(named, name);
    if (!v)
        raise(Error(137, Source,
                    QStringLiteral("Must declare the scalar variable \"@%1\".")
                        .arg(name.isEmpty() ? QStringLiteral("?") : name)));
    return *v;
}

void SqliteConnection::raise(const Error& e) {
    errors_.push_back({e.Number, e.Source, e.Description});
    throw e;
}

void SqliteConnection::fail(int rc, const QString& context) {
    QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    if (msg.isEmpty() || rc == SQLITE_OK)
        msg = QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        msg += QStringLiteral(" (%1)").arg(context);
    raise(Error(StatementError, Source, msg));
}

sqlite3_stmt* SqliteConnection::nextStatement(const QByteArray& text, qsizetype& offset,
                                              const QString& context) {
    const char* base = text.constData();
    const char* tail = base + offset;
    const char* end = base + text.size();
    sqlite3_stmt* st = nullptr;
    bool refreshed = false;
    while (!st && tail < end) {
        const char* start = tail;
        const int rc = sqlite3_prepare_v3(db_, tail, static_cast<int>(end - tail), SQLITE_PREPARE_PERSISTENT,
                                          &st, &tail);
        if (rc == SQLITE_OK)
            continue;
        // Another connection may have built the stand-in since this one opened: learn its functions once.
        if (!refreshed && std::strncmp(sqlite3_errmsg(db_), "no such function", 16) == 0) {
            refreshed = true;
            registerCatalogFunctions();
            tail = start;
            continue;
        }
        fail(rc, context);
    }
    offset = tail - base;
    return st;
}

void SqliteConnection::simple(const char* sql) {
    // The few fixed statements of transactions are kept prepared; they run on every procedure call.
    static const char* const fixed[] = {"BEGIN",           "BEGIN IMMEDIATE",    "COMMIT",
                                        "ROLLBACK",        "SAVEPOINT gc_proc",  "RELEASE gc_proc",
                                        "ROLLBACK TO gc_proc"};
    static_assert(std::size(fixed) == std::extent_v<decltype(control_)>);
    for (size_t k = 0; k < std::size(fixed); ++k) {
        if (std::strcmp(sql, fixed[k]) != 0)
            continue;
        if (!control_[k] &&
            sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &control_[k], nullptr) != SQLITE_OK)
            fail(sqlite3_errcode(db_));
        const int rc = sqlite3_step(control_[k]);
        sqlite3_reset(control_[k]);
        if (rc != SQLITE_DONE)
            fail(rc);
        return;
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        raise(Error(StatementError, Source, msg));
    }
}

SqliteConnection::Compiled& SqliteConnection::compile(const QString& sql) {
    auto c = std::make_shared<Compiled>();
    try {
        c->exec = sqltext::parseExec(sql);
        if (!c->exec)
            c->text = sqltext::rewrite(sql, defaultDatabase_).toUtf8();
        else
            c->complete = true;
    } catch (const Error& e) { // an unclosed literal or comment, in the server's words
        raise(e);
    }
    if (cache_.size() > 500) { // keep the cache bounded; entries in use stay
        for (auto it = cache_.begin(); it != cache_.end();)
            it = it.value()->inUse ? std::next(it) : cache_.erase(it);
    }
    auto& slot = cache_[sql];
    if (slot && slot->inUse) { // a nested use of the same text: a private copy, kept alive by the cache
        cache_.insert(sql + QStringLiteral("\n-- nested %1").arg(reinterpret_cast<quintptr>(c.get())), c);
        return *c;
    }
    slot = c;
    return *c;
}

long SqliteConnection::run(const QString& sql, const Params* positional, const NamedParams* named,
                           Recordset* rows) {
    errors_.clear();
    auto it = cache_.find(sql);
    Compiled& c = (it != cache_.end() && !it.value()->inUse) ? *it.value() : compile(sql);
    InUse<Compiled> busy(c);

    size_t pos = 0;
    auto nextPositional = [&]() -> const Value& {
        if (!positional || pos >= positional->size())
            raise(Error(ParameterError, Source,
                        QStringLiteral("No value given for one or more required parameters.")));
        return (*positional)[pos++];
    };

    if (c.exec) {
        std::vector<Value> args;
        for (const auto& a : c.exec->args) {
            if (a.kind == sqltext::ExecArg::Kind::Positional)
                args.push_back(nextPositional());
            else if (a.kind == sqltext::ExecArg::Kind::Literal)
                args.push_back(a.value);
            else if (const Value* v = named ? findNamed(*named, a.name) : nullptr)
                args.push_back(*v);
            else
                raise(Error(137, Source,
                            QStringLiteral("Must declare the scalar variable \"@%1\".").arg(a.name)));
        }
        if (positional && pos < positional->size())
            raise(Error(ParameterError, Source, QStringLiteral("Too many parameters were supplied.")));
        Recordset rs = runProcedure(*procedure(c.exec->procedure), args);
        if (rows)
            *rows = std::move(rs);
        return -1;
    }

    long changed = 0;
    bool haveRows = false;
    for (size_t k = 0;; ++k) {
        if (k == c.stmts.size()) {
            if (c.complete)
                break;
            sqlite3_stmt* next = nextStatement(c.text, c.nextOffset);
            if (!next) {
                c.complete = true;
                break;
            }
            c.stmts.push_back(next);
            c.columns.emplace_back();
            c.texts.emplace_back(static_cast<size_t>(sqlite3_bind_parameter_count(next)));
        }
        sqlite3_stmt* st = c.stmts[k];
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        const int n = sqlite3_bind_parameter_count(st);
        std::vector<QByteArray>& texts = c.texts[k];
        for (int i = 1; i <= n; ++i) {
            const Value* v = named ? &namedArgument(st, i, *named) : &nextPositional();
            const int rc = bindValue(st, i, *v, texts[static_cast<size_t>(i - 1)]);
            if (rc != SQLITE_OK)
                fail(rc);
        }
        int rc = SQLITE_OK;
        if (sqlite3_column_count(st) > 0) {
            Recordset rs = readRows(st, c.columns[k], rc);
            if (rc != SQLITE_DONE) {
                sqlite3_reset(st);
                fail(rc);
            }
            if (rows)
                *rows = std::move(rs);
            haveRows = true;
        } else {
            rc = sqlite3_step(st);
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(st);
            if (rc != SQLITE_DONE) {
                sqlite3_reset(st);
                fail(rc);
            }
        }
        if (!sqlite3_stmt_readonly(st))
            changed += sqlite3_changes(db_);
        sqlite3_reset(st);
    }
    if (positional && pos < positional->size())
        raise(Error(ParameterError, Source, QStringLiteral("Too many parameters were supplied.")));
    if (rows && !haveRows)
        *rows = Recordset();
    return changed;
}

long SqliteConnection::execute(const QString& sql, const Params& params) {
    settlePending();
    return run(sql, &params, nullptr, nullptr);
}
long SqliteConnection::execute(const QString& sql, const NamedParams& params) {
    settlePending();
    return run(sql, nullptr, &params, nullptr);
}

Recordset SqliteConnection::open(const QString& sql, const Params& params) {
    settlePending();
    Recordset rs;
    run(sql, &params, nullptr, &rs);
    return rs;
}

Recordset SqliteConnection::openNamed(const QString& sql, const NamedParams& params) {
    settlePending();
    Recordset rs;
    run(sql, nullptr, &params, &rs);
    return rs;
}

Recordset SqliteConnection::exec(const QString& name, const Params& params) {
    settlePending();
    errors_.clear();
    return runProcedure(*procedure(name), params);
}

class SqliteConnection::Parts final : public PartialResult {
  public:
    explicit Parts(std::shared_ptr<Pending> p) : p_(std::move(p)) {}
    ~Parts() override { p_->release(); }
    bool read(qsizetype count, RowReader& reader) override {
        Pending& p = *p_;
        if (!named_) {
            reader.columns(p.names);
            named_ = true;
        }
        std::vector<Value> row;
        for (; count > 0; --count) {
            if (p.aheadNext < p.ahead.size()) {
                row = std::move(p.ahead[p.aheadNext++]);
            } else if (p.failure) {
                const Error e = *p.failure;
                p.failure.reset();
                throw e;
            } else if (!p.step(row)) {
                return false;
            }
            reader.row(row);
        }
        return p.st || p.aheadNext < p.ahead.size() || p.failure.has_value();
    }

  private:
    std::shared_ptr<Pending> p_;
    bool named_ = false;
};

namespace {
// Whether only blanks, comments and semicolons follow `offset`: the procedure has no further statement.
bool nothingFollows(const QByteArray& text, qsizetype offset) {
    const qsizetype n = text.size();
    for (qsizetype i = offset; i < n;) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            if (end < 0)
                return false;
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

std::unique_ptr<PartialResult> SqliteConnection::execInParts(const QString& name, const Params& params) {
    settlePending();
    errors_.clear();
    const std::shared_ptr<ProcEntry> proc = procedure(name);
    // One statement is atomic by itself and needs no transaction held open between the parts; inside the
    // caller's transaction, or with several statements, the procedure runs whole as exec runs it.
    if (level_ == 0 && !proc->complete && proc->stmts.empty() && prepareNext(*proc) &&
        nothingFollows(proc->body, proc->nextOffset))
        prepareNext(*proc); // finds the end: the procedure is complete
    if (level_ != 0 || !proc->complete || proc->stmts.size() != 1 || sqlite3_column_count(proc->stmts[0]) == 0)
        return std::make_unique<RecordsetParts>(runProcedure(*proc, params));

    std::vector<Value> values;
    try {
        values = proc->def.bindArguments(params);
    } catch (const Error& e) {
        raise(e);
    }
    proc->texts.resize(values.size());
    proc->encoded.assign(values.size(), 0);
    bindStatement(*proc, 0, values);
    auto p = std::make_shared<Pending>();
    p->conn = this;
    p->proc = proc;
    p->st = proc->stmts[0];
    const Columns& c = columnsOf(p->st, proc->columns[0]);
    p->names = c.names;
    p->kinds = c.kinds;
    proc->inUse = true;
    pending_ = p;
    return std::make_unique<Parts>(std::move(p));
}

std::unique_ptr<PartialResult> SqliteConnection::openInParts(const QString& sql, const Params& params) {
    return openInParts(sql, &params, nullptr);
}

std::unique_ptr<PartialResult> SqliteConnection::openInParts(const QString& sql, const NamedParams& params) {
    return openInParts(sql, nullptr, &params);
}

std::unique_ptr<PartialResult> SqliteConnection::openInParts(const QString& sql, const Params* positional,
                                                             const NamedParams* named) {
    settlePending();
    errors_.clear();
    // As with a procedure: one statement outside a transaction is stepped as the parts are asked for.
    std::shared_ptr<Compiled> c;
    if (level_ == 0) {
        if (!cache_.contains(sql))
            compile(sql);
        c = cache_.value(sql);
        if (c->inUse || c->exec) {
            c.reset();
        } else if (c->stmts.empty() && !c->complete) {
            if (sqlite3_stmt* first = nextStatement(c->text, c->nextOffset)) {
                c->stmts.push_back(first);
                c->columns.emplace_back();
                c->texts.emplace_back(static_cast<size_t>(sqlite3_bind_parameter_count(first)));
            }
            c->complete = c->stmts.empty() || nothingFollows(c->text, c->nextOffset);
        }
    }
    if (!c || !c->complete || c->stmts.size() != 1 || sqlite3_column_count(c->stmts[0]) == 0)
        return std::make_unique<RecordsetParts>(named ? openNamed(sql, *named) : open(sql, *positional));

    sqlite3_stmt* st = c->stmts[0];
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    const int n = sqlite3_bind_parameter_count(st);
    if (positional && positional->size() < static_cast<size_t>(n))
        raise(Error(ParameterError, Source,
                    QStringLiteral("No value given for one or more required parameters.")));
    if (positional && positional->size() > static_cast<size_t>(n))
        raise(Error(ParameterError, Source, QStringLiteral("Too many parameters were supplied.")));
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i - 1);
        const Value* v = positional ? &(*positional)[k] : nullptr;
        if (named)
            v = &namedArgument(st, i, *named);
        if (const int rc = bindValue(st, i, *v, c->texts[0][k]); rc != SQLITE_OK)
            fail(rc);
    }
    auto p = std::make_shared<Pending>();
    p->conn = this;
    p->query = c;
    p->st = st;
    const Columns& cols = columnsOf(st, c->columns[0]);
    p->names = cols.names;
    p->kinds = cols.kinds;
    c->inUse = true;
    pending_ = p;
    return std::make_unique<Parts>(std::move(p));
}

std::unique_ptr<PartialResult> openInParts(Connection& conn, const QString& sql, const Params& params) {
    if (auto* embedded = dynamic_cast<SqliteConnection*>(&conn))
        return embedded->openInParts(sql, params);
    return std::make_unique<RecordsetParts>(conn.open(sql, params));
}

std::unique_ptr<PartialResult> openInParts(Connection& conn, const QString& sql, const NamedParams& params) {
    if (auto* embedded = dynamic_cast<SqliteConnection*>(&conn))
        return embedded->openInParts(sql, params);
    return std::make_unique<RecordsetParts>(conn.openNamed(sql, params));
}

void SqliteConnection::settlePending() {
    if (const std::shared_ptr<Pending> p = pending_.lock(); p && !p->stepping) {
        pending_.reset();
        p->readAhead();
    }
}

std::shared_ptr<SqliteConnection::ProcEntry> SqliteConnection::procedure(const QString& name) {
    if (auto byName = procNames_.find(name); byName != procNames_.end()) {
        auto known = byName.value().lock();
        if (known && !known->inUse)
            return known;
    }
    const QString key = sqltext::objectKey(name, defaultDatabase_);
    auto it = procs_.find(key);
    if (it != procs_.end() && !it.value()->inUse) {
        procNames_.insert(name, it.value());
        return it.value();
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray q =
        QStringLiteral("SELECT source FROM %1 WHERE name = ?1 AND kind = 'P'").arg(CatalogTable).toUtf8();
    QString source;
    if (sqlite3_prepare_v2(db_, q.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray k = key.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            source = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    if (source.isEmpty())
        raise(Error(MissingProcedure, Source,
                    QStringLiteral("Could not find stored procedure '%1'.").arg(name)));
    auto e = std::make_shared<ProcEntry>();
    try {
        e->def = ProcedureDef::parse(source);
        e->body = sqltext::rewrite(e->def.body, defaultDatabase_).toUtf8();
    } catch (const Error& err) {
        raise(err);
    }
    if (it != procs_.end()) { // the cached one is running (a nested call): keep both alive
        procs_.insert(key + QStringLiteral("#%1").arg(reinterpret_cast<quintptr>(e.get())), e);
        return e;
    }
    procs_.insert(key, e);
    procNames_.insert(name, e);
    return e;
}

sqlite3_stmt* SqliteConnection::prepareNext(ProcEntry& proc) {
    sqlite3_stmt* st = nextStatement(proc.body, proc.nextOffset, proc.def.name);
    if (!st) {
        proc.complete = true;
        proc.readOnly = true;
        for (auto* s : proc.stmts)
            proc.readOnly = proc.readOnly && sqlite3_stmt_readonly(s);
        return nullptr;
    }
    std::vector<int> map;
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* marker = sqlite3_bind_parameter_name(st, i);
        const QString name = bareName(marker ? QByteArray(marker) : QByteArray());
        const int idx = proc.def.paramIndex(name);
        if (idx < 0) {
            sqlite3_finalize(st);
            raise(Error(137, Source, QStringLiteral("Must declare the scalar variable \"@%1\".").arg(name)));
        }
        map.push_back(idx);
    }
    proc.stmts.push_back(st);
    proc.paramMaps.push_back(std::move(map));
    proc.columns.emplace_back();
    return st;
}

void SqliteConnection::bindStatement(ProcEntry& proc, size_t k, const std::vector<Value>& values) {
    sqlite3_stmt* st = proc.stmts[k];
    sqlite3_reset(st);
    const auto& map = proc.paramMaps[k];
    for (size_t i = 0; i < map.size(); ++i) {
        const auto arg = static_cast<size_t>(map[i]);
        // A value bound to several markers is encoded once per call.
        const int rc =
            bindValue(st, static_cast<int>(i) + 1, values[arg], proc.texts[arg], proc.encoded[arg] != 0);
        proc.encoded[arg] = 1;
        if (rc != SQLITE_OK)
            fail(rc, proc.def.name);
    }
}

Recordset SqliteConnection::runProcedure(ProcEntry& proc, const std::vector<Value>& args) {
    InUse<ProcEntry> busy(proc);
    std::vector<Value> values;
    try {
        values = proc.def.bindArguments(args);
    } catch (const Error& e) {
        raise(e);
    }

    // All or nothing: a transaction of its own, or a savepoint inside the caller's. A procedure of one
    // statement is atomic by itself, inside a transaction too (SQLite undoes a failed statement alone),
    // and needs neither; while a savepoint is open, every page written is copied to its journal.
    // Savepoints nest under one name: RELEASE and ROLLBACK TO reach the innermost, and the three
    // statements stay prepared. Inside a transaction that its caller rolls back whole at the first error
    // the savepoint is not needed either: a call that fails midway dooms that transaction instead.
    const bool single = proc.complete && proc.stmts.size() == 1;
    const bool outer = level_ == 0;
    const bool inWhole = whole(level_);
    const bool guard = !single && !inWhole;
    if (!guard) {
    } else if (outer) {
        simple(proc.complete && proc.readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
    } else {
        simple("SAVEPOINT gc_proc");
    }

    proc.texts.resize(values.size());
    proc.encoded.assign(values.size(), 0);
    Recordset result;
    try {
        size_t k = 0;
        for (;; ++k) {
            if (k == proc.stmts.size() && (proc.complete || !prepareNext(proc)))
                break;
            sqlite3_stmt* st = proc.stmts[k];
            bindStatement(proc, k, values);
            int rc = SQLITE_OK;
            if (sqlite3_column_count(st) > 0) {
                Recordset rs = readRows(st, proc.columns[k], rc);
                if (rc == SQLITE_DONE)
                    result = std::move(rs);
            } else {
                do
                    rc = sqlite3_step(st);
                while (rc == SQLITE_ROW);
            }
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                fail(rc, proc.def.name);
        }
        if (!guard) {
        } else if (outer) {
            simple("COMMIT");
        } else {
            simple("RELEASE gc_proc");
        }
    } catch (...) {
        if (!guard) {
            if (!single)
                doomed_ = level_;
        } else if (outer) {
            if (!sqlite3_get_autocommit(db_)) {
                try {
                    simple("ROLLBACK");
                } catch (...) {
                }
            }
        } else {
            const auto failure = errors_; // the statement's own diagnostics, not the undo's
            try {
                simple("ROLLBACK TO gc_proc");
                simple("RELEASE gc_proc");
            } catch (...) {
            }
            errors_ = failure;
        }
        throw;
    }
    return result;
}

Value SqliteConnection::callFunction(const ProcedureDef& def, const std::vector<Value>& args) {
    const std::vector<Value> values = def.bindArguments(args);
    NamedParams named;
    named.reserve(values.size());
    for (size_t k = 0; k < values.size(); ++k)
        named.emplace_back(def.params[k].name, values[k]);
    const auto saved = errors_;
    Recordset rs;
    run(def.body, nullptr, &named, &rs);
    errors_ = saved;
    if (rs.RecordCount() == 0 || rs.FieldCount() == 0)
        return {};
    rs.MoveFirst();
    return convertToType(rs.Fields(0), def.returns);
}

void SqliteConnection::registerCatalogFunctions() {
    settlePending();
    sqlite3_stmt* st = nullptr;
    const QByteArray q = QStringLiteral("SELECT source FROM %1 WHERE kind = 'F'").arg(CatalogTable).toUtf8();
    if (sqlite3_prepare_v2(db_, q.constData(), -1, &st, nullptr) != SQLITE_OK) { // no catalog yet
        sqlite3_finalize(st);
        return;
    }
    QStringList sources;
    while (sqlite3_step(st) == SQLITE_ROW)
        sources << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Read whole first: SQLite refuses to replace a function while a statement is still being stepped.
    sqlite3_finalize(st);
    for (const QString& source : sources) {
        auto* data = new FunctionData{this, ProcedureDef::parse(source)};
        // The name as statements call it after the rewrite: "Db.fn" ("fn" in the default database).
        const QString key = sqltext::objectKey(data->def.name, defaultDatabase_);
        const QByteArray fname = key.toUtf8();
        sqlite3_create_function_v2(db_, fname.constData(), -1, SQLITE_UTF8, data, catalogFunction, nullptr,
                                   nullptr, [](void* p) { delete static_cast<FunctionData*>(p); });
    }
}

void SqliteConnection::storeObject(const ProcedureDef& def, const QString& source) {
    settlePending();
    simple(QStringLiteral(
               "CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY COLLATE NOCASE, kind TEXT NOT NULL, "
               "source TEXT NOT NULL)")
               .arg(CatalogTable)
               .toUtf8()
               .constData());
    execute(
        QStringLiteral("INSERT OR REPLACE INTO %1 (name, kind, source) VALUES (?, ?, ?)").arg(CatalogTable),
        Params{sqltext::objectKey(def.name, defaultDatabase_),
               def.kind == ProcedureDef::Kind::Function ? "F" : "P", source});
    procs_.remove(sqltext::objectKey(def.name, defaultDatabase_));
}

void SqliteConnection::BeginTrans() {
    begin(false);
}

void SqliteConnection::BeginTransWhole() {
    begin(true);
}

void SqliteConnection::begin(bool whole) {
    settlePending();
    errors_.clear();
    if (level_ == 0) {
        simple("BEGIN IMMEDIATE"); // a save takes the write lock at once, so it never deadlocks
        doomed_ = 0;
    } else {
        simple(("SAVEPOINT gc_level_" + QByteArray::number(level_ + 1)).constData());
    }
    ++level_;
    if (level_ < 64) {
        const std::uint64_t bit = std::uint64_t{1} << level_;
        wholeLevels_ = whole ? wholeLevels_ | bit : wholeLevels_ & ~bit;
    }
}

void SqliteConnection::CommitTrans() {
    settlePending();
    errors_.clear();
    if (level_ == 0)
        raise(Error(TransactionError, Source, QStringLiteral("No transaction is active.")));
    if (doomed_ == level_) {
        // A procedure failed midway inside it, without a savepoint: nothing of it may be committed. The
        // transaction stays open for the rollback its caller owes, which undoes it all.
        raise(Error(TransactionError, Source,
                    QStringLiteral("The transaction cannot be committed after a failed procedure; it must be "
                                   "rolled back.")));
    }
    if (level_ == 1) {
        if (sqlite3_get_autocommit(db_)) { // the database ended it after an error
            level_ = 0;
            raise(Error(TransactionError, Source, QStringLiteral("The transaction has been rolled back.")));
        }
        simple("COMMIT");
    } else {
        simple(("RELEASE gc_level_" + QByteArray::number(level_)).constData());
    }
    --level_;
}

void SqliteConnection::RollbackTrans() {
    settlePending();
    errors_.clear();
    if (level_ == 0)
        raise(Error(TransactionError, Source, QStringLiteral("No transaction is active.")));
    if (level_ == 1) {
        level_ = 0;
        doomed_ = 0;
        if (!sqlite3_get_autocommit(db_))
            simple("ROLLBACK");
        return;
    }
    const QByteArray name = "gc_level_" + QByteArray::number(level_);
    --level_;
    if (doomed_ > level_) // all it wrote is undone now
        doomed_ = 0;
    if (!sqlite3_get_autocommit(db_))
        simple(("ROLLBACK TO " + name + "; RELEASE " + name).constData());
    else
        level_ = 0;
}

} // namespace db
