// Made bodies of every shape the pages' cutting meets, printed to PDF: each word of the body once, in order,
// within the body's part of its page, on as many pages as the layouts that draw the body's pieces hold.
#include "PageWords.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

// The bodies a run makes: as many as GC_PAGE_BODIES says (the suite's count by default), from the first or
// from the one GC_PAGE_BODY_FIRST names (to make again a body that a long run found at fault).
int bodyCount(int suite) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_PAGE_BODIES", &ok);
    return ok && n > 0 ? n : suite;
}
int firstBody() {
    return std::max(0, qEnvironmentVariableIntValue("GC_PAGE_BODY_FIRST"));
}
// The bodies at fault after which a run stops: five by default, GC_PAGE_FAULTS for a long run that counts
// them all. GC_PAGE_DUMP names a folder that gets the template and the PDF of each body at fault.
int faultsAtMost() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_PAGE_FAULTS", &ok);
    return ok && n > 0 ? n : 5;
}

// Where a word of a made body stands in it: the top-level block or table, the table's row and column, and
// the cell of each table inside that cell ("r1c0/r0c2", "r1c0/after" for the text after a table inside it).
// Words of one place follow each other in the text; the items of the body and a table's rows stand one
// below the other. A word of a cell over two rows (`loose`) is read beside the rows it spans.
struct Place {
    int item = 0, row = -1, column = -1;
    QString cell;
    bool loose = false;
    bool sameAs(const Place& o) const {
        return item == o.item && row == o.row && column == o.column && cell == o.cell;
    }
};

// A made body: its paper, its page header of some lines, and paragraphs, lists, images and tables of every
// kind, each word its own and numbered in the order of the text.
struct MadeBody {
    QString paper;
    QString header; // the page header's HTML; empty for the report's title
    QString html;
    std::vector<Place> places; // of each word, by its number
    std::set<int> titles;      // the words of title rows, repeated on each page their table runs onto
    int barePictures = 0;      // pictures taller than a page's share with no word on their line
};

using reporttest::picture;

class Maker {
  public:
    explicit Maker(unsigned seed) : random_(seed) {}

    MadeBody make() {
        static const char* papers[] = {"A4", "A5", "Letter"};
        MadeBody b;
        body_ = &b;
        b.paper = QStringLiteral("%1 %2").arg(papers[pick(0, 2)], chance(0.3) ? "landscape" : "portrait");
        // A page header of none to forty lines, most of a few.
        int lines = -1;
        if (chance(0.6)) {
            lines = chance(0.8) ? pick(0, 6) : pick(7, 40);
            b.header = QStringLiteral("<b>HEADER</b>");
            for (int l = 1; l <= lines; ++l)
                b.header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
        }
        // Tables inside cells only where a row that holds them fits on a page (see nesting_).
        static const std::map<QString, double> heights{{"A4 portrait", 1026}, {"Letter portrait", 960},
                                                       {"A5 portrait", 697},  {"A4 landscape", 697},
                                                       {"Letter landscape", 720}, {"A5 landscape", 464}};
        roomy_ = heights.at(b.paper) - 60 - 16 * std::max(lines, 0) >= 300;
        b.html = QStringLiteral("<html><body>\n");
        const int items = pick(3, 8);
        for (int i = 0; i < items; ++i) {
            next();
            const int kind = pick(0, 13);
            if (kind <= 2) {
                b.html += paragraph();
            } else if (kind == 3) {
                b.html += list();
            } else if (kind == 4) {
                b.html += pictureParagraph(chance(0.5));
            } else if (kind <= 6) {
                b.html += heading();
                next();
                const int over = pick(0, 9);
                b.html += over <= 5 ? table(0) : over <= 7 ? emptyTable() : tallRowTable();
            } else if (kind <= 8) {
                // A table right after a table, and paragraphs after them.
                b.html += table(0);
                next();
                b.html += table(0, chance(0.5) ? 1 : 0);
                for (int p = pick(1, 3); p > 0; --p) {
                    next();
                    b.html += paragraph(pick(1, 8));
                }
            } else if (kind == 9) {
                b.html += wideTable();
            } else {
                b.html += table(0);
            }
        }
        if (chance(0.5)) {
            next();
            b.html += paragraph();
        }
        b.html += QStringLiteral("</body></html>\n");
        return b;
    }

  private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    void next() {
        at_ = Place{};
        at_.item = ++item_;
    }
    QString word() {
        body_->places.push_back(at_);
        return QStringLiteral("w%1").arg(body_->places.size() - 1, 5, 10, QChar('0'));
    }
    QString words(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << word();
        return out.join(' ');
    }
    // Text of a few words to some pages long: most of a line or a few, some taller than a page.
    int textLength() {
        const int r = pick(0, 99);
        return r < 60 ? pick(1, 30) : r < 96 ? pick(30, 140) : pick(600, 1400);
    }
    // Rich text of mixed sizes, as a result typed with fonts of its own reads.
    QString richText(int n) {
        QString out;
        while (n > 0) {
            const int run = std::min(n, pick(3, 40));
            n -= run;
            if (chance(0.3))
                out += QStringLiteral("<span style=\"font-size:%1pt\">%2</span> ").arg(pick(7, 15)).arg(words(run));
            else if (chance(0.2))
                out += QStringLiteral("<b>%1</b><br/>").arg(words(run));
            else
                out += words(run) + QLatin1Char(' ');
        }
        return out;
    }
    QString paragraph(int length = -1) {
        const QString style = chance(0.3) ? QStringLiteral(" style=\"margin-top:%1px; margin-bottom:%2px\"")
                                                .arg(pick(0, 14))
                                                .arg(pick(0, 14))
                                          : QString();
        return QStringLiteral("<p%1>%2</p>\n").arg(style, richText(length < 0 ? textLength() : length));
    }
    QString heading() { return QStringLiteral("<h%1>%2</h%1>\n").arg(pick(2, 3)).arg(words(pick(1, 4))); }
    // A list of a few items to many, some of several lines.
    QString list() {
        const char* tag = chance(0.5) ? "ul" : "ol";
        QString out = QStringLiteral("<%1>").arg(tag);
        for (int i = pick(1, chance(0.2) ? 60 : 8); i > 0; --i)
            out += QStringLiteral("<li>%1</li>").arg(richText(pick(1, 25)));
        return out + QStringLiteral("</%1>\n").arg(tag);
    }
    // A picture among words; `tall`: taller than any page, or wider.
    QString image(bool tall) {
        if (tall)
            return chance(0.5) ? QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                                     .arg(picture())
                                     .arg(pick(40, 300))
                                     .arg(pick(900, 3000))
                               : QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                                     .arg(picture())
                                     .arg(pick(1200, 2500))
                                     .arg(pick(20, 400));
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">").arg(picture()).arg(pick(8, 60)).arg(pick(8, 60));
    }
    QString pictureParagraph(bool tall) {
        const QString before = words(pick(0, 12));
        const QString img = image(tall);
        const QString after = words(pick(0, 12));
        if (tall && before.isEmpty() && after.isEmpty())
            ++body_->barePictures;
        return QStringLiteral("<p>%1 %2 %3</p>\n").arg(before, img, after);
    }
    // A cell's text: words, paragraphs, a list, a picture, a table of its own (up to three deep, in columns
    // as narrow as their words at most), nothing, or text taller than a page now and then.
    QString cell(bool title, int depth) {
        if (title)
            return words(pick(1, 4));
        const int r = pick(0, 99);
        if (nesting_ && r < (depth == 0 ? 40 : depth == 1 ? 20 : 0)) {
            const Place outer = at_;
            const QString before = words(pick(0, 3));
            const QString inner = table(depth + 1);
            at_ = outer;
            at_.cell += QStringLiteral("/after");
            const QString after = words(pick(0, 3));
            at_ = outer;
            return before + inner + after;
        }
        if (nesting_ && depth == 0 && r < 60)
            return words(pick(1, 12)); // a row that holds tables stands on one page
        if (depth > 0)
            return r < 50 ? words(pick(1, 6)) : r < 60 ? QString() : r < 70 ? image(false) + words(pick(0, 2)) : words(pick(1, 4));
        if (r < 24) { // paragraphs of their own
            QString ps;
            for (int p = pick(2, 4); p > 0; --p)
                ps += QStringLiteral("<p>%1</p>").arg(richText(pick(1, 40)));
            return ps;
        }
        if (r < 28) {
            QString items;
            for (int i = pick(1, 5); i > 0; --i)
                items += QStringLiteral("<li>%1</li>").arg(words(pick(1, 8)));
            return QStringLiteral("<ul>%1</ul>").arg(items);
        }
        if (r < 31) {
            const QString before = words(pick(0, 4));
            const bool tall = chance(0.15);
            const QString img = image(tall);
            const QString after = words(pick(0, 4));
            if (tall && before.isEmpty() && after.isEmpty())
                ++body_->barePictures;
            return before + QLatin1Char(' ') + img + QLatin1Char(' ') + after;
        }
        if (r < 32 && depth == 0 && !nesting_)
            return richText(pick(500, 1100)); // taller than a page, once in a table or two
        if (r < 38)
            return QString(); // an empty cell
        return richText(pick(1, depth == 0 ? 25 : 8));
    }
    // A table of one to four columns, none to two title rows and some rows, cells over two columns or two
    // rows now and then; `depth` 1 and 2 for a table inside a cell.
    QString table(int depth, int rowsAtMost = -1) {
        // Three deep, a cell's words still fit in its column across the narrowest page.
        const int columns = depth == 0 ? pick(1, 4) : depth == 1 ? pick(1, 2) : 1;
        const int titles = depth == 0 ? pick(0, 2) : pick(0, 1);
        const Place outer = at_;
        QString t = QStringLiteral("<table width=\"%1\" border=\"%2\" cellspacing=\"%3\" cellpadding=\"%4\">\n")
                        .arg(depth == 0 || chance(0.7) ? QStringLiteral("100%") : QStringLiteral("%1").arg(columns * pick(60, 90)))
                        .arg(pick(0, 1))
                        .arg(pick(0, 3))
                        .arg(pick(2, 5)); // no padding lets the words of two cells touch, read as one
        const int rows = rowsAtMost > 0 ? rowsAtMost : depth == 0 ? pick(1, 20) : pick(1, 3);
        std::vector<int> coveredUntil(static_cast<std::size_t>(columns), -1); // a cell over two rows
        auto here = [&](int row, int column) {
            at_ = outer;
            if (depth == 0) {
                at_.row = row;
                at_.column = column;
            } else {
                at_.cell += QStringLiteral("/r%1c%2").arg(row).arg(column);
            }
        };
        for (int r = 0; r < titles + rows; ++r) {
            const bool title = r < titles;
            if (depth == 0)
                nesting_ = !title && roomy_ && chance(0.3);
            if (title && r == 0)
                t += QStringLiteral("<thead>");
            t += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c) {
                if (coveredUntil[static_cast<std::size_t>(c)] >= r)
                    continue;
                here(r, c);
                int colspan = 1, rowspan = 1;
                if (!title && c + 1 < columns && coveredUntil[static_cast<std::size_t>(c) + 1] < r && chance(0.08))
                    colspan = 2;
                if (!title && r + 1 < titles + rows && chance(0.06))
                    rowspan = 2;
                at_.loose = outer.loose || rowspan > 1;
                const int first = static_cast<int>(body_->places.size());
                QString attributes;
                if (colspan > 1)
                    attributes += QStringLiteral(" colspan=\"2\"");
                if (rowspan > 1)
                    attributes += QStringLiteral(" rowspan=\"2\"");
                t += QStringLiteral("<%1%2>%3</%1>").arg(title ? "th" : "td", attributes, cell(title, depth));
                if (title)
                    for (int w = first; w < static_cast<int>(body_->places.size()); ++w)
                        body_->titles.insert(w);
                for (int s = 0; s < colspan; ++s)
                    coveredUntil[static_cast<std::size_t>(c + s)] = r + rowspan - 1;
                c += colspan - 1;
            }
            t += QStringLiteral("</tr>");
            if (title && r == titles - 1)
                t += QStringLiteral("</thead>");
            t += QLatin1Char('\n');
        }
        at_ = outer;
        if (depth == 0)
            nesting_ = false;
        return t + QStringLiteral("</table>\n");
    }
    // A table of titles and no rows, or of no rows at all.
    QString emptyTable() {
        at_.row = 0;
        at_.column = 0;
        if (chance(0.5))
            return QStringLiteral("<table width=\"100%\" border=\"1\"></table>\n");
        const int first = static_cast<int>(body_->places.size());
        const QString t = QStringLiteral("<table width=\"100%\" border=\"1\"><thead><tr><th>%1</th><th>%2</th></tr></thead></table>\n")
                              .arg(words(pick(1, 3)), words(pick(1, 3)));
        for (int w = first; w < static_cast<int>(body_->places.size()); ++w)
            body_->titles.insert(w);
        return t;
    }
    // A table whose only row is taller than a page.
    QString tallRowTable() {
        at_.row = 0;
        at_.column = 0;
        return QStringLiteral("<table width=\"100%\" border=\"1\" cellpadding=\"3\"><tr><td>%1</td></tr></table>\n")
            .arg(richText(pick(700, 1300)));
    }
    // A table wider than any page: many columns of set widths, or words too long for its columns.
    QString wideTable() {
        const int columns = pick(5, 12);
        QString t = QStringLiteral("<table border=\"1\" cellpadding=\"2\">\n");
        for (int r = 0, rows = pick(1, 6); r < rows; ++r) {
            t += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c) {
                at_.row = r;
                at_.column = c;
                t += QStringLiteral("<td width=\"%1\">%2</td>").arg(pick(120, 400)).arg(words(pick(1, 10)));
            }
            t += QStringLiteral("</tr>\n");
        }
        return t + QStringLiteral("</table>\n");
    }

    std::mt19937 random_;
    // Whether the row being made holds tables in its cells: a row of short cells, tables in some, on a page
    // roomy enough for it (a body of 300 pixels or more). The toolkit lays the rows of a table inside a cell
    // out over one another, its titles again on each page, where a page's foot cuts that table inside a row
    // taller than a page (under a header of forty lines, say): such a row is left out.
    bool roomy_ = false, nesting_ = false;
    MadeBody* body_ = nullptr;
    int item_ = 0;
    Place at_;
};

// What is wrong with the words a made body's PDF shows, one line a fault: a word lost, drawn twice (but
// for the titles a table repeats), under the page heading or below the body's end; a word on a line above
// the word before it in the text; a block, table or row of a table drawn above the one before it; a page
// without a word of the body.
// The pages (0-based) on which the PDF draws a picture, as poppler's pdfimages lists them.
std::set<std::size_t> picturePages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    p.waitForFinished(60000);
    std::set<std::size_t> pages;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        bool ok = false;
        const int page = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt(&ok);
        if (ok && page > 0)
            pages.insert(static_cast<std::size_t>(page - 1));
    }
    return pages;
}

QStringList printedFaults(const report::Document& doc, const QString& pdf, const MadeBody& made) {
    QStringList faults;
    const auto pages = reporttest::placedWords(pdf, doc.PageLayout(), true);
    if (static_cast<int>(pages.size()) != doc.PageCount())
        faults << QStringLiteral("%1 pages in the PDF, %2 in the document").arg(pages.size()).arg(doc.PageCount());
    const QSizeF area = report::Document::ContentSize(doc.PageLayout());
    const double bodyEnd = area.height() - 28; // above the footer
    const double bodyTop = bodyEnd - doc.Body().pageSize().height();
    // A line the layout itself leaves across a page's foot is drawn on the page that holds most of it, and
    // may reach into the gap above the body, never up to the page heading's rule in its middle.
    const double headingRule = bodyTop - 5;
    struct Seen {
        int page;
        QRectF box;
    };
    std::vector<std::vector<Seen>> seen(made.places.size());
    std::vector<int> wordsOnPage(pages.size(), 0);
    static const QRegularExpression bodyWord(QStringLiteral("^w(\\d{5})$"));
    static const QRegularExpression wordBegun(QStringLiteral("^w\\d{0,4}$")), digits(QStringLiteral("^\\d+$"));
    // A column narrower than a word breaks it over lines of its cell: its pieces are drawn one after the
    // other, the last ones on the next page where the cell goes on there, the first pieces of that page's
    // column (left or centred alike).
    std::vector<std::vector<reporttest::PlacedWord>> pageWords = pages;
    std::vector<std::vector<bool>> takenOn;
    for (const auto& page : pages)
        takenOn.emplace_back(page.size(), false);
    const auto under = [](const QRectF& a, const QRectF& b) {
        return std::abs(b.left() - a.left()) <= 3 || std::abs(b.center().x() - a.center().x()) <= 3;
    };
    std::vector<std::pair<std::size_t, std::size_t>> begun; // of the words still begun at their page's end
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (std::size_t i = 0; i < pageWords[p].size(); ++i) {
            reporttest::PlacedWord& w = pageWords[p][i];
            if (takenOn[p][i] || !wordBegun.match(w.text).hasMatch())
                continue;
            std::size_t j = i + 1;
            for (; j < pageWords[p].size() && w.text.size() + pageWords[p][j].text.size() <= 6 &&
                   digits.match(pageWords[p][j].text).hasMatch();
                 ++j) {
                const QRectF& b = pageWords[p][j].box;
                const QRectF& a = pageWords[p][j - 1].box;
                // The next piece is drawn right after it, on the next line down, which a picture on it may
                // make taller than a line of words.
                if (!under(a, b) || b.top() < a.bottom() - a.height() / 2)
                    break;
                takenOn[p][j] = true;
                w.text += pageWords[p][j].text;
                w.box = w.box.united(pageWords[p][j].box);
            }
            if (w.text.size() < 6)
                begun.emplace_back(p, i);
        }
    for (const auto& [p, i] : begun) {
        reporttest::PlacedWord& w = pageWords[p][i];
        const std::size_t q = p + 1;
        if (q >= pages.size())
            continue;
        // The rest: pieces of digits on the next page that no piece begins, the first of them in the column.
        std::size_t first = pageWords[q].size();
        for (std::size_t j = 0; j < pageWords[q].size(); ++j) {
            const QRectF& b = pageWords[q][j].box;
            // Only the body's words: a digit of the page heading or the page's number is no piece of one.
            const bool orphan = !takenOn[q][j] && digits.match(pageWords[q][j].text).hasMatch() &&
                                b.top() >= headingRule && b.center().y() <= bodyEnd &&
                                w.text.size() + pageWords[q][j].text.size() <= 6 &&
                                std::none_of(pageWords[q].begin(), pageWords[q].end(), [&](const reporttest::PlacedWord& k) {
                                    return wordBegun.match(k.text).hasMatch() && under(k.box, b) &&
                                           b.top() >= k.box.bottom() - k.box.height() / 2 &&
                                           b.top() <= k.box.bottom() + k.box.height();
                                });
            if (orphan && under(w.box, pageWords[q][j].box) &&
                (first == pageWords[q].size() || pageWords[q][j].box.top() < pageWords[q][first].box.top()))
                first = j;
        }
        for (std::size_t j = first; j < pageWords[q].size() && w.text.size() + pageWords[q][j].text.size() <= 6 &&
                                    digits.match(pageWords[q][j].text).hasMatch() && !takenOn[q][j];
             ++j) {
            takenOn[q][j] = true;
            w.text += pageWords[q][j].text;
            ++wordsOnPage[q]; // the rest of a word cut at the page before is a word of this page's too
        }
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<reporttest::PlacedWord>& words = pageWords[p];
        const std::vector<bool>& taken = takenOn[p];
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (taken[i])
                continue;
            const reporttest::PlacedWord& w = words[i];
            const auto m = bodyWord.match(w.text);
            if (!m.hasMatch())
                continue;
            const int n = m.captured(1).toInt();
            // Beside the page the drawing keeps 4 pixels for a table's borders; a glyph of a word in the last
            // column may reach a few pixels past the page's edge into the margin, read all the same.
            if (w.box.top() < headingRule || w.box.center().y() > bodyEnd || w.box.left() < -4 ||
                w.box.right() > area.width() + 8)
                faults << QStringLiteral("page %1: '%2' at (%3, %4) outside the body (%5 to %6, %7 wide)")
                              .arg(p + 1)
                              .arg(w.text)
                              .arg(w.box.left())
                              .arg(w.box.top())
                              .arg(bodyTop)
                              .arg(bodyEnd)
                              .arg(area.width());
            ++wordsOnPage[p];
            if (n < static_cast<int>(seen.size()))
                seen[static_cast<std::size_t>(n)].push_back({static_cast<int>(p), w.box});
        }
    }
    // A page of a body roomy enough holds a word, or the rest of one; on a page of little room a row of
    // empty cells may stand alone, and a tall picture with no word on its line takes a page of its own. A
    // page that draws a picture of the body (the page header has none) holds the body too: a tall picture in
    // a column narrower than its line goes to a line, and a page, of its own.
    const std::set<std::size_t> drawn = picturePages(pdf);
    int bare = made.barePictures;
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (wordsOnPage[p] == 0 && bodyEnd - bodyTop >= 150 && !drawn.count(p) && bare-- <= 0)
            faults << QStringLiteral("page %1 holds no word of the body").arg(p + 1);
    // Where a word stands, in the order of the pages: its page, and its middle on the page.
    const auto at = [&](std::size_t n) { return std::make_pair(seen[n].front().page, seen[n].front().box.center().y()); };
    QStringList lost;
    for (std::size_t n = 0; n < seen.size(); ++n) {
        if (seen[n].empty())
            lost << QStringLiteral("w%1").arg(n, 5, 10, QChar('0'));
        else if (seen[n].size() > 1 && !made.titles.count(static_cast<int>(n)))
            faults << QStringLiteral("w%1 drawn %2 times").arg(n, 5, 10, QChar('0')).arg(seen[n].size());
    }
    if (!lost.isEmpty())
        faults << QStringLiteral("lost: %1").arg(lost.join(' ').left(300));
    // Words of one place in the order of the text; places of a level one below the other.
    struct Span {
        std::pair<int, double> first{INT_MAX, 0}, last{INT_MIN, 0};
        QString firstWord, lastWord;
    };
    std::map<std::pair<int, int>, Span> spans; // of each item (row -2) and of each row of a table
    for (std::size_t n = 0; n < seen.size(); ++n) {
        if (seen[n].empty())
            continue;
        const Place& here = made.places[n];
        const QString name = QStringLiteral("w%1").arg(n, 5, 10, QChar('0'));
        if (n > 0 && !seen[n - 1].empty() && made.places[n - 1].sameAs(here) &&
            !made.titles.count(static_cast<int>(n))) {
            const Seen& b = seen[n - 1].front();
            const Seen& w = seen[n].front();
            if (w.page < b.page || (w.page == b.page && w.box.center().y() < b.box.top()))
                faults << QStringLiteral("%1 above the word before it").arg(name);
        }
        // A cell over two rows is read beside them; titles repeat at the top of each page their table runs
        // onto, nested tables' titles too, where the words around them are of other rows.
        if (here.loose || made.titles.count(static_cast<int>(n)))
            continue;
        for (const auto& key : {std::make_pair(here.item, -2), std::make_pair(here.item, here.row)}) {
            Span& s = spans[key];
            if (at(n) < s.first) {
                s.first = at(n);
                s.firstWord = name;
            }
            if (at(n) > s.last) {
                s.last = at(n);
                s.lastWord = name;
            }
        }
    }
    const Span* item = nullptr;
    const Span* row = nullptr;
    int itemOfRow = -1;
    for (const auto& [key, span] : spans) {
        const Span*& above = key.second == -2 ? item : row;
        if (key.second != -2 && key.first != itemOfRow) {
            above = nullptr; // the first row of a table
            itemOfRow = key.first;
        }
        if (above && !(above->last < span.first))
            faults << QStringLiteral("%1 not below %2").arg(span.firstWord, above->lastWord);
        above = &span;
    }
    return faults;
}

// Whether the page header leaves the body of the paper less room than a line needs, or more than a page
// of the body's tallest things can want: between the two, either is sound.
enum class Room { None, Some, Ample };
Room roomFor(const MadeBody& made) {
    QPageLayout layout(QPageSize(made.paper.startsWith("A4")   ? QPageSize::A4
                                 : made.paper.startsWith("A5") ? QPageSize::A5
                                                               : QPageSize::Letter),
                       made.paper.endsWith("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    const auto header = report::htmlDocument(made.header.isEmpty() ? QStringLiteral("<b>Made</b>") : made.header,
                                             QSizeF(report::Document::ContentSize(layout).width(), -1));
    const double height = report::Document::BodyPageSize(layout, *header).height();
    return height < 30 ? Room::None : height < 150 ? Room::Some : Room::Ample;
}

// The pages each piece of the body is drawn from, as the document counts them, held against the layout
// that draws the piece: the last piece's layout holds as many pages as the document gives it, each other
// one at least as many.
QStringList pieceFaults(const report::Document& doc) {
    QStringList faults;
    const report::BodyPages& pages = doc.Pieces();
    for (int i = 0; i < pages.PieceCount(); ++i) {
        const int first = pages.PieceFirstPage(i);
        const int next = i + 1 < pages.PieceCount() ? pages.PieceFirstPage(i + 1) : doc.PageCount();
        int from = 0;
        const auto laid = pages.PieceOf(first, from);
        const int reached = from + laid->pageCount();
        if (i + 1 == pages.PieceCount() ? reached != next : reached < next)
            faults << QStringLiteral("piece %1 given pages %2 to %3, its layout reaches page %4")
                          .arg(i)
                          .arg(first + 1)
                          .arg(next)
                          .arg(reached);
    }
    for (const QString& line : reporttest::linesAcrossAFoot(doc))
        faults << QStringLiteral("a line across the foot of %1").arg(line);
    return faults;
}

// Makes bodies from `first` on and prints each; the faults of each in turn, up to five bodies at fault.
void printMadeBodies(int first, int count) {
    reporttest::TemplateDir dir;
    int failed = 0;
    const int most = faultsAtMost();
    for (int n = first; n < first + count && failed < most; ++n) {
        Maker maker(20261217u + static_cast<unsigned>(n));
        const MadeBody made = maker.make();
        SCOPED_TRACE(QStringLiteral("body %1 (%2)").arg(n).arg(made.paper).toStdString());
        QString header;
        if (!made.header.isEmpty())
            header = QStringLiteral("page-header: %1\n").arg(made.header);
        const QString text = QStringLiteral("title: Made\npaper: %1\n%2---\n%3").arg(made.paper, header, made.html);
        const QString path = dir.write("Made.rpt", text);
        // Cut into pieces of a few rows as well as of many, as long tables are.
        const std::size_t rows = n % 3 == 0 ? 3 : n % 3 == 1 ? 16 : report::Report::RowsAtATime;
        const Room room = roomFor(made);
        QStringList faults;
        try {
            const auto doc = report::Report::open(path)->Build(rows);
            if (room == Room::None)
                faults << QStringLiteral("laid out on a page the header leaves no room on");
            const QString pdf = dir.path("made.pdf");
            if (!doc->WritePdf(pdf)) {
                faults << QStringLiteral("the PDF was not written");
            } else {
                faults << printedFaults(*doc, pdf, made);
                faults << pieceFaults(*doc);
            }
        } catch (const report::Error& e) {
            if (room != Room::None && !(room == Room::Some && e.Description.contains("no room")))
                faults << e.Description;
        } catch (const std::exception& e) {
            faults << QString::fromUtf8(e.what());
        }
        if (!faults.isEmpty()) {
            ++failed;
            if (const QString dump = qEnvironmentVariable("GC_PAGE_DUMP"); !dump.isEmpty()) {
                QFile out(QStringLiteral("%1/made%2.rpt").arg(dump).arg(n));
                if (out.open(QIODevice::WriteOnly))
                    out.write(text.toUtf8());
                QFile::remove(QStringLiteral("%1/made%2.pdf").arg(dump).arg(n));
                QFile::copy(dir.path("made.pdf"), QStringLiteral("%1/made%2.pdf").arg(dump).arg(n));
            }
        }
        EXPECT_EQ(faults.join('\n').toStdString(), "");
    }
}

} // namespace

// Made bodies of paragraphs, lists and table rows of random heights, some taller than a page; tables two
// and three deep in columns as narrow as their words, cells over two columns or two rows, lists and
// pictures in cells; a table right after a table and paragraphs after them; headings over tables, over
// tables without rows and over a table whose one row is taller than a page; pictures taller or wider than
// a page and tables wider than one; rich text of mixed sizes; page headers of none to forty lines; on A4,
// A5 and Letter, upright and across: the PDF shows every word of the body once, in order, within the
// body's part of its page, on the pages the layouts that draw the body hold, and no line of words stands
// across a page's foot in those layouts. Only a page header that
// leaves the body no room refuses the report, saying so.
TEST(MadeBodies, PrintEveryWordOnceInOrderOnTheirLayoutsPages) {
    printMadeBodies(firstBody(), bodyCount(100));
}

// The made bodies that long runs found at fault once, each for a shape the random bodies of the suite's count
// do not reach: a line of a cell taller than its room, a line left across a foot after a table (inside a
// cell, over rows, under white space), a picture's line under repeated titles, a table last in its cell moved
// alone onto a page of its own.
TEST(MadeBodies, TheBodiesLongRunsFoundAtFaultPrintSoundly) {
    for (const int n : {1493, 2432, 3528, 3805, 4288, 4989, 6602, 6639, 7026})
        printMadeBodies(n, 1);
}
