// Two workstations drawing numbers at the same time never get the same number: every counter
// is drawn and advanced in one step, on a database file shared by two connections.
#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QTemporaryDir>

#include <set>
#include <thread>
#include <vector>

namespace {

// One way of drawing a number. Whatever the statement is, it must return a row whose first column
// is the number drawn, since the test reads field 0.
struct Counter {
    const char* name;
    const char* draw; // a procedure (EXEC …) or the client's one-statement draw
};

// The UPDATE statements return the value after the update less one, so a counter row holds the
// next free number: a row at 1 becomes 2 and hands out 1. Update and read are one statement, which
// leaves no gap for the other connection.
const Counter kCounters[] = {
    {"endoscopy", "EXEC Clinical_Area..sp_Endo_IncRequestNum"},
    {"pulmonary", "EXEC Clinical_Area..sp_pulmoincrequestnum"},
    {"ear_care", "EXEC Clinical_Area..spGeneric_EarCareIncRequestNum"},
    {"emg", "EXEC Clinical_Area..spGeneric_EMGIncRequestNum"},
    {"eye_care", "EXEC Clinical_Area..spGeneric_EyeCareIncRequestNum"},
    {"charge_slip",
     "UPDATE Clinical_Area..tbGenericChargeslip SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip - 1"},
    {"rr_slip", "UPDATE STATION..TbRRChargeslip SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip - 1"},
    {"assessment",
     "UPDATE Billing..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1 RETURNING AssessmentNum - 1"},
    {"credit_memo",
     "UPDATE Billing..tbAssessmentNum SET CMAdvisenum = CMAdvisenum + 1 RETURNING CMAdvisenum - 1"},
    {"tax_slip",
     "UPDATE Clinical_Area..tbChargeSlipSetUp SET IPDSlip = IPDSlip + 1 WHERE DepartmentCode = 'GC' "
     "RETURNING IPDSlip - 1"},
};

// googletest finds this function through the type's namespace and shows the counter's name in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const Counter& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kDraws = 100;

// Gives each test a new database file with the counters at 1. The file is needed because the two
// connections must see the same data.
class SharedFile : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("hospital.db");
        auto c = db::Connection::open(path_);
        db::loadStandIn(*c);
        // Each counter needs its row before the first draw: an UPDATE on an empty table changes
        // nothing and returns no row.
        c->execute("INSERT INTO Clinical_Area..tbEndoSlip (requestnum) VALUES (1)");
        c->execute("INSERT INTO Clinical_Area..tbPulmoSlip (RequestNum) VALUES (1)");
        c->execute("INSERT INTO Clinical_Area..TbearCareChargeSlip (ChargeSlip) VALUES (1)");
        c->execute("INSERT INTO Clinical_Area..tbEMGChargeSlip (ChargeSlip) VALUES (1)");
        c->execute("INSERT INTO Clinical_Area..tbEyeCareChargeSlip (ChargeSlip) VALUES (1)");
        c->execute("INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (1)");
        c->execute("INSERT INTO STATION..TbRRChargeslip (ChargeSlip) VALUES (1)");
        c->execute("INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (1, 1)");
        c->execute("INSERT INTO Clinical_Area..tbChargeSlipSetUp (DepartmentCode, IPDSlip, OPDSlip) VALUES "
                   "('GC', 1, 1)");
        c->execute("INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (1)");
    }

    // Runs the work on two connections of the file at once; returns what each drew.
    template <typename Work> std::vector<std::vector<long long>> onTwoWorkstations(Work work) {
        // Both vectors get their full size before a thread starts. Each thread then writes to its
        // own element, so no lock is needed.
        std::vector<std::vector<long long>> drawn(2);
        std::vector<std::string> failures(2);
        std::vector<std::thread> threads;
        for (int w = 0; w < 2; ++w) {
            // w is captured by value because the loop changes it while the threads run; the rest
            // is captured by reference and outlives them, as they are joined below.
            threads.emplace_back([&, w] {
                try {
                    auto c = db::Connection::open(path_);
                    for (int i = 0; i < kDraws; ++i)
                        work(*c, drawn[static_cast<size_t>(w)]);
                } catch (const std::exception& e) {
                    // An exception that left the thread function would end the whole program, so
                    // its text is kept and checked after the join.
                    failures[static_cast<size_t>(w)] = e.what();
                }
            });
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(failures[0], "");
        EXPECT_EQ(failures[1], "");
        return drawn;
    }

    QTemporaryDir dir_;
    QString path_;
};

class CounterTest : public SharedFile, public ::testing::WithParamInterface<Counter> {};

TEST_P(CounterTest, NeverHandsOutANumberTwice) {
    const QString draw = QString::fromLatin1(GetParam().draw);
    const auto drawn = onTwoWorkstations([&](db::Connection& c, std::vector<long long>& out) {
        db::Recordset rs = c.open(draw, {});
        // This ASSERT leaves the lambda and not the test; the size check below catches a draw that
        // is missing.
        ASSERT_FALSE(rs.Eof());
        out.push_back(rs.Fields(0).toInt());
    });
    // A number drawn by both workstations falls together in the set: one shared number among 200
    // draws leaves 199 entries. With 200 different numbers, a lowest of 1 and a highest of 200,
    // there can be no gap either.
    std::set<long long> all;
    for (const auto& mine : drawn) {
        ASSERT_EQ(mine.size(), static_cast<size_t>(kDraws));
        all.insert(mine.begin(), mine.end());
    }
    // Every number from the first on, each once.
    EXPECT_EQ(all.size(), static_cast<size_t>(2 * kDraws));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kDraws);
}

// The counter names become part of the test names, so they must be unique and use letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Stand_in, CounterTest, ::testing::ValuesIn(kCounters),
                         [](const ::testing::TestParamInfo<Counter>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedFile, WardRequestNumbersNeverRepeat) {
    // This work leaves its output vector empty, because the request numbers are read back from the
    // tables afterwards.
    onTwoWorkstations([](db::Connection& c, std::vector<long long>&) {
        c.exec("STATION..Nurse_AppendNurseLogBook",
               {"H1", "1001", "I", "X1", "350", "1", " ", "", "12/14/2026 09:00:00 AM", "XR", "D1", " ", "N1",
                "", "CHEST PA", "GC", "N", "0"});
    });
    auto c = db::Connection::open(path_);
    for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..TbNurseLogbook"}) {
        // Equal counts of rows and of distinct numbers rule out a repeat: 200 rows with one number
        // used twice would give 200 and 199.
        db::Recordset rs =
            c->open(QString("SELECT COUNT(*), COUNT(DISTINCT RequestNum) FROM %1").arg(table), {});
        EXPECT_EQ(rs.Fields(0).toInt(), 2 * kDraws) << table;
        EXPECT_EQ(rs.Fields(1).toInt(), 2 * kDraws) << table;
    }
    // The log-book entry and the open request of one call share their number.
    EXPECT_EQ(
        c->open("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile c JOIN STATION..TbNurseLogbook l "
                "ON l.RequestNum = c.RequestNum",
                {})
            .Fields(0)
            .toInt(),
        2 * kDraws);
}

} // namespace
