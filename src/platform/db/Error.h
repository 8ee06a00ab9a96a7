#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A failing statement, as the connection reports it: number, source and description.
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
