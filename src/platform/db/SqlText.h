#pragma once

#include "platform/db/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db::sqltext {

// Turns a statement written as the hospital's server reads it into one SQLite runs on the one-file
// database, touching nothing inside string literals, comments or quoted names:
// - `Db..obj` and `Db.dbo.obj` (any letter case) become the table "Db.obj"; a name in the connection's
//   default database becomes unqualified, as the default database's objects are stored;
// - ISNULL(a, b) becomes IFNULL(a, b) (ISNULL is an operator keyword in SQLite); LEFT( and RIGHT( become
//   "LEFT"( and "RIGHT"( (join words to SQLite);
// - the date part of DATEDIFF/DATEADD/DATEPART (`day`) and the type of CONVERT (`varchar(10)`) become
//   string literals, since SQLite cannot parse them as expressions.
// A literal, quoted name or block comment that is never closed throws db::Error in the server's words.
QString rewrite(const QString& sql, const QString& defaultDatabase = {});

// The key under which a procedure or function is stored: "clinical_area.spx", or "spx" in the default
// database. Accepts `Db..name`, `Db.dbo.name`, `Db.name` and a bare name.
QString objectKey(const QString& name, const QString& defaultDatabase = {});

// One argument of an EXEC statement: a ? marker, an @name, or a literal value.
struct ExecArg {
    enum class Kind { Positional, Named, Literal } kind = Kind::Literal;
    QString name; // for Named, without the @
    Value value;  // for Literal
};

struct ExecCall {
    QString procedure; // as written
    std::vector<ExecArg> args;
};

// Recognises `EXEC[UTE] Db..spName arg, arg, ...` (a single statement); nullopt for any other text.
// Throws db::Error for an unclosed literal, as rewrite() does.
std::optional<ExecCall> parseExec(const QString& sql);

} // namespace db::sqltext
