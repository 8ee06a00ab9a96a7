#include "platform/report/Headings.h"

#include "platform/report/LayoutTools.h"

#include <QAbstractTextDocumentLayout>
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
#include <vector>

namespace report {

namespace {

// A change of format and the rest of the document marked for layout, in one edit: the layout hears of the
// change once. Told of the two apart, it lays the whole rest out twice; told of the format alone, it lays
// out only the changed part and leaves the blocks after it between the tables without lines.
template <class Change> void relaidOut(QTextDocument& doc, int from, Change&& change) {
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    change();
    doc.markContentsDirty(from, doc.characterCount() - from);
    cursor.endEditBlock();
}

void keepHeading(QTextDocument& doc, const QTextBlock& b, double pageHeight) {
    auto* layout = doc.documentLayout();
    const QRectF heading = layout->blockBoundingRect(b);
    // The two lines after it: a table row is several blocks (its cells) at one height.
    double bottom = heading.bottom();
    std::vector<double> lineTops;
    for (QTextBlock n = b.next(); n.isValid(); n = n.next()) {
        const QRectF r = layout->blockBoundingRect(n);
        if (std::none_of(lineTops.begin(), lineTops.end(),
                         [&](double t) { return std::abs(t - r.top()) < 1; })) {
            if (lineTops.size() == 2)
                break;
            lineTops.push_back(r.top());
        }
        bottom = std::max(bottom, r.bottom());
    }
    const double pageOfHeading = std::floor(heading.top() / pageHeight);
    if (std::floor((bottom - 1) / pageHeight) == pageOfHeading || heading.top() <= pageOfHeading * pageHeight)
        return;
    relaidOut(doc, b.position(), [&] {
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
    });
}

// A paragraph that would run from one page onto the next starts the next page whole, so that a note of
// two lines is read on one page; one taller than a page stays where it is and goes on over the foot.
void keepParagraph(QTextDocument& doc, const QTextBlock& b, double step) {
    const QTextLayout* text = b.layout();
    if (!text || text->lineCount() < 2)
        return;
    auto cut = [&] {
        const double y = doc.documentLayout()->blockBoundingRect(b).top();
        const QTextLine first = text->lineAt(0), last = text->lineAt(text->lineCount() - 1);
        const double top = y + first.y(), bottom = y + last.y() + last.height();
        return bottom > (std::floor(top / step) + 1) * step + 1e-6;
    };
    if (!cut())
        return;
    const QTextBlockFormat was = b.blockFormat();
    relaidOut(doc, b.position(), [&] {
        QTextBlockFormat f = was;
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
    });
    if (cut())
        relaidOut(doc, b.position(), [&] { QTextCursor(b).setBlockFormat(was); });
}

// Where a row's lines begin and end on the layout: the highest first line of its cells, the lowest last
// line. None for a row that a cell of another row reaches into, or whose cell reaches into another row.
struct RowLines {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    double start = std::numeric_limits<double>::infinity(); // where the highest of its cells' text begins
};
std::optional<RowLines> rowLines(QTextTable& table, QAbstractTextDocumentLayout& layout, int row) {
    RowLines lines;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (cell.row() != row || cell.rowSpan() != 1)
            return std::nullopt;
        if (cell.column() != c)
            continue;
        // A block's rectangle starts where its first line would stand; a line that the page had no room
        // for stands lower, on the next page.
        for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
            const QTextLayout* text = b.layout();
            const QRectF r = layout.blockBoundingRect(b);
            if (text && text->lineCount() > 0) {
                const QTextLine first = text->lineAt(0), last = text->lineAt(text->lineCount() - 1);
                lines.top = std::min(lines.top, r.top() + first.y());
                lines.bottom = std::max(lines.bottom, r.top() + last.y() + last.height());
            }
            if (b == cell.firstCursorPosition().block())
                lines.start = std::min(lines.start, r.top());
            if (b == cell.lastCursorPosition().block())
                break;
        }
    }
    if (std::isinf(lines.top))
        return std::nullopt;
    return lines;
}

// The cells' formats of a row, to be put back.
std::vector<std::pair<QTextTableCell, QTextTableCellFormat>> cellFormats(QTextTable& table, int row) {
    std::vector<std::pair<QTextTableCell, QTextTableCellFormat>> formats;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        if (cell.column() == c)
            formats.emplace_back(cell, cell.format().toTableCellFormat());
    }
    return formats;
}

// Each row of the table that runs from one page onto the next starts the next page. The toolkit moves a
// row to the next page only when not one of its cells' first lines has room on the page, and then
// stretches the row above it to the page's foot; otherwise it cuts the row line by line. The row above
// is made to reach the page's foot here (room under its cells' text), which leaves the row's first lines
// no room: the toolkit moves it as its own. The table's first row goes with its titles: the table starts
// the next page, unless a heading stands above it, which keeps with the table as its own rule says. A row
// that is cut again where it is moved to (taller than a page under the titles) stays where it was.
void keepRowsWhole(QTextDocument& doc, QTextTable& table, double step) {
    auto* layout = doc.documentLayout();
    const int titles = std::min(table.format().headerRowCount(), table.rows() - 1);
    auto pageOf = [&](double y) { return static_cast<int>(std::floor(y / step)); };
    auto cut = [&](const RowLines& l) { return l.bottom > (pageOf(l.top) + 1) * step + 1e-6; };
    for (int r = std::max(titles, 0); r < table.rows(); ++r) {
        const std::optional<RowLines> lines = rowLines(table, *layout, r);
        if (!lines || !cut(*lines))
            continue;
        const int page = pageOf(lines->top);
        auto kept = [&] {
            const std::optional<RowLines> now = rowLines(table, *layout, r);
            return now && pageOf(now->top) > page && !cut(*now);
        };
        if (r == titles) {
            QTextBlock above = table.firstCursorPosition().block().previous();
            while (above.isValid() && above.text().isEmpty() && above.blockFormat().headingLevel() == 0)
                above = above.previous();
            if (above.isValid() && above.blockFormat().headingLevel() > 0)
                continue;
            const QTextTableFormat was = table.format();
            const int from = std::max(0, table.firstPosition() - 1);
            relaidOut(doc, from, [&] {
                QTextTableFormat f = was;
                f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
                table.setFormat(f);
            });
            if (!kept())
                relaidOut(doc, from, [&] { table.setFormat(was); });
            continue;
        }
        if (!rowLines(table, *layout, r - 1))
            continue; // a row above that shares a cell with another
        // Room under the text of the row above that brings this row's text to just above the page's foot.
        const double room = (page + 1) * step - lines->start - 2;
        if (room <= 0)
            continue;
        const auto was = cellFormats(table, r - 1);
        const int from = table.cellAt(r - 1, 0).firstPosition();
        const double padding = table.format().cellPadding();
        relaidOut(doc, from, [&] {
            for (auto [cell, f] : was) {
                f.setBottomPadding(
                    (f.hasProperty(QTextFormat::TableCellBottomPadding) ? f.bottomPadding() : padding) +
                    room);
                cell.setFormat(f);
            }
        });
        if (!kept())
            relaidOut(doc, from, [&] {
                for (auto [cell, f] : was)
                    cell.setFormat(f);
            });
    }
}

} // namespace

void keepTogether(QTextDocument& doc) {
    const double pageHeight = doc.pageSize().height();
    if (pageHeight <= 0)
        return;
    const double step = layout::pageStep(pageHeight);
    const std::vector<QTextTable*> tables = layout::tablesOf(doc);
    auto table = tables.begin();
    // The headings, paragraphs and tables are judged in order, each on the layout that the moves before it
    // make.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (table != tables.end() && b.position() >= (*table)->firstPosition()) {
            keepRowsWhole(doc, **table, step);
            ++table;
        }
        if (b.blockFormat().headingLevel() > 0)
            keepHeading(doc, b, pageHeight);
        else if (doc.frameAt(b.position()) == doc.rootFrame())
            keepParagraph(doc, b, step);
    }
}

} // namespace report
