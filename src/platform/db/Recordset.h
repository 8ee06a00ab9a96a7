#pragma once

#include "platform/error/Error.h"
#include "platform/db/Value.h"

#include <QStringList>

#include <vector>

namespace db {

// A client-side recordset: every row is read when it opens, then navigated freely.
class Recordset {
  public:
    Recordset() = default;
    Recordset(QStringList fieldNames, std::vector<std::vector<Value>> rows);

    bool Eof() const { return pos_ >= static_cast<long>(rows_.size()); }
    bool Bof() const { return pos_ < 0 || rows_.empty(); }
    long RecordCount() const { return static_cast<long>(rows_.size()); }
    bool empty() const { return rows_.empty(); }

    void MoveFirst() { pos_ = 0; }
    void MoveNext() {
        if (!Eof())
            ++pos_;
    }
    void MovePrevious() {
        if (pos_ >= 0)
            --pos_;
    }
    void MoveLast() { pos_ = rows_.empty() ? 0 : static_cast<long>(rows_.size()) - 1; }
    long AbsolutePosition() const { return pos_; } // 0-based index of the current row

    // Field of the current row, by name (any letter case) or index; throws NoCurrentRecord at Eof/Bof
    // and db::Error for an unknown name.
    const Value& Fields(const QString& name) const;
    const Value& Fields(int index) const;
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
    int indexOf(const QString& name) const;

    int FieldCount() const { return static_cast<int>(names_.size()); }
    const QStringList& FieldNames() const { return names_; }
    const std::vector<std::vector<Value>>& rows() const { return rows_; }

  private:
    QStringList names_;
    std::vector<std::vector<Value>> rows_;
    long pos_ = 0;
};

} // namespace db
