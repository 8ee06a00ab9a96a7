#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <map>
#include <vector>

// The main-window menus and buttons that the user's menu rights govern.
enum class RightsItem {
    mnuFile,
    mnuCashAssessment,
    cmdCash,
    mnuPostCharge,
    cmdPostCharge,
    mnuUserRights,
    mnuModSetting,
    mnuAssessment,
    mnuAssessmentStatus,
    mnuResults,
    mnuResultEntry,
};

// One stored menu right of a user.
struct MenuRight {
    long menuid = 0;
    bool Status = false;
};

// Enabled state of the governed items; an item without an entry keeps its current state.
using RightsChanges = std::map<RightsItem, bool>;

// The items that rights enable, all disabled: what the main window starts with (File and User Rights
// are governed but stay enabled until a right says otherwise).
RightsChanges InitialMenuStates();

// The user's rows, ordered by menu identifier.
std::vector<MenuRight> ReadMenuRights(db::Connection& connection, const QString& employeeID);

// What the rows change, applied in order (a later row for the same identifier wins).
RightsChanges MenuRightChanges(const std::vector<MenuRight>& rows);

// Whether the user's stored rights leave a governed item enabled, as the main window shows it after
// sign-in: its state at start, then the user's rows. An item that rights do not govern is always enabled.
bool HasMenuRight(db::Connection& connection, const QString& employeeID, RightsItem item);

// What the rights act on: the main window's menus and buttons. The main window registers itself while
// it exists; without it applying rights changes nothing.
class RightsTarget {
  public:
    virtual ~RightsTarget() = default;
    virtual void setRightsItemEnabled(RightsItem item, bool enabled) = 0;
};
void setRightsTarget(RightsTarget* target);
RightsTarget* rightsTarget();
