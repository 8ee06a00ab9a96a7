// A long table's piece may have its move foreseen from its rows' measured heights and made before its one
// layout. Whatever it foresees, the pieces, their pages and the lines each piece is drawn with must be those
// of the same body cut with the piece kept whole from its layout alone.
#include "PdfText.h"
#include "RandomBody.h"

#include "platform/report/Document.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <random>

namespace {

using Body = reporttest::RandomBody;

// A body of tables of plain rows, of every shape that bears on where rows fall: rows of one line and of
// many, empty cells and empty rows, rows taller than a page, one-row tables, titles repeated or none, rows
// of fewer cells than the table, and now and then a cell with markup, which is not measured.
class BodyMaker : reporttest::RandomWords {
  public:
    explicit BodyMaker(unsigned seed) : RandomWords(seed) {}

    Body make() {
        Body b;
        b.paper = paper();
        b.header = header(22);
        static const std::size_t windows[] = {3, 5, 7, 11, 13, 17};
        b.rowsAtATime = windows[pick(0, 5)];
        const int tables = pick(1, 3);
        for (int t = 0; t < tables; ++t) {
            if (pick(0, 2) == 0)
                b.html += QStringLiteral("<p>%1</p>\n").arg(words(pick(1, 30)));
            b.html += table(pick(0, 5) == 0 ? 1 : pick(40, 260));
        }
        return b;
    }

  private:
    QString cell() {
        const int kind = pick(0, 999);
        if (kind < 120)
            return {}; // empty
        if (kind < 120 + tall_)
            return words(pick(150, 400)); // taller than a page in most columns
        if (kind < 140 + markup_)
            return QStringLiteral("<b>%1</b>").arg(words(pick(1, 4))); // markup: not measured
        if (kind < 400)
            return words(pick(5, 40)); // several lines
        return words(pick(1, 3));
    }

    QString table(int rows) {
        const int columns = pick(1, 5);
        QString html = tableTag();
        const int titles = pick(0, 2) == 0 ? 0 : pick(1, 3);
        if (titles > 0) {
            html += QStringLiteral("<thead>");
            const bool tall = pick(0, 5) == 0; // titles leaving little room under them
            for (int r = 0; r < titles; ++r) {
                html += QStringLiteral("<tr>");
                for (int c = 0; c < columns; ++c)
                    html += QStringLiteral("<th>%1</th>").arg(words(tall ? pick(10, 40) : pick(1, 2)));
                html += QStringLiteral("</tr>");
            }
            html += QStringLiteral("</thead>\n");
        }
        // Most tables are of plain rows alone, as long reports are; the others hold now and then a row that
        // cannot be measured, or one taller than a page.
        markup_ = pick(0, 2) == 0 ? 20 : 0;
        tall_ = pick(0, 2) == 0 ? 20 : 0;
        const int fewer = pick(0, 2) == 0 ? 30 : 0;
        const int spread = pick(0, 3); // how often a row is of another height than one line
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            const int cells = fewer > 0 && pick(0, fewer) == 0 ? pick(1, columns) : columns; // fewer cells
            const bool emptyRow = pick(0, 40) == 0;
            for (int c = 0; c < cells; ++c)
                html += QStringLiteral("<td>%1</td>")
                            .arg(emptyRow              ? QString()
                                 : pick(0, 3) < spread ? cell()
                                                       : words(pick(1, 2)));
            html += QStringLiteral("</tr>\n");
        }
        return html + QStringLiteral("</table>\n");
    }

    int markup_ = 0, tall_ = 0; // in a thousand cells
};

// What a piece is drawn with: each block's text and lines (where each stands, and how tall), and the room
// under each cell's text, which the moves give.
QStringList drawnLines(QTextDocument& doc) {
    QStringList out;
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString line =
            QStringLiteral("%1 @%2:").arg(b.text().left(12)).arg(layout.blockBoundingRect(b).top());
        if (const QTextLayout* text = b.layout())
            for (int i = 0; i < text->lineCount(); ++i)
                line += QStringLiteral(" %1+%2").arg(text->lineAt(i).y()).arg(text->lineAt(i).height());
        if (auto* table = qobject_cast<QTextTable*>(doc.frameAt(b.position())); table && b.isValid()) {
            const QTextTableCell cell = table->cellAt(b.position());
            if (cell.isValid() && cell.firstPosition() == b.position())
                line += QStringLiteral(" pad %1").arg(cell.format().toTableCellFormat().bottomPadding());
        }
        out << line;
    }
    return out;
}

struct Cut {
    int pages = 0;
    std::vector<int> firstPages;
    std::vector<QStringList> pieces;
    bool refused = false;
};

Cut cutBody(reporttest::TemplateDir& dir, const Body& body, bool foresee) {
    const QString path = reporttest::writeBody(dir, body, QStringLiteral("Rows.rpt"), QStringLiteral("Rows"));
    report::setForeseeingRows(foresee);
    Cut cut;
    try {
        const auto doc = report::Report::open(path)->Build(body.rowsAtATime);
        const report::BodyPages& pages = doc->Pieces();
        cut.pages = doc->PageCount();
        for (int i = 0; i < pages.PieceCount(); ++i) {
            int from = 0;
            cut.firstPages.push_back(pages.PieceFirstPage(i));
            cut.pieces.push_back(drawnLines(*pages.PieceOf(pages.PieceFirstPage(i), from)));
        }
    } catch (...) {
        cut.refused = true;
    }
    report::setForeseeingRows(true);
    return cut;
}

// Bodies made from their seeds, each cut with the moves foreseen and without: the same pages, the same
// pieces, each drawn with the same lines. GC_ROW_BODIES sets how many (a long run).
TEST(TableRowsForeseen, TheSamePiecesPagesAndLinesAsKeptWholeFromTheLayoutAlone) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_ROW_BODIES", &ok);
    const int count = ok && n > 0 ? n : 24;
    reporttest::TemplateDir dir;
    const report::RowForesight before = report::rowForesight();
    for (int i = 0; i < count; ++i) {
        const Body body = BodyMaker(7103u + static_cast<unsigned>(i)).make();
        SCOPED_TRACE(QStringLiteral("body %1 (%2, %3 rows at a time)")
                         .arg(i)
                         .arg(body.paper)
                         .arg(body.rowsAtATime)
                         .toStdString());
        const Cut plain = cutBody(dir, body, false);
        const Cut foreseen = cutBody(dir, body, true);
        ASSERT_EQ(foreseen.refused, plain.refused);
        EXPECT_EQ(foreseen.pages, plain.pages);
        EXPECT_EQ(foreseen.firstPages, plain.firstPages);
        ASSERT_EQ(foreseen.pieces.size(), plain.pieces.size());
        for (std::size_t p = 0; p < plain.pieces.size(); ++p)
            EXPECT_EQ(foreseen.pieces[p].join('\n').toStdString(), plain.pieces[p].join('\n').toStdString())
                << "piece " << p;
    }
    // The bodies hold pieces whose move was foreseen and held, so the comparison above weighs them.
    const report::RowForesight after = report::rowForesight();
    RecordProperty("held", after.held - before.held);
    RecordProperty("missed", after.missed - before.missed);
    EXPECT_GT(after.held - before.held, 0);
}

} // namespace
