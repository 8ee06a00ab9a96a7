#pragma once

#include "platform/report/Headings.h"

#include <QSizeF>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class QTextDocument;
class QTextTable;

namespace report {

// A report's body cut into pieces that each lay out as some of its pages. A long table laid out as one
// document costs minutes and gigabytes, and every page drawn looks its cells up in the whole table; a
// piece holds a page's rows where it can. A piece starts at the top of a page where a table goes on with
// its next row: laid out alone, from the table's titles, it gives the very page the whole body gives there
// (and where a row taller than a page runs onto the page from the page above, see Piece). A row that fits
// on a page is never cut: one that reaches a page's foot starts the next page whole (see keepTogether). A
// table cut into pieces has its columns' widths fixed once, as the whole table sets them.
class BodyPages {
  public:
    // Cuts the body's HTML into pieces laid out at the page size. A piece is laid out from about
    // `rowsAtATime` rows (more when they fill no page); a body that never gives a clean cut is one piece.
    // Returns null when `stop` is set before the end. `pagesFound`, when given, is told the pages found so
    // far, for a progress shown while a long body is cut on another thread.
    static std::shared_ptr<const BodyPages> cut(const QString& html, const QSizeF& pageSize,
                                                std::size_t rowsAtATime,
                                                const std::atomic<bool>* stop = nullptr,
                                                std::atomic<int>* pagesFound = nullptr);

    int PageCount() const { return pages_; }
    // The page (0-based) on which each anchor of the body first appears.
    const std::map<QString, int>& AnchorPages() const { return anchors_; }

    // The piece that holds the page (0-based), laid out on the calling thread; `firstPage` is the page
    // of the body where the laid-out piece's first page falls (the page above the piece's own first page
    // for a piece that goes on with a row begun there).
    std::unique_ptr<QTextDocument> PieceOf(int page, int& firstPage) const;
    // The whole body as one document, laid out at the page size (for a look at its text and formats).
    std::unique_ptr<QTextDocument> Whole() const;
    // The piece's number (0-based) of the page.
    int PieceIndexOf(int page) const;
    int PieceCount() const { return static_cast<int>(pieces_.size()); }
    // The page (0-based) on which the piece's first page falls.
    int PieceFirstPage(int index) const { return pieces_[static_cast<std::size_t>(index)].firstPage; }

    // One piece: a run of the body's HTML, and the table it starts inside of. It runs on past its pages
    // into the next piece's first rows, and is laid out with them.
    //
    // A page that a table's row runs onto from the page above (a row taller than a page: its first lines
    // there, the rest here) is a piece of its own too, so that a page drawn costs the layout of its own
    // rows: the piece starts with that row, and is laid out with room above its table that puts the row
    // where it begins on the page above (`leadTop`, from that page's top). The page above is laid out
    // only for the row's first lines, and the piece's own page is the layout's second.
    struct Piece {
        qsizetype from = 0, to = 0; // of the body's HTML
        int table = -1;             // the table it goes on with from its first page, or -1
        int firstTable = 0;         // the number of the first table laid out in it (a carried one included)
        bool inTable = false;       // stops inside a table, which it closes
        int firstPage = 0;
        int pages = 0;
        double room = -1;   // for a piece that goes on with a row begun on the page above: the room above
        double leadTop = 0; // its table, and where the row begins on that page
        // What the pages' cutting moves on its pages, made on its document before it is laid out: its
        // positions from the first cell of its table's first row below the titles when it goes on with a
        // table, from its start otherwise (see originOf).
        std::vector<Move> moves;
    };
    // A table of the body: its opening tag and titles, and the widths its columns take in the whole table
    // (none while it is never cut).
    struct Table {
        qsizetype headFrom = 0, headTo = 0;
        std::vector<qsizetype> rows; // where each row starts
        qsizetype end = 0;           // where its closing tag starts
        std::vector<double> widths;
        double titlesEnd = -1; // where a row that opens a page begins, under the titles (once known)
    };

  private:
    // The pieces of a long stretch of a table, found by measuring its rows on several threads (see
    // TablePages.cpp), the first starting at `from`, a row at the top of a page; each is confirmed by the
    // layout of its own rows. A piece's rows begin on its pages, from `first` (or, for a piece that goes
    // on with a row begun on the page above, from that row) up to `next`, the first row that begins on a
    // page after them. Stops before `until`, at a row that opens a page (`next` of the last piece); holds
    // no piece when the rows cannot be measured so.
    struct TableRun {
        struct Stretch {
            int first = 0, next = 0, pages = 0;
            double room = -1, leadTop = 0; // as the piece's
            std::vector<Move> moves;
        };
        std::vector<Stretch> pieces;
    };
    TableRun pagesThrough(int table, int from, int until, const std::atomic<bool>* stop) const;
    QString pieceHtml(const Piece& p) const;
    // The body's table that each table laid out from the piece comes from (-1 where not known).
    std::vector<int> tablesLaidOut(const Piece& p, const std::vector<QTextTable*>& laid) const;
    // The piece's document, not yet laid out.
    std::unique_ptr<QTextDocument> build(const Piece& p) const;
    // The piece laid out with its moves made, as it is drawn.
    std::unique_ptr<QTextDocument> layOut(const Piece& p) const;
    // The piece laid out once, with where its pages' cutting moves what must stay whole (a window of the
    // body while it is cut into pieces).
    struct Kept {
        std::unique_ptr<QTextDocument> doc;
        std::unique_ptr<KeptPages> pages;
    };
    Kept layOutKept(const Piece& p) const;
    // Where the positions of a piece's moves count from in its document.
    int originOf(QTextDocument& doc, const Piece& p) const;
    // The moves between two positions of a document, counted from `origin`.
    static std::vector<Move> movesBetween(const std::vector<Move>& moves, int origin, int from, int to);
    // Whether a piece that goes on with a row begun on the page above was laid out with the row there.
    static bool leadHolds(QTextDocument& doc, const Piece& p);
    void fixWidths(int table);

    QString html_;
    QSizeF pageSize_;
    qsizetype contentFrom_ = 0, contentTo_ = 0; // inside <body>
    std::vector<Table> tables_;
    std::vector<Piece> pieces_;
    std::map<QString, int> anchors_;
    int pages_ = 0;
    std::atomic<int>* pagesFound_ = nullptr; // while the body is cut
};

// A document of the HTML laid out in pages of the size, once.
std::unique_ptr<QTextDocument> htmlDocument(const QString& html, const QSizeF& pageSize);

} // namespace report
