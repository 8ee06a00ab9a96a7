// The result list and the ear-care result as the demo's result encoder (1003) works them: each search
// of the list, the unfiltered Entry list, a new result saved against a charge awaiting its result (next
// to the very same statements replayed through raw sqlite3; each save is rolled back, so the hospital
// stays as it was), and the OAE result's report built for its preview.
//
// GC_BENCH_DB names the hospital to measure (the large one, built with gc-demo-db by this version);
// without it a hospital of 100,000 patients is generated once into the temporary folder.

#include "BenchHospital.h"
#include "BenchMain.h"

#include "core/Module1.h"
#include "core/modFunctions.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/SqliteConnection.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSettings.h"
#include "results/EarCareResult.h"
#include "results/FindingsResult.h"
#include "results/ResultList.h"
#include "results/ResultRecords.h"
#include "results/ResultTemplates.h"
#include "results/TemplateResult.h"
#include "core/clsGlobal.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>
#include <stdexcept>

namespace {

constexpr qsizetype FirstScreen = 256;

struct Hospital {
    Hospital() {
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->PasswordDeptCode = "GC";
        std::shared_ptr<db::Connection> c(db::Connection::open(bench::hospitalFile()));
        Module1.CurrentUser->UseSession(c, QStringLiteral("1003"));
        conn = c.get();
        sqlite = dynamic_cast<db::SqliteConnection*>(conn);
        if (!sqlite)
            throw std::runtime_error("the benchmark measures the embedded database");
        // A charge of the user's departments awaiting its result, and its patient.
        const db::Recordset row = conn->open(
            "SELECT g.RefNum, g.HospNum, g.IdNum, g.RevenueID, g.ItemID, g.Amount, g.PatientType, g.RoomID, "
            "p.LastName FROM Clinical_Area..tbGenericMaster g JOIN Patient_Data..tbMaster p ON p.HospNum = g.HospNum "
            "WHERE g.RecordStatus = 'X' AND g.RevenueID = 'HC' ORDER BY g.RefNum",
            {});
        if (row.Eof())
            throw std::runtime_error("no ear-care charge awaits a result");
        t.ResultID = QStringLiteral("NEW");
        t.RefNum = row.Fields("RefNum").toString();
        t.HospNum = row.Fields("HospNum").toString();
        t.IdNum = row.Fields("IdNum").toString();
        t.RevenueID = row.Fields("RevenueID").toString();
        t.ItemID = row.Fields("ItemID").toString();
        t.Amount = row.Fields("Amount").toString();
        t.PatientType = row.Fields("PatientType").toString();
        t.Room = row.Fields("RoomID").toString();
        t.ReaderID = conn->open("SELECT DoctorID FROM Build_File..tbCoDoctor ORDER BY DoctorID", {}).Fields(0).toString();
        t.UserID = QStringLiteral("1003");
        lastName = row.Fields("LastName").toString();
        detail.RefNum = t.RefNum;
        detail.HospNum = t.HospNum;
        detail.IdNum = t.IdNum;
        detail.ItemID = t.ItemID;
        detail.ReaderID = t.ReaderID;
        detail.AudiometristID = QStringLiteral("A01");
        detail.FirstRightEar = detail.FirstLeftEar = detail.SecondRightEar = detail.SecondLeftEar = "1";
        detail.Comments = QStringLiteral("PASSED BOTH EARS.");

        // An EMG charge awaiting its result.
        const db::Recordset emgRow = conn->open(
            "SELECT RefNum, HospNum, IdNum, ItemID, Amount, PatientType, RoomID FROM Clinical_Area..tbGenericMaster "
            "WHERE RecordStatus = 'X' AND RevenueID = 'MG' ORDER BY RefNum",
            {});
        if (emgRow.Eof())
            throw std::runtime_error("no EMG charge awaits a result");
        emg = t;
        emg.RefNum = emgRow.Fields("RefNum").toString();
        emg.HospNum = emgRow.Fields("HospNum").toString();
        emg.IdNum = emgRow.Fields("IdNum").toString();
        emg.RevenueID = QStringLiteral("MG");
        emg.ItemID = emgRow.Fields("ItemID").toString();
        emg.Amount = emgRow.Fields("Amount").toString();
        emg.PatientType = emgRow.Fields("PatientType").toString();
        emg.Room = emgRow.Fields("RoomID").toString();
        findings.RefNum = emg.RefNum;
        findings.HospNum = emg.HospNum;
        findings.IdNum = emg.IdNum;
        findings.ItemID = emg.ItemID;
        findings.ReaderID = emg.ReaderID;
        findings.AudiometristID = QStringLiteral("A01");
        findings.Findings = {QStringLiteral("NORMAL MEDIAN AND ULNAR MOTOR CONDUCTION."),
                             QStringLiteral("NO DENERVATION POTENTIALS."), QString(), QString()};
        findings.Interpretation = QStringLiteral("NORMAL STUDY.");

        // An audiometry charge awaiting its result, written on a result form.
        const db::Recordset auRow = conn->open(
            "SELECT RefNum, HospNum, IdNum, ItemID, Amount, PatientType, RoomID FROM Clinical_Area..tbGenericMaster "
            "WHERE RecordStatus = 'X' AND RevenueID = 'AU' ORDER BY RefNum",
            {});
        if (auRow.Eof())
            throw std::runtime_error("no audiometry charge awaits a result");
        au = t;
        au.RefNum = auRow.Fields("RefNum").toString();
        au.HospNum = auRow.Fields("HospNum").toString();
        au.IdNum = auRow.Fields("IdNum").toString();
        au.RevenueID = QStringLiteral("AU");
        au.ItemID = auRow.Fields("ItemID").toString();
        au.Amount = auRow.Fields("Amount").toString();
        au.PatientType = auRow.Fields("PatientType").toString();
        au.Room = auRow.Fields("RoomID").toString();
        templateDetail.RefNum = au.RefNum;
        templateDetail.HospNum = au.HospNum;
        templateDetail.IdNum = au.IdNum;
        templateDetail.ItemID = au.ItemID;
        templateDetail.ReaderID = au.ReaderID;
        templateDetail.AudiometristID = QStringLiteral("1003");
        templateDetail.RevenueID = au.RevenueID;
        templateDetail.FormatID = QStringLiteral("2");
        templateDetail.CaseNum = QStringLiteral("C-1");
        templateDetail.Rtf = QString::fromLatin1(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\qc\\b\\f0\\fs24 AUDIOMETRY\\b0\\par"
            "\\pard\\ql\\fs20 FINDINGS: normal hearing thresholds both ears.\\par IMPRESSION: normal study.\\par}");
    }

    results::ListFilter filter() const {
        results::ListFilter f;
        f.Mode = QStringLiteral("Entry");
        f.SearchKind = QStringLiteral("3");
        f.EmployeeCode = QStringLiteral("1003");
        f.MasterTable = results::MasterTableName;
        return f;
    }
    // A new result saved and rolled back.
    QString save() {
        conn->BeginTrans();
        const QString id = results::SaveResult(*conn, t, results::FirstResultID::Zero,
                                               [this](db::Connection& c, const QString& resultID) {
                                                   results::SaveEarCareDetail(c, resultID, detail);
                                               });
        conn->RollbackTrans();
        return id;
    }
    // A new result against the EMG charge (as an EMG result, or written as an EEG or standard one for their
    // previews), saved inside the caller's transaction.
    QString saveFindings(results::FindingsKind kind) {
        results::FindingsDetail d = findings;
        if (kind != results::FindingsKind::EMG)
            d.Findings = QStringList{d.Findings.join('\n')};
        return results::SaveResult(*conn, emg,
                                   kind == results::FindingsKind::Standard ? results::FirstResultID::One
                                                                           : results::FirstResultID::Zero,
                                   [&d, kind](db::Connection& c, const QString& resultID) {
                                       results::SaveFindingsDetail(c, kind, resultID, d);
                                   });
    }
    QString saveEMG() {
        conn->BeginTrans();
        const QString id = saveFindings(results::FindingsKind::EMG);
        conn->RollbackTrans();
        return id;
    }

    // A new result on a result form, with its audit line, saved inside the caller's transaction.
    QString saveTemplateIn() {
        return results::SaveResult(
            *conn, au, results::FirstResultID::One,
            [this](db::Connection& c, const QString& resultID) { results::SaveTemplateDetail(c, resultID, templateDetail); },
            [this](db::Connection& c, const QString&) {
                clsGlobal::SaveAuditTrail_UserLogFile(
                    c, QStringLiteral("GC"), au.UserID,
                    results::TemplateAuditRemark(QStringLiteral("LAST"), QStringLiteral("FIRST"), au.RefNum));
            });
    }
    QString saveTemplate() {
        conn->BeginTrans();
        const QString id = saveTemplateIn();
        conn->RollbackTrans();
        return id;
    }

    db::Connection* conn = nullptr;
    db::SqliteConnection* sqlite = nullptr;
    results::ResultTransaction au;
    results::TemplateDetail templateDetail;
    results::ResultTransaction t;
    results::EarCareDetail detail;
    results::ResultTransaction emg;
    results::FindingsDetail findings;
    QString lastName;
};

Hospital& hospital() {
    static Hospital h;
    return h;
}

void BM_Search(benchmark::State& state, const char* kind) {
    Hospital& h = hospital();
    results::ListFilter f = h.filter();
    f.SearchByChosen = true;
    f.SearchKind = QString::fromLatin1(kind);
    f.SearchText = f.SearchKind == "2" ? h.lastName.left(4) : f.SearchKind == "3" ? h.t.IdNum : h.t.HospNum;
    std::size_t rows = 0;
    for (auto _ : state)
        rows = results::LoadList(*h.conn, f).size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(BM_Search, LastName, "2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, AdmissionNo, "3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, HospitalNo, "4")->Unit(benchmark::kMillisecond);

// The last-name search as the window shows it: up to its first screen, the rest read while idle.
void BM_LastNameSearchFirstScreen(benchmark::State& state) {
    Hospital& h = hospital();
    results::ListFilter f = h.filter();
    f.SearchByChosen = true;
    f.SearchKind = QStringLiteral("2");
    f.SearchText = h.lastName.left(4);
    std::vector<QStringList> rows;
    for (auto _ : state) {
        rows.clear();
        results::ListRows list(*h.conn, f);
        list.readMore(FirstScreen, rows);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_LastNameSearchFirstScreen)->Unit(benchmark::kMillisecond);

// The list the window opens with: every row awaiting a result, up to its first screen.
void BM_EntryListFirstScreen(benchmark::State& state) {
    Hospital& h = hospital();
    std::vector<QStringList> rows;
    for (auto _ : state) {
        rows.clear();
        results::ListRows list(*h.conn, h.filter());
        list.readMore(FirstScreen, rows);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_EntryListFirstScreen)->Unit(benchmark::kMillisecond);

// The save through the program beside the same statements through raw sqlite3.
template <class Save>
void saveBesideRaw(benchmark::State& state, Save save) {
    Hospital& h = hospital();
    sqlite3* db = h.sqlite->handle();
    std::vector<sqlite3_stmt*> prepared;
    try {
        prepared = bench::prepareAll(db, bench::statementsOf(db, save));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    QString id;
    bench::layerBesideRaw(
        state, [&] { id = save(); },
        [&] {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (sqlite3_stmt* stmt : prepared) {
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                }
                sqlite3_reset(stmt);
            }
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        });
    state.counters["statements"] = static_cast<double>(prepared.size());
    state.SetLabel(id.toStdString());
    for (sqlite3_stmt* stmt : prepared)
        sqlite3_finalize(stmt);
}
void BM_SaveNewResult(benchmark::State& state) {
    saveBesideRaw(state, [] { return hospital().save(); });
}
BENCHMARK(BM_SaveNewResult)->UseManualTime()->Unit(benchmark::kMillisecond);

// A new EMG result (four findings and an interpretation) saved against an EMG charge, rolled back.
void BM_SaveNewEMGResult(benchmark::State& state) {
    saveBesideRaw(state, [] { return hospital().saveEMG(); });
}
BENCHMARK(BM_SaveNewEMGResult)->UseManualTime()->Unit(benchmark::kMillisecond);

// The OAE result's report opened with its five values and built, as its preview shows it.
void BM_OAEPreview(benchmark::State& state) {
    Hospital& h = hospital();
    const QString id = h.conn->open("SELECT MAX(ResultID) FROM Clinical_Area..tbGenericOAEResults", {})
                           .Fields(0)
                           .toString();
    // The templates beside the program (the build copies them beside gc-client, one folder up).
    report::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    int pages = 0;
    for (auto _ : state) {
        modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\OAEResults.rpt"),
                                 {id, QStringLiteral("1"), QStringLiteral("12/15/2026"),
                                  QStringLiteral("SAN LORENZO GENERAL HOSPITAL"), QStringLiteral("MANILA")});
        pages = Module1.CurrentReport->Build()->PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OAEPreview)->Unit(benchmark::kMillisecond);

// The EMG, EEG and standard result reports opened with their values and built, as their previews show
// them; the result each prints is saved first and rolled back afterwards.
void BM_FindingsPreview(benchmark::State& state, results::FindingsKind kind, const char* report) {
    Hospital& h = hospital();
    report::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString company = QStringLiteral("SAN LORENZO GENERAL HOSPITAL"), address = QStringLiteral("MANILA");
    h.conn->BeginTrans();
    const QString id = h.saveFindings(kind);
    const db::Params values = kind == results::FindingsKind::Standard
                                  ? db::Params{company, address, id}
                                  : db::Params{id, QStringLiteral("12/15/2026"), company, address};
    int pages = 0;
    for (auto _ : state) {
        modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(report),
                                 values);
        pages = Module1.CurrentReport->Build()->PageCount();
    }
    h.conn->RollbackTrans();
    state.counters["pages"] = pages;
}
BENCHMARK_CAPTURE(BM_FindingsPreview, EMG, results::FindingsKind::EMG, "EMGResults.rpt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindingsPreview, EEG, results::FindingsKind::EEG, "EEGResults.rpt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindingsPreview, Standard, results::FindingsKind::Standard, "StandardResults.rpt")
    ->Unit(benchmark::kMillisecond);

// The template window's forms list: the revenue's result forms and which of them hold a saved result for
// the charge.
void BM_TemplateForms(benchmark::State& state) {
    Hospital& h = hospital();
    std::size_t forms = 0, marked = 0;
    for (auto _ : state) {
        forms = results::LoadResultForms(*h.conn, h.au.RevenueID).size();
        marked = results::FormsWithResult(*h.conn, {h.au.HospNum, h.au.IdNum, h.au.ItemID, h.au.RefNum, h.au.ResultID}).size();
    }
    state.counters["forms"] = static_cast<double>(forms);
    state.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(BM_TemplateForms)->Unit(benchmark::kMillisecond);

// A new result on a result form saved against its charge with the audit line, rolled back.
void BM_SaveNewTemplateResult(benchmark::State& state) {
    saveBesideRaw(state, [] { return hospital().saveTemplate(); });
}
BENCHMARK(BM_SaveNewTemplateResult)->UseManualTime()->Unit(benchmark::kMillisecond);

// A result form saved from the template editor, as a new form of audiometry (its number drawn by the
// insert) and as an edit of the first one, on an existing form's body; rolled back.
void BM_SaveTemplateForm(benchmark::State& state, bool editing) {
    Hospital& h = hospital();
    const auto forms = results::LoadResultForms(*h.conn, h.au.RevenueID);
    if (forms.empty())
        return state.SkipWithError("audiometry has no result forms");
    const results::ResultForm& f = forms.front();
    saveBesideRaw(state, [&] {
        h.conn->BeginTrans();
        const QString id = results::SaveResultForm(*h.conn, editing, f.FormatID, h.au.RevenueID, f.Description,
                                                   f.InterPretation);
        h.conn->RollbackTrans();
        return id;
    });
}
BENCHMARK_CAPTURE(BM_SaveTemplateForm, New, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveTemplateForm, Edit, true)->UseManualTime()->Unit(benchmark::kMillisecond);

// The template result's report (its rich text printed with its formatting) built for its preview; the
// result is saved first and rolled back afterwards.
void BM_TemplatePreview(benchmark::State& state) {
    Hospital& h = hospital();
    report::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    h.conn->BeginTrans();
    const QString id = h.saveTemplateIn();
    int pages = 0;
    for (auto _ : state) {
        modFunctions::OpenReport(report::ProgramFolder() + QStringLiteral("\\Reports\\StandardResults.rpt"),
                                 {QStringLiteral("SAN LORENZO GENERAL HOSPITAL"), QStringLiteral("MANILA"), id});
        pages = Module1.CurrentReport->Build()->PageCount();
    }
    h.conn->RollbackTrans();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TemplatePreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QGuiApplication>(argc, argv);
}
