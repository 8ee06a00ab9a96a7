// The pages' cutting foresees where the layout puts what it moves: made bodies of every kind of block held
// against the layout once the moves are made, and against the words their PDF shows.
#include "PageWords.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Headings.h"
#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

// The bodies a run makes: a hundred, or as many as GC_PAGE_BODIES says, from the first or from the one
// GC_PAGE_BODY_FIRST names (to make again a body that a long run found at fault).
int bodyCount() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_PAGE_BODIES", &ok);
    return ok && n > 0 ? n : 100;
}
int firstBody() {
    return std::max(0, qEnvironmentVariableIntValue("GC_PAGE_BODY_FIRST"));
}

// Where a word of a made body stands in it: the top-level block or table, the table's row and column,
// and the row and column of a table inside that cell. Words of one place follow each other in the text;
// the places of one level stand one below the other (blocks and tables, a table's rows).
struct Place {
    int item = 0, row = -1, column = -1, inner = -1;
};

// A made body: paragraphs and tables of every kind the pages' cutting meets, each word its own and
// numbered in the order of the text.
struct MadeBody {
    QString paper;
    QString html;
    std::vector<Place> places; // of each word, by its number
    std::set<int> titles;      // the words of title rows, repeated on each page their table runs onto
};

class Maker {
  public:
    explicit Maker(unsigned seed) : random_(seed) {}

    MadeBody make() {
        static const char* papers[] = {"A4", "A5", "Letter"};
        MadeBody b;
        body_ = &b;
        b.paper = QStringLiteral("%1 %2").arg(papers[pick(0, 2)], chance(0.3) ? "landscape" : "portrait");
        b.html = QStringLiteral("<html><body>\n");
        const int items = pick(3, 8);
        bool tableLast = false;
        for (int i = 0; i < items; ++i) {
            at_ = Place{++item_};
            const int kind = pick(0, 9);
            if (kind <= 3) {
                b.html += paragraph();
                tableLast = false;
            } else if (kind == 4) {
                b.html += QStringLiteral("<h%1>%2</h%1>\n").arg(pick(2, 3)).arg(word());
                if (chance(0.6)) {
                    at_ = Place{++item_};
                    b.html += table();
                    tableLast = true;
                }
            } else {
                // A table right after a table, or after a paragraph.
                if (!tableLast && chance(0.3)) {
                    b.html += paragraph();
                    at_ = Place{++item_};
                }
                b.html += table();
                tableLast = true;
            }
        }
        if (chance(0.5)) {
            at_ = Place{++item_};
            b.html += paragraph();
        }
        b.html += QStringLiteral("</body></html>\n");
        return b;
    }

  private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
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
    QString paragraph() {
        const QString style = chance(0.3) ? QStringLiteral(" style=\"margin-top:%1px; margin-bottom:%2px\"")
                                                .arg(pick(0, 14))
                                                .arg(pick(0, 14))
                                          : QString();
        return QStringLiteral("<p%1>%2</p>\n").arg(style, richText(textLength()));
    }
    // A cell's text; a table of its own holds columns as narrow as its words at most, so that no word of
    // it is broken.
    QString cell(bool title, int columns) {
        if (title)
            return words(pick(1, 4));
        const int r = pick(0, 99);
        if (r < 10) { // a small table of its own
            QString inner = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"%1\">")
                                .arg(pick(0, 3));
            const QString before = words(pick(0, 3));
            const Place cell = at_;
            for (int row = pick(1, 4), r = 0; r < row; ++r) {
                inner += QStringLiteral("<tr>");
                for (int c = columns <= 2 ? pick(1, 2) : 1; c > 0; --c) {
                    at_.inner = r * 10 + c;
                    inner += QStringLiteral("<td>%1</td>").arg(words(pick(1, 6)));
                }
                inner += QStringLiteral("</tr>");
            }
            at_ = cell;
            at_.inner = 99; // after the inner table: below it
            const QString after = words(pick(0, 3));
            at_ = cell;
            return before + inner + QStringLiteral("</table>") + after;
        }
        if (r < 22) { // paragraphs of their own
            QString ps;
            for (int p = pick(2, 4); p > 0; --p)
                ps += QStringLiteral("<p>%1</p>").arg(richText(pick(1, 40)));
            return ps;
        }
        if (r < 23)
            return richText(pick(500, 1100)); // taller than a page, once in a table or two
        if (r < 29)
            return QString(); // an empty cell
        return richText(pick(1, 25));
    }
    QString table() {
        const int columns = pick(1, 4);
        const int titles = pick(0, 2);
        QString t = QStringLiteral("<table width=\"100%\" border=\"%1\" cellspacing=\"%2\" cellpadding=\"%3\">\n")
                        .arg(pick(0, 1))
                        .arg(pick(0, 3))
                        .arg(pick(2, 5)); // no padding lets the words of two cells touch, read as one
        if (titles > 0) {
            t += QStringLiteral("<thead>");
            for (int r = 0; r < titles; ++r) {
                t += QStringLiteral("<tr>");
                for (int c = 0; c < columns; ++c) {
                    at_.row = r;
                    at_.column = c;
                    const int first = static_cast<int>(body_->places.size());
                    t += QStringLiteral("<th>%1</th>").arg(cell(true, columns));
                    for (int w = first; w < static_cast<int>(body_->places.size()); ++w)
                        body_->titles.insert(w);
                }
                t += QStringLiteral("</tr>");
            }
            t += QStringLiteral("</thead>\n");
        }
        for (int rows = pick(1, 20), r = 0; r < rows; ++r) {
            t += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c) {
                at_.row = titles + r;
                at_.column = c;
                t += QStringLiteral("<td>%1</td>").arg(cell(false, columns));
            }
            t += QStringLiteral("</tr>\n");
        }
        return t + QStringLiteral("</table>\n");
    }

    std::mt19937 random_;
    MadeBody* body_ = nullptr;
    int item_ = 0;
    Place at_;
};

// What the pass foresaw that the layout does not do, once the moves it found are made on a document laid
// out afresh: a block of the body's top level or a table's row standing elsewhere, a row ending on another
// page, another page count.
QStringList foreseenFaults(const QString& html, const QSizeF& pageSize) {
    QStringList faults;
    const auto seen = report::htmlDocument(html, pageSize);
    const report::KeptPages kept(*seen);

    QTextDocument laid;
    laid.setUndoRedoEnabled(false);
    laid.setDefaultFont(report::layout::reportFont());
    laid.setDocumentMargin(0);
    laid.setPageSize(pageSize);
    laid.setHtml(html);
    report::makeMoves(laid, kept.Moves());
    laid.documentLayout()->setPaintDevice(report::layout::device());
    QAbstractTextDocumentLayout& layout = *laid.documentLayout();
    if (laid.pageCount() != kept.PageCount())
        faults << QStringLiteral("%1 pages foreseen, %2 laid out").arg(kept.PageCount()).arg(laid.pageCount());

    const double step = report::layout::pageStep(pageSize.height());
    const double tiny = 1.0 / 64;
    auto page = [&](double y) { return static_cast<int>(std::floor(y / step)); };
    // A block without text draws nothing: where the document's last one stands counts for the pages alone.
    for (auto it = laid.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            continue;
        const QTextBlock b = it.currentBlock();
        const double foreseen = kept.BlockTop(seen->findBlockByNumber(b.blockNumber()));
        const double top = layout.blockBoundingRect(b).top();
        if (std::abs(foreseen - top) > tiny && !b.text().isEmpty()) {
            faults << QStringLiteral("block %1 '%2': foreseen at %3, laid out at %4")
                          .arg(b.blockNumber())
                          .arg(b.text().left(12))
                          .arg(foreseen)
                          .arg(top);
        }
    }
    const auto seenTables = report::layout::tablesOf(*seen);
    const auto laidTables = report::layout::tablesOf(laid);
    if (seenTables.size() != laidTables.size())
        return faults << QStringLiteral("the tables differ");
    for (std::size_t t = 0; t < laidTables.size(); ++t) {
        QTextTable& a = *seenTables[t];
        QTextTable& b = *laidTables[t];
        for (int r = 0; r < b.rows(); ++r) {
            const auto foreseen = kept.RowTop(a, r);
            const auto top = report::layout::rowTop(b, layout, r);
            if (foreseen.has_value() != top.has_value() || (top && std::abs(*foreseen - *top) > tiny))
                faults << QStringLiteral("table %1 row %2: foreseen at %3, laid out at %4")
                              .arg(t)
                              .arg(r)
                              .arg(foreseen ? *foreseen : -1)
                              .arg(top ? *top : -1);
            const double bottom = report::layout::rowBottom(b, layout, r);
            if (page(kept.RowBottom(a, r) - tiny) != page(bottom - tiny))
                faults << QStringLiteral("table %1 row %2: foreseen to end at %3, ends at %4")
                              .arg(t)
                              .arg(r)
                              .arg(kept.RowBottom(a, r))
                              .arg(bottom);
        }
    }
    return faults;
}

// What is wrong with the words a made body's PDF shows, one line a fault: a word lost, drawn twice (but
// for the titles a table repeats), under the page heading or below the body's end; a word on a line above
// the word before it in the text; a block, table or row of a table drawn above the one before it.
QStringList printedFaults(const report::Document& doc, const QString& pdf, const MadeBody& made) {
    QStringList faults;
    const auto pages = reporttest::placedWords(pdf, doc.PageLayout());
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
    static const QRegularExpression bodyWord(QStringLiteral("^w(\\d{5})$"));
    static const QRegularExpression wordBegun(QStringLiteral("^w\\d{0,4}$")), digits(QStringLiteral("^\\d+$"));
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (std::size_t i = 0; i < pages[p].size(); ++i) {
            // A column narrower than a word breaks it over lines of its cell, with or without moves: its
            // pieces follow each other in the page's text.
            reporttest::PlacedWord w = pages[p][i];
            if (wordBegun.match(w.text).hasMatch())
                while (w.text.size() < 6 && i + 1 < pages[p].size() && digits.match(pages[p][i + 1].text).hasMatch()) {
                    w.text += pages[p][++i].text;
                    w.box = w.box.united(pages[p][i].box);
                }
            const auto m = bodyWord.match(w.text);
            if (!m.hasMatch())
                continue;
            const int n = m.captured(1).toInt();
            if (w.box.top() < headingRule || w.box.center().y() > bodyEnd)
                faults << QStringLiteral("page %1: '%2' at %3 outside the body (%4 to %5)")
                              .arg(p + 1)
                              .arg(w.text)
                              .arg(w.box.top())
                              .arg(bodyTop)
                              .arg(bodyEnd);
            if (n < static_cast<int>(seen.size()))
                seen[static_cast<std::size_t>(n)].push_back({static_cast<int>(p), w.box});
        }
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
        if (n > 0 && !seen[n - 1].empty()) {
            const Place& before = made.places[n - 1];
            if (before.item == here.item && before.row == here.row && before.column == here.column &&
                before.inner == here.inner) {
                const Seen& b = seen[n - 1].front();
                const Seen& w = seen[n].front();
                if (w.page < b.page || (w.page == b.page && w.box.center().y() < b.box.top()))
                    faults << QStringLiteral("%1 above the word before it").arg(name);
            }
        }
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

} // namespace

// Made bodies of paragraphs and table rows of random heights, some taller than a page, tables inside cells
// and right after tables, headings before tables of none to two title rows, rich text of mixed sizes, on
// A4, A5 and Letter, upright and across: once its moves are made, the body stands where the pass foresaw
// it, and its PDF shows every word of the body once, in order, within the body's part of its page.
TEST(PagesForeseen, MadeBodiesStandWhereThePassForesawThemAndPrintEachWordOnce) {
    reporttest::TemplateDir dir;
    const int first = firstBody(), count = bodyCount();
    int failed = 0;
    for (int n = first; n < first + count && failed < 5; ++n) {
        Maker maker(20261217u + static_cast<unsigned>(n));
        const MadeBody made = maker.make();
        SCOPED_TRACE(QStringLiteral("body %1 (%2)").arg(n).arg(made.paper).toStdString());
        const QString path = dir.write(
            "Made.rpt", QStringLiteral("title: Made\npaper: %1\n---\n%2").arg(made.paper, made.html));
        // Cut into pieces of a few rows as well as of many, as long tables are.
        const std::size_t rows = n % 3 == 0 ? 3 : n % 3 == 1 ? 16 : report::Report::RowsAtATime;
        QStringList faults;
        try {
            const auto doc = report::Report::open(path)->Build(rows);
            faults << foreseenFaults(made.html, doc->Body().pageSize());
            const QString pdf = dir.path("made.pdf");
            if (!doc->WritePdf(pdf)) {
                faults << QStringLiteral("the PDF was not written");
            } else {
                faults << printedFaults(*doc, pdf, made);
            }
        } catch (const std::exception& e) {
            faults << QString::fromUtf8(e.what());
        }
        if (!faults.isEmpty())
            ++failed;
        EXPECT_EQ(faults.join('\n').toStdString(), "");
    }
}
