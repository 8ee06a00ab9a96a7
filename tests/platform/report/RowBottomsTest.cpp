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

namespace {

// Tables unlike those of the reports: cells of several paragraphs, lists, line breaks, preformatted lines,
// headings, boxes of a set height, large fonts, cells aligned to their bottom, paddings of their own, rows
// of many cells and of one, tall rows across a page's end; with or without titles, borders, spacing and
// padding up to far more than a report's; none has a cell over rows or a table in a cell.
class TableMaker {
  public:
    explicit TableMaker(unsigned seed) : random_(seed) {}

    QString make() {
        const int columns = pick(1, 6);
        QString html = QStringLiteral("<p>%1</p>").arg(words(pick(0, 80)));
        html += QStringLiteral("<table width=\"%1%\" border=\"%2\" cellspacing=\"%3\" cellpadding=\"%4\">")
                    .arg(pick(30, 100))
                    .arg(pick(0, 5))
                    .arg(pick(0, 10))
                    .arg(pick(0, 20));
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
                html += QStringLiteral("<td%1>%2</td>").arg(attributes, cell());
            }
            html += QStringLiteral("</tr>");
        }
        return html + QStringLiteral("</table><p>%1</p>").arg(words(pick(0, 20)));
    }

  private:
    QString cell() {
        switch (pick(0, 13)) {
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
};

// Each table of 400 laid out on a page of its own size: where the two readings reach, page by page.
TEST(RowBottoms, ReachPastTheSamePagesEndsAsEveryCellRead) {
    const QPageSize::PageSizeId sizes[] = {QPageSize::A4, QPageSize::A5, QPageSize::Letter};
    std::mt19937 random(84);
    int compared = 0, standIns = 0, acrossAnEnd = 0;
    for (unsigned seed = 0; seed < 400; ++seed) {
        TableMaker maker(seed);
        QSizeF page = QPageSize(sizes[seed % 3]).sizePixels(96);
        if (seed % 5 == 0)
            page.transpose();
        page.setHeight(page.height() - std::uniform_int_distribution<int>(0, 600)(random) - 0.37 * (seed % 3));
        const auto doc = report::htmlDocument(maker.make(), page);
        doc->pageCount();
        const auto tables = report::layout::tablesOf(*doc);
        ASSERT_FALSE(tables.empty());
        QTextTable& table = *tables.front();
        QAbstractTextDocumentLayout& layout = *doc->documentLayout();
        const int from = table.format().headerRowCount();
        std::vector<double> tops;
        for (int r = from; r < table.rows(); ++r)
            if (const auto top = report::layout::rowTop(table, layout, r))
                tops.push_back(*top);
        ASSERT_EQ(tops.size(), static_cast<std::size_t>(table.rows() - from));
        const double step = report::layout::pageStep(doc->pageSize().height());
        const std::vector<double> every = report::layout::rowBottoms(table, layout, from, tops, step, false);
        const std::vector<double> read = report::layout::rowBottoms(table, layout, from, tops, step, true);
        ASSERT_EQ(read.size(), every.size());
        for (std::size_t i = 0; i < every.size(); ++i) {
            const int first = static_cast<int>(std::floor(tops[i] / step));
            for (int k = first; k <= first + 3; ++k)
                EXPECT_EQ(read[i] > k * step, every[i] > k * step)
                    << "table " << seed << ", row " << i << " of " << every.size() << ", end of page " << k
                    << ": read " << read[i] << ", every cell " << every[i];
            standIns += read[i] != every[i];
            acrossAnEnd += every[i] > (first + 1) * step;
            ++compared;
        }
    }
    // The tables did what they are for: rows read apart, rows stood in for, rows across a page's end.
    EXPECT_GT(compared, 5000);
    EXPECT_GT(standIns, 2000);
    EXPECT_GT(acrossAnEnd, 100);
}

} // namespace
