#pragma once

#include "platform/components/SessionComponent.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace components {

// What the two drug pick-list components have in common: a list of the medicines or supplies of a
// stock location from which the user picks one.
class DrugListComponent : public SessionComponent {
public:
    using SessionComponent::SessionComponent;

    // Connects to the database named by the connection string (only the program's own connection);
    // true when the list can be shown.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // The list window's title (a title of the component's own when empty).
    QString ListTitle;
    // True: only medicines are listed. False: every item of the location, medicines and supplies.
    bool DrugsORCSR = false;

    // Shows the list of the active items of the stock location (of every location when it is empty)
    // whose code begins with the entry's text or whose name holds it, and returns the code of the item
    // the user chooses: empty when the user chooses none or nothing matches. The second value is kept
    // for the hospital's other callers and changes nothing here.
    QString ShowList(const QString& entry, bool reserved, const QString& location = {});

    // The rows the list shows for a text (code first), without showing it.
    std::vector<QStringList> Candidates(const QString& text, const QString& location) const;

protected:
    // Listed by generic name instead of by brand name.
    virtual bool byGeneric() const = 0;
    virtual QString defaultTitle() const = 0;
};

} // namespace components
