#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace demo {

// Inserts rows into one table, many rows per statement, with every value bound.
class BulkInsert {
  public:
    BulkInsert(db::Connection& connection, const QString& table, const QStringList& columns,
               int rowsPerStatement = 100);

    // Adds one row, its values in the order of the columns.
    void add(db::Params row);
    // Writes the rows still held; call it before the inserter goes out of use.
    void flush();
    long long rows() const { return total_; }

  private:
    QString statement(int rows) const;

    db::Connection& connection_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QString fullStatement_;
    db::Params pending_;
    int pendingRows_ = 0;
    long long total_ = 0;
};

} // namespace demo
