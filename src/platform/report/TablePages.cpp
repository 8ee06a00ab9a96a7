// The pages of a long table found on several threads. Once a cut table's columns have fixed widths, a
// row's height no longer depends on where it falls, and a page of the table is the rows that fit under
// its titles. Laid out window after window, a table of a hundred thousand rows takes minutes: each window
// starts where the one before was cut. Here every row is measured apart (its cells' lines at their
// columns' widths), the pages are foreseen by adding the heights up, and every page foreseen is confirmed
// by the layout of its own piece, all on several threads: a page is kept only when the toolkit's layout
// of its piece ends it where it was foreseen, so the pages are the toolkit's own.
#include "platform/report/HtmlScan.h"
#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace report {

namespace {

constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();

// How the cells of a column (and span) lay out their text: the font, the wrapping and the line's width.
struct ColumnLook {
    QString font; // QFont::toString: each thread makes a font of its own from it
    QTextOption option;
    double width = 0;
    bool empty = false; // taken from an empty cell
};

using Looks = std::map<std::pair<int, int>, ColumnLook>; // by column and span

// A cell's text as the toolkit reads plain HTML: entities decoded, runs of blanks one blank, the leading
// ones dropped. False for a cell with markup, which is not measured.
bool plainText(const QString& html, qsizetype from, qsizetype to, QString& out) {
    out.clear();
    bool blank = true;
    for (qsizetype i = from; i < to; ++i) {
        QChar c = html[i];
        if (c == '<')
            return false;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            if (!blank)
                out += QLatin1Char(' ');
            blank = true;
            continue;
        }
        if (c == '&') {
            const qsizetype semi = html.indexOf(';', i);
            if (semi < 0 || semi - i > 10)
                return false;
            const QStringView name = QStringView(html).mid(i + 1, semi - i - 1);
            if (name == u"amp")
                c = '&';
            else if (name == u"lt")
                c = '<';
            else if (name == u"gt")
                c = '>';
            else if (name == u"quot")
                c = '"';
            else if (name == u"apos")
                c = '\'';
            else if (name == u"nbsp")
                c = QChar(QChar::Nbsp);
            else
                return false;
            i = semi;
        }
        out += c;
        blank = false;
    }
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return true;
}

// Measures cells on one thread, with fonts of its own.
class CellMeasure {
  public:
    explicit CellMeasure(const Looks& looks) {
        for (const auto& [key, look] : looks) {
            Column c;
            c.look = &look;
            c.font.fromString(look.font);
            c.metrics = std::make_unique<QFontMetricsF>(c.font, layout::device());
            c.oneLine = linesHeight(c, QStringLiteral("X"));
            columns_.emplace(key, std::move(c));
        }
    }

    // The height of the row's tallest cell and of one line of it, or Unknown for a row with markup or
    // cells of another shape.
    struct Content {
        double height = Unknown, line = Unknown;
    };
    Content rowContent(const QString& html, qsizetype from, qsizetype to, int columns) {
        double tallest = 0, line = 0;
        int covered = 0;
        bool known = true;
        html::forEachCell(html, from, to, [&](int column, int span, qsizetype a, qsizetype b) {
            covered = column + span;
            if (!known)
                return;
            const auto it = columns_.find({column, span});
            if (it == columns_.end() || !plainText(html, a, b, text_)) {
                known = false;
                return;
            }
            const double h = height(it->second, text_);
            if (h > tallest || (h == tallest && it->second.oneLine > line)) {
                tallest = h;
                line = it->second.oneLine;
            }
        });
        return known && covered == columns ? Content{tallest, line} : Content{};
    }

  private:
    struct Column {
        const ColumnLook* look = nullptr;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        std::vector<double> advances = std::vector<double>(0x3000, -1);
        double oneLine = 0;
    };

    static double linesHeight(const Column& c, const QString& text) {
        QTextLayout layout(text, c.font, layout::device());
        layout.setTextOption(c.look->option);
        double h = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(c.look->width);
            h += line.height();
        }
        layout.endLayout();
        return h;
    }

    // A text well within its line is one line; any other is laid out as the toolkit lays it out.
    double height(Column& c, const QString& text) {
        double width = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= c.advances.size()) {
                width = std::numeric_limits<double>::infinity();
                break;
            }
            double& a = c.advances[u];
            if (a < 0)
                a = c.metrics->horizontalAdvance(ch);
            width += a;
        }
        if (width <= c.look->width * 0.9 - 2)
            return c.oneLine;
        return linesHeight(c, text);
    }

    std::map<std::pair<int, int>, Column> columns_;
    QString text_;
};

// Runs the work on every thread of the pool, each taking the next of `count` items. Waited for by hand: the
// pool's own wait ends its threads, and the next call would start new ones, each setting up its fonts again.
template <class Work>
void onThreads(QThreadPool& pool, int count, Work&& work) {
    std::atomic<int> next{0};
    const int threads = std::min(count, pool.maxThreadCount());
    std::mutex m;
    std::condition_variable done;
    int running = threads;
    for (int t = 0; t < threads; ++t)
        pool.start([&] {
            for (int i = next++; i < count; i = next++)
                work(i);
            const std::lock_guard<std::mutex> hold(m);
            if (--running == 0)
                done.notify_one();
        });
    std::unique_lock<std::mutex> hold(m);
    done.wait(hold, [&] { return running == 0; });
}

std::atomic<bool> foreseeingRows{true};
std::atomic<bool> sparingLayouts{true};

struct {
    std::atomic<int> held{0}, missed{0};
} rowsForeseen;

} // namespace

void setForeseeingRows(bool on) {
    foreseeingRows = on;
}

void setSparingTableLayouts(bool on) {
    sparingLayouts = on;
}

RowForesight rowForesight() {
    return {rowsForeseen.held.load(), rowsForeseen.missed.load()};
}

BodyPages::TableRun BodyPages::pagesThrough(int t, int from, int until, const std::atomic<bool>* stop) const {
    const Table& table = tables_[t];
    // The layout's pages, as the layout steps from one to the next.
    const double pageHeight = layout::pageStep(pageSize_.height());
    TableRun run;
    int reached = from; // the row that opens the page after the pieces found
    auto rowEnd = [&](int r) {
        return r + 1 < static_cast<int>(table.rows.size()) ? table.rows[static_cast<std::size_t>(r) + 1] : table.end;
    };
    auto pageOf = [&](double y) { return static_cast<int>(std::floor(y / pageHeight)); };
    const bool sparing = sparingLayouts;
    // No cell over rows and no table in a cell: no row's cells reach below the row.
    const bool plainRows = [&] {
        const QStringView rows = QStringView(html_).mid(table.headFrom, table.end - table.headFrom);
        return !html::mayCoverRows(rows) &&
               rows.indexOf(QLatin1StringView("<table"), 1, Qt::CaseInsensitive) < 0;
    }();

    // A piece of the table laid out from the top of a page, rows first to last, as it is drawn: where each
    // row begins and where its lines end, the moves made on it before its layout and whether its layout
    // held them all already.
    struct Laid {
        std::vector<double> tops, bottoms;
        std::vector<bool> roomUnder; // the row was given room under its text by a move
        std::vector<Move> moves;
        bool clean = false;
    };
    auto laidOut = [&](const BodyPages::Laid& k, int rows) {
        Laid l;
        const auto tables = layout::tablesOf(*k.doc);
        if (tables.empty())
            return l;
        QTextTable& laid = *tables.front();
        QAbstractTextDocumentLayout& docLayout = *k.doc->documentLayout();
        const int heads = laid.format().headerRowCount();
        if (laid.rows() - heads != rows)
            return l;
        for (int r = heads; r < laid.rows(); ++r) {
            const std::optional<double> top = layout::rowTop(laid, docLayout, r);
            if (!top)
                return Laid{};
            l.tops.push_back(*top);
        }
        // Every use of a row's bottom weighs it against a page's end.
        l.bottoms = layout::rowBottoms(laid, docLayout, heads, l.tops, pageHeight, sparing && plainRows);
        l.roomUnder.assign(l.tops.size(), false);
        for (const Move& m : k.moves)
            if (m.kind == Move::Kind::RoomUnderRow)
                if (const QTextTableCell cell = laid.cellAt(m.position + k.origin);
                    cell.isValid() && cell.row() >= heads)
                    l.roomUnder[static_cast<std::size_t>(cell.row() - heads)] = true;
        l.moves = k.moves;
        l.clean = k.clean;
        return l;
    };
    auto rowsPiece = [&](int first, int last) {
        Piece p;
        p.from = table.rows[static_cast<std::size_t>(first)];
        p.to = rowEnd(last);
        p.table = p.firstTable = t;
        p.inTable = true;
        return p;
    };
    auto layOutRows = [&](int first, int last) { return layOut(rowsPiece(first, last)); };

    // The table laid out from `from` for a while: the look of its columns, and what a row's height is
    // beside the height of its tallest cell. A layout of 256 rows costs several times four of 64, so 64
    // are laid out first, and kept where they show a page's end and two rows on one page; otherwise 256.
    const auto twoOnAPage = [&](const Laid& l) {
        for (std::size_t i = 1; i < l.tops.size(); ++i)
            if (pageOf(l.tops[i]) == pageOf(l.tops[i - 1]))
                return true;
        return false;
    };
    int sampleEnd = std::min(until, from + (sparing ? 64 : 256));
    auto sample = layOutRows(from, sampleEnd - 1);
    Laid sampled = laidOut(sample, sampleEnd - from);
    if (sampleEnd - from == 64 && sampleEnd < until &&
        (sampled.tops.empty() || pageOf(sampled.tops.back()) == 0 || !twoOnAPage(sampled))) {
        sampleEnd = std::min(until, from + 256);
        sample = layOutRows(from, sampleEnd - 1);
        sampled = laidOut(sample, sampleEnd - from);
    }
    if (sampled.tops.empty())
        return run;
    QTextTable& laid = *layout::tablesOf(*sample.doc).front();
    const int titles = laid.format().headerRowCount();
    const int columns = laid.columns();
    Looks looks;
    for (int r = titles; r < laid.rows(); ++r)
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = laid.cellAt(r, c);
            const QTextBlock block = cell.firstCursorPosition().block();
            if (block != cell.lastCursorPosition().block() || !block.layout() || block.layout()->lineCount() == 0)
                return run; // a cell of several paragraphs
            const auto key = std::make_pair(c, cell.columnSpan());
            // A column empty in every row sampled (an OR number of charge lines) is measured in its
            // cells' own font until a cell with text shows the font of its text.
            const bool empty = block.length() <= 1;
            const auto known = looks.find(key);
            if (known == looks.end() || (known->second.empty && !empty)) {
                ColumnLook look;
                look.font =
                    (empty ? block.charFormat() : block.begin().fragment().charFormat()).font().toString();
                look.option = block.layout()->textOption();
                look.width = block.layout()->lineAt(0).width();
                look.empty = empty;
                looks[key] = look;
            }
            c += cell.columnSpan();
        }
    // Where a row starts above its first cell's first block: the highest of its cells' first blocks, the same
    // in every row sampled (else not known). The room under a row is counted from there.
    double startOffset = Unknown;
    for (int r = titles; r < laid.rows(); ++r) {
        QAbstractTextDocumentLayout& docLayout = *sample.doc->documentLayout();
        const std::optional<double> top = layout::rowTop(laid, docLayout, r);
        if (!top) {
            startOffset = Unknown;
            break;
        }
        double start = *top;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = laid.cellAt(r, c);
            if (cell.column() == c)
                start = std::min(
                    start, docLayout.blockBoundingRect(sample.doc->findBlock(cell.firstPosition())).top());
        }
        if (r > titles && std::abs(start - *top - startOffset) > 1e-9) {
            startOffset = Unknown;
            break;
        }
        startOffset = start - *top;
    }
    // Every row measured, on every thread: its height beside its tallest cell's, and its line's.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    std::vector<CellMeasure::Content> contents(static_cast<std::size_t>(until - from));
    constexpr int Block = 2048;
    onThreads(pool, (until - from + Block - 1) / Block, [&](int block) {
        CellMeasure measure(looks);
        const int first = from + block * Block, last = std::min(until, first + Block);
        for (int r = first; r < last; ++r)
            contents[static_cast<std::size_t>(r - from)] =
                measure.rowContent(html_, table.rows[static_cast<std::size_t>(r)], rowEnd(r), columns);
    });
    auto lineOf = [&](int r) { return contents[static_cast<std::size_t>(r - from)].line; };

    // Two rows on one page of the sample: what a row takes beside its tallest cell, the same for all.
    double extra = Unknown;
    const double titlesEnd = sampled.tops.front(); // where the first row of every piece begins
    for (std::size_t i = 1; i < sampled.tops.size(); ++i) {
        if (pageOf(sampled.tops[i]) != pageOf(sampled.tops[i - 1]))
            continue;
        const double e = sampled.tops[i] - sampled.tops[i - 1] - contents[i - 1].height;
        if (std::isnan(e) || (!std::isnan(extra) && std::abs(e - extra) > 1e-6))
            return run;
        extra = e;
    }
    if (std::isnan(extra))
        return run;
    std::vector<double> heights(contents.size());
    for (std::size_t i = 0; i < contents.size(); ++i)
        heights[i] = extra + contents[i].height;
    auto heightOf = [&](int r) { return heights[static_cast<std::size_t>(r - from)]; };

    // Where a page ends. A row stays on a page while its lines fit above a limit; one that does not fit
    // whole opens the next page. Only a row that fits on no page (its lines would not fit under the
    // titles of a page of its own) is cut: it stays where its first line fits, and its lines run on to
    // the next page. The limit is learnt from the layouts on both sides; between the two the guess is
    // halfway.
    double fits = -std::numeric_limits<double>::infinity(), fitsNot = std::numeric_limits<double>::infinity();
    // The same for a row's first line, where the rest of the row runs on to the next page: it may stay
    // where a row of one line would not.
    double firstFits = -std::numeric_limits<double>::infinity();
    auto learn = [&](const Laid& l, int first) {
        for (std::size_t i = 0; i < l.tops.size(); ++i) {
            const int row = first + static_cast<int>(i);
            if (row < from || row >= until)
                continue;
            const int page = pageOf(l.tops[i]);
            const double top = l.tops[i] - page * pageHeight;
            // A row below another on its page had its first line fit.
            if (i > 0 && (pageOf(l.tops[i - 1]) == page || l.bottoms[i - 1] > page * pageHeight))
                fits = std::max(fits, top + extra + lineOf(row));
            if (l.bottoms[i] > (page + 1) * pageHeight) { // its lines ran on to the next page
                fitsNot = std::min(fitsNot, top + heightOf(row));
            } else if (i + 1 < l.tops.size()) {
                if (pageOf(l.tops[i + 1]) == page) { // the row below it on the page: its height as laid out
                    heights[static_cast<std::size_t>(row - from)] = l.tops[i + 1] - l.tops[i];
                    fits = std::max(fits, l.tops[i + 1] - page * pageHeight);
                } else if (row + 1 < until) { // the row below it opens the next page
                    fits = std::max(fits, top + heightOf(row));
                    // Whole, unless it runs on from there too: then its first line had no room. Room given
                    // under the row moved the row below there: where it stood, it was cut by the foot, its
                    // first line on the page.
                    if (l.roomUnder[i]) {
                        const double at = top + heightOf(row);
                        fitsNot = std::min(fitsNot, at + heightOf(row + 1));
                        firstFits = std::max(firstFits, at + extra + lineOf(row + 1));
                        continue;
                    }
                    const bool cutThere = l.bottoms[i + 1] > (pageOf(l.tops[i + 1]) + 1) * pageHeight;
                    fitsNot = std::min(fitsNot, top + heightOf(row) +
                                                    (cutThere ? extra + lineOf(row + 1) : heightOf(row + 1)));
                }
            }
        }
    };
    learn(sampled, from);
    sample = BodyPages::Laid{};
    auto fitsAt = [&](double end) {
        if (end <= fits)
            return true;
        if (end >= fitsNot)
            return false;
        const double low = std::isinf(fits) ? titlesEnd : fits;
        const double high = std::isinf(fitsNot) ? pageHeight : fitsNot;
        return end <= (low + high) / 2;
    };
    // The pages from `first`, a row that opens a page, up to the row that opens a page after a clean
    // cut (the row before it ends on the page above): that row and the pages; none when not foreseen.
    struct Pages {
        int next = -1, pages = 0;
    };
    auto foresee = [&](int first) {
        double end = titlesEnd;
        int page = 0;
        bool opens = true;
        for (int r = first; r < until - 1; ++r) {
            const double h = heightOf(r), line = lineOf(r);
            if (std::isnan(h) || std::isnan(line) || line <= 0)
                return Pages{};
            if (fitsAt(end + h)) {
                end += h;
                opens = false;
                continue;
            }
            if (!opens && (fitsAt(titlesEnd + h) || !fitsAt(end + extra + line)))
                return Pages{r, page + 1};
            opens = false;
            // Its lines that fit stay, the others open the next page.
            const int lines = static_cast<int>(std::lround((h - extra) / line));
            int stay = 1;
            while (stay + 1 < lines && fitsAt(end + extra + (stay + 1) * line))
                ++stay;
            ++page;
            end = titlesEnd + extra + (lines - stay) * line;
        }
        return Pages{};
    };
    int pagesRun = 0;
    // The first clean cut of a piece laid out: the row that opens its page, everything above it on the
    // pages before, and those pages.
    auto firstCut = [&](const Laid& l, int first) {
        double reach = 0;
        for (std::size_t i = 1; i < l.tops.size(); ++i) {
            reach = std::max(reach, l.bottoms[i - 1]);
            const int page = pageOf(l.tops[i]);
            if (page > pageOf(l.tops[i - 1]) && reach <= page * pageHeight)
                return Pages{first + static_cast<int>(i), page};
        }
        return Pages{};
    };
    // The move of a piece of rows from `first`, a row that opens a page, to `last`, the row that opens the
    // next page, foreseen before its layout where it is sure: every row above `last` whole on the first
    // page, and `last` cut by the page's foot (its first line fits, the rest does not) though it fits whole
    // under the titles. The pass then gives the row above it room under its text down to the foot, counted
    // as the pass counts it, and `last` begins the next page. Where each row then begins, and the move.
    struct RowMove {
        std::vector<double> tops;
        int row = 0; // of the table: the row above `last`
        double room = 0;
    };
    auto foreseeMove = [&](int first, int last) -> std::optional<RowMove> {
        if (!foreseeingRows || std::isnan(startOffset) || last <= first)
            return std::nullopt;
        RowMove m;
        double top = titlesEnd;
        for (int r = first; r < last; ++r) {
            const double h = heightOf(r);
            if (std::isnan(h) || std::isnan(lineOf(r)) || !(top + h <= fits))
                return std::nullopt;
            m.tops.push_back(top);
            top += h;
        }
        const double h = heightOf(last), line = lineOf(last);
        if (std::isnan(h) || std::isnan(line) || line <= 0 || !(top + h >= fitsNot) ||
            !(top + extra + line <= std::max(fits, firstFits)) || !(titlesEnd + h <= fits))
            return std::nullopt;
        m.room = pageHeight - (top + startOffset) - 2;
        if (m.room <= 0)
            return std::nullopt;
        m.tops.push_back(pageHeight + titlesEnd);
        m.row = last - 1;
        return m;
    };
    // Whether a piece laid out with its foreseen move stands as foreseen: every row where it was placed,
    // the last one whole on the next page.
    auto held = [&](const Laid& l, const RowMove& m) {
        if (l.tops.size() != m.tops.size())
            return false;
        for (std::size_t i = 0; i < l.tops.size(); ++i)
            if (std::abs(l.tops[i] - m.tops[i]) > 1e-6)
                return false;
        return l.bottoms.back() <= 2 * pageHeight;
    };
    // A piece's rows laid out as they are drawn. Their layout with no move shows where the pass moves what
    // must stay whole; the piece is then laid out, as it is drawn, with those moves made before its layout,
    // and kept whole from there: it is counted from that layout, and drawn from the same piece. When that
    // layout holds every move already, the piece is drawn clean, laid out once. A piece that needs no move
    // is kept whole from its first layout. A piece whose move is foreseen from its rows' heights has it made
    // before its first layout: when the layout stands as foreseen and the pass over it finds nothing more,
    // that layout is the piece's, laid out once; otherwise the piece is laid out afresh as any other.
    auto check = [&](int first, int last) {
        Piece p = rowsPiece(first, last);
        const std::optional<RowMove> move = foreseeMove(first, last);
        if (move) {
            BodyPages::Laid k = layOutPlain(p, true, [&](QTextDocument& doc, int origin) {
                const auto tables = layout::tablesOf(doc);
                if (tables.empty())
                    return std::vector<Move>{};
                QTextTable& t = *tables.front();
                const int row = t.rows() - (last - first + 1) + (move->row - first);
                if (row < 0 || row >= t.rows())
                    return std::vector<Move>{};
                return std::vector<Move>{
                    Move{Move::Kind::RoomUnderRow, t.cellAt(row, 0).firstPosition() - origin, move->room}};
            });
            Laid withMove = k.moves.empty() ? Laid{} : laidOut(k, last - first + 1);
            if (!k.moves.empty() && held(withMove, *move)) {
                Piece moved = p;
                moved.moves = k.moves;
                keepLaid(k, moved);
                if (k.clean) {
                    rowsForeseen.held++;
                    // Kept whole with nothing more moved: its rows stand where they stood.
                    Laid l = sparing ? std::move(withMove) : laidOut(k, last - first + 1);
                    l.moves = moved.moves;
                    l.clean = k.clean;
                    return l;
                }
                rowsForeseen.missed++;
            } else {
                rowsForeseen.missed++;
            }
        }
        {
            BodyPages::Laid plain = layOutPlain(p);
            const std::vector<Move> foreseen =
                plain.moves.empty()
                    ? movesBetween(foreseeMoves(*plain.doc), plain.origin, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max())
                    : std::vector<Move>{};
            if (foreseen.empty()) {
                keepLaid(plain, p, plain.moves.empty()); // the pass above found nothing
                Laid l = laidOut(plain, last - first + 1);
                l.moves = p.moves;
                return l;
            }
            p.moves = foreseen;
        }
        const BodyPages::Laid k = layOut(p);
        Laid l = laidOut(k, last - first + 1);
        // Drawn from the piece as it was laid out here: its moves made before, and kept whole again unless
        // its layout held them all.
        l.moves = p.moves;
        return l;
    };

    // The piece of the pages of a stretch laid out from `first`, a row that opens a page, up to `last`, and
    // cut where the next page begins: it is drawn from the same rows.
    auto keep = [&](const Laid& l, int first, int last, const Pages& cut) {
        run.pieces.push_back(TableRun::Stretch{first, last, cut.next, cut.pages, l.moves, l.clean});
        pagesRun += cut.pages;
        reached = cut.next;
    };

    // Pages foreseen a wave at a time and confirmed on every thread, each by the layout of its own piece;
    // a wave keeps its pages up to the first not confirmed, and what the layouts showed sharpens the next
    // wave's foresight.
    const int threads = pool.maxThreadCount();
    int wave = sparing ? std::max(1, threads / 2) : 8 * threads;
    const int pagesBefore = pagesFound_ ? pagesFound_->load() : 0;
    // A piece whose layout showed no page's end: laid out from the same rows, it shows none again.
    std::pair<int, int> uncut{-1, -1};
    while (!(stop && *stop)) {
        if (pagesFound_)
            *pagesFound_ = pagesBefore + pagesRun;
        std::vector<int> foreseen{reached};
        while (static_cast<int>(foreseen.size()) <= wave) {
            const Pages p = foresee(foreseen.back());
            if (p.next < 0)
                break;
            foreseen.push_back(p.next);
            if (sparing && foreseen[foreseen.size() - 2] == uncut.first && p.next == uncut.second)
                break; // the wave ends with it, and is cut before it
        }
        const int count = static_cast<int>(foreseen.size()) - 1;
        if (count == 0)
            break;
        std::vector<Laid> checks(static_cast<std::size_t>(count));
        onThreads(pool, count, [&](int i) {
            const int first = foreseen[static_cast<std::size_t>(i)], next = foreseen[static_cast<std::size_t>(i) + 1];
            if (!(sparing && first == uncut.first && next == uncut.second))
                checks[static_cast<std::size_t>(i)] = check(first, next);
        });
        for (int i = 0; i < count; ++i)
            learn(checks[static_cast<std::size_t>(i)], foreseen[static_cast<std::size_t>(i)]);
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Pages cut = firstCut(checks[static_cast<std::size_t>(i)], foreseen[static_cast<std::size_t>(i)]);
            if (cut.next < 0) {
                uncut = {foreseen[static_cast<std::size_t>(i)], foreseen[static_cast<std::size_t>(i) + 1]};
                break;
            }
            keep(checks[static_cast<std::size_t>(i)], foreseen[static_cast<std::size_t>(i)],
                 foreseen[static_cast<std::size_t>(i) + 1], cut);
            ++kept;
            if (cut.next != foreseen[static_cast<std::size_t>(i) + 1])
                break; // the pages foreseen after it start elsewhere
        }
        // Waves that start at half the threads (the first is foreseen from the sample alone) and grow while
        // their foresight holds, back to the threads after a miss: a wave's pieces after one not foreseen
        // are laid out for nothing.
        if (sparing)
            wave = kept == count ? std::min(2 * threads, 2 * wave) : threads;
        if (kept == 0) {
            // Not one page foreseen: the next pages are found as the layout of a window gives them.
            const int first = reached, last = std::min(until - 1, first + 256);
            const Laid l = check(first, last);
            learn(l, first);
            const Pages cut = firstCut(l, first);
            // Pages whose rows are not all measured are left to the windows, which note their anchors.
            if (cut.next < 0 || std::any_of(contents.begin() + (first - from), contents.begin() + (cut.next - from),
                                            [](const CellMeasure::Content& c) { return std::isnan(c.height); }))
                break;
            keep(l, first, last, cut);
        }
    }
    return run;
}

} // namespace report
