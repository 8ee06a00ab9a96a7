// Bodies of paragraphs alone, made at random in every shape the fonts and margins can take, have their moves
// foreseen before their one layout: made so, the layout stands exactly as the layout kept whole after the
// fact does wherever the foresight says it held, and the printed report shows the same words on the same
// pages as the body kept whole without any foresight, drawn alone or beside another report on another thread.
#include "PageWords.h"
#include "ParagraphStand.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Headings.h"
#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <tuple>

namespace {

// The bodies a run makes: the suite's count, or GC_PARAGRAPH_BODIES, from GC_PARAGRAPH_BODY_FIRST on (to
// make again a body a long run found at fault).
int bodyCount(int suite) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("GC_PARAGRAPH_BODIES", &ok);
    return ok && n > 0 ? n : suite;
}
int firstBody() {
    return std::max(0, qEnvironmentVariableIntValue("GC_PARAGRAPH_BODY_FIRST"));
}

QPageLayout pageLayoutOf(const QString& paper) {
    return QPageLayout(QPageSize(paper.startsWith("A4")   ? QPageSize::A4
                                 : paper.startsWith("A5") ? QPageSize::A5
                                                          : QPageSize::Letter),
                       paper.endsWith("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

// A made body: its paper and page header, paragraphs of numbered words ("w00012") among other text, and
// how many words it numbers.
struct ParagraphBody {
    QString paper;
    QString header; // the page header's HTML; empty for the report's title
    QString html;
    int words = 0;
};

// The body's part of a page of its paper under its header, as the report lays it out.
QSizeF bodyPageOf(const ParagraphBody& b) {
    const QPageLayout layout = pageLayoutOf(b.paper);
    const auto header =
        report::htmlDocument(b.header.isEmpty() ? QStringLiteral("<b>Paragraphs</b>") : b.header,
                             QSizeF(report::Document::ContentSize(layout).width(), -1));
    return report::Document::BodyPageSize(layout, *header);
}

class ParagraphMaker {
  public:
    // `legible`: no text under 2pt, whose lines stand closer than a reader of the PDF tells apart (it drops
    // the glyphs of one where they meet another's).
    explicit ParagraphMaker(unsigned seed, bool legible = false) : random_(seed), legible_(legible) {}

    ParagraphBody make() {
        static const char* papers[] = {"A4", "A5", "Letter"};
        ParagraphBody b;
        body_ = &b;
        b.paper = QStringLiteral("%1 %2").arg(papers[pick(0, 2)], chance(0.35) ? "landscape" : "portrait");
        // A page header of none to forty lines: some leave the body little room.
        if (chance(0.5)) {
            const int lines = chance(0.7) ? pick(0, 6) : pick(7, 40);
            b.header = QStringLiteral("<b>HEADER</b>");
            for (int l = 1; l <= lines; ++l)
                b.header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
        }
        width_ = bodyPageOf(b).width();
        // Most bodies hold only what the foresight reads from the fonts and margins; the others, now and
        // then, a line height of its own, other scripts, a tab, a line near the page's width or two sizes.
        odd_ = chance(0.6) ? 0 : chance(0.5) ? 0.02 : 0.15;
        // Paragraphs one a line, or run together: the blank after the last one is text of the body's
        // font, in a paragraph of its own font.
        const QString between = chance(0.5) ? QStringLiteral("\n") : QString();
        b.html = QStringLiteral("<html><body>") + between;
        for (int p = chance(0.2) ? pick(1, 4) : pick(5, 40); p > 0; --p)
            b.html += paragraph() + between;
        b.html += QStringLiteral("</body></html>") + between;
        return b;
    }

  private:
    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    template <typename T, std::size_t N> const T& oneOf(const T (&items)[N]) {
        return items[pick(0, static_cast<int>(N) - 1)];
    }
    QString word() { return QStringLiteral("w%1").arg(body_->words++, 5, 10, QChar('0')); }

    // Text between the words that the fonts measure otherwise, or that the layout breaks or shapes in its
    // own way.
    QString other() {
        static const char* texts[] = {
            "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", // Arabic
            "\u6F22\u5B57\u306E\u30C6\u30B9\u30C8\u4E2D\u6587",                          // CJK
            "e\u0301t\u00E9 a\u0308n\u0303o\u0327",                                      // combining marks
            "&#9;",                                                                      // a tab
            "&lt;&amp;&gt;",
        };
        return QString::fromUtf8(oneOf(texts));
    }

    // A line of words as wide as `fraction` of the paragraph's room for a line, by the advances of its
    // characters in its font (one word at least), some joined by non-breaking spaces, now and then with
    // other text among them.
    QString line(const QFont& font, double room, double fraction) {
        const QFontMetricsF metrics(font, report::layout::device());
        const auto advance = [&](const QString& text) {
            double sum = 0;
            for (const QChar c : text)
                sum += metrics.horizontalAdvance(c);
            return sum;
        };
        QString out, among;
        if (chance(odd_))
            among = QLatin1Char(' ') + other();
        else if (chance(0.03))
            among = QString::fromUtf8(" caf\u00E9 na\u00EFve \u00C5ngstr\u00F6m &lt;&amp;&gt;");
        double width =
            advance(QString(among).replace(QStringLiteral("&lt;&amp;&gt;"), QStringLiteral("<&>")));
        while (true) {
            const QString w = word();
            const double more = advance((out.isEmpty() ? QString() : QStringLiteral(" ")) + w);
            if (!out.isEmpty() && (width + more > fraction * room || out.size() > 4000)) {
                --body_->words;
                break;
            }
            if (!out.isEmpty())
                out += chance(0.15) ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
            out += w;
            width += more;
        }
        return out + among;
    }

    QString paragraph() {
        // Nimbus Roman's lines step by other than their height: only odd bodies have it.
        static const char* families[] = {"DejaVu Sans", "DejaVu Serif",        "Liberation Mono",
                                         "URW Gothic",  "Droid Sans Fallback", "Liberation Serif",
                                         "Nimbus Roman"};
        // A size of none the layout reads as a size of its own: only odd bodies have it.
        static const double sizes[] = {0.5, 1,  2,  4,  6,  7,  8,  9,  10, 11,
                                       12,  14, 16, 18, 24, 48, 60, 72, 96, 0};
        QFont font = report::layout::reportFont();
        QStringList style;
        if (chance(0.5)) {
            const QString family = QString::fromLatin1(families[pick(0, odd_ > 0 ? 6 : 5)]);
            style << QStringLiteral("font-family:'%1'").arg(family);
            font.setFamily(family);
        }
        if (chance(0.6)) {
            const double size = sizes[pick(legible_ ? 2 : 0, odd_ > 0 ? 19 : 18)];
            style << QStringLiteral("font-size:%1pt").arg(size);
            if (size > 0)
                font.setPointSizeF(size);
        }
        const auto margin = [&] {
            const int kind = pick(0, 9);
            return kind <= 3 ? -1 : kind <= 5 ? 0 : kind <= 8 ? pick(1, 30) : pick(100, 700);
        };
        if (const int top = margin(); top >= 0)
            style << QStringLiteral("margin-top:%1px").arg(top);
        if (const int bottom = margin(); bottom >= 0)
            style << QStringLiteral("margin-bottom:%1px").arg(bottom);
        if (chance(odd_)) {
            static const char* heights[] = {"line-height:%1px; -qt-line-height-type:fixed", "line-height:%1%",
                                            "line-height:%1px; -qt-line-height-type:minimum"};
            const int which = pick(0, 2);
            style << QString::fromLatin1(heights[which]).arg(which == 1 ? pick(50, 250) : pick(4, 60));
        }
        double indent = 0;
        if (chance(0.2)) {
            const int left = pick(0, 120);
            style << QStringLiteral("margin-left:%1px").arg(left);
            indent += left;
        }
        if (chance(0.15)) {
            const int first = pick(-40, 80);
            style << QStringLiteral("text-indent:%1px").arg(first);
            indent += std::abs(first);
        }
        if (chance(0.1)) {
            const int levels = pick(1, 3);
            style << QStringLiteral("-qt-block-indent:%1").arg(levels);
            indent += 40 * levels;
        }
        static const char* aligns[] = {"", "left", "center", "right", "justify"};
        const QString align = QString::fromLatin1(oneOf(aligns));
        QString open = QStringLiteral("<p");
        if (!align.isEmpty())
            open += QStringLiteral(" align=\"%1\"").arg(align);
        if (!style.isEmpty())
            open += QStringLiteral(" style=\"%1\"").arg(style.join(QStringLiteral("; ")));
        open += QLatin1Char('>');

        const int kind = pick(0, 19);
        if (kind == 0)
            return open + (chance(0.5) ? QString() : QStringLiteral("<br/>")) + QStringLiteral("</p>");
        // Lines of words, a line break between: a few, or many.
        const int lines = kind <= 3 ? pick(10, 80) : chance(0.3) ? 1 : pick(2, 6);
        const double room = width_ - indent;
        static const double within[] = {0.5, 0.8, 0.85, 0.88, 0.89, 0.895};
        static const double near[] = {0.9, 0.905, 0.92, 0.97, 0.995, 1.02, 1.3};
        QStringList text;
        for (int l = 0; l < lines; ++l)
            text << line(font, room,
                         chance(odd_) ? oneOf(near)
                         : chance(odd_ > 0 ? 0.15 : 0.03)
                             ? oneOf(within)
                             : std::uniform_real_distribution<double>(0.05, 0.6)(random_));
        // A word of another size in a few paragraphs.
        if (chance(odd_ / 3))
            text.back() +=
                QStringLiteral(" <span style=\"font-size:%1pt\">%2</span>").arg(pick(5, 30)).arg(word());
        return open + text.join(chance(0.9) ? QStringLiteral("<br/>") : QStringLiteral("<br>")) +
               QStringLiteral("</p>");
    }

    std::mt19937 random_;
    ParagraphBody* body_ = nullptr;
    double width_ = 0;
    double odd_ = 0;
    bool legible_ = false;
};

constexpr unsigned Seed = 20261218u;

// A document of the body's HTML as the report makes one, at the page size, not yet laid out.
std::unique_ptr<QTextDocument> unlaid(const QString& html, const QSizeF& pageSize) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(report::layout::reportFont());
    doc->setDocumentMargin(0);
    doc->setPageSize(pageSize);
    doc->setHtml(html);
    return doc;
}

using reporttest::layOut;
using reporttest::Stand;
using reporttest::standOf;

std::string described(const Stand& s) {
    std::string out = "pages " + std::to_string(s.pages) + ", moved";
    for (int m : s.moved)
        out.append(1, ' ').append(std::to_string(m));
    return out;
}
// The first paragraph whose lines stand otherwise in the two.
int firstOther(const Stand& a, const Stand& b) {
    const std::size_t n = std::min(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a.lines[i] != b.lines[i])
            return static_cast<int>(i);
    return static_cast<int>(n);
}

// The page size a body is laid out at: its paper's body under its header, or, now and then, a page exactly
// as tall as one of its paragraphs' lines, or a hair less or more (its paragraph then cut or not).
QSizeF pageSizeFor(const ParagraphBody& b, unsigned seed) {
    QSizeF size = bodyPageOf(b);
    std::mt19937 random(seed);
    if (std::uniform_int_distribution<int>(0, 4)(random) > 0 || size.height() <= 0)
        return size;
    auto doc = unlaid(b.html, QSizeF(size.width(), -1));
    layOut(*doc);
    std::vector<double> tall;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (const QTextLayout* text = block.layout(); text && text->lineCount() >= 2) {
            const QTextLine last = text->lineAt(text->lineCount() - 1);
            tall.push_back(last.y() + last.height() - text->lineAt(0).y());
        }
    if (tall.empty())
        return size;
    const double height = tall[std::uniform_int_distribution<std::size_t>(0, tall.size() - 1)(random)];
    static const double hairs[] = {0, 0, -1.0 / 64, 1.0 / 64, -0.5, 0.5};
    return QSizeF(size.width(), height + hairs[std::uniform_int_distribution<int>(0, 5)(random)]);
}

struct Tally {
    int bodies = 0, foreseen = 0, held = 0, takenBack = 0, takenBackNeedlessly = 0, nothingToMove = 0,
        declined = 0, declinedWhereMoved = 0;
};

// Bodies once found at fault, made on every run: a page shorter than the lines of a 48pt paragraph above a
// paragraph that a move takes to the next page (laid out again after the move, the layout placed it
// otherwise than laid out at once with it).
const std::vector<int> onceAtFault{747};

} // namespace

// Made before the layout, the moves foreseen either hold, and the layout then stands line for line, move for
// move and page for page as the same body laid out alone and kept whole after the fact, a pass over it
// finding nothing more to move; or they do not, and taken back the body keeps whole as that one does.
// Fonts of every family and size from none to 96pt, margins of none to more than a page, line heights of
// every kind, indents, alignments, empty paragraphs and paragraphs of many lines, other scripts, tabs,
// non-breaking spaces, lines just within and just past the room a line has, and pages exactly as tall as
// a paragraph, a hair taller or shorter, on every paper under page headers of up to forty lines.
TEST(ForeseenParagraphs, StandAsTheLayoutKeptWholeWhereTheyHold) {
    Tally t;
    int faults = 0;
    std::vector<int> bodies = onceAtFault;
    for (int n = firstBody(); n < firstBody() + bodyCount(300); ++n)
        bodies.push_back(n);
    for (const int n : bodies) {
        if (faults >= 5)
            break;
        const ParagraphBody body = ParagraphMaker(Seed + static_cast<unsigned>(n)).make();
        const QSizeF size = pageSizeFor(body, Seed * 3 + static_cast<unsigned>(n));
        if (size.height() <= 0)
            continue;
        SCOPED_TRACE(QStringLiteral("body %1 (%2, page %3 x %4)")
                         .arg(n)
                         .arg(body.paper)
                         .arg(size.width())
                         .arg(size.height(), 0, 'g', 12)
                         .toStdString());
        ++t.bodies;
        const Stand kept = [&] {
            auto doc = unlaid(body.html, size);
            layOut(*doc);
            report::keepTogether(*doc);
            return standOf(*doc);
        }();

        auto doc = unlaid(body.html, size);
        const report::ParagraphMoves foreseen(*doc);
        report::makeMoves(*doc, foreseen.moves());
        layOut(*doc);
        const bool held = foreseen.held(*doc);
        const Stand laid = standOf(*doc);
        if (foreseen.moves().empty() && !held) { // declined (or foreseen otherwise, and left to the layout)
            ++t.declined;
            t.declinedWhereMoved += !kept.moved.empty();
            continue;
        }
        ++(foreseen.moves().empty() ? t.nothingToMove : t.foreseen);
        bool fault = false;
        if (held) {
            ++t.held;
            const int other = firstOther(laid, kept);
            EXPECT_TRUE(laid == kept) << "held, yet stands otherwise: foreseen " << described(laid)
                                      << ", kept " << described(kept) << ", paragraph " << other << " first";
            EXPECT_EQ(report::keepWhole(*doc, foreseen.moves()).size(), foreseen.moves().size())
                << "a pass over the layout foreseen finds more to move";
            fault = !(laid == kept);
        } else {
            ++t.takenBack;
            t.takenBackNeedlessly += laid == kept;
            report::takeBackMoves(*doc, foreseen.moves());
            report::keepTogether(*doc);
            const Stand again = standOf(*doc);
            EXPECT_TRUE(again == kept)
                << "taken back, then kept whole: " << described(again) << ", kept alone " << described(kept);
            fault = !(again == kept);
        }
        if (fault) {
            ++faults;
            if (const QString dump = qEnvironmentVariable("GC_PAGE_DUMP"); !dump.isEmpty()) {
                QFile out(QStringLiteral("%1/paragraphs%2.html").arg(dump).arg(n));
                if (out.open(QIODevice::WriteOnly))
                    out.write(body.html.toUtf8());
            }
        }
    }
    // What the foresight costs where it does not serve: a body it declines that the layout kept whole moves
    // paragraphs in, and moves foreseen that the layout did not hold (laid out again), some of which stood
    // as kept all the same.
    std::printf("[ paragraphs ] %d bodies: %d with moves foreseen, %d of them held, %d taken back (%d of "
                "them standing as kept); %d foreseen with nothing to move; %d declined, %d of them moved by "
                "the layout kept whole\n",
                t.bodies, t.foreseen, t.held - t.nothingToMove, t.takenBack, t.takenBackNeedlessly,
                t.nothingToMove, t.declined, t.declinedWhereMoved);
    if (t.bodies >= 100) {
        EXPECT_GT(t.held - t.nothingToMove, t.bodies / 10)
            << "the bodies made give the foresight too little to foresee";
    }
}

namespace {

// The numbered words of each page of a PDF the report wrote.
using PagesOfWords = std::vector<std::vector<QString>>;
const QRegularExpression& numbered() {
    static const QRegularExpression w(QStringLiteral("w\\d{5}"));
    return w;
}
PagesOfWords printedWords(const report::Document& doc, const QString& pdf) {
    PagesOfWords pages;
    // In the order drawn, run together: a justified line spreads a word's letters apart, which the reader
    // then takes for words of their own. The page's header and footer number no word; a line of a fixed
    // height less than its font's draws its words above the body's part of the page, on the page all the
    // same.
    for (const reporttest::PageOfWords& page : reporttest::placedWords(pdf, doc.PageLayout(), true)) {
        QString text;
        for (const reporttest::PlacedWord& w : page)
            text += w.text;
        pages.emplace_back();
        for (auto m = numbered().globalMatch(text); m.hasNext();)
            pages.back().push_back(m.next().captured());
        std::sort(pages.back().begin(), pages.back().end());
    }
    return pages;
}
// The numbered words of each page of the body laid out as one document and kept whole from that layout,
// with no move foreseen: a line on the page that holds its middle.
PagesOfWords keptWords(const QTextDocument& whole) {
    const double step = report::layout::pageStep(whole.pageSize().height());
    std::vector<QString> texts(static_cast<std::size_t>(whole.pageCount()));
    for (QTextBlock b = whole.begin(); b.isValid(); b = b.next()) {
        if (!b.isVisible())
            continue;
        const QRectF r = whole.documentLayout()->blockBoundingRect(b);
        for (int j = 0; j < b.layout()->lineCount(); ++j) {
            const QTextLine line = b.layout()->lineAt(j);
            // A line of a fixed height less than its font's may stand above the body's top: on the first
            // page.
            const auto page = static_cast<std::size_t>(
                std::max(0, report::layout::pageOfLine(r.top() + line.y(), line.height(), step)));
            if (page >= texts.size())
                texts.resize(page + 1);
            texts[page] += b.text().mid(line.textStart(), line.textLength()) + QLatin1Char(' ');
        }
    }
    // Run together as the printed words are (a word wider than its line is cut over two lines).
    PagesOfWords pages;
    for (const QString& text : texts) {
        pages.emplace_back();
        for (auto m = numbered().globalMatch(QString(text).remove(QLatin1Char(' '))); m.hasNext();)
            pages.back().push_back(m.next().captured());
        std::sort(pages.back().begin(), pages.back().end());
    }
    return pages;
}
std::string differences(const PagesOfWords& printed, const PagesOfWords& kept) {
    std::string out;
    if (printed.size() != kept.size())
        out += std::to_string(printed.size()) + " pages printed, " + std::to_string(kept.size()) +
               " kept whole; ";
    for (std::size_t p = 0; p < std::min(printed.size(), kept.size()); ++p)
        if (printed[p] != kept[p])
            out += "page " + std::to_string(p + 1) + ": " + std::to_string(printed[p].size()) +
                   " words printed (" +
                   (printed[p].empty() ? QString() : printed[p].front() + "-" + printed[p].back())
                       .toStdString() +
                   "), " + std::to_string(kept[p].size()) + " kept (" +
                   (kept[p].empty() ? QString() : kept[p].front() + "-" + kept[p].back()).toStdString() +
                   "); ";
    return out;
}

QString templateOf(const ParagraphBody& b) {
    const QString header = b.header.isEmpty() ? QString() : QStringLiteral("page-header: %1\n").arg(b.header);
    return QStringLiteral("title: Paragraphs\npaper: %1\n%2---\n%3").arg(b.paper, header, b.html);
}

// The report of the made body, or none where its page header leaves the body no room for its lines.
std::unique_ptr<report::Document> reportOf(const ParagraphBody& b, reporttest::TemplateDir& dir, int n) {
    try {
        return report::Report::open(dir.write(QStringLiteral("Paragraphs%1.rpt").arg(n), templateOf(b)))
            ->Build();
    } catch (const report::Error& e) {
        EXPECT_TRUE(e.Description.contains("no room")) << e.Description.toStdString();
        return nullptr;
    }
}

} // namespace

// Printed through the report, a body of paragraphs shows each numbered word on the page where the body laid
// out alone and kept whole without foresight has it, on as many pages.
TEST(ForeseenParagraphs, PrintTheWordsOfTheBodyKeptWholeWithoutForesight) {
    reporttest::TemplateDir dir;
    int faults = 0;
    for (int n = firstBody(); n < firstBody() + bodyCount(300) && faults < 5; n += 10) {
        const ParagraphBody body = ParagraphMaker(Seed + static_cast<unsigned>(n), true).make();
        SCOPED_TRACE(QStringLiteral("body %1 (%2)").arg(n).arg(body.paper).toStdString());
        const auto doc = reportOf(body, dir, n);
        if (!doc)
            continue;
        const QString pdf = dir.path(QStringLiteral("paragraphs%1.pdf").arg(n));
        ASSERT_TRUE(doc->WritePdf(pdf));
        const PagesOfWords printed = printedWords(*doc, pdf);
        const PagesOfWords kept = keptWords(*doc->Pieces().Whole());
        EXPECT_EQ(doc->PageCount(), static_cast<int>(kept.size()));
        const std::string d = differences(printed, kept);
        EXPECT_EQ(d, "");
        faults += !d.empty();
        if (const QString dump = qEnvironmentVariable("GC_PAGE_DUMP"); !dump.isEmpty() && !d.empty()) {
            QFile out(QStringLiteral("%1/paragraphs%2.rpt").arg(dump).arg(n));
            if (out.open(QIODevice::WriteOnly))
                out.write(templateOf(body).toUtf8());
            QFile::copy(pdf, QStringLiteral("%1/paragraphs%2.pdf").arg(dump).arg(n));
        }
        QFile::remove(pdf);
    }
}

// Two reports of paragraphs drawn at the same time, a PDF written on one thread while another draws the
// other report's pages one after the other, as a viewer beside a print does: each shows the pages and
// words it shows drawn alone.
TEST(ForeseenParagraphs, TwoReportsDrawnAtOnceEachShowTheirPagesAlone) {
    reporttest::TemplateDir dir;
    // Two bodies of a few pages whose moves are foreseen.
    std::vector<std::unique_ptr<report::Document>> docs;
    for (int n = 0; docs.size() < 2 && n < 300; ++n) {
        const ParagraphBody body = ParagraphMaker(Seed + static_cast<unsigned>(n), true).make();
        if (report::ParagraphMoves(*unlaid(body.html, bodyPageOf(body))).moves().empty())
            continue;
        auto doc = reportOf(body, dir, n);
        if (doc && doc->PageCount() >= 3 && doc->PageCount() <= 12)
            docs.push_back(std::move(doc));
    }
    ASSERT_EQ(docs.size(), 2u);
    const auto drawnPageByPage = [](const report::Document& doc, const QString& path) {
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageLayout(doc.PageLayout());
        QPainter painter(&writer);
        for (int page = 0; page < doc.PageCount(); ++page) {
            if (page > 0)
                writer.newPage();
            doc.PaintPage(painter, page, writer.logicalDpiY());
        }
    };
    const QString aloneA = dir.path("aloneA.pdf"), aloneB = dir.path("aloneB.pdf");
    ASSERT_TRUE(docs[0]->WritePdf(aloneA));
    drawnPageByPage(*docs[1], aloneB);

    const QString atOnceA = dir.path("atOnceA.pdf"), atOnceB = dir.path("atOnceB.pdf");
    bool written = false;
    std::unique_ptr<QThread> print(QThread::create([&] { written = docs[0]->WritePdf(atOnceA); }));
    std::unique_ptr<QThread> view(QThread::create([&] { drawnPageByPage(*docs[1], atOnceB); }));
    print->start();
    view->start();
    print->wait();
    view->wait();
    ASSERT_TRUE(written);
    for (const auto& [alone, atOnce, doc] :
         {std::tuple{aloneA, atOnceA, docs[0].get()}, std::tuple{aloneB, atOnceB, docs[1].get()}}) {
        EXPECT_EQ(reporttest::pdfText(atOnce).toStdString(), reporttest::pdfText(alone).toStdString());
        EXPECT_EQ(printedWords(*doc, atOnce), keptWords(*doc->Pieces().Whole()));
    }
}
