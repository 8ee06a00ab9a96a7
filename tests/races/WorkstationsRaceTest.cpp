// Workstations (eight, or as many as GC_RACE_WORKSTATIONS says), each a process of its own on one
// database file, saving the same rows at the same moment: what they leave must be what the winners alone
// would have left.
#include "charging/ChargeSave.h"
#include "charging/PostedCharges.h"
#include "core/CoreFixture.h"
#include "results/ResultRecords.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

using testsupport::Rows;

namespace {

// An admission (5001 of H100) with three ward requests handed over together: a laboratory test, an x-ray
// of 100.00 for three (an amount that does not divide by its quantity) and two IV cannulas from the central
// supply's stock; and a cash patient's visit (8001B of H300) with two paid slips of one ultrasound
// examination: GC600 on one line, GC700 on two.
const QString Fixture = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR)
  VALUES (0, 0, 0, 0, 0);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (57);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H300', 'LIM', 'ANA', 'GO');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2026-12-01 08:00:00');
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, AccountNum, AdmDate)
  VALUES ('8001B', 'H300', 'H300', '2026-12-04 08:00:00');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status)
  VALUES ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID)
  VALUES ('LB', 'LABORATORY', 'Y', 0, NULL, NULL), ('XR', 'X-RAY', 'Y', 0, NULL, NULL),
         ('CS', 'CENTRAL SUPPLY', 'N', 1, '21', 'CS'), ('US', 'ULTRASOUND', 'Y', 0, NULL, NULL);
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
  VALUES ('E100', 'LB', 'LABORATORY', 'Y', 1), ('E100', 'XR', 'X-RAY', 'Y', 1),
         ('E100', 'CS', 'CENTRAL SUPPLY', 'Y', 1), ('E100', 'US', 'ULTRASOUND', 'Y', 1);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA, RateB)
  VALUES ('LB', '1001', 'COMPLETE BLOOD COUNT', 'A', 'Y', 250, 260), ('XR', 'X1', 'CHEST PA', 'A', 'Y', 350, 400),
         ('US', 'U1', 'WHOLE ABDOMEN', 'A', 'Y', 1500, 1500);
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut, Status)
  VALUES ('20005', 'IV CANNULA G20', 'IV CANNULA', 'CS', 51.75, 45, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES ('20005', '21', 100);
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, Quantity, Amount,
    RequestDate, UserID, StationID, PatientType, DoctorID, Description)
  VALUES ('100', '5001', 'H100', 'LB', '1001', 1, 260, '2026-12-14 09:00:00', 'N1', 'NS1', 'I', 'D042', NULL),
         ('101', '5001', 'H100', 'XR', 'X1', 3, 100, '2026-12-14 09:10:00', 'N1', 'NS1', 'I', 'D042', NULL),
         ('102', '5001', 'H100', 'CS', '20005', 2, 103.5, '2026-12-14 09:20:00', 'N1', 'NS1', 'I', 'D042',
          'IV CANNULA G20');
INSERT INTO STATION..TbNurseLogbook (RequestNum, HospNum, idnum, PatientType, itemid, Amount, Quantity, RequestDate,
    RevenueID, DoctorID, UserID)
  VALUES ('100', 'H100', '5001', 'I', '1001', 260, 1, '2026-12-14 09:00:00', 'LB', 'D042', 'N1'),
         ('101', 'H100', '5001', 'I', 'X1', 100, 3, '2026-12-14 09:10:00', 'XR', 'D042', 'N1'),
         ('102', 'H100', '5001', 'I', '20005', 103.5, 2, '2026-12-14 09:20:00', 'CS', 'D042', 'N1');
INSERT INTO Billing..tbCashAssessment (TransNum, RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, UserID,
    TransDate, requestdocid, ORNumber, RecordStatus)
  VALUES (1, 'GC600', 'H300', '8001B', 'US', 'U1', 1, 1500, 'E300', '2026-12-04 09:00:00', 'D042', 'OR60', '1'),
         (2, 'GC700', 'H300', '8001B', 'US', 'U1', 1, 1500, 'E300', '2026-12-04 10:00:00', 'D042', 'OR70', '1'),
         (3, 'GC700', 'H300', '8001B', 'US', 'U1', 1, 1500, 'E300', '2026-12-04 10:00:00', 'D042', 'OR70', '1')
)SQL";

// How many workstations race: the race's own number (8 unless it says), or the GC_RACE_WORKSTATIONS
// environment setting (16 or 32 for a longer run by hand).
int workstationCount(int unlessSet = 8) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_RACE_WORKSTATIONS", &ok);
    return ok && n > 1 ? n : unlessSet;
}

// What one workstation printed, and how it ended.
struct Outcome {
    QString line;
    bool ended = false; // exited by itself with 0
};

// Starts one workstation per argument list on the file, waits until every one is ready to save, lets them
// all save at once and waits for them to end. Generous time-outs only keep a broken run from hanging.
std::vector<Outcome> race(const QString& file, const std::vector<QStringList>& workstations) {
    std::vector<std::unique_ptr<QProcess>> procs;
    for (const QStringList& args : workstations) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(QStringLiteral(GC_RACE_WORKSTATION));
        p->setArguments(QStringList{file} + args);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start();
        procs.push_back(std::move(p));
    }
    std::vector<Outcome> out(procs.size());
    for (std::size_t i = 0; i < procs.size(); ++i) {
        QProcess& p = *procs[i];
        const QDeadlineTimer deadline(60000);
        while (!p.canReadLine() && p.state() != QProcess::NotRunning && !deadline.hasExpired())
            p.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        const QString first = QString::fromUtf8(p.readLine()).trimmed();
        if (first != QLatin1String("ready"))
            out[i].line = first + QString::fromUtf8(p.readAll()).trimmed(); // it failed before the race
    }
    for (auto& p : procs)
        p->write("go\n");
    for (auto& p : procs)
        p->waitForBytesWritten(60000);
    for (std::size_t i = 0; i < procs.size(); ++i) {
        QProcess& p = *procs[i];
        p.waitForFinished(120000);
        if (out[i].line.isEmpty())
            out[i].line = QString::fromUtf8(p.readAll()).trimmed();
        if (out[i].line.isEmpty())
            out[i].line = p.errorString();
        out[i].ended =
            p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    return out;
}

// n workstations, each taking the next of the given ones in turn.
std::vector<QStringList> inTurn(const std::vector<QStringList>& given, int n) {
    std::vector<QStringList> workstations;
    for (int w = 0; w < n; ++w)
        workstations.push_back(given[static_cast<std::size_t>(w) % given.size()]);
    return workstations;
}

// The numbers won, lowest first.
QStringList won(const std::vector<Outcome>& outcomes) {
    QStringList numbers;
    for (const Outcome& o : outcomes)
        if (o.line.startsWith(QLatin1String("won ")))
            numbers << o.line.mid(4);
    std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return numbers;
}

// Every row of every table as "table: values", date-times aside (the clock moves between runs), sorted.
QStringList everything(const QString& file) {
    std::unique_ptr<db::Connection> c = db::Connection::open(file);
    QStringList all;
    for (const QStringList& table : testsupport::query(
             *c, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_stat%'")) {
        const Rows rows =
            testsupport::rowsOf(c->open("SELECT * FROM \"" + table[0] + "\"", {}), [](const db::Value& v) {
                return v.type() == db::Value::Type::DateTime ? QStringLiteral("<date-time>") : v.toString();
            });
        for (const QStringList& row : rows)
            all << table[0] + ": " + row.join(u'|');
    }
    all.sort();
    return all;
}

// The rows one database holds and the other does not, each marked with the side that holds it.
QStringList differences(const QStringList& raced, const QStringList& alone) {
    QStringList out;
    std::set_difference(raced.begin(), raced.end(), alone.begin(), alone.end(), std::back_inserter(out));
    for (QString& row : out)
        row.prepend(QStringLiteral("only after the race: "));
    QStringList missing;
    std::set_difference(alone.begin(), alone.end(), raced.begin(), raced.end(), std::back_inserter(missing));
    for (const QString& row : missing)
        out << QStringLiteral("only after the winners alone: ") + row;
    return out;
}

QString copyOf(const QString& file, const QString& name) {
    const QString copy = QFileInfo(file).dir().filePath(name);
    QFile::copy(file, copy);
    if (QFile::exists(file + "-wal"))
        QFile::copy(file + "-wal", copy + "-wal");
    return copy;
}

} // namespace

// Each case starts the workstations at once on a fresh copy of the hospital; the same workstations that
// won are then run one after another on another copy. Exactly the expected number win, each with a number
// of its own; every other one is refused with the window's message; and the database holds exactly what the
// winners alone wrote: no further number drawn, no row, no stock movement, no audit line.
TEST(WorkstationsRacing, EachRequestAndEachSlipLineIsTakenOnceAndTheOthersWriteNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hospital = coretest::hospitalFile(QDir(dir.path()), Fixture);

    const QStringList chargeRequests{"charge", "E100", "H100", "5001", "I", "D042"};
    const QStringList resultSlip600Line1{"result", "E100", "GC600", "H300", "8001B", "US", "U1", "1500", "D042",
                                         "1"};
    const QStringList resultSlip700{"result", "E100", "GC700", "H300", "8001B", "US", "U1", "1500", "D042"};
    const struct {
        const char* what;
        QStringList workstation;
        qsizetype winners;
        QString refusal;
        // What took each request (in both of the ward's files) or line: the number written on it.
        const char* takenBy;
        std::size_t taken;
    } cases[] = {
        {"the handed-over requests of one patient", chargeRequests, 1,
         "Can't Save: the request for COMPLETE BLOOD COUNT (Request No. 100) is no longer pending; it was "
         "charged or revoked meanwhile. Nothing was saved. Delete its row, or close this window and process the "
         "pending requests again.",
         // Both of the ward's files, and the last number drawn.
         "SELECT CASE WHEN RecordStatus = 'X' THEN ReferenceNum END FROM STATION..tbNurseCommunicationFile "
         "UNION ALL SELECT CASE WHEN RecordStatus = 'X' THEN ReferenceNum END FROM STATION..TbNurseLogbook "
         "UNION ALL SELECT 'G' || (ChargeSlip - 1) || 'C' FROM Clinical_Area..tbGenericChargeslip",
         7},
        {"a paid slip's one line, named by the list", resultSlip600Line1, 1, results::AlreadyResulted,
         "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC600'", 1},
        {"a paid slip with the examination on two lines, the first line awaiting", resultSlip700, 2,
         results::AlreadyResulted,
         "SELECT GCResultID FROM Billing..tbCashAssessment WHERE RefNum = 'GC700' ORDER BY TransNum", 2},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ++n;
        const QString racing = copyOf(hospital, QStringLiteral("race%1.sqlite").arg(n));
        const QString alone = copyOf(hospital, QStringLiteral("alone%1.sqlite").arg(n));

        const std::vector<Outcome> outcomes =
            race(racing, std::vector<QStringList>(workstationCount(), k.workstation));
        const QStringList numbers = won(outcomes);
        EXPECT_EQ(numbers.size(), k.winners);
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size())
            << "a number won twice";
        for (const Outcome& o : outcomes) {
            EXPECT_TRUE(o.ended) << o.line.toStdString();
            if (!o.line.startsWith(QLatin1String("won "))) {
                EXPECT_EQ(o.line, "refused " + k.refusal);
            }
        }

        // The winners' saves one after another, with nobody in their way.
        QStringList aloneNumbers;
        for (qsizetype w = 0; w < k.winners; ++w) {
            const std::vector<Outcome> one = race(alone, {k.workstation});
            ASSERT_TRUE(one[0].ended && one[0].line.startsWith(QLatin1String("won ")))
                << one[0].line.toStdString();
            aloneNumbers << one[0].line.mid(4);
        }
        EXPECT_EQ(numbers, aloneNumbers);
        EXPECT_EQ(differences(everything(racing), everything(alone)), QStringList{});

        // Each request closed once, under the slip that won; each line resulted once, under a number of its
        // own.
        std::unique_ptr<db::Connection> c = db::Connection::open(racing);
        const Rows taken = testsupport::query(*c, k.takenBy);
        ASSERT_EQ(taken.size(), k.taken);
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], QStringList{numbers.value(k.winners == 1 ? 0 : static_cast<qsizetype>(i))})
                << i;
        EXPECT_EQ(testsupport::query(*c, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    }
}

namespace {

// Slip G950C of the visit 8001B of H300, as Post Charges posted it: an ultrasound examination charged on
// four lines of 1,500.00, 1,000.00, 500.00 and 500.00 (3,500.00), another examination on one line of
// 800.00, and from the central supply's stock at 21 two IV cannulas at 103.50 and, from a package, one
// more free (0.00).
const QString PostedSlip = R"SQL(
INSERT INTO Billing..tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, Description,
    DRCR, RefNum, UserID)
  VALUES ('H300', '8001B', 'U1', 1500, 1, '2026-12-04 09:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E300'),
         ('H300', '8001B', 'U1', 1000, 1, '2026-12-04 09:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E300'),
         ('H300', '8001B', 'U1', 500, 1, '2026-12-04 09:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E300'),
         ('H300', '8001B', 'U1', 500, 1, '2026-12-04 09:00:00', 'US', 'WHOLE ABDOMEN', 'D', 'G950C', 'E300'),
         ('H300', '8001B', 'U2', 800, 1, '2026-12-04 09:00:00', 'US', 'PELVIC', 'D', 'G950C', 'E300');
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID,
    DosageID, LocationID, RoomID, RevenueID, PatientType)
  VALUES ('H300', '8001B', '20005', '2026-12-04 09:00:00', 'G950C', 2, 103.5, 'E300', '', '21', '', 'CS', 'O'),
         ('H300', '8001B', '20005', '2026-12-04 09:00:00', 'G950C', 1, 0, 'E300', '', '21', '', 'CS', 'O')
)SQL";

const double LineAmounts[] = {1500, 1000, 500, 500}; // U1's lines, as listed

// A workstation that cancels the line-th charge of the item on G950C, from Post Charges or, with `late`,
// from the late charges' window.
QStringList cancelling(const QString& item, int line, bool late = false) {
    const QString revenue = item == QLatin1String("20005") ? QStringLiteral("CS") : QStringLiteral("US");
    QStringList args{"cancel", "E100", "H300", "8001B", revenue, item, "G950C", QString::number(line)};
    if (late)
        args << QStringLiteral("late");
    return args;
}

// How many credits of the amount U1 has on G950C.
long credited(db::Connection& c, double amount) {
    return testsupport::query(c,
                              "SELECT COUNT(*) FROM Billing..tbBillOPDailyOut "
                              "WHERE ItemID = 'U1' AND RefNum = 'G950C' AND Amount = ?",
                              {-amount})
        .front()
        .front()
        .toLong();
}

double stillCharged(db::Connection& c, const QString& item) {
    return c
        .exec("Clinical_Area..spGeneric_CancelCharges",
              {"8001B", item, "G950C", item == QLatin1String("20005") ? "CS" : "US"})
        .Fields("Amount")
        .toDouble();
}

} // namespace

// Workstations double-click lines of the same item on the same slip and answer Yes at the same moment.
// Each reversal is checked, under the save's lock, against the line itself and against what is still
// charged of the item: a line is reversed once, and only while its amount is no more than what is left.
// However many workstations click, the 1,500.00 line of an item charged 3,500.00 is reversed once, its two
// 500.00 lines twice in all, and a free IV cannula beside two charged ones comes back to stock once, from
// both windows; every other workstation is refused with the rule's message, and the database holds exactly
// what the winners' cancels one after another leave: one credit or stock line and one audit line each.
TEST(WorkstationsRacing, AnItemIsCancelledNoFurtherThanItIsChargedOnItsSlip) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hospital = coretest::hospitalFile(QDir(dir.path()), Fixture + ";" + PostedSlip);
    const int n = workstationCount();
    const struct {
        const char* what;
        QString item;
        std::vector<QStringList> workstations; // taken in turn by the n workstations
        qsizetype winners;
        charging::CancelResult refusal;
        double left;
        Rows reversals; // the item's credit or reversing stock lines (amount, quantity)
        QString onHand; // the stock item's, afterwards
    } cases[] = {
        {"an item on one line",
         "U2",
         {cancelling("U2", 1)},
         1,
         charging::CancelResult::NothingLeft,
         0,
         {{"-800", "-1"}},
         ""},
        {"the first line of an item on four unequal lines",
         "U1",
         {cancelling("U1", 1)},
         1,
         charging::CancelResult::LineReversed,
         2000,
         {{"-1500", "-1"}},
         ""},
        {"the two 500.00 lines of an item on four",
         "U1",
         {cancelling("U1", 3), cancelling("U1", 4)},
         2,
         charging::CancelResult::LineReversed,
         2500,
         {{"-500", "-1"}, {"-500", "-1"}},
         ""},
        {"a free line beside a charged one, from both windows",
         "20005",
         {cancelling("20005", 2), cancelling("20005", 2, true)},
         1,
         charging::CancelResult::LineReversed,
         103.5,
         {{"0", "-1"}},
         "101"},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++k;
        const QString racing = copyOf(hospital, QStringLiteral("cancel%1.sqlite").arg(k));
        const QString alone = copyOf(hospital, QStringLiteral("cancelalone%1.sqlite").arg(k));
        const std::vector<QStringList> workstations = inTurn(c.workstations, n);

        const std::vector<Outcome> outcomes = race(racing, workstations);
        EXPECT_EQ(won(outcomes), QStringList(c.winners, QStringLiteral("G950C")));
        for (const Outcome& o : outcomes) {
            EXPECT_TRUE(o.ended) << o.line.toStdString();
            if (!o.line.startsWith(QLatin1String("won "))) {
                EXPECT_EQ(o.line, "refused " + charging::CancelRefusal(c.refusal));
            }
        }

        // The winners' cancels alone, in the order the race wrote their reversals: each names the line it
        // took back, whose place among the item's charged lines is the line its workstation cancelled.
        {
            std::unique_ptr<db::Connection> won = db::Connection::open(racing);
            const Rows places = testsupport::query(
                *won,
                "SELECT Place FROM ("
                "SELECT r.LineID AS Written, (SELECT COUNT(*) FROM Billing..tbBillOPDailyOut d WHERE d.ItemID = "
                "r.ItemID AND d.RefNum = 'G950C' AND d.Amount >= 0 AND d.Quantity >= 0 AND d.LineID <= "
                "r.ReversesLineID) AS Place "
                "FROM Billing..tbBillOPDailyOut r WHERE r.ItemID = ? AND r.ReversesLineID IS NOT NULL "
                "UNION ALL SELECT r.LineID, (SELECT COUNT(*) FROM Inventory..tbInvStockCard d WHERE d.ItemID = "
                "r.ItemID AND d.RefNum = 'G950C' AND d.Amount >= 0 AND d.Quantity >= 0 AND d.LineID <= "
                "r.ReversesLineID) "
                "FROM Inventory..tbInvStockCard r WHERE r.ItemID = ? AND r.ReversesLineID IS NOT NULL) "
                "ORDER BY Written",
                {c.item, c.item});
            ASSERT_EQ(static_cast<qsizetype>(places.size()), c.winners);
            for (const QStringList& place : places) {
                const auto winner = std::find_if(c.workstations.begin(), c.workstations.end(),
                                                 [&](const QStringList& args) { return args[7] == place[0]; });
                ASSERT_NE(winner, c.workstations.end()) << "a reversal of line " << place[0].toStdString();
                const std::vector<Outcome> one = race(alone, {*winner});
                ASSERT_TRUE(one[0].ended && one[0].line == QLatin1String("won G950C"))
                    << one[0].line.toStdString();
            }
        }
        EXPECT_EQ(differences(everything(racing), everything(alone)), QStringList{});

        std::unique_ptr<db::Connection> db = db::Connection::open(racing);
        EXPECT_EQ(testsupport::query(*db,
                                     "SELECT Amount, Quantity FROM Billing..tbBillOPDailyOut "
                                     "WHERE ItemID = ? AND (Amount < 0 OR Quantity < 0) "
                                     "UNION ALL SELECT Amount, Quantity FROM Inventory..tbInvStockCard "
                                     "WHERE ItemID = ? AND (Amount < 0 OR Quantity < 0)",
                                     {c.item, c.item}),
                  c.reversals);
        if (!c.onHand.isEmpty()) {
            EXPECT_EQ(
                testsupport::query(*db, "SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = ?", {c.item}),
                (Rows{{c.onHand}}));
        }
        EXPECT_EQ(testsupport::query(
                      *db, "SELECT COUNT(*) FROM Clinical_Area..tbGenericAuditTrail WHERE remarks = ?",
                      {"Cancel Request : G950C - " + c.item}),
                  (Rows{{QString::number(c.winners)}}));
        EXPECT_EQ(stillCharged(*db, c.item), c.left);
        EXPECT_EQ(testsupport::query(*db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    }
}

// Workstations double-click the four lines of the item, two or more on each, at the same moment. Which
// win depends on who comes first, but the item never goes below zero and no line is reversed twice: what
// the winners reversed is no more than was charged, no amount has more credits than lines, every refused
// line is larger than what is left, reversed already, or nothing is left, and the database holds exactly
// what the winners' cancels leave when run one after another in the order they won.
TEST(WorkstationsRacing, DifferentLinesOfAnItemAreCancelledNoFurtherThanItIsCharged) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hospital = coretest::hospitalFile(QDir(dir.path()), Fixture + ";" + PostedSlip);
    const QString racing = copyOf(hospital, QStringLiteral("lines.sqlite"));
    const QString alone = copyOf(hospital, QStringLiteral("linesalone.sqlite"));
    const int n = workstationCount();
    std::vector<QStringList> workstations;
    for (int w = 0; w < n; ++w)
        workstations.push_back(cancelling(QStringLiteral("U1"), w % 4 + 1));

    const std::vector<Outcome> outcomes = race(racing, workstations);
    std::unique_ptr<db::Connection> db = db::Connection::open(racing);
    const double left = stillCharged(*db, QStringLiteral("U1"));
    double reversed = 0;
    qsizetype winners = 0;
    for (int w = 0; w < n; ++w) {
        const Outcome& o = outcomes[static_cast<std::size_t>(w)];
        const double amount = LineAmounts[w % 4];
        EXPECT_TRUE(o.ended) << o.line.toStdString();
        const auto refused = [&](charging::CancelResult r) {
            return o.line == "refused " + charging::CancelRefusal(r);
        };
        if (o.line == QLatin1String("won G950C")) {
            reversed += amount;
            ++winners;
        } else if (refused(charging::CancelResult::MoreThanCharged)) {
            EXPECT_GT(amount, left) << "a line that still fitted was refused";
        } else if (refused(charging::CancelResult::LineReversed)) {
            // The line the workstation double-clicked is named by a credit.
            EXPECT_EQ(testsupport::query(*db,
                                         "SELECT COUNT(*) FROM Billing..tbBillOPDailyOut c "
                                         "WHERE c.ItemID = 'U1' AND c.Amount < 0 AND (SELECT COUNT(*) FROM "
                                         "Billing..tbBillOPDailyOut d WHERE d.ItemID = 'U1' AND d.RefNum = 'G950C' "
                                         "AND d.Amount > 0 AND d.LineID <= c.ReversesLineID) = ?",
                                         {w % 4 + 1}),
                      (Rows{{"1"}}))
                << "line " << w % 4 + 1 << ", not reversed yet, was refused";
        } else {
            EXPECT_TRUE(refused(charging::CancelResult::NothingLeft)) << o.line.toStdString();
            EXPECT_EQ(left, 0);
        }
    }
    EXPECT_GE(winners, 1);
    EXPECT_LE(reversed, 3500);
    EXPECT_EQ(left, 3500 - reversed);
    for (const double amount : LineAmounts)
        EXPECT_LE(credited(*db, amount), std::count(std::begin(LineAmounts), std::end(LineAmounts), amount))
            << amount << " credited more often than it was charged";

    // The credits in the order they were written, replayed alone: each names the line it took back, whose
    // place among the item's charged lines is the line the list shows it at.
    const Rows credits = testsupport::query(
        *db,
        "SELECT c.Amount, (SELECT COUNT(*) FROM Billing..tbBillOPDailyOut d WHERE d.ItemID = 'U1' "
        "AND d.RefNum = 'G950C' AND d.Amount > 0 AND d.LineID <= c.ReversesLineID) "
        "FROM Billing..tbBillOPDailyOut c WHERE c.ItemID = 'U1' AND c.Amount < 0 ORDER BY c.LineID");
    ASSERT_EQ(static_cast<qsizetype>(credits.size()), winners);
    for (const QStringList& credit : credits) {
        const int line = credit[1].toInt();
        ASSERT_EQ(-credit[0].toDouble(), LineAmounts[line - 1]) << "a credit of another amount than its line's";
        const std::vector<Outcome> one = race(alone, {cancelling(QStringLiteral("U1"), line)});
        ASSERT_TRUE(one[0].ended && one[0].line == QLatin1String("won G950C")) << one[0].line.toStdString();
    }
    EXPECT_EQ(differences(everything(racing), everything(alone)), QStringList{});
    EXPECT_EQ(testsupport::query(*db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
}

namespace {

// Slip G960C of the visit 8001B: four items typed at the ward from the central supply's stock at 21, each
// 1 for 100.00 by one user, told apart only by their descriptions and dosages together, each with the
// print line the save writes with it. Slip G961C: IV cannulas, 1 for 0.125 at dosage 03 and 1 for 0.13 at
// 04 (both listed 0.13), beside a reversal of 0.13 that an earlier version wrote without a dosage.
const QString TypedAndAlikeSlips = R"SQL(
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID,
    DosageID, LocationID, RoomID, RevenueID, PatientType)
  VALUES ('H300', '8001B', '00', '2026-12-04 09:00:00', 'G960C', 1, 100, 'E300', 'OD', '21', '', 'CS', 'O'),
         ('H300', '8001B', '00', '2026-12-04 09:00:00', 'G960C', 1, 100, 'E300', 'BID', '21', '', 'CS', 'O'),
         ('H300', '8001B', '00', '2026-12-04 09:00:00', 'G960C', 1, 100, 'E300', 'OD', '21', '', 'CS', 'O'),
         ('H300', '8001B', '00', '2026-12-04 09:00:00', 'G960C', 1, 100, 'E300', 'BID', '21', '', 'CS', 'O'),
         ('H300', '8001B', '20005', '2026-12-04 09:00:00', 'G961C', 1, 0.125, 'E300', '03', '21', '', 'CS', 'O'),
         ('H300', '8001B', '20005', '2026-12-04 09:00:00', 'G961C', 1, 0.13, 'E300', '04', '21', '', 'CS', 'O'),
         ('H300', '8001B', '20005', '2026-12-04 10:00:00', 'G961C', -1, -0.13, 'E300', '', '21', '', 'CS', 'O');
INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip)
  VALUES ('00', 100, 1, 'CS', 'HERBAL TEA', 'E300', 'G960C'), ('00', 100, 1, 'CS', 'GINGER CANDY', 'E300', 'G960C'),
         ('00', 100, 1, 'CS', 'GINGER CANDY', 'E300', 'G960C'), ('00', 100, 1, 'CS', 'HERBAL TEA', 'E300', 'G960C')
)SQL";

} // namespace

// Workstations double-click lines of one slip at the same moment, half in Post Charges and half in the
// late charges' window: four items typed at the ward told apart only by description and dosage together,
// two on each line; or two medicine lines alike at cents (0.125 and 0.13, both listed 0.13, as the
// workstations read them off the list) beside an earlier version's reversal. Each line typed at the ward is
// reversed once and listed under its own name and dosage; of the two alike, one is reversed, whichever
// comes first, taking back exactly what it stores. The database holds exactly what the winners' cancels
// one after another leave.
TEST(WorkstationsRacing, LinesToldApartByDescriptionAndDosageOrAlikeAtCentsAreEachCancelledOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hospital = coretest::hospitalFile(QDir(dir.path()), Fixture + ";" + TypedAndAlikeSlips);
    // The lines name the print lines written with them, as the save has them.
    testsupport::linkStockPrintLines(*db::Connection::open(hospital));
    const int n = workstationCount();
    const struct {
        const char* what;
        QString item, slip;
        int lines;
        qsizetype winners;
        Rows reversals; // listed: description, quantity, amount, dosage
    } cases[] = {
        {"items typed at the ward",
         "00",
         "G960C",
         4,
         4,
         {{"GINGER CANDY", "-1", "-100", "BID"},
          {"GINGER CANDY", "-1", "-100", "OD"},
          {"HERBAL TEA", "-1", "-100", "BID"},
          {"HERBAL TEA", "-1", "-100", "OD"}}},
        {"medicine lines alike at cents", "20005", "G961C", 2, 1, {}},
        {"the line of 0.125 of two alike at cents", "20005", "G961C", 1, 1, {}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++k;
        const QString racing = copyOf(hospital, QStringLiteral("told%1.sqlite").arg(k));
        const QString alone = copyOf(hospital, QStringLiteral("toldalone%1.sqlite").arg(k));
        // Workstation w cancels line w % lines + 1, in the late charges' window every other round.
        const auto workstation = [&c](int w) {
            QStringList args{"cancel", "E100", "H300", "8001B", "CS", c.item, c.slip,
                             QString::number(w % c.lines + 1)};
            if ((w / c.lines) % 2)
                args << QStringLiteral("late");
            return args;
        };
        std::vector<QStringList> workstations;
        for (int w = 0; w < n; ++w)
            workstations.push_back(workstation(w));

        const std::vector<Outcome> outcomes = race(racing, workstations);
        EXPECT_EQ(won(outcomes), QStringList(c.winners, c.slip));
        std::vector<int> winners; // the workstations that won, by line
        for (int w = 0; w < n; ++w) {
            const Outcome& o = outcomes[static_cast<std::size_t>(w)];
            EXPECT_TRUE(o.ended) << o.line.toStdString();
            if (o.line.startsWith(QLatin1String("won ")))
                winners.push_back(w);
            else
                EXPECT_TRUE(o.line == "refused " + charging::CancelRefusal(charging::CancelResult::LineReversed) ||
                            o.line == "refused " + charging::CancelRefusal(charging::CancelResult::NothingLeft))
                    << o.line.toStdString();
        }
        // No line won twice.
        std::set<int> wonLines;
        for (const int w : winners)
            EXPECT_TRUE(wonLines.insert(w % c.lines).second) << "line " << w % c.lines + 1 << " reversed twice";

        std::unique_ptr<db::Connection> db = db::Connection::open(racing);
        // Of the two alike, the winner's line (0.125 at 03, 0.13 at 04) took back exactly what it stores.
        const QString taken = c.item == QLatin1String("00") || winners.empty() ? QString()
                              : winners.front() % c.lines == 0            ? QStringLiteral("0.125")
                                                                          : QStringLiteral("0.13");
        EXPECT_NEAR(db->exec("Clinical_Area..spGeneric_CancelCharges", {"8001B", c.item, c.slip, "CS"})
                        .Fields("Amount")
                        .toDouble(),
                    taken.isEmpty() ? 0.0 : 0.125 - taken.toDouble(), 1e-9);
        // The list names each reversal as the line it took back; in the order they were written, they
        // tell which line each winner took.
        const std::vector<std::pair<QString, QString>> typed{
            {"HERBAL TEA", "OD"}, {"GINGER CANDY", "BID"}, {"GINGER CANDY", "OD"}, {"HERBAL TEA", "BID"}};
        Rows listed;
        std::vector<int> replay; // the winning workstations, in the order their reversals were written
        const db::Recordset all = charging::ListAllCharges(*db, "H300", "8001B", "CS");
        for (const std::vector<db::Value>& r : all.rows()) {
            if (r[5].toString() != c.slip || r[9].toString() != QLatin1String("C") || r[10].toString().isEmpty())
                continue;
            listed.push_back({r[2].toString(), r[3].toString(), r[4].toString(), r[10].toString()});
            const int line = c.item == QLatin1String("00")
                                 ? static_cast<int>(std::find(typed.begin(), typed.end(),
                                                              std::pair{r[2].toString(), r[10].toString()}) -
                                                    typed.begin())
                                 : r[10].toString() == QLatin1String("03") ? 0 : 1;
            for (const int w : winners)
                if (w % c.lines == line)
                    replay.push_back(w);
        }
        ASSERT_EQ(static_cast<qsizetype>(replay.size()), c.winners);
        if (c.item == QLatin1String("00")) {
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, c.reversals);
        } else {
            EXPECT_EQ(testsupport::query(*db,
                                         "SELECT Amount FROM Inventory..tbInvStockCard WHERE RefNum = ? "
                                         "AND DosageID <> '' AND Quantity < 0",
                                         {c.slip}),
                      (Rows{{"-" + taken}}));
        }
        for (const int w : replay) {
            const std::vector<Outcome> one = race(alone, {workstations[static_cast<std::size_t>(w)]});
            ASSERT_TRUE(one[0].ended && one[0].line == "won " + c.slip) << one[0].line.toStdString();
        }
        EXPECT_EQ(differences(everything(racing), everything(alone)), QStringList{});
        EXPECT_EQ(testsupport::query(*db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    }
}

namespace {

// The credit-memo counter, at 57.
const QString CreditMemoCounter =
    "INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (532, 57)";

// A workstation whose clerk marks the line-th line of the ultrasound examination on the receipt of the
// visit 8001B in the cash credit memo and saves it.
QStringList crediting(const QString& receipt, int line) {
    return {"credit", "E300", "8001B", receipt, "LIM, ANA GO", "U1", QString::number(line)};
}

} // namespace

// Workstations mark a paid line of the receipt in the cash credit memo and save at the same moment: the
// examination paid on one line of OR60 by all of them, or the two lines of one examination on OR70, half
// of them on each. Each line gets exactly one advice, under a number of its own; every other workstation
// is refused with the window's message naming the examination, and the database holds exactly what the
// winners' saves one after another leave: no further number drawn, no advice.
TEST(WorkstationsRacing, EachPaidLineIsCreditedOnceAndTheOthersWriteNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hospital = coretest::hospitalFile(QDir(dir.path()), Fixture + ";" + CreditMemoCounter);
    const int n = workstationCount(16);
    const struct {
        const char* what;
        std::vector<QStringList> workstations; // taken in turn by the n workstations
        Rows advices;                          // the assessment line each credits, its number and amount
    } cases[] = {
        {"one line, by every workstation", {crediting("OR60", 1)}, {{"1", "OP57", "1500"}}},
        {"two lines of one examination, half on each",
         {crediting("OR70", 1), crediting("OR70", 2)},
         {{"2", "", "1500"}, {"3", "", "1500"}}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++k;
        const QString racing = copyOf(hospital, QStringLiteral("credit%1.sqlite").arg(k));
        const QString alone = copyOf(hospital, QStringLiteral("creditalone%1.sqlite").arg(k));
        const std::vector<QStringList> workstations = inTurn(c.workstations, n);

        const std::vector<Outcome> outcomes = race(racing, workstations);
        const QStringList numbers = won(outcomes);
        const qsizetype winners = static_cast<qsizetype>(c.advices.size());
        EXPECT_EQ(numbers, (QStringList{"OP57", "OP58"}.mid(0, winners)));
        std::vector<QStringList> replay(static_cast<std::size_t>(winners)); // the winners, by number won
        for (int w = 0; w < n; ++w) {
            const Outcome& o = outcomes[static_cast<std::size_t>(w)];
            EXPECT_TRUE(o.ended) << o.line.toStdString();
            if (o.line.startsWith(QLatin1String("won ")))
                replay.at(static_cast<std::size_t>(numbers.indexOf(o.line.mid(4)))) =
                    workstations[static_cast<std::size_t>(w)];
            else
                EXPECT_EQ(o.line,
                          "refused Can't Save: WHOLE ABDOMEN is no longer open for a credit memo; it was "
                          "credited meanwhile or processed by the cashier. Nothing was saved.");
        }

        for (const QStringList& workstation : replay) {
            const std::vector<Outcome> one = race(alone, {workstation});
            ASSERT_TRUE(one[0].ended && one[0].line.startsWith(QLatin1String("won ")))
                << one[0].line.toStdString();
        }
        EXPECT_EQ(differences(everything(racing), everything(alone)), QStringList{});

        // One advice per line; which of the two lines drew which number depends on who came first.
        std::unique_ptr<db::Connection> db = db::Connection::open(racing);
        Rows advices = testsupport::query(
            *db,
            "SELECT AssessmentTransNum, CMNum, Amount FROM Billing..tbCMAdvise ORDER BY AssessmentTransNum");
        ASSERT_EQ(advices.size(), c.advices.size());
        for (std::size_t i = 0; i < advices.size(); ++i) {
            EXPECT_TRUE(numbers.contains(advices[i][1])) << advices[i][1].toStdString();
            if (c.advices[i][1].isEmpty())
                advices[i][1].clear();
        }
        EXPECT_EQ(advices, c.advices);
        EXPECT_EQ(testsupport::query(*db, "SELECT CMAdvisenum FROM Billing..tbAssessmentNum"),
                  (Rows{{QString::number(57 + winners)}}));
        EXPECT_EQ(testsupport::query(*db, "PRAGMA integrity_check"), (Rows{{"ok"}}));
    }
}

// Two and sixteen workstations each give the same supply from its 100 on hand, all beyond it together:
// held under each save's write lock against the stock then, only as many win as the stock serves, the stock
// never goes below zero, and every other one is refused with the stock message and what is left, writing
// nothing: the database holds exactly what the winners alone leave.
TEST(WorkstationsRacing, AnItemIsNeverGivenBeyondItsStock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString hospital = coretest::hospitalFile(QDir(dir.path()), Fixture);
    int k = 0;
    for (const int n : {2, 16})
        for (const int quantity : {60, 30, 100, 101}) {
            const int winners = std::min(n, 100 / quantity);
            const QString left = QString::number(100 - winners * quantity);
            SCOPED_TRACE(QStringLiteral("%1 workstations taking %2 each").arg(n).arg(quantity).toStdString());
            ++k;
            const QString racing = copyOf(hospital, QStringLiteral("give%1.sqlite").arg(k));
            const QString alone = copyOf(hospital, QStringLiteral("givealone%1.sqlite").arg(k));
            const QStringList giving{"give", "E100", "H100", "5001", "I", "CS", "20005", QString::number(quantity)};

            const std::vector<Outcome> outcomes = race(racing, std::vector<QStringList>(n, giving));
            const QStringList numbers = won(outcomes);
            EXPECT_EQ(numbers.size(), winners);
            for (const Outcome& o : outcomes) {
                EXPECT_TRUE(o.ended) << o.line.toStdString();
                if (!o.line.startsWith(QLatin1String("won ")))
                    EXPECT_EQ(o.line, "refused " + charging::ChargeSave::message(charging::SaveRefusal::BeyondStock,
                                                                                 left));
            }

            for (int w = 0; w < winners; ++w) {
                const std::vector<Outcome> one = race(alone, {giving});
                ASSERT_TRUE(one[0].ended && one[0].line.startsWith(QLatin1String("won "))) << one[0].line.toStdString();
            }
            EXPECT_EQ(differences(everything(racing), everything(alone)), QStringList{});

            std::unique_ptr<db::Connection> c = db::Connection::open(racing);
            EXPECT_EQ(testsupport::query(*c, "SELECT OnHand FROM Inventory..tbinvent WHERE ItemID = '20005'"),
                      (Rows{{left}}));
            EXPECT_EQ(testsupport::query(*c, "SELECT COUNT(*), coalesce(SUM(Quantity), 0) FROM "
                                             "Inventory..tbInvStockCard WHERE ItemID = '20005'"),
                      (Rows{{QString::number(winners), QString::number(winners * quantity)}}));
        }
}
