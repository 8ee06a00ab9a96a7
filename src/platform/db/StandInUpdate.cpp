// Bringing a stand-in file made by an earlier version forward to the stand-in the program carries.
#include "platform/db/Procedure.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace db {

namespace {

const QString Source = QStringLiteral("Database");
// The name a table has while it is rebuilt; no table of the stand-in is called so.
const QString Rebuilding = QStringLiteral("gc_rebuilding");

// ---- Definitions as text ---------------------------------------------------------------------------------

bool opensQuote(QChar c) {
    return c == u'\'' || c == u'"' || c == u'`' || c == u'[';
}

// The end of the literal or quoted name that starts at `i`; appends it to `out` when given.
qsizetype skipQuoted(const QString& s, qsizetype i, QString* out = nullptr) {
    const QChar close = s[i] == u'[' ? QChar(u']') : s[i];
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] != close) {
            ++j;
            continue;
        }
        if (close != u']' && j + 1 < s.size() && s[j + 1] == close) { // a doubled quote stays inside
            j += 2;
            continue;
        }
        ++j;
        break;
    }
    if (out)
        out->append(QStringView(s).mid(i, j - i));
    return j;
}

// A definition as SQLite reads it: without comments, each run of white space outside literals and quoted
// names made one space, so that two layouts of one definition compare equal.
QString normalized(const QString& sql) {
    QString out;
    out.reserve(sql.size());
    bool space = false;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c == u'-' && next == u'-') {
            while (i < sql.size() && sql[i] != u'\n')
                ++i;
            space = true;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
            space = true;
        } else if (c.isSpace()) {
            ++i;
            space = true;
        } else {
            if (space && !out.isEmpty())
                out += u' ';
            space = false;
            if (opensQuote(c)) {
                i = skipQuoted(sql, i, &out);
            } else {
                out += c;
                ++i;
            }
        }
    }
    return out;
}

// The name a column definition starts with, unquoted.
QString leadingName(const QString& part) {
    if (part.isEmpty())
        return {};
    if (opensQuote(part[0])) {
        QString quoted;
        skipQuoted(part, 0, &quoted);
        QString inner = quoted.mid(1, quoted.size() - 2);
        if (quoted[0] != u'[')
            inner.replace(QString(2, quoted[0]), QString(quoted[0]));
        return inner;
    }
    qsizetype end = 0;
    while (end < part.size() && !part[end].isSpace() && part[end] != u'(')
        ++end;
    return part.left(end);
}

bool isTableConstraint(const QString& part) {
    if (part.isEmpty() || opensQuote(part[0]))
        return false;
    const QString word = leadingName(part).toUpper();
    return word == QLatin1String("CONSTRAINT") || word == QLatin1String("PRIMARY") ||
           word == QLatin1String("UNIQUE") || word == QLatin1String("CHECK") ||
           word == QLatin1String("FOREIGN");
}

// A table's CREATE TABLE in parts, each normalized: its column definitions in order, its table constraints
// (in any order: a column added later stands after them in the file's text) and what follows the
// parentheses.
struct TableForm {
    QStringList columns; // "LineID INTEGER PRIMARY KEY AUTOINCREMENT"
    QStringList names;   // "LineID"
    QStringList constraints;
    QString options;

    bool operator==(const TableForm&) const = default;
    bool has(const QString& column) const { return names.contains(column, Qt::CaseInsensitive); }
};

TableForm tableForm(const QString& createSql) {
    const QString s = normalized(createSql);
    TableForm form;
    qsizetype i = 0;
    while (i < s.size() && s[i] != u'(')
        i = opensQuote(s[i]) ? skipQuoted(s, i) : i + 1;
    QString part;
    const auto finish = [&] {
        part = part.trimmed();
        if (part.isEmpty())
            return;
        if (isTableConstraint(part)) {
            form.constraints << part;
        } else {
            form.columns << part;
            form.names << leadingName(part);
        }
        part.clear();
    };
    int depth = 0;
    for (++i; i < s.size();) {
        const QChar c = s[i];
        if (opensQuote(c)) {
            i = skipQuoted(s, i, &part);
            continue;
        }
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth == 0) {
            finish();
            form.options = s.mid(i + 1).trimmed();
            break;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            finish();
            ++i;
            continue;
        }
        part += c;
        ++i;
    }
    form.constraints.sort();
    return form;
}

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

// ---- The file's schema -----------------------------------------------------------------------------------

struct SchemaObject {
    QString type, name, table, sql;
};

// The schema's objects in the order they were made (a view or trigger after what it uses).
std::vector<SchemaObject> schemaOf(Connection& c) {
    std::vector<SchemaObject> out;
    const Recordset rs =
        c.open(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"), {});
    for (const std::vector<Value>& r : rs.rows())
        out.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()});
    return out;
}

QHash<QString, SchemaObject> byName(const std::vector<SchemaObject>& objects) {
    QHash<QString, SchemaObject> out;
    for (const SchemaObject& o : objects)
        out.insert(o.name.toLower(), o);
    return out;
}

// SQLite's own tables and the stand-in's catalog are not the hospital's.
bool internal(const QString& table) {
    return table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           table.startsWith(QLatin1String("gc_"), Qt::CaseInsensitive);
}

// Runs definitions and statements of the program's own schema as they are stored (already in SQLite's
// names), without the driver's rewrite.
void run(SqliteConnection& c, const QString& sql) {
    char* err = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_exec(c.handle(), text.constData(), nullptr, nullptr, &err);
    if (rc == SQLITE_OK)
        return;
    const QString message = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    throw Error(rc, Source, message);
}

// Names the object a failing step was about.
template <class Step> void about(const QString& what, Step step) {
    try {
        step();
    } catch (const Error& e) {
        throw Error(e.Number, e.Source, QStringLiteral("%1: %2").arg(what, e.Description));
    }
}

// Renames without touching the views and other tables' triggers that name the table: they are to find the
// rebuilt table under its own name.
class LegacyRename {
  public:
    explicit LegacyRename(SqliteConnection& c) : c_(c) {
        run(c_, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    }
    ~LegacyRename() {
        try {
            run(c_, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        } catch (...) {
        }
    }
    LegacyRename(const LegacyRename&) = delete;
    LegacyRename& operator=(const LegacyRename&) = delete;

  private:
    SqliteConnection& c_;
};

std::optional<long long> autoincrementCounter(SqliteConnection& c, const QString& table) {
    if (c.open(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"), {})
            .Fields(0)
            .toInt() == 0)
        return std::nullopt;
    const Recordset rs = c.open(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
    if (rs.Eof())
        return std::nullopt;
    return rs.Fields(0).toInt();
}

// Runs one statement of the program's own with whole numbers bound in order.
// Returns the rows it changed.
long long runBound(SqliteConnection& c, const QString& sql, std::initializer_list<long long> values) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(c.handle(), text.constData(), static_cast<int>(text.size()), &st, nullptr);
    int k = 0;
    for (const long long v : values) {
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int64(st, ++k, v);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    const QString message = QString::fromUtf8(sqlite3_errmsg(c.handle()));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(rc, Source, message);
    return sqlite3_changes64(c.handle());
}

// A whole number that one query of the program's own gives (0 for none).
long long number(SqliteConnection& c, const QString& sql) {
    return c.open(sql, {}).Fields(0).toInt();
}

// Roughly how many rows a table holds, without reading them: its highest row number.
long long rowsOf(SqliteConnection& c, const QString& table) {
    try {
        return std::max(0LL, number(c, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(table))));
    } catch (const Error&) { // a table without row numbers
        return 0;
    }
}

// How many rows a table holds, read (a rebuild says how far it is in rows copied of these).
long long countOf(SqliteConnection& c, const QString& table) {
    return number(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(table)));
}

// A number as the user reads it: 1,234,567.
QString counted(long long n) {
    return QLocale(QLocale::English).toString(n);
}

QString copying(const QString& table, long long rows, long long of) {
    return QStringLiteral("%1: copying its rows, %2 of %3").arg(table, counted(rows), counted(of));
}

// ---- Progress ---------------------------------------------------------------------------------------------

// Tells the watcher how the update goes: the step and how far the whole update is, in units of rows.
class Progress {
  public:
    explicit Progress(const StandInWatch& watch) : watch_(watch) {}

    void plan(long long total) { now_.total = std::max(total, 1LL); }
    // A step that will take `units` of the whole.
    void step(const QString& what, long long units) {
        start_ += stepUnits_;
        stepUnits_ = units;
        now_.waiting = false;
        now_.step = what;
        now_.done = std::min(start_, now_.total);
        tell(true);
    }
    // How far the current step is, in its units, and what it says now.
    void at(long long units, const QString& what) {
        now_.done = std::min(start_ + std::min(units, stepUnits_), now_.total);
        now_.step = what;
        tell(units >= stepUnits_);
    }
    // The last step, which writes what the others did: the whole done.
    void finish(const QString& what) {
        start_ = now_.total;
        stepUnits_ = 0;
        now_.waiting = false;
        now_.step = what;
        now_.done = now_.total;
        tell(true);
    }
    void waiting() {
        now_.waiting = true;
        tell(false);
    }

  private:
    void tell(bool always) {
        if (!watch_)
            return;
        const auto t = std::chrono::steady_clock::now();
        if (!always && t - told_ < std::chrono::milliseconds(40))
            return;
        told_ = t;
        watch_(now_);
    }

    const StandInWatch& watch_;
    StandInProgress now_;
    long long start_ = 0;
    long long stepUnits_ = 0;
    std::chrono::steady_clock::time_point told_;
};

// Waits for the write lock as long as another workstation holds it, telling the watcher meanwhile; the
// connection's own time-out comes back once the lock is held. An update of a large file holds the lock for
// a while, and a workstation that gave up on it would only say that the database is locked.
class WaitForTheLock {
  public:
    WaitForTheLock(SqliteConnection& c, Progress& progress) : c_(c) {
        sqlite3_busy_handler(c.handle(), &WaitForTheLock::wait, &progress);
    }
    ~WaitForTheLock() { c_.setCommandTimeout(c_.CommandTimeout()); }
    WaitForTheLock(const WaitForTheLock&) = delete;
    WaitForTheLock& operator=(const WaitForTheLock&) = delete;

  private:
    static int wait(void* progress, int count) {
        static_cast<Progress*>(progress)->waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(count < 20 ? 5 : 25));
        return 1;
    }
    SqliteConnection& c_;
};

// Indexes made on a large table sort their rows in temporary files for the time of the update, instead of in
// the memory the connection keeps them in otherwise (which would hold the whole sort: 600 MB for the master
// of charges of a million patients).
class TemporaryFiles {
  public:
    // Only outside a transaction, where SQLite lets the setting change.
    explicit TemporaryFiles(SqliteConnection& c) : c_(c), changed_(sqlite3_get_autocommit(c.handle()) != 0) {
        if (changed_)
            run(c_, QStringLiteral("PRAGMA temp_store = FILE"));
    }
    ~TemporaryFiles() {
        try {
            if (changed_)
                run(c_, QStringLiteral("PRAGMA temp_store = MEMORY"));
        } catch (...) {
        }
    }
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

  private:
    SqliteConnection& c_;
    bool changed_;
};

// ---- The plan ---------------------------------------------------------------------------------------------

enum class TableWork { None, Create, AddColumns, Rebuild };

struct TablePlan {
    SchemaObject target;
    SchemaObject had; // the file's, when it has the table
    TableWork work = TableWork::None;
    QStringList columns; // those to add
    long long rows = 0;
};

// What a table of the program needs. Columns the program does not know (a later version's, the hospital's)
// are the file's own business and never count against it. The program's columns in its order with their
// definitions, some missing at the end: added in place; anything else: a rebuild.
TablePlan planTable(const SchemaObject& target, const QHash<QString, SchemaObject>& file) {
    TablePlan p{target, {}, TableWork::Create, {}, 0};
    const auto it = file.constFind(target.name.toLower());
    if (it == file.constEnd())
        return p;
    p.had = it.value();
    const TableForm want = tableForm(target.sql);
    const TableForm have = tableForm(p.had.sql);
    QStringList known;
    for (qsizetype k = 0; k < have.columns.size(); ++k) {
        if (want.has(have.names[k]))
            known << have.columns[k];
    }
    const bool inOrder = known == want.columns.mid(0, known.size()) && have.constraints == want.constraints &&
                         have.options == want.options;
    if (!inOrder) {
        p.work = TableWork::Rebuild;
        return p;
    }
    p.columns = want.columns.mid(known.size());
    p.work = p.columns.isEmpty() ? TableWork::None : TableWork::AddColumns;
    return p;
}

// ---- The update -------------------------------------------------------------------------------------------

// Adds columns at a table's end; false when SQLite cannot add one so (a key, a unique column, NOT NULL
// without a default, a default that is not a constant), which leaves the table to be rebuilt.
bool addColumns(SqliteConnection& c, const QString& table, const QStringList& definitions) {
    for (const QString& definition : definitions) {
        try {
            run(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(table), definition));
        } catch (const Error&) {
            if (sqlite3_get_autocommit(c.handle())) // the transaction itself was lost
                throw;
            return false;
        }
    }
    return true;
}

// The rows of a rebuilt table are copied a part at a time, so that the watcher hears how far it is.
constexpr long long RowsAtATime = 50000;

// The tables a trigger writes (as SQLite stores it: quoted names).
QSet<QString> writtenBy(const QString& triggerSql) {
    static const QRegularExpression target(
        QStringLiteral(
            R"re(\b(?:INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+"((?:[^"]|"")+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    for (const QRegularExpressionMatch& m : target.globalMatch(triggerSql))
        out.insert(m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")).toLower());
    return out;
}

// What a file under fill/ fills: fill/<Database>/<table>.sql a table kept by triggers, emptied and filled
// afresh; fill/<Database>/<table>.<column>.sql a column the update adds to a table the file holds, filled
// once, when it is added.
struct Filled {
    QString table; // as the schema names it on the connection
    QString column; // empty for a table's fill
};

// The table (and column) a file under fill/ fills, as the schema names it on this connection ("Default"
// being the connection's default database, whose tables are unqualified).
Filled filledBy(const QString& path, const QString& defaultDatabase) {
    const QStringList parts = path.split(u'/');
    if (parts.size() != 3 || !parts[2].endsWith(QLatin1String(".sql")))
        return {};
    const QStringList named = parts[2].chopped(4).split(u'.');
    if (named.size() > 2)
        return {};
    const QString table = named[0];
    const QString column = named.size() == 2 ? named[1] : QString();
    if (parts[1] == QLatin1String("Default"))
        return {table, column};
    QString name = sqltext::rewrite(parts[1] + QStringLiteral("..") + table, defaultDatabase);
    if (name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return {name, column};
}

class Update {
  public:
    Update(SqliteConnection& c, Connection& target, const std::vector<StandInFile>& files, Progress& progress)
        : c_(c), target_(target), files_(files), progress_(progress), schema_(schemaOf(target)),
          before_(byName(schemaOf(c))) {
        for (const SchemaObject& o : schema_)
            own_.insert(o.name.toLower());
    }

    void apply() {
        plan();
        for (const TablePlan& p : tables_)
            about(p.target.name, [&] { table(p); });
        objects();
        fill();
        catalog();
    }

  private:
    // The steps and their weights, so that the watcher hears how far the whole is.
    void plan() {
        long long total = 0;
        QHash<QString, long long> rows; // of the tables that indexes are made on (lower-case names)
        for (const SchemaObject& t : schema_) {
            if (t.type != QLatin1String("table") || internal(t.name))
                continue;
            TablePlan p = planTable(t, before_);
            if (p.work == TableWork::Rebuild)
                p.rows = countOf(c_, p.had.name);
            if (p.work == TableWork::AddColumns || p.work == TableWork::Rebuild) {
                const TableForm have = tableForm(p.had.sql);
                for (const QString& column : tableForm(t.sql).names) {
                    if (!have.has(column))
                        added_.insert(t.name.toLower() + u'.' + column.toLower());
                }
            }
            rows.insert(t.name.toLower(), p.work == TableWork::Create ? 0 : rowsOf(c_, t.name));
            if (p.work == TableWork::Rebuild)
                rebuilt_.insert(t.name.toLower());
            total += p.work == TableWork::None ? 0 : std::max(p.rows, 1LL);
            if (p.work != TableWork::None)
                tables_.push_back(p);
        }
        for (const SchemaObject& o : schema_) {
            if (o.type == QLatin1String("table") || o.sql.isEmpty() || internal(o.table))
                continue;
            if (o.type == QLatin1String("trigger") && !same(o))
                refill_ += writtenBy(o.sql);
            if (!rebuilt_.contains(o.table.toLower()) && same(o))
                continue;
            const long long units =
                1 + (o.type == QLatin1String("index") ? rows.value(o.table.toLower()) : 0);
            objectUnits_.insert(o.name.toLower(), units);
            total += units;
        }
        for (const TablePlan& p : tables_) {
            if (p.work == TableWork::Create)
                refill_.insert(p.target.name.toLower());
        }
        for (const auto& [file, filled] : fills()) {
            if (!due(filled))
                continue;
            // The fill reads the tables its statement names.
            long long read = 0;
            const QString sql = sqltext::rewrite(file->text, c_.DefaultDatabase());
            for (const SchemaObject& t : schema_) {
                if (t.type == QLatin1String("table") && before_.contains(t.name.toLower()) &&
                    sql.contains(quoted(t.name), Qt::CaseInsensitive))
                    read += rows.value(t.name.toLower());
            }
            fillUnits_.insert(file->path, 1 + read);
            total += 1 + read;
        }
        progress_.plan(total + 1);
    }

    // Whether the file holds the object as the program has it.
    bool same(const SchemaObject& o) const {
        const auto it = before_.constFind(o.name.toLower());
        return it != before_.constEnd() && it->type == o.type && normalized(it->sql) == normalized(o.sql);
    }

    void table(const TablePlan& p) {
        switch (p.work) {
        case TableWork::None:
            return;
        case TableWork::Create:
            progress_.step(QStringLiteral("%1: making the table").arg(p.target.name), 1);
            run(c_, p.target.sql);
            return;
        case TableWork::AddColumns:
            progress_.step(QStringLiteral("%1: adding its new columns").arg(p.target.name), 1);
            if (addColumns(c_, p.target.name, p.columns))
                return;
            rebuilt_.insert(p.target.name.toLower());
            rebuild(p, countOf(c_, p.had.name));
            return;
        case TableWork::Rebuild:
            progress_.step(copying(p.target.name, 0, p.rows), std::max(p.rows, 1LL));
            rebuild(p, p.rows);
            return;
        }
    }

    // The table made anew in the program's form: the rows copied in the order they were written (a new
    // AUTOINCREMENT key numbers them so), its counter kept above every number it gave, and the columns the
    // program does not know kept after its own. Its own indexes and triggers go with the old form and are
    // made again with the others; the file's others are made again here as they were.
    void rebuild(const TablePlan& p, long long rows) {
        const QString& name = p.had.name;
        const TableForm have = tableForm(p.had.sql);
        const TableForm want = tableForm(p.target.sql);
        QStringList unknown;
        for (qsizetype k = 0; k < have.columns.size(); ++k) {
            if (!want.has(have.names[k]))
                unknown << have.columns[k];
        }
        const QString create =
            unknown.isEmpty()
                ? p.target.sql
                : QStringLiteral("CREATE TABLE %1 (%2)%3")
                      .arg(quoted(name),
                           (want.columns + unknown + want.constraints).join(QLatin1String(", ")),
                           want.options.isEmpty() ? QString() : u' ' + want.options);
        QStringList others;
        const Recordset related =
            c_.open(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE tbl_name = ? "
                                   "AND type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY rowid"),
                    {name});
        for (const std::vector<Value>& r : related.rows()) {
            if (!own_.contains(r[0].toString().toLower()))
                others << r[1].toString();
        }
        const std::optional<long long> counter = autoincrementCounter(c_, name);
        {
            LegacyRename legacy(c_);
            run(c_, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(name), Rebuilding));
        }
        // The old indexes go first, so that the rows copied take their room in the file instead of new room.
        const Recordset indexes = c_.open(
            QStringLiteral(
                "SELECT name FROM sqlite_master WHERE tbl_name = ? AND type = 'index' AND sql IS NOT NULL"),
            {Rebuilding});
        for (const std::vector<Value>& r : indexes.rows())
            run(c_, QStringLiteral("DROP INDEX %1").arg(quoted(r[0].toString())));
        run(c_, create);
        QStringList columns;
        for (const QString& column : have.names)
            columns << quoted(column);
        const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 "
                                            "WHERE rowid >= ?1 AND rowid < ?2 ORDER BY rowid")
                                 .arg(quoted(name), columns.join(QLatin1String(", ")), Rebuilding);
        const long long first = number(c_, QStringLiteral("SELECT min(rowid) FROM %1").arg(Rebuilding));
        const long long last = number(c_, QStringLiteral("SELECT max(rowid) FROM %1").arg(Rebuilding));
        long long copied = 0;
        for (long long from = first; from <= last; from += RowsAtATime) {
            copied += runBound(c_, copy, {from, std::min(from + RowsAtATime, last + 1)});
            progress_.at(copied, copying(name, copied, rows));
        }
        run(c_, QStringLiteral("DROP TABLE %1").arg(Rebuilding));
        for (const QString& sql : others)
            run(c_, sql);
        if (counter && p.target.sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
            c_.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                       Params{*counter, name, *counter});
            c_.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
                                      "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
                       Params{name, *counter, name});
        }
    }

    // Indexes, views and triggers: made where missing (a rebuild took the table's away), made again where
    // their definition differs. A trigger the file did not hold as it is now may have missed rows or
    // counted them otherwise: the tables it writes are filled afresh.
    void objects() {
        const QHash<QString, SchemaObject> now = byName(schemaOf(c_));
        for (const SchemaObject& o : schema_) {
            if (o.type == QLatin1String("table") || o.sql.isEmpty() || internal(o.table))
                continue;
            const auto it = now.constFind(o.name.toLower());
            if (it != now.constEnd() && it->type == o.type && normalized(it->sql) == normalized(o.sql))
                continue;
            about(o.name, [&] {
                progress_.step(QStringLiteral("%1: making the %2 %3").arg(o.table, o.type, o.name),
                               objectUnits_.value(o.name.toLower(), 1));
                if (it != now.constEnd()) {
                    if (it->type == QLatin1String("table")) // never dropped for an object of another kind
                        throw Error(0, Source, QStringLiteral("a table of that name is in the way"));
                    run(c_, QStringLiteral("DROP %1 %2").arg(it->type.toUpper(), quoted(it->name)));
                }
                run(c_, o.sql);
            });
        }
    }

    // The files under fill/ with what they fill.
    std::vector<std::pair<const StandInFile*, Filled>> fills() const {
        std::vector<std::pair<const StandInFile*, Filled>> out;
        for (const StandInFile& f : files_) {
            if (f.path.startsWith(QLatin1String("fill/")))
                out.emplace_back(&f, filledBy(f.path, c_.DefaultDatabase()));
        }
        return out;
    }

    // Whether this update runs a fill: a table's when the table is to be filled afresh, a column's when
    // the update adds the column (so once in a file's life).
    bool due(const Filled& filled) const {
        if (filled.table.isEmpty())
            return false;
        return filled.column.isEmpty() ? refill_.contains(filled.table.toLower())
                                       : added_.contains(filled.table.toLower() + u'.' + filled.column.toLower());
    }

    // A table that triggers keep from others, new or with a trigger the file did not hold as it is now
    // (which may have missed rows or counted them otherwise), is emptied and filled with what the triggers
    // would have written had they always been there. A column added to a table that holds rows gets what
    // the program would have written in it had it always been there, as far as the rows tell.
    void fill() {
        for (const auto& entry : fills()) {
            // Named, not bound: a lambda cannot capture a structured binding in every compiler we build with.
            const auto& file = entry.first;
            const Filled& filled = entry.second;
            if (!due(filled))
                continue;
            about(file->path, [&] {
                if (!filled.column.isEmpty()) {
                    progress_.step(QStringLiteral("%1: filling its new column %2").arg(filled.table, filled.column),
                                   fillUnits_.value(file->path, 1));
                    c_.execute(file->text);
                    return;
                }
                progress_.step(
                    QStringLiteral("%1: filling it afresh from the rows it keeps count of").arg(filled.table),
                    fillUnits_.value(file->path, 1));
                run(c_, QStringLiteral("DELETE FROM %1").arg(quoted(filled.table)));
                c_.execute(file->text);
            });
        }
    }

    // The catalog holds the program's procedures and functions as it carries them; the file's others stay.
    void catalog() {
        progress_.step(QStringLiteral("Storing the procedures and functions"), 1);
        QHash<QString, QString> held;
        if (hasCatalog(c_)) {
            const Recordset rs = c_.open(QStringLiteral("SELECT name, source FROM gc_objects"), {});
            for (const std::vector<Value>& r : rs.rows())
                held.insert(r[0].toString().toLower(), r[1].toString());
        }
        if (!hasCatalog(target_))
            return;
        const Recordset rs =
            target_.open(QStringLiteral("SELECT name, source FROM gc_objects ORDER BY name"), {});
        for (const std::vector<Value>& r : rs.rows()) {
            const QString source = r[1].toString();
            if (held.value(r[0].toString().toLower()) == source)
                continue;
            about(r[0].toString(), [&] { c_.storeObject(ProcedureDef::parse(source), source); });
        }
    }

    static bool hasCatalog(Connection& conn) {
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'gc_objects'"), {})
                   .Fields(0)
                   .toInt() > 0;
    }

    SqliteConnection& c_;
    Connection& target_;
    const std::vector<StandInFile>& files_;
    Progress& progress_;
    const std::vector<SchemaObject> schema_;    // the program's, in the order it is made
    const QHash<QString, SchemaObject> before_; // the file's as it was
    QSet<QString> own_;                         // the names of the program's objects (lower case)
    std::vector<TablePlan> tables_;
    QSet<QString> rebuilt_, refill_;                    // tables (lower-case names)
    QSet<QString> added_;                               // columns the update adds ("table.column", lower case)
    QHash<QString, long long> objectUnits_; // their steps' weights (lower-case names)
    QHash<QString, long long> fillUnits_;   // the fills' weights, by file
};

// ---- The file's version -----------------------------------------------------------------------------------

// The stand-in a file holds, as its own record says.
struct FileStandIn {
    bool built = false;
    int version = 0; // 0: a file of a build before versions
    int needs = 0;
    QString fingerprint;
};

FileStandIn fileStandIn(Connection& c) {
    FileStandIn f;
    try {
        const Recordset rs = c.open(QStringLiteral("SELECT * FROM gc_standin"), {});
        if (rs.Eof())
            return f;
        f.built = true;
        const QStringList names = rs.FieldNames();
        const auto field = [&](const char* name) {
            for (qsizetype k = 0; k < names.size(); ++k) {
                if (names[k].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return rs.rows().front()[static_cast<size_t>(k)];
            }
            return Value();
        };
        f.fingerprint = field("fingerprint").toString();
        f.version = static_cast<int>(field("version").toInt());
        f.needs = static_cast<int>(field("needs").toInt());
    } catch (const Error&) { // no stand-in at all
    }
    return f;
}

enum class Age { None, Same, Newer, Older };

// Where a file stands beside the program's stand-in. A file of a build before versions counts as older unless
// it holds the program's stand-in exactly; so does one of the program's version whose stand-in differs
// (a build before versions brought it back).
Age ageOf(const FileStandIn& f, StandInVersion version, const QString& fingerprint) {
    if (!f.built)
        return Age::None;
    if (f.version > version.number)
        return Age::Newer;
    if ((f.version == version.number || f.version == 0) && f.fingerprint == fingerprint)
        return Age::Same;
    return Age::Older;
}

void storeVersion(SqliteConnection& c, const QString& fingerprint, StandInVersion version) {
    const Recordset rs = c.open(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'gc_standin'"), {});
    const TableForm form = tableForm(rs.Fields(0).toString());
    for (const char* column : {"fingerprint", "version", "needs"}) {
        if (!form.has(QLatin1String(column)))
            run(c, QStringLiteral("ALTER TABLE gc_standin ADD COLUMN %1 %2")
                       .arg(QLatin1String(column),
                            QLatin1String(qstrcmp(column, "fingerprint") == 0 ? "TEXT" : "INTEGER")));
    }
    c.execute(QStringLiteral("UPDATE gc_standin SET fingerprint = ?, version = ?, needs = ?"),
              Params{fingerprint, version.number, version.needs});
}

// A newer file is worked in as it is, unless it needs a later program than this one.
void refuseIfTooNew(const FileStandIn& f, StandInVersion version) {
    if (f.needs > version.number)
        throw Error(
            0, Source,
            QStringLiteral("This database was brought up to date by a newer version of the program, and "
                           "this one cannot work in it: the database is of version %1 and needs a "
                           "program of version %2 or later; this program is of version %3. Please sign "
                           "in with the newer program.")
                .arg(f.version)
                .arg(f.needs)
                .arg(version.number));
}

QString fileName(SqliteConnection& c) {
    const char* name = sqlite3_db_filename(c.handle(), "main");
    return name && *name ? QString::fromUtf8(name) : c.ConnectionString();
}

} // namespace

bool updateStandIn(Connection& conn, const StandInWatch& watch) {
    if (!dynamic_cast<SqliteConnection*>(&conn)) // the hospital's own server keeps its schema itself
        return false;
    // Worked out once: every later open costs one read.
    static const QString fingerprint = standInFingerprint(standInFiles());
    const FileStandIn file = fileStandIn(conn);
    const StandInVersion version = programStandInVersion();
    switch (ageOf(file, version, fingerprint)) {
    case Age::None:
    case Age::Same:
        return false;
    case Age::Newer:
        refuseIfTooNew(file, version);
        return false;
    case Age::Older:
        break;
    }
    return updateStandInFrom(conn, standInFiles(), version, watch);
}

bool updateStandInFrom(Connection& conn, const std::vector<StandInFile>& files, StandInVersion version,
                       const StandInWatch& watch) {
    auto* sqlite = dynamic_cast<SqliteConnection*>(&conn);
    if (!sqlite)
        return false;
    const QString fingerprint = standInFingerprint(files);
    const FileStandIn file = fileStandIn(conn);
    switch (ageOf(file, version, fingerprint)) {
    case Age::None:
    case Age::Same:
        return false;
    case Age::Newer:
        refuseIfTooNew(file, version);
        return false;
    case Age::Older:
        break;
    }
    if (sqlite3_db_readonly(sqlite->handle(), "main") == 1)
        throw Error(
            0, Source,
            QStringLiteral("The database %1 is read-only, and it was made by an earlier version of the "
                           "program: this version has to bring it up to date before it can work in it, "
                           "and cannot write to it. Make the file writable for this workstation (or ask "
                           "your administrator to), then sign in again.")
                .arg(QDir::toNativeSeparators(fileName(*sqlite))));
    const QString failure =
        QStringLiteral("The database could not be brought up to date with this version of "
                       "the program: %1");
    Progress progress(watch);
    try {
        // The program's stand-in as a new file holds it, built aside before the write lock is taken.
        SqliteConnection target(QStringLiteral(":memory:"));
        target.setDefaultDatabase(conn.DefaultDatabase());
        loadStandInFrom(target, files, version);

        TemporaryFiles sorting(*sqlite);
        std::optional<Transaction> tx;
        {
            WaitForTheLock wait(*sqlite, progress);
            tx.emplace(conn);
        }
        // Another workstation may have done it while this one waited for the lock.
        const FileStandIn now = fileStandIn(conn);
        if (ageOf(now, version, fingerprint) != Age::Older) {
            tx.reset();
            sqlite->registerCatalogFunctions(); // those it stored, not those read at the open
            refuseIfTooNew(now, version);
            return false;
        }
        Update(*sqlite, target, files, progress).apply();
        storeVersion(*sqlite, fingerprint, version);
        progress.finish(QStringLiteral("Writing the changes to the database file"));
        tx->commit();
    } catch (const Error& e) {
        throw Error(e.Number, e.Source, failure.arg(e.Description));
    }
    sqlite->registerCatalogFunctions();
    return true;
}

} // namespace db
