/*
 * Joins the platform's per-user data folder and the file name, without creating either.
 */
#include "demo/DemoLocation.h"

#include <QDir>
#include <QStandardPaths>

namespace demo {

QString defaultDemoDatabasePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("demo.db"));
}

} // namespace demo
