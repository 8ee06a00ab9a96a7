// A long table's rows are read to their cells' last lines only where a page's end can tell one bottom from
// another: the last row of a page and of the piece. A row whose next row begins on its own page has that
// row's top stand for its bottom. Every use weighs a bottom against a page's end, so the bottoms read so must
// reach past exactly the ends of page that the bottoms read to every cell reach past, whatever the table.
#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Tables unlike those of the reports: cells of several paragraphs, lists, line breaks, preformatted lines,
// headings, boxes of a set height, large fonts, cells aligned to their bottom, paddings of their own, rows
// of many cells and of one, tall rows across a page's end; pictures floated beside the text or taller than
// it, paragraphs of negative or large margins, lines set closer or wider than their font, page breaks and
// rules inside a cell, cells of only spaces, words longer than their column, right-to-left text, cells of a
// set height; with or without titles, borders (collapsed or not), spacing and padding up to far more than a
// report's; none has a cell over rows or a table in a cell.
class TableMaker {
  public:
    explicit TableMaker(unsigned seed) : random_(seed) {}

    QString make() {
        // Lines set to a height of their own turn the stand-in off for the whole document: a table in four.
        setLines_ = pick(0, 3) == 0;
        const int columns = pick(1, 6);
        QString html = QStringLiteral("<p>%1</p>").arg(words(pick(0, 80)));
        html +=
            QStringLiteral("<table width=\"%1%\" border=\"%2\" cellspacing=\"%3\" cellpadding=\"%4\"%5>")
                .arg(pick(30, 100))
                .arg(pick(0, 5))
                .arg(pick(0, 10))
                .arg(pick(0, 20))
                .arg(pick(0, 4) == 0 ? QStringLiteral(" style=\"border-collapse: collapse\"") : QString());
        if (pick(0, 1)) {
            html += QStringLiteral("<thead><tr>");
            for (int c = 0; c < columns; ++c)
                html += QStringLiteral("<th>%1</th>").arg(words(pick(1, 12)));
            html += QStringLiteral("</tr></thead>");
        }
        const int rows = pick(1, 90);
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c) {
                QString attributes;
                if (pick(0, 6) == 0)
                    attributes += QStringLiteral(" valign=\"%1\"").arg(pick(0, 1) ? "bottom" : "middle");
                if (pick(0, 8) == 0)
                    attributes += QStringLiteral(" style=\"padding: %1px\"").arg(pick(0, 25));
                if (pick(0, 12) == 0)
                    attributes += QStringLiteral(" height=\"%1\"").arg(pick(1, 200));
                html += QStringLiteral("<td%1>%2</td>").arg(attributes, cell());
            }
            html += QStringLiteral("</tr>");
        }
        return html + QStringLiteral("</table><p>%1</p>").arg(words(pick(0, 20)));
    }

  private:
    QString cell() {
        switch (pick(0, 22)) {
        case 0:
            return {};
        case 1:
            return QStringLiteral("<p>%1</p><p>%2</p>").arg(words(pick(1, 30)), words(pick(1, 30)));
        case 2:
            return QStringLiteral("<ul><li>%1</li><li>%2</li></ul>").arg(words(pick(1, 9)), words(pick(1, 9)));
        case 3:
            return words(pick(1, 5)) + QStringLiteral("<br/><br/>") + words(pick(1, 5));
        case 4:
            return QStringLiteral("<pre>%1\n%2</pre>").arg(words(pick(1, 4)), words(pick(1, 4)));
        case 5:
            return QStringLiteral("<h1>%1</h1>").arg(words(pick(1, 6)));
        case 6:
            return QStringLiteral("<img width=\"%1\" height=\"%2\"/>").arg(pick(5, 120)).arg(pick(5, 400));
        case 7:
            return QStringLiteral("<span style=\"font-size: %1pt\">%2</span>").arg(pick(12, 40)).arg(words(pick(1, 8)));
        case 8:
            return words(pick(150, 500)); // taller than a page in most columns
        case 9:
            return QStringLiteral("<img width=\"%1\" height=\"%2\" %3/>%4")
                .arg(pick(5, 120))
                .arg(pick(5, 400))
                .arg(pick(0, 1) ? "style=\"float: right\"" : "align=\"right\"")
                .arg(words(pick(1, 20)));
        case 10:
            return QStringLiteral(
                       "<p style=\"margin-bottom: %1px\">%2</p><p style=\"margin-top: %3px\">%4</p>")
                .arg(pick(-60, 200))
                .arg(words(pick(1, 8)))
                .arg(pick(-60, 200))
                .arg(words(pick(1, 8)));
        case 11: // lines closer than their font or wider apart
            if (!setLines_)
                return words(pick(1, 6));
            return QStringLiteral("<p style=\"line-height: %1%; font-size: %2pt\">%3</p>")
                .arg(pick(10, 250))
                .arg(pick(6, 40))
                .arg(words(pick(1, 30)));
        case 12:
            return QStringLiteral("<p>%1</p><p style=\"page-break-%2: always\">%3</p>")
                .arg(words(pick(1, 4)), pick(0, 1) ? "before" : "after", words(pick(1, 4)));
        case 13:
            return words(pick(0, 3)) + QStringLiteral("<hr/>") + words(pick(0, 3));
        case 14:
            return pick(0, 1) ? QStringLiteral("&nbsp;") : QStringLiteral("   ");
        case 15:
            return QStringLiteral("Unbroken%1").arg(QString(pick(20, 120), QLatin1Char('x')));
        case 16:
            return QStringLiteral("<p dir=\"rtl\">%1 \u05e9\u05dc\u05d5\u05dd %2</p>")
                .arg(words(pick(1, 10)), words(pick(0, 10)));
        default:
            return words(pick(1, 6));
        }
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    QString words(int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QStringLiteral("w%1 ").arg(++word_);
        return s;
    }

    std::mt19937 random_;
    int word_ = 0;
    bool setLines_ = false;
};

// Where the two readings of a laid-out document's first table reach, page by page: the same ends of page
// passed for every row. Counts what was compared.
struct Readings {
    int compared = 0, standIns = 0, acrossAnEnd = 0;
};
Readings expectSameEnds(QTextDocument& doc, const std::string& what) {
    Readings n;
    doc.pageCount();
    const auto tables = report::layout::tablesOf(doc);
    EXPECT_FALSE(tables.empty()) << what;
    if (tables.empty())
        return n;
    QTextTable& table = *tables.front();
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    const int from = table.format().headerRowCount();
    std::vector<double> tops;
    for (int r = from; r < table.rows(); ++r)
        if (const auto top = report::layout::rowTop(table, layout, r))
            tops.push_back(*top);
    EXPECT_EQ(tops.size(), static_cast<std::size_t>(table.rows() - from)) << what;
    if (tops.size() != static_cast<std::size_t>(table.rows() - from))
        return n;
    const double step = report::layout::pageStep(doc.pageSize().height());
    const std::vector<double> every = report::layout::rowBottoms(table, layout, from, tops, step, false);
    const std::vector<double> read = report::layout::rowBottoms(table, layout, from, tops, step, true);
    EXPECT_EQ(read.size(), every.size()) << what;
    for (std::size_t i = 0; i < every.size() && i < read.size(); ++i) {
        const int first = static_cast<int>(std::floor(tops[i] / step));
        for (int k = first; k <= first + 3; ++k)
            EXPECT_EQ(read[i] > k * step, every[i] > k * step)
                << what << ", row " << i << " of " << every.size() << ", end of page " << k << " ("
                << k * step << "): read " << read[i] << ", every cell " << every[i];
        n.standIns += read[i] != every[i];
        n.acrossAnEnd += every[i] > (first + 1) * step;
        ++n.compared;
    }
    return n;
}

// Each table of 400 laid out on a page of its own size: where the two readings reach, page by page.
TEST(RowBottoms, ReachPastTheSamePagesEndsAsEveryCellRead) {
    const QPageSize::PageSizeId sizes[] = {QPageSize::A4, QPageSize::A5, QPageSize::Letter};
    std::mt19937 random(84);
    Readings all;
    for (unsigned seed = 0; seed < 400; ++seed) {
        TableMaker maker(seed);
        QSizeF page = QPageSize(sizes[seed % 3]).sizePixels(96);
        if (seed % 5 == 0)
            page.transpose();
        page.setHeight(page.height() - std::uniform_int_distribution<int>(0, 600)(random) -
                       0.37 * (seed % 3));
        const auto doc = report::htmlDocument(maker.make(), page);
        const Readings n = expectSameEnds(*doc, "table " + std::to_string(seed));
        all.compared += n.compared;
        all.standIns += n.standIns;
        all.acrossAnEnd += n.acrossAnEnd;
    }
    // The tables did what they are for: rows read apart, rows stood in for, rows across a page's end.
    EXPECT_GT(all.compared, 5000);
    EXPECT_GT(all.standIns, 2000);
    EXPECT_GT(all.acrossAnEnd, 100);
}

// Tables whose layout puts a cell's last line below the next row's top, on a page of their own size. Lines of
// a set height smaller than their font's: the layout steps and breaks pages by the set height, while each
// line keeps its font's height, so on a page of 60 pixels the 40pt line of the first row (rows of 14) reaches
// 61, past the page's end, while the second row begins at 14. Titles taller than what a page of 104 pixels
// leaves: the layout puts the second row's first cell at 57, above the first row's at 87, whose last cell
// reaches 715. No row's top stands in for its bottom in either.
TEST(RowBottoms, CellsReachingBelowTheNextRowsTopAreReadToTheirEnds) {
    struct Case {
        const char* what;
        QString html;
        QSizeF page;
    };
    QString closeLines = QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
    for (int r = 0; r < 6; ++r)
        closeLines +=
            QStringLiteral("<tr><td>a%1</td><td><p style=\"-qt-line-height-type: fixed; line-height: 2px; "
                           "font-size: 40pt\">b%1</p></td></tr>")
                .arg(r);
    const Case cases[] = {
        {"lines of 2px in 40pt", closeLines + QStringLiteral("</table>"), QSizeF(300, 60)},
        {"titles leaving less room than a row",
         QStringLiteral(
             "<table width=\"39%\" border=\"4\" cellspacing=\"2\" cellpadding=\"3\"><thead><tr>"
             "<th>w74 w75 w76 w77 w78 w79 w80 w81 w82</th><th>w83 w84 w85 w86</th><th>w87 w88 w89 "
             "w90</th><th>w91 w92 w93 w94 w95 w96 w97 w98 w99 w100 w101</th><th>w102 w103 w104 w105 "
             "w106 w107 w108 w109</th></tr></thead>"
             "<tr><td></td><td>Unbrokenxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx</td><td></td>"
             "<td></td><td><p>w147 w148 w149 w150 w151 w152 w153 w154 w155 w156 w157 w158 w159 w160 "
             "w161 w162</p><p>w141 w142 w143 w144 w145 w146</p></td></tr>"
             "<tr><td></td><td><pre>w257 w258 w259\nw255 w256</pre></td><td></td><td></td><td></td>"
             "</tr></table>"),
         QSizeF(793, 104.63)},
    };
    for (const Case& c : cases) {
        const auto doc = report::htmlDocument(c.html, c.page);
        const Readings n = expectSameEnds(*doc, c.what);
        EXPECT_GT(n.compared, 1) << c.what;
        EXPECT_EQ(n.standIns, 0) << c.what;
    }
}

} // namespace
