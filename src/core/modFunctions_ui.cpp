#include "core/modFunctions.h"

#include "core/frmGenMain.h"
#include "platform/ui/Form.h"

#include <QPointer>

namespace modFunctions {

void UnloadAllForms() {
    // Child windows of the main window go with it; the main window itself is closing already.
    std::vector<QPointer<ui::FormBase>> open;
    for (ui::FormBase* form : ui::Forms()) {
        if (qobject_cast<frmGenMain*>(form)) continue;
        if (form->isMdiChild()) continue;
        open.emplace_back(form);
    }
    for (const QPointer<ui::FormBase>& form : open)
        if (form) form->unload(ui::vbFormCode);
}

} // namespace modFunctions
