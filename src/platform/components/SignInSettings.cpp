#include "platform/components/SignInSettings.h"

#include "demo/DemoLocation.h"
#include "demo/DemoHospital.h"

#include <QDir>
#include <QFileInfo>

namespace SignInSettings {

namespace {

QString fileOf(const QString& connectionString) {
    QString s = connectionString.trimmed();
    if (s.startsWith("Data Source=", Qt::CaseInsensitive)) s = s.mid(12).trimmed();
    return s;
}

} // namespace

settings::SettingDecl DatabaseSetting() {
    return {"Varnex_User", "Connection", "Database", demo::defaultDemoDatabasePath()};
}

QString databaseFile() {
    return settings::GetSetting(DatabaseSetting()).toString();
}

std::shared_ptr<db::Connection> openConnection() {
    const QString file = databaseFile();
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        demo::createDemoDatabase(file);
        demo::writeDeploymentSettings();
    }
    return std::shared_ptr<db::Connection>(db::Connection::open(file));
}

QString serverName(const QString& connectionString) {
    const QString file = fileOf(connectionString);
    if (file.isEmpty() || file == ":memory:") return QStringLiteral("(local)");
    return QFileInfo(file).fileName();
}

} // namespace SignInSettings
