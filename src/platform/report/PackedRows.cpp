/*
 * Packs rows of database values into byte blocks and reads them back. A row is its field count,
 * then for each field a tag byte and whatever bytes that tag calls for. Nothing in a block marks
 * where a field ends, so reading starts at the row's recorded place and goes through the fields in
 * order. The writer, the reader and the skipper must therefore agree on the size of every tag's
 * bytes.
 */
#include "platform/report/PackedRows.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <variant>

namespace report::rows {

namespace {

// What a field holds, the first byte of its bytes.
enum Tag : unsigned char { Null, False, True, Int, Double, Ascii, Utf16, Stamp };

// Writes seven bits a byte, the lowest first, with the high bit set while more follow. 300 becomes
// 0xAC 0x02, which takeSize reads as 44 + (2 << 7); a size under 128 takes one byte.
void putSize(std::vector<unsigned char>& out, std::size_t n) {
    while (n >= 0x80) {
        out.push_back(static_cast<unsigned char>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<unsigned char>(n));
}

template <class T> void put(std::vector<unsigned char>& out, T v) {
    const std::size_t at = out.size();
    out.resize(at + sizeof v);
    // Values follow one another without padding, so they may lie at unaligned addresses: they are
    // copied as bytes, here and in take, never accessed through a typed pointer.
    std::memcpy(out.data() + at, &v, sizeof v);
}

std::size_t takeSize(const unsigned char*& p) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        n |= static_cast<std::size_t>(b & 0x7f) << shift;
        if (!(b & 0x80))
            return n;
    }
}

template <class T> T take(const unsigned char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

} // namespace

void Packed::push(const std::vector<db::Value>& row) {
    std::vector<unsigned char>& out = scratch_;
    out.clear();
    putSize(out, row.size());
    for (const db::Value& v : row) {
        switch (v.type()) {
        case db::Value::Type::Null:
            out.push_back(Null);
            break;
        case db::Value::Type::Bool:
            out.push_back(v.toBool() ? True : False);
            break;
        case db::Value::Type::Int:
            out.push_back(Int);
            put<std::int64_t>(out, std::get<std::int64_t>(v.raw()));
            break;
        case db::Value::Type::Double:
            out.push_back(Double);
            put<double>(out, std::get<double>(v.raw()));
            break;
        case db::Value::Type::Text: {
            const QString& s = std::get<QString>(v.raw());
            // Text all below 0x80 takes one byte a character, any other two bytes a UTF-16 unit.
            // The size written counts characters or units, not bytes: "abc" takes 5 bytes with its
            // tag and size, "né" takes 6. An empty text counts as ASCII.
            const bool ascii = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
            out.push_back(ascii ? Ascii : Utf16);
            putSize(out, static_cast<std::size_t>(s.size()));
            const std::size_t at = out.size();
            if (ascii) {
                out.resize(at + static_cast<std::size_t>(s.size()));
                std::transform(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                               [](QChar c) { return static_cast<unsigned char>(c.unicode()); });
            } else {
                out.resize(at + static_cast<std::size_t>(s.size()) * sizeof(char16_t));
                std::memcpy(out.data() + at, s.utf16(),
                            static_cast<std::size_t>(s.size()) * sizeof(char16_t));
            }
            break;
        }
        case db::Value::Type::DateTime: {
            // The date and time of day as the value holds them, an invalid one included.
            const QDate date = v.datePart();
            const QTime time = v.timePart();
            out.push_back(Stamp);
            put<qint64>(out, date.toJulianDay());
            // Midnight is 0, so -1 is free to mark an invalid time, which valueAt turns back into
            // a null QTime.
            put<std::int32_t>(out, time.isValid() ? time.msecsSinceStartOfDay() : -1);
            break;
        }
        }
    }
    // The row is packed in the scratch buffer first because its length must be known before room
    // is taken: a row never runs from one block into the next.
    unsigned char* to = room(out.size());
    std::memcpy(to, out.data(), out.size());
}

unsigned char* Packed::room(std::size_t bytes) {
    // A row that does not fit the last block's remainder opens a new block, and that remainder
    // stays unused. A row longer than BlockSize gets a block of exactly its own length, already
    // full, so the next row opens another.
    if (blocks_.empty() || blocks_.back().size - blocks_.back().used < bytes) {
        Block b;
        b.size = std::max(BlockSize, bytes);
        b.bytes.reset(new unsigned char[b.size]);
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    starts_.push_back(
        Start{static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(b.used)});
    unsigned char* to = b.bytes.get() + b.used;
    b.used += bytes;
    return to;
}

// The value at p, p moved past it.
db::Value Packed::valueAt(const unsigned char*& p) {
    switch (static_cast<Tag>(*p++)) {
    case Null:
        break;
    case False:
        return db::Value(false);
    case True:
        return db::Value(true);
    case Int:
        return db::Value(static_cast<long long>(take<std::int64_t>(p)));
    case Double:
        return db::Value(take<double>(p));
    case Ascii: {
        const std::size_t n = takeSize(p);
        const char* text = reinterpret_cast<const char*>(p);
        p += n;
        return db::Value(QString::fromLatin1(text, static_cast<qsizetype>(n)));
    }
    case Utf16: {
        const std::size_t n = takeSize(p);
        QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
        std::memcpy(text.data(), p, n * sizeof(char16_t));
        p += n * sizeof(char16_t);
        return db::Value(text);
    }
    case Stamp: {
        const QDate date = QDate::fromJulianDay(take<qint64>(p));
        const std::int32_t ms = take<std::int32_t>(p);
        return db::Value(date, ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(ms));
    }
    }
    return {};
}

// p moved past the value at p.
void Packed::pass(const unsigned char*& p) {
    switch (static_cast<Tag>(*p++)) {
    case Null:
    case False:
    case True:
        return;
    case Int:
    case Double:
        p += 8;
        return;
    case Ascii:
        // The right side of += is evaluated first (C++17), so p already stands past the size when
        // the text's length is added to it.
        p += takeSize(p);
        return;
    case Utf16:
        p += takeSize(p) * sizeof(char16_t);
        return;
    case Stamp:
        p += sizeof(qint64) + sizeof(std::int32_t);
        return;
    }
}

void Packed::unpack(std::size_t index, std::vector<db::Value>& row) const {
    const Start s = starts_[index];
    const unsigned char* p = blocks_[s.block].bytes.get() + s.at;
    // Reading the count also moves p to the first field's tag, where the loop starts.
    row.resize(takeSize(p));
    for (db::Value& v : row)
        v = valueAt(p);
}

db::Value Packed::field(std::size_t index, std::size_t field) const {
    const Start s = starts_[index];
    const unsigned char* p = blocks_[s.block].bytes.get() + s.at;
    if (field >= takeSize(p))
        return {};
    // Fields vary in length, so the earlier ones are stepped over one by one, without building
    // their values.
    for (std::size_t f = 0; f < field; ++f)
        pass(p);
    return valueAt(p);
}

std::vector<std::vector<db::Value>> Packed::unpackAll() const {
    std::vector<std::vector<db::Value>> all(size());
    for (std::size_t i = 0; i < all.size(); ++i)
        unpack(i, all[i]);
    return all;
}

// The starts stay, so indexes and size() do not shift, but a released row must not be read again.
// Rows before index that share its block keep their memory until a later call moves past that
// block; an index at or past the end lets every block go.
void Packed::releaseBefore(std::size_t index) {
    if (index >= starts_.size()) {
        for (Block& b : blocks_)
            b.bytes.reset();
        return;
    }
    // Every block before the one the row starts in holds only rows before it.
    for (std::uint32_t b = starts_[index].block; b-- > 0 && blocks_[b].bytes;)
        blocks_[b].bytes.reset();
}

} // namespace report::rows
