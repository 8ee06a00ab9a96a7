#pragma once

#include "platform/db/Value.h"

#include <QString>

#include <vector>

namespace db {

// A declared SQL Server type: base name (lower case) with its length or precision and scale.
struct SqlType {
    enum class Category { Text, Integer, Bit, Number, DateTime, Date, Other };
    Category category = Category::Other;
    QString base;        // "varchar", "int", "numeric", "datetime", ...
    int length = -1;     // varchar(n), numeric(p, s): p
    int scale = -1;      // numeric(p, s): s
    bool commas = false; // money reads "1,234.50"
    QString text;        // as declared, e.g. "varchar(15)"

    static SqlType parse(const QString& declared);
    bool isText() const { return category == Category::Text; }
    bool isInteger() const { return category == Category::Integer || category == Category::Bit; }
    bool isNumber() const { return category == Category::Number; }
    bool isDateTime() const { return category == Category::DateTime || category == Category::Date; }
};

// Converts a value to a declared type as SQL Server converts a parameter value: texts to numbers or
// date-times ("MM/DD/YYYY hh:mm:ss AM/PM", "mm/dd/yyyy", ISO), numbers rounded to the declared scale.
// Date-times come out as ISO text "yyyy-MM-dd HH:mm:ss", the form the database stores.
// Throws db::Error "Error converting data type varchar to datetime." (and the like) when it cannot.
Value convertToType(const Value& v, const SqlType& type, bool truncateText = false);

// One object of the stand-in: a stored procedure or a scalar function, parsed from its
// `CREATE PROCEDURE name @a type [= default], ... AS statements` (or `CREATE FUNCTION name (...)
// RETURNS type AS SELECT ...`) text.
struct ProcedureDef {
    struct Param {
        QString name; // without the @
        SqlType type;
        bool hasDefault = false;
        Value defaultValue;
    };
    enum class Kind { Procedure, Function } kind = Kind::Procedure;
    QString name; // as written in the header, e.g. "Clinical_Area..spGeneric_CancelCharges"
    std::vector<Param> params;
    SqlType returns; // functions only
    QString body;    // the statements after AS

    // Throws db::Error when the text is not a procedure or function header.
    static ProcedureDef parse(const QString& text);

    int paramIndex(const QString& name) const; // by name without @, any letter case; -1 when not declared

    // Binds caller values in declared order, fills defaults and converts each to its type. Throws
    // "Procedure or function X has too many arguments specified." and conversion errors.
    std::vector<Value> bindArguments(const std::vector<Value>& args) const;
};

} // namespace db
