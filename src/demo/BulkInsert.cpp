/*
 * Gathers rows as one flat list of bound values and sends them as a multi-row INSERT each time
 * rowsPerStatement of them are held. A shorter remainder is written only by flush, as no
 * destructor does it.
 */
#include "demo/BulkInsert.h"

#include <stdexcept>

namespace demo {

BulkInsert::BulkInsert(db::Connection& connection, const QString& table, const QStringList& columns,
                       int rowsPerStatement)
    : connection_(connection), table_(table), columns_(columns), rowsPerStatement_(rowsPerStatement) {
    fullStatement_ = statement(rowsPerStatement_);
    pending_.reserve(static_cast<std::size_t>(rowsPerStatement_ * columns_.size()));
}

QString BulkInsert::statement(int rows) const {
    QString one = QStringLiteral("(");
    for (qsizetype i = 0; i < columns_.size(); ++i)
        one += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    one += QStringLiteral(")");
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table_, columns_.join(QLatin1Char(',')));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QLatin1Char(',');
        sql += one;
    }
    return sql;
}

void BulkInsert::add(db::Params row) {
    // Checked before anything is appended, so a refused row leaves the held values untouched.
    if (static_cast<qsizetype>(row.size()) != columns_.size())
        throw std::logic_error("demo: a row of " + table_.toStdString() + " has the wrong number of values");
    for (auto& v : row)
        pending_.push_back(std::move(v));
    if (++pendingRows_ == rowsPerStatement_) {
        connection_.execute(fullStatement_, pending_);
        total_ += pendingRows_;
        pending_.clear();
        pendingRows_ = 0;
    }
}

void BulkInsert::flush() {
    if (pendingRows_ == 0)
        return;
    // Fewer rows than a full statement are held, so the text is built for that count: 7 rows of 3
    // columns need 7 groups and 21 values.
    connection_.execute(statement(pendingRows_), pending_);
    total_ += pendingRows_;
    pending_.clear();
    pendingRows_ = 0;
}

} // namespace demo
