#pragma once

#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"
#include "platform/settings/Settings.h"

#include <QString>

#include <memory>

// Where the sign-in component finds the hospital's database: its own settings, not the program's.
namespace SignInSettings {

// The setting that names the database file: application "Varnex_User", section "Connection", key
// "Database"; by default "demo.db" in the user's data folder, where the program builds its demo hospital.
settings::SettingDecl DatabaseSetting();

// The database file the settings name; the default file when they name none.
QString databaseFile();

// Opens the database of the settings, brought up to date with the program's stand-in when an earlier
// version made it (db::updateStandIn; `watch` hears how that goes). A missing file is the program's to
// build before: opened here it would be an empty database.
std::shared_ptr<db::Connection> openConnection(const db::StandInWatch& watch = {});

// The server's name as the status bar shows it, from a connection string.
QString serverName(const QString& connectionString);

} // namespace SignInSettings
