#include "platform/report/Pages.h"

#include "platform/report/Headings.h"
#include "platform/report/HtmlScan.h"
#include "platform/report/LayoutTools.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <tuple>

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

std::vector<double> rowBottoms(QTextTable& table, QAbstractTextDocumentLayout& layout, int from,
                               const std::vector<double>& tops, double step, bool plain) {
    // A line of a set height keeps its font's own and may reach below the row the layout steps by; rows laid
    // out above the rows before them (titles that leave a page less room than a row) say nothing of where
    // those end.
    plain = plain && std::is_sorted(tops.begin(), tops.end());
    if (plain)
        for (const QTextFormat& f : table.document()->allFormats())
            if (f.isBlockFormat() && f.toBlockFormat().lineHeightType() != QTextBlockFormat::SingleHeight) {
                plain = false;
                break;
            }
    std::vector<double> bottoms(tops.size());
    const auto pageOf = [&](double y) { return std::floor(y / step); };
    for (std::size_t i = 0; i < tops.size(); ++i)
        bottoms[i] = plain && i + 1 < tops.size() && pageOf(tops[i + 1]) == pageOf(tops[i])
                         ? tops[i + 1]
                         : rowBottom(table, layout, from + static_cast<int>(i));
    return bottoms;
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

std::atomic<bool> longTablesOnThreads{true};
std::atomic<bool> windowsShortInLongTables{true};
// A table whose last rows go to the threads with the rest: its rows reach well past the 256 the
// threads lay out first to learn its rows (see pagesThrough), which a shorter table spends most of itself on.
constexpr std::size_t LongTableRows = 512;

// A line that begins or ends just at a page's edge belongs to the page it stands on alone.
constexpr double Hair = 0.5;
// The room beside the page that its drawing keeps, for a table's outer borders.
constexpr double SideRoom = 4;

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

// The size a picture is drawn at: as set, the rest from its image's proportions; empty where its image is
// not known.
QSizeF drawnSize(QTextDocument& doc, const QTextImageFormat& f) {
    double width = f.width(), height = f.height();
    if (width > 0 && height > 0)
        return {width, height};
    const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QSizeF natural = data.value<QImage>().size();
    if (natural.isEmpty())
        natural = QImage::fromData(data.toByteArray()).size();
    if (natural.isEmpty())
        return {};
    if (width <= 0 && height <= 0)
        return natural;
    if (width <= 0)
        return {natural.width() * height / natural.height(), height};
    return {width, natural.height() * width / natural.width()};
}

// The share of the page's width that a table's cell holding the position has, its columns sharing the page
// evenly (a table inside a cell its cell's share); the whole width outside every table.
double widthShare(QTextDocument& doc, int position, double width) {
    for (QTextFrame* f = doc.frameAt(position); f && f != doc.rootFrame(); f = f->parentFrame())
        if (auto* table = qobject_cast<QTextTable*>(f); table && table->columns() > 0) {
            const QTextTableCell cell = table->cellAt(position);
            if (cell.isValid())
                width *= static_cast<double>(cell.columnSpan()) / table->columns();
        }
    return width;
}

// Whether the document holds a picture: every fragment's format is among the document's formats, so a
// document without a picture's format has no fragment to look at for one.
bool holdsPictures(const QTextDocument& doc) {
    const QList<QTextFormat> formats = doc.allFormats();
    return std::any_of(formats.begin(), formats.end(), [](const QTextFormat& f) { return f.isImageFormat(); });
}

// Pictures larger than a page are drawn scaled to it, their proportions kept: a line holds a picture whole,
// and one taller than a page would take the words on its line past the page's foot. A picture keeps a
// fifth of the page's height free for the rest of its line and what stands around it. In a table's cell
// it is scaled to its cell's share of the page's width: as wide as the page, it would leave the other
// columns no room, their words cut into letters down many pages.
void fitPictures(QTextDocument& doc, QSizeF page = {}) {
    if (page.isEmpty())
        page = doc.pageSize();
    const double maxWidth = page.width(), maxHeight = page.height() * 0.8;
    if (maxWidth <= 0 || maxHeight <= 0 || !holdsPictures(doc))
        return;
    struct Picture {
        int position, length;
        QTextImageFormat format;
    };
    std::vector<Picture> large;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat f = fragment.charFormat().toImageFormat();
            const QSizeF size = drawnSize(doc, f);
            if (size.isEmpty())
                continue;
            const double width = size.width(), height = size.height();
            double scale = std::min(maxWidth / width, maxHeight / height);
            if (scale >= 1)
                continue;
            scale = std::min(scale, widthShare(doc, fragment.position(), maxWidth) / width);
            f.setWidth(width * scale);
            f.setHeight(height * scale);
            large.push_back({fragment.position(), fragment.length(), f});
        }
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (const Picture& p : large) {
        QTextCursor c(&doc);
        c.setPosition(p.position);
        c.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
    edit.endEditBlock();
}

// A table narrowed by a factor: its width the page's, the widths set on its columns, on the tables inside
// its cells and on their pictures scaled by it.
void narrow(QTextTable& table, double factor, bool top) {
    QTextTableFormat f = table.format();
    if (top)
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    else if (f.width().type() == QTextLength::FixedLength)
        f.setWidth(QTextLength(QTextLength::FixedLength, f.width().rawValue() * factor));
    QList<QTextLength> columns = f.columnWidthConstraints();
    for (QTextLength& c : columns)
        if (c.type() == QTextLength::FixedLength)
            c = QTextLength(QTextLength::FixedLength, c.rawValue() * factor);
    f.setColumnWidthConstraints(columns);
    table.setFormat(f);
    QTextDocument& doc = *table.document();
    std::vector<QTextTable*> inner;
    std::vector<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock b = doc.findBlock(table.firstPosition()); b.isValid() && b.position() < table.lastPosition();
         b = b.next()) {
        if (auto* t = qobject_cast<QTextTable*>(doc.frameAt(b.position())); t && t != &table &&
            t->firstPosition() == b.position() && std::find(inner.begin(), inner.end(), t) == inner.end())
            inner.push_back(t);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (image.width() > 0)
                    image.setWidth(image.width() * factor);
                if (image.height() > 0)
                    image.setHeight(image.height() * factor);
                pictures.emplace_back(it.fragment().position(), image);
            }
    }
    for (QTextTable* t : inner)
        narrow(*t, factor, false);
    for (const auto& [position, image] : pictures) {
        QTextCursor c(&doc);
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(image);
    }
}

std::atomic<bool> placingByColumn{true};

// Whether a property of a cell's format bears only on where its text stands down the cell or how it is drawn:
// its top and bottom paddings and borders, its colours and its font. Across, a cell's text stands after its
// column's side, its left border and its left padding.
bool onlyDown(int property) {
    switch (property) {
    case QTextFormat::TableCellTopPadding:
    case QTextFormat::TableCellBottomPadding:
    case QTextFormat::TableCellTopBorder:
    case QTextFormat::TableCellBottomBorder:
    case QTextFormat::TableCellTopBorderStyle:
    case QTextFormat::TableCellBottomBorderStyle:
    case QTextFormat::TableCellTopBorderBrush:
    case QTextFormat::TableCellBottomBorderBrush:
    case QTextFormat::BackgroundBrush:
    case QTextFormat::ForegroundBrush:
        return true;
    default:
        return property >= QTextFormat::FirstFontProperty && property <= QTextFormat::LastFontProperty;
    }
}

// How far right a table's lines reach. Placing a block looks its cell up, which costs more than the rest, and
// a long table has many. Where no table stands inside its cells and borders are not collapsed, the cells of
// one column whose formats are alike but for what bears only down the cell (see onlyDown: a table's titles
// and its rows, most often) have their sides at one place, and a block stands where the layout put it in its
// cell: one block is placed for each column and such format of cell, and the others stand as far from it as
// the layout put them from it.
double linesReach(QTextTable& t, QAbstractTextDocumentLayout& layout) {
    QTextDocument& doc = *t.document();
    double laid = 0;
    const auto reach = [&](const QTextLayout& text, double left) {
        for (int i = 0; i < text.lineCount(); ++i)
            laid = std::max(laid, left + text.lineAt(i).naturalTextRect().right());
    };
    if (!placingByColumn || !t.childFrames().isEmpty() || t.format().borderCollapse()) {
        for (QTextBlock b = doc.findBlock(t.firstPosition()); b.isValid() && b.position() <= t.lastPosition();
             b = b.next())
            if (const QTextLayout* text = b.layout())
                reach(*text, layout.blockBoundingRect(b).left());
        return laid;
    }
    // The cells in the order of the document (a cell first met at its first row and column), with their
    // column and format.
    struct Cell {
        int first;
        std::pair<int, int> key;
    };
    // Of each format of cell: the first format met that is alike across.
    std::map<int, int> across;
    std::vector<std::pair<QMap<int, QVariant>, int>> kinds;
    const auto acrossOf = [&](const QTextTableCell& cell) {
        const int index = cell.tableCellFormatIndex();
        if (const auto known = across.find(index); known != across.end())
            return known->second;
        QMap<int, QVariant> properties = cell.format().properties();
        for (auto it = properties.begin(); it != properties.end();)
            it = onlyDown(it.key()) ? properties.erase(it) : std::next(it);
        int alike = index;
        for (const auto& [other, first] : kinds)
            if (other == properties) {
                alike = first;
                break;
            }
        if (alike == index)
            kinds.emplace_back(std::move(properties), index);
        across.emplace(index, alike);
        return alike;
    };
    std::vector<Cell> cells;
    const int rows = t.rows(), columns = t.columns();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (const QTextTableCell cell = t.cellAt(r, c); cell.isValid()) {
                const int first = cell.firstPosition();
                if (cells.empty() || first > cells.back().first)
                    cells.push_back({first, {c, acrossOf(cell)}});
            }
    // Of each column and format of cell alike across: its cells' side, less where the layout put the block
    // placed there.
    std::map<std::pair<int, int>, double> sides;
    std::size_t in = 0; // the cell of the block
    const int last = t.lastPosition();
    for (QTextBlock b = doc.findBlock(t.firstPosition()); b.isValid(); b = b.next()) {
        const int at = b.position();
        if (at > last)
            break;
        const QTextLayout* text = b.layout();
        if (!text)
            continue;
        while (in + 1 < cells.size() && cells[in + 1].first <= at)
            ++in;
        const auto side = in < cells.size() && b.isVisible() ? sides.find(cells[in].key) : sides.end();
        if (side != sides.end()) {
            reach(*text, side->second + text->position().x());
            continue;
        }
        const double left = layout.blockBoundingRect(b).left();
        if (in < cells.size() && b.isVisible())
            sides.emplace(cells[in].key, left - text->position().x());
        reach(*text, left);
    }
    return laid;
}

// A table whose lines reach past the page (beyond the room kept beside it for its borders) is narrowed to it:
// its words beyond the page's edge would not be drawn. The document is laid out again once narrowed; a few
// rounds narrow what the first leaves wide. Narrowed once, a table has what a narrowing scales (its columns'
// set widths, its tables' and pictures' sizes) within the page's width: one that still reaches past twice
// the page's width stands past it by more than a page of what no narrowing takes in (its words, paddings and
// borders), and is left as it is, as narrowing it again would lay the document out again and leave it
// past the page all the same.
void narrowWideTables(QTextDocument& doc) {
    const double width = doc.pageSize().width();
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    // Each table's reach before its last narrowing, and the factor it was narrowed by.
    std::map<const QTextTable*, std::pair<double, double>> before;
    for (int round = 0; round < 5; ++round) {
        bool narrowed = false;
        // One edit: the layout hears of the narrowing once.
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        for (QTextTable* t : tablesOf(doc)) {
            // As far as its lines reach: its frame may reach a little past the page with its margins and
            // borders, and a table inside a cell wider than the cell takes its lines past the frame.
            if (t->childFrames().isEmpty() && layout.frameBoundingRect(t).right() <= width + SideRoom)
                continue; // its lines stand within its frame
            const double laid = linesReach(*t, layout);
            if (laid <= width + SideRoom || (before.count(t) > 0 && laid > 2 * width))
                continue;
            // Narrowed as a whole, its frame too: a column wider than the page takes its longer lines past
            // the page however few reach there now. What narrowing scales is the widths set on its columns
            // (and what stands inside them); its spacing, paddings and borders keep their room.
            const double reach = std::max(laid, layout.frameBoundingRect(t).right());
            double fixed = 0;
            for (const QTextLength& c : t->format().columnWidthConstraints())
                if (c.type() == QTextLength::FixedLength)
                    fixed += c.rawValue();
            double factor = width / reach;
            if (fixed > 0 && reach - fixed < width)
                factor = std::min(factor, (width - (reach - fixed)) / fixed);
            // Narrowed before and still too wide: what the last factor took off tells how much of its
            // reach scales (the widths set inside its cells, its pictures), and so what takes off the rest.
            if (const auto last = before.find(t); last != before.end()) {
                const auto [was, by] = last->second;
                if (was - reach < Hair)
                    continue; // nothing in it narrows
                const double scaled = (was - reach) / (1 - by) * by;
                if (scaled > reach - width)
                    factor = std::min(factor, 1 - (reach - width) / scaled);
            }
            before[t] = {reach, factor};
            narrow(*t, factor, true);
            narrowed = true;
        }
        edit.endEditBlock();
        if (!narrowed)
            return;
        doc.pageCount();
    }
}

// What a table takes around a cell's line on a page: its border (and its cells', as wide), cell spacing and
// cell padding, above and below.
double takenAroundCell(double border, double spacing, double padding) {
    return 2 * (2 * border + spacing + padding);
}

// Where the layout placed a row: the top of the first block of its highest cell of one row (a cell whose
// words stand in its middle begins lower); none where no cell begins in it alone.
std::optional<double> cellsTop(QTextTable& table, QAbstractTextDocumentLayout& layout, int row) {
    std::optional<double> top;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (!cell.isValid() || cell.row() != row || cell.column() != c || cell.rowSpan() != 1)
            continue;
        const double y = layout.blockBoundingRect(table.document()->findBlock(cell.firstPosition())).top();
        top = top ? std::min(*top, y) : y;
    }
    return top;
}

// The room a line at the position has on a page of the cells that hold it below their tables' titles, which
// the layout repeats at the top of each page a table runs onto: the page less those titles, as high as the
// layout placed them over the table's first row below them, and less what the tables take around a cell (as
// roomForCellLines counts it). None for a line that no table with such titles holds below them, or whose
// titles cannot be read from the layout.
std::optional<double> roomUnderTitles(QTextDocument& doc, int position, double step) {
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    double room = step, titles = 0;
    for (QTextFrame* f = doc.frameAt(position); f && f != doc.rootFrame(); f = f->parentFrame()) {
        auto* table = qobject_cast<QTextTable*>(f);
        if (!table)
            continue;
        const QTextTableFormat format = table->format();
        room -= takenAroundCell(format.border(), format.cellSpacing(), format.cellPadding());
        const int count = std::min(format.headerRowCount(), table->rows() - 1);
        if (count <= 0 || table->cellAt(position).row() < count)
            continue;
        const std::optional<double> first = cellsTop(*table, layout, 0),
                                    below = cellsTop(*table, layout, count);
        if (!first || !below)
            return std::nullopt;
        // A first row below the titles that the layout took to the next page stands under the titles repeated
        // there, as far below that page's top as the table's first row stands below the table's top.
        const double page = std::floor(*below / step);
        const double height = page == std::floor(*first / step)
                                  ? *below - *first
                                  : *below - page * step - (*first - layout.frameBoundingRect(table).top());
        if (height <= 0)
            return std::nullopt;
        titles += height;
    }
    if (titles <= 0)
        return std::nullopt;
    return room - titles;
}

// A picture whose line the layout leaves across a page's foot takes the words of its line past the room
// the page has there (under a table's repeated titles, in its cell's padding), where they are not drawn:
// it is scaled down, its proportions kept, until its line ends above the foot, and the document laid out
// again. A line left so stands at the top of that room already: the layout takes a line that does not fit
// where it falls to the next page. A line taller than the room its cell has under the titles of its tables
// would stay where it falls, wherever the cut and the moves bring it, even a few pixels above a foot where
// scaling its picture to end above the foot leaves nothing of it: its picture is scaled to that room, and the
// layout takes the line, wherever it falls across a foot, to the next page. Where the titles leave less room
// than the rest of the line needs, the line is left to the titles printed once (see keepWhole).
void fitPictureLines(QTextDocument& doc) {
    const double step = layout::pageStep(doc.pageSize().height());
    if (step <= 0 || !holdsPictures(doc))
        return;
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    for (int round = 0; round < 3; ++round) {
        std::vector<std::pair<int, QTextImageFormat>> scaled;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            const QTextLayout* text = b.layout();
            if (!text || !b.isVisible())
                continue;
            double top = -1;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.charFormat().isImageFormat())
                    continue;
                const QTextLine line = text->lineForTextPosition(fragment.position() - b.position());
                if (!line.isValid())
                    continue;
                if (top < 0)
                    top = layout.blockBoundingRect(b).top();
                const double lineTop = top + line.y();
                double over = lineTop + line.height() - (std::floor(lineTop / step) + 1) * step;
                // Fitted to its room under the titles, the line is one the layout takes to the next page.
                if (const std::optional<double> room = roomUnderTitles(doc, fragment.position(), step);
                    room && line.height() > *room + Hair)
                    over = line.height() - *room;
                if (over <= Hair)
                    continue;
                QTextImageFormat f = fragment.charFormat().toImageFormat();
                const QSizeF size = drawnSize(doc, f);
                if (size.height() <= over + 1)
                    continue; // the picture is not what makes the line tall
                const double factor = (size.height() - over - 1) / size.height();
                f.setWidth(size.width() * factor);
                f.setHeight(size.height() * factor);
                scaled.emplace_back(fragment.position(), f);
            }
        }
        if (scaled.empty())
            return;
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        for (const auto& [position, f] : scaled) {
            QTextCursor c(&doc);
            c.setPosition(position);
            c.setPosition(position + 1, QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
        edit.endEditBlock();
        doc.pageCount();
    }
}

// Every table of the document in its order, tables inside cells after the table that holds them, with the
// table that holds each and what it takes around a cell.
struct TableRoom {
    QTextTable* table;
    int holder; // -1 for none
    double border, spacing, padding;
    // A cell's line on a page has the page less this.
    double taken() const { return takenAroundCell(border, spacing, padding); }
};
std::vector<TableRoom> tableRooms(QTextDocument& doc) {
    std::vector<TableRoom> tables;
    const std::function<void(QTextFrame*, int)> collect = [&](QTextFrame* frame, int holder) {
        for (QTextFrame* child : frame->childFrames()) {
            int inner = holder;
            if (auto* t = qobject_cast<QTextTable*>(child)) {
                const QTextTableFormat f = t->format();
                tables.push_back({t, holder, f.border(), f.cellSpacing(), f.cellPadding()});
                inner = static_cast<int>(tables.size()) - 1;
            }
            collect(child, inner);
        }
    };
    collect(doc.rootFrame(), -1);
    return tables;
}

// What the tables around a cell take, its own and those that hold it.
double takenAround(const std::vector<TableRoom>& tables, int t) {
    double around = 0;
    for (int h = t; h >= 0; h = tables[static_cast<std::size_t>(h)].holder)
        around += tables[static_cast<std::size_t>(h)].taken();
    return around;
}

// A cell's line that the layout leaves across a page's foot, taller than the room its tables leave a cell's
// line on a page: the layout takes a line to the next page only where it fits there, so it stays, drawn
// partly above the next page's body. Looked at on the layout the pages are counted from, once the pass has
// made its moves, on its first `pages` pages: a move that brings such a line to a page's top, where it has
// the room, leaves its table as it is. The table of such a line has its cell padding taken down, then its
// cell spacing, then its border, and then those of the tables that hold it, only as far as its tallest line
// needs; they are added to `rooms`, to be made before the piece's next layout. Returns whether anything was
// taken down. A line taller than the page, which no room fits, is left as it is.
bool roomForCellLines(QTextDocument& doc, int pages, std::vector<BodyPages::CellRoom>& rooms) {
    const double step = layout::pageStep(doc.pageSize().height());
    if (step <= 0 || pages <= 0)
        return false;
    std::vector<TableRoom> tables = tableRooms(doc);
    if (tables.empty())
        return false;
    // Most documents: no line is as tall as the room of the table that leaves the least.
    double most = 0, tallestOfAll = 0;
    for (int t = 0; t < static_cast<int>(tables.size()); ++t)
        most = std::max(most, takenAround(tables, t));
    // A cell's own top and bottom padding stands in place of its table's: counted on top of the most.
    double ownTop = 0, ownBottom = 0;
    bool owned = false;
    for (const QTextFormat& f : doc.allFormats())
        if (f.isTableCellFormat()) {
            if (f.hasProperty(QTextFormat::TableCellTopPadding))
                ownTop = std::max(ownTop, f.doubleProperty(QTextFormat::TableCellTopPadding));
            if (f.hasProperty(QTextFormat::TableCellBottomPadding))
                ownBottom = std::max(ownBottom, f.doubleProperty(QTextFormat::TableCellBottomPadding));
            owned = owned || f.hasProperty(QTextFormat::TableCellTopPadding) ||
                    f.hasProperty(QTextFormat::TableCellBottomPadding);
        }
    most += ownTop + ownBottom;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (const QTextLayout* text = b.layout(); text && b.isVisible())
            for (int i = 0; i < text->lineCount(); ++i)
                tallestOfAll = std::max(tallestOfAll, text->lineAt(i).height());
    if (tallestOfAll <= step - most)
        return false;
    std::map<const QTextFrame*, int> index;
    for (int t = 0; t < static_cast<int>(tables.size()); ++t)
        index[tables[static_cast<std::size_t>(t)].table] = t;
    // Each table's tallest line within the page, its own cells' (a table's inside a cell counts for that
    // one), and whether the layout leaves a line taller than its room across a foot on the pages looked at.
    std::vector<double> tallest(tables.size(), 0);
    std::vector<bool> across(tables.size(), false);
    // The cells that set their own padding, by table and first position, with their tallest line and
    // whether one taller than its room stands across a foot: their room is counted with their padding.
    struct Own {
        int table;
        QTextTableCell cell;
        double top, bottom; // below 0: the table's
        double tallest = 0;
        bool across = false;
    };
    std::map<std::pair<int, int>, Own> own;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* text = b.layout();
        if (!text || !b.isVisible())
            continue;
        QTextFrame* frame = doc.frameAt(b.position());
        while (frame && !qobject_cast<QTextTable*>(frame))
            frame = frame->parentFrame();
        const auto it = frame ? index.find(frame) : index.end();
        if (it == index.end())
            continue;
        const auto t = static_cast<std::size_t>(it->second);
        double room = step - takenAround(tables, it->second);
        const double blockTop = doc.documentLayout()->blockBoundingRect(b).top();
        Own* cell = nullptr;
        if (owned) {
            const QTextTableCell c = tables[t].table->cellAt(b.position());
            const QTextTableCellFormat f = c.format().toTableCellFormat();
            const bool top = f.hasProperty(QTextFormat::TableCellTopPadding);
            const bool bottom = f.hasProperty(QTextFormat::TableCellBottomPadding);
            if (c.isValid() && (top || bottom)) {
                cell = &own.try_emplace({it->second, c.firstPosition()},
                                        Own{it->second, c, top ? f.topPadding() : -1, bottom ? f.bottomPadding() : -1})
                            .first->second;
                room += 2 * tables[t].padding - (top ? f.topPadding() : tables[t].padding) -
                        (bottom ? f.bottomPadding() : tables[t].padding);
            }
        }
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const double h = line.height();
            if (h > step)
                continue;
            // A line taller than its room that stands across a foot on the pages looked at.
            const auto standsAcross = [&] {
                const double top = blockTop + line.y();
                const double page = std::floor(top / step);
                return h > room && page < pages && top + h > (page + 1) * step + Hair;
            };
            if (cell) {
                cell->tallest = std::max(cell->tallest, h);
                cell->across = cell->across || standsAcross();
                continue;
            }
            tallest[t] = std::max(tallest[t], h);
            across[t] = across[t] || standsAcross();
        }
    }
    bool taken = false;
    // Takes a value down by whole pixels (as the layout places a table's cells), no further than `need`
    // counted `times` (a border stands four times round a cell, padding and spacing twice).
    const auto takeDown = [&taken](double& value, double times, double& need) {
        if (need <= 0 || value <= 0)
            return;
        const double by = std::min(value, std::ceil(need / times - 1e-6));
        value -= by;
        need -= by * times;
        taken = taken || by > 0;
    };
    // A cell of its own padding first takes its top padding down, by whole pixels and only as far as its line
    // needs, then its table's (on the sides it leaves to the table) and what the tables take as below.
    for (auto& [key, c] : own) {
        if (!c.across)
            continue;
        // The layout takes such a cell's line to the next page where it fits below the top of the cell
        // alone: the need is counted from there, at least a pixel, and the next layout shows what is left.
        const TableRoom& first = tables[static_cast<std::size_t>(c.table)];
        const double above = 2 * first.border + first.spacing + (c.top < 0 ? first.padding : c.top);
        double need = std::max(1.0, c.tallest - (step - takenAround(tables, c.table) + first.taken() - above));
        takeDown(c.top, 1, need);
        for (int h = c.table; h >= 0 && need > 0; h = tables[static_cast<std::size_t>(h)].holder) {
            TableRoom& r = tables[static_cast<std::size_t>(h)];
            const int leftToTable = h != c.table ? 2 : (c.top < 0 ? 1 : 0) + (c.bottom < 0 ? 1 : 0);
            if (leftToTable > 0)
                takeDown(r.padding, leftToTable, need);
            takeDown(r.spacing, 2, need);
            takeDown(r.border, 4, need);
        }
    }
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (!across[t])
            continue;
        double need = tallest[t] - (step - takenAround(tables, static_cast<int>(t)));
        for (int h = static_cast<int>(t); h >= 0 && need > 0; h = tables[static_cast<std::size_t>(h)].holder) {
            TableRoom& r = tables[static_cast<std::size_t>(h)];
            takeDown(r.padding, 2, need);
            takeDown(r.spacing, 2, need);
            takeDown(r.border, 4, need);
        }
    }
    if (!taken)
        return false;
    for (int t = 0; t < static_cast<int>(tables.size()); ++t) {
        const TableRoom& r = tables[static_cast<std::size_t>(t)];
        const QTextTableFormat f = r.table->format();
        if (f.cellPadding() == r.padding && f.cellSpacing() == r.spacing && f.border() == r.border)
            continue;
        const auto kept = std::find_if(rooms.begin(), rooms.end(),
                                       [&](const BodyPages::CellRoom& c) { return c.table == t && c.row < 0; });
        const BodyPages::CellRoom room{t, r.border, r.spacing, r.padding};
        if (kept == rooms.end())
            rooms.push_back(room);
        else
            *kept = room;
    }
    for (const auto& [key, c] : own) {
        const QTextTableCellFormat f = c.cell.format().toTableCellFormat();
        if ((c.top < 0 || f.topPadding() == c.top) && (c.bottom < 0 || f.bottomPadding() == c.bottom))
            continue;
        const BodyPages::CellRoom room{c.table, 0, 0, 0, c.cell.row(), c.cell.column(), c.top, c.bottom};
        const auto kept = std::find_if(rooms.begin(), rooms.end(), [&](const BodyPages::CellRoom& r) {
            return r.table == room.table && r.row == room.row && r.column == room.column;
        });
        if (kept == rooms.end())
            rooms.push_back(room);
        else
            *kept = room;
    }
    return true;
}

// Whether the toolkit could measure the document's layout. Tables of title rows inside cells over several
// rows, with a picture fitted to the page among them, can leave it at a height below nothing: its page count
// is then no count, and its lines stand nowhere near their pages.
bool measured(QTextDocument& doc) {
    return doc.documentLayout()->documentSize().height() >= 0;
}

// Every table's titles printed once, at its top: the toolkit lays out such tables as it lays out rows.
void titlesOnce(QTextDocument& doc) {
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (QTextTable* t : tablesOf(doc)) {
        QTextTableFormat f = t->format();
        if (f.headerRowCount() > 0) {
            f.setHeaderRowCount(0);
            t->setFormat(f);
        }
    }
    edit.endEditBlock();
}

// The document laid out whole and fitted to its page: its wide tables narrowed and its pictures' lines kept
// above the pages' feet. Returns whether the toolkit could measure it.
bool fitToPage(QTextDocument& doc) {
    doc.pageCount();
    narrowWideTables(doc);
    fitPictureLines(doc);
    return measured(doc);
}

// The height of the document's tallest line.
double tallestLine(const QTextDocument& doc) {
    double tallest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (const QTextLayout* text = b.layout(); text && b.isVisible())
            for (int i = 0; i < text->lineCount(); ++i)
                tallest = std::max(tallest, text->lineAt(i).height());
    return tallest;
}

// Whether two lists of moves hold the same moves.
bool sameMoves(std::vector<Move> a, std::vector<Move> b) {
    if (a.size() != b.size())
        return false;
    const auto order = [](const Move& x, const Move& y) {
        return std::tie(x.position, x.kind) < std::tie(y.position, y.kind);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].kind != b[i].kind || std::abs(a[i].room - b[i].room) > 1e-9)
            return false;
    return true;
}

// The bottom of a block as laid out, a line the layout took to the next page included.
double blockBottom(QAbstractTextDocumentLayout& layout, const QTextBlock& b) {
    const QRectF rect = layout.blockBoundingRect(b);
    double bottom = rect.bottom();
    if (const QTextLayout* text = b.layout(); text && text->lineCount() > 0) {
        const QTextLine line = text->lineAt(text->lineCount() - 1);
        bottom = std::max(bottom, rect.top() + line.y() + line.height());
    }
    return bottom;
}

} // namespace

void setLongTablesOnThreads(bool on) {
    longTablesOnThreads = on;
}

void setWindowsShortInLongTables(bool on) {
    windowsShortInLongTables = on;
}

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
    fitPictures(*doc);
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
    if (!p.rooms.empty()) {
        const std::vector<TableRoom> all = tableRooms(*doc);
        for (const CellRoom& r : p.rooms) {
            if (r.table < 0 || r.table >= static_cast<int>(all.size()))
                continue;
            QTextTable& t = *all[static_cast<std::size_t>(r.table)].table;
            if (r.row >= 0) {
                QTextTableCell cell = t.cellAt(r.row, r.column);
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                if (r.top >= 0)
                    f.setTopPadding(r.top);
                if (r.bottom >= 0)
                    f.setBottomPadding(r.bottom);
                cell.setFormat(f);
                continue;
            }
            QTextTableFormat f = t.format();
            f.setBorder(r.border);
            f.setCellSpacing(r.spacing);
            f.setCellPadding(r.padding);
            t.setFormat(f);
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

BodyPages::Laid BodyPages::layOut(const Piece& p) const {
    Laid l = layOutPlain(p);
    keepLaid(l, p);
    return l;
}

std::unique_ptr<QTextDocument> BodyPages::drawn(const Piece& p) const {
    // The cutting laid this piece out by the same steps and found every line within the page: what it
    // checked of the layout is not checked again.
    Laid l = layOutPlain(p, false);
    keepLaid(l, p);
    return std::move(l.doc);
}

BodyPages::Laid BodyPages::layOutPlain(const Piece& p, bool checked, const Foresight& foresee) const {
    Laid l;
    // A layout the toolkit could not measure is laid out again with the tables' titles printed once.
    std::optional<ParagraphMoves> foreseen;
    std::vector<Move> given;
    for (const bool titles : {true, false}) {
        l.doc = build(p);
        if (!titles)
            titlesOnce(*l.doc);
        l.origin = originOf(*l.doc, p);
        // The moves are made before the layout, which then lays the piece out once, moves and all. A piece
        // of paragraphs alone given none has its moves foreseen from its fonts and margins, and made so too,
        // or by the caller (`foresee`).
        makeMoves(*l.doc, p.moves, l.origin);
        foreseen.reset();
        given.clear();
        if (p.moves.empty() && !p.clean && foresee) {
            given = foresee(*l.doc, l.origin);
            makeMoves(*l.doc, given, l.origin);
        } else if (p.moves.empty() && !p.clean) {
            foreseen.emplace(*l.doc);
            makeMoves(*l.doc, foreseen->moves());
        }
        l.doc->documentLayout()->setPaintDevice(layout::device());
        // Laid out whole here, whatever draws it next: the toolkit lays a document out only as far as it is
        // drawn, and finishes it later on its own timers, so a page drawn first would see the blocks after
        // it not laid out, and a tall block's lines cut short.
        if (fitToPage(*l.doc))
            break;
    }
    l.moves = given.empty() ? p.moves : given;
    if (checked && tallestLine(*l.doc) > pageSize_.height())
        throw NoRoom{};
    // The layout says whether the moves foreseen hold; where it stands otherwise they are taken back, and
    // the piece is kept whole from its layout alone.
    if (foreseen && !foreseen->moves().empty()) {
        if (foreseen->held(*l.doc))
            l.moves = foreseen->moves();
        else
            takeBackMoves(*l.doc, foreseen->moves());
    }
    l.clean = p.clean;
    return l;
}

void BodyPages::keepLaid(Laid& l, const Piece& p, bool judged) const {
    if (!p.clean) {
        std::vector<Move> made = l.moves;
        for (Move& m : made)
            m.position += l.origin;
        const std::vector<Move> all = keepWhole(*l.doc, made, judged);
        l.clean = sameMoves(all, made);
        l.moves = movesBetween(all, l.origin, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    // The cut counts and the drawing draws this very layout: neither has a last page of empty lines.
    noEmptyLastPage(*l.doc);
}

BodyPages::Laid BodyPages::layOutClean(Piece& p, Laid first, const std::function<bool(QTextDocument&)>& same) const {
    if (first.clean) {
        p.clean = true;
        return first;
    }
    // Laid out again with every move made before its layout, as a piece that is drawn often is cheapest
    // to lay out: kept when it holds them all and counts the same pages.
    Piece again = p;
    again.moves = first.moves;
    again.clean = false;
    Laid second = layOut(again);
    if (second.clean && same(*second.doc)) {
        p.moves = std::move(again.moves);
        p.clean = true;
        return second;
    }
    return first;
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
    // Its pictures no wider than the page and the table narrowed to it, as no piece draws them wider. A
    // picture that a piece scales to the page's height is narrower there: its column keeps the room of its
    // width, and the words beside it stay whole.
    fitPictures(*doc, QSizeF(pageSize_.width(), std::numeric_limits<double>::max()));
    doc->pageCount();
    narrowWideTables(*doc);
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
    std::vector<bool> holdsTables; // of each table: a table stands inside one of its cells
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
            if (depth++ > 0) {
                holdsTables.back() = true;
                continue;
            }
            holdsTables.push_back(false);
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
    if (depth != 0) { // a table left open: the body is laid out as one piece
        b.tables_.clear();
        holdsTables.clear();
    }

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
    if (pageSize.height() <= 0)
        throw NoRoom{};
    Piece piece;
    piece.from = b.contentFrom_;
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
    bool widened = false; // the window laid out again with its tables' widths fixed
    bool reaching = false; // the window reaches its whole rows into a long table, ended short there in vain
    // Before a window first ended short in a long table: where the cut stood (the piece, its first stop and
    // row, the window's rows, whether it was widened, which tables had their widths fixed, the pieces and
    // anchors found), the table, and the row the whole window would reach. Kept while the window cut short
    // waits for the threads to take the table on from its cut.
    struct BeforeShort {
        Piece piece;
        std::size_t first = 0, rows = 0, pieces = 0;
        int carriedRow = 0;
        bool widened = false;
        std::vector<bool> hadWidths;
        std::map<QString, int> anchors;
        int table = -1, reachRow = 0;
        bool kept = false; // the window cut short is a piece
    };
    std::optional<BeforeShort> beforeShort;
    // The cut taken back to where it stood before the window ended short, to go on with the whole window.
    const auto reachFurther = [&] {
        const BeforeShort& was = *beforeShort;
        piece = was.piece;
        first = was.first;
        rows = was.rows;
        carriedRow = was.carriedRow;
        widened = was.widened;
        for (std::size_t t = 0; t < was.hadWidths.size(); ++t)
            if (!was.hadWidths[t] && static_cast<int>(t) != was.table)
                b.tables_[t].widths.clear();
        b.pieces_.resize(was.pieces);
        b.anchors_ = was.anchors;
        measured[static_cast<std::size_t>(was.table)] = false;
        beforeShort.reset();
        reaching = true;
    };
    // Whether each row of a table has as many columns as the others and no cell over several rows: every
    // window of its rows lays it out with the columns its fixed widths are for (-1 not yet known).
    std::vector<int> evenRows(b.tables_.size(), -1);
    const auto even = [&](int t) {
        int& known = evenRows[static_cast<std::size_t>(t)];
        if (known < 0) {
            const Table& table = b.tables_[static_cast<std::size_t>(t)];
            known = !html::mayCoverRows(QStringView(html).mid(table.headFrom, table.end - table.headFrom));
            int columns = -1;
            for (std::size_t r = 0; known && r < table.rows.size(); ++r) {
                int reach = 0;
                html::forEachCell(html, table.rows[r],
                                  r + 1 < table.rows.size() ? table.rows[r + 1] : table.end,
                                  [&](int column, int span, qsizetype, qsizetype) {
                                      reach = std::max(reach, column + span);
                                  });
                known = columns < 0 || reach == columns;
                columns = reach;
            }
        }
        return known == 1;
    };
    b.pagesFound_ = pagesFound;
    while (true) {
        if (stop && *stop)
            return nullptr;
        if (pagesFound)
            *pagesFound = piece.firstPage;
        // A window cut short in a long table holds where the threads take the table on from its cut up to
        // past the rows the whole window reaches, and no piece of theirs prints the table's titles once (a
        // piece decides that by its first row, where the whole window repeats them): the pages are then those
        // the whole window and the threads after it give, every row that begins a page in the whole window
        // beginning a piece. Otherwise the cut goes back to the whole window.
        bool shortHeld = false;
        // A piece that goes on with a long table whose widths are fixed: the table's pages up to its last
        // windows are found on several threads (see pagesThrough), once.
        if (piece.table >= 0 && !measured[static_cast<std::size_t>(piece.table)] &&
            !b.tables_[piece.table].widths.empty()) {
            const Table& table = b.tables_[piece.table];
            const int rowCount = static_cast<int>(table.rows.size()), window = static_cast<int>(rowsAtATime);
            // A long table's pages are found there from two windows' rows on, up to its last rows: a page of
            // plain rows costs less laid out on its own than in a window, which is laid out to see its moves
            // and again with them. The window after them holds the table's end with what follows it.
            const bool toItsEnd = longTablesOnThreads && table.rows.size() >= LongTableRows;
            if (toItsEnd ? carriedRow + 2 * window < rowCount : carriedRow + 4 * window < rowCount - window) {
                measured[static_cast<std::size_t>(piece.table)] = true;
                const TableRun run =
                    b.pagesThrough(piece.table, carriedRow, toItsEnd ? rowCount : rowCount - window, stop);
                if (stop && *stop)
                    return nullptr;
                const int t = piece.table;
                if (beforeShort && beforeShort->kept && beforeShort->table == t)
                    shortHeld =
                        !run.pieces.empty() && run.pieces.back().next >= beforeShort->reachRow &&
                        std::none_of(run.pieces.begin(), run.pieces.end(), [](const TableRun::Stretch& s) {
                            return std::any_of(s.moves.begin(), s.moves.end(), [](const Move& m) {
                                return m.kind == Move::Kind::TitlesOnce;
                            });
                        });
                const auto rowEnd = [&](int r) {
                    return r + 1 < static_cast<int>(table.rows.size()) ? table.rows[static_cast<std::size_t>(r) + 1]
                                                                        : table.end;
                };
                for (const TableRun::Stretch& s : run.pieces) {
                    Piece done;
                    done.from = table.rows[static_cast<std::size_t>(s.first)];
                    done.to = rowEnd(s.last);
                    done.table = done.firstTable = t;
                    done.inTable = true;
                    done.firstPage = piece.firstPage;
                    done.pages = s.pages;
                    done.moves = s.moves;
                    done.clean = s.clean;
                    b.pieces_.push_back(done);
                    piece.firstPage += done.pages;
                }
                if (!run.pieces.empty()) {
                    piece.from = table.rows[static_cast<std::size_t>(run.pieces.back().next)];
                    piece.to = 0;
                    piece.table = piece.firstTable = t;
                    piece.inTable = false;
                    piece.pages = 0;
                    piece.moves.clear();
                    piece.clean = false;
                    carriedRow = run.pieces.back().next;
                    first = startAt(piece.from);
                }
            }
        }
        if (beforeShort && beforeShort->kept) {
            if (!shortHeld) {
                reachFurther();
                continue;
            }
            beforeShort.reset();
        }
        // Rows that hold tables are kept whole a move to a layout (where such a row goes is seen once it is
        // moved), and each layout lays the window's table out again, to its end. A window of 64 rows or more
        // (shorter ones cost little) ends a quarter of the way inside such a table where that table is cut
        // all the same: the window goes on with it, or would end inside it. Its widths are those of the whole
        // table either way, and each layout a quarter as long.
        std::size_t span = rows;
        if (const std::size_t quarter = first + rows / 4; rows >= 64 && quarter < stops.size()) {
            const int t = stops[quarter].table; // -1 between tables
            const bool cut = t >= 0 && ((t == piece.table && !b.tables_[t].widths.empty()) ||
                                        (first + rows < stops.size() && stops[first + rows].table == t));
            if (cut && holdsTables[static_cast<std::size_t>(t)])
                span = rows / 4;
        }
        // A window that would end inside a long table of plain, even rows, whose pages the threads find (see
        // pagesThrough), ends a quarter of a window's rows into it: the threads lay its pages out a page at a
        // time, where the window lays its rows out to see their moves and again with them. Its pages before
        // that table are laid out as the whole window's, and so are the table's (the widths fixed for its
        // columns set in every window of its rows). It is kept only where its last clean cut is in that
        // table, as the whole window's is, and the threads then hold it (see above); otherwise the window
        // reaches its whole rows from where it stood: its moves, and the widths it fixed, as they were.
        int shortIn = -1; // the long table the window ends short in
        if (const std::size_t end = first + span; longTablesOnThreads && windowsShortInLongTables &&
                                                  !reaching && span == rows && end < stops.size()) {
            const int t = stops[end].table;
            const std::size_t into = std::max<std::size_t>(rows / 4, 2);
            if (t >= 0 && t != piece.table && !holdsTables[static_cast<std::size_t>(t)] &&
                b.tables_[t].rows.size() >= LongTableRows &&
                b.tables_[t].rows.size() > into + 2 * rowsAtATime && even(t)) {
                const std::size_t inside = startAt(b.tables_[t].rows[into]) - 1;
                if (inside > first && inside < end) {
                    span = inside - first;
                    shortIn = t;
                    if (!beforeShort) {
                        beforeShort.emplace();
                        beforeShort->piece = piece;
                        beforeShort->first = first;
                        beforeShort->rows = rows;
                        beforeShort->pieces = b.pieces_.size();
                        beforeShort->carriedRow = carriedRow;
                        beforeShort->widened = widened;
                        for (const Table& table : b.tables_)
                            beforeShort->hadWidths.push_back(!table.widths.empty());
                        beforeShort->anchors = b.anchors_;
                        beforeShort->table = t;
                        beforeShort->reachRow = stops[end].row;
                    }
                }
            }
        }
        const std::size_t last = std::min(first + span, stops.size() - 1);
        const bool ends = last + 1 >= stops.size();
        Piece window = piece;
        window.to = stops[last].at;
        window.inTable = stops[last].row >= 0;
        if (window.inTable)
            b.fixWidths(stops[last].table);
        // The window laid out as it is drawn (see layOut): its pages are that layout's. Where the window can
        // end: a page that a row of a table begins, everything before the row on the pages above. The
        // window keeps the pages before the last such page, which what follows cannot change, and the next
        // window begins with that row; a window that reaches the body's end keeps its pages, its tables cut
        // as the others are.
        // A table cut for the first time is given the widths of the whole table, as every piece of it lays
        // it out, and the window is laid out again with them, with the moves the pass foresees on this
        // layout made before: the widths are those the table takes here, and so are the moves.
        const auto widen = [&](QTextDocument& doc, const std::vector<Cut>& cuts) {
            bool fixed = false;
            for (const Cut& c : cuts)
                if (b.tables_[c.table].widths.empty()) {
                    b.fixWidths(c.table);
                    fixed = fixed || !b.tables_[c.table].widths.empty();
                }
            if (fixed && piece.moves.empty()) { // the window carried no moves
                const int origin = b.originOf(doc, window);
                piece.moves = movesBetween(foreseeMoves(doc), origin, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max());
            }
            return fixed;
        };
        Laid laid = b.layOutPlain(window);
        if (shortIn >= 0) {
            const std::vector<Cut> seen = b.cleanCuts(*laid.doc, window, carriedRow);
            if (seen.empty() || seen.back().table != shortIn) {
                reachFurther();
                continue;
            }
        }
        // Widened once, the window is laid out again with the moves foreseen: the tables the moves then
        // bring to a page's foot are cut as they fall, only the one the window is cut in going on in the
        // next piece.
        if (!widened && widen(*laid.doc, b.cleanCuts(*laid.doc, window, carriedRow))) {
            widened = true;
            continue;
        }
        // The moves the pass foresees on this layout, when it could tell them all, are made before the
        // window's layout, which is laid out again with them and kept whole from there: most often that
        // layout holds every move already, and the piece is then drawn from it as it was counted, laid out
        // once. A pass that could not tell them all leaves the layout with them to be judged again anyway.
        if (!window.clean) {
            std::vector<Move> made = laid.moves;
            for (Move& m : made)
                m.position += laid.origin;
            bool told = false;
            const std::vector<Move> more = movesBetween(foreseeMoves(*laid.doc, made, &told), laid.origin,
                                                        std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max());
            if (told && !more.empty()) {
                window.moves = laid.moves;
                window.moves.insert(window.moves.end(), more.begin(), more.end());
                std::stable_sort(window.moves.begin(), window.moves.end(),
                                 [](const Move& x, const Move& y) { return x.position < y.position; });
                laid = b.layOutPlain(window);
            }
        }
        b.keepLaid(laid, window);
        const int pages = laid.doc->pageCount();
        // A window that reaches the body's end keeps all its pages: where it could end is not asked.
        const std::vector<Cut> cuts = ends ? std::vector<Cut>{} : b.cleanCuts(*laid.doc, window, carriedRow);
        if (shortIn >= 0 && (cuts.empty() || cuts.back().table != shortIn)) {
            reachFurther();
            continue;
        }
        if (!ends && cuts.empty()) {
            rows *= 2;
            widened = false;
            continue;
        }
        // Of the window kept whole, only the table it is cut in goes on in the next piece.
        if (!ends && widen(*laid.doc, {cuts.back()}))
            continue;
        // A cell's line this layout leaves across a page's foot, with less room than it needs: its tables
        // take less room round their cells, and the window is laid out again with that made before.
        if (roomForCellLines(*laid.doc, ends ? pages : cuts.back().page, piece.rooms))
            continue;
        Piece done = window;
        const Cut cut = ends ? Cut{} : cuts.back();
        done.pages = ends ? pages : cut.page;
        // A body laid out as one window is one piece, drawn first from this very layout where it was cut on
        // the thread that shows it; any other piece is laid out again with every move made before its
        // layout where that holds them all, as it is drawn most cheaply.
        const bool whole = ends && piece.firstPage == 0;
        if (!whole)
            laid = b.layOutClean(done, std::move(laid), [&](QTextDocument& again) {
                if (ends)
                    return again.pageCount() == pages;
                const std::vector<Cut> there = b.cleanCuts(again, window, carriedRow);
                return std::any_of(there.begin(), there.end(), [&](const Cut& c) {
                    return c.page == cut.page && c.table == cut.table && c.row == cut.row;
                });
            });
        // The anchors on the pages the window keeps.
        QTextDocument& doc = *laid.doc;
        const double step = layout::pageStep(pageSize.height());
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isAnchor())
                    continue;
                const double top = doc.documentLayout()->blockBoundingRect(block).top();
                const int page = static_cast<int>(std::floor(top / step));
                if (page < done.pages)
                    for (const QString& n : f.anchorNames())
                        b.anchors_.emplace(n, piece.firstPage + page);
            }
        }
        b.pieces_.push_back(done);
        if (ends) {
            b.pages_ = piece.firstPage + done.pages;
            if (pagesFound)
                *pagesFound = b.pages_;
            if (whole && QCoreApplication::instance() &&
                QThread::currentThread() == QCoreApplication::instance()->thread()) {
                b.ready_ = std::move(laid.doc);
                b.readyThread_ = QThread::currentThread();
            }
            break;
        }
        // The next window goes on with the cut's row, with the moves this layout made from there on.
        const std::vector<Move> after =
            movesBetween(laid.moves, cut.at - laid.origin, cut.at - laid.origin, std::numeric_limits<int>::max());
        piece = Piece{};
        piece.from = b.tables_[cut.table].rows[static_cast<std::size_t>(cut.row)];
        piece.table = piece.firstTable = cut.table;
        piece.firstPage = done.firstPage + done.pages;
        piece.moves = after;
        widened = false;
        reaching = false;
        if (shortIn >= 0)
            beforeShort->kept = true;
        else
            beforeShort.reset();
        carriedRow = cut.row;
        first = startAt(piece.from);
        rows = std::max<std::size_t>(rowsAtATime, 1);
    }
    b.pagesFound_ = nullptr;
    return pages;
}

std::vector<BodyPages::Cut> BodyPages::cleanCuts(QTextDocument& doc, const Piece& window, int carriedRow) const {
    std::vector<Cut> cuts;
    const int pages = doc.pageCount();
    if (pages < 2 || tables_.empty())
        return cuts;
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    const double step = layout::pageStep(doc.pageSize().height());
    // How far down the blocks before a position reach, read once in the order of the document.
    QTextBlock block = doc.begin();
    double reach = 0;
    auto reachBefore = [&](int position) {
        for (; block.isValid() && block.position() < position; block = block.next())
            reach = std::max(reach, blockBottom(layout, block));
        return reach;
    };
    const std::vector<QTextTable*> laid = tablesOf(doc);
    const std::vector<int> source = tablesLaidOut(window, laid);
    // A window whose tables are not all known is not cut in them: it grows, to the body's end at worst, and
    // is laid out as one piece.
    for (std::size_t i = 0; i < laid.size() && source[i] >= 0; ++i) {
        QTextTable& table = *laid[i];
        const int t = source[i];
        const int titles = table.format().headerRowCount();
        const int firstRow = t == window.table ? carriedRow : 0; // the table's first row in the window
        std::optional<double> above;
        for (int r = titles; r < table.rows(); ++r) {
            const std::optional<double> top = rowTop(table, layout, r);
            if (!top)
                continue;
            const int page = static_cast<int>(std::floor(*top / step));
            if (above && r > titles && page >= 1 && page <= pages - 1 &&
                page > static_cast<int>(std::floor(*above / step))) {
                const int at = table.cellAt(r, 0).firstPosition();
                if (reachBefore(at) <= page * step + Hair)
                    cuts.push_back({page, t, firstRow + (r - titles), at});
            }
            above = top;
        }
    }
    return cuts;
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
    {
        std::lock_guard<std::mutex> hold(readyLock_);
        if (ready_ && index == 0 && QThread::currentThread() == readyThread_)
            return std::move(ready_);
    }
    return drawn(p);
}

std::unique_ptr<QTextDocument> BodyPages::Whole() const {
    std::unique_ptr<QTextDocument> doc;
    for (const bool titles : {true, false}) {
        doc = htmlDocument(html_, pageSize_);
        if (!titles)
            titlesOnce(*doc);
        fitPictures(*doc);
        if (fitToPage(*doc))
            break;
    }
    keepTogether(*doc);
    noEmptyLastPage(*doc);
    return doc;
}

void setPlacingByColumn(bool on) {
    placingByColumn = on;
}

} // namespace report
