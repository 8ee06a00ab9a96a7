// The lines of a table that may reach past the page are placed from one block of each column and format of
// its cells, the others standing where the layout put them from it. Whatever tables a body holds, its pieces,
// their pages and the widths and lines each piece is drawn with must be those of the same body with every
// block of its tables placed by the layout.
#include "PageWords.h"
#include "ParagraphStand.h"
#include "RandomBody.h"

#include "platform/report/Pages.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <random>

namespace {

// A body of tables of every shape that bears on how far their lines reach: 1 to 12 columns of fixed,
// percent and free widths, long words that do not break, pictures in cells, tables inside cells, cells over
// two columns or rows, margins,
// borders, spacing and padding of nothing and of much, tables as wide as the page and a pixel wider, on
// A4, A5 and Letter pages upright and across.
struct Body {
    QSizeF page;
    QString html;
    std::size_t rowsAtATime = 0;
};

class BodyMaker : reporttest::RandomWords {
  public:
    explicit BodyMaker(unsigned seed) : RandomWords(seed, 4) {}

    Body make() {
        // The pages at 96 dpi, less margins.
        static const QSizeF papers[] = {{794, 1123}, {559, 794}, {816, 1056}};
        QSizeF paper = papers[pick(0, 2)];
        if (pick(0, 1))
            paper.transpose();
        Body b;
        b.page = QSizeF(paper.width() - 2 * pick(20, 60), paper.height() - 2 * pick(20, 60) - pick(0, 200));
        width_ = static_cast<int>(b.page.width());
        static const std::size_t windows[] = {8, 16, 256};
        b.rowsAtATime = windows[pick(0, 2)];
        b.html = QStringLiteral("<html><body>\n");
        const int tables = pick(1, 4);
        for (int t = 0; t < tables; ++t) {
            if (pick(0, 2) == 0)
                b.html += QStringLiteral("<p>%1</p>\n").arg(words(pick(1, 30)));
            b.html += table(0, pick(0, 4) == 0 ? pick(20, 40) : pick(1, 12));
        }
        b.html += QStringLiteral("</body></html>");
        return b;
    }

  private:
    int oneOf(std::initializer_list<int> values) { return values.begin()[pick(0, int(values.size()) - 1)]; }

    QString cell(int depth) {
        const int kind = pick(0, 99);
        if (kind < 15)
            return {};
        if (kind < 25) // a word that does not break, up to wider than the page
            return QString(pick(0, 5) == 0 ? pick(40, 110) : pick(8, 30), QLatin1Char('M'));
        if (kind < 33 && pictures_)
            return QStringLiteral("%1<img src=\"%2\" width=\"%3\" height=\"%4\">")
                .arg(words(pick(0, 3)), reporttest::picture())
                .arg(pick(0, 3) == 0 ? pick(width_ / 2, width_ * 3 / 2) : pick(8, 120))
                .arg(pick(8, 80));
        if (kind < 37 && depth < 2 && nested_)
            return table(depth + 1, pick(1, 3));
        if (kind < 50)
            return words(pick(3, 12));
        return words(pick(1, 3));
    }

    QString table(int depth, int rows) {
        const int columns = depth > 0 ? pick(1, 4) : pick(1, 12);
        if (depth == 0) { // some tables hold pictures, some tables of their own
            pictures_ = pick(0, 2) == 0;
            nested_ = pick(0, 3) == 0;
        }
        QString width;
        switch (pick(0, depth > 0 ? 2 : 6)) {
        case 0:
            break; // as wide as its words
        case 1:
            width = QStringLiteral(" width=\"%1%\"").arg(pick(30, 100));
            break;
        case 2:
            width = QStringLiteral(" width=\"%1\"").arg(pick(40, depth > 0 ? 300 : width_));
            break;
        case 3:
            width = QStringLiteral(" width=\"100%\"");
            break;
        case 4:
            width = QStringLiteral(" width=\"%1\"").arg(width_);
            break;
        case 5:
            width = QStringLiteral(" width=\"%1\"").arg(width_ + 1);
            break;
        default:
            width = QStringLiteral(" width=\"%1\"").arg(pick(width_ + 2, 2 * width_));
            break;
        }
        QString html = QStringLiteral("<table%1 border=\"%2\" cellspacing=\"%3\" cellpadding=\"%4\" "
                                      "style=\"margin: %5px;\">\n")
                           .arg(width)
                           .arg(oneOf({0, 0, 1, 9}))
                           .arg(oneOf({0, 0, 2, 14}))
                           .arg(oneOf({0, 2, 4, 24}))
                           .arg(oneOf({0, 2, 6, 30}));
        // Each column's width: none, a share of the table's or fixed.
        QStringList widths;
        for (int c = 0; c < columns; ++c)
            switch (pick(0, 2)) {
            case 0:
                widths << QString();
                break;
            case 1:
                widths << QStringLiteral(" width=\"%1%\"").arg(pick(3, 60));
                break;
            default:
                widths << QStringLiteral(" width=\"%1\"").arg(pick(10, width_ / 3));
                break;
            }
        if (pick(0, 2) == 0) {
            html += QStringLiteral("<thead><tr>");
            for (int c = 0; c < columns; ++c)
                html += QStringLiteral("<th%1>%2</th>").arg(widths[c], words(1));
            html += QStringLiteral("</tr></thead>\n");
        }
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c) {
                // Now and then a cell over two columns or two rows.
                QString span;
                if (r > 0 && c + 1 < columns && pick(0, 15) == 0) {
                    span = QStringLiteral(" colspan=\"2\"");
                    ++c;
                } else if (r > 0 && r + 1 < rows && pick(0, 15) == 0) {
                    span = QStringLiteral(" rowspan=\"2\"");
                }
                html +=
                    QStringLiteral("<td%1%2%3>%4</td>")
                        .arg(r == 0 ? widths[c] : QString(), span,
                             pick(0, 2) == 0 ? QStringLiteral(" align=\"right\"") : QString(), cell(depth));
            }
            html += QStringLiteral("</tr>\n");
        }
        return html + QStringLiteral("</table>\n");
    }

    int width_ = 0;
    bool pictures_ = false, nested_ = false;
};

// How a document is drawn: where each paragraph's lines stand and its pages (see standOf), how far right
// each line reaches, and each table's widths.
struct Drawn {
    reporttest::Stand stand;
    std::vector<double> reach;
    QStringList widths;
    bool operator==(const Drawn&) const = default;
};
Drawn drawnOf(QTextDocument& doc) {
    Drawn d;
    d.stand = reporttest::standOf(doc);
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const double left = layout.blockBoundingRect(b).left();
        for (int j = 0; j < b.layout()->lineCount(); ++j)
            d.reach.push_back(left + b.layout()->lineAt(j).naturalTextRect().right());
        if (auto* t = qobject_cast<QTextTable*>(doc.frameAt(b.position()));
            t && t->firstPosition() == b.position()) {
            QString w = QString::number(t->format().width().rawValue());
            for (const QTextLength& c : t->format().columnWidthConstraints())
                w += QStringLiteral(" %1:%2").arg(c.type()).arg(c.rawValue());
            d.widths << w;
        }
    }
    return d;
}

struct Cut {
    bool refused = false;
    int pages = 0;
    std::vector<int> firstPages;
    std::vector<Drawn> pieces;
    Drawn whole;
    int reachingPast = 0; // top tables of no table inside whose frame reaches past the page and its side room
};

Cut cutBody(const Body& body, bool byColumn) {
    report::setPlacingByColumn(byColumn);
    Cut cut;
    try {
        const auto pages = report::BodyPages::cut(body.html, body.page, body.rowsAtATime);
        cut.pages = pages->PageCount();
        for (int i = 0; i < pages->PieceCount(); ++i) {
            int from = 0;
            cut.firstPages.push_back(pages->PieceFirstPage(i));
            cut.pieces.push_back(drawnOf(*pages->PieceOf(pages->PieceFirstPage(i), from)));
        }
        cut.whole = drawnOf(*pages->Whole());
        // Before any table is narrowed.
        const auto laid = report::htmlDocument(body.html, body.page);
        laid->pageCount();
        for (QTextFrame* f : laid->rootFrame()->childFrames())
            cut.reachingPast += f->childFrames().isEmpty() &&
                                laid->documentLayout()->frameBoundingRect(f).right() > body.page.width() + 4;
    } catch (const report::BodyPages::NoRoom&) {
        cut.refused = true;
    }
    report::setPlacingByColumn(true);
    return cut;
}

// The same body cut with its lines placed by column and with every block placed by the layout: the same
// pages, pieces, widths and lines.
void expectSameCut(const Cut& byColumn, const Cut& each) {
    EXPECT_EQ(byColumn.pages, each.pages);
    EXPECT_EQ(byColumn.firstPages, each.firstPages);
    ASSERT_EQ(byColumn.pieces.size(), each.pieces.size());
    for (std::size_t p = 0; p < each.pieces.size(); ++p)
        EXPECT_TRUE(byColumn.pieces[p] == each.pieces[p]) << "piece " << p;
    EXPECT_TRUE(byColumn.whole == each.whole);
}

// Bodies made from their seeds, each cut with the tables' lines placed by column and each placed by the
// layout: the same pages, pieces, widths and lines. GC_REACH_BODIES sets how many (a long run).
TEST(TableReach, TheSameWidthsLinesAndPagesAsEveryBlockPlacedByTheLayout) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_REACH_BODIES", &ok);
    const int count = ok && n > 0 ? n : 24;
    int reachingPast = 0, pieces = 0;
    for (int i = 0; i < count; ++i) {
        const Body body = BodyMaker(9301u + static_cast<unsigned>(i)).make();
        SCOPED_TRACE(QStringLiteral("body %1 (%2 x %3, %4 rows at a time)")
                         .arg(i)
                         .arg(body.page.width())
                         .arg(body.page.height())
                         .arg(body.rowsAtATime)
                         .toStdString());
        const Cut each = cutBody(body, false);
        const Cut byColumn = cutBody(body, true);
        ASSERT_EQ(byColumn.refused, each.refused);
        expectSameCut(byColumn, each);
        reachingPast += each.reachingPast;
        pieces += static_cast<int>(each.pieces.size());
    }
    // The bodies hold tables whose frames reach past the page, whose lines are placed so, and long ones cut
    // in pieces.
    RecordProperty("reachingPast", reachingPast);
    EXPECT_GT(reachingPast, count / 2);
    EXPECT_GT(pieces, count);
}

// A price list cut with its lines placed by column and with every block placed by the layout: the same.
void expectSameByColumnAsBlockByBlock(const Body& body) {
    const Cut each = cutBody(body, false);
    const Cut byColumn = cutBody(body, true);
    ASSERT_FALSE(each.refused);
    ASSERT_FALSE(byColumn.refused);
    expectSameCut(byColumn, each);
}

// Titles and rows styled apart, as the price list styles them and more: what bears only down a cell (its
// top and bottom paddings and borders, its colours, its font) leaves a column's titles and rows at one side,
// what bears across (a left padding or border of their own, here of the last column) does not. The first
// column, of many widths, brings the last column's lines to the page's edge and past it: the same widths,
// lines and pages as every block placed by the layout.
TEST(TableReach, TitlesAndRowsStyledApartAsEveryBlockPlacedByTheLayout) {
    struct Styled {
        const char* style;
        bool wordInTitles; // the last column's long word: in its title, or in some rows
    };
    const Styled cases[] = {
        {"th { background-color: #d0e1f7; font-weight: bold; padding: 1px 4px 2px 4px; "
         "border-top: 1px solid #808080; border-right: 1px solid #808080; } "
         "td { padding: 2px 4px; border-right: 1px solid #808080; border-bottom: 1px solid #808080; }",
         true},
        {"th { padding-top: 30px; border-bottom: 9px solid black; font-size: 20pt; color: #a00000; }", false},
        {"th.w { padding-left: 2px; } td.w { padding-left: 120px; }", false},
        {"th.w { padding-left: 120px; } td.w { padding-left: 2px; }", true},
        {"th.w { border-left: 2px solid #808080; } td.w { border-left: 90px solid #808080; }", false},
        {"td.w { padding-left: 60px; border-left: 60px solid #808080; }", true},
    };
    const QSizeF page(794 - 2 * 40, 1123 - 2 * 40);
    const QString word(20, QLatin1Char('M'));
    for (const Styled& c : cases)
        for (int first = 260; first <= 520; first += 12) {
            QString html =
                QStringLiteral(
                    "<html><head><style>%1</style></head><body>\n"
                    "<table cellspacing=\"0\" style=\"margin: 4px;\"><thead><tr>"
                    "<th width=\"%2\">Code</th><th width=\"100\">Item</th><th width=\"100\">Rate</th>"
                    "<th class=\"w\" width=\"200\">%3</th></tr></thead>\n")
                    .arg(QLatin1String(c.style))
                    .arg(first)
                    .arg(c.wordInTitles ? word : QStringLiteral("Note"));
            for (int r = 0; r < 60; ++r)
                html += QStringLiteral("<tr><td>%1</td><td>item %1</td><td align=\"right\">1,250.00</td>"
                                       "<td class=\"w\">%2</td></tr>\n")
                            .arg(r)
                            .arg(!c.wordInTitles && r % 7 == 3 ? word : QStringLiteral("a note"));
            html += QStringLiteral("</table></body></html>");
            SCOPED_TRACE(
                QStringLiteral("%1, first column %2").arg(QLatin1String(c.style)).arg(first).toStdString());
            expectSameByColumnAsBlockByBlock(Body{page, html, 16});
        }
}

// Stylings of a price list's columns that bear across, or that the layout might place otherwise: right
// paddings and borders of one cell, a title over two columns, pictures in cells, percent and fixed widths, a
// column of empty cells, titles and rows of other weights, slants and sizes, cells of their own alignment
// and direction. The first column, of many widths, brings the last column's lines to the page's edge and
// past it: the same widths, lines and pages as every block placed by the layout.
TEST(TableReach, PriceListsStyledOtherwiseAsEveryBlockPlacedByTheLayout) {
    struct Styled {
        const char* style;
        const char* titles; // {w}: the first column's width
        const char* row;    // {r}: the row's number, {pic}: a picture, {word}: a long word in some rows
    };
    const Styled cases[] = {
        {"td.w { padding-right: 90px; }",
         "<th width=\"{w}\">Code</th><th width=\"100\">Item</th><th class=\"w\" width=\"200\">Note</th>",
         "<td>{r}</td><td>item {r}</td><td class=\"w\">{word}</td>"},
        {"th.w { border-right: 40px solid #808080; } td.x { border-right: 70px solid #808080; }",
         "<th width=\"{w}\">Code</th><th width=\"100\">Item</th><th class=\"w\" width=\"200\">Note</th>",
         "<td class=\"x\">{r}</td><td>item {r}</td><td class=\"w\">{word}</td>"},
        {"th { font-weight: bold; }",
         "<th width=\"{w}\" colspan=\"2\">Code and item</th><th class=\"w\" width=\"200\">Note</th>",
         "<td>{r}</td><td>item {r}</td><td class=\"w\">{word}</td>"},
        {"td.w { font-style: italic; font-size: 16pt; } th.w { font-size: 7pt; font-weight: bold; }",
         "<th width=\"{w}\">Code</th><th width=\"30%\">Item</th><th class=\"w\" width=\"25%\">Note</th>",
         "<td>{r}</td><td>item {pic}</td><td class=\"w\">{word} {pic}</td>"},
        {"td.z { padding-left: 0; padding-right: 0; }",
         "<th width=\"{w}\">Code</th><th class=\"z\" width=\"0\"></th><th class=\"w\" "
         "width=\"200\">Note</th>",
         "<td>{r}</td><td class=\"z\"></td><td class=\"w\">{word}</td>"},
        {"td.w { text-align: right; } th.w { text-align: center; }",
         "<th width=\"{w}\">Code</th><th width=\"120\">Item</th><th class=\"w\" width=\"180\">Note</th>",
         "<td>{r}</td><td>item {r}</td><td class=\"w\" dir=\"rtl\">{word}</td>"},
        {"td.w { padding-left: 30px; } td.v { padding-left: 30px; padding-top: 20px; }",
         "<th width=\"{w}\">Code</th><th width=\"100\">Item</th><th class=\"w\" width=\"200\">Note</th>",
         "<td>{r}</td><td>item {r}</td><td class=\"{wv}\">{word}</td>"},
        {"td.w { vertical-align: bottom; } th.w { vertical-align: top; }",
         "<th width=\"{w}\">Code</th><th width=\"100\">Item</th><th class=\"w\" width=\"200\">Note</th>",
         "<td>{r}<br/>{r}</td><td>item {r}</td><td class=\"w\">{word}</td>"},
    };
    const QSizeF page(794 - 2 * 40, 1123 - 2 * 40);
    const QString word(20, QLatin1Char('M'));
    const QString pic =
        QStringLiteral("<img src=\"%1\" width=\"60\" height=\"14\">").arg(reporttest::picture());
    for (const Styled& c : cases)
        for (int first = 260; first <= 560; first += 40) {
            QString html =
                QStringLiteral("<html><head><style>%1</style></head><body>\n"
                               "<table cellspacing=\"0\" style=\"margin: 4px;\"><thead><tr>%2</tr></thead>\n")
                    .arg(QLatin1String(c.style), QString::fromLatin1(c.titles).replace(
                                                     QStringLiteral("{w}"), QString::number(first)));
            for (int r = 0; r < 60; ++r)
                html += QStringLiteral("<tr>%1</tr>\n")
                            .arg(QString::fromLatin1(c.row)
                                     .replace(QStringLiteral("{r}"), QString::number(r))
                                     .replace(QStringLiteral("{pic}"), pic)
                                     .replace(QStringLiteral("{wv}"),
                                              r % 2 ? QStringLiteral("w") : QStringLiteral("v"))
                                     .replace(QStringLiteral("{word}"),
                                              r % 7 == 3 ? word : QStringLiteral("a note")));
            html += QStringLiteral("</table></body></html>");
            SCOPED_TRACE(
                QStringLiteral("%1, first column %2").arg(QLatin1String(c.style)).arg(first).toStdString());
            expectSameByColumnAsBlockByBlock(Body{page, html, 16});
        }
}

} // namespace
