/*
 * Keeps the one registered request form for the dialogs to reach, and unticks list lines by
 * replacing them.
 */
#include "request_orders/ui/RequestForm.h"

#include "platform/error/Error.h"
#include "platform/ui/ListView.h"

namespace request_orders {

namespace {
// Not owned: a form must be cleared before it is destroyed, or requestForm() returns a dangling
// reference.
RequestForm* current = nullptr;
}

RequestForm& requestForm() {
    if (!current)
        throw db::Error(91, QStringLiteral("frmFinal"), QStringLiteral("The request form is not open."));
    return *current;
}

bool hasRequestForm() {
    return current != nullptr;
}

void setRequestForm(RequestForm* form) {
    current = form;
}

void clearRequestForm(RequestForm* form) {
    if (current == form)
        current = nullptr;
}

void untickLine(ui::CheckList& list, int index, const QString& line) {
    // Lines may have moved since the index was noted, so the text must match too.
    int at = index >= 0 && index < list.ListCount() && list.List(index) == line ? index : -1;
    for (int i = 0; at < 0 && i < list.ListCount(); ++i)
        if (list.List(i) == line)
            at = i;
    if (at < 0)
        return;
    list.RemoveItem(at);
    list.AddItem(line);
    list.viewport()->update();
}

} // namespace request_orders
