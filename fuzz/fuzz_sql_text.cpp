// Statements as the program and the procedure files write them: the rewrite of the hospital's names for
// the one-file database, the names of stored objects, and the EXEC statement reader.
#include "FuzzInput.h"

#include "platform/error/Error.h"
#include "platform/db/SqlText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sql = fuzz::text(data, size);
    for (const QString& defaultDatabase : {QString(), QStringLiteral("ECG")}) {
        try {
            db::sqltext::rewrite(sql, defaultDatabase);
        } catch (const db::Error&) {
        }
        db::sqltext::objectKey(sql, defaultDatabase);
    }
    try {
        db::sqltext::parseExec(sql);
    } catch (const db::Error&) {
    }
    return 0;
}
