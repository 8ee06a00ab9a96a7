#include "platform/report/Headings.h"

#include "platform/report/LayoutTools.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <atomic>
#include <deque>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace report {

namespace {

// The layout places everything in steps of 1/64 pixel: two places closer than this are one.
constexpr double Tiny = 1.0 / 256;
constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
// Room above a page's foot beyond any a line or a row needs under it.
constexpr double Clear = 50;

// The pages as the layout counts them: each the page's height long, in the layout's units.
struct Steps {
    double step;
    int pageOf(double y) const { return static_cast<int>(std::floor(y / step)); }
    double topOf(int page) const { return page * step; }
    // The foot of the page on which y stands: where the next page begins.
    double footOf(double y) const { return topOf(pageOf(y) + 1); }
    // Whether a text from top to bottom stands on more than one page.
    bool crosses(double top, double bottom) const { return bottom > footOf(top); }
    // Whether a line that begins on a page is drawn on the next one (see layout::pageOfLine), above its
    // body: one the layout left across the page's foot with most of it below.
    bool overFoot(double top, double height) const {
        return layout::pageOfLine(top, height, step) > pageOf(top);
    }
};

// Where the layout puts the lines of a block of the heights from `top`: a line that would cross a page's
// foot goes to the top of the next page, unless it is taller than a page.
struct LinesPlaced {
    double firstTop = 0, lastBottom = 0;
};
LinesPlaced placeLines(const Steps& s, double top, const std::vector<double>& heights,
                       std::vector<double>* offsets = nullptr) {
    LinesPlaced p{top, top};
    double y = top;
    for (std::size_t j = 0; j < heights.size(); ++j) {
        if (heights[j] <= s.step && y + heights[j] > s.footOf(y))
            y = s.footOf(y);
        if (j == 0)
            p.firstTop = y;
        if (offsets)
            offsets->push_back(y - top);
        y += heights[j];
    }
    p.lastBottom = y;
    return p;
}

// A block's lines as laid out: where its rectangle begins, and each line's place in it and height.
struct BlockLines {
    double top = 0;
    std::vector<double> offsets, heights;
    bool any() const { return !heights.empty(); }
    double firstTop() const { return top + offsets.front(); }
    double lastBottom() const { return top + offsets.back() + heights.back(); }
};
// Its lines from the top of its rectangle, where that is known already: placing a block in a table's cell
// looks the cell up, which costs more than the rest.
BlockLines linesOf(double top, const QTextBlock& b) {
    BlockLines l;
    l.top = top;
    if (const QTextLayout* text = b.layout())
        for (int j = 0; j < text->lineCount(); ++j) {
            const QTextLine line = text->lineAt(j);
            l.offsets.push_back(line.y());
            l.heights.push_back(line.height());
        }
    return l;
}
BlockLines linesOf(QAbstractTextDocumentLayout& layout, const QTextBlock& b) {
    return linesOf(layout.blockBoundingRect(b).top(), b);
}

// Whether the layout placed a block's lines as placeLines does: one after the other, a line going to the
// next page only where it would cross a page's foot. A block whose lines stand otherwise (another line
// height, a place of the layout's own) is placed by the layout alone.
bool placedAsLines(const Steps& s, const BlockLines& l) {
    if (!l.any())
        return false;
    std::vector<double> offsets;
    placeLines(s, l.top, l.heights, &offsets);
    for (std::size_t j = 0; j < offsets.size(); ++j)
        if (std::abs(offsets[j] - l.offsets[j]) > Tiny)
            return false;
    return true;
}

// A cell's line the layout takes to the next page: one that has less room under it, above the page's foot,
// than the table's bottom margin, cell spacing and border and the cell's bottom padding take (`needed`), or
// more by less than a pixel, which the layout rounds in a way of its own: the lines it laid out narrow that
// down (`Doubt`). A line with less room than needed went on, one with a pixel more stayed, in every table
// laid out while this was written; a table whose lines say otherwise, or of borders and cells of other
// kinds, has each line's fate unknown.
struct Doubt {
    double below =
        -std::numeric_limits<double>::infinity(); // a line with this much more room, or less, went on
    double above = 1;                             // one with this much more room, or more, stayed
    bool known = true;
    void went(double more) {
        below = std::max(below, more);
        known = known && more < 1;
    }
    void stayed(double more) {
        above = std::min(above, more);
        known = known && more >= 0;
    }
    // Whether a line with `room` under it above the foot goes on (-1), stays (1), or which is not known (0).
    int fate(double room, double needed) const {
        if (!known || std::isnan(needed))
            return 0;
        const double more = room - needed;
        if (more < 0 || more <= below)
            return -1;
        return more >= above ? 1 : 0;
    }
};

// The room a cell's lines need under them above a page's foot (see Doubt); none known for a cell of
// borders of its own or a table of collapsed borders.
struct TableRoom {
    double below = 0,
           padding = 0; // the table's margin, padding, spacing and border below a cell; a cell's padding
    bool collapsed = false;
    explicit TableRoom(const QTextTable& table) {
        const QTextTableFormat t = table.format();
        below = t.bottomMargin() + t.padding() + t.cellSpacing() + t.border();
        padding = t.cellPadding();
        collapsed = t.borderCollapse();
    }
    double needed(const QTextTableCell& cell) const {
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (collapsed)
            return Unknown;
        // A cell's own bottom border stands between its last line and the foot: as wide as it is set, or 3
        // when only its style is; without a style it is not drawn and takes no room.
        double border = 0;
        if (f.hasProperty(QTextFormat::TableCellBottomBorderStyle))
            border = f.hasProperty(QTextFormat::TableCellBottomBorder) ? f.bottomBorder() : 3;
        return below + border +
               (f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : padding);
    }
};

// A table row as laid out: where it stands (its first cell's first block), where its cells' text begins
// (the highest first block) and its lines begin and end; and, were it not cut by a page's foot, where its
// lines would stand, one after the other. `whole` is false for a row that a cell of another row reaches
// into.
//
// A row whose cells hold tables of their own is known only as the layout gives it, on one page: the
// layout places those tables' cells side by side and takes their rows to the next page by rules of its own,
// so their lines tell neither the row's height when it is cut nor where it goes when it is moved.
struct RowPlace {
    bool whole = false;
    bool nested = false; // a cell holds a table
    double top = 0, start = 0;
    double lines = 0; // the tallest cell's own lines added up: less than the row's height, never more
    double textTop = 0, textBottom = 0, bottom = 0;                // as laid out
    bool known = false;                                            // its lines' heights known, cut or not
    double wholeTextTop = 0, wholeTextBottom = 0, wholeBottom = 0; // not cut
    bool cut = false;                                              // some line went on to a later page
    // Of each line of its cells (or of a table inside one) that the layout left across a page's foot, most
    // of it below (see Steps::overFoot) or right after a table inside the cell: where the table right above
    // the line in its cell begins, or -1 (see lineOverFoot). Right after a table inside a cell the layout
    // may leave a line so, and would take it on past the next page if it were given a page break of its own.
    std::vector<int> overFoot;
    double goesOn = Unknown;                                       // where the first line that went on stands
    // Of each cell, not cut: its first and last line's bottoms, less the row's top, and the room they need.
    struct Cell {
        double first = 0, last = 0, needed = 0;
    };
    std::vector<Cell> cells;
};

// The table right above a block in its frame (a table inside a cell, just before the cell's next text), or
// none.
QTextTable* tableAbove(const QTextBlock& b) {
    const QTextBlock before = b.previous();
    if (!before.isValid())
        return nullptr;
    const QTextDocument& doc = *b.document();
    const QTextFrame* here = doc.frameAt(b.position());
    for (QTextFrame* f = doc.frameAt(before.position()); f; f = f->parentFrame())
        if (f->parentFrame() == here)
            return qobject_cast<QTextTable*>(f);
    return nullptr;
}

// Of a cell's line that the layout left across a page's foot: where the table right above it in its cell
// begins, where that table begins on the line's page, or -1, added to `out`. One with most of it below the
// foot is drawn above the next page's body; right after a table inside the cell the layout places the
// first line without looking at the foot, and one with most of it above runs over the foot on its page.
// Only a table that begins on the line's page goes on to the next page with it.
void lineOverFoot(const Steps& s, QAbstractTextDocumentLayout& layout, const QTextBlock& b, const BlockLines& l,
                  std::size_t j, std::vector<int>& out) {
    const double top = l.top + l.offsets[j];
    const bool below = s.overFoot(top, l.heights[j]);
    // An empty line after a table (the cell's end) runs over the foot with nothing to cut: moving the table
    // for it would leave its page with nothing of the body.
    if (!below && !(j == 0 && l.heights[j] <= s.step && s.crosses(top, top + l.heights[j] - Tiny) &&
                    !b.text().trimmed().isEmpty()))
        return;
    QTextTable* above = j == 0 ? tableAbove(b) : nullptr;
    if (above && s.pageOf(layout.frameBoundingRect(above).top()) == s.pageOf(top))
        out.push_back(above->firstPosition());
    else if (below)
        out.push_back(-1);
}

// Of each line of a block of a cell that the layout left across a page's foot, as lineOverFoot.
void linesOverFoot(const Steps& s, QAbstractTextDocumentLayout& layout, const QTextBlock& b, std::vector<int>& out) {
    const BlockLines l = linesOf(layout, b);
    for (std::size_t j = 0; j < l.heights.size(); ++j)
        lineOverFoot(s, layout, b, l, j, out);
}

// A row that shares a cell with another row is not placed, but the lines of its own cells that the layout
// left across a page's foot right after a table inside the cell are known all the same: that table starts
// the next page with the line, as in a row of its own.
RowPlace sharedRowPlace(const Steps& s, QTextTable& table, QAbstractTextDocumentLayout& layout, int row) {
    RowPlace p;
    QTextDocument& doc = *table.document();
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (cell.row() != row || cell.column() != c)
            continue;
        const QTextBlock last = doc.findBlock(cell.lastPosition());
        for (QTextBlock b = doc.findBlock(cell.firstPosition()); b.isValid(); b = b.next()) {
            linesOverFoot(s, layout, b, p.overFoot);
            if (b == last)
                break;
        }
    }
    return p;
}

RowPlace rowPlace(const Steps& s, QTextTable& table, QAbstractTextDocumentLayout& layout, int row,
                  Doubt& doubt) {
    RowPlace p;
    const TableRoom tableRoom(table);
    QTextDocument& doc = *table.document();
    const double inf = std::numeric_limits<double>::infinity();
    p.start = p.textTop = p.wholeTextTop = inf;
    p.textBottom = p.bottom = p.wholeTextBottom = p.wholeBottom = -inf;
    p.known = true;
    bool first = true;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (cell.row() != row || cell.rowSpan() != 1)
            return sharedRowPlace(s, table, layout, row);
        if (cell.column() != c)
            continue;
        const double needed = tableRoom.needed(cell);
        const QTextBlock firstBlock = doc.findBlock(cell.firstPosition());
        const QTextBlock lastBlock = doc.findBlock(cell.lastPosition());
        const bool single = firstBlock == lastBlock;
        RowPlace::Cell own{0, 0, needed};
        double cellBottom = -inf, cellLines = 0;
        for (QTextBlock b = firstBlock; b.isValid(); b = b.next()) {
            const QRectF rect = layout.blockBoundingRect(b);
            const BlockLines l = linesOf(rect.top(), b);
            // A block of a table inside the cell: its lines stand beside others', with room of that
            // table's own below them.
            const bool inner = doc.frameAt(b.position()) != &table;
            p.nested = p.nested || inner;
            if (first) {
                p.top = l.top;
                first = false;
            }
            if (b == firstBlock)
                p.start = std::min(p.start, l.top);
            p.bottom = std::max(p.bottom, rect.bottom());
            if (l.any()) {
                p.textTop = std::min(p.textTop, l.firstTop());
                p.textBottom = std::max(p.textBottom, l.lastBottom());
                // Lines one after the other but where one went on to a later page.
                double expected = 0, height = 0;
                bool cutHere = false;
                for (std::size_t j = 0; j < l.heights.size(); ++j) {
                    lineOverFoot(s, layout, b, l, j, p.overFoot);
                    const double would = l.top + expected; // where it would stand, not cut
                    const double room = s.footOf(would) - (would + l.heights[j]);
                    if (l.offsets[j] < expected - Tiny) {
                        p.known = false;
                    } else if (l.offsets[j] > expected + Tiny) {
                        cutHere = true;
                        if (!std::isnan(needed) && !inner)
                            doubt.went(room - needed);
                        if (std::isnan(p.goesOn) && !inner && s.pageOf(l.top + l.offsets[j]) > s.pageOf(would))
                            p.goesOn = l.top + l.offsets[j];
                    } else if (!std::isnan(needed) && !inner) {
                        doubt.stayed(room - needed);
                    }
                    if (b == firstBlock && j == 0)
                        own.first = l.top + l.heights[j];
                    expected = l.offsets[j] + l.heights[j];
                    height += l.heights[j];
                }
                if (!inner)
                    cellLines += height;
                if (cutHere) {
                    p.cut = true;
                    if (!single)
                        p.known = false; // the room between its paragraphs is not known
                }
                p.wholeTextTop = std::min(p.wholeTextTop, l.top);
                p.wholeTextBottom = std::max(p.wholeTextBottom, l.top + height);
                p.wholeBottom = std::max(p.wholeBottom, l.top + height);
                cellBottom = std::max(cellBottom, single ? l.top + height : l.lastBottom());
            } else {
                p.known = false;
            }
            if (b == lastBlock)
                break;
        }
        own.last = cellBottom;
        p.cells.push_back(own);
        p.lines = std::max(p.lines, cellLines);
    }
    if (first || std::isinf(p.textTop))
        return RowPlace{};
    p.whole = true;
    if (p.nested && s.crosses(p.top, std::max(p.bottom, p.textBottom))) {
        p.cut = true;
        p.known = false;
    }
    if (!p.cut) { // as laid out, also for cells of several paragraphs
        p.wholeTextTop = p.textTop;
        p.wholeTextBottom = p.textBottom;
        p.wholeBottom = p.bottom;
        p.known = true;
    }
    for (RowPlace::Cell& c : p.cells) {
        c.first -= p.top;
        c.last -= p.top;
    }
    return p;
}

// What the layout does with a row that stands at `top` (where a row of the same cells stood at p.top): keeps
// it whole on the page of its text, cuts it (some line goes on to the next page), or takes it to the next
// page whole (not one of its first lines has room); Unknown when a line's fate is not known.
enum class RowFate { Whole, Cut, Taken, Unknown };
RowFate rowFate(const Steps& s, const RowPlace& p, double top, const Doubt& doubt) {
    const double foot = s.footOf(top + (p.wholeTextTop - p.top));
    bool anyFirstStays = false, allFirstGo = true, anyLastGoes = false, allLastStay = true;
    for (const RowPlace::Cell& c : p.cells) {
        const int first = doubt.fate(foot - (top + c.first), c.needed);
        const int last = doubt.fate(foot - (top + c.last), c.needed);
        anyFirstStays = anyFirstStays || first > 0;
        allFirstGo = allFirstGo && first < 0;
        anyLastGoes = anyLastGoes || last < 0;
        allLastStay = allLastStay && last > 0;
    }
    if (p.nested) // only a row that ends well above the foot is known: it stays whole
        return allLastStay ? RowFate::Whole : RowFate::Unknown;
    if (allFirstGo)
        return RowFate::Taken;
    if (!anyFirstStays)
        return RowFate::Unknown;
    if (anyLastGoes)
        return RowFate::Cut;
    return allLastStay ? RowFate::Whole : RowFate::Unknown;
}

// Where the pass foresees the document's parts once the moves it found are made: a root block's and a frame's
// shift, each table row's shift and bottom, the pages.
struct Placed {
    double step = 0;
    int pages = 0;
    std::unordered_map<int, double> blocks; // root blocks by number: moved less laid out
    std::unordered_map<const QTextFrame*, double> frames;
    struct Rows {
        std::vector<double> shift, bottom; // of each row's top once moved; its bottom once moved
    };
    std::unordered_map<const QTextTable*, Rows> tables;
};

// The move of the same kind at the same place among `moves` (its room may differ), or their end.
std::vector<Move>::const_iterator findMove(const std::vector<Move>& moves, const Move& m) {
    return std::find_if(moves.begin(), moves.end(),
                        [&](const Move& d) { return d.kind == m.kind && d.position == m.position; });
}

// One pass over the document's root frame in order: each block and table is placed where the moves before
// it put it, and what must stay whole is moved.
class Pass {
  public:
    // The pass goes on from the root frame's item at `from`: what stands before it is laid out with the
    // moves `made` on the document, and is not judged again.
    Pass(QTextDocument& doc, Placed& out, int from, const std::vector<Move>& made,
         const std::vector<Move>& refused)
        : doc_(doc), layout_(*doc.documentLayout()), s_{layout::pageStep(doc.pageSize().height())}, out_(out),
          from_(from), made_(made), refused_(refused) {}

    // False when it reached what the layout alone can place after the moves found: they are then in
    // `found`, to be made before the pass goes on from `stoppedAt`.
    bool run() {
        for (auto it = doc_.rootFrame()->begin(); !it.atEnd(); ++it) {
            QTextFrame* f = it.currentFrame();
            const int at = f ? f->firstPosition() - 1 : it.currentBlock().position();
            if (at < from_) {
                follow(it);
                continue;
            }
            const bool placed = f ? frame(*f) : block(it, it.currentBlock());
            if (!placed) {
                stoppedAt = at;
                return false;
            }
            if (f)
                at_.frameEndMoved = at_.endMoved;
        }
        // The layout counts the pages by its height and the page's.
        const double height = layout_.documentSize().height() + (at_.endMoved - at_.end);
        out_.pages = std::max(1, static_cast<int>(std::ceil(height / doc_.pageSize().height())));
        return true;
    }

    std::vector<Move> found;
    std::optional<Move> takenBack;
    int stoppedAt = 0;

  private:
    // An item before where the pass goes on: it stands where it was laid out.
    void follow(QTextFrame::iterator it) {
        if (QTextFrame* f = it.currentFrame()) {
            at_.end = at_.endMoved = layout_.frameBoundingRect(f).bottom();
            at_.breakAfter = f->frameFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
            at_.breaksBelow = false;
            at_.afterFrame = true;
            at_.frameEndMoved = at_.endMoved;
            at_.table = f->frameFormat().position() == QTextFrameFormat::InFlow ? qobject_cast<QTextTable*>(f) : nullptr;
            at_.tableAbove = at_.table;
            headingAbove_ = false;
            return;
        }
        const QTextBlock b = it.currentBlock();
        const QTextBlockFormat f = b.blockFormat();
        const BlockLines l = linesOf(layout_, b);
        at_.end = at_.endMoved = endOf(l);
        at_.breaksBelow = placedAsLines(s_, l);
        at_.afterFrame = at_.afterFrame && b.text().isEmpty();
        at_.table = nullptr;
        if (!at_.afterFrame)
            at_.tableAbove = nullptr;
        at_.breakAfter = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        if (!b.text().isEmpty() || f.headingLevel() > 0)
            headingAbove_ = f.headingLevel() > 0;
    }

    static bool holds(const std::vector<Move>& moves, const Move& m) { return findMove(moves, m) != moves.end(); }
    bool wasMade(const Move& m) const { return holds(made_, m); }
    bool wasRefused(const Move& m) const { return holds(refused_, m); }
    // Where the item before ends (its last line's bottom, a frame's rectangle's bottom), as laid out and
    // once moved, and whether it has the next page begin after it.
    struct Flow {
        double end = 0, endMoved = 0;
        bool breakAfter = false;
        // Whether a page break after the item begins the next page below `endMoved`: not so after a block
        // whose lines the layout placed in a way of its own, nor after a frame.
        bool breaksBelow = true;
        // The item is a frame, or a block of no text right after one, and where the frame ends once moved.
        bool afterFrame = false;
        double frameEndMoved = 0;
        QTextTable* table = nullptr; // the item is this table, in the flow
        // The same, or blocks of no text right after it: white space between a table and the paragraph
        // after it gives such a block.
        QTextTable* tableAbove = nullptr;
        bool moved() const { return std::abs(endMoved - end) > Tiny; }
    };

    // Where an item begins after the item before: after the page break before it, if any.
    double base(double end, bool breaks) const { return breaks ? s_.footOf(end) : end; }

    // A block placed after the flow: where its rectangle begins once moved, and its lines; `known` false
    // for a block whose lines the layout placed in a way of its own when it is not where it was laid out.
    struct BlockPlaced {
        bool known = false, asLines = false;
        bool across = false; // its first line left across a page's foot (see placeBlock)
        double gap = 0, top = 0;
        LinesPlaced lines;
    };
    BlockPlaced placeBlock(const Flow& flow, const QTextBlock& b, const BlockLines& l) const {
        const QTextBlockFormat f = b.blockFormat();
        const bool breaks = flow.breakAfter || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        BlockPlaced p;
        p.gap = l.top - base(flow.end, breaks);
        p.top = base(flow.endMoved, breaks) + p.gap;
        p.asLines = placedAsLines(s_, l);
        if (p.asLines) {
            p.lines = placeLines(s_, p.top, l.heights);
            p.known = true;
            // Right after a frame the layout places a block's first line where it falls, across a page's
            // foot too, where it would take any other line to the next page.
            p.across = flow.afterFrame && std::abs(p.lines.firstTop - p.top) > Tiny;
        } else if (std::abs(p.top - l.top) <= Tiny) {
            p.top = l.top;
            p.lines = l.any() ? LinesPlaced{l.firstTop(), l.lastBottom()} : LinesPlaced{l.top, l.top};
            p.known = true;
        }
        return p;
    }
    static double endOf(const BlockLines& l) { return l.any() ? l.lastBottom() : l.top; }

    bool block(QTextFrame::iterator it, const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        const BlockLines l = linesOf(layout_, b);
        BlockPlaced p = placeBlock(at_, b, l);
        if (!p.known)
            return stop();
        // The block on the next page: a page break after the item before. After a frame, or a block of no
        // text after it, the layout begins the next page with the margin between the block and the block
        // before it (none right after a frame), when the item before ends well above its page's foot.
        bool nextKnown = at_.breaksBelow;
        double nextTop = s_.footOf(at_.endMoved) + p.gap;
        if (!nextKnown && at_.afterFrame &&
            s_.pageOf(at_.frameEndMoved - Clear) == s_.pageOf(at_.endMoved + Clear)) {
            nextKnown = true;
            nextTop = s_.footOf(at_.endMoved) + marginAbove(it, f);
        }
        // A line that a move would leave across a page's foot (right after a table the layout places a
        // block's first line without looking at the foot) would be drawn on two pages: the block starts
        // the next page. A block without text draws nothing there.
        bool movedAcross = false;
        // Its first line where the layout left it, across a page's foot.
        const bool leftAcross = !p.asLines && l.any() && std::abs(p.top - l.top) <= Tiny &&
                                s_.crosses(l.firstTop(), l.firstTop() + l.heights.front() - Tiny);
        // The table right above, or above blocks of no text that the layout left the line after.
        QTextTable* above = p.across ? at_.table : leftAcross ? at_.tableAbove : nullptr;
        if (above && !b.text().isEmpty() && !at_.breakAfter &&
            !(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) {
            // Right after a table that reaches past the foot the layout is on the next page already, and a
            // page break before the block would take it a page further, leaving that page empty: the table
            // gets room under it as far as the foot instead, and the layout begins the block at the next
            // page's top. The layout moves what follows a table by whole pixels: the room is rounded up, or
            // the block would stop short of a foot that falls between two pixels. Where it lands is seen
            // once it is made.
            const Move room{Move::Kind::RoomUnderTable, above->firstPosition(),
                            std::ceil(s_.footOf(p.top + l.offsets.front()) - p.top - Tiny)};
            if (wasMade(room))
                return takeBackAndStop(room);
            if (!wasRefused(room))
                return moveAndStop(room);
        }
        if (p.across && !b.text().isEmpty()) {
            const Move m{Move::Kind::BlockOnNextPage, b.position()};
            if (at_.breakAfter || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) || wasRefused(m))
                return stop();
            if (!nextKnown)
                return moveAndStop(m);
            found.push_back(m);
            p.top = nextTop;
            p.lines = placeLines(s_, p.top, l.heights);
            movedAcross = true;
        }
        bool move = false;
        if (movedAcross) {
            // on the next page already
        } else if (f.headingLevel() > 0) {
            const Keeps keeps = keepsLinesAfter(it, p);
            if (keeps == Keeps::Unknown)
                return stop();
            // A heading's move taken back (it emptied a page) is not made again.
            move = keeps == Keeps::No && !wasRefused(Move{Move::Kind::BlockOnNextPage, b.position()});
        } else if (l.heights.size() >= 2 && s_.crosses(p.lines.firstTop, p.lines.lastBottom)) {
            // A paragraph that would run from one page onto the next starts the next page, unless it would
            // be cut there too.
            const LinesPlaced there = placeLines(s_, nextTop, l.heights);
            const Move seen{Move::Kind::BlockOnNextPage, b.position()};
            move = !s_.crosses(there.firstTop, there.lastBottom);
            if (!p.asLines || !nextKnown) { // where it goes is seen once it is moved
                if (wasMade(seen))
                    return takeBackAndStop(seen);
                move = true;
            }
            move = move && !wasRefused(seen);
        }
        // A block that starts a page after a page break already is where a move would put it.
        if (move && (at_.breakAfter || (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)))
            move = false;
        if (move) {
            if (!p.asLines || !nextKnown)
                return moveAndStop(Move{Move::Kind::BlockOnNextPage, b.position()});
            found.push_back(Move{Move::Kind::BlockOnNextPage, b.position()});
            p.top = nextTop;
            p.lines = placeLines(s_, p.top, l.heights);
        }
        if (std::abs(p.top - l.top) > Tiny)
            out_.blocks[b.blockNumber()] = p.top - l.top;
        at_.end = endOf(l);
        at_.endMoved = l.any() ? p.lines.lastBottom : p.top;
        at_.breakAfter = f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        at_.breaksBelow = p.asLines;
        at_.afterFrame = at_.afterFrame && b.text().isEmpty();
        at_.table = nullptr;
        if (!at_.afterFrame)
            at_.tableAbove = nullptr;
        if (!b.text().isEmpty() || f.headingLevel() > 0)
            headingAbove_ = f.headingLevel() > 0;
        return true;
    }

    // The margin the layout leaves above a block at a page's top: the larger of its own top margin and the
    // bottom margin of the block right before it; none right after a frame, nor for the first block.
    static double marginAbove(QTextFrame::iterator it, const QTextBlockFormat& f) {
        if (it == it.parentFrame()->begin())
            return 0;
        --it;
        if (it.currentFrame())
            return 0;
        return std::max(f.topMargin(), it.currentBlock().blockFormat().bottomMargin());
    }

    // Whether a heading keeps the two lines after it on its page, or stands at a page's top. The lines
    // are the blocks after it, the cells of a table row counting as one line, and go on to the first row
    // of a table right after the heading, however many title rows come first. What follows is placed as
    // it stands after the heading where the heading is now; only whether it ends on the heading's page
    // counts, and until then nothing of it meets a page's foot.
    enum class Keeps { Yes, No, Unknown };
    Keeps keepsLinesAfter(QTextFrame::iterator it, const BlockPlaced& heading) {
        if (heading.top <= s_.topOf(s_.pageOf(heading.top)) + Tiny)
            return Keeps::Yes;
        const double foot = s_.footOf(heading.top);
        double bottom = heading.lines.lastBottom;
        std::vector<double> tops;
        bool rowSeen = true, anyText = false;
        // Counts a line at `top` that ends at `end`: false once the lines are counted.
        auto line = [&](double top, double end) {
            const bool isNew =
                std::none_of(tops.begin(), tops.end(), [&](double t) { return std::abs(t - top) < 1; });
            if (isNew && tops.size() >= 2 && rowSeen)
                return false;
            if (isNew)
                tops.push_back(top);
            bottom = std::max(bottom, end);
            return true;
        };
        Flow flow;
        const BlockLines own = linesOf(layout_, it.currentBlock());
        flow.end = endOf(own);
        flow.endMoved = heading.lines.lastBottom;
        flow.breakAfter =
            it.currentBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        for (++it; !it.atEnd() && bottom <= foot; ++it) {
            if (QTextFrame* f = it.currentFrame()) {
                const QRectF rect = layout_.frameBoundingRect(f);
                const bool breaks = flow.breakAfter || (f->frameFormat().pageBreakPolicy() &
                                                        QTextFormat::PageBreak_AlwaysBefore);
                const double shift =
                    base(flow.endMoved, breaks) + (rect.top() - base(flow.end, breaks)) - rect.top();
                auto* table = qobject_cast<QTextTable*>(f);
                if (!table) {
                    if (std::abs(shift) > Tiny && s_.crosses(rect.top(), rect.bottom() - Tiny))
                        return Keeps::Unknown;
                    if (!line(rect.top() + shift, rect.bottom() + shift))
                        break;
                } else {
                    const int firstRow =
                        std::max(0, std::min(table->format().headerRowCount(), table->rows() - 1));
                    if (!anyText)
                        rowSeen = false;
                    bool counted = false;
                    TableSeen& t = seen(*table);
                    for (int r = 0; r < table->rows(); ++r) {
                        const RowPlace& p = rowOf(t, r);
                        double top = p.top, end = p.textBottom;
                        if (std::abs(shift) > Tiny) {
                            // Where it would stand below the heading, and whether the layout keeps it whole
                            // there.
                            if (!p.whole || !p.known || s_.pageOf(p.top) != s_.pageOf(rect.top()) ||
                                (r > 0 && rowOf(t, r - 1).cut))
                                return Keeps::Unknown;
                            top += shift;
                            learn(t);
                            const RowFate fate = rowFate(s_, p, top, t.doubt);
                            if (fate == RowFate::Unknown)
                                return Keeps::Unknown;
                            end = fate == RowFate::Whole ? p.wholeTextBottom + shift
                                                         : std::numeric_limits<double>::infinity();
                        } else if (!p.whole) {
                            // A title row that shares a cell with the row below (a title over two rows) is
                            // a line all the same, where the layout put its own cells.
                            const auto own = r < firstRow ? ownCells(*table, r) : std::nullopt;
                            if (!own)
                                continue;
                            top = own->first;
                            end = own->second;
                        }
                        // A first row that the heading and it cannot stand on one page together is cut
                        // wherever it goes: it starts where it falls, and the heading keeps the row's first
                        // two lines, as it keeps a paragraph's.
                        if (r == firstRow && p.whole &&
                            p.lines + (heading.lines.lastBottom - heading.lines.firstTop) > s_.step) {
                            if (const auto second = secondLine(*table, r, shift); second) {
                                if (std::abs(shift) > Tiny && rowFate(s_, p, top, t.doubt) == RowFate::Taken)
                                    return Keeps::No;
                                line(top, *second);
                                counted = true;
                                break;
                            }
                        }
                        if (!line(top, end)) {
                            counted = true;
                            break;
                        }
                        if (r >= firstRow)
                            rowSeen = true;
                        if (bottom > foot)
                            break;
                    }
                    if (counted)
                        break;
                    anyText = true;
                }
                flow.end = rect.bottom();
                flow.endMoved = rect.bottom() + shift;
                flow.breakAfter = f->frameFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
                continue;
            }
            const QTextBlock b = it.currentBlock();
            const BlockLines l = linesOf(layout_, b);
            const BlockPlaced p = placeBlock(flow, b, l);
            if (!p.known)
                return Keeps::Unknown;
            if (!line(p.top, l.any() ? p.lines.lastBottom : p.top))
                break;
            if (!b.text().isEmpty())
                anyText = true;
            flow.end = endOf(l);
            flow.endMoved = l.any() ? p.lines.lastBottom : p.top;
            flow.breakAfter = b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        }
        return bottom <= foot ? Keeps::Yes : Keeps::No;
    }

    // Where the second line of a row's text ends, the highest of its cells': as laid out, or once the row is
    // shifted by `shift` where its first paragraph's first two lines stand one under the other; none where no
    // cell's first paragraph has two lines.
    std::optional<double> secondLine(QTextTable& table, int r, double shift) const {
        std::optional<double> end;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const BlockLines l = linesOf(layout_, doc_.findBlock(cell.firstPosition()));
            if (l.heights.size() < 2)
                continue;
            const double bottom = std::abs(shift) > Tiny ? l.top + shift + l.heights[0] + l.heights[1]
                                                         : l.top + l.offsets[1] + l.heights[1];
            end = end ? std::min(*end, bottom) : bottom;
        }
        return end;
    }

    // Where the layout put the cells that begin on a row: the highest first line's top and the lowest last
    // line's bottom; none for a row on which no cell begins.
    std::optional<std::pair<double, double>> ownCells(QTextTable& table, int r) const {
        double top = std::numeric_limits<double>::infinity(), bottom = -top;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const BlockLines first = linesOf(layout_, doc_.findBlock(cell.firstPosition()));
            const BlockLines last = linesOf(layout_, doc_.findBlock(cell.lastPosition()));
            if (!first.any() || !last.any())
                continue;
            top = std::min(top, first.firstTop());
            bottom = std::max(bottom, last.lastBottom());
        }
        if (std::isinf(top))
            return std::nullopt;
        return std::make_pair(top, bottom);
    }

    // Stops the pass where the layout alone can place what follows: with the moves found so far, which
    // made on the document let it go on; without any, what follows is where it was laid out already.
    bool stop() { return found.empty(); }
    bool moveAndStop(const Move& m) {
        found.push_back(m);
        return false;
    }
    // A move made to see where the layout puts what it moves, which is cut there too: what it moved is
    // only ever moved whole, so the move is taken back, with the moves found before it made.
    bool takeBackAndStop(const Move& m) {
        takenBack = *findMove(made_, m);
        return false;
    }

    bool frame(QTextFrame& f) {
        const QRectF rect = layout_.frameBoundingRect(&f);
        const QTextFrameFormat format = f.frameFormat();
        const bool breaks =
            at_.breakAfter || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        double gap = rect.top() - base(at_.end, breaks);
        // A frame the layout took to the next page of itself (its first lines had no room) does not stand
        // as far below the item before as it would where they have room: below a block of text it stands
        // as far as a frame of its format that the layout did not take does.
        const bool taken = !breaks && s_.pageOf(rect.top()) > s_.pageOf(at_.end);
        const bool belowText = !at_.afterFrame && at_.breaksBelow;
        const std::vector<double> key = gapKey(format);
        if (belowText && !taken && !breaks)
            gapsBelowText_[key] = gap;
        if (taken && at_.moved()) {
            const auto seenGap = gapsBelowText_.find(key);
            gap = belowText && seenGap != gapsBelowText_.end() ? seenGap->second : Unknown;
        }
        const double top = base(at_.endMoved, breaks) + gap;
        const bool above = headingAbove_;
        const Flow before = at_;
        at_.breakAfter = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
        at_.breaksBelow = false;
        at_.afterFrame = true;
        at_.table = format.position() == QTextFrameFormat::InFlow ? qobject_cast<QTextTable*>(&f) : nullptr;
        at_.tableAbove = at_.table;
        headingAbove_ = false;
        // Nor is known how far below a page's top a frame begins after a page break, or where the layout
        // puts a frame that would begin on a later page than the item before ends: the room the layout
        // leaves above a frame at a page's top is its own.
        if ((std::isnan(top) || breaks || s_.pageOf(top) > s_.pageOf(at_.endMoved)) &&
            !(std::abs(top - rect.top()) <= Tiny))
            return stop();
        auto* table = qobject_cast<QTextTable*>(&f);
        if (!table || format.position() != QTextFrameFormat::InFlow) {
            // Anything else is moved as a whole, when it stands on one page before and after.
            const double shift = top - rect.top();
            if (std::abs(shift) > Tiny) {
                if (s_.crosses(rect.top(), rect.bottom() - Tiny) ||
                    s_.crosses(top, rect.bottom() + shift - Tiny))
                    return stop();
                out_.frames[&f] = shift;
            }
            at_.end = rect.bottom();
            at_.endMoved = rect.bottom() + shift;
            return true;
        }
        return rows(*table, rect, gap, top, before, above, breaks);
    }

    // What sets how far below a block of text a frame begins: its format's margins, padding and border.
    static std::vector<double> gapKey(const QTextFrameFormat& f) {
        return {f.topMargin(),
                f.padding(),
                f.border(),
                static_cast<double>(f.type()),
                f.isTableFormat() ? f.toTableFormat().cellSpacing() : -1.0,
                f.isTableFormat() ? f.toTableFormat().cellPadding() : -1.0};
    }

    // A table's rows as laid out, read as they are needed: where each row stands (its first cell's first
    // block), each read whole around a page's foot and where a move puts it; and what the layout shows of
    // where rows go: how far below a row's text the next row begins (the room under the text, padding and
    // borders, the same for every row of the table), where a row that starts a page begins under the
    // titles, and which lines the layout takes on to the next page (see Doubt).
    struct TableSeen {
        QTextTable* table = nullptr;
        int titles = 0, count = 0;
        std::vector<double> tops; // NaN: not read yet; infinity: a cell of a row above reaches into it
        std::unordered_map<int, RowPlace> rows;
        Doubt doubt;
        bool learnt = false;
        double under = Unknown;
        double titlesEnd = Unknown;
        bool odd = false; // its rows disagree on one of them: none is taken from another table
    };
    TableSeen& seen(QTextTable& table) {
        auto it = tables_.find(&table);
        if (it != tables_.end())
            return it->second;
        TableSeen& t = tables_[&table];
        t.table = &table;
        t.count = table.rows();
        t.titles = std::max(0, std::min(table.format().headerRowCount(), t.count - 1));
        t.tops.assign(static_cast<std::size_t>(t.count), Unknown);
        return t;
    }
    // Where a row stands as laid out, or none (a cell of a row above reaches into it).
    std::optional<double> topOf(TableSeen& t, int r) {
        double& top = t.tops[static_cast<std::size_t>(r)];
        if (std::isnan(top)) {
            const QTextTableCell cell = t.table->cellAt(r, 0);
            top = cell.row() != r ? std::numeric_limits<double>::infinity()
                                  : layout_.blockBoundingRect(doc_.findBlock(cell.firstPosition())).top();
        }
        if (std::isinf(top))
            return std::nullopt;
        return top;
    }
    const RowPlace& rowOf(TableSeen& t, int r) {
        auto it = t.rows.find(r);
        if (it == t.rows.end())
            it = t.rows.emplace(r, rowPlace(s_, *t.table, layout_, r, t.doubt)).first;
        return it->second;
    }
    // Whether a row ends on its page as laid out: the row below it begins on the same page.
    bool endsAbove(TableSeen& t, int r) {
        const std::optional<double> top = topOf(t, r);
        const std::optional<double> next = r + 1 < t.count ? topOf(t, r + 1) : std::nullopt;
        return top && next && s_.pageOf(*next) == s_.pageOf(*top);
    }
    // The last row of the table below its titles that begins above y as laid out, or -1.
    int lastRowAbove(TableSeen& t, double y) {
        int low = t.titles, high = t.count - 1, found = -1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            int r = mid;
            std::optional<double> top = topOf(t, r);
            while (!top && r > low)
                top = topOf(t, --r);
            if (top && *top < y) {
                found = r;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        return found;
    }
    // The rows around each page's foot that the table crosses, read whole: the last rows of each page and
    // the first of the next, which show how rows go on.
    void learn(TableSeen& t) {
        if (t.learnt)
            return;
        t.learnt = true;
        const QRectF rect = layout_.frameBoundingRect(t.table);
        std::vector<int> around;
        for (double foot = s_.footOf(rect.top()); foot < rect.bottom(); foot += s_.step) {
            const int r = lastRowAbove(t, foot);
            for (int q = std::max(t.titles, r - 1); r >= 0 && q <= std::min(t.count - 1, r + 1); ++q)
                around.push_back(q);
        }
        for (int q = t.titles; q < std::min(t.count, t.titles + 2); ++q)
            around.push_back(q);
        std::sort(around.begin(), around.end());
        around.erase(std::unique(around.begin(), around.end()), around.end());
        bool underAgrees = true, endAgrees = true;
        auto agree = [](double& value, double seen, bool& agrees) {
            if (std::isnan(value))
                value = seen;
            else if (std::abs(value - seen) > Tiny)
                agrees = false;
        };
        for (const int r : around) {
            const RowPlace& p = rowOf(t, r);
            if (!p.whole)
                continue;
            if (!std::isnan(p.goesOn))
                agree(t.titlesEnd, p.goesOn - s_.topOf(s_.pageOf(p.goesOn)) - (p.start - p.top), endAgrees);
            if (r + 1 >= t.count || !std::binary_search(around.begin(), around.end(), r + 1))
                continue;
            const RowPlace& q = rowOf(t, r + 1);
            if (!q.whole)
                continue;
            if (s_.pageOf(q.top) == s_.pageOf(p.top) && !p.cut && p.known)
                agree(t.under, q.top - p.wholeTextBottom, underAgrees);
            else if (s_.pageOf(q.top) > s_.pageOf(p.top) && !p.cut && !q.cut &&
                     p.textBottom <= s_.footOf(p.top))
                agree(t.titlesEnd, q.top - s_.topOf(s_.pageOf(q.top)), endAgrees);
        }
        if (!underAgrees)
            t.under = Unknown;
        if (!endAgrees)
            t.titlesEnd = Unknown;
        t.odd = !underAgrees || !endAgrees;
    }

    // What sets how a row's lines stand within it: each cell's top and bottom padding and border, its
    // paragraphs' outer margins and its alignment; none for a table of collapsed borders.
    static std::optional<std::vector<double>> rowForm(QTextTable& table, int r) {
        const QTextTableFormat tf = table.format();
        if (tf.borderCollapse())
            return std::nullopt;
        std::vector<double> form;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.rowSpan() != 1)
                return std::nullopt;
            if (cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            auto side = [&](QTextFormat::Property padding, QTextFormat::Property border,
                            QTextFormat::Property style) {
                form.push_back(f.hasProperty(padding) ? f.doubleProperty(padding) : tf.cellPadding());
                form.push_back(!f.hasProperty(style)   ? 0
                               : f.hasProperty(border) ? f.doubleProperty(border)
                                                       : 3);
            };
            side(QTextFormat::TableCellTopPadding, QTextFormat::TableCellTopBorder,
                 QTextFormat::TableCellTopBorderStyle);
            side(QTextFormat::TableCellBottomPadding, QTextFormat::TableCellBottomBorder,
                 QTextFormat::TableCellBottomBorderStyle);
            QTextDocument& doc = *table.document();
            form.push_back(doc.findBlock(cell.firstPosition()).blockFormat().topMargin());
            form.push_back(doc.findBlock(cell.lastPosition()).blockFormat().bottomMargin());
            form.push_back(static_cast<double>(f.verticalAlignment()));
        }
        return form;
    }
    // What sets where the layout begins a row below the row above and under a table's titles on a page of
    // their own: the table's format, its titles and how tall they stand, and the form of its first row;
    // none for a table whose titles and first row are not whole on its first page.
    std::optional<std::vector<double>> formOf(TableSeen& t) {
        const QRectF rect = layout_.frameBoundingRect(t.table);
        for (int r = 0; r <= t.titles; ++r) {
            const RowPlace& p = rowOf(t, r);
            if (!p.whole || !p.known || p.cut || s_.pageOf(p.top) != s_.pageOf(rect.top()) ||
                s_.pageOf(p.wholeBottom) != s_.pageOf(rect.top()))
                return std::nullopt;
        }
        const auto row = rowForm(*t.table, t.titles);
        if (!row)
            return std::nullopt;
        std::vector<double> key = gapKey(t.table->format());
        key.push_back(t.titles);
        key.push_back(rowOf(t, t.titles).top - rowOf(t, 0).top);
        key.insert(key.end(), row->begin(), row->end());
        return key;
    }
    // What a table's rows do not show of how rows go on (how far below a row the next begins, where a row
    // that goes on to the next page stands), as another table of the document of the same form shows it:
    // the layout places their rows alike. Not for a table whose rows disagree on it.
    struct Shown {
        double under = Unknown, titlesEnd = Unknown;
    };
    Shown shownByOthers(TableSeen& t) {
        learn(t);
        const auto key = t.odd ? std::nullopt : formOf(t);
        if (!key)
            return {};
        auto known = forms_.find(*key);
        if (known != forms_.end())
            return known->second;
        Shown shown;
        for (QTextFrame* f : doc_.rootFrame()->childFrames()) {
            auto* other = qobject_cast<QTextTable*>(f);
            if (!other || other == t.table)
                continue;
            TableSeen& o = seen(*other);
            if (o.titles != t.titles)
                continue;
            learn(o);
            if (o.odd || (std::isnan(o.under) && std::isnan(o.titlesEnd)) || formOf(o) != key)
                continue;
            if (std::isnan(shown.under))
                shown.under = o.under;
            if (std::isnan(shown.titlesEnd))
                shown.titlesEnd = o.titlesEnd;
            if (!std::isnan(shown.under) && !std::isnan(shown.titlesEnd))
                break;
        }
        return forms_.emplace(*key, shown).first->second;
    }
    // How far below row r's text the next row begins, on one page, or NaN.
    double underOf(TableSeen& t, int r) {
        learn(t);
        if (!std::isnan(t.under))
            return t.under;
        const auto form = rowForm(*t.table, t.titles);
        if (!form || r + 1 >= t.count || rowForm(*t.table, r) != form || rowForm(*t.table, r + 1) != form)
            return Unknown;
        return shownByOthers(t).under;
    }
    // Where a row that goes on to the next page stands below that page's top, or NaN.
    double titlesEndFor(TableSeen& t, int r) {
        learn(t);
        if (!std::isnan(t.titlesEnd))
            return t.titlesEnd;
        const auto form = rowForm(*t.table, r);
        return form && form == rowForm(*t.table, t.titles) ? shownByOthers(t).titlesEnd : Unknown;
    }

    // The lines of the cells that begin on a row that shares a cell with another (a cell over two rows
    // begins on it), the tallest cell's added up, those of tables inside a cell left out.
    double sharedLines(QTextTable& table, int r) const {
        double tallest = 0;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            double lines = 0;
            const QTextBlock last = doc_.findBlock(cell.lastPosition());
            for (QTextBlock b = doc_.findBlock(cell.firstPosition()); b.isValid(); b = b.next()) {
                if (doc_.frameAt(b.position()) == &table)
                    for (const double h : linesOf(layout_, b).heights)
                        lines += h;
                if (b == last)
                    break;
            }
            tallest = std::max(tallest, lines);
        }
        return tallest;
    }

    // Whether a table's titles and its first row are taller than a page, their lines and the room the
    // table gives a row above and below them counted whole. A first row that shares a cell with the row
    // below counts its own cells' lines: repeated titles that leave a cell's line no room on a page have
    // the layout leave every line of the table where it falls, across the pages' feet.
    bool titlesTooTall(TableSeen& t) {
        const QTextTableFormat f = t.table->format();
        const double room = 2 * f.cellPadding() + f.cellSpacing() + 2 * f.border() + 2;
        double height = 0;
        for (int r = 0; r <= t.titles; ++r) {
            const RowPlace& p = rowOf(t, r);
            const double lines = p.whole         ? p.wholeTextBottom - p.wholeTextTop
                                 : r == t.titles ? sharedLines(*t.table, r)
                                                 : 0;
            height += lines + room;
        }
        return height > s_.step;
    }

    // The room under a table inside a cell of a row that begins the line of text right after it in the cell
    // (after blocks of no text) at the next page's top, where the layout left that line across a page's
    // foot; none where no such line is. The layout moves what follows a table by whole pixels: the room is
    // rounded up.
    std::optional<Move> roomUnderInner(QTextTable& table, int r) const {
        for (QTextFrame* f : table.childFrames()) {
            auto* inner = qobject_cast<QTextTable*>(f);
            if (!inner)
                continue;
            const QTextTableCell cell = table.cellAt(inner->lastPosition() + 1);
            if (!cell.isValid() || cell.row() != r)
                continue;
            for (QTextBlock b = doc_.findBlock(inner->lastPosition() + 1);
                 b.isValid() && b.position() <= cell.lastPosition() && doc_.frameAt(b.position()) == &table;
                 b = b.next()) {
                const BlockLines l = linesOf(layout_, b);
                if (b.text().isEmpty() || !l.any())
                    continue;
                const double top = l.firstTop();
                if (l.heights.front() <= s_.step && s_.crosses(top, top + l.heights.front() - Tiny))
                    return Move{Move::Kind::RoomUnderTable, inner->firstPosition(),
                                std::ceil(s_.footOf(top) - top - Tiny)};
                break;
            }
        }
        return std::nullopt;
    }

    // How far below a row the next row begins, on one page.
    double advanceOf(TableSeen& t, int r) {
        if (endsAbove(t, r))
            return *topOf(t, r + 1) - *topOf(t, r);
        const RowPlace& p = rowOf(t, r);
        const double under = underOf(t, r);
        if (!p.whole || !p.known || std::isnan(under))
            return Unknown;
        return (p.wholeTextBottom - p.top) + under;
    }

    // The rows of a table that stands at `top` once moved (at rect.top() as laid out). The rows are read
    // where a page's foot meets them, and below a move, where they are placed by the heights of the rows
    // above.
    bool rows(QTextTable& table, const QRectF& rect, double gap, double top, const Flow& before,
              bool headingAbove, bool breaks) {
        TableSeen& t = seen(table);
        const int count = t.count;
        const int titles = t.titles;
        if (titles > 0 && titlesTooTall(t))
            return moveAndStop(Move{Move::Kind::TitlesOnce, table.firstPosition()});
        Placed::Rows placed;
        const double shift = top - rect.top();
        // Where the table is moved to, its titles and first row go with its top: they begin on the page
        // where the table does, the titles whole.
        auto titlesWith = [&](const RowPlace& first) {
            if (!first.whole || !first.known || s_.pageOf(first.top) != s_.pageOf(rect.top()))
                return false;
            for (int r = 0; r < titles; ++r)
                if (!rowOf(t, r).whole || rowOf(t, r).cut)
                    return false;
            return true;
        };
        // The table on the next page, with its titles: a page break after the item before (not known for a
        // table that the layout took to a page of itself).
        const double tableOnNextPage =
            before.breaksBelow && !std::isnan(gap) ? s_.footOf(before.endMoved) + gap - rect.top() : Unknown;
        // Where a row moved whole to the next page stands: under the titles, where it must be whole.
        auto fateThere = [&](int r, const RowPlace& p, double foot, double& rowTop) {
            const double end = titlesEndFor(t, r);
            if (std::isnan(end))
                return RowFate::Unknown;
            rowTop = foot + end;
            return rowFate(s_, p, rowTop, t.doubt);
        };
        int from = count;  // the first row placed below a move
        double rowTop = 0; // where it stands
        if (std::abs(shift) > Tiny) {
            // Moved, the table begins where its titles and first row stay whole with it on one page, as where
            // laid out; what the layout does with a table that has no such room is its own.
            if (!titlesWith(rowOf(t, titles)) || rowOf(t, titles).cut)
                return stop();
            learn(t);
            for (int r = 0; r <= titles; ++r)
                if (rowFate(s_, rowOf(t, r), rowOf(t, r).top + shift, t.doubt) != RowFate::Whole ||
                    s_.pageOf(rowOf(t, r).top + shift) != s_.pageOf(top))
                    return stop();
            from = titles;
            rowTop = rowOf(t, titles).top + shift;
        } else {
            // As laid out: the rows that run from one page onto the next, one at each page's foot.
            int done = -1;
            std::vector<int> seenAtFeet;
            for (double foot = s_.footOf(rect.top()); foot < rect.bottom() && from == count;
                 foot += s_.step) {
                const int r = lastRowAbove(t, foot);
                if (r < 0 || r == done)
                    continue;
                done = r;
                seenAtFeet.push_back(r);
                // The rows below it that a cell of a row above reaches into have no top of their own, and may
                // begin above the foot beside it: their lines over the foot are seen with it.
                for (int q = r + 1; q < count && !topOf(t, q); ++q)
                    seenAtFeet.push_back(q);
                // A cell that begins on a row above and reaches into this one stands at the foot beside it:
                // its lines over the foot are seen with the row it begins on.
                for (int c = 0; c < t.table->columns(); ++c) {
                    const QTextTableCell cell = t.table->cellAt(r, c);
                    if (cell.row() < r && cell.column() == c)
                        seenAtFeet.push_back(cell.row());
                }
                const RowPlace& p = rowOf(t, r);
                if (!p.whole || !s_.crosses(p.textTop, p.textBottom))
                    continue;
                if (r == titles) {
                    if (headingAbove)
                        continue; // its heading keeps with it, by its own rule
                    // The table starts the next page, with its titles, unless the row is cut there too; where
                    // the layout puts a table on a page of its own is seen once it is moved. A row of unknown
                    // lines is cut where it falls, unless the layout left a line of it over the foot.
                    const Move move{Move::Kind::TableOnNextPage, table.firstPosition()};
                    if (wasMade(move))
                        return takeBackAndStop(move);
                    if (breaks || wasRefused(move) || (!p.known && p.overFoot.empty()) ||
                        (p.known && !std::isnan(tableOnNextPage) && titlesWith(p) &&
                         s_.crosses(p.wholeTextTop + tableOnNextPage, p.wholeTextBottom + tableOnNextPage)))
                        continue;
                    return moveAndStop(move);
                }
                if (!rowOf(t, r - 1).whole)
                    continue; // the row above shares a cell with another
                // Room under a row that runs from one page onto the next moves that row too.
                if (s_.crosses(rowOf(t, r - 1).top, rowOf(t, r - 1).bottom))
                    continue;
                // A row that begins a page below the row above stands as high as it can there: room under the
                // row above would stand on the page above and cut that row.
                if (s_.pageOf(p.top) > s_.pageOf(rowOf(t, r - 1).top))
                    continue;
                const double room = s_.footOf(p.textTop) - p.start - 2;
                if (room <= 0)
                    continue;
                const Move move{Move::Kind::RoomUnderRow, table.cellAt(r - 1, 0).firstPosition(), room};
                if (wasMade(move))
                    return takeBackAndStop(move);
                if (wasRefused(move))
                    continue;
                double there = 0;
                const RowFate fate =
                    p.known ? fateThere(r, p, s_.footOf(p.textTop), there) : RowFate::Unknown;
                if (fate == RowFate::Cut || fate == RowFate::Taken)
                    continue; // taller than a page under the titles: it stays, cut
                if (fate == RowFate::Unknown) {
                    // A row whose lines alone are taller than a page is cut wherever it goes.
                    const double under = titlesEndFor(t, r);
                    if (p.lines > s_.step - (std::isnan(under) ? 0 : under))
                        continue;
                    return moveAndStop(move); // where it goes is seen once it is moved
                }
                found.push_back(move);
                from = r;
                rowTop = there;
            }
            // A row left where it falls with a line over a page's foot right after a table inside its cell:
            // that table starts the next page, and the line with it.
            for (const int r : seenAtFeet) {
                if (r == from)
                    continue;
                for (const int inner : rowOf(t, r).overFoot) {
                    const Move move{Move::Kind::TableOnNextPage, inner};
                    if (wasMade(move))
                        return takeBackAndStop(move);
                    if (inner >= 0 && !wasRefused(move))
                        return moveAndStop(move);
                }
                // Where that table on the next page did not hold (the row is taller than a page), or the
                // line stands after blocks of no text, the table gets room under it that begins the line
                // at the next page's top, as a table of the body does; where the line lands is seen once it
                // is made.
                if (const std::optional<Move> room =
                        rowOf(t, r).overFoot.empty() ? std::nullopt : roomUnderInner(table, r)) {
                    if (wasMade(*room))
                        return takeBackAndStop(*room);
                    if (!wasRefused(*room))
                        return moveAndStop(*room);
                }
            }
            if (from == count) {
                at_.end = at_.endMoved = rect.bottom();
                rememberEnd(t, rect);
                return true;
            }
        }
        placed.shift.assign(static_cast<std::size_t>(count), 0);
        placed.bottom.assign(static_cast<std::size_t>(count), Unknown);
        for (int r = 0; r < from; ++r)
            placed.shift[static_cast<std::size_t>(r)] = std::abs(shift) > Tiny ? shift : 0;
        placed.shift[static_cast<std::size_t>(from)] = rowTop - *topOf(t, from);
        // Below a move: each row placed by the heights of the rows above, read whole only near a page's
        // foot (a row whose text and the room it needs end well above the foot is whole there).
        for (int r = from; r < count; ++r) {
            if (r > from) {
                const std::optional<double> laid = topOf(t, r);
                if (!laid)
                    return stop();
                const double advance = advanceOf(t, r - 1);
                if (std::isnan(advance))
                    return stop();
                const double previous = rowTop;
                rowTop += advance;
                // Below the foot of the page of the row above, it begins the next page under the titles.
                const double foot = s_.footOf(previous);
                if (rowTop >= foot - Clear) {
                    const RowPlace& p = rowOf(t, r);
                    if (!p.whole || !p.known)
                        return stop();
                    if (rowTop + (p.wholeTextTop - p.top) >= foot &&
                        fateThere(r, p, foot, rowTop) != RowFate::Whole)
                        return stop();
                }
            }
            const bool nearFoot =
                !endsAbove(t, r) || rowTop + (*topOf(t, r + 1) - *topOf(t, r)) > s_.footOf(rowTop) - Clear;
            if (nearFoot) {
                const RowPlace& p = rowOf(t, r);
                if (!p.whole || !p.known)
                    return stop();
                const double foot = s_.footOf(rowTop + (p.wholeTextTop - p.top));
                learn(t);
                switch (rowFate(s_, p, rowTop, t.doubt)) {
                case RowFate::Whole:
                    break;
                case RowFate::Unknown:
                    return stop();
                case RowFate::Taken: // the layout takes it to the next page of itself
                    if (r == titles || fateThere(r, p, foot, rowTop) != RowFate::Whole)
                        return stop();
                    break;
                case RowFate::Cut: {
                    // Moved whole to the next page; the moved table's first row moves the table, where the
                    // layout puts it.
                    if (r == titles || !rowOf(t, r - 1).whole)
                        return stop();
                    const RowPlace& above = rowOf(t, r - 1);
                    const double aboveTop = *topOf(t, r - 1) + placed.shift[static_cast<std::size_t>(r - 1)];
                    if (!above.known || s_.crosses(aboveTop, aboveTop + (above.wholeBottom - above.top)))
                        return stop(); // room under the row above would move it too
                    const double room = foot - (p.start + (rowTop - p.top)) - 2;
                    if (fateThere(r, p, foot, rowTop) != RowFate::Whole)
                        return stop(); // cut by the layout where it goes
                    if (room > 0)      // otherwise the layout takes it to the next page of itself
                        found.push_back(
                            Move{Move::Kind::RoomUnderRow, table.cellAt(r - 1, 0).firstPosition(), room});
                    break;
                }
                }
                placed.bottom[static_cast<std::size_t>(r)] = rowTop + (p.wholeBottom - p.top);
            }
            placed.shift[static_cast<std::size_t>(r)] = rowTop - *topOf(t, r);
        }
        at_.end = rect.bottom();
        // How far below its last row's text the table ends: as laid out, unless the layout cut that row.
        const RowPlace& last = rowOf(t, count - 1);
        rememberEnd(t, rect);
        const double lastTop = last.top + placed.shift[static_cast<std::size_t>(count - 1)];
        if (!last.cut) {
            at_.endMoved = rect.bottom() + (lastTop - last.top);
        } else if (const auto e = tableEnds_.find(endKey(table)); e != tableEnds_.end()) {
            at_.endMoved = lastTop + (last.wholeTextBottom - last.top) + e->second;
        } else if (nothingAfter(table) && !std::isnan(t.under) &&
                   samePages(table, lastTop + (last.wholeTextBottom - last.top))) {
            // Only the document's end after it: where the table ends counts for its pages alone, which are
            // the same wherever a table can end below that row.
            at_.endMoved = lastTop + (last.wholeTextBottom - last.top) + t.under;
        } else {
            return stop();
        }
        out_.tables[&table] = std::move(placed);
        return true;
    }

    // How far below its last row's text a table of its borders, padding and spacing ends, as the layout
    // shows it where it did not cut that row: how far below a cut row a table ends is the layout's own.
    void rememberEnd(TableSeen& t, const QRectF& rect) {
        const RowPlace& last = rowOf(t, t.count - 1);
        if (last.whole && !last.cut)
            tableEnds_[endKey(*t.table)] = rect.bottom() - last.textBottom;
    }

    // What sets how far below its last row a table ends: its format's borders, padding, spacing and margins,
    // and its last row's cells' bottom padding.
    static std::vector<double> endKey(const QTextTable& table) {
        const QTextTableFormat f = table.format();
        std::vector<double> key{f.border(),       f.cellPadding(), f.cellSpacing(),
                                f.bottomMargin(), f.padding(),     static_cast<double>(f.borderCollapse())};
        const int last = table.rows() - 1;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCellFormat cf = table.cellAt(last, c).format().toTableCellFormat();
            key.push_back(cf.hasProperty(QTextFormat::TableCellBottomPadding) ? cf.bottomPadding() : -1);
        }
        return key;
    }

    // Whether the document has as many pages wherever the table ends up to 30 pixels below its last row's
    // text at `textBottom`.
    bool samePages(QTextTable& table, double textBottom) const {
        const double after = layout_.documentSize().height() - layout_.frameBoundingRect(&table).bottom();
        const double height = doc_.pageSize().height();
        return std::ceil((textBottom + after) / height) == std::ceil((textBottom + 30 + after) / height);
    }

    // Whether nothing with text follows the table to the document's end.
    bool nothingAfter(const QTextTable& table) const {
        for (QTextBlock b = doc_.findBlock(table.lastPosition() + 1); b.isValid(); b = b.next())
            if (!b.text().isEmpty() || doc_.frameAt(b.position()) != doc_.rootFrame())
                return false;
        return true;
    }

    QTextDocument& doc_;
    QAbstractTextDocumentLayout& layout_;
    Steps s_;
    Placed& out_;
    int from_;
    const std::vector<Move>& made_;
    const std::vector<Move>& refused_; // taken back: what they moved stays where it falls
    Flow at_;
    bool headingAbove_ = false; // the last block with text before is a heading
    std::unordered_map<const QTextTable*, TableSeen> tables_;
    std::map<std::vector<double>, double> tableEnds_;     // see rows()
    std::map<std::vector<double>, Shown> forms_;          // see shownByOthers()
    std::map<std::vector<double>, double> gapsBelowText_; // see frame()
};

} // namespace

namespace {

// Makes the moves on the document, or takes them back (`back`): a page break before is taken away, room
// under a row given back.
void changeMoves(QTextDocument& doc, const std::vector<Move>& moves, int origin, bool back) {
    if (moves.empty())
        return;
    const auto breakBefore = [back](QTextFormat::PageBreakFlags policy) {
        return back ? policy & ~QTextFormat::PageBreak_AlwaysBefore : policy | QTextFormat::PageBreak_AlwaysBefore;
    };
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (const Move& m : moves) {
        const int at = m.position + origin;
        if (at < 0 || at >= doc.characterCount())
            continue;
        switch (m.kind) {
        case Move::Kind::BlockOnNextPage: {
            const QTextBlock b = doc.findBlock(at);
            if (!b.isValid() || b.position() != at)
                continue;
            QTextBlockFormat f = b.blockFormat();
            f.setPageBreakPolicy(breakBefore(f.pageBreakPolicy()));
            QTextCursor(b).setBlockFormat(f);
            break;
        }
        case Move::Kind::TableOnNextPage:
        case Move::Kind::TitlesOnce: {
            auto* table = qobject_cast<QTextTable*>(doc.frameAt(at));
            if (!table || table->firstPosition() != at)
                continue;
            QTextTableFormat f = table->format();
            if (m.kind == Move::Kind::TitlesOnce)
                f.setHeaderRowCount(0); // never taken back
            else
                f.setPageBreakPolicy(breakBefore(f.pageBreakPolicy()));
            table->setFormat(f);
            break;
        }
        case Move::Kind::RoomUnderTable: {
            auto* table = qobject_cast<QTextTable*>(doc.frameAt(at));
            if (!table || table->firstPosition() != at)
                continue;
            QTextTableFormat f = table->format();
            f.setBottomMargin(f.bottomMargin() + (back ? -m.room : m.room));
            table->setFormat(f);
            break;
        }
        case Move::Kind::RoomUnderRow: {
            auto* table = qobject_cast<QTextTable*>(doc.frameAt(at));
            if (!table)
                continue;
            const QTextTableCell first = table->cellAt(at);
            if (!first.isValid() || first.firstPosition() != at)
                continue;
            const double padding = table->format().cellPadding();
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(first.row(), c);
                if (cell.column() != c || cell.row() != first.row())
                    continue;
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setBottomPadding(
                    (f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : padding) +
                    (back ? -m.room : m.room));
                cell.setFormat(f);
            }
            break;
        }
        }
    }
    edit.endEditBlock();
}

} // namespace

void makeMoves(QTextDocument& doc, const std::vector<Move>& moves, int origin) {
    changeMoves(doc, moves, origin, false);
}

namespace {

// Makes the moves on a laid-out document and lays out again what they change: the rest of the document
// after the first, in one edit, so that the layout hears of it once. Told of the changes of format alone,
// the layout moves what follows without laying it out again, and leaves what crosses a page where it
// stood.
// The moves `back` are taken back in the same edit.
void relaidOut(QTextDocument& doc, const std::vector<Move>& moves, const std::vector<Move>& back = {}) {
    if (moves.empty() && back.empty())
        return;
    int from = doc.characterCount();
    for (const std::vector<Move>* list : {&moves, &back})
        for (const Move& m : *list)
            from = std::min(from, m.position);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    changeMoves(doc, moves, 0, false);
    changeMoves(doc, back, 0, true);
    doc.markContentsDirty(from, doc.characterCount() - from);
    edit.endEditBlock();
    doc.pageCount();
}

} // namespace

namespace {
std::atomic<bool> keepingWhole{true};
// The rounds of moves made and judged again on one document at the most, and of those the rounds that give
// room under rows laid over by the rows below.
constexpr int MaxRounds = 64;
constexpr int MaxOverRounds = 16;
} // namespace

void setKeepingWhole(bool on) {
    keepingWhole = on;
}

void takeBackMoves(QTextDocument& doc, const std::vector<Move>& moves) {
    relaidOut(doc, {}, moves);
}

ParagraphMoves::ParagraphMoves(QTextDocument& doc) {
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    const double width = doc.pageSize().width();
    if (!keepingWhole || doc.pageSize().height() <= 0 || width <= 0 || !doc.rootFrame()->childFrames().isEmpty() ||
        root.topMargin() != 0 || root.leftMargin() != 0 || root.rightMargin() != 0 || root.border() != 0 ||
        root.padding() != 0)
        return;
    const Steps s{layout::pageStep(doc.pageSize().height())};
    // Each font's line height as the layout steps from line to line, and its characters' widths; a font
    // whose lines the layout steps by other than their height is not foreseen.
    struct Font {
        QFont font;
        double height;
        QFontMetricsF metrics;
        std::vector<double> advances;
    };
    std::deque<Font> fonts; // where each stays
    const auto fontOf = [&](const QFont& f) -> Font& {
        for (Font& known : fonts)
            if (known.font == f)
                return known;
        QTextLayout probe(QStringLiteral("x"), f, layout::device());
        probe.beginLayout();
        QTextLine line = probe.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(1e6);
        probe.endLayout();
        const double step = std::ceil(line.ascent() + line.descent() + line.leading());
        fonts.push_back({f, std::abs(step - line.height()) < Tiny ? line.height() : Unknown,
                         QFontMetricsF(f, layout::device()), std::vector<double>(0x250, -1)});
        return fonts.back();
    };
    // The font of each character format, none for a picture or a raised or lowered text.
    const QList<QTextFormat> all = doc.allFormats();
    std::unordered_map<int, Font*> formats;
    const auto fontOfFormat = [&](int index) -> Font* {
        const auto known = formats.find(index);
        if (known != formats.end())
            return known->second;
        if (index < 0 || index >= all.size())
            return nullptr;
        const QTextCharFormat c = all.at(index).toCharFormat();
        Font* font = c.isImageFormat() || c.verticalAlignment() != QTextCharFormat::AlignNormal ? nullptr
                                                                                                 : &fontOf(c.font());
        formats.emplace(index, font);
        return font;
    };
    // The layout's places are in 1/64 of a pixel, the fraction cut off.
    const auto fixed = [](double v) { return std::trunc(v * 64) / 64; };
    std::vector<Placed> placed;
    std::vector<Move> moves;
    double endMoved = 0, bottomMargin = 0;
    double reach = 0; // how far down the text above reaches (see textReach)
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        if (!b.isVisible() || f.headingLevel() > 0 || f.pageBreakPolicy() != QTextFormat::PageBreak_Auto ||
            f.lineHeightType() != QTextBlockFormat::SingleHeight)
            return;
        // One font for the whole paragraph: its fragments' formats each give the same (each format read once).
        Font* used = nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            Font* own = fontOfFormat(it.fragment().charFormatIndex());
            if (!own || (used && own != used))
                return;
            used = own;
        }
        if (!used)
            used = fontOfFormat(b.charFormatIndex());
        // A line taller than the page is not foreseen either: laid out again after a move, the layout
        // does not always place what follows such a line as it does laid out at once (such a line is
        // refused by the report all the same).
        if (!used || std::isnan(used->height) || used->height > s.step)
            return;
        // A line for each line break, each well within the width: the layout cuts none of them.
        const double room =
            0.9 * (width - f.leftMargin() - f.rightMargin() - std::abs(f.textIndent()) - f.indent() * doc.indentWidth());
        std::vector<double> heights(1, used->height);
        double line = 0;
        const QString text = b.text();
        for (const QChar c : text) {
            if (c == QChar::LineSeparator) {
                heights.push_back(used->height);
                line = 0;
                continue;
            }
            if (c.unicode() >= used->advances.size() || c == QChar::Tabulation || c.unicode() < 0x20)
                return;
            double& a = used->advances[c.unicode()];
            if (a < 0)
                a = used->metrics.horizontalAdvance(c);
            line += a;
            if (line > room)
                return;
        }
        // The last line that holds more than spaces (see textReach), none when no line does: found from the
        // end, past the blanks and line breaks there.
        int lastText = static_cast<int>(heights.size()) - 1;
        qsizetype end = text.size();
        for (; end > 0 && text.at(end - 1).isSpace(); --end)
            lastText -= text.at(end - 1) == QChar::LineSeparator;
        if (end == 0)
            lastText = -1;
        // Placed as the pass places it (see Pass::block): a paragraph that would run from one page onto the
        // next starts the next page, unless it would be cut there too.
        const double gap = first ? 0 : fixed(std::max(f.topMargin(), bottomMargin));
        Placed p;
        p.top = endMoved + gap;
        p.heights = heights;
        LinesPlaced lines = placeLines(s, p.top, heights);
        if (heights.size() >= 2 && s.crosses(lines.firstTop, lines.lastBottom)) {
            const double nextTop = s.footOf(endMoved) + gap;
            const LinesPlaced there = placeLines(s, nextTop, heights);
            if (!s.crosses(there.firstTop, there.lastBottom)) {
                // A move that leaves the page before it with no text (a margin carried it past a whole
                // page) is taken back after the layout (see emptyingBreak), and what follows is judged
                // again from there: not foreseen.
                const int page = s.pageOf(nextTop + Tiny);
                if (page >= 1 && reach <= s.topOf(page - 1) + Tiny)
                    return;
                moves.push_back(Move{Move::Kind::BlockOnNextPage, b.position()});
                p.top = nextTop;
                lines = there;
            }
        }
        placeLines(s, p.top, heights, &p.offsets);
        if (lastText >= 0) {
            const auto j = static_cast<std::size_t>(lastText);
            reach = p.top + p.offsets[j] + heights[j];
        }
        endMoved = lines.lastBottom;
        bottomMargin = f.bottomMargin();
        first = false;
        placed.push_back(std::move(p));
    }
    paragraphs_ = std::move(placed);
    moves_ = std::move(moves);
}

bool ParagraphMoves::held(QTextDocument& doc) const {
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    std::size_t i = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i) {
        if (i >= paragraphs_.size())
            return false;
        const Placed& p = paragraphs_[i];
        const BlockLines l = linesOf(layout, b);
        if (std::abs(l.top - p.top) > Tiny || l.heights.size() != p.heights.size())
            return false;
        for (std::size_t j = 0; j < l.heights.size(); ++j)
            if (std::abs(l.heights[j] - p.heights[j]) > Tiny || std::abs(l.offsets[j] - p.offsets[j]) > Tiny)
                return false;
    }
    return i == paragraphs_.size();
}

// Where the lines of the blocks from one position to another stand: the top of the first, the bottom of the
// lowest; none where there is no line.
std::optional<std::pair<double, double>> linesBetween(QTextDocument& doc, int from, int to) {
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const BlockLines l = linesOf(layout, b);
        if (!l.any())
            continue;
        top = std::min(top, l.firstTop());
        bottom = std::max(bottom, l.lastBottom());
    }
    if (std::isinf(top))
        return std::nullopt;
    return std::make_pair(top, bottom);
}

// Where a table inside a cell is cut by a page's foot, the layout may give the rows after it, in its cell's
// table and in the tables around, places as if it were not: the next row begins over that row's last lines.
// The row above then gets room under its text, as much as its lines stand below the next row's top: the
// first such row of the document's tables that hold tables of their own, at any depth.
std::optional<Move> rowsOverRows(QTextDocument& doc, const std::vector<Move>& refused) {
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    std::vector<QTextFrame*> frames{doc.rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        const QList<QTextFrame*> children = frame->childFrames();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            frames.push_back(*it);
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || children.isEmpty())
            continue;
        for (int r = 1; r < table->rows(); ++r) {
            const QTextTableCell first = table->cellAt(r, 0);
            if (first.row() != r)
                continue;
            const double top = layout.blockBoundingRect(doc.findBlock(first.firstPosition())).top();
            double above = -std::numeric_limits<double>::infinity();
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r - 1, c);
                if (cell.row() != r - 1 || cell.column() != c || cell.rowSpan() > 1)
                    continue; // a cell over rows below stands beside them
                if (const auto lines = linesBetween(doc, cell.firstPosition(), cell.lastPosition()))
                    above = std::max(above, lines->second);
            }
            // Room under the row above, as much as the layout leaves its lines below the row: the row
            // begins below them.
            if (top < above - 1 && table->cellAt(r - 1, 0).row() == r - 1) {
                const Move move{Move::Kind::RoomUnderRow, table->cellAt(r - 1, 0).firstPosition(), above - top + 2};
                if (findMove(refused, move) == refused.end())
                    return move;
            }
        }
    }
    return std::nullopt;
}

namespace {
// How far down a block's text reaches: the bottom of its last line that holds more than spaces and line
// breaks, or 0. A cell's text that ends with a line break has an empty line under it, which the layout may
// leave on the next page alone: it draws nothing there.
double textReach(QAbstractTextDocumentLayout& layout, const QTextBlock& b) {
    const QTextLayout* text = b.layout();
    if (!text)
        return 0;
    const QString chars = b.text();
    for (int j = text->lineCount() - 1; j >= 0; --j) {
        const QTextLine line = text->lineAt(j);
        const QString held = chars.mid(line.textStart(), line.textLength());
        if (std::any_of(held.begin(), held.end(), [](QChar c) { return !c.isSpace(); }))
            return layout.blockBoundingRect(b).top() + line.y() + line.height();
    }
    return 0;
}
} // namespace

// A move that starts the next page with a block or table where nothing stands on the page before it: the
// moves around it took what stood there away too, or left there only the empty line under a text that ends
// with a line break, and that page would be drawn empty; or room under a table that takes the block after
// it as far as the page after the next, past a page of nothing. The first such move.
std::optional<Move> emptyingBreak(QTextDocument& doc, std::vector<Move> made) {
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    const Steps s{layout::pageStep(doc.pageSize().height())};
    std::sort(made.begin(), made.end(), [](const Move& a, const Move& b) { return a.position < b.position; });
    // Whether the text of a block before a position reaches below a height: read from the position up, where
    // the first such block, most often on the page just above, ends the look.
    const auto reachesBelow = [&](int position, double height) {
        QTextBlock b = doc.findBlock(position);
        b = !b.isValid() ? doc.lastBlock() : b.position() >= position ? b.previous() : b;
        for (; b.isValid(); b = b.previous())
            if (textReach(layout, b) > height)
                return true;
        return false;
    };
    for (const Move& m : made) {
        if (m.kind != Move::Kind::BlockOnNextPage && m.kind != Move::Kind::TableOnNextPage)
            continue;
        const QTextBlock moved = doc.findBlock(m.position);
        if (!moved.isValid())
            continue;
        const double top = layout.blockBoundingRect(moved).top();
        const int page = s.pageOf(top + Tiny);
        if (page >= 1 &&
            (doc.frameAt(m.position) == doc.rootFrame() || m.kind == Move::Kind::TableOnNextPage) &&
            !reachesBelow(m.position, s.topOf(page - 1) + Tiny))
            return m;
    }
    for (const Move& m : made) {
        if (m.kind != Move::Kind::RoomUnderTable)
            continue;
        auto* table = qobject_cast<QTextTable*>(doc.frameAt(m.position));
        if (!table || table->firstPosition() != m.position)
            continue;
        const QTextBlock after = doc.findBlock(table->lastPosition() + 1);
        if (!after.isValid() || after.position() <= table->lastPosition())
            continue;
        const int page = s.pageOf(layout.blockBoundingRect(after).top() + Tiny);
        if (page >= 1 && !reachesBelow(after.position(), s.topOf(page - 1) + Tiny))
            return m;
    }
    return std::nullopt;
}

namespace {
// A paragraph of no text that draws nothing of its own either: no rule, no background, and not the whole of
// a table's cell (an empty cell is drawn with its borders and fill at the height its paragraph gives it).
bool drawsNothing(QTextDocument& doc, const QTextBlock& b) {
    const QTextBlockFormat f = b.blockFormat();
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) || f.background().style() != Qt::NoBrush)
        return false;
    const QTextTable* table = qobject_cast<QTextTable*>(QTextCursor(b).currentFrame());
    if (!table)
        return true;
    const QTextTableCell cell = table->cellAt(b.position());
    for (QTextBlock in = doc.findBlock(cell.firstPosition()); in.isValid() && in.position() <= cell.lastPosition();
         in = in.next()) {
        const QString text = in.text();
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); }))
            return true; // the cell keeps its text, and its borders and fill with it
    }
    return false;
}
} // namespace

void noEmptyLastPage(QTextDocument& doc) {
    const int pages = doc.pageCount();
    if (pages < 2 || doc.pageSize().height() <= 0)
        return;
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    const double top = Steps{layout::pageStep(doc.pageSize().height())}.topOf(pages - 1);
    std::vector<int> empty; // the blocks of no text that reach onto the last page
    // Read from the last block up: the text that stands on the last page is most often in the blocks that
    // end the document, and one is enough to leave the page as it is.
    for (QTextBlock b = doc.lastBlock(); b.isValid(); b = b.previous()) {
        const double reach = textReach(layout, b);
        if (reach > top + Tiny)
            return; // the page holds text
        if (reach == 0 && b.layout() && b.layout()->lineCount() > 0 && layout.blockBoundingRect(b).bottom() > top + Tiny &&
            drawsNothing(doc, b))
            empty.push_back(b.position());
    }
    if (empty.empty())
        return;
    std::reverse(empty.begin(), empty.end()); // in the order of the document
    const auto show = [&](bool shown) {
        for (const int at : empty) {
            QTextBlock b = doc.findBlock(at);
            b.setVisible(shown);
            doc.markContentsDirty(at, std::max(1, b.length()));
        }
        return doc.pageCount();
    };
    // Where the page stays all the same (the borders of a row of empty cells stand on it), the lines are kept.
    if (show(false) == pages)
        show(true);
}

// The root frame's item (block or frame) that holds the position: where the pass judges again what moves
// made there change.
int itemHolding(QTextDocument& doc, int position) {
    int holding = 0;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        QTextFrame* f = it.currentFrame();
        const int at = f ? f->firstPosition() - 1 : it.currentBlock().position();
        if (at > position)
            break;
        holding = at;
    }
    return holding;
}

std::vector<Move> keepWhole(QTextDocument& doc, std::vector<Move> made, bool judged) {
    doc.pageCount(); // laid out whole
    if (doc.pageSize().height() <= 0 || !keepingWhole)
        return made;
    std::vector<Move> refused;
    int from = 0, overRounds = 0;
    // Each round makes what the pass found and judges again from the first item the moves change; a round
    // that finds nothing leaves a layout that holds every move. A move is taken back at most once, and the
    // rounds are bounded all the same: the layout as it stands is then what is drawn.
    for (int round = 0; round < MaxRounds; ++round) {
        Placed placed;
        Pass pass(doc, placed, from, made, refused);
        const bool done = (round == 0 && judged) || pass.run();
        if (pass.takenBack) {
            const Move back = *pass.takenBack;
            relaidOut(doc, pass.found, {back});
            made.erase(findMove(made, back));
            made.insert(made.end(), pass.found.begin(), pass.found.end());
            refused.push_back(back);
            from = pass.stoppedAt;
            continue;
        }
        if (pass.found.empty()) {
            // A page left empty by a move: the move is taken back.
            if (const std::optional<Move> emptying = emptyingBreak(doc, made)) {
                relaidOut(doc, {}, {*emptying});
                made.erase(findMove(made, *emptying));
                refused.push_back(*emptying);
                from = itemHolding(doc, emptying->position);
                continue;
            }
            // What no pass foresees: rows of a cell's table laid over the rows above them.
            std::optional<Move> over = rowsOverRows(doc, refused);
            if (!over || ++overRounds > MaxOverRounds)
                break;
            // Room given under that row already (kept whole, or rows over rows before) grows by as much.
            const auto given = findMove(made, *over);
            if (given != made.end()) {
                const Move before = *given;
                over->room += before.room;
                made.erase(given);
                relaidOut(doc, {*over}, {before});
            } else {
                relaidOut(doc, {*over});
            }
            made.push_back(*over);
            from = itemHolding(doc, over->position);
            continue;
        }
        relaidOut(doc, pass.found);
        made.insert(made.end(), pass.found.begin(), pass.found.end());
        if (done) {
            int first = doc.characterCount();
            for (const Move& m : pass.found)
                first = std::min(first, m.position);
            from = itemHolding(doc, first);
        } else {
            from = pass.stoppedAt;
        }
    }
    std::stable_sort(made.begin(), made.end(), [](const Move& a, const Move& b) { return a.position < b.position; });
    return made;
}

void keepTogether(QTextDocument& doc) {
    keepWhole(doc);
}

std::vector<Move> foreseeMoves(QTextDocument& doc, const std::vector<Move>& made, bool* whole) {
    doc.pageCount();
    if (whole)
        *whole = true;
    if (doc.pageSize().height() <= 0 || !keepingWhole)
        return {};
    Placed placed;
    const std::vector<Move> none;
    Pass pass(doc, placed, 0, made, none);
    const bool done = pass.run();
    if (whole)
        *whole = done;
    return pass.found;
}

} // namespace report
