/*
 * Finds the sign-in database file through the settings, opens it and turns a connection string
 * into a short server name. openConnection updates the file before handing the connection out, so
 * callers first see it in its updated form.
 */
#include "platform/components/SignInSettings.h"

#include "platform/db/StandIn.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace SignInSettings {

namespace {

// The prefix is 12 characters long, so "Data Source=C:/data/demo.db" gives "C:/data/demo.db";
// other text is only trimmed.
QString fileOf(const QString& connectionString) {
    QString s = connectionString.trimmed();
    if (s.startsWith("Data Source=", Qt::CaseInsensitive)) s = s.mid(12).trimmed();
    return s;
}

} // namespace

settings::SettingDecl DatabaseSetting() {
    return {"Varnex_User", "Connection", "Database",
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("demo.db"))};
}

QString databaseFile() {
    return settings::GetSetting(DatabaseSetting()).toString();
}

std::shared_ptr<db::Connection> openConnection(const db::StandInWatch& watch) {
    std::shared_ptr<db::Connection> c(db::Connection::open(databaseFile()));
    // A file made by an earlier version gets what this one needs of it before anything reads it.
    db::updateStandIn(*c, watch);
    return c;
}

QString serverName(const QString& connectionString) {
    const QString file = fileOf(connectionString);
    if (file.isEmpty() || file == ":memory:") return QStringLiteral("(local)");
    return QFileInfo(file).fileName();
}

} // namespace SignInSettings
