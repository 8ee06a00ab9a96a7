#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Procedure.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The embedded driver: all of the hospital's databases in one SQLite file (or in memory). A connection is
// used by one thread at a time (each workstation or worker opens its own).
class SqliteConnection final : public Connection {
  public:
    // Opens a file (WAL journal, busy timeout) or ":memory:"; throws db::Error when it cannot.
    explicit SqliteConnection(const QString& connectionString);
    // Opens a private in-memory database holding a copy of an image made by snapshot().
    static std::unique_ptr<SqliteConnection> fromSnapshot(const QByteArray& image);
    ~SqliteConnection() override;

    long execute(const QString& sql, const Params& params = {}) override;
    long execute(const QString& sql, const NamedParams& params) override;
    using Connection::open;
    Recordset open(const QString& sql, const Params& params) override;
    Recordset openNamed(const QString& sql, const NamedParams& params) override;
    Recordset exec(const QString& procedure, const Params& params = {}) override;
    // A procedure of one statement, called outside a transaction, is stepped as the parts are asked
    // for; any other is read whole first.
    std::unique_ptr<PartialResult> execInParts(const QString& procedure, const Params& params) override;
    // A query's rows handed over a part at a time, on the same terms as execInParts: a query of one
    // statement, run outside a transaction, is stepped as the parts are asked for; any other is read whole
    // first.
    std::unique_ptr<PartialResult> openInParts(const QString& sql, const Params& params);
    std::unique_ptr<PartialResult> openInParts(const QString& sql, const NamedParams& params);

    void BeginTrans() override;
    void BeginTransWhole() override;
    void CommitTrans() override;
    void RollbackTrans() override;
    int TransactionLevel() const override { return level_; }

    const std::vector<ErrorInfo>& Errors() const override { return errors_; }

    int CommandTimeout() const override { return timeout_; }
    void setCommandTimeout(int seconds) override;
    QString ConnectionString() const override { return connectionString_; }
    QString DefaultDatabase() const override { return defaultDatabase_; }
    void setDefaultDatabase(const QString& name) override { defaultDatabase_ = name; }

    // The whole database as one image (for copying a prepared database quickly).
    QByteArray snapshot() const;

    // Registers the stand-in's functions stored in the catalog (done on open; again after a load).
    void registerCatalogFunctions();
    // Stores a parsed procedure or function in the catalog (inside the caller's transaction).
    void storeObject(const ProcedureDef& def, const QString& source);

    sqlite3* handle() const { return db_; }

    // Runs a function of the catalog on behalf of SQLite; public for the driver's callback.
    Value callFunction(const ProcedureDef& def, const std::vector<Value>& args);

  private:
    std::unique_ptr<PartialResult> openInParts(const QString& sql, const Params* positional, const NamedParams* named);
    struct Prepared;
    struct Compiled;
    struct ProcEntry;
    struct Pending;
    class Parts;

    SqliteConnection() = default;
    void init();
    Compiled& compile(const QString& sql);
    std::shared_ptr<ProcEntry> procedure(const QString& name);
    sqlite3_stmt* prepareNext(ProcEntry& proc);
    void bindStatement(ProcEntry& proc, size_t k, const std::vector<Value>& values);
    // Reads the rest of a result being read in parts, before the connection does anything else.
    void settlePending();
    long run(const QString& sql, const Params* positional, const NamedParams* named, Recordset* rows);
    Recordset runProcedure(ProcEntry& proc, const std::vector<Value>& args);
    [[noreturn]] void fail(int rc, const QString& context = {});
    [[noreturn]] void raise(const Error& e);
    const Value& namedArgument(sqlite3_stmt* st, int i, const NamedParams& named);
    void simple(const char* sql);
    void begin(bool whole);
    // Whether the transaction (or savepoint) of a level is one that its caller rolls back whole.
    bool whole(int level) const { return level > 0 && level < 64 && (wholeLevels_ >> level & 1u) != 0; }
    sqlite3_stmt* nextStatement(const QByteArray& text, qsizetype& offset, const QString& context = {});

    sqlite3* db_ = nullptr;
    QString connectionString_;
    QString defaultDatabase_;
    int timeout_ = 30;
    int level_ = 0;
    std::uint64_t wholeLevels_ = 0; // bit n: level n was begun by BeginTransWhole
    int doomed_ = 0;                // the level in which a procedure failed midway, without a savepoint
    std::vector<ErrorInfo> errors_;
    sqlite3_stmt* control_[7] = {}; // the fixed statements of transactions and savepoints
    QHash<QString, std::shared_ptr<Compiled>> cache_;
    QHash<QString, std::shared_ptr<ProcEntry>> procs_;
    QHash<QString, std::weak_ptr<ProcEntry>> procNames_; // as callers spell the names, to skip the key work
    std::weak_ptr<Pending> pending_;                     // a result being read in parts
};

// A query's rows a part at a time on any connection: stepped by the embedded driver, read whole first by
// any other.
std::unique_ptr<PartialResult> openInParts(Connection& conn, const QString& sql, const Params& params);
std::unique_ptr<PartialResult> openInParts(Connection& conn, const QString& sql, const NamedParams& params);

} // namespace db
