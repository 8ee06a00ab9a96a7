// The pages drawn are the pages the layout gives: bodies that were cut or refused in ways of their own, each
// held against the words its PDF shows.
#include "PageWords.h"
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportView.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using reporttest::pageFaults;
using reporttest::placedWords;

namespace {

std::string faultsText(const QStringList& faults) {
    return faults.join('\n').toStdString();
}

// A small picture as a data address, drawn at the size its tag asks for.
QString picture() {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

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
    const QString img = picture();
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
