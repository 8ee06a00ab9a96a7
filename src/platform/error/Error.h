#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// The program's runtime error: number, source and description. A failing statement raises it as the
// connection reports it; the layers below the database (an amount beyond Money's range) raise it too, so
// it lives below them all and includes nothing of the program.
class Error : public std::runtime_error {
  public:
    Error(long number, QString source, QString description)
        : std::runtime_error(description.toStdString()), Number(number), Source(std::move(source)),
          Description(std::move(description)) {}

    long Number;
    QString Source;
    QString Description;
};

// Reading a field with no current record (EOF or BOF).
class NoCurrentRecord : public Error {
  public:
    static constexpr long ErrorNumber = 3021;
    NoCurrentRecord()
        : Error(ErrorNumber, "ADODB.Recordset",
                "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                "requires a current record.") {}
};

} // namespace db
