#pragma once

#include "core/Module1.h"
#include "core/SelectedPatient.h"
#include "platform/components/KeyPress.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/ui/FlexGrid.h"
#include "support/Drive.h"
#include "support/Rows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace wrtest {

// A small hospital: an in-patient (1001, attending doctor D1), an insurance in-patient (1002, attending
// doctor D9), an out-patient visit (2001B, doctor D2); medicines stocked at the pharmacy's location
// "20" (100 with 5 on hand and on the formulary, 200 off it, 300 inactive, 400 out of stock, 12AB a
// code of digits and letters), dosages, and the hospital switches with the stock test on.
inline const QString HospitalSql = R"SQL(
INSERT INTO Clinical_Area..tbHospitalInfo (AllowZeroOnHand, ActivatePNF) VALUES (1, 0);
INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
  ('H1', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('H2', 'REYES', 'MARIA', 'LOPEZ');
INSERT INTO Patient_Data..tbPatient (IdNum, HospNum, RoomID, AttendingDr1, AdmDate) VALUES
  ('1001', 'H1', '301', 'D1', '2026-12-01 08:00:00'),
  ('1002', 'H2', '302', 'D9', '2026-12-02 08:00:00');
INSERT INTO Patient_Data..tbPatient2 (IdNum, PHICMember) VALUES ('1002', 1);
INSERT INTO Patient_Data..tbOutPatient (IdNum, HospNum, DoctorID1, AdmDate) VALUES ('2001B', 'H2', 'D2', '2026-12-03 09:00:00');
INSERT INTO Inventory..tbInvMaster (ItemID, DrugName, GenericName, RevenueID, SellingPriceIn, SellingPriceOut, IsPNF, Status) VALUES
  ('100', 'PARACETAMOL 500MG TAB', 'PARACETAMOL', 'PH', 12.5, 10, 1, 'A'),
  ('200', 'AMOXICILLIN 250MG CAP', 'AMOXICILLIN', 'PH', 3.75, 2.5, 0, 'A'),
  ('300', 'CEFALEXIN 500MG CAP', 'CEFALEXIN', 'PH', 8, 7, 1, 'I'),
  ('400', 'IBUPROFEN 400MG TAB', 'IBUPROFEN', 'PH', 6, 5, 1, 'A'),
  ('12AB', 'ASCORBIC ACID SYRUP', 'ASCORBIC ACID', 'PH', 45, 40, 1, 'A');
INSERT INTO Inventory..tbinvent (ItemID, LocationID, OnHand) VALUES
  ('100', '20', 5), ('200', '20', 100), ('300', '20', 10), ('400', '20', 0), ('12AB', '20', 3), ('400', '21', 50);
INSERT INTO STATION..tbNurseRequestCtr (RequestNum) VALUES (500);
INSERT INTO Build_File..tbCoDosage (DosageID, Description, Frequency) VALUES
  ('TID', 'THREE TIMES A DAY', '3'), ('OD', 'ONCE A DAY', '1');
)SQL";

inline SelectedPatient inPatient() {
    return {QStringLiteral("H1"), QStringLiteral("1001"), QStringLiteral("DELA CRUZ, JUAN S."), QStringLiteral("I")};
}
inline SelectedPatient insurancePatient() {
    return {QStringLiteral("H2"), QStringLiteral("1002"), QStringLiteral("REYES, MARIA L."), QStringLiteral("I")};
}
inline SelectedPatient outPatient() {
    return {QStringLiteral("H2"), QStringLiteral("2001B"), QStringLiteral("REYES, MARIA L."), QStringLiteral("O")};
}

// Signed in as E100 working under the pharmacy's revenue, with the components start-up makes.
class Fixture : public ::testing::Test {
  protected:
    // The rows the tests' hospital is made of.
    virtual QString hospitalSql() const { return HospitalSql; }

    void SetUp() override {
        conn = testsupport::freshDb(hospitalSql());
        Module1 = {};
        Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
        Module1.CurrentUser->UseSession(conn, "E100");
        Module1.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
        Module1.RevenueCode = "PH";
        Module1.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        Module1.CodeSearch->Initialize_Classes();
        Module1.CodeSearch->Connection = conn.get();
        Module1.DrugComponent = std::make_unique<Tolmera::clsDrug>(*Module1.CurrentUser);
        Module1.DrugComponent->InitConnect(conn->ConnectionString());
        Module1.PlainDrugList = std::make_unique<Pemboral::clsListDrugs>(*Module1.CurrentUser);
        Module1.PlainDrugList->InitConnection(conn->ConnectionString());
        Module1.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        Module1.PatientSearch->InitConnection(*conn, QString());
    }
    void TearDown() override { Module1 = {}; }

    testsupport::Rows query(const QString& sql, const db::Params& params = {}) {
        return testsupport::query(*conn, sql, params);
    }

    std::shared_ptr<db::Connection> conn;
};

// A request window W (the pharmacy's or the supply room's) opened as the main window opens it, its
// skipped columns forgotten before and after each test, the pick lists installed.
template <class W> class WindowFixture : public Fixture {
  protected:
    using Cell = std::pair<int, int>; // row, column

    void SetUp() override {
        Fixture::SetUp();
        W::SkippedCols = {};
        components::installPickLists();
    }
    void TearDown() override {
        testsupport::closeAllWindows();
        W::SkippedCols = {};
        Fixture::TearDown();
    }
    // Opens the window for the patient as the main window does; `work` acts on it while it is shown.
    void open(const SelectedPatient& patient, const std::function<void(W&)>& work) {
        dialogs.onModal([&](QWidget* w) { work(static_cast<W&>(*w)); });
        if constexpr (requires { W::Open(patient, nullptr); })
            W::Open(patient, nullptr);
        else
            W::Open(patient);
    }
    static QStringList cells(const W& w, int row) { return testsupport::gridRow(w.mshflexEntry, row).mid(1); }
    static Cell at(const W& w) { return {w.mshflexEntry->Row(), w.mshflexEntry->Col()}; }
    // The message boxes shown so far (not the windows).
    std::vector<testsupport::ScriptedDialogs::Message> boxes() const {
        std::vector<testsupport::ScriptedDialogs::Message> out;
        for (const auto& m : dialogs.messages())
            if (m.kind == testsupport::ScriptedDialogs::Kind::Message)
                out.push_back(m);
        return out;
    }
    void switchStockTest(bool on) {
        conn->execute("UPDATE Clinical_Area..tbHospitalInfo SET AllowZeroOnHand = ?", db::Params{on ? 1 : 0});
    }

    testsupport::ScriptedDialogs dialogs;
};

} // namespace wrtest
