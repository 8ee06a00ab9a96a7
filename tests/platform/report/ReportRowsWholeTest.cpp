#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using reporttest::pdfText;

namespace {

// The words of a PDF that match the pattern, in reading order, each with its page (1-based).
struct Found {
    QStringList words;
    std::map<QString, std::vector<int>> pages;
};
Found wordsOf(const QString& pdf, int pageCount, const QRegularExpression& word) {
    Found found;
    for (int page = 1; page <= pageCount; ++page) {
        const QString text = pdfText(pdf, page, page);
        for (auto m = word.globalMatch(text); m.hasNext();) {
            const QString w = m.next().captured();
            found.words << w;
            found.pages[w].push_back(page);
        }
    }
    return found;
}

} // namespace

// Nothing is printed twice, not even hidden: the words of a line that stands at the top of a page are
// not drawn again on the page above, nor a block's line above a page drawn again on it. Each word below is
// found once in the PDF's text, in order: the closing line pushed to the top of a page, the lines of a
// row taller than a page, and of a paragraph that goes on over a page's foot.
TEST(ReportRowsWhole, NothingIsPrintedTwice) {
    reporttest::TemplateDir dir;
    auto once = [&](const QString& body, const QString& words, int lines, int& pages) {
        auto r = report::Report::open(dir.write("Once.rpt", QStringLiteral("title: Once\n---\n") + body));
        const auto doc = r->Build();
        pages = doc->PageCount();
        const QString pdf = dir.path("once.pdf");
        doc->WritePdf(pdf);
        const Found found =
            wordsOf(pdf, pages, QRegularExpression(QStringLiteral("\\b%1\\d{3}\\b").arg(words)));
        QStringList expected;
        for (int i = 1; i <= lines; ++i)
            expected << words + QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
        EXPECT_EQ(found.words.join('\n').toStdString(), expected.join('\n').toStdString());
        return found;
    };
    auto numbered = [](const QString& word, int lines) {
        QStringList l;
        for (int i = 1; i <= lines; ++i)
            l << word + QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
        return l.join(QStringLiteral("<br/>"));
    };
    QString rows;
    for (int i = 1; i <= 30; ++i)
        rows += QStringLiteral("<tr><td>ROW%1</td><td>SMITH</td></tr>\n").arg(i);
    struct Case {
        const char* what;
        QString body;
        QString words;
    };
    const Case cases[] = {
        {"a row taller than a page",
         "<table width=\"100%\" border=\"1\"><thead><tr><th>Slip</th><th>Name</th></tr></thead>" + rows +
             "<tr><td>LONG</td><td>" + numbered("TALL", 150) + "</td></tr>" + rows + "</table>",
         "TALL"},
        {"a paragraph over a page's foot", "<p>OPENING</p><p>" + numbered("LINE", 150) + "</p>", "LINE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int pages = 0;
        const Found found = once(c.body, c.words, 150, pages);
        ASSERT_GE(pages, 3);
        EXPECT_GE(found.pages.at(c.words + "150").front(), found.pages.at(c.words + "001").front() + 2)
            << "its lines stand on three pages";
    }

    // The closing line after lists of 40 to 80 lines: on some of them it has no room on the page of the
    // last line and starts the next page.
    int pushed = 0;
    for (int n = 40; n <= 80; ++n) {
        SCOPED_TRACE(n);
        QString list;
        for (int i = 1; i <= n; ++i)
            list += QStringLiteral("<p style=\"margin: 0\">LIST%1</p>").arg(i, 3, 10, QChar('0'));
        int pages = 0;
        const Found found = once(list + "<p>Prepared by: CLOSE001</p>", "CLOSE", 1, pages);
        if (found.pages.count("CLOSE001") && found.pages.at("CLOSE001").front() == pages && pages > 1 &&
            !pdfText(dir.path("once.pdf"), pages, pages).contains(QStringLiteral("LIST")))
            ++pushed;
    }
    EXPECT_GE(pushed, 1) << "a closing line alone at the top of a page";
}
