/*
 * Checks that SaveAuditTrail_UserLogFile stores its three values as given and takes part in the
 * caller's transaction. The fixture gives one connection to both the signed-in user and the test,
 * so a transaction begun by the test also covers the audit line. Each result is read back from the
 * tables over that connection.
 */
#include "core/Module1.h"
#include "core/clsGlobal.h"

#include "support/TestDb.h"
#include "platform/components/clsCurrentUser.h"

#include <gtest/gtest.h>

namespace {

class AuditTrail : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shared state is emptied before the new user is attached, so nothing from an earlier
        // test remains.
        Module1 = {};
        conn = std::shared_ptr<db::Connection>(testsupport::freshDb());
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseDatabase(conn);
    }
    void TearDown() override { Module1 = {}; }

    std::vector<QStringList> lines() {
        std::vector<QStringList> out;
        db::Recordset rs = conn->open(
            "SELECT DepartmentID, UserID, remarks FROM Clinical_Area..tbGenericAuditTrail ORDER BY LogID",
            db::Params{});
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString()});
        return out;
    }
    long count(const QString& table) {
        // The table name is joined into the statement because a parameter can't stand for an
        // identifier; pass only fixed names.
        return static_cast<long>(conn->open("SELECT COUNT(*) FROM " + table, db::Params{}).Fields(0).toInt());
    }
    // A write of the caller's own, before its audit line.
    void callersWrite() {
        conn->execute("INSERT INTO Patient_Data..tbMaster (HospNum, LastName) VALUES ('H0100', 'O''NEIL')");
    }

    std::shared_ptr<db::Connection> conn;
};

TEST_F(AuditTrail, WritesTheValuesUnchanged) {
    // The samples cover an apostrophe, an empty user, outer blanks and a remark that reads like
    // SQL. All must come back character for character, neither trimmed nor run.
    const std::vector<QStringList> written = {
        {"GC", "E001", "Charge posted for O'NEIL, MARY - G1234C"},
        {"GC", "", "Request saved for DELA CRUZ, JUAN"},
        {"GC", " e002 ", "  '; DROP TABLE x; --  "},
    };
    for (const QStringList& l : written)
        Module1.SharedGlobal->SaveAuditTrail_UserLogFile(l[0], l[1], l[2]);
    EXPECT_EQ(lines(), written);
    // The caller passes no date, so TransDate has to be filled in for all three lines.
    EXPECT_EQ(
        conn->open("SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail WHERE TransDate IS NOT NULL",
                   db::Params{})
            .Fields(0)
            .toInt(),
        3);
}

TEST_F(AuditTrail, JoinsTheCallersTransaction) {
    {
        db::Transaction t(*conn);
        callersWrite();
        Module1.SharedGlobal->SaveAuditTrail_UserLogFile("GC", "E001", "Rolled back");
    } // left without commit
    EXPECT_TRUE(lines().empty());
    // The caller's row vanishes together with the audit line, so the audit call commits nothing by
    // itself.
    EXPECT_EQ(count("Patient_Data..tbMaster"), 0);

    {
        db::Transaction t(*conn);
        callersWrite();
        Module1.SharedGlobal->SaveAuditTrail_UserLogFile("GC", "E001", "Kept");
        t.commit();
    }
    EXPECT_EQ(lines(), (std::vector<QStringList>{{"GC", "E001", "Kept"}}));
    EXPECT_EQ(count("Patient_Data..tbMaster"), 1);
}

TEST_F(AuditTrail, AFailingLineRaisesAndOnlyTheCallersRollbackUndoesItsWrite) {
    // Without its table the audit insert is bound to fail.
    conn->execute("DROP TABLE Clinical_Area..tbGenericAuditTrail");

    conn->BeginTrans();
    callersWrite();
    EXPECT_THROW(Module1.SharedGlobal->SaveAuditTrail_UserLogFile("GC", "E001", "x"), db::Error);
    // The exception doesn't end the transaction; the caller has to roll back.
    conn->RollbackTrans();
    EXPECT_EQ(count("Patient_Data..tbMaster"), 0);

    callersWrite();
    EXPECT_THROW(Module1.SharedGlobal->SaveAuditTrail_UserLogFile("GC", "E001", "x"), db::Error);
    // With no transaction open, the caller's insert stands despite the failed audit line, so the
    // count is 1.
    EXPECT_EQ(count("Patient_Data..tbMaster"), 1);
}

} // namespace
