#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <vector>

// The work behind the revenue-access window (frmGenericRights): the revenue codes the user may choose
// as the working revenue.
namespace GenericRights {

struct Revenue {
    QString code;
    QString name;
};

// The user's revenue codes whose setting is exactly "Can Access" (whatever their status) and whose code
// is neither empty nor null, in the order the database lists them.
std::vector<Revenue> AccessibleRevenues(db::Connection& connection, const QString& employeeCode);

} // namespace GenericRights
