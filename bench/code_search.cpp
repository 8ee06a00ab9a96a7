// The look-ups of the charge, assessment and receivable windows: the code search and the drug
// component, by a typed code and by a name fragment (the list the user then picks from, here the first
// row, as the window-free part of the pick list). The item masters do not grow with the patients, so
// these must stay well under a millisecond on the largest hospital.
//
// GC_BENCH_DB names the hospital to measure (the large one); without it a small demo hospital is built
// once into the temporary folder.

#include "BenchMain.h"
#include "platform/components/PickList.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/db/Connection.h"
#include "demo/DemoHospital.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

QString hospitalFile() {
    const QString named = qEnvironmentVariable("GC_BENCH_DB");
    if (!named.isEmpty() && QFile::exists(named)) return named;
    const QString file = QDir::temp().filePath(QStringLiteral("gc-bench-code-search.db"));
    if (!QFile::exists(file)) {
        demo::Options o;
        o.patients = 2000;
        demo::createDemoDatabase(file, o);
    }
    return file;
}

std::shared_ptr<db::Connection> hospital() {
    static std::shared_ptr<db::Connection> conn = db::Connection::open(hospitalFile());
    return conn;
}

// Chooses the first row, as a user who presses Enter at once.
class FirstRow : public components::PickListService {
public:
    std::optional<QString> pick(const components::PickListRequest& r) override {
        const auto rows = r.rows(r.searchText);
        if (rows.empty()) return std::nullopt;
        return rows.front().front();
    }
};

struct Session {
    Session() {
        components::setPickListService(&firstRow);
        user.UseSession(hospital(), QStringLiteral("1001"));
        search.Connection = hospital().get();
        search.Initialize_Classes();
        search.SearchMode = true;
        drug.InitConnect(hospital()->ConnectionString());
        list.InitConnection(hospital()->ConnectionString());
        db::Recordset rs = hospital()->open(
            "SELECT m.ItemID FROM Inventory..tbInvMaster m JOIN Inventory..tbinvent i ON i.ItemID = m.ItemID "
            "WHERE i.LocationID = ? ORDER BY m.ItemID",
            {QStringLiteral("20")});
        medicine = rs.Fields(0).toString();
    }
    FirstRow firstRow;
    Varnex_User::clsCurrentUser user;
    Vistrel::clsCodeSearch search;
    Tolmera::clsDrug drug{user};
    Pemboral::clsListDrugs list{user};
    QString medicine;
};

Session& session() {
    static Session s;
    return s;
}

void BM_SearchListingByCode(benchmark::State& state, int kind, const char* section, const char* code) {
    Session& s = session();
    s.search.OtherSectionID = QString::fromUtf8(section);
    for (auto _ : state) {
        if (!s.search.SearchListing(QString::fromUtf8(code), kind)) state.SkipWithError("not found");
    }
}

void BM_SearchListingByName(benchmark::State& state, int kind, const char* section, const char* fragment) {
    Session& s = session();
    s.search.OtherSectionID = QString::fromUtf8(section);
    for (auto _ : state) {
        if (!s.search.SearchListing(QString::fromUtf8(fragment), kind)) state.SkipWithError("not found");
    }
}

void BM_SearchDrugByCode(benchmark::State& state) {
    Session& s = session();
    for (auto _ : state) {
        if (!s.drug.Drug.SearchDrug(s.medicine, QStringLiteral("20"))) state.SkipWithError("not found");
    }
}

void BM_SearchDrugByName(benchmark::State& state, const char* fragment) {
    Session& s = session();
    for (auto _ : state) {
        const QString code = s.list.ShowList(QString::fromUtf8(fragment), false, QStringLiteral("20"));
        if (!s.drug.Drug.SearchDrug(code, QStringLiteral("20"))) state.SkipWithError("not found");
    }
}

BENCHMARK_CAPTURE(BM_SearchListingByCode, Laboratory, Vistrel::csLaboratory, "", "1001")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchListingByCode, Doctor, Vistrel::csDoctor, "", "101")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchListingByName, Laboratory, Vistrel::csLaboratory, "", "CBC")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchListingByName, OtherRevenue, Vistrel::csOtherRevenue, "RR", "ROOM")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchListingByName, Doctor, Vistrel::csDoctor, "", "SANT")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchDrugByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchDrugByName, Generic, "PARACETAMOL")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
