// A procedure or function file of the stand-in: its header, and its defaults converted to their types
// as a call without arguments converts them.
#include "FuzzInput.h"

#include "platform/error/Error.h"
#include "platform/db/Procedure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    db::ProcedureDef def;
    try {
        def = db::ProcedureDef::parse(fuzz::text(data, size));
    } catch (const db::Error&) {
        return 0;
    }
    def.paramIndex(QStringLiteral("@IDNum"));
    try {
        def.bindArguments({});
    } catch (const db::Error&) {
    }
    return 0;
}
