#include "support/TestDb.h"

#include "platform/db/SqliteConnection.h"
#include "platform/db/StandIn.h"

namespace testsupport {

namespace {
const QByteArray& standInImage() {
    // A static local: the first call builds the image, later calls return the same bytes.
    static const QByteArray image = [] {
        db::SqliteConnection c(QStringLiteral(":memory:"));
        db::loadStandIn(c);
        return c.snapshot();
    }();
    return image;
}
} // namespace

std::unique_ptr<db::Connection> freshDb(const QString& fixtureSql) {
    std::unique_ptr<db::Connection> c = db::SqliteConnection::fromSnapshot(standInImage());
    if (!fixtureSql.trimmed().isEmpty())
        c->execute(fixtureSql);
    return c;
}

void linkStockPrintLines(db::Connection& c) {
    for (const db::StandInFile& f : db::standInFiles())
        if (f.path == QLatin1String("fill/Inventory/tbInvStockCard.PrintID.sql"))
            c.execute(f.text);
}

} // namespace testsupport
