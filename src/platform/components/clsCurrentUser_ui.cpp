/*
 * Runs the modal sign-in window for this component, opening the database first when no connection
 * is held; if that fails, a message is shown and connected_ stays false.
 */
#include "platform/components/clsCurrentUser.h"

#include "platform/components/frmSignIn.h"
#include "platform/ui/Dialogs.h"

namespace Varnex_User {

void clsCurrentUser::showmain() {
    connected_ = false;
    if (!connection_) {
        try {
            OpenDatabase();
        } catch (const db::Error& e) {
            ui::MsgBox(e.Description, ui::vbCritical, "Sign In");
            return;
        }
    }
    frmSignIn& window = frmSignIn::get();
    window.User = this;
    window.Show(ui::vbModal);
    frmSignIn::Unload();
}

} // namespace Varnex_User
