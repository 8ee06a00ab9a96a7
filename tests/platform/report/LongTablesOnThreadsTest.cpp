// A long table's last rows are laid out on the threads with the rest of its rows: the threads go on to the
// table's end, and the window after them holds only that end with what follows. Whatever stands around the
// table, the pages and every word on them, where it stands, must be those of the same body cut with the
// threads stopping a window short of its end, as they did before.
#include "PageWords.h"
#include "PdfText.h"
#include "RandomBody.h"

#include "platform/report/Document.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

using Body = reporttest::RandomBody;

// Bodies of paragraphs, headings and tables around tables long enough to be measured on the threads: rows
// of one line and of many, rows of empty cells, rows taller than a page, cells over several rows, headings
// right over tables, tables right after tables, page headers that leave little room. `untitledLong`: the
// first long table has no titles (made from the same picks).
class BodyMaker : reporttest::RandomWords {
  public:
    explicit BodyMaker(unsigned seed, bool untitledLong = false)
        : RandomWords(seed), untitledLong_(untitledLong) {}

    Body make() {
        Body b;
        b.paper = paper();
        b.header = header(20);
        static const std::size_t windows[] = {16, 24, 32, 64};
        b.rowsAtATime = windows[pick(0, 3)];
        const int longRows = 512; // and more: its rows reach well past what the threads sample
        const int parts = pick(2, 5);
        bool longOne = false;
        for (int i = 0; i < parts || !longOne; ++i) {
            switch (pick(0, 4)) {
            case 0:
                b.html += QStringLiteral("<p>%1</p>\n").arg(words(pick(1, 60)));
                break;
            case 1:
                b.html += QStringLiteral("<h2>%1</h2>\n").arg(words(pick(1, 4)));
                break;
            case 2:
                b.html += table(pick(1, 30));
                break;
            default: // long enough for the threads, up to a few windows past that
                if (longOne)
                    b.html += table(pick(40, 300));
                else
                    b.html +=
                        table(longRows + pick(0, 3 * static_cast<int>(b.rowsAtATime)), true, untitledLong_);
                longOne = true;
            }
        }
        return b;
    }

  private:
    QString cell() {
        const int kind = pick(0, 999);
        if (kind < 100)
            return {};
        if (kind < 100 + tall_)
            return words(pick(150, 400)); // taller than a page in most columns
        if (kind < 350)
            return words(pick(5, 40));
        return words(pick(1, 3));
    }

    QString table(int rows, bool plain = false, bool untitled = false) {
        const int columns = pick(1, 5);
        QString html = tableTag();
        if (pick(0, 2) > 0) {
            const bool tall = pick(0, 5) == 0; // titles leaving little room under them
            QString titles = QStringLiteral("<thead><tr>");
            for (int c = 0; c < columns; ++c)
                titles += QStringLiteral("<th>%1</th>").arg(words(tall ? pick(10, 40) : pick(1, 2)));
            if (!untitled)
                html += titles + QStringLiteral("</tr></thead>\n");
        }
        tall_ = pick(0, 3) == 0 ? (plain ? 2 : 10) : 0;
        const int spread =
            plain ? pick(0, 1) : pick(0, 3); // how often a row is of another height than one line
        const bool over = pick(0, 3) == 0;   // now and then a cell over two rows
        int covered = 0;                     // rows of the first column a cell above still covers
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            const bool emptyRow = pick(0, 30) == 0;
            for (int c = 0; c < columns; ++c) {
                if (c == 0 && covered > 0) {
                    --covered;
                    continue;
                }
                const QString text = emptyRow ? QString() : pick(0, 3) < spread ? cell() : words(pick(1, 2));
                if (c == 0 && over && r + 1 < rows && pick(0, 25) == 0) {
                    html += QStringLiteral("<td rowspan=\"2\">%1</td>").arg(text);
                    covered = 1;
                } else {
                    html += QStringLiteral("<td>%1</td>").arg(text);
                }
            }
            html += QStringLiteral("</tr>\n");
        }
        return html + QStringLiteral("</table>\n");
    }

    int tall_ = 0; // in a thousand cells
    bool untitledLong_ = false;
};

QString writeTemplate(reporttest::TemplateDir& dir, const Body& body, const QString& name) {
    return reporttest::writeBody(dir, body, name, QStringLiteral("Long"));
}

// The pages as a reader finds them: each page's words with their places, read from the PDF.
struct Drawn {
    int pages = 0;
    std::vector<int> firstPages; // of its pieces
    std::vector<reporttest::PageOfWords> words;
    bool refused = false;
};

Drawn drawnOf(const report::Document& doc, const QString& pdf) {
    Drawn d;
    d.pages = doc.PageCount();
    for (int i = 0; i < doc.Pieces().PieceCount(); ++i)
        d.firstPages.push_back(doc.Pieces().PieceFirstPage(i));
    EXPECT_TRUE(doc.WritePdf(pdf));
    d.words = reporttest::placedWords(pdf, doc.PageLayout());
    return d;
}

Drawn cutAndDraw(reporttest::TemplateDir& dir, const Body& body, bool onThreads, bool endedShort = true,
                 bool sparing = true) {
    report::setLongTablesOnThreads(onThreads);
    report::setWindowsShortInLongTables(endedShort);
    report::setSparingTableLayouts(sparing);
    Drawn d;
    try {
        const auto doc = report::Report::open(writeTemplate(dir, body, QStringLiteral("Long.rpt")))
                             ->Build(body.rowsAtATime);
        d = drawnOf(*doc, dir.path(QStringLiteral("long.pdf")));
    } catch (...) {
        d.refused = true;
    }
    report::setLongTablesOnThreads(true);
    report::setWindowsShortInLongTables(true);
    report::setSparingTableLayouts(true);
    return d;
}

// A body made from its number, as a failure names it.
std::string bodyTrace(int i, const Body& body) {
    return QStringLiteral("body %1 (%2, %3 rows at a time)")
        .arg(i)
        .arg(body.paper)
        .arg(body.rowsAtATime)
        .toStdString();
}

// The same pages, each with the same words, each within `within` pixels of its place. A word a fraction of
// a pixel higher may be read on another line, so each word is matched to one of the same text near its place.
// How many random bodies each property test makes: GC_LONG_BODIES, for a long run, or 6.
int bodiesToMake() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_LONG_BODIES", &ok);
    return ok && n > 0 ? n : 6;
}

void expectSame(const Drawn& got, const Drawn& expected, double within = 1) {
    ASSERT_EQ(got.refused, expected.refused);
    EXPECT_EQ(got.pages, expected.pages);
    ASSERT_EQ(got.words.size(), expected.words.size());
    for (std::size_t p = 0; p < expected.words.size(); ++p) {
        const reporttest::PageOfWords& a = got.words[p];
        const reporttest::PageOfWords& b = expected.words[p];
        ASSERT_EQ(a.size(), b.size()) << "page " << p + 1;
        std::vector<bool> matched(a.size(), false);
        for (const reporttest::PlacedWord& w : b) {
            const auto near = [&](const reporttest::PlacedWord& x) {
                return x.text == w.text && std::abs(x.box.top() - w.box.top()) < within &&
                       std::abs(x.box.left() - w.box.left()) < within;
            };
            std::size_t i = 0;
            while (i < a.size() && (matched[i] || !near(a[i])))
                ++i;
            ASSERT_LT(i, a.size()) << "page " << p + 1 << ": " << w.text.toStdString() << " at "
                                   << w.box.left() << ", " << w.box.top() << " is not drawn there";
            matched[i] = true;
        }
    }
}

// Bodies made from their seeds, each cut with the long tables' last rows on the threads and as before: the
// same pages, each with the same words, each within a pixel of its place (a page laid out from another start
// may stand a fraction of a pixel off). GC_LONG_BODIES sets how many.
TEST(LongTablesOnThreads, TheSamePagesAndWordsAsWithTheWindowsReachingFurther) {
    const int count = bodiesToMake();
    reporttest::TemplateDir dir;
    int otherwiseCut = 0;
    for (int i = 0; i < count; ++i) {
        const Body body = BodyMaker(5501u + static_cast<unsigned>(i)).make();
        SCOPED_TRACE(bodyTrace(i, body));
        const Drawn before = cutAndDraw(dir, body, false);
        const Drawn now = cutAndDraw(dir, body, true);
        expectSame(now, before);
        if (!before.refused) {
            EXPECT_GE(before.pages, 10);
            otherwiseCut += now.firstPages != before.firstPages;
        }
    }
    // The long tables were cut otherwise, so the comparison above weighs the threads' last rows.
    EXPECT_GT(otherwiseCut, 0);
}

// Bodies around a long table (every other one with no titles), each cut with the window that reaches into it
// ended a quarter of a window's rows in, the threads taking the table on from there, and with that window
// reaching its whole rows: the same pages, each with the same words, each within a pixel of its place.
// GC_LONG_BODIES sets how many.
TEST(LongTablesOnThreads, TheSamePagesAndWordsWithTheWindowEndedShortInTheTable) {
    const int count = bodiesToMake();
    reporttest::TemplateDir dir;
    int otherwiseCut = 0;
    for (int i = 0; i < count; ++i) {
        Body body = BodyMaker(7301u + static_cast<unsigned>(i), i % 2 == 1).make();
        // Windows long enough that a quarter of one reaches past a page of the table.
        static const std::size_t windows[] = {64, 128, 256};
        body.rowsAtATime = windows[i % 3];
        SCOPED_TRACE(bodyTrace(i, body));
        const Drawn reaching = cutAndDraw(dir, body, true, false);
        const Drawn now = cutAndDraw(dir, body, true, true);
        expectSame(now, reaching);
        otherwiseCut += now.firstPages != reaching.firstPages;
    }
    // Windows were ended short, so the comparison above weighs them.
    EXPECT_GT(otherwiseCut, 0);
}

// Bodies around long tables (every other one with no titles, windows of 16 to 256 rows), each cut with the
// threads laying out fewer pieces of the table (its rows learnt from a short sample, waves that grow while
// their foresight holds, a piece that showed no page's end not laid out again, a piece that held its move
// read once) and as before: the same pages, each with the same words, each within a pixel of its place.
// GC_LONG_BODIES sets how many.
TEST(LongTablesOnThreads, TheSamePagesAndWordsWithFewerPiecesLaidOut) {
    const int count = bodiesToMake();
    reporttest::TemplateDir dir;
    for (int i = 0; i < count; ++i) {
        Body body = BodyMaker(8701u + static_cast<unsigned>(i), i % 2 == 1).make();
        static const std::size_t windows[] = {16, 64, 256};
        body.rowsAtATime = windows[i % 3];
        SCOPED_TRACE(bodyTrace(i, body));
        const Drawn wide = cutAndDraw(dir, body, true, true, false);
        const Drawn now = cutAndDraw(dir, body, true, true, true);
        expectSame(now, wide);
    }
}

// Two reports cut at once on two threads: each has its own pages and words, those it has cut alone.
void expectCutAtOnceAsAlone(const Body (&bodies)[2]) {
    reporttest::TemplateDir dir;
    std::shared_ptr<report::Report> reports[2];
    Drawn alone[2];
    for (int i = 0; i < 2; ++i) {
        reports[i] = report::Report::open(writeTemplate(dir, bodies[i], QStringLiteral("Long%1.rpt").arg(i)));
        alone[i] = drawnOf(*reports[i]->Build(bodies[i].rowsAtATime),
                           dir.path(QStringLiteral("alone%1.pdf").arg(i)));
        ASSERT_GE(alone[i].pages, 10);
    }
    std::unique_ptr<report::Document> together[2];
    std::unique_ptr<QThread> threads[2];
    QThread* here = QThread::currentThread();
    for (int i = 0; i < 2; ++i)
        threads[i].reset(QThread::create([&, i] {
            together[i] = reports[i]->Build(bodies[i].rowsAtATime);
            together[i]->MoveToThread(here); // drawn here, as the viewer draws what a thread laid out
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        ASSERT_TRUE(t->wait(300000));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(together[i]);
        expectSame(drawnOf(*together[i], dir.path(QStringLiteral("together%1.pdf").arg(i))), alone[i], 0.001);
    }
}

// Two reports of this shape cut at once.
TEST(LongTablesOnThreads, TwoReportsCutAtOnceKeepTheirOwnPages) {
    const Body bodies[] = {BodyMaker(9101u).make(), BodyMaker(9102u).make()};
    expectCutAtOnceAsAlone(bodies);
}

// Long tables unlike the random ones: rows of much different heights, rows holding pictures, long tables
// back to back, one right after a heading at a page's top, under a long page header on A5 across, of 511,
// 512 and 513 rows, titles of several rows, cells over both columns now and then, a narrow table at the
// right with borders collapsed, first rows taller than a page, lines set closer than their font's height
// (a row's last line reaching below the next row's top), cells of floated pictures, rules, spaces, words
// longer than their column, right-to-left text and odd margins.
class ShapedBody {
  public:
    QString words(int count) {
        QString s;
        for (int i = 0; i < count; ++i)
            s += QStringLiteral("w%1 ").arg(++word_, 5, 10, QLatin1Char('0'));
        return s;
    }
    // A table of `rows` rows of `columns` columns, `titles` title rows; `cell(r, c)` the text of a cell.
    QString table(int rows, int columns, int titles, const std::function<QString(int, int)>& cell,
                  const QString& tag = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"1\" "
                                                      "cellpadding=\"2\">")) {
        QString html = tag + QLatin1Char('\n');
        if (titles > 0) {
            html += QStringLiteral("<thead>");
            for (int t = 0; t < titles; ++t) {
                html += QStringLiteral("<tr>");
                for (int c = 0; c < columns; ++c)
                    html += QStringLiteral("<th>%1</th>").arg(words(t == 0 ? 3 : 1));
                html += QStringLiteral("</tr>");
            }
            html += QStringLiteral("</thead>\n");
        }
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < columns; ++c)
                html += QStringLiteral("<td>%1</td>").arg(cell(r, c));
            html += QStringLiteral("</tr>\n");
        }
        return html + QStringLiteral("</table>\n");
    }

  private:
    int word_ = 0;
};

// Each shaped body cut with the window that reaches into its long table ended short and the threads laying
// out fewer of its pieces, and with the window reaching its whole rows and every piece laid out, at windows of
// 64 and 128 rows: the same pages, each with the same words, each within a pixel of its
// place; and two of them cut at once on two threads keep their own pages.
TEST(LongTablesOnThreads, ShapedBodiesTheSameWithTheWindowEndedShort) {
    struct Case {
        const char* what;
        const char* paper;
        int headerLines;
        std::function<QString(ShapedBody&)> html;
    };
    const auto plain = [](ShapedBody& s) { return [&s](int, int) { return s.words(1); }; };
    // A table of `rows` rows of a word in each of two columns, under a paragraph.
    const auto rowsOfOneLine = [plain](int rows) {
        return [plain, rows](ShapedBody& s) {
            return QStringLiteral("<p>%1</p>\n").arg(s.words(5)) + s.table(rows, 2, 1, plain(s));
        };
    };
    const Case cases[] = {
        {"rows of much different heights", "A4", 2,
         [](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(30)) + s.table(600, 3, 1, [&s](int r, int c) {
                 return c == 1 && r % 7 == 3 ? s.words(r % 3 == 0 ? 300 : 40) : s.words(1);
             });
         }},
        {"rows holding pictures", "A4", 2,
         [](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(30)) + s.table(560, 2, 1, [&s](int r, int c) {
                 return c == 1 && r % 9 == 4 ? QStringLiteral("%1<img src=\"%2\" width=\"%3\" height=\"%4\">")
                                                   .arg(s.words(1), reporttest::picture())
                                                   .arg(40 + r % 200)
                                                   .arg(r % 27 == 4 ? 1400 : 20 + r % 90)
                                             : s.words(1);
             });
         }},
        {"long tables back to back", "A4", 0,
         [plain](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(10)) + s.table(520, 2, 1, plain(s)) +
                    s.table(530, 3, 0, plain(s)) + s.table(515, 1, 1, plain(s));
         }},
        {"a long table right after a heading at a page's top", "Letter", 1,
         [plain](ShapedBody& s) {
             QString html;
             for (int i = 0; i < 44; ++i)
                 html += QStringLiteral("<p style=\"margin: 0\">%1</p>\n").arg(s.words(1));
             return html +
                    QStringLiteral("<h2 style=\"page-break-before: always\">%1</h2>\n").arg(s.words(2)) +
                    s.table(530, 4, 1, plain(s));
         }},
        {"A5 across under a long page header", "A5 landscape", 20,
         [plain](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(5)) + s.table(540, 3, 1, plain(s));
         }},
        {"511 rows", "A4", 0, rowsOfOneLine(511)},
        {"512 rows", "A4", 0, rowsOfOneLine(512)},
        {"513 rows", "A4", 0, rowsOfOneLine(513)},
        {"titles of three rows", "A4", 3,
         [plain](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(5)) + s.table(530, 3, 3, plain(s));
         }},
        {"rows of a cell over both columns now and then", "A4", 1,
         [](ShapedBody& s) {
             QString html =
                 QStringLiteral("<p>%1</p>\n").arg(s.words(20)) +
                 QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"1\">\n");
             for (int r = 0; r < 560; ++r)
                 html +=
                     r % 11 == 5
                         ? QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>\n")
                               .arg(s.words(r % 4 == 1 ? 60 : 2))
                         : QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(s.words(1), s.words(1));
             return html + QStringLiteral("</table>\n");
         }},
        {"a narrow table at the right, borders collapsed, rows of empty lines", "Letter landscape", 4,
         [](ShapedBody& s) {
             return QStringLiteral("<h3>%1</h3>\n").arg(s.words(3)) +
                    s.table(
                        540, 3, 1,
                        [&s](int r, int c) {
                            return c == 2 && r % 13 == 7 ? QStringLiteral("<br/><br/><br/>%1").arg(s.words(1))
                                                         : s.words(1);
                        },
                        QStringLiteral("<table width=\"45%\" align=\"right\" border=\"2\" cellspacing=\"0\" "
                                       "cellpadding=\"9\" style=\"border-collapse: collapse\">"));
         }},
        {"lines of a large font set closer than its height, reaching below the next row's top",
         "A5 landscape", 3,
         [](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(2)) + s.table(560, 3, 1, [&s](int r, int c) {
                 return c == 1 && r % 3 != 0
                            ? QStringLiteral("<p style=\"-qt-line-height-type: fixed; line-height: 1px; "
                                             "font-size: 30pt\">%1</p>")
                                  .arg(s.words(r % 3 + 1))
                            : s.words(r % 5 == 0 ? 11 : 1);
             });
         }},
        {"floated pictures, rules, spaces, long words, right-to-left text and odd margins in cells",
         "A5 landscape", 6,
         [](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(5)) +
                    s.table(
                        530, 3, 1,
                        [&s](int r, int c) {
                            switch ((r * 3 + c) % 23) {
                            case 1:
                                return QStringLiteral("<img src=\"%1\" width=\"30\" height=\"%2\" %3>%4")
                                    .arg(reporttest::picture())
                                    .arg(20 + r % 120)
                                    .arg(r % 2 ? "style=\"float: right\"" : "align=\"right\"")
                                    .arg(s.words(2));
                            case 4:
                                return s.words(1) + QStringLiteral("<hr/>") + s.words(1);
                            case 11:
                                return r % 2 ? QStringLiteral("&nbsp;") : QStringLiteral("   ");
                            case 15:
                                return s.words(1) + QString(60 + r % 40, QLatin1Char('x'));
                            case 19:
                                return QStringLiteral("<p dir=\"rtl\">%1</p>").arg(s.words(3));
                            case 21:
                                return QStringLiteral("<p style=\"margin-bottom: -30px\">%1</p><p "
                                                      "style=\"margin-top: 200px\">%2</p>")
                                    .arg(s.words(1), s.words(1));
                            default:
                                return s.words(1);
                            }
                        },
                        QStringLiteral(
                            "<table width=\"60%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
         }},
        {"first rows taller than a page", "A4", 0,
         [](ShapedBody& s) {
             return QStringLiteral("<p>%1</p>\n").arg(s.words(5)) +
                    s.table(540, 2, 1, [&s](int r, int) { return s.words(r < 3 ? 700 : 1); });
         }},
    };
    const auto bodyOf = [](const Case& c, std::size_t window) {
        ShapedBody shaped;
        QString header;
        for (int l = 0; l < c.headerLines; ++l)
            header += QStringLiteral("Header line %1<br/>").arg(l);
        return Body{QLatin1String(c.paper), header, c.html(shaped), window};
    };
    reporttest::TemplateDir dir;
    int otherwiseCut = 0;
    for (const Case& c : cases)
        for (const std::size_t window : {std::size_t{64}, std::size_t{128}}) {
            const Body body = bodyOf(c, window);
            SCOPED_TRACE(
                QStringLiteral("%1, %2 rows at a time").arg(QLatin1String(c.what)).arg(window).toStdString());
            // Reaching its whole rows, the threads laying out every piece of the table as they did.
            const Drawn reaching = cutAndDraw(dir, body, true, false, false);
            const Drawn now = cutAndDraw(dir, body, true, true, true);
            expectSame(now, reaching);
            otherwiseCut += now.firstPages != reaching.firstPages;
        }
    // Windows were ended short, so the comparison above weighs them.
    EXPECT_GT(otherwiseCut, 0);
    // Two of them cut at once on two threads, each as it is cut alone.
    const Body two[] = {bodyOf(cases[0], 64), bodyOf(cases[4], 128)};
    expectCutAtOnceAsAlone(two);
}

} // namespace
