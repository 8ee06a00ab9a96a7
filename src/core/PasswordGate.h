#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// Compares a typed supervisor password with the hospital's. The database compares and answers only
// whether it matches, so the password itself never reaches the program. No answer when the hospital
// record is missing.
std::optional<bool> CheckSupervisorPassword(db::Connection& connection, const QString& typed);
