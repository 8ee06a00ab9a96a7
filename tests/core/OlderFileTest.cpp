// A hospital file made by an earlier version of the program, opened as the program opens it (the sign-in
// settings name it, the sign-in component opens it): everything the program does with it works.
#include "assessment/CashCreditMemo.h"
#include "charging/ChargeSave.h"
#include "charging/PatientInfo.h"
#include "charging/PostedCharges.h"
#include "core/CoreFixture.h"
#include "core/Module1.h"
#include "core/clsGlobal.h"
#include "core/modFunctions.h"
#include "demo/DemoHospital.h"
#include "platform/components/SignInSettings.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/ui/SignIn.h"
#include "platform/components/ui/frmDatabaseUpdate.h"
#include "platform/components/ui/frmSignIn.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"
#include "platform/report/Document.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "platform/settings/Settings.h"
#include "support/Drive.h"
#include "support/ReadOnlyFile.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using testsupport::Rows;

namespace {

// An admission (5001 of H100) with ward requests open for the user E100: an x-ray of 100.00 for three, and
// two medicines typed by hand at the ward (code 00) at the same quantity and amount.
const QString Hospital = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, IsAllowHMORate, IsAllowHMOPriceToAllPatients, ActivatePNF, isForBIR)
  VALUES (0, 0, 0, 0, 0);
INSERT INTO Clinical_Area..tbGenericChargeslip (ChargeSlip) VALUES (57);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H100', 'DELA CRUZ', 'JUAN', 'SANTOS');
INSERT INTO Build_File..TbCoRoom (RoomID, RoomClassID) VALUES ('301', 'B');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AccountNum, AdmDate)
  VALUES ('5001', 'H100', '301', 'H100', '2026-12-01 08:00:00');
INSERT INTO Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES ('D042', 'SANTOS', 'MARIA', 'LUZ', 'A');
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, StockCardRevenueID)
  VALUES ('XR', 'X-RAY', 'Y', 0, NULL, NULL), ('PH', 'PHARMACY', 'Y', 1, '20', 'PH');
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status)
  VALUES ('E100', 'XR', 'X-RAY', 'Y', 1), ('E100', 'PH', 'PHARMACY', 'Y', 1);
INSERT INTO Billing..tbBillExamListing (RevenueID, ItemID, Description, Status, FixRate, RateA, RateB)
  VALUES ('XR', 'X1', 'CHEST PA', 'A', 'Y', 350, 400);
INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, HospNum, RevenueID, ItemID, Quantity, Amount,
    RequestDate, UserID, StationID, PatientType, DoctorID, Description)
  VALUES ('101', '5001', 'H100', 'XR', 'X1', 3, 100, '2026-12-14 09:10:00', 'N1', 'NS1', 'I', 'D042', NULL),
         ('102', '5001', 'H100', 'PH', '00', 1, 150, '2026-12-14 09:20:00', 'N1', 'NS1', 'I', 'D042', 'HERBAL TEA'),
         ('103', '5001', 'H100', 'PH', '00', 1, 150, '2026-12-14 09:30:00', 'N1', 'NS1', 'I', 'D042', 'COTTON BALLS');
INSERT INTO STATION..TbNurseLogbook (RequestNum, HospNum, idnum, PatientType, itemid, Amount, Quantity, RequestDate,
    RevenueID, DoctorID, UserID)
  VALUES ('101', 'H100', '5001', 'I', 'X1', 100, 3, '2026-12-14 09:10:00', 'XR', 'D042', 'N1'),
         ('102', 'H100', '5001', 'I', '00', 150, 1, '2026-12-14 09:20:00', 'PH', 'D042', 'N1'),
         ('103', 'H100', '5001', 'I', '00', 150, 1, '2026-12-14 09:30:00', 'PH', 'D042', 'N1');
)SQL";

// The module's master of charges as the version before made it: without the line number.
const QString EarlierMaster = R"SQL(
CREATE TABLE Clinical_Area..tbGenericMaster (
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    TransDate DATETIME,
    RevenueID TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    Quantity NUMERIC,
    RefNum TEXT COLLATE NOCASE,
    Amount NUMERIC,
    UserID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    DoctorID TEXT COLLATE NOCASE,
    PatientType TEXT COLLATE NOCASE,
    RequestNum TEXT COLLATE NOCASE,
    ResultID INTEGER,
    RecordStatus TEXT COLLATE NOCASE
))SQL";

// What the version before wrote: slip G40C, then slip G41C with two medicines typed by hand at the same
// quantity and amount (their print lines in the same order) and a chest x-ray; a line written in between
// was taken out again.
const QString EarlierSlips = R"SQL(
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RecordStatus)
  VALUES ('H100', '5001', '2026-12-09 08:00:00', 'XR', 'X1', 1, 'G40C', 400, 'E100', 'W');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RecordStatus)
  VALUES ('H100', '5001', '2026-12-10 10:00:00', 'PH', '00', 1, 'G41C', 80, 'E100', 'X');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RecordStatus)
  VALUES ('H100', '5001', '2026-12-10 10:01:00', 'PH', 'P9', 1, 'G41C', 5, 'E100', 'X');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RecordStatus)
  VALUES ('H100', '5001', '2026-12-10 10:02:00', 'PH', '00', 1, 'G41C', 80, 'E100', 'X');
INSERT INTO Clinical_Area..tbGenericMaster (HospNum, IdNum, TransDate, RevenueID, ItemID, Quantity, RefNum, Amount, UserID, RecordStatus)
  VALUES ('H100', '5001', '2026-12-10 10:03:00', 'XR', 'X1', 1, 'G41C', 400, 'E100', 'X');
DELETE FROM Clinical_Area..tbGenericMaster WHERE ItemID = 'P9';
INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip)
  VALUES ('00', 80, 1, 'PH', 'MENTHOL RUB', 'E100', 'G41C'), ('00', 80, 1, 'PH', 'ALCOHOL 70%', 'E100', 'G41C');
)SQL";

// The text of spGeneric_LoadExamEntry in earlier versions: the price of one was divided in whole numbers.
const QString EarlierLoadExamEntry = R"SQL(-- The patient's open ward requests for the user's departments.
CREATE PROCEDURE Clinical_Area..spGeneric_LoadExamEntry
    @IdNum varchar(20),
    @EmployeeID varchar(20)
AS
SELECT c.RevenueID AS RevenueID,
       c.ItemID AS ItemID,
       coalesce(x.Description, coalesce(c.Description, l.Description)) AS Description,
       printf('%.2f', CASE WHEN coalesce(c.Quantity, 0) <> 0 THEN coalesce(c.Amount, 0) / c.Quantity
                           ELSE coalesce(c.Amount, 0) END) AS Price,
       CAST(coalesce(c.Quantity, 0) AS TEXT) AS Quantity,
       printf('%.2f', coalesce(c.Amount, 0)) AS Amount,
       coalesce(rc.LocationID, '') AS ItemList,
       CASE WHEN x.FixRate = 'N' THEN 'Y' ELSE 'N' END AS PriceFlag,
       CASE WHEN coalesce(rc.LocationID, '') <> '' THEN 'Y' ELSE 'N' END AS InventoryFlag,
       coalesce(rc.LocationID, '') AS LocationID,
       CASE WHEN UPPER(coalesce(c.Stat, '')) = 'Y' THEN 'Y' ELSE 'N' END AS Stat,
       coalesce(l.SpecimenID, '') AS SpecimenID,
       coalesce(l.SectionID, '') AS SectionID,
       '' AS Discount,
       c.RequestNum AS RequestNum,
       TRIM(coalesce(l.Dosage, '')) AS DosageID
  FROM STATION..tbNurseCommunicationFile c
  LEFT JOIN STATION..TbNurseLogbook l ON l.RequestNum = c.RequestNum
  LEFT JOIN Billing..tbBillExamListing x ON x.RevenueID = c.RevenueID AND x.ItemID = c.ItemID
  LEFT JOIN Build_File..tbCoRevenueCode rc ON rc.RevenueID = c.RevenueID
 WHERE c.IDNum = TRIM(@IdNum)
   AND coalesce(c.RecordStatus, '') = ''
   AND c.RevenueID IN (SELECT a.RevenueID FROM Clinical_Area..tbGenericAccess a
                        WHERE a.UserID = @EmployeeID AND a.Status = 1)
 ORDER BY c.RequestDate, CAST(c.RequestNum AS INTEGER);
)SQL";

// Puts a table of the file back in the form an earlier version made it, with the indexes and triggers it had
// (the program's own, which that version had too).
void putBack(db::Connection& c, const QString& table, const QString& earlierForm) {
    QStringList related;
    for (const QStringList& r : testsupport::query(
             c,
             "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
             "AND sql IS NOT NULL ORDER BY rowid",
             {table}))
        related << r[0];
    c.execute("DROP TABLE \"" + table + "\"");
    c.execute(earlierForm);
    for (const QString& sql : related)
        c.execute(sql);
}

// The stand-in's own record as the versions before fingerprints kept it.
void earlierRecord(db::Connection& c) {
    c.execute("DROP TABLE gc_standin; CREATE TABLE gc_standin (built DATETIME NOT NULL); "
              "INSERT INTO gc_standin (built) VALUES ('2026-12-15 09:00:00')");
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString programText(const QString& path) {
    for (const db::StandInFile& f : db::standInFiles())
        if (f.path == path)
            return f.text;
    return {};
}

// Everything of the file's schema and catalog.
Rows schemaAndCatalog(db::Connection& c) {
    Rows rows = testsupport::query(c, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    const Rows catalog = testsupport::query(c, "SELECT name, kind, source FROM gc_objects ORDER BY name");
    rows.insert(rows.end(), catalog.begin(), catalog.end());
    return rows;
}

class OlderFile : public ::testing::Test {
  protected:
    void SetUp() override {
        report::setProgramFolder(QStringLiteral(GC_SOURCE_DIR));
        report::setPrintFolder(prints.path());
    }
    void TearDown() override {
        coretest::closeEverything();
        report::setProgramFolder({});
    }

    // The program's way to the file: the sign-in settings name it, the sign-in component opens it and the
    // user signs in.
    db::Connection& signIn(const QString& file) {
        settings::SaveSetting(SignInSettings::DatabaseSetting(), file);
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        Module1.CurrentUser->OpenDatabase();
        EXPECT_EQ(Module1.CurrentUser->SignIn("E100", coretest::UserPassword),
                  Varnex_User::clsCurrentUser::SignInResult::Accepted);
        return Module1.connection();
    }

    // The patient's handed-over ward requests saved as Post Charges saves them; the slip's number.
    QString saveHandedOverRequests(db::Connection& c) {
        Tolmera::clsDrug drug(*Module1.CurrentUser);
        EXPECT_TRUE(drug.InitConnect(c.ConnectionString()));
        charging::ChargeSaveInput in;
        in.hospNum = "H100";
        in.idNum = "5001";
        in.patientType = "I";
        in.doctor = "D042";
        in.employee = "E100";
        in.nurseRequestMode = true;
        if (const std::optional<PatientInfo> info = charging::GetPatientInfo(c, "I", "H100", "5001")) {
            in.room = info->Room;
            in.lastName = info->LastName;
            in.firstName = info->FirstName;
        }
        const db::Recordset requests = c.exec("Clinical_Area..spGeneric_LoadExamEntry", {"5001", "E100"});
        for (const std::vector<db::Value>& values : requests.rows()) {
            charging::ChargeEntryRow row;
            for (std::size_t f = 0; f < values.size() && f + 1 < row.cells.size(); ++f)
                row.cells[f + 1] = values[f].toString();
            row[11] = "N";
            row.handedOver = charging::HandedOverRequest::of(row);
            in.rows.push_back(row);
        }
        in.audit = [&c](const QString& remark) {
            clsGlobal::SaveAuditTrail_UserLogFile(c, "GC", "E100", remark);
        };
        in.serverDate = c.open("SELECT GETDATE()", {}).Fields(0).toDateTime();
        const charging::ChargeSaveResult r = charging::ChargeSave(c, drug.Drug).run(in);
        EXPECT_EQ(r.refused, charging::SaveRefusal::None)
            << charging::ChargeSave::message(r.refused, r.refusedRow).toStdString();
        return r.slip;
    }

    // A slip as the charge slip template prints it: the original after a save, or a reprint.
    QString printed(const QString& slip, bool reprint) {
        modFunctions::OpenReport(report::ProgramFolder() + "\\Reports\\ChargeSlipNew.rpt",
                                 {"ST. ANNE GENERAL HOSPITAL", "12 Rizal Avenue", slip, "5001",
                                  reprint ? "" : "0", reprint ? "REPRINT COPY" : "ORIGINAL COPY"});
        const QString pdf = prints.filePath(slip + (reprint ? "-reprint.pdf" : ".pdf"));
        Module1.CurrentReport->Build()->WritePdf(pdf);
        return reporttest::pdfText(pdf).simplified();
    }

    testsupport::TempSettings settingsFolder;
    QTemporaryDir dir;
    QTemporaryDir prints;
};

} // namespace

// The version before numbered no lines of the master of charges: every slip and reprint of the charge
// slip template failed on its file. Opened now, the lines are numbered in the order they were written, the
// procedures are the program's, and a slip of that version and one saved now print every line with its own
// description, at the save and at a reprint. A second open changes nothing.
TEST_F(OlderFile, APreviousVersionsFileSavesAndReprintsItsSlips) {
    const QString file = coretest::hospitalFile(QDir(dir.path()), Hospital);
    {
        std::unique_ptr<db::Connection> c = db::Connection::open(file);
        putBack(*c, "Clinical_Area.tbGenericMaster", EarlierMaster);
        c->execute(EarlierSlips);
        earlierRecord(*c);
        ASSERT_EQ(c->execute("UPDATE gc_objects SET source = ? WHERE name = ?",
                             {EarlierLoadExamEntry, "Clinical_Area.spGeneric_LoadExamEntry"}),
                  1);
    }

    db::Connection& c = signIn(file);

    EXPECT_EQ(
        testsupport::query(c, "SELECT LineID, RefNum, ItemID, TransDate FROM Clinical_Area..tbGenericMaster "
                              "ORDER BY LineID"),
        (Rows{{"1", "G40C", "X1", "12/09/2026 08:00:00 AM"},
              {"2", "G41C", "00", "12/10/2026 10:00:00 AM"},
              {"3", "G41C", "00", "12/10/2026 10:02:00 AM"},
              {"4", "G41C", "X1", "12/10/2026 10:03:00 AM"}}));
    EXPECT_EQ(testsupport::query(
                  c, "SELECT source FROM gc_objects WHERE name = 'Clinical_Area.spGeneric_LoadExamEntry'"),
              (Rows{{programText("procedures/Clinical_Area/spGeneric_LoadExamEntry.sql")}}));
    // The result list's count of charges awaiting a result is the triggers', kept through the rebuild.
    EXPECT_EQ(testsupport::query(
                  c, "SELECT HospNum, RevenueID, Charges FROM Clinical_Area..tbGenericAwaitingResult "
                     "ORDER BY RevenueID"),
              (Rows{{"H100", "PH", "2"}, {"H100", "XR", "1"}}));

    const QString earlier = printed("G41C", true);
    for (const char* line : {"REPRINT COPY", "PH 00 MENTHOL RUB 1 80.00", "PH 00 ALCOHOL 70% 1 80.00",
                             "XR X1 CHEST PA 1 400.00", "TOTAL 560.00"})
        EXPECT_TRUE(earlier.contains(QString::fromLatin1(line))) << line << "\n" << earlier.toStdString();
    EXPECT_EQ(earlier.count("MENTHOL RUB"), 1) << earlier.toStdString();

    // The x-ray's price of one keeps its cents, as the program's procedure divides.
    const db::Recordset requests = c.exec("Clinical_Area..spGeneric_LoadExamEntry", {"5001", "E100"});
    EXPECT_EQ(requests.Fields("Price").toString(), "33.33");
    const QString slip = saveHandedOverRequests(c);
    ASSERT_EQ(slip, "G57C");
    EXPECT_EQ(testsupport::query(
                  c, "SELECT LineID, ItemID FROM Clinical_Area..tbGenericMaster WHERE RefNum = 'G57C' "
                     "ORDER BY LineID"),
              (Rows{{"5", "X1"}, {"6", "00"}, {"7", "00"}}));
    for (const bool reprint : {false, true}) {
        SCOPED_TRACE(reprint ? "reprint" : "at the save");
        const QString text = printed(slip, reprint);
        for (const char* line : {"XR X1 CHEST PA 3 100.00", "PH 00 HERBAL TEA 1 150.00",
                                 "PH 00 COTTON BALLS 1 150.00", "TOTAL 400.00"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
        EXPECT_EQ(text.count("HERBAL TEA"), 1) << text.toStdString();
    }

    const Rows before = schemaAndCatalog(c);
    coretest::closeEverything();
    db::Connection& again = signIn(file);
    EXPECT_EQ(schemaAndCatalog(again), before);
    EXPECT_FALSE(db::updateStandIn(again));
}

namespace {

// The save of credit-memo advices as the version before had it, which named no line.
const QString EarlierSaveCMAdvise = R"SQL(-- One credit-memo advice for the cashier.
CREATE PROCEDURE Billing..spCash_SaveCMAdvise
    @RevenueID varchar(10), @CMNum varchar(20), @ORNumber varchar(20), @PatientName varchar(100),
    @ItemID varchar(20), @UnitPrice numeric(18, 4), @Quantity numeric(18, 2), @Amount numeric(18, 2),
    @UserID varchar(20)
AS
INSERT INTO Billing..tbCMAdvise
    (CMNum, ORNumber, PatientName, RevenueID, ItemID, UnitPrice, Quantity, Amount, UserID, TransDate, Status)
VALUES (TRIM(@CMNum), TRIM(@ORNumber), @PatientName, TRIM(@RevenueID), TRIM(@ItemID), @UnitPrice,
        @Quantity, @Amount, TRIM(@UserID), GETDATE(), '2');
)SQL";

} // namespace

// Two chest x-rays paid on one receipt, one of them credited by the version before, whose advices name no
// line. Opened now, the advices keep their rows and gain the line they credit (none for the earlier one),
// the earlier advice still counts for one of the two lines, and a credit saved now takes the other line,
// after which neither can be credited again.
TEST_F(OlderFile, APreviousVersionsCreditMemosCountAndANewOneNamesItsLine) {
    const QString file = coretest::hospitalFile(QDir(dir.path()), Hospital);
    {
        std::unique_ptr<db::Connection> c = db::Connection::open(file);
        // The advices as that version kept them: without the line each credits.
        c->execute("DROP INDEX ix_cmadvise_line; "
                   "ALTER TABLE \"Billing.tbCMAdvise\" DROP COLUMN AssessmentTransNum");
        c->execute(R"SQL(
INSERT INTO Billing..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (10, 20);
INSERT INTO Billing..tbCashAssessment (TransNum, RefNum, HospNum, IdNum, RevenueID, ItemID, Quantity, Amount, ORNumber, RecordStatus)
  VALUES (1, 'GC10', 'H100', '5001', 'XR', 'X1', 1, 400, 'OR-90', '1'), (2, 'GC11', 'H100', '5001', 'XR', 'X1', 1, 400, 'OR-90', '1');
)SQL");
        ASSERT_EQ(c->execute("UPDATE gc_objects SET source = ? WHERE name = ?",
                             {EarlierSaveCMAdvise, "Billing.spCash_SaveCMAdvise"}),
                  1);
        c->execute("DELETE FROM gc_objects WHERE name = 'Billing.fn_CMAdviseOfLine'");
        c->exec("Billing..spCash_SaveCMAdvise",
                {"XR", "OP15", "OR-90", "DELA CRUZ, JUAN S", "X1", 400.0, 1.0, 400.0, "E100"});
        earlierRecord(*c);
    }

    db::Connection& c = signIn(file);
    EXPECT_EQ(testsupport::query(
                  c, "SELECT CMAdviseID, CMNum, ItemID, AssessmentTransNum FROM Billing..tbCMAdvise"),
              (Rows{{"1", "OP15", "X1", ""}}));
    const auto states = [&c] {
        return testsupport::rowsOf(CashCreditMemo::LoadItems(c, "5001", "OR-90"),
                                   [](const db::Value& v) { return v.toString(); });
    };
    // Of the two lines one credit is still due: both are open.
    Rows listed = states();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].mid(6), (QStringList{"0", "", ""}));
    EXPECT_EQ(listed[1].mid(6), (QStringList{"0", "", ""}));

    const CashCreditMemo::Item second{"XR", "X1", "CHEST PA", "1", "400", "2"};
    EXPECT_EQ(CashCreditMemo::SaveAdvices(c, {second}, "OR-90", "DELA CRUZ, JUAN S", "E100").Number, "OP20");
    listed = states();
    EXPECT_EQ(listed[0].mid(6), (QStringList{"2", "", "OP15"}));
    EXPECT_EQ(listed[1].mid(6), (QStringList{"2", "", "OP20"}));
    const CashCreditMemo::Item first{"XR", "X1", "CHEST PA", "1", "400", "1"};
    EXPECT_EQ(CashCreditMemo::SaveAdvices(c, {first}, "OR-90", "DELA CRUZ, JUAN S", "E100").Refused,
              QStringList{"CHEST PA"});
    EXPECT_EQ(testsupport::query(
                  c, "SELECT CMNum, AssessmentTransNum FROM Billing..tbCMAdvise ORDER BY CMAdviseID"),
              (Rows{{"OP15", ""}, {"OP20", "2"}}));
}

namespace {

// A later build's stand-in: a column of the master of charges with an index, per-revenue line counts that a
// trigger on the master keeps (filled by its file under fill/), its own text of one of the program's
// procedures and a procedure of its own.
std::vector<db::StandInFile> laterStandIn() {
    std::vector<db::StandInFile> files = db::standInFiles();
    for (db::StandInFile& f : files) {
        if (f.path == "schema/Clinical_Area.sql") {
            const QString master = "    ResultID INTEGER,\n    RecordStatus TEXT COLLATE NOCASE\n);\n"
                                   "CREATE UNIQUE INDEX ux_genericmaster_resultid";
            EXPECT_TRUE(f.text.contains(master));
            f.text.replace(master, "    ResultID INTEGER,\n    RecordStatus TEXT COLLATE NOCASE,\n"
                                   "    Station TEXT COLLATE NOCASE\n);\n"
                                   "CREATE UNIQUE INDEX ux_genericmaster_resultid");
            f.text += R"SQL(
CREATE INDEX ix_genericmaster_station ON Clinical_Area..tbGenericMaster (Station, TransDate);
CREATE TABLE Clinical_Area..tbGenericRevenueLines (RevenueID TEXT COLLATE NOCASE PRIMARY KEY, Lines INTEGER NOT NULL);
CREATE TRIGGER tr_genericmaster_revenuelines AFTER INSERT ON Clinical_Area..tbGenericMaster
BEGIN
    INSERT INTO Clinical_Area..tbGenericRevenueLines (RevenueID, Lines) VALUES (NEW.RevenueID, 1)
        ON CONFLICT (RevenueID) DO UPDATE SET Lines = Lines + 1;
END;
)SQL";
        } else if (f.path == "procedures/Clinical_Area/spGeneric_ListAllCharges.sql") {
            f.text = "-- The later build's text.\n" + f.text;
        }
    }
    files.push_back({"fill/Clinical_Area/tbGenericRevenueLines.sql",
                     "INSERT INTO Clinical_Area..tbGenericRevenueLines (RevenueID, Lines) "
                     "SELECT RevenueID, COUNT(*) FROM Clinical_Area..tbGenericMaster GROUP BY RevenueID;"});
    files.push_back(
        {"procedures/Clinical_Area/spGeneric_RevenueLines.sql",
         "CREATE PROCEDURE Clinical_Area..spGeneric_RevenueLines AS "
         "SELECT RevenueID, Lines FROM Clinical_Area..tbGenericRevenueLines ORDER BY RevenueID;"});
    return files;
}

} // namespace

// A file of the version before reversals named their lines: items typed at the ward on slip G50C, two alike
// (MENTHOL RUB at OD, ALCOHOL 70% at BID, 1 for 80.00 each, with their print lines in order), and a reversal
// of one of them that the version before wrote with its print line. Opened now, each stock line is linked to
// its print line once, as that version paired them, and listed under its own name; the reversal names no
// line and stands for one of the two by count: one of them is cancelled, and nothing is left for the other. A second
// sign-in links nothing again.
TEST_F(OlderFile, APreviousVersionsStockLinesAreLinkedToTheirPrintLinesOnce) {
    const QString file = coretest::hospitalFile(QDir(dir.path()), Hospital + R"SQL(;
INSERT INTO Inventory..tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID,
    LocationID, RoomID, RevenueID, PatientType)
  VALUES ('H100', '5001', '00', '2026-12-10 10:00:00', 'G50C', 1, 80, 'E100', 'OD', '20', '301', 'PH', 'I'),
         ('H100', '5001', '00', '2026-12-10 10:00:00', 'G50C', 1, 80, 'E100', 'BID', '20', '301', 'PH', 'I'),
         ('H100', '5001', '00', '2026-12-11 10:00:00', 'G50C', -1, -80, 'E100', 'BID', '20', '301', 'PH', 'O');
INSERT INTO Patient_Data..tberChargePrint (ItemID, Amount, Quantity, RevenueID, Description, UserID, ChargeSlip)
  VALUES ('00', 80, 1, 'PH', 'MENTHOL RUB', 'E100', 'G50C'), ('00', 80, 1, 'PH', 'ALCOHOL 70%', 'E100', 'G50C'),
         ('00', -80, -1, 'PH', 'ALCOHOL 70%', 'E100', 'G50C')
)SQL");
    {
        // The version before: no links, no index of reversals by the line they name, no kept totals of an item on
        // its slip, and its own view of the stock card.
        std::unique_ptr<db::Connection> c = db::Connection::open(file);
        c->execute("DROP VIEW \"Clinical_Area.vwGenericStockLines\"");
        for (const char* index : {"ix_stockcard_reverses", "ix_dailybill_reverses", "ix_opdailyout_reverses"})
            c->execute(QStringLiteral("DROP INDEX %1").arg(index));
        for (const QStringList& t : testsupport::query(*c, "SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                           "AND name LIKE 'tr\\_%\\_total\\_%' ESCAPE '\\'"))
            c->execute("DROP TRIGGER " + t[0]);
        c->execute("DROP TABLE \"Clinical_Area.tbGenericSlipItemTotal\"");
        for (const char* table : {"Inventory.tbInvStockCard", "Billing.tbBillDailyBill", "Billing.tbBillOPDailyOut",
                                  "Patient_Data.tberChargePrint"})
            c->execute(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN ReversesLineID").arg(table));
        c->execute("ALTER TABLE \"Inventory.tbInvStockCard\" DROP COLUMN PrintID");
        earlierRecord(*c);
    }
    db::Connection& c = signIn(file);
    const QString named = "SELECT s.Quantity, p.Description, s.ReversesLineID FROM Inventory..tbInvStockCard s "
                          "LEFT JOIN Patient_Data..tberChargePrint p ON p.PrintID = s.PrintID ORDER BY s.LineID";
    EXPECT_EQ(testsupport::query(c, named),
              (Rows{{"1", "MENTHOL RUB", ""}, {"1", "ALCOHOL 70%", ""}, {"-1", "ALCOHOL 70%", ""}}));
    Rows listed;
    std::vector<charging::PostedLine> lines;
    const db::Recordset all = charging::ListAllCharges(c, "H100", "5001", "PH");
    for (const std::vector<db::Value>& r : all.rows()) {
        listed.push_back({r[2].toString(), r[3].toString(), r[10].toString()});
        lines.push_back(charging::PostedLineOf(r));
    }
    EXPECT_EQ(listed, (Rows{{"MENTHOL RUB", "1", "OD"}, {"ALCOHOL 70%", "1", "BID"}, {"ALCOHOL 70%", "-1", "BID"}}));
    ASSERT_EQ(lines.size(), 3u);

    Tolmera::clsDrug drug(*Module1.CurrentUser);
    ASSERT_TRUE(drug.InitConnect(c.ConnectionString()));
    charging::CancelContext context;
    context.HospNum = "H100";
    context.IdNum = "5001";
    context.EmployeeCode = "E100";
    context.NegateStockQuantity = true;
    EXPECT_EQ(charging::CancelPostedLine(c, drug.Drug, context, lines[0], charging::CancelStart::DoubleClick),
              charging::CancelResult::Cancelled);
    EXPECT_EQ(charging::CancelPostedLine(c, drug.Drug, context, lines[1], charging::CancelStart::DoubleClick),
              charging::CancelResult::NothingLeft);

    // Linked once: a line unlinked since stays so at the next sign-in.
    c.execute("UPDATE Inventory..tbInvStockCard SET PrintID = NULL WHERE DosageID = 'OD' AND Quantity > 0");
    db::Connection& again = signIn(file);
    EXPECT_EQ(testsupport::query(again, named).front(), (QStringList{"1", "", ""}));
}

// A build of a later stand-in (a version above the program's) brought the file forward; the program signs
// in, leaves the file as it is and saves a slip in it; the later build signs in again and finds everything
// of its own: its column, index, trigger and counts (equal to the rows, the slip's too), its procedures.
TEST_F(OlderFile, ALaterBuildsFileKeepsAllOfItThroughThisBuildsSignInAndSave) {
    const QString file = coretest::hospitalFile(QDir(dir.path()), Hospital);
    const db::StandInVersion later{db::programStandInVersion().number + 1, db::programStandInVersion().needs};
    Rows asTheLaterBuildLeftIt;
    {
        db::SqliteConnection c(file);
        c.execute(EarlierSlips);
        ASSERT_TRUE(db::updateStandInFrom(c, laterStandIn(), later));
        asTheLaterBuildLeftIt = schemaAndCatalog(c);
    }

    db::Connection& c = signIn(file);
    EXPECT_EQ(schemaAndCatalog(c), asTheLaterBuildLeftIt);
    ASSERT_EQ(saveHandedOverRequests(c), "G57C");
    coretest::closeEverything();

    db::SqliteConnection again(file);
    EXPECT_FALSE(db::updateStandInFrom(again, laterStandIn(), later));
    EXPECT_EQ(schemaAndCatalog(again), asTheLaterBuildLeftIt);
    EXPECT_EQ(testsupport::query(again,
                                 "SELECT (SELECT SUM(Lines) FROM Clinical_Area..tbGenericRevenueLines), "
                                 "(SELECT COUNT(*) FROM Clinical_Area..tbGenericMaster)"),
              (Rows{{"7", "7"}}));
    EXPECT_EQ(testsupport::rowsOf(again.exec("Clinical_Area..spGeneric_RevenueLines")),
              (Rows{{"PH", "4"}, {"XR", "3"}}));
}

// Tables that triggers keep from others, new to a file made before them, start with what the triggers would
// have written had they always been there: the patients in the hospital now, the open ward requests per
// department and the rows awaiting a result, on a demo hospital whose admissions, names, charges and
// requests have also changed since they were written.
TEST_F(OlderFile, TablesKeptByTriggersStartFilledFromTheirSources) {
    const QString file = dir.filePath("demo.db");
    demo::Options options;
    options.patients = 300;
    demo::createDemoDatabase(file, options);
    {
        std::unique_ptr<db::Connection> c = db::Connection::open(file);
        c->execute(R"SQL(
UPDATE Patient_Data..tbPatient SET DcrDate = '2026-12-15 10:00:00' WHERE rowid % 3 = 0 AND DcrDate IS NULL;
UPDATE Patient_Data..tbMaster SET LastName = LastName || 'X' WHERE rowid % 7 = 0;
UPDATE Clinical_Area..tbGenericMaster SET RecordStatus = 'W' WHERE rowid % 4 = 0 AND RecordStatus = 'X';
DELETE FROM Clinical_Area..tbGenericMaster WHERE rowid % 9 = 0;
UPDATE Billing..tbCashAssessment SET RecordStatus = '0' WHERE rowid % 5 = 0;
UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R' WHERE rowid % 2 = 0;
)SQL");
    }
    struct Case {
        const char* table;
        const char* rows; // the table's rows as the triggers keep them
    };
    const Case cases[] = {
        {"Patient_Data.tbCurrentPatient",
         "SELECT PatientKind, IdNum, HospNum, NameKey, LastName, FirstName, MiddleName, AccountNum, AdmDate, "
         "BillingDate FROM Patient_Data..tbCurrentPatient ORDER BY PatientKind, IdNum"},
        {"STATION.tbNursePendingCount",
         // a department whose requests were all closed keeps a count of 0
         "SELECT RevenueID, Pending FROM STATION..tbNursePendingCount WHERE Pending <> 0 ORDER BY RevenueID"},
        {"Clinical_Area.tbGenericAwaitingResult",
         "SELECT HospNum, RevenueID, LastName, Charges, CashRows FROM Clinical_Area..tbGenericAwaitingResult "
         "ORDER BY HospNum, RevenueID"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        QTemporaryDir copy;
        const QString older = copy.filePath("older.db");
        ASSERT_TRUE(QFile::copy(file, older));
        Rows kept;
        {
            // The file of a version before the table: neither it nor the triggers that keep it.
            std::unique_ptr<db::Connection> c = db::Connection::open(older);
            kept = testsupport::query(*c, k.rows);
            ASSERT_GT(kept.size(), 3u);
            const Rows triggers = testsupport::query(
                *c, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND instr(sql, ?) > 0",
                {QStringLiteral("\"%1\"").arg(k.table)});
            ASSERT_FALSE(triggers.empty());
            for (const QStringList& t : triggers)
                c->execute("DROP TRIGGER " + t[0]);
            c->execute(QStringLiteral("DROP TABLE \"%1\"").arg(k.table));
            earlierRecord(*c);
        }
        settings::SaveSetting(SignInSettings::DatabaseSetting(), older);
        std::shared_ptr<db::Connection> opened = SignInSettings::openConnection();
        EXPECT_EQ(testsupport::query(*opened, k.rows), kept);
    }

    // Every table a trigger of the stand-in writes has its file under fill/ (a column's fill,
    // fill/<Database>/<table>.<column>.sql, is another matter).
    QSet<QString> written, filled;
    db::SqliteConnection fresh(":memory:");
    db::loadStandIn(fresh);
    static const QRegularExpression target(R"re((?:INSERT INTO|UPDATE|DELETE FROM)\s+"([^"]+)")re");
    for (const QStringList& t :
         testsupport::query(fresh, "SELECT sql FROM sqlite_master WHERE type = 'trigger'"))
        for (const QRegularExpressionMatch& m : target.globalMatch(t[0]))
            written << m.captured(1);
    for (const db::StandInFile& f : db::standInFiles())
        if (f.path.startsWith("fill/") && f.path.count('.') == 1)
            filled << f.path.mid(5).chopped(4).replace('/', '.');
    EXPECT_EQ(written, filled);
}

// A file the program cannot work in is reported at the sign-in, alone (no sign-in window), with its cause in
// words a user understands, and is left exactly as it was.
TEST_F(OlderFile, AFileTheProgramCannotWorkInIsReportedAtTheSignIn) {
    const QString Cannot = "The database could not be brought up to date with this version of the program: ";
    // A version this program has not reached, whatever its own is.
    static const int Later = db::programStandInVersion().number + 3;
    struct Case {
        const char* what;
        std::function<void(db::Connection&)> make; // on a hospital file of this version
        QString message;                           // %1: the file
        bool readOnly = false;
    };
    const Case cases[] = {
        {"an admission without the hospital number the program's form requires",
         [](db::Connection& c) {
             const QString form =
                 testsupport::query(c, "SELECT sql FROM sqlite_master WHERE name = 'Patient_Data.tbPatient'")
                     .front()
                     .front();
             putBack(c, "Patient_Data.tbPatient",
                     QString(form).replace("HospNum TEXT COLLATE NOCASE NOT NULL",
                                           "HospNum TEXT COLLATE NOCASE"));
             c.execute("INSERT INTO Patient_Data..tbPatient (IdNum, HospNum) VALUES ('5002', NULL)",
                       db::Params{});
             earlierRecord(c);
         },
         Cannot + "Patient_Data.tbPatient: NOT NULL constraint failed: Patient_Data.tbPatient.HospNum"},
        {"a table in the way of one of the program's indexes",
         [](db::Connection& c) {
             c.execute("DROP INDEX ix_genericmaster_refnum; CREATE TABLE ix_genericmaster_refnum (x TEXT)");
             earlierRecord(c);
         },
         Cannot + "ix_genericmaster_refnum: a table of that name is in the way"},
        {"a read-only file of an earlier version", [](db::Connection& c) { earlierRecord(c); },
         "The database %1 is read-only, and it was made by an earlier version of the program: this version "
         "has to bring it up to date before it can work in it, and cannot write to it. Make the file "
         "writable for this workstation (or ask your administrator to), then sign in again.",
         true},
        {"a file a later version brought up to date, which needs that version",
         [](db::Connection& c) {
             c.execute("UPDATE gc_standin SET version = ?, needs = ?", db::Params{Later + 2, Later});
         },
         QStringLiteral("This database was brought up to date by a newer version of the program, and this one "
                        "cannot work in it: the database is of version %2 and needs a program of version %3 or "
                        "later; this program is of version %4. Please sign in with the newer program.")
             .replace("%2", QString::number(Later + 2))
             .replace("%3", QString::number(Later))
             .replace("%4", QString::number(db::programStandInVersion().number))},
        {"a file that is not a database", {}, "Cannot open the database %1: file is not a database"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QTemporaryDir folder;
        QString file;
        if (k.make) {
            file = coretest::hospitalFile(QDir(folder.path()), Hospital);
            std::unique_ptr<db::Connection> c = db::Connection::open(file);
            k.make(*c);
        } else {
            file = folder.filePath("notes.txt");
            QFile notes(file);
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
            notes.write(QByteArray("Ward notes, not a database.\n").repeated(200));
        }
        std::optional<testsupport::ReadOnlyFile> readOnly;
        if (k.readOnly) {
            readOnly.emplace(file);
            if (!readOnly->held())
                GTEST_SKIP() << "the file system cannot make a file read-only for this user";
        }
        const QByteArray bytes = fileBytes(file);
        settings::SaveSetting(SignInSettings::DatabaseSetting(), file);
        testsupport::ScriptedDialogs dialogs;
        Varnex_User::clsCurrentUser user;
        Varnex_User::showmain(user);

        ASSERT_EQ(dialogs.messages().size(), 1u); // the message alone: no sign-in window
        EXPECT_EQ(dialogs.last().prompt, QString(k.message).replace("%1", QDir::toNativeSeparators(file)));
        EXPECT_EQ(dialogs.last().icon, ui::vbCritical);
        EXPECT_EQ(dialogs.last().title, "Sign In");
        EXPECT_FALSE(user.Connected());
        EXPECT_EQ(fileBytes(file), bytes);
    }
}

// A read-only file of the program's own version opens as before and is read.
TEST_F(OlderFile, AReadOnlyFileOfThisVersionOpensAsBefore) {
    const QString file = coretest::hospitalFile(QDir(dir.path()), Hospital);
    testsupport::ReadOnlyFile readOnly(file);
    if (!readOnly.held())
        GTEST_SKIP() << "the file system cannot make a file read-only for this user";
    settings::SaveSetting(SignInSettings::DatabaseSetting(), file);

    std::shared_ptr<db::Connection> c = SignInSettings::openConnection();

    EXPECT_EQ(testsupport::query(*c, "SELECT LastName FROM Patient_Data..tbMaster WHERE HospNum = 'H100'"),
              (Rows{{"DELA CRUZ"}}));
}

// A workstation that signs in while another brings the file up to date says so in a window of its own once
// that takes longer than a blink, waits for it (however long: see the workstations' test of the update), and
// then asks for the user on the file brought up to date.
TEST_F(OlderFile, ASignInWhileAnotherWorkstationBringsTheFileUpToDateWaitsForIt) {
    const QString file = coretest::hospitalFile(QDir(dir.path()), Hospital);
    {
        std::unique_ptr<db::Connection> c = db::Connection::open(file);
        putBack(*c, "Clinical_Area.tbGenericMaster", EarlierMaster);
        c->execute(EarlierSlips);
        earlierRecord(*c);
    }
    settings::SaveSetting(SignInSettings::DatabaseSetting(), file);
    std::unique_ptr<db::Connection> other = db::Connection::open(file);
    other->BeginTrans(); // the other workstation's update has the lock
    QStringList shown;
    QElapsedTimer since;
    since.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const bool up = frmDatabaseUpdate::loaded() && frmDatabaseUpdate::get().isVisible();
        if (!up && since.elapsed() < 30000)
            return;
        look.stop();
        if (up) {
            const frmDatabaseUpdate& w = frmDatabaseUpdate::get();
            shown << w.windowTitle() << w.lblTitle->text() << w.lblMessage->text() << w.lblStep->text();
        }
        EXPECT_TRUE(db::updateStandIn(*other));
        other->CommitTrans();
    });
    look.start(50);
    testsupport::ScriptedDialogs dialogs;
    dialogs.onModal([](QWidget* w) {
        auto* window = static_cast<frmSignIn*>(w);
        window->txtUserID->setText("E100");
        window->txtPassword->setText(coretest::UserPassword);
        testsupport::click(window->cmdOK);
    });
    Varnex_User::clsCurrentUser user;
    user.PasswordDeptCode = "GC";

    Varnex_User::showmain(user);

    EXPECT_EQ(shown,
              (QStringList{"Sign In", "The database is being brought up to date",
                           "Another workstation is bringing the database up to date. This one waits for "
                           "it, then goes on to the sign-in.",
                           "Waiting for the other workstation..."}));
    EXPECT_FALSE(frmDatabaseUpdate::loaded());
    EXPECT_EQ(dialogs.messages().size(), 1u); // the sign-in window alone
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(testsupport::query(user.sqlconnection(),
                                 "SELECT LineID, RefNum FROM Clinical_Area..tbGenericMaster ORDER BY LineID"),
              (Rows{{"1", "G40C"}, {"2", "G41C"}, {"3", "G41C"}, {"4", "G41C"}}));
}
