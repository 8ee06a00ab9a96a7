// A field of the format "rtf" prints its rich text with its formatting; every other value stays text.
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "support/DocView.h"

#include <QTextBlock>
#include <QTextList>

#include <gtest/gtest.h>

using namespace rtftest;

namespace {

// One format line covers both Body and Empty. Body stands outside any paragraph tag because its
// value brings paragraphs of its own, while Note has no format and must print as plain text.
const char* Template = R"(title: Result
parameter: Body text
parameter: Note text
parameter: Empty text
format: Body Empty = rtf
----
<p>Note: {{Note}}</p>
{{Body}}
<p>[{{{Empty}}}] after</p>
)";

// Font sizes are in half-points, so fs28 is 14pt and fs20 is 10pt. The second bullet paragraph has
// no pard and therefore keeps the list settings of the first. The markup in the third line is
// literal text and must survive as typed.
const char* Result =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
    "\\pard\\qc\\b\\fs28 RESULT HEADING\\b0\\fs20\\par"
    "\\pard Typed <b>markup</b> &amp; {\\i italic}\\tab tab.\\par"
    "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-360\\li720 first point\\par"
    "{\\pntext\\f1\\'b7\\tab}second point\\par}";

TEST(ReportRichText, PrintsTheFormattingAndEscapesAllText) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Result.rpt", Template));
    // Values follow the order of the parameter lines: Body, Note, Empty. The last is null and must
    // leave nothing between the brackets.
    r->SetParameterValues({QString::fromLatin1(Result), QStringLiteral("<i>not markup</i>"), db::Value()});
    const auto doc = r->Build();
    const QTextDocument& body = doc->Body();

    EXPECT_EQ(paragraphs(body), QStringList({"Note: <i>not markup</i>", "RESULT HEADING",
                                             "Typed <b>markup</b> &amp; italic\ttab.", "first point",
                                             "second point", "[] after "}));
    EXPECT_TRUE(blockOf(body, "RESULT").blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(charText(formatOf(body, "RESULT"), body), "Arial 14pt b");
    EXPECT_EQ(charText(formatOf(body, "italic"), body), "Arial 10pt i");
    // Only the last word is compared, so the font's family is left open. Bold text would end in
    // "b", as the heading does above, so this also shows that the note is plain.
    EXPECT_EQ(charText(formatOf(body, "Note"), body).section(' ', -1), "9pt"); // the report's own font
    EXPECT_TRUE(isBullet(blockOf(body, "first point")));
    EXPECT_TRUE(isBullet(blockOf(body, "second point")));
    // The list must end with the value and not take in the template's next paragraph.
    EXPECT_FALSE(blockOf(body, "after").textList());

    const QString pdf = dir.path("result.pdf");
    doc->WritePdf(pdf);
    const QString text = reporttest::squeezed(reporttest::pdfText(pdf));
    EXPECT_TRUE(text.contains("RESULT HEADING")) << text.toStdString();
    EXPECT_TRUE(text.contains(" first point\n second point")) << text.toStdString(); // bullets are drawn
    EXPECT_TRUE(text.contains("Typed <b>markup</b> &amp; italic")) << text.toStdString();
}

// A value's font names reach the HTML as well: markup hidden in one adds no picture and no formatting.
TEST(ReportRichText, MarkupInAFontNameStaysAName) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Result.rpt", Template));
    // The font name runs up to the semicolon and holds both kinds of quote, so it would end an
    // attribute written with either one.
    r->SetParameterValues({QString::fromLatin1("{\\rtf1{\\fonttbl{\\f0 A'\"></span><img src=\"x.png\"><b>b;}}"
                                               "\\f0 text\\par}"),
                           QString(), db::Value()});
    const auto doc = r->Build();
    const QTextDocument& body = doc->Body();
    EXPECT_EQ(paragraphs(body), QStringList({"Note: ", "text", "[] after "}));
    EXPECT_EQ(formatOf(body, "text").fontWeight(), QFont::Normal); // no <b> took effect
}

// Hidden text of a result is not printed, nor is its paragraph mark a break on paper.
TEST(ReportRichText, PrintsNoHiddenText) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Result.rpt", Template));
    // Text is hidden in two ways: by a group, which ends at its brace, and by v switched off again
    // with v0. One space after each control word belongs to the word; the second space after v0 is
    // visible and parts "normal" from "both".
    r->SetParameterValues(
        {QString::fromLatin1("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hearing "
                             "{\\v SECRETNOTE\\par}normal\\v  HIDDENCODE\\v0  both ears.\\par}"),
         QString(), db::Value()});
    const auto doc = r->Build();
    // The hidden par must not split the line, so "Hearing" and "normal" stay in one paragraph.
    EXPECT_EQ(paragraphs(doc->Body()), QStringList({"Note: ", "Hearing normal both ears.", "[] after "}));

    const QString pdf = dir.path("result.pdf");
    doc->WritePdf(pdf);
    const QString text = reporttest::squeezed(reporttest::pdfText(pdf));
    EXPECT_TRUE(text.contains("Hearing normal both ears.")) << text.toStdString();
    EXPECT_FALSE(text.contains("SECRETNOTE")) << text.toStdString();
    EXPECT_FALSE(text.contains("HIDDENCODE")) << text.toStdString();
}

} // namespace
