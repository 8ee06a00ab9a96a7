#pragma once

#include "platform/report/Headings.h"

#include <QSizeF>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QTextDocument;
class QTextTable;
class QThread;

namespace report {

// A report's body cut into pieces that each lay out as some of its pages. A long table laid out as one
// document costs minutes and gigabytes, and every page drawn looks its cells up in the whole table; a
// piece holds a few pages' rows where it can. A piece starts at the top of a page where a table goes on
// with its next row, and runs on past its pages into the next piece's first rows.
//
// The pages are the layout's: a piece is laid out by one routine (see layOut) from its HTML and the moves
// made on it before its layout, and the same routine gives the cutting its pages and the drawing what it
// draws, so the two cannot count differently. The cutting counts a piece's pages from that layout: its
// pages are those before the page on which the next piece's first row begins, where everything before that
// row ends on the pages above. What the pass foresees (see keepWhole) only proposes where pieces end and
// what moves; a layout that shows otherwise is laid out again until it holds every move. A table cut into
// pieces has its columns' widths fixed once, as the whole table sets them.
class BodyPages {
  public:
    // Cuts the body's HTML into pieces laid out at the page size. A piece is laid out from about
    // `rowsAtATime` rows (more when they fill no page); a body that never gives a clean cut is one piece.
    // Returns null when `stop` is set before the end. `pagesFound`, when given, is told the pages found so
    // far, for a progress shown while a long body is cut on another thread. Throws NoRoom when a line of
    // the body is taller than the page.
    static std::shared_ptr<const BodyPages> cut(const QString& html, const QSizeF& pageSize,
                                                std::size_t rowsAtATime,
                                                const std::atomic<bool>* stop = nullptr,
                                                std::atomic<int>* pagesFound = nullptr);
    // The page leaves the body less room than one of its lines needs.
    struct NoRoom {};

    int PageCount() const { return pages_; }
    // The page (0-based) on which each anchor of the body first appears.
    const std::map<QString, int>& AnchorPages() const { return anchors_; }

    // The piece that holds the page (0-based), laid out on the calling thread; `firstPage` is the page
    // of the body where the laid-out piece's first page falls.
    std::unique_ptr<QTextDocument> PieceOf(int page, int& firstPage) const;
    // The whole body as one document, laid out at the page size (for a look at its text and formats).
    std::unique_ptr<QTextDocument> Whole() const;
    // The piece's number (0-based) of the page.
    int PieceIndexOf(int page) const;
    int PieceCount() const { return static_cast<int>(pieces_.size()); }
    // The page (0-based) on which the piece's first page falls.
    int PieceFirstPage(int index) const { return pieces_[static_cast<std::size_t>(index)].firstPage; }

    // What a table of a piece takes around its cells, taken down for a cell's line that has less room on a
    // page than it needs: the table (counted in the order of the piece's document, tables inside cells
    // after the table that holds them) and its border, cell spacing and cell padding.
    // Where `row` is set, the entry is instead the cell of that row and column that sets its own padding,
    // with the top and bottom padding it is given (below 0: a side it leaves to the table).
    struct CellRoom {
        int table = 0;
        double border = 0, spacing = 0, padding = 0;
        int row = -1, column = -1;
        double top = -1, bottom = -1;
    };
    // One piece: a run of the body's HTML, and the table it starts inside of. It runs on past its pages
    // into the next piece's first rows, and is laid out with them.
    struct Piece {
        qsizetype from = 0, to = 0; // of the body's HTML
        int table = -1;             // the table it goes on with from its first page, or -1
        int firstTable = 0;         // the number of the first table laid out in it (a carried one included)
        bool inTable = false;       // stops inside a table, which it closes
        int firstPage = 0;
        int pages = 0;
        // The moves made on its document before it is laid out: its positions from the first cell of its
        // table's first row below the titles when it goes on with a table, from its start otherwise (see
        // originOf).
        std::vector<Move> moves;
        // Whether its layout with those moves holds every move already: the cutting saw the pass over it
        // find nothing more, which it would not find either when the piece is drawn.
        bool clean = false;
        // The tables given less room around their cells, where the layout with the piece's moves left a
        // cell's line taller than its room across a page's foot: made before its layout.
        std::vector<CellRoom> rooms;
    };
    // A table of the body: its opening tag and titles, and the widths its columns take in the whole table
    // (none while it is never cut).
    struct Table {
        qsizetype headFrom = 0, headTo = 0;
        std::vector<qsizetype> rows; // where each row starts
        qsizetype end = 0;           // where its closing tag starts
        std::vector<double> widths;
    };

  private:
    // A piece laid out, with every move made on it (counted as the piece's are), and whether that layout
    // held the piece's own moves already.
    struct Laid {
        std::unique_ptr<QTextDocument> doc;
        std::vector<Move> moves;
        int origin = 0; // where the moves count from in the document
        bool clean = false;
    };
    // The one routine that lays a piece out, for its pages as for its drawing: its document with its moves
    // made, laid out once, and unless the piece is clean, kept whole (see keepWhole).
    Laid layOut(const Piece& p) const;
    // The same for drawing a piece the cutting laid out.
    std::unique_ptr<QTextDocument> drawn(const Piece& p) const;
    // Its two steps: the document with its moves made, laid out once (and, `checked`, its lines found to
    // fit on a page, else NoRoom); then kept whole. A piece given no move may have its moves foreseen on
    // its document before the layout (`foresee`, counted from the origin given), made and kept in its moves.
    using Foresight = std::function<std::vector<Move>(QTextDocument&, int origin)>;
    Laid layOutPlain(const Piece& p, bool checked = true, const Foresight& foresee = nullptr) const;
    void keepLaid(Laid& l, const Piece& p, bool judged = false) const;
    // The piece made clean where that can be, from its layout: laid out again with every move that layout
    // made, which it keeps when the new layout holds them all and `same` finds it as the first (the same
    // page where the next piece begins); otherwise the piece stays as it was, to be kept whole again as it
    // is drawn. Returns the layout the piece's pages are counted from.
    Laid layOutClean(Piece& p, Laid laid, const std::function<bool(QTextDocument&)>& same) const;
    // A page that a row of a table begins in a window's layout, everything before the row ending on the
    // pages above: the row (of the body's table), and where its first cell begins in the document.
    struct Cut {
        int page = 0, table = -1, row = 0, at = 0;
    };
    // The pages a window laid out can end before, in order; `carriedRow` is the row of the table the window
    // goes on with.
    std::vector<Cut> cleanCuts(QTextDocument& doc, const Piece& window, int carriedRow) const;
    // The pieces of a long stretch of a table, found by measuring its rows on several threads (see
    // TablePages.cpp), the first starting at `from`, a row at the top of a page; each is the layout of its
    // own rows, from `first` up to `last`, whose pages end where `next`, the first row that begins a page
    // after them, begins. Stops before `until`; holds no piece when the rows cannot be measured so.
    struct TableRun {
        struct Stretch {
            int first = 0, last = 0, next = 0, pages = 0;
            std::vector<Move> moves;
            bool clean = false;
        };
        std::vector<Stretch> pieces;
    };
    TableRun pagesThrough(int table, int from, int until, const std::atomic<bool>* stop) const;
    QString pieceHtml(const Piece& p) const;
    // The body's table that each table laid out from the piece comes from (-1 where not known).
    std::vector<int> tablesLaidOut(const Piece& p, const std::vector<QTextTable*>& laid) const;
    // The piece's document, not yet laid out.
    std::unique_ptr<QTextDocument> build(const Piece& p) const;
    // Where the positions of a piece's moves count from in its document.
    int originOf(QTextDocument& doc, const Piece& p) const;
    // The moves between two positions of a document, counted from `origin`.
    static std::vector<Move> movesBetween(const std::vector<Move>& moves, int origin, int from, int to);
    void fixWidths(int table);

    QString html_;
    QSizeF pageSize_;
    qsizetype contentFrom_ = 0, contentTo_ = 0; // inside <body>
    std::vector<Table> tables_;
    std::vector<Piece> pieces_;
    std::map<QString, int> anchors_;
    int pages_ = 0;
    std::atomic<int>* pagesFound_ = nullptr; // while the body is cut
    // The layout of a body cut as one piece on the thread that shows it, kept for that thread's first
    // drawing of it.
    mutable std::mutex readyLock_;
    mutable std::unique_ptr<QTextDocument> ready_;
    QThread* readyThread_ = nullptr;
};

// Whether a piece of a long table of plain rows has its move foreseen from its rows' measured heights and
// made before its one layout (see TablePages.cpp): on, unless switched off to compare. Its pages and lines
// are the same either way.
void setForeseeingRows(bool on);
// Whether the threads that find a long table's pages lay out fewer of them (see TablePages.cpp): the table's
// rows learnt from 64 rows where those show a page's end and two rows on a page (256 otherwise), waves of
// pieces that start narrow and grow while their foresight holds, a piece that showed no page's end not laid
// out again, and a piece that held its foreseen move read once. On, unless switched off to compare. Its
// pages and the words on them are the same either way, their places up to the layout's rounding.
void setSparingTableLayouts(bool on);
// Whether a long table's last rows are laid out on the threads with the rest of its rows: for a table of 512
// rows or more the threads take it on to its last rows (see cut). On, unless switched off to compare: the
// threads then stop a window short of its end. Its pages and the words on them are the same either way, their
// places up to the layout's rounding (a page laid out from another start).
void setLongTablesOnThreads(bool on);
// Whether a window that would end inside such a table (rows of as many columns, no cell over rows, no table
// in its cells) ends a quarter of a window's rows into it, the threads taking the table on from there (see
// cut). On, unless switched off to compare: the window then reaches its whole rows. Its pages and the words
// on them are the same either way, their places up to the layout's rounding.
void setWindowsShortInLongTables(bool on);
// How many pieces had their move foreseen so and held by their layout, and how many were laid out again.
struct RowForesight {
    int held = 0, missed = 0;
};
RowForesight rowForesight();

// Whether the lines of a table that may reach past the page are placed from one block of each column and
// format of its cells (see narrowWideTables in Pages.cpp): on, unless switched off to compare, when every
// block is placed by the layout. Its widths, lines and pages are the same either way.
void setPlacingByColumn(bool on);

// A document of the HTML laid out in pages of the size, once.
std::unique_ptr<QTextDocument> htmlDocument(const QString& html, const QSizeF& pageSize);

} // namespace report
