#pragma once

#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

// A connection that passes every statement on to a real one and records what a save asked of the
// database, procedure by procedure (called by name or by an EXEC statement); the statement numbered
// `failAt` (from 0) fails instead of running, and the commit fails while `failCommit` is set.
class RecordingConnection : public db::Connection {
  public:
    explicit RecordingConnection(db::Connection& real) : real_(real) {}
    struct Call {
        QString procedure;
        db::Params values;
    };
    std::vector<Call> calls;
    int failAt = -1;
    int statements = 0;
    bool failCommit = false;

    long execute(const QString& sql, const db::Params& p) override {
        step(sql);
        return real_.execute(sql, p);
    }
    long execute(const QString& sql, const db::NamedParams& p) override {
        step(sql);
        return real_.execute(sql, p);
    }
    db::Recordset open(const QString& sql, const db::Params& p) override {
        step(sql);
        recordExec(sql, p);
        return real_.open(sql, p);
    }
    db::Recordset openNamed(const QString& sql, const db::NamedParams& p) override {
        step(sql);
        return real_.openNamed(sql, p);
    }
    db::Recordset exec(const QString& procedure, const db::Params& p) override {
        step(procedure);
        calls.push_back({procedure, p});
        return real_.exec(procedure, p);
    }
    void BeginTrans() override { real_.BeginTrans(); }
    void BeginTransWhole() override { real_.BeginTransWhole(); }
    void CommitTrans() override {
        if (failCommit)
            throw db::Error(-2147217900, "test", "Injected failure at the commit");
        real_.CommitTrans();
    }
    void RollbackTrans() override { real_.RollbackTrans(); }
    int TransactionLevel() const override { return real_.TransactionLevel(); }
    const std::vector<db::ErrorInfo>& Errors() const override { return real_.Errors(); }
    int CommandTimeout() const override { return real_.CommandTimeout(); }
    void setCommandTimeout(int s) override { real_.setCommandTimeout(s); }
    QString ConnectionString() const override { return real_.ConnectionString(); }
    QString DefaultDatabase() const override { return real_.DefaultDatabase(); }
    void setDefaultDatabase(const QString& n) override { real_.setDefaultDatabase(n); }

    // The procedures called, in order.
    QStringList procedures() const {
        QStringList names;
        for (const Call& c : calls)
            names << c.procedure;
        return names;
    }
    // The nth call of a procedure; a test failure when it was not called that often.
    const Call& call(const QString& procedure, int nth = 0) const {
        for (const Call& c : calls)
            if (c.procedure == procedure && nth-- == 0)
                return c;
        static const Call none;
        ADD_FAILURE() << "not called: " << procedure.toStdString();
        return none;
    }
    // The values of the nth call of a procedure, as texts (empty when it was not called that often).
    QStringList values(const QString& procedure, int nth = 0) const {
        for (const Call& c : calls) {
            if (c.procedure != procedure || nth-- != 0)
                continue;
            QStringList out;
            for (const db::Value& v : c.values)
                out << v.toString();
            return out;
        }
        return {};
    }

  private:
    void recordExec(const QString& sql, const db::Params& p) {
        static const QRegularExpression exec(QStringLiteral(R"(^\s*EXEC(?:UTE)?\s+([^\s,;]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = exec.match(sql);
        if (m.hasMatch())
            calls.push_back({m.captured(1), p});
    }
    void step(const QString& what) {
        if (statements++ == failAt)
            throw db::Error(-2147217900, "test", "Injected failure at " + what);
    }
    db::Connection& real_;
};

} // namespace testsupport
