#pragma once

#include "platform/db/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The rows of a long report's query as they are read, packed. Held as values, each field a value of its
// own and each text a string of its own, a line of an audit took about 1.5 kB, and a month of every
// revenue's lines took more memory than the rest of the report together; packed, the same line takes
// about 150 bytes. A row is unpacked, the same values as were read, while the report writes it.
namespace report::rows {

class Packed {
  public:
    // Adds a row at the end, as the reader gives it.
    void push(const std::vector<db::Value>& row);
    std::size_t size() const { return starts_.size(); }
    // The row's values into `row`, whose room is used again.
    void unpack(std::size_t index, std::vector<db::Value>& row) const;
    // One value of the row (null past its last), the others passed over.
    db::Value field(std::size_t index, std::size_t field) const;
    std::vector<std::vector<db::Value>> unpackAll() const;
    // The rows before `index` are no longer asked for: the memory that only they took goes.
    void releaseBefore(std::size_t index);

  private:
    // Rows are written into blocks of a fixed size (a longer row into a block of its own), so that no
    // block is copied as the rows come in and the blocks of rows written can go.
    static constexpr std::size_t BlockSize = 256 * 1024;
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t used = 0, size = 0;
    };
    unsigned char* room(std::size_t bytes);
    static db::Value valueAt(const unsigned char*& p);
    static void pass(const unsigned char*& p);

    std::vector<Block> blocks_;
    // Where each row starts: its block and its place in it.
    struct Start {
        std::uint32_t block;
        std::uint32_t at;
    };
    std::vector<Start> starts_;
    std::vector<unsigned char> scratch_; // a row being packed
};

} // namespace report::rows
