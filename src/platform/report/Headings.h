#pragma once

#include <memory>
#include <optional>
#include <vector>

class QTextBlock;
class QTextDocument;
class QTextTable;

namespace report {

// What the pages never cut. A heading that would end a page with its first lines on the next one starts
// the next page instead: a heading keeps at least the two lines after it, and the first row of a table
// after it, however many title rows stand between. A table row that would run from one page onto the next
// starts the next page whole, under the table's repeated titles, and so does a paragraph of the body,
// unless it is taller than a page and would be cut there too. Right after a table inside a cell the toolkit
// may leave a line across a page's foot, most of it below, where it would be drawn above the next page's
// body: its row starts the next page whole all the same, or, where the row stays, that table inside the
// cell starts the next page with the line.
//
// A move is a change of format: the block or table starts the next page, or the row above a row gets room
// under its text that leaves the row no room on the page, so that the toolkit takes it to the next page
// whole. Its position is the block's, the table's first or the first cell's of the row that gets the room.
// A table whose titles leave no room on a page for a row has its titles printed once, at its top, not on
// every page it goes on to: repeated, they would leave its rows no page to stand on.
struct Move {
    enum class Kind { BlockOnNextPage, TableOnNextPage, RoomUnderRow, TitlesOnce };
    Kind kind = Kind::BlockOnNextPage;
    int position = 0;
    double room = 0; // RoomUnderRow: added under the text of each of the row's cells
};

// Makes the moves on the document, each at its position plus `origin`. Made before the document is laid
// out they cost nothing: its one layout gives the pages they were found to give. A move whose position
// holds nothing of its kind is left out.
void makeMoves(QTextDocument& doc, const std::vector<Move>& moves, int origin = 0);

// The pages of a document once what must stay whole is moved, found in one pass over the document's one
// layout, in the order of the document: each move is judged where the moves before it put what it moves,
// and where it puts what follows is worked out from the layout as it is, without laying anything out
// again. A line's place is the layout's own number: the layout steps from page to page by the page's
// height in its units of 1/64 pixel, and so do the pages here. Only where the layout cannot tell where a
// move puts what follows (a row taller than a page after a move, a block the layout placed in a way of
// its own) are the moves found so far made on the document and what follows laid out again. The document
// must have its page size set; it is laid out whole here if it was not yet.
class KeptPages {
  public:
    explicit KeptPages(QTextDocument& doc);
    ~KeptPages();
    KeptPages(const KeptPages&) = delete;
    KeptPages& operator=(const KeptPages&) = delete;

    // Every move, in the order of the document: those made on the document here and those still to make.
    std::vector<Move> Moves() const;
    // The moves not made on the document.
    const std::vector<Move>& ToMake() const;

    // The document's pages, and where its parts stand once the moves are made: a block's rectangle, a
    // table row's top (its first cell's first block; none when a cell of a row above reaches into it) and
    // bottom (the lowest of its cells' last blocks).
    int PageCount() const;
    double BlockTop(const QTextBlock& block) const;
    std::optional<double> RowTop(QTextTable& table, int row) const;
    double RowBottom(QTextTable& table, int row) const;

    struct Placed; // what the pass found

  private:
    std::unique_ptr<Placed> placed_;
};

// Finds the moves and makes them on the document, which is laid out again where they change it.
void keepTogether(QTextDocument& doc);

// Whether what must stay whole is kept so: on, unless switched off to measure what keeping it costs (a
// report laid out without moving anything beside the same report with its moves). Off, no move is found.
void setKeepingWhole(bool on);

} // namespace report
