// The pages drawn are the pages the layout gives: bodies that were cut or refused in ways of their own, each
// held against the words its PDF shows.
#include "PageWords.h"
#include "PagesDrawn.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Headings.h"
#include "platform/report/LayoutTools.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportView.h"
#include "support/ScriptedDialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>

using reporttest::pageFaults;
using reporttest::linesAcrossAFoot;
using reporttest::placedWords;

namespace {

std::string faultsText(const QStringList& faults) {
    return faults.join('\n').toStdString();
}

// Five rows of a table, reduced from a made body: tables inside cells of a column 54 pixels wide, a cell
// over two rows, lists, and a table of titles without rows. Once its pieces were given more pages than their
// layouts held, and every path refused it ("page N cannot be laid out").
const char* FiveRows = R"(
<table width="100%" border="0" cellspacing="2" cellpadding="4">
<tr><td rowspan="2">w00021 w00022 w00023 </td><td>w00027 w00028 w00029 </td></tr>
<tr><td>w00052<table width="54" border="1" cellspacing="3" cellpadding="3">
<tr><td><p> w00061 w00062 w00063 w00064 w00065 w00066 w00067 w00068 w00069 w00070 w00071 w00072 w00073 w00074 w00075 w00076 w00077 w00078 w00079 w00080 <span style="font-size:12pt">w00081 w00082</span> </p><p>w00083 w00084 w00085 w00086 w00087 w00088 w00089 w00095 w00096 </p><p><span style="font-size:12pt">w00111 w00112 w00113 w00114 w00115 w00116 w00117</span> <span style="font-size:14pt">w00118 w00119 w00120 w00121 w00122 w00123 w00124 w00125 w00126 w00127 w00139</span> w00140 w00141 w00142 w00143 w00144 w00145 w00146 </p></td><td><ul><li>w00172 w00173 w00176</li></ul></td></tr>
<tr><td colspan="2"><span style="font-size:15pt">w00177 w00178 w00179</span> </td></tr>
</table>
w00180</td></tr>
<tr><td><ul><li>w00181</li></ul></td><td>w00183 w00184 w00185<table width="99" border="0" cellspacing="3" cellpadding="5">
<thead><tr><th>w00186 w00187 w00188 w00189</th></tr></thead>
<tr><td>w00190 </td></tr>
</table>
w00191 w00192</td></tr>
<tr><td colspan="2"><p><br/></p><p>w00205 w00206 w00207 w00208 w00209 w00210 w00211 </p><p>w00219 w00220 w00221 w00222 w00223 w00224 w00225 w00226 w00227 w00228 </p><p><span style="font-size:13pt">w00229 w00230 w00231 w00232 w00233 w00234 w00235 w00236 w00237 w00238 w00239 w00240 w00241 w00242 w00243 w00244 w00245 w00246 w00247 w00248</span> </p></td></tr>
<tr><td colspan="2" rowspan="2">w00472 w00473 </td></tr>
<tr><td><br/></td><td><table width="100%" border="0" cellspacing="0" cellpadding="4">
<thead><tr><th>w00518 w00519 w00520 w00521</th><th>w00522</th><th>w00523 w00524</th></tr></thead>
</table>
</td></tr>
</table>)";

// A page header of 17 lines on A4 across, a table whose last cell ends with a line break, a heading, and a
// table whose one row nearly fills a page; reduced from a made body, each {n} standing for the next n words.
// The first table's text ends right above a page's foot and its empty last line stands alone on the next
// page. Once the heading was moved past that line to the page after, and the page between was drawn
// without a word of the body.
const char* EmptyLastLine = R"(
<table width="100%" border="0" cellspacing="0" cellpadding="3">
<tr><td></td><td>{6} <span style="font-size:11pt">{11}</span> <p><span style="font-size:10pt">{7}</span> <span style="font-size:14pt">{4}</span> </p><span style="font-size:13pt">{1}</span> <p>{8} <span style="font-size:14pt">{4}</span> </p></td></tr>
<tr><td><b>{8}</b><br/></td><td colspan="2"><b></b><br/></td></tr>
<tr><td></td><td></td><td>{25} <b>{25}</b><br/>{109} <span style="font-size:15pt">{30}</span> {103} <b>{22}</b><br/>{85} <span style="font-size:12pt">{35}</span> {62} </td></tr>
<tr><td><b>{8}</b><br/>{8} </td></tr>
<tr><td>{8} <p>{22} </p></td><td></td></tr>
<tr><td rowspan="2"><b></b><br/></td><td>{17} </td></tr>
<tr><td><b>{1}</b><br/></td></tr>
<tr><td><b>{1}</b><br/></td><td><b>{22}</b><br/></td></tr>
<tr><td><span style="font-size:13pt">{5}</span> <b>{1}</b><br/>{8} </td></tr>
<tr><td rowspan="2">{29} <p><b>{8}</b><br/><b>{1}</b><br/>{1} </p></td></tr>
<tr><td rowspan="2"></td></tr>
<tr><td><ul><li>{1}</li><li>{1}</li><li>{1}</li><li>{1}</li></ul></td></tr>
<tr><td>{3} </td><td>{1} <b>{1}</b><br/></td><td>{6} <b>{9}</b><br/><p><span style="font-size:14pt">{11}</span> <b>{10}</b><br/></p>{7} <span style="font-size:11pt">{16}</span> <p>{29} </p></td></tr>
<tr><td><b>{29}</b><br/><p>{15} </p><span style="font-size:15pt">{9}</span> <b>{14}</b><br/></td></tr>
</table>
<h3>{1}</h3>
<table width="100%" border="1" cellspacing="2" cellpadding="4">
<tr><td>{7} </td><td>{7} </td><td><span style="font-size:14pt">{13}</span> {14} <p>{36} </p>{36} <p>{8} </p></td></tr>
</table>)";

// The shape with its words: {n} is the next n words, w00001 on (or from the number given).
QString withWords(const char* shape, int first = 1) {
    static const QRegularExpression run(QStringLiteral("\\{(\\d+)\\}"));
    QString html = QString::fromUtf8(shape), out;
    int next = first;
    qsizetype from = 0;
    for (auto it = run.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(from, m.capturedStart() - from);
        QStringList words;
        for (int i = m.captured(1).toInt(); i > 0; --i)
            words << QStringLiteral("w%1").arg(next++, 5, 10, QChar('0'));
        out += words.join(QLatin1Char(' '));
        from = m.capturedEnd();
    }
    return out + html.mid(from);
}

// The pages of the PDF that hold no word of the body (w00001 on), each told by its number.
QStringList pagesWithoutBodyWords(const report::Document& doc, const QString& pdf) {
    static const QRegularExpression bodyWord(QStringLiteral("^w\\d{5}$"));
    const std::vector<reporttest::PageOfWords> drawn = placedWords(pdf, doc.PageLayout());
    QStringList empty;
    for (std::size_t p = 0; p < drawn.size(); ++p)
        if (std::none_of(drawn[p].begin(), drawn[p].end(),
                         [](const reporttest::PlacedWord& w) { return bodyWord.match(w.text).hasMatch(); }))
            empty << QStringLiteral("page %1 of %2 holds no word of the body").arg(p + 1).arg(drawn.size());
    return empty;
}

// The words of the body (w and five digits) drawn above the body's top or below its end, each told with its page: a
// line the layout leaves across a page's foot may reach into the gap above the body, never up to the page
// heading's rule in its middle.
QStringList wordsOutsideTheBody(const report::Document& doc, const QString& pdf) {
    static const QRegularExpression bodyWord(QStringLiteral("^w\\d{5}$"));
    const double bodyEnd = report::Document::ContentSize(doc.PageLayout()).height() - 28; // above the footer
    const double bodyTop = bodyEnd - doc.Body().pageSize().height();
    const std::vector<reporttest::PageOfWords> drawn = placedWords(pdf, doc.PageLayout());
    QStringList outside;
    for (std::size_t p = 0; p < drawn.size(); ++p)
        for (const reporttest::PlacedWord& w : drawn[p])
            if (bodyWord.match(w.text).hasMatch() && (w.box.top() < bodyTop - 5 || w.box.center().y() > bodyEnd))
                outside << QStringLiteral("page %1: %2 at %3").arg(p + 1).arg(w.text).arg(w.box.top());
    return outside;
}


// The words of the body drawn out of their cells' order or other than once: each word of the body (w and five
// digits) drawn once, unless it is a table's title; and in each cell, and in each paragraph outside the
// tables, each word on the page of the word before it or a later one, and on that page not above its line.
QStringList wordsNotOnceInTheirCellsOrder(const report::Document& doc, const QString& pdf) {
    static const QRegularExpression bodyWord(QStringLiteral("^w\\d{5}$"));
    const QTextDocument& body = doc.Body();
    const std::set<QString> titles = reporttest::bodyWords(body).titles;
    // The words of each cell (of the innermost table that holds them), and of the paragraphs outside, in the
    // order of the text.
    std::map<std::tuple<const QTextFrame*, int, int>, QStringList> places;
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
        std::tuple<const QTextFrame*, int, int> place{nullptr, -1, -1};
        if (auto* table = qobject_cast<QTextTable*>(body.frameAt(b.position()))) {
            const QTextTableCell cell = table->cellAt(b.position());
            place = {table, cell.row(), cell.column()};
        }
        for (const QString& w : reporttest::wordsIn(b.text()))
            if (bodyWord.match(w).hasMatch())
                places[place] << w;
    }
    struct Seen {
        int page;
        double top, bottom;
    };
    std::map<QString, std::vector<Seen>> seen;
    const std::vector<reporttest::PageOfWords> drawn = placedWords(pdf, doc.PageLayout());
    for (std::size_t p = 0; p < drawn.size(); ++p)
        for (const reporttest::PlacedWord& w : drawn[p])
            if (bodyWord.match(w.text).hasMatch())
                seen[w.text].push_back({static_cast<int>(p), w.box.top(), w.box.bottom()});
    QStringList faults;
    for (const auto& [place, words] : places)
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString& w = words.at(i);
            const auto it = seen.find(w);
            const std::size_t times = it == seen.end() ? 0 : it->second.size();
            if (times != 1 && !(times > 1 && titles.count(w))) {
                faults << QStringLiteral("%1 drawn %2 times").arg(w).arg(times);
                continue;
            }
            if (i == 0)
                continue;
            const auto before = seen.find(words.at(i - 1));
            if (before == seen.end() || before->second.size() != 1)
                continue;
            const Seen& a = before->second.front();
            const Seen& b = it->second.front();
            if (b.page < a.page || (b.page == a.page && b.bottom <= a.top))
                faults << QStringLiteral("%1 above %2").arg(w, words.at(i - 1));
        }
    return faults;
}

// What a body's cells print: every word once, in its cell's order, within the body, no line across a page's
// foot, no page without words, and the pages drawn as many as the layouts that draw the body's pieces hold.
void expectEachWordOnceOnItsPages(const report::Document& doc, const QString& pdf) {
    EXPECT_EQ(faultsText(wordsNotOnceInTheirCellsOrder(doc, pdf)), "");
    EXPECT_EQ(faultsText(wordsOutsideTheBody(doc, pdf)), "");
    EXPECT_EQ(faultsText(linesAcrossAFoot(doc)), "");
    EXPECT_EQ(faultsText(pagesWithoutBodyWords(doc, pdf)), "");
    EXPECT_EQ(static_cast<int>(placedWords(pdf, doc.PageLayout()).size()), doc.PageCount());
    const report::BodyPages& pieces = doc.Pieces();
    int from = 0;
    const auto laid = pieces.PieceOf(pieces.PieceFirstPage(pieces.PieceCount() - 1), from);
    EXPECT_EQ(from + laid->pageCount(), doc.PageCount());
}

// The body of the template at `path` cut a row at a time and a window at a time, each drawn to PDF with
// every word once on its pages, and then handed to `more`, when given.
void expectEachWordOnceCutEitherWay(reporttest::TemplateDir& dir, const QString& path,
                                    const std::function<void(const report::Document&)>& more = {}) {
    for (const std::size_t rowsAtATime : {std::size_t{1}, report::Report::RowsAtATime}) {
        SCOPED_TRACE(rowsAtATime);
        const auto doc = report::Report::open(path)->Build(rowsAtATime);
        const QString pdf = dir.path("cut.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        expectEachWordOnceOnItsPages(*doc, pdf);
        if (more)
            more(*doc);
    }
}

} // namespace

// The five rows that were refused, on A5: in the viewer every page is there, the last one reached with End,
// no failure told; whole and cut every few rows, every word once, in order, within the body.
TEST(PagesOfTheLayout, AFormerlyRefusedBodyIsDrawnOnTheViewersEveryPage) {
    reporttest::TemplateDir dir;
    const QString path =
        dir.write("Five.rpt", QStringLiteral("title: Five\npaper: A5 portrait\n---\n") + QString::fromUtf8(FiveRows));
    testsupport::ScriptedDialogs dialogs;
    report::ReportView view;
    view.resize(1000, 700);
    view.setReportSource(report::Report::open(path));
    view.setZoom(1);
    view.ViewReport();
    view.show();
    using reporttest::settle;
    settle();
    const int pages = view.document()->PageCount();
    ASSERT_GE(pages, 3);
    settle();
    EXPECT_EQ(view.Preview()->pageCount(), pages);
    view.LastPage();
    settle();
    EXPECT_EQ(view.CurrentPage(), pages);
    EXPECT_EQ(view.Preview()->pageCount(), pages);
    view.FirstPage();
    settle();
    EXPECT_EQ(view.CurrentPage(), 1);
    EXPECT_EQ(dialogs.prompts().join(QLatin1Char('\n')).toStdString(), "");
    for (const std::size_t rows : {std::size_t{3}, std::size_t{16}, report::Report::RowsAtATime}) {
        SCOPED_TRACE(rows);
        const auto doc = report::Report::open(path)->Build(rows);
        const QString pdf = dir.path("five.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        EXPECT_EQ(faultsText(pageFaults(*doc, pdf)), "");
        EXPECT_EQ(doc->PageCount(), pages);
    }
}

// A page header of 36 paragraphs on Letter leaves the body no room: the report is refused, saying so, when it
// is built whole, in parts for the viewer and by the viewer itself, which stays as it was.
TEST(PagesOfTheLayout, AHeaderThatLeavesNoRoomIsRefusedSayingSo) {
    reporttest::TemplateDir dir;
    QString header;
    for (int i = 1; i <= 36; ++i)
        header += QStringLiteral("<p>HEADER LINE %1</p>").arg(i);
    const QString path = dir.write("Crowded.rpt", QStringLiteral("title: Crowded\npaper: Letter portrait\npage-header: %1\n"
                                                                 "---\n<p>BODY TEXT</p>")
                                                      .arg(header));
    const QString refusal = QStringLiteral("Report \"Crowded\": the page header leaves no room for the body.");
    try {
        report::Report::open(path)->Build();
        ADD_FAILURE() << "built";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Description, refusal);
    }
    try {
        report::Report::open(path)->BuildInParts(64);
        ADD_FAILURE() << "built in parts";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Description, refusal);
    }
    report::ReportView view;
    try {
        view.setReportSource(report::Report::open(path));
        ADD_FAILURE() << "shown";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Description, refusal);
    }
    // Thirty paragraphs leave some room: the report is written, every word on its pages.
    header.clear();
    for (int i = 1; i <= 30; ++i)
        header += QStringLiteral("<p>HEADER LINE %1</p>").arg(i);
    QString body;
    for (int i = 1; i <= 40; ++i)
        body += QStringLiteral("<p>BODY%1</p>").arg(i);
    const auto doc = report::Report::open(dir.write("Roomy.rpt", QStringLiteral("title: Roomy\npaper: Letter portrait\n"
                                                                                 "page-header: %1\n---\n%2")
                                                                      .arg(header, body)))
                         ->Build();
    const QString pdf = dir.path("roomy.pdf");
    ASSERT_TRUE(doc->WritePdf(pdf));
    EXPECT_GT(doc->PageCount(), 4);
    EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
}

// A picture taller or wider than the page is drawn scaled to it, with the words of its line, in a paragraph
// and in a table's cell, on A4 and on A5 across.
TEST(PagesOfTheLayout, APictureLargerThanThePageIsDrawnWithTheWordsOfItsLine) {
    reporttest::TemplateDir dir;
    const QString img = reporttest::picture();
    const QString body =
        QStringLiteral("<p>OPENING</p><p>BEFORE <img src=\"%1\" width=\"200\" height=\"3000\"> AFTER</p>"
                       "<p>WIDE <img src=\"%1\" width=\"2400\" height=\"300\"> PICTURE</p>"
                       "<table border=\"1\" width=\"100%\"><tr><td>CELL <img src=\"%1\" width=\"100\" height=\"2500\"> "
                       "WORDS</td><td>BESIDE</td></tr></table><p>CLOSING</p>")
            .arg(img);
    for (const char* paper : {"A4 portrait", "A5 landscape"}) {
        SCOPED_TRACE(paper);
        const auto doc = report::Report::open(dir.write("Picture.rpt", QStringLiteral("title: Picture\npaper: %1\n---\n%2")
                                                                           .arg(paper, body)))
                             ->Build();
        const QString pdf = dir.path("picture.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
        QStringList read;
        for (const auto& page : placedWords(pdf, doc->PageLayout()))
            for (const auto& w : page)
                read << w.text;
        for (const char* word : {"BEFORE", "AFTER", "WIDE", "PICTURE", "CELL", "WORDS", "BESIDE", "CLOSING"})
            EXPECT_EQ(read.count(word), 1) << word;
    }
}

// A table wider than the page, of columns set wider than it and of words too long for it, is narrowed to
// the page: every word of it is drawn once, within the page.
TEST(PagesOfTheLayout, ATableWiderThanThePageIsNarrowedToIt) {
    reporttest::TemplateDir dir;
    QString body = QStringLiteral("<p>OPENING</p><table border=\"1\" cellpadding=\"2\">");
    QStringList words;
    for (int r = 1; r <= 3; ++r) {
        body += QStringLiteral("<tr>");
        for (int c = 1; c <= 10; ++c) {
            const QString w = QStringLiteral("R%1C%2").arg(r).arg(c, 2, 10, QChar('0'));
            words << w;
            body += QStringLiteral("<td width=\"300\">%1</td>").arg(w);
        }
        body += QStringLiteral("</tr>");
    }
    body += QStringLiteral("</table><p>CLOSING</p>");
    const auto doc =
        report::Report::open(dir.write("Wide.rpt", QStringLiteral("title: Wide\npaper: A4 portrait\n---\n") + body))->Build();
    const QString pdf = dir.path("wide.pdf");
    ASSERT_TRUE(doc->WritePdf(pdf));
    const double width = report::Document::ContentSize(doc->PageLayout()).width();
    std::map<QString, int> drawn;
    for (const auto& page : placedWords(pdf, doc->PageLayout()))
        for (const auto& w : page) {
            ++drawn[w.text];
            EXPECT_LE(w.box.right(), width + 4) << w.text.toStdString();
            EXPECT_GE(w.box.left(), -4) << w.text.toStdString();
        }
    for (const QString& w : words)
        EXPECT_EQ(drawn[w], 1) << w.toStdString();
    EXPECT_EQ(drawn["CLOSING"], 1);
}




// The table's empty last line alone on a page: the heading after it is not moved past it, and no page is
// drawn without a word of the body, whole and cut every few rows; every word once, in order, within the body,
// on as many pages as the layout counts (pageFaults holds the PDF's pages to the document's).
TEST(PagesOfTheLayout, AHeadingIsNotMovedPastATablesEmptyLastLine) {
    reporttest::TemplateDir dir;
    QString header = QStringLiteral("<b>HEADER</b>");
    for (int i = 1; i <= 17; ++i)
        header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(i);
    const QString path = dir.write("EmptyLine.rpt", QStringLiteral("title: Empty line\npaper: A4 landscape\n"
                                                                   "page-header: %1\n---\n%2")
                                                        .arg(header, withWords(EmptyLastLine)));
    for (const std::size_t rows : {std::size_t{3}, std::size_t{16}, report::Report::RowsAtATime}) {
        SCOPED_TRACE(rows);
        const auto doc = report::Report::open(path)->Build(rows);
        const QString pdf = dir.path("emptyline.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        EXPECT_EQ(faultsText(pageFaults(*doc, pdf)), "");
        EXPECT_EQ(faultsText(pagesWithoutBodyWords(*doc, pdf)), "");
    }
}


// A table closing the body whose last cell ends with an empty paragraph, below lines that bring that paragraph
// to a page's foot at one height or another: its empty line is no page of its own. Every word once, in order,
// within the body, on as many pages as the document counts, and each page holds a word of the body.
TEST(PagesOfTheLayout, ATablesEmptyLastParagraphAtTheFootTakesNoPage) {
    reporttest::TemplateDir dir;
    for (int lines = 20; lines <= 60; ++lines) {
        SCOPED_TRACE(lines);
        QString shape;
        for (int i = 0; i < lines; ++i)
            shape += QStringLiteral("<p>{1}</p>");
        shape += QStringLiteral("<table border=\"1\" cellpadding=\"3\"><tr><td>{3} <p>{1}</p><p></p></td><td>{2}</td></tr>"
                                "</table>");
        const QString path = dir.write("EmptyParagraph.rpt", QStringLiteral("title: Empty paragraph\npaper: A4 landscape\n"
                                                                            "---\n%1")
                                                                 .arg(withWords(shape.toUtf8().constData())));
        const auto doc = report::Report::open(path)->Build();
        const QString pdf = dir.path("emptyparagraph.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        EXPECT_EQ(faultsText(pageFaults(*doc, pdf)), "");
        EXPECT_EQ(faultsText(pagesWithoutBodyWords(*doc, pdf)), "");
    }
}

// What closes a body without a word but is drawn all the same (a rule, a paragraph's fill, an empty cell's
// fill) keeps its page when it falls alone onto one: its ink stands on the pages beside the lines' own.
TEST(PagesOfTheLayout, WhatIsDrawnWithoutWordsKeepsItsPage) {
    reporttest::TemplateDir dir;
    const auto inkOf = [&](const QString& shape) {
        const QString path = dir.write("Drawn.rpt", QStringLiteral("title: Drawn\npaper: A4 landscape\n---\n%1")
                                                        .arg(withWords(shape.toUtf8().constData())));
        const auto doc = report::Report::open(path)->Build();
        const QRect band = reporttest::bodyBand(*doc);
        long ink = 0;
        for (const QImage& page : reporttest::drawnPages(*doc))
            for (int y = band.top(); y <= band.bottom() && y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    ink += qGray(page.pixel(x, y)) < 200;
        return ink;
    };
    struct Case {
        const char* what;
        QString closing;
        long ink; // at least, beside the lines alone
    };
    const Case cases[] = {
        {"rule", QStringLiteral("<hr>"), 300},
        {"filled paragraph", QStringLiteral("<p style=\"background-color:#000000\">&nbsp;</p>"), 3000},
        {"filled empty cell",
         QStringLiteral("<table border=\"0\"><tr><td>{1}</td></tr><tr><td bgcolor=\"#000000\" width=\"200\"></td></tr></table>"),
         1500},
    };
    for (const int lines : {24, 25, 49, 50}) {
        QString above;
        for (int i = 0; i < lines; ++i)
            above += QStringLiteral("<p>{1}</p>");
        const long alone = inkOf(above);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " below " + std::to_string(lines) + " lines");
            EXPECT_GE(inkOf(above + c.closing) - alone, c.ink);
        }
    }
}

// Tables of title rows inside cells over several rows, with a picture larger than the page among them;
// reduced from a malformed template. Its picture fitted to the page, the toolkit lays the tables out at a
// height below nothing: once the body was given a page count below nothing (or refused for a header of one
// line) and no page drawn. Its outer table's titles printed once, it is laid out and drawn on the pages its
// layout gives.
TEST(PagesOfTheLayout, TitledTablesInCellsOverRowsWithALargePictureAreDrawn) {
    reporttest::TemplateDir dir;
    const QString body = QStringLiteral(
        "<table><thead><tr><td rowspan=\"2\" colspan=\"2\"><table border=\"1\" cellpadding=\"5\"><thead><tr>"
        "<th>Lorem ipsum dolor sit amet NOTE <hr><tr><td><th><table><tr><th><table border=\"1\" cellpadding=\"50\">"
        "<tr><td><td rowspan=\"5\" width=\"100\"></th><td><img width=\"900\" height=\"900\" src=\"x.png\"></tr>"
        "<th colspan=\"3\">XXXXXXXXXXXXX \n</table><tr><tr><td colspan=\"40\">");
    for (const char* paper : {"A5 landscape", "A4 portrait"}) {
        SCOPED_TRACE(paper);
        const auto doc = report::Report::open(dir.write("Titled.rpt", QStringLiteral("title: Titled\npaper: %1\n---\n%2")
                                                                          .arg(paper, body)))
                             ->Build();
        ASSERT_GE(doc->PageCount(), 1);
        const QString pdf = dir.path("titled.pdf");
        ASSERT_TRUE(doc->WritePdf(pdf));
        const auto pages = placedWords(pdf, doc->PageLayout());
        EXPECT_EQ(static_cast<int>(pages.size()), doc->PageCount());
        // The columns are narrower than a word: the toolkit breaks words there, so the text is read joined.
        QString joined;
        for (const auto& page : pages)
            for (const auto& w : page)
                joined += w.text;
        // The title row is repeated on each page its table runs onto; the long word in its narrow column is
        // drawn once, in pieces.
        EXPECT_TRUE(joined.startsWith(QStringLiteral("TitledLoremipsumdolorsitametNOTE"))) << joined.toStdString();
        EXPECT_EQ(joined.count(QLatin1Char('X')), 13) << joined.toStdString();
    }
}

// Bodies reduced from made bodies whose pages once lost words, drew them twice or out of the body, or held none
// of the body; each {n} stands for the next n words, {pic} for a picture's source. Whole and cut every few rows:
// every word once, in order, within the body, on as many pages as the document counts, and each page holds a
// word of the body.
TEST(PagesOfTheLayout, ReducedBodiesDrawEveryWordOnceOnPagesOfTheirOwn) {
    struct Case {
        const char* what;
        const char* paper;
        int headerLines; // -1: the report's title alone
        const char* shape;
        // Whether its words are read in the order of the text line by line: not beside a cell over two rows,
        // whose lines stand between the next row's.
        bool readInOrder = true;
        // Its first word's number: the widths of the words' digits bring a line to the page's foot.
        int firstWord = 1;
    };
    const Case cases[] = {
        // The one row is taller than a page: moved with it, the heading would leave the picture alone on the
        // first page; it stays, and the row starts where it falls.
        {"a heading over a row taller than a page", "Letter portrait", -1,
         "<p> <img src=\"{pic}\" width=\"40\" height=\"20\"> </p><h2>{4}</h2><table width=\"100%\" border=\"1\" cellpadding=\"3\"><tr><td>{1000}</td></tr></table>"},
        // A picture wider than the page in a cell, and tables of titles inside the cell below it: fitted to the
        // page's width, the picture left the other columns a letter's width, and a word's letters ran one a
        // line, the inner tables' titles again on each page, over many pages of no word.
        {"a picture wider than the page above tables inside a cell", "Letter landscape", 6,
         "<table width=\"100%\" border=\"1\" cellspacing=\"3\" cellpadding=\"5\"><thead><tr><th>{4}</th><th>{3}</th>"
         "<th>{3}</th><th>{4}</th></tr></thead>"
         "<tr><td><p>{39}</p><p>{2}</p><p>{5}</p><p>{38}</p></td><td>{3} <img src=\"{pic}\" width=\"1322\" height=\"41\"> {2}</td></tr>"
         "<tr><td>{5}</td><td>{3}<table width=\"100%\" border=\"0\" cellspacing=\"3\" cellpadding=\"2\">"
         "<thead><tr><th>{3}</th><th>{2}</th></tr></thead><tr><td>{4}</td><td>{1}"
         "<table width=\"68\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\"><thead><tr><th>{3}</th></tr></thead>"
         "<tr><td>{5}</td></tr></table>{3}</td></tr>"
         "<tr><td colspan=\"2\">{2}<table width=\"100%\" border=\"1\" cellspacing=\"1\" cellpadding=\"2\">"
         "<thead><tr><th>{3}</th></tr></thead><tr><td></td></tr></table>{2}</td></tr></table>{1}</td><td>{3}</td></tr></table>"},
        // The same on A5 across, beside paragraphs and lists: a page of letters, and pages of none.
        {"a picture wider than the page beside paragraphs and lists", "A5 landscape", 3,
         "<table width=\"100%\" border=\"1\" cellspacing=\"1\" cellpadding=\"4\"><thead><tr><th>{3}</th><th>{4}</th>"
         "<th>{3}</th><th>{2}</th></tr><tr><th>{3}</th><th>{3}</th><th>{4}</th><th>{1}</th></tr></thead>"
         "<tr><td>{17}</td><td>{12}</td><td><ul><li>{8}</li><li>{1}</li><li>{2}</li></ul></td><td>{3}</td></tr>"
         "<tr><td>{1} <img src=\"{pic}\" width=\"2449\" height=\"350\"></td><td>{19}</td>"
         "<td><p>{3}</p><p>{25}</p><p>{27}</p><p>{15}</p></td>"
         "<td><ul><li>{7}</li><li>{8}</li><li>{1}</li><li>{2}</li><li>{6}</li></ul></td></tr></table>"},
        // A line after a table inside a cell, in a row whose first column a cell of the row above reaches into,
        // left by the layout across a page's foot (the columns as the picture below, scaled to its cell's share,
        // leaves them): drawn above the next page's body until that table started the next page with the line,
        // as in a row of its own.
        {"a line after a table inside a cell beside a cell over two rows", "Letter portrait", 2,
         "<table border=\"1\" cellpadding=\"2\">\n<tr><td width=\"224\">{10}</td><td width=\"167\">{6}</td>"
         "<td width=\"336\">{4}</td><td width=\"256\">{8}</td><td width=\"252\">{5}</td></tr>\n</table>"
         "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead><tr><th>{1}</th><th>{3}</th>"
         "<th>{1}</th><th>{3}</th></tr></thead>\n<tr><td><p>{16}<br/></p><p>{4} </p><p>{27} </p></td><td><p>{18} </p>"
         "<p>{7} </p><p>{13} </p></td><td></td><td>{25} </td></tr>\n<tr><td>"
         "{3}<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr><th>{4}</th></tr>"
         "</thead>\n<tr><td>{6}</td></tr>\n<tr><td>{3}</td></tr>\n</table>\n{1}</td><td>{7}</td><td>"
         "{2}<table width=\"142\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\">\n<thead><tr><th>{1}</th><th>"
         "{1}</th></tr></thead>\n<tr><td>{3}<table width=\"80\" border=\"0\" cellspacing=\"3\" cellpadding=\"3\">"
         "\n<tr><td>{3}</td></tr>\n</table>\n{2}</td><td></td></tr>\n<tr><td>{2}</td><td></td></tr>\n<tr><td>{3}</td>"
         "<td></td></tr>\n</table>\n{3}</td><td>"
         "{3}<table width=\"124\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n<tr><td>{3}</td><td>"
         "{1}<table width=\"64\" border=\"0\" cellspacing=\"2\" cellpadding=\"2\">\n<thead><tr><th>{1}</th></tr>"
         "</thead>\n<tr><td>{3}</td></tr>\n<tr><td>{1}</td></tr>\n<tr><td>{2}</td></tr>\n</table>\n{3}</td></tr>"
         "\n</table>\n{3}</td></tr>\n<tr><td>{4} </td><td>{3}<br/>{9} </td><td>{6} </td><td>"
         "<span style=\"font-size:11pt\">{18}</span> </td></tr>\n<tr><td>{13} </td><td rowspan=\"2\">{5} </td>"
         "<td colspan=\"2\">{14}<br/>{6}<br/>{2} </td></tr>\n<tr><td>{20} </td><td rowspan=\"2\">{3} </td>"
         "<td rowspan=\"2\">{20}<br/>{59}<br/>{39} <span style=\"font-size:7pt\">{33}</span>"
         " {33} <span style=\"font-size:12pt\">{14}</span> {57} <span style=\"font-size:10pt\">{37}</span>"
         " {13} <span style=\"font-size:14pt\">{18}</span> {26} <span style=\"font-size:10pt\">{34}</span>"
         " {109} <span style=\"font-size:14pt\">{12}</span> <span style=\"font-size:10pt\">{37}</span>"
         " <span style=\"font-size:14pt\">{39}</span> {32} <span style=\"font-size:12pt\">{27}</span>"
         " {31} <span style=\"font-size:10pt\">{13}</span> {131}<br/>{31}<br/>{71}<br/>{22}<br/>"
         "{79} <span style=\"font-size:11pt\">{21}</span> </td></tr>\n<tr><td>{4} </td><td>{18} </td></tr>\n<tr>"
         "<td rowspan=\"2\"><p>{33} </p><p>{15} </p><p>{31}<br/></p></td><td>{25} </td><td><p>{37} </p><p>{21} </p><p>"
         "<span style=\"font-size:8pt\">{3}</span> {19}<br/></p><p>{7}<br/><span style=\"font-size:7pt\">{19}</span>"
         " </p></td><td>{3} </td></tr>\n<tr><td>"
         "<table width=\"100%\" border=\"0\" cellspacing=\"3\" cellpadding=\"3\">\n<tr><td>"
         "<img src=\"{pic}\" width=\"52\" height=\"24\">{1}</td><td>{2}</td></tr>\n<tr><td>"
         "{2}<table width=\"100%\" border=\"1\" cellspacing=\"1\" cellpadding=\"3\">\n<thead><tr><th>{1}</th></tr>"
         "</thead>\n<tr><td></td></tr>\n<tr><td><img src=\"{pic}\" width=\"14\" height=\"35\">{2}</td></tr>\n</table>"
         "\n{2}</td><td>{3}</td></tr>\n</table>\n{2}</td><td>{21} </td><td>{12} </td></tr>\n<tr><td>{8} </td><td>"
         "{4} <img src=\"{pic}\" width=\"1360\" height=\"198\"> {3}</td><td>{7} </td><td>{6} </td></tr>\n</table>",
         false, 0},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString header;
        if (c.headerLines >= 0) {
            header = QStringLiteral("page-header: <b>HEADER</b>");
            for (int l = 1; l <= c.headerLines; ++l)
                header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
            header += QLatin1Char('\n');
        }
        const QString body = withWords(c.shape, c.firstWord).replace(QStringLiteral("{pic}"), reporttest::picture());
        const QString path =
            dir.write("Reduced.rpt", QStringLiteral("title: Reduced\npaper: %1\n%2---\n%3").arg(c.paper, header, body));
        for (const std::size_t rows : {std::size_t{3}, std::size_t{16}, report::Report::RowsAtATime}) {
            SCOPED_TRACE(rows);
            const auto doc = report::Report::open(path)->Build(rows);
            const QString pdf = dir.path("reduced.pdf");
            ASSERT_TRUE(doc->WritePdf(pdf));
            if (c.readInOrder) {
                EXPECT_EQ(faultsText(pageFaults(*doc, pdf)), "");
            }
            EXPECT_EQ(faultsText(wordsOutsideTheBody(*doc, pdf)), "");
            EXPECT_EQ(faultsText(pagesWithoutBodyWords(*doc, pdf)), "");
        }
    }
}

// A table whose first row has a cell over the rows below it, under a page header that leaves the body 34
// pixels: a line of a cell and the titles, repeated on each page, do not fit on a page together, and the
// layout left every line of the table where it fell, across the pages' feet, some drawn above the next
// page's body; reduced from a made body. The titles are printed once, at the table's top, as over a first
// row of its own: each word is drawn once, in its cell's order, within the body, on the pages the layouts
// that draw the body hold.
TEST(PagesOfTheLayout, ACellOverRowsUnderRepeatedTitlesKeepsItsLinesWithinTheBody) {
    const QString titles = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"1\" cellpadding=\"2\">"
                                          "<thead><tr><th>{1}</th><th>{1}</th><th>{1}</th></tr></thead>");
    const QString tall = QStringLiteral("<span style=\"font-size:12pt\">{30}</span>");
    const QString last = QStringLiteral("<tr><td>{2}</td><td>{2}</td><td>{2}</td></tr></table>");
    struct Case {
        const char* what;
        int headerLines;
        QString rows;
    };
    const Case cases[] = {
        {"a cell over two rows", 27,
         QStringLiteral("<tr><td>{3}</td><td rowspan=\"2\">%1</td><td>{5}</td></tr><tr><td>{2}</td><td>{2}</td></tr>")
             .arg(tall)},
        {"a cell over three rows", 27,
         QStringLiteral("<tr><td>{3}</td><td rowspan=\"3\">%1</td><td>{5}</td></tr><tr><td>{2}</td><td>{2}</td></tr>"
                        "<tr><td>{1}</td><td>{1}</td></tr>")
             .arg(tall)},
        {"a cell over two rows beside a taller cell", 27,
         QStringLiteral("<tr><td>{3}</td><td rowspan=\"2\"><span style=\"font-size:12pt\">{6}</span></td>"
                        "<td>{40}</td></tr><tr><td>{2}</td><td>{2}</td></tr>")},
        {"a cell over two rows of empty cells", 27,
         QStringLiteral("<tr><td></td><td rowspan=\"2\">%1</td><td></td></tr><tr><td></td><td></td></tr>").arg(tall)},
        // The same first row, none of its cells over two rows: its titles were printed once already.
        {"a row of its own", 27,
         QStringLiteral("<tr><td>{3}</td><td>%1</td><td>{5}</td></tr><tr><td>{2}</td><td>{2}</td><td>{1}</td></tr>")
             .arg(tall)},
        // A body with room for the titles and a line under them: they stay on every page.
        {"a cell over two rows in a fuller body", 20,
         QStringLiteral("<tr><td>{3}</td><td rowspan=\"2\">%1</td><td>{5}</td></tr><tr><td>{2}</td><td>{2}</td></tr>")
             .arg(tall)},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString header = QStringLiteral("page-header: <b>HEADER</b>");
        for (int l = 1; l <= c.headerLines; ++l)
            header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
        const QString shape = QStringLiteral("<p>{1}</p>") + titles + c.rows + last;
        const QString path = dir.write("Over.rpt", QStringLiteral("title: Over\npaper: A5 landscape\n%1\n---\n%2")
                                                       .arg(header, withWords(shape.toUtf8().constData())));
        // Cut into pieces of a few rows as well as laid out whole.
        for (const std::size_t rows : {std::size_t{3}, report::Report::RowsAtATime}) {
            SCOPED_TRACE(rows);
            const auto doc = report::Report::open(path)->Build(rows);
            const QString pdf = dir.path("over.pdf");
            ASSERT_TRUE(doc->WritePdf(pdf));
            expectEachWordOnceOnItsPages(*doc, pdf);
        }
    }
}

// The font size whose line is `height` pixels tall in the body's font, or 0 (none is of some heights: the
// tables' rooms are set for heights there are).
int fontFor(double height) {
    for (int px = 6; px <= 40; ++px) {
        const auto doc = report::htmlDocument(
            QStringLiteral("<p><span style=\"font-size:%1px\">w00000</span></p>").arg(px), QSizeF(600, 1000));
        doc->pageCount();
        if (doc->begin().layout()->lineAt(0).height() == height)
            return px;
    }
    return 0;
}

// A cell's line that has less room on a page than it needs, the page being 34 pixels under a page header and
// the table taking twice its border (and its cells' border), cell spacing and cell padding above and below a
// cell on each page: the layout left it across the page's foot, drawn partly above the next page's body. The
// table's cell padding, then its cell spacing, are taken down as far as the line needs, once the layout with
// the moves made shows the line across the foot; a line the layout places within a page keeps its tables as
// they are. A line 1 pixel taller than its room, exactly as tall and 1 pixel shorter; in a row of its own and
// in a cell over two rows; in a table of no padding and of a large one, and in a table inside a cell. Each
// word is drawn once, in its cell's order, within the body, on the pages the layouts that draw the body hold.
TEST(PagesOfTheLayout, ACellsLineTallerThanItsRoomOnAPageHasTheTableTakeLessRound) {
    struct Case {
        const char* what;
        int border, spacing, padding;
        bool over, inner; // the tall cell over two rows; its line in a table inside the cell
        int more;         // the line's height less its room
        bool taken;       // the tables take less round it as drawn
    };
    const Case cases[] = {
        {"a row's line 1 px taller than its room", 1, 1, 5, false, false, 1, true},
        {"a row's line as tall as its room", 1, 1, 5, false, false, 0, false},
        {"a row's line 1 px shorter than its room", 1, 1, 5, false, false, -1, false},
        {"a line over two rows 1 px taller than its room", 1, 1, 5, true, false, 1, true},
        {"a line over two rows as tall as its room", 1, 1, 5, true, false, 0, false},
        {"a line over two rows 1 px shorter than its room", 1, 1, 5, true, false, -1, false},
        {"a row's line 1 px taller than its room, no padding", 2, 3, 0, false, false, 1, true},
        {"a line over two rows 1 px taller than its room, no padding", 2, 3, 0, true, false, 1, true},
        {"a line over two rows as tall as its room, no padding", 2, 3, 0, true, false, 0, false},
        // Inside a cell the line has somewhat more room than both tables' full share leaves: 1 px over that
        // share the layout places it within the page, and both tables stay as they are; 9 px over it (1 px
        // over the outer table's share alone) it stands across the foot.
        {"a line in a table inside a cell 1 px over both tables' share", 1, 1, 3, false, true, 1, false},
        {"a line in a table inside a cell over two rows 1 px over both tables' share", 1, 1, 3, true, true, 1, false},
        {"a line in a table inside a cell as tall as both tables' share leaves", 1, 1, 3, false, true, 0, false},
        {"a line in a table inside a cell 9 px over both tables' share", 1, 1, 3, false, true, 9, true},
        {"a line in a table inside a cell over two rows 9 px over both tables' share", 1, 1, 3, true, true, 9, true},
    };
    reporttest::TemplateDir dir;
    QString header = QStringLiteral("page-header: <b>HEADER</b>");
    for (int l = 1; l <= 27; ++l)
        header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
    // The table inside a cell: border 1, spacing 1, padding 1.
    constexpr int InnerTaken = 2 * (2 * 1 + 1 + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString plain = QStringLiteral("<p>{1}</p>");
        const auto body = report::Report::open(dir.write(
            "Probe.rpt", QStringLiteral("title: Tall\npaper: A5 landscape\n%1\n---\n%2").arg(header, plain)));
        const double step = report::layout::pageStep(body->Build()->Body().pageSize().height());
        const double room =
            step - 2 * (2 * c.border + c.spacing + c.padding) - (c.inner ? InnerTaken : 0);
        const int px = fontFor(std::floor(room) + c.more);
        ASSERT_GT(px, 0) << "no font for a line of " << std::floor(room) + c.more << " px";
        QString tall = QStringLiteral("<span style=\"font-size:%1px\">{6}</span>").arg(px);
        if (c.inner)
            tall = QStringLiteral("<table border=\"1\" cellspacing=\"1\" cellpadding=\"1\"><tr><td>%1</td></tr></table>")
                       .arg(tall);
        const QString rows =
            c.over ? QStringLiteral("<tr><td>{3}</td><td rowspan=\"2\">%1</td><td>{5}</td></tr>"
                                    "<tr><td>{2}</td><td>{2}</td></tr>")
                         .arg(tall)
                   : QStringLiteral("<tr><td>{3}</td><td>%1</td><td>{5}</td></tr>"
                                    "<tr><td>{2}</td><td>{2}</td><td>{2}</td></tr>")
                         .arg(tall);
        const QString shape = QStringLiteral("<p>{1}</p><table width=\"100%\" border=\"%1\" cellspacing=\"%2\" "
                                             "cellpadding=\"%3\">")
                                  .arg(c.border)
                                  .arg(c.spacing)
                                  .arg(c.padding) +
                              rows + QStringLiteral("<tr><td>{2}</td><td>{2}</td><td>{2}</td></tr></table><p>{1}</p>");
        const QString path = dir.write("Tall.rpt", QStringLiteral("title: Tall\npaper: A5 landscape\n%1\n---\n%2")
                                                       .arg(header, withWords(shape.toUtf8().constData())));
        expectEachWordOnceCutEitherWay(dir, path, [&](const report::Document& doc) {
            // What the tables take round the tall cell as drawn, the least of every piece's: as written where
            // the line has its room, and less by no more than the line needs (whole pixels) where it has not.
            const report::BodyPages& pieces = doc.Pieces();
            int from = 0;
            double least = std::numeric_limits<double>::max();
            for (int i = 0; i < pieces.PieceCount(); ++i) {
                const auto drawn = pieces.PieceOf(pieces.PieceFirstPage(i), from);
                for (QTextFrame* outer : drawn->rootFrame()->childFrames()) {
                    const auto* t = qobject_cast<QTextTable*>(outer);
                    if (!t)
                        continue;
                    const auto taken = [](const QTextTableFormat& f) {
                        return 2 * (2 * f.border() + f.cellSpacing() + f.cellPadding());
                    };
                    double around = taken(t->format());
                    for (QTextFrame* inner : t->childFrames())
                        if (const auto* in = qobject_cast<QTextTable*>(inner))
                            around = taken(t->format()) + taken(in->format());
                    least = std::min(least, around);
                }
            }
            const double written = 2 * (2 * c.border + c.spacing + c.padding) + (c.inner ? InnerTaken : 0);
            if (!c.taken) {
                EXPECT_EQ(least, written);
            } else {
                EXPECT_LT(least, written);
                EXPECT_LE(written - least, c.more + 4);
            }
        });
    }
}

// A paragraph right after a table that reaches just past a page's foot: the layout leaves the paragraph's
// first line across that foot, where most of it would be drawn on the next page above the body, and a page
// break before the paragraph would take it a page further, past a page left empty. The table is brought
// down a pixel at a time over a line's height: every word is drawn once, in order, within the body, on as
// many pages as with nothing moved (none left empty); and where, with nothing moved, the first line
// stands above the body (so the fixture still shows the layout doing so), it begins the page after the
// table's.
TEST(PagesOfTheLayout, AParagraphRightAfterATablePastThePagesFootBeginsTheNextPage) {
    reporttest::TemplateDir dir;
    int above = 0; // shifts whose first line stands above the body with nothing moved
    for (int shift = 0; shift < 28; ++shift) {
        SCOPED_TRACE(QStringLiteral("%1 px lower").arg(shift).toStdString());
        QString body = QStringLiteral("title: After\npaper: A4 portrait\n---\n");
        for (int i = 1; i <= 65; ++i)
            body += QStringLiteral("<p style=\"margin: 0\">LINE%1</p>").arg(i);
        body += QStringLiteral("<p style=\"margin-top: %1px; margin-bottom: 0\">SHIFT</p>"
                               "<table width=\"100%\" border=\"0\" cellspacing=\"2\" cellpadding=\"4\"><tr>"
                               "<td>CELL</td><td></td></tr></table><p>FIRST<br/>SECOND<br/>THIRD</p>")
                    .arg(shift);
        const QString path = dir.write("After.rpt", body);
        std::map<QString, int> pages[2]; // each word's page: nothing moved, kept whole
        int count[2] = {0, 0};
        bool lineAbove = false; // with nothing moved
        for (const bool keep : {false, true}) {
            report::setKeepingWhole(keep);
            const auto doc = report::Report::open(path)->Build();
            report::setKeepingWhole(true);
            const QString pdf = dir.path("after.pdf");
            ASSERT_TRUE(doc->WritePdf(pdf));
            count[keep] = doc->PageCount();
            const double bodyEnd = report::Document::ContentSize(doc->PageLayout()).height() - 28; // footer
            const double bodyTop = bodyEnd - doc->Body().pageSize().height();
            const auto placed = placedWords(pdf, doc->PageLayout());
            for (std::size_t p = 0; p < placed.size(); ++p)
                for (const auto& w : placed[p])
                    if (w.text == QStringLiteral("CELL") || w.text == QStringLiteral("FIRST")) {
                        pages[keep].emplace(w.text, static_cast<int>(p));
                        // A word at a page's top stands a hair above the body's top.
                        const bool inBody = w.box.top() >= bodyTop - 1;
                        if (keep) {
                            EXPECT_TRUE(inBody) << w.text.toStdString() << " at " << w.box.top() << ", the body from "
                                                << bodyTop;
                        } else if (w.text == QStringLiteral("FIRST") && !inBody) {
                            lineAbove = true;
                        }
                    }
            if (keep) {
                EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
            }
        }
        EXPECT_EQ(count[1], count[0]);
        if (!lineAbove)
            continue;
        ++above;
        EXPECT_EQ(pages[1].at("FIRST"), pages[1].at("CELL") + 1);
    }
    EXPECT_GE(above, 1);
}

namespace {

// A titled table whose last row, of `lines` lines ending in END, is too tall to stand under the row above.
QString tallRowTable(int lines) {
    QString tall;
    for (int i = 1; i <= lines; ++i)
        tall += QStringLiteral("TALL%1<br/>").arg(i);
    return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\">\n"
                          "<thead><tr><th>TITLE</th></tr></thead>\n<tr><td>ROW1<br/>ROW2<br/>ROW3</td></tr>\n"
                          "<tr><td>%1END</td></tr>\n</table>")
        .arg(tall);
}

// The body on Letter, drawn to PDF with no page fault and no line across a page's foot: the pages END and
// FIRST are drawn on (none where either is missing).
std::map<QString, int> pagesOfEndAndFirst(reporttest::TemplateDir& dir, const QString& body) {
    const auto doc =
        report::Report::open(dir.write("After.rpt", QStringLiteral("title: After\npaper: Letter portrait\n---\n") + body))
            ->Build();
    const QString pdf = dir.path("after.pdf");
    std::map<QString, int> pages;
    if (!doc->WritePdf(pdf)) {
        ADD_FAILURE() << "the PDF was not written";
        return pages;
    }
    EXPECT_EQ(faultsText(pageFaults(*doc, pdf, true)), "");
    EXPECT_EQ(faultsText(linesAcrossAFoot(*doc)), "");
    const auto placed = placedWords(pdf, doc->PageLayout());
    for (std::size_t p = 0; p < placed.size(); ++p)
        for (const auto& w : placed[p])
            if (w.text == QStringLiteral("END") || w.text == QStringLiteral("FIRST"))
                pages.emplace(w.text, static_cast<int>(p));
    return pages;
}

} // namespace

// A table whose last row, too tall to stand under the row above, starts the next page whole and ends just
// above that page's foot, then white space and a paragraph of a small top margin: the white space gives an
// empty paragraph between the table and the paragraph, and the layout left the paragraph's first line
// across the foot, drawn above the next page's body. The tall row is made a line longer at a time: every word
// is drawn once, in order, within the body, no line stands across a page's foot, and where the paragraph
// does not stand with the row on its page it begins the next page.
TEST(PagesOfTheLayout, AParagraphAfterATableAndWhiteSpaceBeginsTheNextPage) {
    reporttest::TemplateDir dir;
    int after = 0; // rows whose paragraph begins the page after the row's
    for (int lines = 56; lines < 66; ++lines) {
        SCOPED_TRACE(QStringLiteral("%1 lines").arg(lines).toStdString());
        const auto pages = pagesOfEndAndFirst(
            dir, tallRowTable(lines) +
                     QStringLiteral("\n<p style=\"margin-top: 3px; margin-bottom: 8px\">FIRST<br/>SECOND<br/>THIRD</p>"));
        ASSERT_EQ(pages.size(), 2u);
        after += pages.at("FIRST") == pages.at("END") + 1;
    }
    EXPECT_GE(after, 1);
}

// A cell's line near its room in tables unlike the ones above: a table of one row, the line in the last row,
// a page header of no line (the line a picture's, the padding large), borders collapsed, three tables deep.
// The line is a few pixels taller than what the page leaves it under everything around its cell, or a few
// shorter. Each word is drawn once, in its cell's order, within the body, no line across a page's foot, on
// the pages the layouts that draw the body hold.
TEST(PagesOfTheLayout, ACellsLineNearItsRoomInTablesStyledApart) {
    struct Case {
        const char* what;
        int headerLines;
        const char* shape; // {tall}: the tall line
        int around;        // what the tables and cells take above and below the line, in pixels
    };
    const Case cases[] = {
        {"a table of one row", 27,
         "<p>{1}</p><table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\"><tr><td>{3}</td>"
         "<td>{tall}</td></tr></table><p>{1}</p>",
         2 * (2 * 1 + 2 + 3)},
        {"the last row", 27,
         "<p>{1}</p><table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\"><tr><td>{3}</td>"
         "<td>{2}</td></tr><tr><td>{2}</td><td>{tall}</td></tr></table><p>{1}</p>",
         2 * (2 * 1 + 2 + 3)},
        // The line's height is a picture's there, the table's padding large.
        {"under a page header of no line", 0,
         "<p>{1}</p><table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"70\"><tr><td>{3}</td>"
         "<td>{tall}</td></tr><tr><td>{2}</td><td>{2}</td></tr></table><p>{1}</p>",
         2 * (2 * 1 + 2 + 70)},
        {"borders collapsed", 27,
         "<p>{1}</p><table width=\"100%\" border=\"3\" cellspacing=\"2\" cellpadding=\"3\" "
         "style=\"border-collapse: collapse\"><tr><td>{3}</td><td>{tall}</td></tr>"
         "<tr><td>{2}</td><td>{2}</td></tr></table><p>{1}</p>",
         2 * (2 * 3 + 2 + 3)},
        {"three tables deep", 20,
         "<p>{1}</p><table width=\"100%\" border=\"1\" cellspacing=\"1\" cellpadding=\"1\"><tr><td>{3}</td>"
         "<td><table border=\"1\" cellspacing=\"1\" cellpadding=\"1\"><tr><td>{1}"
         "<table border=\"1\" cellspacing=\"1\" cellpadding=\"1\"><tr><td>{tall}</td></tr></table>"
         "</td></tr></table></td></tr><tr><td>{2}</td><td>{2}</td></tr></table><p>{1}</p>",
         3 * 2 * (2 * 1 + 1 + 1)},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        QString header = QStringLiteral("page-header: <b>HEADER</b>");
        for (int l = 1; l <= c.headerLines; ++l)
            header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
        const auto probe = report::Report::open(dir.write(
            "Probe.rpt", QStringLiteral("title: Tall\npaper: A5 landscape\n%1\n---\n<p>w</p>").arg(header)));
        const double step = report::layout::pageStep(probe->Build()->Body().pageSize().height());
        for (const int more : {-3, 1, 9}) {
            const double height = std::floor(step - c.around) + more;
            // The largest font whose line is no taller than that.
            int px = 0;
            for (int size = 6; size <= 800; ++size) {
                const auto doc = report::htmlDocument(
                    QStringLiteral("<p><span style=\"font-size:%1px\">w00000</span></p>").arg(size),
                    QSizeF(4000, 4000));
                doc->pageCount();
                if (doc->begin().layout()->lineAt(0).height() > height)
                    break;
                px = size;
            }
            SCOPED_TRACE(QStringLiteral("%1, a line of %2 px font, %3 px over its room of %4")
                             .arg(QLatin1String(c.what))
                             .arg(px)
                             .arg(more)
                             .arg(step - c.around)
                             .toStdString());
            const QString tall = c.headerLines == 0
                                     ? QStringLiteral("{1} <img src=\"%1\" width=\"30\" height=\"%2\">")
                                           .arg(reporttest::picture())
                                           .arg(height)
                                     : QStringLiteral("<span style=\"font-size:%1px\">{4}</span>").arg(px);
            const QString shape = QString::fromUtf8(c.shape).replace(QStringLiteral("{tall}"), tall);
            const QString path =
                dir.write("Tall.rpt", QStringLiteral("title: Tall\npaper: A5 landscape\n%1\n---\n%2")
                                          .arg(header, withWords(shape.toUtf8().constData())));
            expectEachWordOnceCutEitherWay(dir, path);
        }
    }
}

// A table whose last row starts the next page whole and ends near that page's foot, then what stands between
// it and a line (of a paragraph, or a list's): white space, several empty paragraphs, a comment, a line
// break. The line's top margin is made half a pixel larger at a time, from where it stands with the row on
// its page, its foot a little above the page's, to where it begins the next page: every word drawn once, in
// order, within the body, no line across a page's foot.
TEST(PagesOfTheLayout, WhatFollowsATableAndWhiteSpaceNearAFoot) {
    struct Case {
        const char* what;
        const char* between;
        const char* after; // %1: its top margin
        int lines;         // of the row, for the line to reach the foot within the margins tried
    };
    const Case cases[] = {
        {"white space", "\n\n", "<p style=\"margin-top: %1px\">FIRST</p>", 56},
        {"several empty paragraphs", "\n<p></p>\n<p></p>\n<p></p>\n", "<p style=\"margin-top: %1px\">FIRST</p>", 56},
        {"a comment", "\n<!-- between -->\n", "<p style=\"margin-top: %1px\">FIRST</p>", 56},
        {"a line break", "\n<br/>\n", "<p style=\"margin-top: %1px\">FIRST</p>", 55},
        {"a list after", "\n\n", "<ul style=\"margin-top: %1px\"><li>FIRST</li></ul>", 56},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        int stayed = 0, moved = 0; // lines on the row's page, and on the next
        for (double margin = 4; margin <= 18; margin += 0.5) {
            SCOPED_TRACE(QStringLiteral("%1, a top margin of %2 px").arg(QLatin1String(c.what)).arg(margin).toStdString());
            const auto pages = pagesOfEndAndFirst(dir, tallRowTable(c.lines) + QLatin1String(c.between) +
                                                          QString::fromLatin1(c.after).arg(margin));
            ASSERT_EQ(pages.size(), 2u);
            stayed += pages.at("FIRST") == pages.at("END");
            moved += pages.at("FIRST") == pages.at("END") + 1;
        }
        // The margins tried take the line from the row's page to the next.
        EXPECT_GE(stayed, 1) << c.what;
        EXPECT_GE(moved, 1) << c.what;
    }
}

// A cell that sets its own padding: the toolkit puts it in place of the table's cell padding, and takes the
// cell's line to the next page where it fits there below the cell's top (the page, 34 pixels under a page
// header, less the table's border twice, its cell spacing and the cell's top padding); a taller one it leaves
// across the foot. Lines 1 pixel under, exactly at and 1 pixel over that room and more; a cell of padding 0 in
// a table of padding 5; padding on top only (the table's below); beside a cell of another padding of its own.
// Each word is drawn once, in its cell's order, within the body, on the pages the layouts that draw the body
// hold; where the line stood across the foot, its cell's own padding is taken down first and no further than
// the line needs (the table's spacing stands above and below); where it fits, the cell, its neighbour and the
// table keep theirs.
TEST(PagesOfTheLayout, ACellsLineTallerThanTheRoomItsOwnPaddingLeaves) {
    struct Case {
        const char* what;
        int border, spacing, padding; // the table's
        const char* style;            // the tall cell's
        int top, bottom, own;         // its padding as laid out, and how much of its top padding is its own
        int more;                     // the line's height less its room
        bool taken;                   // its room is made less round it as drawn
    };
    const Case cases[] = {
        {"own padding 6, the line 1 px over", 0, 0, 0, "padding: 6px", 6, 6, 6, 1, true},
        {"own padding 6, the line at its room", 0, 0, 0, "padding: 6px", 6, 6, 6, 0, false},
        {"own padding 6, the line 1 px under", 0, 0, 0, "padding: 6px", 6, 6, 6, -1, false},
        {"own padding 0 in a table of padding 5, the line 1 px over", 1, 1, 5, "padding: 0px", 0, 0, 0, 1, true},
        {"own padding 0 in a table of padding 5, the line 1 px under", 1, 1, 5, "padding: 0px", 0, 0, 0, -1, false},
        {"own padding 7 on top only, the line 1 px over", 0, 1, 2, "padding-top: 7px", 7, 2, 7, 1, true},
        {"own padding 7 on top only, the line at its room", 0, 1, 2, "padding-top: 7px", 7, 2, 7, 0, false},
        {"own padding 7 on top only, the line 1 px under", 0, 1, 2, "padding-top: 7px", 7, 2, 7, -1, false},
        {"own padding 7 on top only, the line 6 px over", 0, 1, 2, "padding-top: 7px", 7, 2, 7, 6, true},
    };
    reporttest::TemplateDir dir;
    QString header = QStringLiteral("page-header: <b>HEADER</b>");
    for (int l = 1; l <= 27; ++l)
        header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
    const auto probe = report::Report::open(dir.write(
        "Probe.rpt", QStringLiteral("title: Own\npaper: A5 landscape\n%1\n---\n<p>w00001</p>").arg(header)));
    const double step = report::layout::pageStep(probe->Build()->Body().pageSize().height());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int around = 2 * (2 * c.border + c.spacing);
        // The layout takes the line to the next page where it fits below the cell's top.
        const double room = step - (2 * c.border + c.spacing) - c.top;
        const int px = fontFor(std::floor(room) + c.more);
        ASSERT_GT(px, 0) << "no font for a line of " << std::floor(room) + c.more << " px";
        // w00004 is the tall line; w00005 to w00007 its neighbour's, of padding 3 of its own.
        const QString shape =
            QStringLiteral("<p>{1}</p><table width=\"100%\" border=\"%1\" cellspacing=\"%2\" cellpadding=\"%3\"><tr>"
                           "<td>{2}</td><td style=\"%4\"><span style=\"font-size:%5px\">{1}</span></td>"
                           "<td style=\"padding: 3px\">{3}</td></tr>"
                           "<tr><td>{2}</td><td>{2}</td><td>{2}</td></tr></table><p>{1}</p>")
                .arg(c.border)
                .arg(c.spacing)
                .arg(c.padding)
                .arg(QString::fromLatin1(c.style))
                .arg(px);
        const QString path = dir.write("Own.rpt", QStringLiteral("title: Own\npaper: A5 landscape\n%1\n---\n%2")
                                                      .arg(header, withWords(shape.toUtf8().constData())));
        expectEachWordOnceCutEitherWay(dir, path, [&](const report::Document& doc) {
            // The tall cell's room as drawn, and its neighbour's padding, from the piece that draws each.
            const report::BodyPages& pieces = doc.Pieces();
            double tall = -1, tableAround = -1;
            QTextTableCellFormat neighbour;
            for (int i = 0; i < pieces.PieceCount(); ++i) {
                int from = 0;
                const auto drawn = pieces.PieceOf(pieces.PieceFirstPage(i), from);
                const auto cellOf = [&](const char* word, QTextTable*& table) {
                    const QTextCursor at = drawn->find(QString::fromLatin1(word));
                    table = at.isNull() ? nullptr : at.currentTable();
                    return table ? table->cellAt(at.position()) : QTextTableCell();
                };
                QTextTable* table = nullptr;
                if (const QTextTableCell cell = cellOf("w00004", table); cell.isValid()) {
                    const QTextTableFormat f = table->format();
                    tableAround = 2 * (2 * f.border() + f.cellSpacing());
                    const auto padding = [&](QTextFormat::Property side) {
                        const QTextFormat own = cell.format();
                        return own.hasProperty(side) ? own.doubleProperty(side) : f.cellPadding();
                    };
                    tall = tableAround + padding(QTextFormat::TableCellTopPadding) +
                           padding(QTextFormat::TableCellBottomPadding);
                }
                if (const QTextTableCell cell = cellOf("w00005", table); cell.isValid())
                    neighbour = cell.format().toTableCellFormat();
            }
            EXPECT_EQ(neighbour.topPadding(), 3);
            EXPECT_EQ(neighbour.bottomPadding(), 3);
            const double written = around + c.top + c.bottom;
            if (!c.taken) {
                EXPECT_EQ(tall, written);
            } else {
                EXPECT_LT(tall, written);
                EXPECT_LE(written - tall, c.more + 1);
            }
            // Its own padding is taken down first: the table keeps its own where that is enough.
            if (!c.taken || c.own >= c.more) {
                EXPECT_EQ(tableAround, around);
            }
        });
    }
}

// A table inside the one cell of a table, its last row ending near a page's foot, then a line: the cell's
// row is taller than the page, so neither it nor the table inside starts the next page whole, and the layout
// leaves the line right after the table inside across the foot (what stands between, white space or an empty
// paragraph, changes nothing). The inside table gets room under it that begins the line at the next page's
// top: no line across a page's foot, every word once, in order.
TEST(PagesOfTheLayout, ALineAfterATableInsideACellOfARowTallerThanThePage) {
    // The inside table's lines and the line's top margin: with 59 lines and 3 px the line stands from 905
    // to 919 on a page whose foot is at 908; with 58 and 5 px it ends a pixel above the foot, with 59 and
    // 5 px it begins a pixel above, with 59 and 6 px at the foot.
    const std::pair<int, int> shapes[] = {{56, 3}, {57, 3}, {58, 3}, {59, 3}, {60, 3}, {61, 3},
                                          {62, 3}, {58, 5}, {59, 5}, {59, 6}};
    const char* betweens[] = {"", "\n\n", "\n<p></p>\n"}; // nothing, white space, an empty paragraph
    reporttest::TemplateDir dir;
    for (const char* between : betweens)
        for (const auto& [lines, margin] : shapes) {
            SCOPED_TRACE(QStringLiteral("%1 lines, a margin of %2 px, \"%3\" between")
                             .arg(lines)
                             .arg(margin)
                             .arg(QLatin1String(between))
                             .toStdString());
            QByteArray shape = "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                               "<tr><td>"
                               "<table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"2\">"
                               "<tr><td>{1}<br/>{1}<br/>{1}</td></tr><tr><td>";
            for (int i = 1; i <= lines; ++i)
                shape += "{1}<br/>";
            shape += QByteArray("{1}</td></tr></table>") + between + "<p style=\"margin-top: " +
                     QByteArray::number(margin) + "px\">{1}<br/>{1}<br/>{1}</p></td></tr></table>";
            const QString body =
                QStringLiteral("title: Inside\npaper: Letter portrait\n---\n") + withWords(shape.constData());
            const auto doc = report::Report::open(dir.write("Inside.rpt", body))->Build();
            const QString pdf = dir.path("inside.pdf");
            ASSERT_TRUE(doc->WritePdf(pdf));
            expectEachWordOnceOnItsPages(*doc, pdf);
        }
}

// A picture in a table's cell, in a row under title rows that the layout repeats at the top of each page: a
// line taller than the room its cell has on a page (the page less the titles) stays where the layout places
// it, and fitted to the page but not to that room, one that fell a few pixels above a page's foot stood
// across it, drawn above the next page's body; reduced from a made body. The row above brings the picture's
// row 2 px above the first page's foot; its line is 1 px shorter than the page less the titles, as tall, 1 px
// taller, and its picture taller than the whole page; under no title row, one and two. Whole and cut a row at
// a time: each word is drawn once, in its cell's order, within the body, no line stands across a page's
// foot, and the picture's line is drawn with its words, side by side on one page.
TEST(PagesOfTheLayout, APicturesLineUnderRepeatedTitlesFitsTheRoomTheyLeave) {
    reporttest::TemplateDir dir;
    QString header = QStringLiteral("page-header: <b>HEADER</b>");
    for (int l = 1; l <= 20; ++l)
        header += QStringLiteral("<p style=\"margin:0\">HEADER LINE %1</p>").arg(l);
    const QString pic = reporttest::picture();
    const auto plain = report::Report::open(dir.write(
        "Probe.rpt", QStringLiteral("title: Picture\npaper: A5 landscape\n%1\n---\n<p>{1}</p>").arg(header)));
    const QSizeF page = plain->Build()->Body().pageSize();
    const double step = report::layout::pageStep(page.height());
    // The height of the first line of the HTML in the body's font, laid out once.
    const auto firstLine = [&](const QString& html) {
        const auto doc = report::htmlDocument(html, QSizeF(page.width(), 10000));
        doc->pageCount();
        return doc->begin().layout()->lineAt(0).height();
    };
    // The height of a picture whose line (with the words given) is `height` pixels tall; 0 for none.
    const auto pictureFor = [&](const QString& line, double height) {
        for (int px = std::max(1, static_cast<int>(height) - 10); px <= height; ++px)
            if (firstLine(QString(line).replace(
                    QStringLiteral("{img}"),
                    QStringLiteral("<img src=\"%1\" width=\"10\" height=\"%2\">").arg(pic).arg(px))) ==
                height)
                return px;
        return 0;
    };
    struct Case {
        int titles;
        int more;     // the picture's line's height less the page less the titles
        bool tallest; // its picture taller than the page instead
    };
    const Case cases[] = {{0, -1, false}, {0, 0, false}, {0, 1, false}, {0, 0, true},
                          {1, -1, false}, {1, 0, false}, {1, 1, false}, {1, 0, true},
                          {2, -1, false}, {2, 0, false}, {2, 1, false}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 title rows, %2")
                         .arg(c.titles)
                         .arg(c.tallest ? QStringLiteral("taller than the page")
                                        : QStringLiteral("%1 px over").arg(c.more))
                         .toStdString());
        QString titles;
        for (int r = 0; r < c.titles; ++r)
            titles += QStringLiteral("<tr><th>{1}<br/>{1}</th><th>{1}</th></tr>");
        if (!titles.isEmpty())
            titles = QStringLiteral("<thead>") + titles + QStringLiteral("</thead>");
        const QString open =
            QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
        // The titles' height as the layout places them above the table's first row.
        double titled = 0;
        if (c.titles > 0) {
            const auto doc = report::htmlDocument(
                withWords((open + titles + QStringLiteral("<tr><td>{1}</td><td>{1}</td></tr></table>"))
                              .toUtf8()
                              .constData()),
                page);
            doc->pageCount();
            QTextTable& t = *report::layout::tablesOf(*doc).front();
            titled = *report::layout::rowTop(t, *doc->documentLayout(), c.titles) -
                     *report::layout::rowTop(t, *doc->documentLayout(), 0);
        }
        // Two rows of a picture each, as a picture is drawn no taller than four fifths of the page.
        const double above = step - titled - 2;
        const int spacer = pictureFor(QStringLiteral("<p>{img}</p>"), std::floor(above / 2));
        const int spacer2 = pictureFor(QStringLiteral("<p>{img}</p>"), above - std::floor(above / 2));
        const int tall = c.tallest ? static_cast<int>(3 * step)
                                   : pictureFor(QStringLiteral("<p>LEFT {img} RIGHT</p>"),
                                                std::floor(step - titled) + c.more);
        ASSERT_GT(spacer, 0);
        ASSERT_GT(spacer2, 0);
        ASSERT_GT(tall, 0);
        const QString shape =
            open + titles +
            QStringLiteral("<tr><td><img src=\"{pic}\" width=\"10\" height=\"%1\"></td><td>{1}</td></tr>"
                           "<tr><td><img src=\"{pic}\" width=\"10\" height=\"%2\"></td><td>{1}</td></tr>"
                           "<tr><td>{1} LEFT <img src=\"{pic}\" width=\"10\" height=\"%3\"> RIGHT "
                           "{1}</td><td>{2}</td></tr>"
                           "<tr><td>{2}</td><td>{2}</td></tr></table>")
                .arg(spacer)
                .arg(spacer2)
                .arg(tall);
        const QString body = withWords(shape.toUtf8().constData()).replace(QStringLiteral("{pic}"), pic);
        const QString path =
            dir.write("Picture.rpt",
                      QStringLiteral("title: Picture\npaper: A5 landscape\n%1\n---\n%2").arg(header, body));
        for (const std::size_t rows : {std::size_t{1}, report::Report::RowsAtATime}) {
            SCOPED_TRACE(rows);
            const auto doc = report::Report::open(path)->Build(rows);
            const QString pdf = dir.path("picture.pdf");
            ASSERT_TRUE(doc->WritePdf(pdf));
            expectEachWordOnceOnItsPages(*doc, pdf);
            std::map<QString, std::vector<std::pair<int, QRectF>>> beside;
            const auto placed = placedWords(pdf, doc->PageLayout());
            for (std::size_t p = 0; p < placed.size(); ++p)
                for (const auto& w : placed[p])
                    if (w.text == QStringLiteral("LEFT") || w.text == QStringLiteral("RIGHT"))
                        beside[w.text].emplace_back(static_cast<int>(p), w.box);
            ASSERT_EQ(beside["LEFT"].size(), 1u);
            ASSERT_EQ(beside["RIGHT"].size(), 1u);
            const auto& [leftPage, left] = beside["LEFT"].front();
            const auto& [rightPage, right] = beside["RIGHT"].front();
            EXPECT_EQ(rightPage, leftPage);
            EXPECT_NEAR(right.bottom(), left.bottom(), 1);
            EXPECT_LT(left.right(), right.left());
        }
    }
}

// A cell over two or three rows holding a table and a line after it, the rows beside it short, reduced from a
// made body: the rows below begin above the page's foot beside the cell, and where the table inside the cell
// reaches just past the foot the layout leaves the line right after it where it falls, across the foot, most
// of it drawn above the next page's body. Tables inside the cell of a few heights, each brought down a pixel
// at a time over the places around the foot: every word is drawn once, in its cell's order, within the body,
// and no line stands across a foot; and at some places (so the fixture still shows the layout doing so) the
// line stands across the foot with nothing moved.
TEST(PagesOfTheLayout, ALineAfterATableInACellOverRowsIsNotLeftAcrossTheFoot) {
    struct Case {
        const char* what;
        int span;
        const char* inner; // the rows of the table inside the cell
    };
    const Case cases[] = {
        {"over two rows", 2, "<tr><td>{2}</td></tr><tr><td>{3}</td></tr><tr><td></td><td>{1}</td></tr>"},
        {"over two rows, a taller table", 2,
         "<tr><td>{2}<br/>{2}<br/>{2}</td><td>{1}</td></tr><tr><td><span style=\"font-size:15pt\">{2}</span></td></tr>"},
        {"over three rows, a table of one row", 3, "<tr><td>{1}</td><td>{4}</td></tr>"},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString rows = QStringLiteral("<tr><td>{2}</td><td rowspan=\"%1\">{1}<table width=\"100%\" border=\"1\" "
                                      "cellspacing=\"1\" cellpadding=\"5\">%2</table>w09999</td><td>{1}</td></tr>")
                           .arg(c.span)
                           .arg(QString::fromUtf8(c.inner));
        for (int r = 1; r < c.span; ++r)
            rows += QStringLiteral("<tr><td>{1}</td><td>{1}</td></tr>");
        const QString table = QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">") +
                              rows + QStringLiteral("<tr><td>{2}</td><td>{2}</td><td>{2}</td></tr></table><p>{1}</p>");
        // The body with the table `down` pixels lower, and where its layout with nothing moved puts the line
        // after the table inside the cell, less the foot of the page on which it begins.
        const auto write = [&](int down) {
            const QString shape = QStringLiteral("<p>{1}</p><p style=\"margin-top: %1px\">{1}</p>").arg(down) + table;
            return dir.write("After.rpt", QStringLiteral("title: After\npaper: A5 portrait\n---\n%1")
                                              .arg(withWords(shape.toUtf8().constData())));
        };
        struct Line {
            double top = 0, bottom = 0;
        };
        const auto lineAfter = [&](int down) {
            report::setKeepingWhole(false);
            const auto doc = report::Report::open(write(down))->Build();
            report::setKeepingWhole(true);
            int from = 0;
            const auto laid = doc->Pieces().PieceOf(0, from);
            const double step = report::layout::pageStep(laid->pageSize().height());
            for (QTextBlock b = laid->begin(); b.isValid(); b = b.next())
                if (b.text() == QStringLiteral("w09999")) {
                    const double top = laid->documentLayout()->blockBoundingRect(b).top() + b.layout()->lineAt(0).y();
                    const double foot = (std::floor(top / step) + 1) * step;
                    return Line{top - foot, top + b.layout()->lineAt(0).height() - foot};
                }
            return Line{};
        };
        // From where the line would stand half across the foot, were the table inside the cell kept on the
        // page, to where its top would stand 1 to 2 px below the foot: the layout takes that table's last row
        // on, leaves the line across, and takes the row on again, the line's top 1 px above the foot and 1 px
        // below. Where the line stands is counted from a margin of 20 px, past the paragraph above's own.
        const Line high = lineAfter(20);
        const int first = 20 + static_cast<int>(std::ceil(-(high.bottom - high.top) / 2 - high.top));
        int across = 0;
        for (int down = first; down <= first + 8; ++down) {
            SCOPED_TRACE(down);
            const Line line = lineAfter(down);
            across += line.top < 0 && line.bottom > 0;
            const auto doc = report::Report::open(write(down))->Build();
            const QString pdf = dir.path("after.pdf");
            ASSERT_TRUE(doc->WritePdf(pdf));
            expectEachWordOnceOnItsPages(*doc, pdf);
        }
        EXPECT_GE(across, 1);
    }
}

// A table whose first row is taller than a page, and a row under it whose cell holds a word, a table of a
// picture and a line, as in two made bodies. Where the line would begin between 7 and 8 px above the page's
// foot the layout placed it right after the table inside the cell without looking at the foot, and left it
// across the foot, most of it above, cut by the foot where drawn; the row above runs across a foot too, so
// no room under it takes the row to the next page. The picture's height brings the line to a few places
// above there and 1 px either side, where the layout takes the line alone, or the table inside the cell, to
// the next page of itself (a pixel is the least a picture moves it by): every word is drawn
// once, in order, within the body, no line across a foot; where the line stood across the foot with nothing
// moved, the table inside the cell starts the next page with the line, and elsewhere each word is drawn on
// the page it has with nothing moved.
TEST(PagesOfTheLayout, ALineRightAfterATableInsideACellAcrossThePagesFootGoesOnWithThatTable) {
    struct Case {
        const char* what;
        int more;    // the picture's height less the one that leaves the line across
        bool across; // the line left across the foot with nothing moved
    };
    const Case cases[] = {
        {"the line's bottom 7 px above the foot", -14, false},
        {"the line 7 px higher, its bottom just above the foot", -7, false},
        {"the line 1 px higher, which the layout takes to the next page", -1, false},
        {"the line left across the foot", 0, true},
        {"the line 1 px lower, whose table the layout takes to the next page", 1, false},
    };
    // The first row's cell of 90 lines, w00001 to w00090; then w00091 beside it, and the row's words:
    QString shape = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\">\n<tr><td>");
    for (int i = 0; i < 90; ++i)
        shape += QStringLiteral("{1}<br/>");
    shape += QStringLiteral("</td><td>{1}</td></tr>\n<tr><td>{1}<table width=\"100%\" border=\"1\" cellspacing=\"1\" "
                            "cellpadding=\"2\"><tr><td>{1}<img src=\"{pic}\" width=\"20\" height=\"{height}\"></td></tr>"
                            "</table>{1}</td><td>{1}</td></tr>\n</table>");
    const QString before = QStringLiteral("w00092"), inner = QStringLiteral("w00093"), line = QStringLiteral("w00094");
    const QString words = withWords(shape.toUtf8().constData()).replace(QStringLiteral("{pic}"), reporttest::picture());
    reporttest::TemplateDir dir;
    struct Drawn {
        std::map<QString, int> pages; // each word's page as drawn
        double top = 0, height = 0;   // the line's, less the foot of its top's page, as laid out
    };
    const auto draw = [&](int picture, bool keep) {
        const QString body = QStringLiteral("title: Foot\npaper: A4 portrait\n---\n") +
                             QString(words).replace(QStringLiteral("{height}"), QString::number(picture));
        report::setKeepingWhole(keep);
        const auto doc = report::Report::open(dir.write("Foot.rpt", body))->Build();
        Drawn d;
        const QString pdf = dir.path("foot.pdf");
        EXPECT_TRUE(doc->WritePdf(pdf));
        if (keep)
            expectEachWordOnceOnItsPages(*doc, pdf);
        const auto placed = placedWords(pdf, doc->PageLayout());
        for (std::size_t p = 0; p < placed.size(); ++p)
            for (const auto& w : placed[p])
                d.pages.emplace(w.text, static_cast<int>(p));
        int from = 0;
        const auto laid = doc->Pieces().PieceOf(0, from); // laid out again: as the body was kept or not
        report::setKeepingWhole(true);
        const double step = report::layout::pageStep(laid->pageSize().height());
        for (QTextBlock b = laid->begin(); b.isValid(); b = b.next())
            if (b.text() == line) {
                const QTextLine first = b.layout()->lineAt(0);
                const double top = laid->documentLayout()->blockBoundingRect(b).top() + first.y();
                d.top = top - (std::floor(top / step) + 1) * step;
                d.height = first.height();
            }
        return d;
    };
    // The line well above the foot with a picture 100 px tall: the picture that brings its top between 7 and
    // 8 px above the foot.
    const int across = 100 + static_cast<int>(std::floor(-7 - draw(100, false).top));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn none = draw(across + c.more, false);
        const Drawn kept = draw(across + c.more, true);
        if (!c.across) {
            EXPECT_EQ(kept.pages, none.pages);
            continue;
        }
        // The fixture shows the layout leaving the line across the foot, most of it above.
        EXPECT_LT(none.top + none.height / 2, 0);
        EXPECT_GT(none.top + none.height, 0);
        EXPECT_EQ(kept.pages.at(line), kept.pages.at(before) + 1);
        EXPECT_EQ(kept.pages.at(inner), kept.pages.at(line));
    }
}
