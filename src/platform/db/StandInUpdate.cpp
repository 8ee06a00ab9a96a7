// Bringing a stand-in file made by another build up to the stand-in the program carries.
#include "platform/db/Procedure.h"
#include "platform/db/SqlText.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <optional>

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

// The table made anew in the program's form: the rows copied in the order they were written (a new
// AUTOINCREMENT key numbers them so), its counter kept above every number it gave, and columns the program
// does not know (a later version's) kept after its own. Its indexes and triggers go with the old form and
// are made again with the others.
void rebuild(SqliteConnection& c, const SchemaObject& had, const QString& targetSql) {
    const TableForm have = tableForm(had.sql);
    const TableForm want = tableForm(targetSql);
    const std::optional<long long> counter = autoincrementCounter(c, had.name);
    {
        LegacyRename legacy(c);
        run(c, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(had.name), Rebuilding));
    }
    run(c, targetSql);
    for (qsizetype k = 0; k < have.columns.size(); ++k) {
        if (!want.has(have.names[k]))
            run(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(had.name), have.columns[k]));
    }
    QStringList columns;
    for (const QString& name : have.names)
        columns << quoted(name);
    const QString list = columns.join(QLatin1String(", "));
    run(c, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
               .arg(quoted(had.name), list, Rebuilding));
    run(c, QStringLiteral("DROP TABLE %1").arg(Rebuilding));
    if (counter && targetSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
        c.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                  Params{*counter, had.name, *counter});
        c.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? "
                                 "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
                  Params{had.name, *counter, had.name});
    }
}

// Adds the columns the file's table lacks at its end; false when SQLite cannot add one so (a key, a
// unique column, NOT NULL without a default, a default that is not a constant), which leaves the table
// to be rebuilt.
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

// Every table of the program present in its form; returns the tables made new (lower-case names).
QSet<QString> updateTables(SqliteConnection& c, const std::vector<SchemaObject>& target) {
    QSet<QString> created;
    const QHash<QString, SchemaObject> mine = byName(schemaOf(c));
    for (const SchemaObject& t : target) {
        if (t.type != QLatin1String("table") || internal(t.name))
            continue;
        about(t.name, [&] {
            const auto it = mine.constFind(t.name.toLower());
            if (it == mine.constEnd()) {
                run(c, t.sql);
                created.insert(t.name.toLower());
                return;
            }
            const TableForm want = tableForm(t.sql);
            const TableForm have = tableForm(it->sql);
            if (have == want)
                return;
            // Only columns missing at the end, as a version that added columns left it: added in place.
            const bool onlyMissingAtTheEnd = have.columns.size() < want.columns.size() &&
                                             want.columns.mid(0, have.columns.size()) == have.columns &&
                                             have.constraints == want.constraints &&
                                             have.options == want.options;
            if (onlyMissingAtTheEnd && addColumns(c, t.name, want.columns.mid(have.columns.size())))
                return;
            rebuild(c, it.value(), t.sql);
        });
    }
    return created;
}

// Indexes, views and triggers: made where missing, made again where their definition differs.
void updateObjects(SqliteConnection& c, const std::vector<SchemaObject>& target) {
    const QHash<QString, SchemaObject> mine = byName(schemaOf(c));
    for (const SchemaObject& o : target) {
        if (o.type == QLatin1String("table") || o.sql.isEmpty() || internal(o.table))
            continue;
        about(o.name, [&] {
            const auto it = mine.constFind(o.name.toLower());
            if (it != mine.constEnd()) {
                if (it->type == o.type && normalized(it->sql) == normalized(o.sql))
                    return;
                if (it->type == QLatin1String("table")) // never dropped for an object of another kind
                    throw Error(0, Source, QStringLiteral("a table of that name is in the way"));
                run(c, QStringLiteral("DROP %1 %2").arg(it->type.toUpper(), quoted(it->name)));
            }
            run(c, o.sql);
        });
    }
}

// The catalog holds the program's procedures and functions, and only those.
void updateCatalog(SqliteConnection& c, Connection& target) {
    const auto hasCatalog = [](Connection& conn) {
        return conn.open(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'gc_objects'"), {})
                   .Fields(0)
                   .toInt() > 0;
    };
    if (hasCatalog(c))
        run(c, QStringLiteral("DELETE FROM gc_objects"));
    if (!hasCatalog(target))
        return;
    const Recordset rs = target.open(QStringLiteral("SELECT name, source FROM gc_objects ORDER BY name"), {});
    for (const std::vector<Value>& r : rs.rows()) {
        about(r[0].toString(), [&] {
            const QString source = r[1].toString();
            c.storeObject(ProcedureDef::parse(source), source);
        });
    }
}

// The table a file under fill/ fills: fill/<Database>/<table>.sql, as the schema names it on this
// connection ("Default" being the connection's default database, whose tables are unqualified).
QString filledTable(const QString& path, const QString& defaultDatabase) {
    const QStringList parts = path.split(u'/');
    if (parts.size() != 3 || !parts[2].endsWith(QLatin1String(".sql")))
        return {};
    const QString table = parts[2].chopped(4);
    if (parts[1] == QLatin1String("Default"))
        return table;
    QString name = sqltext::rewrite(parts[1] + QStringLiteral("..") + table, defaultDatabase);
    if (name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// A table that triggers keep from others starts with what they would have written had it always been there.
void fillNewTables(Connection& c, const std::vector<StandInFile>& files, const QSet<QString>& created) {
    for (const StandInFile& f : files) {
        if (!f.path.startsWith(QLatin1String("fill/")))
            continue;
        if (created.contains(filledTable(f.path, c.DefaultDatabase()).toLower()))
            about(f.path, [&] { c.execute(f.text); });
    }
}

// The fingerprint the file holds; empty when it holds none (a file of a build before fingerprints, or no
// stand-in at all).
QString storedFingerprint(Connection& c) {
    try {
        const Recordset rs = c.open(QStringLiteral("SELECT fingerprint FROM gc_standin"), {});
        return rs.Eof() ? QString() : rs.Fields(0).toString();
    } catch (const Error&) {
        return {};
    }
}

void storeFingerprint(SqliteConnection& c, const QString& fingerprint) {
    const Recordset rs = c.open(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'gc_standin'"), {});
    if (!tableForm(rs.Fields(0).toString()).has(QStringLiteral("fingerprint")))
        run(c, QStringLiteral("ALTER TABLE gc_standin ADD COLUMN fingerprint TEXT"));
    c.execute(QStringLiteral("UPDATE gc_standin SET fingerprint = ?"), Params{fingerprint});
}

} // namespace

bool updateStandIn(Connection& conn) {
    if (!dynamic_cast<SqliteConnection*>(&conn)) // the hospital's own server keeps its schema itself
        return false;
    // Worked out once: every later open costs one read.
    static const QString fingerprint = standInFingerprint(standInFiles());
    if (storedFingerprint(conn) == fingerprint)
        return false;
    return updateStandInFrom(conn, standInFiles());
}

bool updateStandInFrom(Connection& conn, const std::vector<StandInFile>& files) {
    auto* sqlite = dynamic_cast<SqliteConnection*>(&conn);
    if (!sqlite)
        return false;
    const QString fingerprint = standInFingerprint(files);
    if (storedFingerprint(conn) == fingerprint || !isStandInBuilt(conn))
        return false;
    const QString failure =
        QStringLiteral("The database could not be brought up to date with this version of "
                       "the program: %1");
    try {
        // The program's stand-in as a new file holds it, built aside before the write lock is taken.
        SqliteConnection target(QStringLiteral(":memory:"));
        target.setDefaultDatabase(conn.DefaultDatabase());
        loadStandInFrom(target, files);
        const std::vector<SchemaObject> schema = schemaOf(target);

        Transaction tx(conn);
        // Another workstation may have done it while this one waited for the lock.
        if (storedFingerprint(conn) == fingerprint)
            return false;
        const QSet<QString> created = updateTables(*sqlite, schema);
        updateObjects(*sqlite, schema);
        fillNewTables(conn, files, created);
        updateCatalog(*sqlite, target);
        storeFingerprint(*sqlite, fingerprint);
        tx.commit();
    } catch (const Error& e) {
        throw Error(e.Number, e.Source, failure.arg(e.Description));
    }
    sqlite->registerCatalogFunctions();
    return true;
}

} // namespace db
