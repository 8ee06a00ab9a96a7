// A workstation killed at a random moment while it brings a file of an earlier version up to date (eight
// times, or as many as GC_UPDATE_KILLS says) leaves the file wholly as it was or wholly brought up to date,
// never in between and never damaged, and the next sign-in finishes the work.
#include "core/CoreFixture.h"
#include "support/Rows.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using testsupport::Rows;

namespace {

int killCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_UPDATE_KILLS", &ok);
    return ok && n > 0 ? n : 8;
}

// A hospital file as the version before line numbers made it: its master of charges without them, holding
// 100,000 charges (enough for an update of half a second or so: the master rebuilt, its indexes made again).
QString earlierHospital(const QDir& dir) {
    const QString file = coretest::hospitalFile(dir);
    std::unique_ptr<db::Connection> c = db::Connection::open(file);
    const QString master = QStringLiteral("Clinical_Area.tbGenericMaster");
    QStringList related;
    for (const QStringList& r : testsupport::query(*c,
                                                   "SELECT sql FROM sqlite_master WHERE tbl_name = ? "
                                                   "AND type IN ('index', 'trigger') AND sql IS NOT NULL",
                                                   {master}))
        related << r[0];
    QString form =
        testsupport::query(*c, "SELECT sql FROM sqlite_master WHERE name = ?", {master}).front().front();
    form.replace(QStringLiteral("LineID INTEGER PRIMARY KEY AUTOINCREMENT,"), QString());
    c->execute(QStringLiteral("DROP TABLE \"%1\"").arg(master));
    c->execute(form);
    for (const QString& sql : related)
        c->execute(sql);
    c->execute(R"SQL(
WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 100000)
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount,
    UserID, ResultID, RecordStatus)
SELECT 'H' || (k % 5000), (k % 9000), '2026-12-01 08:00:00', 'LB', 'I' || (k % 300), 1, 'G' || k || 'C', k % 997,
       'E100', k, CASE WHEN k % 5 = 0 THEN 'X' ELSE 'W' END
  FROM n;
DROP TABLE gc_standin;
CREATE TABLE gc_standin (built DATETIME NOT NULL);
INSERT INTO gc_standin (built) VALUES ('2026-12-15 09:00:00');
)SQL");
    return file;
}

// What a sign-in would find of the file: its schema, its stand-in record and catalog, the master's rows and
// the counts its triggers keep.
Rows state(const QString& file) {
    std::unique_ptr<db::Connection> c = db::Connection::open(file);
    Rows all;
    for (const char* sql : {
             "SELECT type, name, sql FROM sqlite_master ORDER BY type, name",
             "SELECT * FROM gc_standin",
             "SELECT name, source FROM gc_objects ORDER BY name",
             "SELECT COUNT(*), SUM(Amount), SUM(ResultID * rowid) FROM Clinical_Area..tbGenericMaster",
             "SELECT HospNum, RevenueID, Charges FROM Clinical_Area..tbGenericAwaitingResult ORDER BY 1, 2",
         }) {
        const Rows rows = testsupport::query(*c, sql);
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

QString copyOf(const QString& file, const QString& name) {
    const QString copy = QFileInfo(file).dir().filePath(name);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    return copy;
}

// The workstation's sign-in on the file; killed once it has been at work for `killAfterMs` (never when
// negative). Returns how long the work took from the file's opening, or -1 when it was killed or failed.
qint64 signIn(const QString& file, int killAfterMs = -1) {
    QProcess p;
    p.setProgram(QStringLiteral(GC_RACE_WORKSTATION));
    p.setArguments({file, QStringLiteral("open")});
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    const QDeadlineTimer deadline(120000);
    while (!p.canReadLine() && p.state() != QProcess::NotRunning && !deadline.hasExpired())
        p.waitForReadyRead(100);
    if (QString::fromUtf8(p.readLine()).trimmed() != QLatin1String("opened"))
        return -1;
    QElapsedTimer atWork;
    atWork.start();
    if (killAfterMs >= 0 && !p.waitForFinished(killAfterMs)) {
        p.kill(); // SIGKILL: nothing of the process's own runs after it
        p.waitForFinished(60000);
        return -1;
    }
    p.waitForFinished(120000);
    const qint64 took = atWork.elapsed();
    const QString last = QString::fromUtf8(p.readAll()).trimmed();
    EXPECT_TRUE(last == QLatin1String("updated") || last == QLatin1String("unchanged")) << last.toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? took : -1;
}

} // namespace

TEST(UpdateKilled, AKilledUpdateLeavesTheFileWhollyOldOrWhollyNew) {
    QTemporaryDir dir;
    const QString earlier = earlierHospital(QDir(dir.path()));
    const Rows old = state(earlier);
    const QString reference = copyOf(earlier, "reference.db");
    const qint64 work = signIn(reference);
    ASSERT_GT(work, 0);
    const Rows updated = state(reference);
    ASSERT_NE(updated, old);

    std::random_device seed;
    const unsigned s = seed();
    SCOPED_TRACE(s);
    std::mt19937 random(s);
    std::uniform_int_distribution<int> moment(0, static_cast<int>(work));
    int whollyOld = 0, whollyNew = 0;
    for (int k = 0; k < killCount(); ++k) {
        const int at = moment(random);
        SCOPED_TRACE(at);
        const QString file = copyOf(earlier, "killed.db");
        signIn(file, at);
        std::unique_ptr<db::Connection> check = db::Connection::open(file);
        EXPECT_EQ(testsupport::query(*check, "PRAGMA integrity_check"), (Rows{{"ok"}}));
        check.reset();
        const Rows left = state(file);
        EXPECT_TRUE(left == old || left == updated) << "killed after " << at << " ms of " << work;
        whollyOld += left == old;
        whollyNew += left == updated;
        EXPECT_GT(signIn(file), 0);
        EXPECT_EQ(state(file), updated);
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
    }
    std::printf("killed %d times over %lld ms of work: %d left as it was, %d brought up to date\n",
                killCount(), static_cast<long long>(work), whollyOld, whollyNew);
}
