#include "charging/ui/clsRevenueCode.h"

#include "charging/ui/frmSearch.h"
#include "core/Module1.h"
#include "platform/ui/Dialogs.h"

bool clsRevenueCode::ValidateRevenue(const QString& code) {
    db::Connection& c = Module1.connection();
    std::optional<charging::RevenueRow> found = charging::FindRevenue(c, code);
    if (!found) {
        if (charging::CountRevenues(c, code) < 1) {
            ui::MsgBox("Item does not exists.", ui::vbExclamation);
            return false;
        }
        // The list opens with every department the user may charge, not with the typed text.
        frmSearch::Unload();
        frmSearch::get().Show(ui::vbModal);
        frmSearch::Unload(); // a window that was only hidden goes as well
        if (!frmSearch::Valid()) return false;
        found = charging::FindRevenue(c, frmSearch::ResultCode());
        if (!found) return false;
    }
    if (found->RevenueID.isEmpty()) return false;
    row_ = *found;
    return true;
}
