/*
 * Runs the start-up sequence: sign-in, creation of the components, loading of settings, then the
 * main window. Each stage depends on what earlier ones left in the shared state, so the order of
 * calls must be kept. Main returns true once the main window is shown and set up; it returns false
 * when sign-in gives no connection or a later step throws a standard exception.
 */
#include "core/Module1.h"

#include "core/frmGenMain.h"
#include "core/frmSplash.h"
#include "core/modFunctions.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsListGeneric.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Wait.h"

#include <QPlainTextEdit>

#include <exception>

void Module1State::LogStartupStep(const QString& step) {
    // Does nothing once the splash window is gone, so a late call does not bring up get() on an
    // unloaded form.
    if (!frmSplash::loaded()) return;
    QPlainTextEdit* log = frmSplash::get().txtLog;
    // Puts the newest step on top: after "Tolmera" and "Vistrel" the log reads Vistrel, then
    // Tolmera. DoEvents lets the window repaint while start-up keeps the thread busy.
    log->setPlainText(step + "\n" + log->toPlainText());
    ui::DoEvents();
}

bool Module1State::Main() {
    // The code-search and drug-list components show their lists in the program's windows.
    components::installPickLists();
    CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    CurrentUser->PasswordDeptCode = "GC";
    CurrentUser->showmain();
    // Tested before any component is created, since those below are built on the user or its
    // connection.
    if (!CurrentUser->Connected()) return false;

    try {
        frmSplash::get().Show(ui::vbModeless);
        ui::DoEvents();

        LogStartupStep("Tolmera");
        DrugComponent = std::make_unique<Tolmera::clsDrug>(*CurrentUser);
        LogStartupStep("Vistrel");
        CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        LogStartupStep("Karbeno");
        PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        LogStartupStep("Quendix");
        KeyPressHelper = std::make_unique<Quendix::KeyPress>();
        NursingRequests = std::make_unique<Obrelan::clsRequest>();
        NursingResults = std::make_unique<Obrelan::clsResults>();

        LogStartupStep("HospInfo");
        // Must run before the choice below and the patient search set-up: it loads ByGeneric and
        // MTSServerName.
        LoadHospitalInfo();

        if (ByGeneric) {
            LogStartupStep("Senfaril");
            DrugList = std::make_unique<Senfaril::clsListGeneric>(*CurrentUser);
        } else {
            LogStartupStep("Pemboral");
            DrugList = std::make_unique<Pemboral::clsListDrugs>(*CurrentUser);
        }

        db::Connection& conn = connection();
        conn.setCommandTimeout(120);

        CodeSearch->MTS_Server = "";
        CodeSearch->SearchMode = true;
        CodeSearch->Initialize_Classes();
        // A pointer to the user's own connection is handed over, so CurrentUser has to stay in
        // place while these components use it.
        CodeSearch->Connection = &conn;
        NursingRequests->Connection = &conn;

        PlainDrugList = std::make_unique<Pemboral::clsListDrugs>(*CurrentUser);

        LogStartupStep("PatientSearch Init");
        // Each step waits for the one before: the two drug lists are connected only if both the
        // patient search and the drug component succeed. A false result raises no error here, and
        // start-up carries on.
        if (PatientSearch->InitConnection(conn, MTSServerName)) {
            if (DrugComponent->InitConnect(conn.ConnectionString())) {
                PlainDrugList->InitConnection(conn.ConnectionString());
                // The windows' medicine look-ups show this list too: it needs the connection as well.
                DrugList->InitConnection(conn.ConnectionString());
            }
        }

        CurrentDeptCode = "GC";
        ResultDeptCode = "GC";
        CodeSearch->SearchMode = true;

        LogStartupStep("Load Settings");
        // Settings, revenue and department are loaded before the main window appears, so their
        // values are ready when it opens.
        LoadModuleSettings();
        LogStartupStep("GetRights");
        LoadWorkingRevenue();
        LogStartupStep("Setup");
        LoadUserDepartment();

        frmGenMain::get().Show(ui::vbModeless);

        // Comes after the main window is shown, because the menus that rights govern can be
        // reached only while that window exists.
        UserSetting->Get_AccessRights(CurrentUser->employeecode());

        CurrentUser->varnexclasses().UseClasses = true;
        CurrentUser->varnexclasses().InitWithDB();

        ui::DoEvents();
        frmSplash::Unload();
        return true;
    } catch (const std::exception& e) {
        ui::showError(e);
        // The program ends: every window goes, without the question of a normal exit.
        if (frmGenMain::loaded()) frmGenMain::get().ProgramEnding = true;
        ui::UnloadAll();
        return false;
    }
}
