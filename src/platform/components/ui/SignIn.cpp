#include "platform/components/ui/SignIn.h"

#include "platform/components/clsCurrentUser.h"
#include "platform/components/ui/frmDatabaseUpdate.h"
#include "platform/components/ui/frmSignIn.h"
#include "platform/ui/Dialogs.h"

namespace Varnex_User {

void showmain(clsCurrentUser& user) {
    if (!user.sharedConnection()) {
        try {
            // A file of an earlier version is brought up to date first, in a window that shows how it goes.
            runShowingProgress([&user](const db::StandInWatch& watch) { user.OpenDatabase(watch); });
        } catch (const db::Error& e) {
            ui::MsgBox(e.Description, ui::vbCritical, "Sign In");
            return;
        }
    }
    frmSignIn& window = frmSignIn::get();
    window.User = &user;
    window.Show(ui::vbModal);
    frmSignIn::Unload();
}

} // namespace Varnex_User
