// The user audit trails and the user-log window: what they ask of the database, the lines they show, and
// the list's sorting.
#include "admin/ui/frmTrails.h"
#include "admin/ui/frmUserLogs.h"
#include "core/CoreFixture.h"
#include "platform/ui/Twips.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

const QDate Today = QDate::currentDate();

QString at(const QDate& d, const char* time) {
    return d.toString("yyyy-MM-dd") + " " + time;
}

// E100's lines of the module today, yesterday and the day before; one of another department; E200's.
QString trailSql() {
    return QStringLiteral(R"SQL(
INSERT INTO Clinical_Area..tbGenericAuditTrail (DepartmentID, UserID, remarks, TransDate) VALUES
  ('GC', 'E100', 'SAVE CHARGES G10C ID NO. 5001', '%1'),
  ('GC', 'E100', 'Re-Print Assessment Slip : GC7', '%2'),
  ('GC', 'E100', 'CANCEL CHARGES G08C ID NO. 5001', '%3'),
  ('GC', 'E100', 'OLD LINE', '%4'),
  ('LB', 'E100', 'ANOTHER DEPARTMENT', '%1'),
  ('GC', 'E200', 'SAVE CHARGES G11C ID NO. 7001B', '%1');
)SQL")
        .arg(at(Today, "08:05:00"), at(Today, "23:59:59"), at(Today.addDays(-1), "10:00:00"),
             at(Today.addDays(-2), "10:00:00"));
}

QString shown(const QDate& d, const char* time) {
    return QDateTime(d, QTime::fromString(time, "HH:mm:ss")).toString("MM/dd/yyyy hh:mm:ss AP");
}

std::vector<QStringList> items(const ui::ListView* list) {
    std::vector<QStringList> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back({list->item(i)->text(0), list->item(i)->text(1)});
    return rows;
}

class UserLogWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        real_ = coretest::hospital(trailSql());
        recording_ = std::make_shared<testsupport::RecordingConnection>(*real_);
        coretest::signInAs(recording_, "E100");
    }
    void TearDown() override {
        coretest::closeEverything();
        testsupport::flushDeletes();
    }
    // The arguments of the nth call of a procedure: each date as its day and whether it has a time of day.
    QStringList arguments(const QString& procedure, int nth = 0) {
        QStringList out;
        for (const db::Value& v : recording_->call(procedure, nth).values)
            out << (v.type() == db::Value::Type::DateTime
                        ? v.datePart().toString("yyyy-MM-dd") +
                              (v.timePart() == QTime(0, 0) ? "" : " with time")
                        : v.toString());
        return out;
    }

    std::shared_ptr<db::Connection> real_;
    std::shared_ptr<testsupport::RecordingConnection> recording_;
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(UserLogWindows, TrailsOpenOnTodayWithAnEmptyList) {
    frmTrails& w = frmTrails::get();
    EXPECT_EQ(w.windowTitle(), "User Audit Trails");
    EXPECT_EQ(w.dptStart->Date(), Today);
    EXPECT_EQ(w.dptEnd->Date(), Today);
    EXPECT_EQ(w.ListView1->count(), 0);
    EXPECT_EQ(w.Frame2->title(), "   User Log Details");
    EXPECT_EQ(w.cmdPrint->text(), "&Search Logs");
    EXPECT_TRUE(recording_->calls.empty());
}

// The search passes start, end (days without time), "GC" and the trimmed user ID, and lists the lines as
// returned, the end day included; a second search replaces the list; one that finds nothing keeps the two
// columns.
TEST_F(UserLogWindows, TrailSearches) {
    frmTrails& w = frmTrails::get();
    w.show();
    testsupport::type(w.txtUserID, " E100 ");
    w.dptStart->userPick(Today.addDays(-1));
    testsupport::click(w.cmdPrint);
    const QString yesterday = Today.addDays(-1).toString("yyyy-MM-dd"), today = Today.toString("yyyy-MM-dd");
    EXPECT_EQ(arguments("Clinical_Area..LoadUserLogs"), (QStringList{yesterday, today, "GC", "E100"}));
    ASSERT_EQ(w.ListView1->columnCount(), 2);
    EXPECT_EQ(w.ListView1->headerItem()->text(0), "Trans. Date #");
    EXPECT_EQ(w.ListView1->headerItem()->text(1), "Remarks #");
    EXPECT_EQ(w.ListView1->columnWidth(0), ui::twipsToPx(3000));
    EXPECT_EQ(w.ListView1->columnWidth(1), ui::twipsToPx(10000));
    EXPECT_EQ(items(w.ListView1),
              (std::vector<QStringList>{
                  {shown(Today.addDays(-1), "10:00:00"), "CANCEL CHARGES G08C ID NO. 5001"},
                  {shown(Today, "08:05:00"), "SAVE CHARGES G10C ID NO. 5001"},
                  {shown(Today, "23:59:59"), "Re-Print Assessment Slip : GC7"},
              }));
    EXPECT_FALSE(w.ListView1->item(0)->icon(0).isNull());

    w.txtUserID->setText("E200");
    testsupport::click(w.cmdPrint);
    EXPECT_EQ(items(w.ListView1),
              (std::vector<QStringList>{{shown(Today, "08:05:00"), "SAVE CHARGES G11C ID NO. 7001B"}}));

    w.txtUserID->clear();
    testsupport::click(w.cmdPrint);
    EXPECT_EQ(arguments("Clinical_Area..LoadUserLogs", 2), (QStringList{yesterday, today, "GC", ""}));
    EXPECT_EQ(w.ListView1->count(), 0);
    EXPECT_EQ(w.ListView1->columnCount(), 2);
    EXPECT_EQ(w.ListView1->headerItem()->text(0), "Trans. Date #");

    // Start after end goes as it is; the procedure finds nothing.
    w.txtUserID->setText("E100");
    w.dptStart->userPick(Today);
    w.dptEnd->userPick(Today.addDays(-1));
    testsupport::click(w.cmdPrint);
    EXPECT_EQ(arguments("Clinical_Area..LoadUserLogs", 3), (QStringList{today, yesterday, "GC", "E100"}));
    EXPECT_EQ(w.ListView1->count(), 0);
}

// A search that fails is shown and leaves the list as it was.
TEST_F(UserLogWindows, AFailingTrailSearchKeepsTheList) {
    frmTrails& w = frmTrails::get();
    w.txtUserID->setText("E100");
    testsupport::click(w.cmdPrint);
    ASSERT_EQ(w.ListView1->count(), 2);
    recording_->failAt = recording_->statements;
    testsupport::click(w.cmdPrint);
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.last().prompt.contains("Injected failure"));
    EXPECT_EQ(w.ListView1->count(), 2);
}

// One order for the list, turned at every header click, the first descending.
TEST_F(UserLogWindows, HeaderClicksSortTheList) {
    frmTrails& w = frmTrails::get();
    w.txtUserID->setText("E100");
    w.dptStart->userPick(Today.addDays(-2));
    testsupport::click(w.cmdPrint);
    auto remarks = [&] {
        QStringList r;
        for (const QStringList& row : items(w.ListView1))
            r << row[1].left(5);
        return r;
    };
    EXPECT_EQ(remarks(), (QStringList{"OLD L", "CANCE", "SAVE ", "Re-Pr"}));
    w.ListView1->userColumnClick(1);
    EXPECT_EQ(remarks(), (QStringList{"SAVE ", "Re-Pr", "OLD L", "CANCE"}));
    w.ListView1->userColumnClick(1);
    EXPECT_EQ(remarks(), (QStringList{"CANCE", "OLD L", "Re-Pr", "SAVE "}));
    w.ListView1->userColumnClick(1);
    EXPECT_EQ(remarks(), (QStringList{"SAVE ", "Re-Pr", "OLD L", "CANCE"}));
    // Another column takes the order on from there: ascending.
    w.ListView1->userColumnClick(0);
    EXPECT_EQ(w.ListView1->SortKey(), 0);
    EXPECT_FALSE(w.ListView1->SortDescending());
}

TEST_F(UserLogWindows, UserLogsWithAndWithoutLines) {
    frmUserLogs& w = frmUserLogs::get();
    EXPECT_EQ(w.windowTitle(), "User Logs");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.fraTraceType->isHidden());
    EXPECT_TRUE(w.fraUserInfo->isHidden());
    EXPECT_TRUE(w.cmdProceed->isHidden());
    // Opened on today for no user: two empty rows, disabled.
    const QString today = Today.toString("yyyy-MM-dd");
    EXPECT_EQ(arguments("Clinical_Area..sp_Load_Generic_UserLogs"), (QStringList{today, today, ""}));
    ui::FlexGrid* g = w.MSHFlexGrid1;
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Cols(), 14);
    EXPECT_FALSE(g->isEnabled());
    EXPECT_EQ(testsupport::gridRow(g, 1).join(""), "");
    const int widths[] = {0, 1200, 1300, 4500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500, 2500};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(g->ColWidth(c), widths[c]) << c;

    testsupport::type(w.txtUserID, "E100 ");
    w.dptStart->userPick(Today.addDays(-1));
    testsupport::click(w.cmdPrint);
    EXPECT_EQ(arguments("Clinical_Area..sp_Load_Generic_UserLogs", 1),
              (QStringList{Today.addDays(-1).toString("yyyy-MM-dd"), today, "E100"}));
    EXPECT_TRUE(g->isEnabled());
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(testsupport::gridRow(g, 0).mid(1, 2), (QStringList{"TransDate", "remarks"}));
    EXPECT_EQ(g->TextMatrix(1, 2), "CANCEL CHARGES G08C ID NO. 5001");
    EXPECT_EQ(g->TextMatrix(3, 2), "Re-Print Assessment Slip : GC7");
    EXPECT_EQ(g->ColWidth(1), 1200);
    EXPECT_EQ(g->ColWidth(2), 1300);

    w.txtUserID->setText("E999");
    testsupport::click(w.cmdPrint);
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_FALSE(g->isEnabled());
    testsupport::click(w.cmdClose);
    EXPECT_FALSE(frmUserLogs::loaded());
}

} // namespace
