#include "platform/db/StandIn.h"

#include "platform/db/Procedure.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/StandInVersions.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <iterator>

namespace db {

StandInVersion programStandInVersion() {
    const StandInRelease& last = std::end(StandInReleases)[-1];
    return {last.version, last.needs};
}

std::vector<StandInFile> standInFiles() {
    std::vector<StandInFile> files;
    const QString root = QStringLiteral(":/db/");
    QDirIterator it(root, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The root is cut off, so ":/db/schema/X.sql" becomes "schema/X.sql"; the ranking by
        // folder when loading depends on this relative form.
        files.push_back({path.mid(root.size()), QString::fromUtf8(f.readAll())});
    }
    return files;
}

void loadStandIn(Connection& conn) {
    loadStandInFrom(conn, standInFiles());
}

void loadStandInFrom(Connection& conn, std::vector<StandInFile> files, StandInVersion version) {
    auto* sqlite = dynamic_cast<SqliteConnection*>(&conn);
    if (!sqlite)
        throw Error(0, QStringLiteral("StandIn"),
                    QStringLiteral("The stand-in needs the embedded database."));
    // Rank 3 takes in whatever lies outside the three folders, such as fill/: the build skips
    // those files, but they still count in the fingerprint.
    auto rank = [](const StandInFile& f) {
        if (f.path.startsWith(QLatin1String("schema/")))
            return 0;
        if (f.path.startsWith(QLatin1String("functions/")))
            return 1;
        if (f.path.startsWith(QLatin1String("procedures/")))
            return 2;
        return 3;
    };
    // Paths break ties within a rank, so the build order does not depend on the order in which the
    // files were listed.
    std::sort(files.begin(), files.end(), [&](const StandInFile& a, const StandInFile& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.path < b.path;
    });

    Transaction tx(conn);
    bool functionsRegistered = false;
    for (const StandInFile& f : files) {
        const int r = rank(f);
        if (r == 3)
            continue;
        try {
            if (r == 0) {
                conn.execute(f.text);
                continue;
            }
            if (r == 2 && !functionsRegistered) { // procedures may call the functions
                sqlite->registerCatalogFunctions();
                functionsRegistered = true;
            }
            sqlite->storeObject(ProcedureDef::parse(f.text), f.text);
        } catch (const Error& e) {
            throw Error(e.Number, e.Source, QStringLiteral("%1: %2").arg(f.path, e.Description));
        }
    }
    conn.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS gc_standin "
                       "(built DATETIME NOT NULL, fingerprint TEXT, version INTEGER, needs INTEGER)"));
    // The row, not the table alone, marks a finished build: isStandInBuilt() wants at least one.
    conn.execute(
        QStringLiteral(
            "INSERT INTO gc_standin (built, fingerprint, version, needs) VALUES (GETDATE(), ?, ?, ?)"),
        Params{standInFingerprint(files), version.number, version.needs});
    tx.commit();
    // With no procedure among the files, the loop never registered the functions; this call does.
    sqlite->registerCatalogFunctions();
}

bool isStandInBuilt(Connection& conn) {
    // The schema is asked first because selecting from a missing gc_standin would be an error, not
    // a count of 0.
    Recordset rs = conn.open(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'gc_standin'"),
        {});
    if (rs.Fields(0).toInt() == 0)
        return false;
    return conn.open(QStringLiteral("SELECT COUNT(*) FROM gc_standin"), {}).Fields(0).toInt() > 0;
}

// Sorts pointers by path, so the caller's order neither matters nor changes: a set sorted for
// building and the same set as listed give one text.
QString standInFingerprint(const std::vector<StandInFile>& files) {
    std::vector<const StandInFile*> sorted;
    for (const StandInFile& f : files)
        sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(),
              [](const StandInFile* a, const StandInFile* b) { return a->path < b->path; });
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const StandInFile* f : sorted) {
        hash.addData(f->path.toUtf8());
        // The zero byte keeps path and text apart: without it, path "ab" with text "c" would hash
        // like path "a" with text "bc".
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(f->text.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace db
