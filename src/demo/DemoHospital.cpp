#include "demo/DemoHospital.h"

#include "core/modEncryption.h"
#include "demo/Generator.h"
#include "platform/db/StandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <stdexcept>

namespace demo {

Summary generate(db::Connection& connection, const Options& options) {
    if (sodium_init() < 0)
        throw std::runtime_error("demo: libsodium could not be initialised");
    db::Transaction transaction(connection);
    Summary summary = Generator(connection, options).run();
    transaction.commit();
    return summary;
}

Summary createDemoDatabase(const QString& file, const Options& options) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Built under another name and renamed when complete, so that a stopped build never leaves a
    // file that looks like a finished demo database.
    const QString building = file + QStringLiteral(".building");
    QFile::remove(building);
    Summary summary;
    try {
        auto connection = db::Connection::open(building);
        // A new file that nobody else reads yet: no journal, a large page cache; then the usual mode.
        connection->execute(QStringLiteral("PRAGMA journal_mode = OFF"));
        connection->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        connection->execute(QStringLiteral("PRAGMA cache_size = -262144"));
        db::loadStandIn(*connection);
        summary = generate(*connection, options);
        connection->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (...) {
        QFile::remove(building);
        throw;
    }
    if (QFile::exists(file) && !QFile::remove(file)) {
        QFile::remove(building);
        throw std::runtime_error("demo: cannot replace " + file.toStdString());
    }
    // The old file's journal must not be read as the new one's.
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    if (!QFile::rename(building, file))
        throw std::runtime_error("demo: cannot write " + file.toStdString());
    return summary;
}

void writeDeploymentSettings(const Options& options) {
    modEncryption::DeploymentSettings::save(options.accessCodeKey, options.accessCodeStartValue);
}

} // namespace demo
