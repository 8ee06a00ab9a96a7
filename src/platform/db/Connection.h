#pragma once

#include "platform/error/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

#include <QString>

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

namespace db {

// One diagnostic of the last statement, as the connection's error list holds it.
struct ErrorInfo {
    long Number = 0;
    QString Source;
    QString Description;
};

// Values bound by name (@name) instead of by position.
using NamedParams = std::vector<std::pair<QString, Value>>;

// The program's one database connection. Every value goes in as a bound parameter (? or @name);
// object names are written as the hospital's server spells them (Build_File..tbCoRevenueCode).
class Connection {
  public:
    virtual ~Connection() = default;

    // Opens the embedded database named by the connection string ("Data Source=<file>" or a bare file path;
    // ":memory:" for a private in-memory database; "Initial Catalog=<name>" names the default database).
    // A file is shared through SQLite's WAL journal; a locked file is waited for CommandTimeout seconds.
    static std::unique_ptr<Connection> open(const QString& connectionString);

    // Values: ? markers take positional values in order (across all statements of the text), @name markers
    // take named values (any letter case, with or without the @); a value missing or left over is an error.
    // Columns declared DATETIME or DATE (and expressions giving "yyyy-MM-dd HH:mm:ss") read as date-times,
    // BIT columns as Booleans; date-time values are stored as "yyyy-MM-dd HH:mm:ss".

    // Runs a statement (or several separated by ';') that returns no rows; returns the rows it changed.
    virtual long execute(const QString& sql, const Params& params = {}) = 0;
    virtual long execute(const QString& sql, const NamedParams& params) = 0;

    // Runs a query (or an EXEC of a procedure) and reads all its rows. With no values write
    // open(sql, {}): a one-argument open is the static open of a connection string.
    virtual Recordset open(const QString& sql, const Params& params) = 0;
    // Values by name. A template only so that open(sql, {}) picks the positional form.
    template <class P = NamedParams>
    requires std::same_as<P, NamedParams> Recordset open(const QString& sql, const P& params) {
        return openNamed(sql, params);
    }
    virtual Recordset openNamed(const QString& sql, const NamedParams& params) = 0;

    // Runs a stored procedure with values in the order of its declared parameters; returns the rows
    // of its last statement that yields columns (empty when none does).
    virtual Recordset exec(const QString& procedure, const Params& params = {}) = 0;

    // Transactions nest: an inner BeginTrans is a savepoint.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    virtual int TransactionLevel() const = 0;

    // Diagnostics of the last statement (empty after a success).
    virtual const std::vector<ErrorInfo>& Errors() const = 0;

    virtual int CommandTimeout() const = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    virtual QString ConnectionString() const = 0;
    virtual QString DefaultDatabase() const = 0;
    virtual void setDefaultDatabase(const QString& name) = 0;
};

// Raises the first diagnostic that the last statement left on the connection's error list, if any;
// the saves look after every statement, so that none goes on past a failed one.
inline void ThrowIfErrors(const Connection& c) {
    if (!c.Errors().empty()) {
        const ErrorInfo& e = c.Errors().front();
        throw Error(e.Number, e.Source, e.Description);
    }
}

// Begins a transaction; rolls it back when it leaves scope unless commit() was called.
class Transaction {
  public:
    explicit Transaction(Connection& c) : c_(c) { c_.BeginTrans(); }
    ~Transaction() {
        if (!done_) {
            try {
                c_.RollbackTrans();
            } catch (...) {
            }
        }
    }
    void commit() {
        c_.CommitTrans();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    Connection& c_;
    bool done_ = false;
};

} // namespace db
