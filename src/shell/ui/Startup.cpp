/*
 * Brings the program up: makes sure a database file exists, signs the user in, fills the shared
 * Module1 with the components, connects them, loads the settings and shows the main window. The
 * order matters, since several components are built from the signed-in user and connected through
 * Module1's connection. Main returns false when the database cannot be built, the sign-in does not
 * connect or a later step throws.
 */
#include "shell/ui/Startup.h"

#include "core/Module1.h"
#include "core/clsUserSetting.h"
#include "demo/DemoHospital.h"
#include "shell/ui/frmGenMain.h"
#include "shell/ui/frmSplash.h"
#include "platform/components/KeyPress.h"
#include "platform/components/SignInSettings.h"
#include "platform/components/clsCodeSearch.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/components/clsDrug.h"
#include "platform/components/clsListDrugs.h"
#include "platform/components/clsListGeneric.h"
#include "platform/components/clsPatientSearch.h"
#include "platform/components/clsRequest.h"
#include "platform/components/ui/SignIn.h"
#include "platform/components/ui/frmPickList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include <exception>

namespace Startup {

// The newest step goes on top: after "Tolmera" and "Vistrel" the log starts with "Vistrel".
// DoEvents lets the splash repaint while Main is still busy, and without a loaded splash the call
// does nothing.
void LogStartupStep(const QString& step) {
    if (!frmSplash::loaded()) return;
    QPlainTextEdit* log = frmSplash::get().txtLog;
    log->setPlainText(step + "\n" + log->toPlainText());
    ui::DoEvents();
}

// On the first start no hospital database exists yet: the demo hospital is built where the sign-in
// settings look for it.
static bool EnsureDatabase() {
    // Only the existence of the file is tested, so a database already there is used as it stands
    // and never built over.
    const QString file = SignInSettings::databaseFile();
    if (QFileInfo::exists(file))
        return true;
    try {
        ui::WaitCursor wait;
        // The folder, with any missing parents, has to exist before the database file can be
        // created in it.
        QDir().mkpath(QFileInfo(file).absolutePath());
        demo::createDemoDatabase(file);
        demo::writeDeploymentSettings();
        return true;
    } catch (const std::exception& e) {
        ui::showError(e);
        return false;
    }
}

bool Main() {
    Module1State& m = Module1;
    if (!EnsureDatabase()) return false;
    // The code-search and drug-list components show their lists in the program's windows.
    components::installPickLists();
    m.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    m.CurrentUser->PasswordDeptCode = "GC";
    Varnex_User::showmain(*m.CurrentUser);
    // This return comes before the splash is shown, so no startup window has to be closed here.
    if (!m.CurrentUser->Connected()) return false;

    try {
        frmSplash::get().Show(ui::vbModeless);
        ui::DoEvents();

        LogStartupStep("Tolmera");
        m.DrugComponent = std::make_unique<Tolmera::clsDrug>(*m.CurrentUser);
        LogStartupStep("Vistrel");
        m.CodeSearch = std::make_unique<Vistrel::clsCodeSearch>();
        LogStartupStep("Karbeno");
        m.PatientSearch = std::make_unique<Karbeno::clsPatientSearch>();
        LogStartupStep("Quendix");
        m.KeyPressHelper = std::make_unique<Quendix::KeyPress>();
        m.NursingRequests = std::make_unique<Obrelan::clsRequest>();
        m.NursingResults = std::make_unique<Obrelan::clsResults>();

        LogStartupStep("HospInfo");
        m.LoadHospitalInfo();

        // DrugList holds one of two classes depending on ByGeneric; the code further down connects
        // it the same way for both.
        if (m.ByGeneric) {
            LogStartupStep("Senfaril");
            m.DrugList = std::make_unique<Senfaril::clsListGeneric>(*m.CurrentUser);
        } else {
            LogStartupStep("Pemboral");
            m.DrugList = std::make_unique<Pemboral::clsListDrugs>(*m.CurrentUser);
        }

        db::Connection& conn = m.connection();
        conn.setCommandTimeout(120);

        m.CodeSearch->MTS_Server = "";
        m.CodeSearch->SearchMode = true;
        m.CodeSearch->Initialize_Classes();
        m.CodeSearch->Connection = &conn;
        m.NursingRequests->Connection = &conn;

        // This list is of the Pemboral class whatever ByGeneric says. When ByGeneric is false
        // there are two separate lists of that class, and each needs its own InitConnection.
        m.PlainDrugList = std::make_unique<Pemboral::clsListDrugs>(*m.CurrentUser);

        LogStartupStep("PatientSearch Init");
        // The two drug lists are connected only after both the patient search and the drug
        // component report success.
        if (m.PatientSearch->InitConnection(conn, m.MTSServerName)) {
            if (m.DrugComponent->InitConnect(conn.ConnectionString())) {
                m.PlainDrugList->InitConnection(conn.ConnectionString());
                // The windows' medicine look-ups show this list too: it needs the connection as well.
                m.DrugList->InitConnection(conn.ConnectionString());
            }
        }

        m.CurrentDeptCode = "GC";
        m.ResultDeptCode = "GC";
        m.CodeSearch->SearchMode = true;

        LogStartupStep("Load Settings");
        m.LoadModuleSettings();
        LogStartupStep("GetRights");
        m.LoadWorkingRevenue();
        LogStartupStep("Setup");
        m.LoadUserDepartment();

        // Shown only after the settings, revenue and department are loaded, because the header
        // captions are built from Module1.
        frmGenMain::get().Show(ui::vbModeless);

        m.UserSetting->Get_AccessRights(m.CurrentUser->employeecode());

        m.CurrentUser->varnexclasses().UseClasses = true;
        m.CurrentUser->varnexclasses().InitWithDB();

        // Pending events run first, so the main window can paint before the splash goes.
        ui::DoEvents();
        frmSplash::Unload();
        return true;
    } catch (const std::exception& e) {
        // The message comes first, while the windows still stand. ProgramEnding must then be set
        // before UnloadAll reaches the main window.
        ui::showError(e);
        // The program ends: every window goes, without the question of a normal exit.
        if (frmGenMain::loaded()) frmGenMain::get().ProgramEnding = true;
        ui::UnloadAll();
        return false;
    }
}

} // namespace Startup
