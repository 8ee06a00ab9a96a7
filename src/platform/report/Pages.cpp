#include "platform/report/Pages.h"

#include "platform/report/Headings.h"
#include "platform/report/HtmlScan.h"
#include "platform/report/LayoutTools.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace report {

using html::tagAt;
using html::tagEnd;
using layout::reportFont;
using layout::rowBottom;
using layout::rowTop;
using layout::tablesOf;

namespace layout {

QPaintDevice* device() {
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);
        img.setDotsPerMeterY(3780);
        return img;
    }();
    return &device;
}

QFont reportFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9);
    return f;
}

std::optional<double> rowTop(QTextTable& table, QAbstractTextDocumentLayout& layout, int row) {
    const QTextTableCell cell = table.cellAt(row, 0);
    if (!cell.isValid() || cell.row() != row) // a cell of a row above reaches into it
        return std::nullopt;
    return layout.blockBoundingRect(table.document()->findBlock(cell.firstPosition())).top();
}

double rowBottom(QTextTable& table, QAbstractTextDocumentLayout& layout, int row) {
    double bottom = 0;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (!cell.isValid())
            continue;
        const QTextBlock last = table.document()->findBlock(cell.lastPosition());
        const QRectF rect = layout.blockBoundingRect(last);
        bottom = std::max(bottom, rect.bottom());
        // A block whose line the layout took to the next page keeps its place at the foot of the page above:
        // its line tells where it ends (an empty one draws nothing there).
        if (const QTextLayout* text = last.layout(); text && text->lineCount() > 0 && !last.text().isEmpty()) {
            const QTextLine line = text->lineAt(text->lineCount() - 1);
            bottom = std::max(bottom, rect.top() + line.y() + line.height());
        }
    }
    return bottom;
}

std::vector<QTextTable*> tablesOf(QTextDocument& doc) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables.push_back(t);
    return tables;
}

} // namespace layout

namespace {

// A document of the report's font, margin and page size, not yet laid out.
std::unique_ptr<QTextDocument> emptyDocument(const QSizeF& pageSize) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(reportFont());
    doc->setDocumentMargin(0);
    doc->setPageSize(pageSize);
    return doc;
}

// The width of a cell's column as a fixed width of the table's format: its text's width, paddings and
// borders.
double columnWidth(const QTextTable& table, const QTextTableCell& cell, QAbstractTextDocumentLayout& layout) {
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    const double padding = table.format().cellPadding();
    const double left = f.hasProperty(QTextFormat::TableCellLeftPadding) ? f.leftPadding() : padding;
    const double right = f.hasProperty(QTextFormat::TableCellRightPadding) ? f.rightPadding() : padding;
    // A cell's own borders (a style's border-left or border-right) take room of the column as well.
    const double borders = (f.hasProperty(QTextFormat::TableCellLeftBorder) ? f.leftBorder() : 0) +
                           (f.hasProperty(QTextFormat::TableCellRightBorder) ? f.rightBorder() : 0);
    return layout.blockBoundingRect(cell.firstCursorPosition().block()).width() + left + right + borders;
}

// What a cell's text needs of its column, estimated from its characters: its width on one line and its
// longest word. Only the order matters: the widest cells of a table are laid out to find its widths.
struct CellNeeds {
    double line = 0, word = 0;
};

class Estimator {
  public:
    Estimator() : metrics_(reportFont(), layout::device()) {}
    double advance(QChar c) {
        const char16_t u = c.unicode();
        if (u < advances_.size()) {
            double& a = advances_[u];
            if (a < 0)
                a = metrics_.horizontalAdvance(c);
            return a;
        }
        return metrics_.averageCharWidth();
    }
    // The needs of the cell text between from and to (tags skipped, entities as one character).
    CellNeeds needs(const QString& html, qsizetype from, qsizetype to) {
        CellNeeds n;
        double word = 0;
        for (qsizetype i = from; i < to; ++i) {
            QChar c = html[i];
            if (c == '<') {
                i = tagEnd(html, i) - 1;
                continue;
            }
            if (c == '&') {
                const qsizetype semi = html.indexOf(';', i);
                if (semi > i && semi - i < 10)
                    i = semi;
                c = QChar('W');
            }
            if (c.isSpace()) {
                n.word = std::max(n.word, word);
                word = 0;
                n.line += advance(QChar(' '));
                continue;
            }
            const double a = advance(c);
            word += a;
            n.line += a;
        }
        n.word = std::max(n.word, word);
        return n;
    }

  private:
    QFontMetricsF metrics_;
    std::vector<double> advances_ = std::vector<double>(0x3000, -1);
};

} // namespace

std::unique_ptr<QTextDocument> htmlDocument(const QString& html, const QSizeF& pageSize) {
    auto doc = emptyDocument(pageSize);
    doc->documentLayout()->setPaintDevice(layout::device());
    // The size is set before the HTML is read, in one edit block that also touches the empty document's
    // block: the layout takes the reading as one change of the document and lays it all out at once. A
    // document read afresh is laid out in steps, and the step after a long table lays it out again.
    QTextCursor edit(doc.get());
    edit.beginEditBlock();
    edit.setBlockFormat(edit.blockFormat());
    doc->setHtml(html);
    edit.endEditBlock();
    return doc;
}

QString BodyPages::pieceHtml(const Piece& p) const {
    QString html;
    const qsizetype head = p.table >= 0 ? tables_[p.table].headTo - tables_[p.table].headFrom : 0;
    html.reserve(contentFrom_ + head + (p.to - p.from) + (html_.size() - contentTo_) + 8);
    html += QStringView(html_).left(contentFrom_);
    if (p.table >= 0)
        html += QStringView(html_).mid(tables_[p.table].headFrom, head);
    html += QStringView(html_).mid(p.from, p.to - p.from);
    if (p.inTable)
        html += QLatin1String("</table>");
    html += QStringView(html_).mid(contentTo_);
    return html;
}

// The layout leaves a table without cells out (a list table whose query has no rows) and mends some tables
// it reads by splitting them (a row whose cell was never opened), so a laid-out table is known by the rows
// it kept, never by its place among the body's tables: they are matched in order, a table of the body with
// no row in the piece may be missing, and from the first whose rows differ on, none is known.
std::vector<int> BodyPages::tablesLaidOut(const Piece& p, const std::vector<QTextTable*>& laid) const {
    std::vector<int> source(laid.size(), -1);
    std::size_t next = 0;
    for (int t = p.firstTable; t < static_cast<int>(tables_.size()) && next < laid.size(); ++t) {
        const Table& table = tables_[t];
        if (t != p.table && table.headFrom < p.from)
            continue;
        if (table.headFrom >= p.to)
            break;
        const auto rows = std::lower_bound(table.rows.begin(), table.rows.end(), p.to) -
                          std::lower_bound(table.rows.begin(), table.rows.end(), p.from);
        const bool titles = table.headTo != tagEnd(html_, table.headFrom);
        if (rows == 0 && !titles)
            continue; // left out
        if (laid[next]->rows() - laid[next]->format().headerRowCount() == rows)
            source[next++] = t;
        else if (rows > 0)
            break;
    }
    return source;
}

std::unique_ptr<QTextDocument> BodyPages::build(const Piece& p) const {
    // Read before the document has a layout, so the tables' widths are set before it is laid out once.
    auto doc = emptyDocument(pageSize_);
    doc->setHtml(pieceHtml(p));
    if (p.room >= 0) {
        // The room goes above the block before the table, which the layout gives no line of its own.
        QTextCursor start(doc.get());
        QTextBlockFormat f = start.blockFormat();
        f.setTopMargin(f.topMargin() + p.room);
        start.setBlockFormat(f);
    }
    const std::vector<QTextTable*> laid = tablesOf(*doc);
    const std::vector<int> source = tablesLaidOut(p, laid);
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const int t = source[i];
        if (t >= 0 && !tables_[t].widths.empty() &&
            static_cast<int>(tables_[t].widths.size()) == laid[i]->columns()) {
            QTextTableFormat f = laid[i]->format();
            QList<QTextLength> widths;
            for (double w : tables_[t].widths)
                widths << QTextLength(QTextLength::FixedLength, w);
            f.setColumnWidthConstraints(widths);
            laid[i]->setFormat(f);
        }
    }
    return doc;
}

int BodyPages::originOf(QTextDocument& doc, const Piece& p) const {
    if (p.table < 0)
        return 0;
    const std::vector<QTextTable*> tables = tablesOf(doc);
    if (tables.empty())
        return 0;
    QTextTable& table = *tables.front();
    // Below the titles: the table's rows less the piece's own, whether or not its titles were made to be
    // printed once (a move that leaves the table no title rows).
    const std::vector<qsizetype>& rows = tables_[p.table].rows;
    const auto own = std::lower_bound(rows.begin(), rows.end(), p.to) - std::lower_bound(rows.begin(), rows.end(), p.from);
    const int row = std::clamp(table.rows() - static_cast<int>(own), 0, table.rows() - 1);
    return row < 0 ? 0 : table.cellAt(row, 0).firstPosition();
}

std::vector<Move> BodyPages::movesBetween(const std::vector<Move>& moves, int origin, int from, int to) {
    std::vector<Move> between;
    for (const Move& m : moves)
        if (m.position >= from && m.position < to) {
            between.push_back(m);
            between.back().position -= origin;
        }
    return between;
}

std::unique_ptr<QTextDocument> BodyPages::layOut(const Piece& p) const {
    auto doc = build(p);
    // The moves are made before the layout, which then lays the piece out once, moves and all.
    makeMoves(*doc, p.moves, originOf(*doc, p));
    doc->documentLayout()->setPaintDevice(layout::device());
    // Laid out whole here, whatever draws it next: the toolkit lays a document out only as far as it is
    // drawn, and finishes it later on its own timers, so a page drawn first would see the blocks after it
    // not laid out, and a tall block's lines cut short.
    doc->pageCount();
    return doc;
}

BodyPages::Kept BodyPages::layOutKept(const Piece& p) const {
    Kept k;
    k.doc = build(p);
    k.doc->documentLayout()->setPaintDevice(layout::device());
    k.pages = std::make_unique<KeptPages>(*k.doc);
    return k;
}

bool BodyPages::leadHolds(QTextDocument& doc, const Piece& p) {
    const std::vector<QTextTable*> tables = tablesOf(doc);
    if (tables.empty())
        return false;
    QTextTable& table = *tables.front();
    const int row = table.format().headerRowCount();
    if (table.rows() <= row)
        return false;
    auto* layout = doc.documentLayout();
    const std::optional<double> top = rowTop(table, *layout, row);
    return top && std::abs(*top - p.leadTop) < 1e-6 &&
           rowBottom(table, *layout, row) > layout::pageStep(doc.pageSize().height());
}

// The widths the whole table gives its columns: the table laid out with its titles and its widest rows,
// those whose cells need the most room on a line or for their longest word in each column.
void BodyPages::fixWidths(int t) {
    Table& table = tables_[t];
    if (!table.widths.empty() || table.rows.empty())
        return;
    Estimator estimate;
    constexpr std::size_t Keep = 3;
    // For each column and span: the rows that need the most, by line and by word.
    std::map<std::pair<int, int>, std::vector<std::pair<double, std::size_t>>> widest;
    auto keep = [&](std::vector<std::pair<double, std::size_t>>& v, double need, std::size_t row) {
        if (v.size() < Keep) {
            v.emplace_back(need, row);
        } else {
            auto least = std::min_element(v.begin(), v.end());
            if (need > least->first)
                *least = {need, row};
        }
    };
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const qsizetype to = r + 1 < table.rows.size() ? table.rows[r + 1] : table.end;
        html::forEachCell(html_, table.rows[r], to, [&](int column, int span, qsizetype from, qsizetype end) {
            const CellNeeds n = estimate.needs(html_, from, end);
            keep(widest[{column * 2, span}], n.line, r);
            keep(widest[{column * 2 + 1, span}], n.word, r);
        });
    }
    std::set<std::size_t> rows;
    for (const auto& [key, v] : widest)
        for (const auto& [need, row] : v)
            rows.insert(row);

    QString probe = QStringView(html_).left(contentFrom_).toString();
    probe += QStringView(html_).mid(table.headFrom, table.headTo - table.headFrom);
    for (std::size_t r : rows) {
        const qsizetype to = r + 1 < table.rows.size() ? table.rows[r + 1] : table.end;
        probe += QStringView(html_).mid(table.rows[r], to - table.rows[r]);
    }
    probe += QLatin1String("</table>");
    probe += QStringView(html_).mid(contentTo_);
    auto doc = htmlDocument(probe, QSizeF(pageSize_.width(), -1));
    const auto tables = tablesOf(*doc);
    if (tables.empty())
        return;
    QTextTable& laid = *tables.front();
    std::vector<double> widths(laid.columns(), -1);
    for (int r = 0; r < laid.rows(); ++r)
        for (int c = 0; c < laid.columns(); ++c) {
            const QTextTableCell cell = laid.cellAt(r, c);
            if (widths[c] < 0 && cell.row() == r && cell.column() == c && cell.columnSpan() == 1)
                widths[c] = columnWidth(laid, cell, *doc->documentLayout());
        }
    if (std::none_of(widths.begin(), widths.end(), [](double w) { return w < 0; }))
        table.widths = std::move(widths);
}

std::shared_ptr<const BodyPages> BodyPages::cut(const QString& html, const QSizeF& pageSize,
                                                std::size_t rowsAtATime, const std::atomic<bool>* stop,
                                                std::atomic<int>* pagesFound) {
    auto pages = std::make_shared<BodyPages>();
    BodyPages& b = *pages;
    b.html_ = html;
    b.pageSize_ = pageSize;
    const qsizetype body = html.indexOf(QLatin1StringView("<body"), 0, Qt::CaseInsensitive);
    b.contentFrom_ = body < 0 ? 0 : tagEnd(html, body);
    const qsizetype bodyEnd = html.lastIndexOf(QLatin1StringView("</body"), -1, Qt::CaseInsensitive);
    b.contentTo_ = bodyEnd < b.contentFrom_ ? html.size() : bodyEnd;

    // The tables of the body's top level, their titles and rows.
    int depth = 0;
    for (qsizetype i = html.indexOf('<', b.contentFrom_); i >= 0 && i < b.contentTo_;
         i = html.indexOf('<', i + 1)) {
        if (QStringView(html).mid(i, 4) == QLatin1StringView("<!--")) {
            // What a comment holds is not laid out; it ends at the first "-->" after its opening.
            const qsizetype close = html.indexOf(QLatin1StringView("-->"), i + 4);
            if (close < 0)
                break;
            i = close + 2;
            continue;
        }
        if (tagAt(html, i, QLatin1StringView("<table"))) {
            if (depth++ > 0)
                continue;
            Table t;
            t.headFrom = i;
            t.headTo = tagEnd(html, i);
            qsizetype next = t.headTo;
            while (next < html.size() && html[next].isSpace())
                ++next;
            if (tagAt(html, next, QLatin1StringView("<thead"))) {
                const qsizetype close = html.indexOf(QLatin1StringView("</thead"), next, Qt::CaseInsensitive);
                if (close > 0)
                    t.headTo = tagEnd(html, close);
            }
            b.tables_.push_back(t);
            i = b.tables_.back().headTo - 1;
        } else if (tagAt(html, i, QLatin1StringView("</table"))) {
            if (depth > 0 && --depth == 0)
                b.tables_.back().end = i;
        } else if (depth == 1 && tagAt(html, i, QLatin1StringView("<tr"))) {
            b.tables_.back().rows.push_back(i);
        }
    }
    if (depth != 0) // a table left open: the body is laid out as one piece
        b.tables_.clear();

    // Where a window of the body may end: before a row, or after a table or the body.
    struct Stop {
        qsizetype at;
        int table, row; // row < 0: outside every table
    };
    std::vector<Stop> stops;
    for (int t = 0; t < static_cast<int>(b.tables_.size()); ++t) {
        const Table& table = b.tables_[t];
        for (int r = 0; r < static_cast<int>(table.rows.size()); ++r)
            stops.push_back({table.rows[r], t, r});
        stops.push_back({tagEnd(html, table.end), -1, -1});
    }
    stops.push_back({b.contentTo_, -1, -1});
    const double pageHeight = pageSize.height();
    Piece piece{b.contentFrom_, 0, -1, 0, false, 0, 0, -1, 0, {}};
    std::size_t first = 0; // the first stop after the piece's start
    int carriedRow = 0;    // the row of the table the piece goes on with
    std::size_t rows = std::max<std::size_t>(rowsAtATime, 1);
    auto startAt = [&](qsizetype at) { // the first stop after the piece's start
        return static_cast<std::size_t>(
                   std::lower_bound(stops.begin(), stops.end(), at,
                                    [](const Stop& s, qsizetype a) { return s.at < a; }) -
                   stops.begin()) +
               1;
    };
    std::vector<bool> measured(b.tables_.size(), false);
    b.pagesFound_ = pagesFound;
    while (true) {
        if (stop && *stop)
            return nullptr;
        if (pagesFound)
            *pagesFound = piece.firstPage;
        // A piece that goes on with a long table whose widths are fixed: the table's pages up to its last
        // windows are found on several threads (see pagesThrough), once.
        if (piece.table >= 0 && !measured[static_cast<std::size_t>(piece.table)] &&
            !b.tables_[piece.table].widths.empty()) {
            const Table& table = b.tables_[piece.table];
            const int until = static_cast<int>(table.rows.size()) - static_cast<int>(rowsAtATime);
            if (carriedRow + 4 * static_cast<int>(rowsAtATime) < until) {
                measured[static_cast<std::size_t>(piece.table)] = true;
                const TableRun run = b.pagesThrough(piece.table, carriedRow, until, stop);
                if (stop && *stop)
                    return nullptr;
                const int t = piece.table;
                for (const TableRun::Stretch& s : run.pieces) {
                    Piece done = piece;
                    done.from = table.rows[static_cast<std::size_t>(s.first)];
                    done.to = table.rows[static_cast<std::size_t>(s.next) + 1];
                    done.inTable = true;
                    done.pages = s.pages;
                    done.room = s.room;
                    done.leadTop = s.leadTop;
                    done.moves = s.moves;
                    b.pieces_.push_back(done);
                    piece.firstPage += done.pages;
                }
                if (!run.pieces.empty()) {
                    piece.from = table.rows[static_cast<std::size_t>(run.pieces.back().next)];
                    piece.to = 0;
                    piece.table = piece.firstTable = t;
                    piece.inTable = false;
                    piece.pages = 0;
                    carriedRow = run.pieces.back().next;
                    first = startAt(piece.from);
                }
            }
        }
        const std::size_t last = std::min(first + rows, stops.size() - 1);
        Piece window = piece;
        window.to = stops[last].at;
        window.inTable = stops[last].row >= 0;
        if (window.inTable)
            b.fixWidths(stops[last].table);
        // Laid out once: where the moves that keep rows, paragraphs and headings whole put everything is
        // read from the one layout (see KeptPages).
        const Kept laidWindow = b.layOutKept(window);
        QTextDocument* doc = laidWindow.doc.get();
        const KeptPages& placed = *laidWindow.pages;
        const int pages = placed.PageCount();

        // The pages that a row of a table begins, the row before it on the page above: a piece can start
        // there. The window keeps the pages before the last such page, which what follows cannot change
        // (the rows after them can still change the window's last page), in pieces of a page where it
        // can. Each piece is laid out with the first row after its pages, so its last page ends as a table
        // going on to the next page does. A page that goes on with a row begun on the page just above
        // (`leadTop`, from that page's top) is a piece of its own too, laid out from that row.
        struct Cut {
            int page, table, row;
            double leadTop = -1; // none for a page that a row begins
            int at = 0;          // where the row's first cell begins in the window's document
            int end = 0;         // where the piece that ends with it ends there (see below)
        };
        std::vector<Cut> cuts, leads;
        const double step = layout::pageStep(pageHeight);
        const bool ends = last + 1 >= stops.size();
        if (pages >= 2 && !b.tables_.empty()) {
            const std::vector<QTextTable*> laid = tablesOf(*doc);
            const std::vector<int> source = b.tablesLaidOut(window, laid);
            // A window whose tables are not all known is not cut in them: it grows, to the body's end at
            // worst, and is laid out as one piece.
            for (std::size_t i = 0; i < laid.size() && source[i] >= 0; ++i) {
                QTextTable* table = laid[i];
                const int t = source[i];
                const int titles = table->format().headerRowCount();
                // The table's first row of this window: the one it went on with, or its first.
                const int firstRow = t == piece.table ? carriedRow : 0;
                std::optional<double> above;
                // Where the rows from r on end in the window's document.
                const auto endOf = [&](int r) {
                    return r < table->rows() ? table->cellAt(r, 0).firstPosition() : table->lastPosition() + 1;
                };
                // The rows that begin a page, and how far below its top.
                std::vector<std::pair<Cut, double>> begins;
                for (int r = titles; r < table->rows(); ++r) {
                    const std::optional<double> top = placed.RowTop(*table, r);
                    const int at = table->cellAt(r, 0).firstPosition();
                    if (top && above && r > titles) {
                        const int page = static_cast<int>(std::floor(*top / step));
                        if (page > static_cast<int>(std::floor(*above / step)) && page >= 1 && page <= pages - 1 &&
                            placed.RowBottom(*table, r - 1) <= page * step)
                            begins.push_back({{page, t, firstRow + (r - titles), -1, at, endOf(r + 1)}, *top - page * step});
                    }
                    if (top) {
                        const int page = static_cast<int>(std::floor(*top / step));
                        if (page + 1 <= pages - 1 && placed.RowBottom(*table, r) > (page + 1) * step)
                            leads.push_back({page + 1, t, firstRow + (r - titles), *top - page * step, at, endOf(r + 2)});
                    }
                    above = top;
                }
                // A piece that begins with a row lays it out right under the titles. A row that begins its page
                // lower (room under the row above that runs on past the page's foot) is no clean cut: the
                // piece before goes on over its page.
                double under = b.tables_[t].titlesEnd;
                if (under < 0)
                    for (const auto& [cut, offset] : begins)
                        under = under < 0 ? offset : std::min(under, offset);
                for (const auto& [cut, offset] : begins)
                    if (std::abs(offset - under) <= 1.0 / 64) {
                        cuts.push_back(cut);
                        if (!b.tables_[t].widths.empty()) // as every piece of the table lays it out
                            b.tables_[t].titlesEnd = offset;
                    }
            }
        }
        if (!ends && cuts.empty()) {
            rows *= 2;
            continue;
        }
        // A table cut for the first time: the window laid out again with the widths of the whole table.
        bool widened = false;
        for (const Cut& c : cuts)
            if (b.tables_[c.table].widths.empty()) {
                b.fixWidths(c.table);
                widened = widened || !b.tables_[c.table].widths.empty();
            }
        if (widened)
            continue;
        // The anchors on the pages the window keeps.
        const int kept = ends ? pages : cuts.back().page;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isAnchor())
                    continue;
                const int page = static_cast<int>(std::floor(placed.BlockTop(block) / step));
                if (page < kept)
                    for (const QString& n : f.anchorNames())
                        b.anchors_.emplace(n, piece.firstPage + page);
            }
        }
        // The window's pieces: from its start, from each cut and from each page that goes on with a row
        // begun on the page above (of a table whose widths are fixed), before the pages it leaves.
        std::vector<Cut> splits = cuts;
        for (const Cut& l : leads) {
            const Table& table = b.tables_[l.table];
            const bool cut =
                std::any_of(cuts.begin(), cuts.end(), [&](const Cut& c) { return c.page == l.page; });
            if (l.page < kept && !cut && !table.widths.empty() && table.titlesEnd >= 0 &&
                l.leadTop >= table.titlesEnd)
                splits.push_back(l);
        }
        std::sort(splits.begin(), splits.end(), [](const Cut& a, const Cut& c) { return a.page < c.page; });
        Piece next = piece;
        int startPage = 0;
        const std::vector<Move> moves = placed.Moves();
        int movesFrom = b.originOf(*doc, window);
        for (std::size_t i = 0; i <= splits.size(); ++i) {
            const bool closing = i == splits.size();
            if (closing && !ends)
                break;
            Piece done = next;
            done.pages = (closing ? pages : splits[i].page) - startPage;
            // Each piece's moves: from where it begins in the window up to where it ends, the rows it is
            // laid out with after its pages included: room under its last page's last row moves that row
            // too when it is taller than the room left, and it must lay out there as in the window.
            // The window's first piece has its moves above its first row too: its table's titles printed
            // once.
            done.moves = movesBetween(moves, movesFrom, i == 0 ? std::numeric_limits<int>::min() : movesFrom,
                                      closing ? std::numeric_limits<int>::max() : splits[i].end);
            if (closing) {
                done.to = window.to;
                done.inTable = window.inTable;
            } else {
                // Up to the first row begun on the next page, and that row: the cut's, or the one below a
                // row run onto the next page.
                const Table& table = b.tables_[splits[i].table];
                const std::size_t after =
                    static_cast<std::size_t>(splits[i].row) + (splits[i].leadTop < 0 ? 1 : 2);
                done.to = after < table.rows.size() ? table.rows[after] : window.to;
                done.inTable = after < table.rows.size() ? true : window.inTable;
                if (done.to > window.to) {
                    done.to = window.to;
                    done.inTable = window.inTable;
                }
            }
            b.pieces_.push_back(done);
            if (closing)
                break;
            const Cut& split = splits[i];
            startPage = split.page;
            movesFrom = split.at;
            next = Piece{b.tables_[split.table].rows[split.row],
                         0,
                         split.table,
                         split.table,
                         false,
                         piece.firstPage + startPage,
                         0,
                         -1,
                         0,
                         {}};
            if (split.leadTop >= 0) {
                next.room = split.leadTop - b.tables_[split.table].titlesEnd;
                next.leadTop = split.leadTop;
            }
        }
        if (ends) {
            b.pages_ = piece.firstPage + pages;
            if (pagesFound)
                *pagesFound = b.pages_;
            break;
        }
        piece = next;
        carriedRow = cuts.back().row;
        first = startAt(piece.from);
        rows = std::max<std::size_t>(rowsAtATime, 1);
    }
    b.pagesFound_ = nullptr;
    return pages;
}

int BodyPages::PieceIndexOf(int page) const {
    const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), page,
                                     [](int p, const Piece& piece) { return p < piece.firstPage; });
    return std::max(0, static_cast<int>(it - pieces_.begin()) - 1);
}

std::unique_ptr<QTextDocument> BodyPages::PieceOf(int page, int& firstPage) const {
    const int index = PieceIndexOf(page);
    const Piece& p = pieces_[static_cast<std::size_t>(index)];
    firstPage = p.firstPage;
    auto doc = layOut(p);
    if (p.room < 0)
        return doc;
    if (leadHolds(*doc, p)) {
        firstPage = p.firstPage - 1;
        return doc;
    }
    // The row is not where it began: the piece is laid out from the page that opened its stretch of the
    // table, with every row since.
    int opened = index;
    while (opened > 0 && pieces_[static_cast<std::size_t>(opened)].room >= 0)
        --opened;
    Piece whole = pieces_[static_cast<std::size_t>(opened)];
    whole.to = p.to;
    whole.inTable = p.inTable;
    firstPage = whole.firstPage;
    auto stretch = build(whole);
    stretch->documentLayout()->setPaintDevice(layout::device());
    keepTogether(*stretch);
    return stretch;
}

std::unique_ptr<QTextDocument> BodyPages::Whole() const {
    auto doc = htmlDocument(html_, pageSize_);
    keepTogether(*doc);
    return doc;
}

} // namespace report
