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

// Takes the rows of a result as they are handed over: the column names first, then each row (the values
// may be moved from; the vector is reused for the next row).
class RowReader {
  public:
    virtual ~RowReader() = default;
    virtual void columns(const QStringList& names) = 0;
    virtual void row(std::vector<Value>& values) = 0;
};

// A procedure's rows handed over a part at a time (see Connection::execInParts).
class PartialResult {
  public:
    virtual ~PartialResult() = default;
    // Hands up to `count` more rows to the reader, the column names before the first part; true while
    // rows may remain, false once the last one has been handed over. A failure raises db::Error.
    virtual bool read(qsizetype count, RowReader& reader) = 0;
};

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
    // The same rows, handed over a part at a time as the caller asks for them, so that a list of tens of
    // thousands of rows can show its first ones before the rest is read. Whatever else is done on the
    // connection meanwhile first reads the rest, so the rows are always those that one complete read
    // would have given. Dropping the result ends the read.
    virtual std::unique_ptr<PartialResult> execInParts(const QString& procedure, const Params& params);

    // Transactions nest: an inner BeginTrans is a savepoint. Inside one, a procedure of several statements
    // runs in a savepoint of its own, so that a failing call undoes only itself and the caller may go on.
    virtual void BeginTrans() = 0;
    // A transaction that its caller rolls back whole at the first error, as a save does: its procedures
    // need no savepoints of their own. A call that fails midway leaves the transaction fit only for a
    // rollback: its commit is refused with an error and it stays open until rolled back, so a procedure
    // half run is never committed. A connection that makes no such difference begins an ordinary one.
    virtual void BeginTransWhole() { BeginTrans(); }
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

// A whole recordset handed over in parts: what a driver that cannot read in parts gives.
class RecordsetParts final : public PartialResult {
  public:
    explicit RecordsetParts(Recordset rs) : rs_(std::move(rs)) {}
    bool read(qsizetype count, RowReader& reader) override {
        if (next_ == 0 && !named_) {
            reader.columns(rs_.FieldNames());
            named_ = true;
        }
        const auto& rows = rs_.rows();
        std::vector<Value> row;
        for (; count > 0 && next_ < rows.size(); --count) {
            row = rows[next_++];
            reader.row(row);
        }
        return next_ < rows.size();
    }

  private:
    Recordset rs_;
    std::size_t next_ = 0;
    bool named_ = false;
};

inline std::unique_ptr<PartialResult> Connection::execInParts(const QString& procedure, const Params& params) {
    return std::make_unique<RecordsetParts>(exec(procedure, params));
}

// Raises the first diagnostic that the last statement left on the connection's error list, if any;
// the saves look after every statement, so that none goes on past a failed one.
inline void ThrowIfErrors(const Connection& c) {
    if (!c.Errors().empty()) {
        const ErrorInfo& e = c.Errors().front();
        throw Error(e.Number, e.Source, e.Description);
    }
}

// A statement of a save and the look at the error list after it: the statement's result, unless it left a
// diagnostic, which is raised. Written around the call: checked(c, c.exec(procedure, values)).
template <class Result>
Result checked(const Connection& c, Result result) {
    ThrowIfErrors(c);
    return result;
}

// Marks a transaction that its caller rolls back whole at the first error (Connection::BeginTransWhole).
inline constexpr struct WholeOrNothing {
} wholeOrNothing;

// Begins a transaction; rolls it back when it leaves scope unless commit() was called.
//   db::Transaction t(c);                    // a failing procedure inside undoes only itself
//   db::Transaction t(c, db::wholeOrNothing); // the save stops and rolls back at its first error
class Transaction {
  public:
    explicit Transaction(Connection& c) : c_(c) { c_.BeginTrans(); }
    Transaction(Connection& c, WholeOrNothing) : c_(c) { c_.BeginTransWhole(); }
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
