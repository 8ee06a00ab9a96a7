#include "RequestFormFixture.h"

#include "platform/db/StandIn.h"
#include "request_orders/RequestChecks.h"
#include "requests/RequestSave.h"

#include <QTemporaryDir>

#include <thread>

namespace {

// An order list without a window.
class PlainGrid : public request_orders::TextGrid {
  public:
    explicit PlainGrid(int rows)
        : cells_(static_cast<size_t>(rows), QStringList(request_orders::OrderCols)) {}
    int Rows() const override { return static_cast<int>(cells_.size()); }
    int Cols() const override { return request_orders::OrderCols; }
    QString TextMatrix(int row, int col) const override { return cells_.at(row).at(col); }
    void setTextMatrix(int row, int col, const QString& text) override { cells_[row][col] = text; }
    void AddRow() override { cells_.emplace_back(request_orders::OrderCols); }
    void RemoveRow(int row) override { cells_.erase(cells_.begin() + row); }

  private:
    std::vector<QStringList> cells_;
};

requests::RequestSaveContext context(const QString& user) {
    requests::RequestSaveContext c;
    c.HospNum = "H1";
    c.IdNum = "1001";
    c.DoctorCode = "D1";
    c.DoctorName = "Santos, Jose";
    c.ValidatedUserID = user;
    c.EmployeeCode = user;
    c.LastName = "Dela Cruz";
    c.FirstName = "Juan";
    c.TransplantID = " 1 ";
    c.DialysisID = "0";
    c.RequestDate = QDateTime(QDate(2024, 3, 5), QTime(13, 5, 9));
    return c;
}

} // namespace

// The log-book entry's 27 values for one row: blanks where the log-book expects one, trimmed cells,
// an empty portable-machine column sent as 0.
TEST(RequestSave, LogBookEntryValues) {
    PlainGrid g(2);
    const QStringList cells = {"", " XR ", "201", " Chest pa ", "1", " 320", "", "Y", "STAT'S", "lstListXray", "line",
                               "3", "0", "", "", "1", "", " fall ", "", ""};
    for (int c = 0; c < request_orders::OrderCols; ++c)
        g.setTextMatrix(1, c, cells[c]);
    const db::Params p = requests::LogBookEntry(g, 1, context("E200"));
    QStringList got;
    for (const db::Value& v : p)
        got << v.toString();
    ASSERT_EQ(p.size(), 27u);
    EXPECT_EQ(got, (QStringList{"H1", "1001", "I", "201", "320", "1", " ", "", got[8], "XR", "D1", " ", "E200",
                                "STAT'S", "Chest pa", "GC", "Y", "0", "0", "1", "0", "1", "Santos, Jose", "0", "fall",
                                "", ""}));
    EXPECT_EQ(p[8].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(13, 5, 9)));
    EXPECT_EQ(request_orders::PatientTypeOf(" 2001b "), "O");
    EXPECT_EQ(request_orders::PatientTypeOf("1001"), "I");
}

TEST(RequestSave, TwoWorkstationsSavingAtOnceNeverShareARequestNumber) {
    QTemporaryDir dir;
    const QString file = dir.filePath("hospital.sqlite");
    {
        auto c = db::Connection::open(file);
        db::loadStandIn(*c);
        for (const QString& statement : rftest::FormSql.split(';'))
            if (!statement.trimmed().isEmpty())
                c->execute(statement, db::Params{});
    }
    PlainGrid orders(3);
    for (int r : {1, 2}) {
        orders.setTextMatrix(r, request_orders::ocDept, "XR");
        orders.setTextMatrix(r, request_orders::ocCode, r == 1 ? "201" : "101");
        orders.setTextMatrix(r, request_orders::ocQty, "1");
    }
    constexpr int PerStation = 10;
    std::thread stations[2];
    for (int s = 0; s < 2; ++s)
        stations[s] = std::thread([&, s] {
            auto c = db::Connection::open(file);
            for (int i = 0; i < PerStation; ++i)
                requests::SaveRequests(*c, orders, context(s ? "E2" : "E1"));
        });
    for (auto& t : stations)
        t.join();
    auto c = db::Connection::open(file);
    db::Recordset rs = c->open("SELECT COUNT(*), COUNT(DISTINCT RequestNum), MIN(CAST(RequestNum AS INTEGER)), "
                               "MAX(CAST(RequestNum AS INTEGER)) FROM STATION..TbNurseLogbook WHERE idnum = '1001'",
                               {});
    EXPECT_EQ(rs.Fields(0).toString() + " " + rs.Fields(1).toString() + " " + rs.Fields(2).toString() + "-" +
                  rs.Fields(3).toString(),
              "40 40 500-539");
}
