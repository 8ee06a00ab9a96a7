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
// after it, however many title rows stand between (of a first row too tall to stand with it on a page, which
// is cut wherever it goes, the first two lines). A table row that would run from one page onto the next
// starts the next page whole, under the table's repeated titles, and so does a paragraph of the body,
// unless it is taller than a page and would be cut there too. Right after a table inside a cell the toolkit
// may leave a line across a page's foot, most of it below, where it would be drawn above the next page's
// body, or most of it above, where the foot would cut it: its row starts the next page whole all the same,
// or, where the row stays, that table inside the cell starts the next page with the line.
//
// A move is a change of format: the block or table starts the next page, or the row above a row gets room
// under its text that leaves the row no room on the page, so that the toolkit takes it to the next page
// whole; or a table gets room under it (its bottom margin, which draws nothing) that begins the block right
// after it at the next page's top: after a table that reaches past a page's foot the toolkit leaves that
// block's first line across the foot, and a page break before the block would take it a page further. Its
// position is the block's, the table's first or the first cell's of the row that gets the room.
// A table whose titles leave no room on a page for a row has its titles printed once, at its top, not on
// every page it goes on to: repeated, they would leave its rows no page to stand on.
struct Move {
    enum class Kind { BlockOnNextPage, TableOnNextPage, RoomUnderRow, TitlesOnce, RoomUnderTable };
    Kind kind = Kind::BlockOnNextPage;
    int position = 0;
    double room = 0; // RoomUnderRow: added under the text of each of the row's cells; RoomUnderTable: under it
};

// Makes the moves on the document, each at its position plus `origin`. Made before the document is laid
// out they cost nothing: its one layout gives the pages they were found to give. A move whose position
// holds nothing of its kind is left out.
void makeMoves(QTextDocument& doc, const std::vector<Move>& moves, int origin = 0);

// Keeps whole what must stay whole on a document whose moves `made` are made on it already: one pass over its
// layout, in the order of the document, foresees where each move puts what follows without laying anything
// out again, and finds the moves; then they are made and the document is laid out again from the first
// item they change, and judged again from there, until a pass finds nothing more to move. So the layout
// the document is left with holds every move, and its pages are the ones it draws; where the layout shows a
// move that did not keep its row or block whole, the move is taken back. The document must have its page
// size set; it is laid out whole here if it was not yet. Returns every move made on it, in the order of
// the document. `judged`: a pass over this very layout found nothing to move or take back (foreseeMoves,
// with these moves made), so the first is not run again.
std::vector<Move> keepWhole(QTextDocument& doc, std::vector<Move> made = {}, bool judged = false);

// The same on a document with no move made yet.
void keepTogether(QTextDocument& doc);

// A last page that would hold only empty lines (an empty paragraph closing a table's cell, carried past the
// page's foot, or empty paragraphs closing the body) would be drawn blank: those paragraphs are hidden, so
// that they take no room and the layout gives no such page. A paragraph that holds text or a picture is
// never hidden, and where hiding leaves the page all the same (a row of empty cells' borders stands on it)
// nothing is. The document is laid out again when they change.
void noEmptyLastPage(QTextDocument& doc);

// The moves one pass over a document's layout finds beside those `made` on it already (at their positions
// in the document): what the pass foresees, to be made on another document of the same text before its
// layout (up to where the pass could not tell: `whole`, when given, is told whether it told them all).
std::vector<Move> foreseeMoves(QTextDocument& doc, const std::vector<Move>& made = {}, bool* whole = nullptr);

// The moves of a document of paragraphs alone, foreseen before it is laid out: no table, heading or page
// break of its own, each paragraph of one font and as many lines as it has line breaks, each line well
// within the page's width and no taller than the page. A paragraph's lines do not change height with where
// they fall, so the pass's moves are known from the fonts and margins alone, and made before the document's
// one layout they cost nothing. Whether they hold is the layout's to say (see held): where it stands
// otherwise, they are taken back. Holds no move for any other document, when what must stay whole is not
// kept so, or where a move would leave a page with no text (the layout's pass takes such a move back).
class ParagraphMoves {
  public:
    explicit ParagraphMoves(QTextDocument& doc);
    const std::vector<Move>& moves() const { return moves_; }
    // Whether the document, laid out with the moves made, stands as foreseen: every paragraph where it was
    // placed, its lines as many, as tall and where they were placed.
    bool held(QTextDocument& doc) const;

  private:
    struct Placed {
        double top = 0;
        std::vector<double> offsets, heights;
    };
    std::vector<Placed> paragraphs_;
    std::vector<Move> moves_;
};

// Takes the moves made on a laid-out document back, and lays out again what follows the first.
void takeBackMoves(QTextDocument& doc, const std::vector<Move>& moves);

// Whether what must stay whole is kept so: on, unless switched off to measure what keeping it costs (a
// report laid out without moving anything beside the same report with its moves). Off, no move is found.
void setKeepingWhole(bool on);

} // namespace report
