#pragma once

#include "platform/db/Connection.h"
#include "platform/settings/Settings.h"

#include <QString>

#include <memory>

// Where the sign-in component finds the hospital's database: its own settings, not the program's.
namespace SignInSettings {

// The setting that names the database file: application "Varnex_User", section "Connection", key
// "Database"; by default the demo hospital's file.
settings::SettingDecl DatabaseSetting();

// The database file the settings name; the demo hospital's file when they name none.
QString databaseFile();

// Opens the database of the settings; the demo hospital is created first when its file is missing.
std::shared_ptr<db::Connection> openConnection();

// The server's name as the status bar shows it, from a connection string.
QString serverName(const QString& connectionString);

} // namespace SignInSettings
