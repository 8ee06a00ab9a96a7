// RTF written by other programs, read as they show it: fixtures/README.md tells how each file was made.
#include "support/DocView.h"

#include "platform/rtf/Rtf.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace rtftest;

namespace {

// EXPECT_TRUE records a file that won't open but does not stop the test, so the caller carries on
// with empty bytes. GC_SOURCE_DIR has to expand to a string literal, because the path is joined to
// it at compile time.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(GC_SOURCE_DIR "/tests/platform/rtf/fixtures/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The two tests that use this append their own tail, since the word processor's text holds "€ 5"
// and Pandoc's does not.
const QString Characters = QString::fromUtf8("Café, naïve — “quoted” 10°C");

// A result as the rich text box wrote it: formatting switched on and off in one group, bullets in the
// \pn form.
TEST(OtherWriters, TheBoxsOwnForm) {
    QTextDocument doc;
    EXPECT_EQ(rtf::read(fixture("boxform.rtf"), doc), QStringList());
    // The two list items appear here without a bullet character, because the \pn form turns into
    // list formatting. The line break before "Audiologist" is a separator inside one paragraph,
    // not a new paragraph.
    EXPECT_EQ(paragraphs(doc),
              QStringList({"AUDIOMETRY REPORT", "", "Right ear: normal hearing; mild loss at 4000 Hz.",
                           "Left ear: moderate loss, none.", "Pure tone average: 15 dB",
                           "Speech reception: 20 dB",
                           QString::fromUtf8("Remarks: the patient’s results\tare within normal limits."),
                           QString::fromUtf8("Dr. José Santos") + QChar::LineSeparator + "Audiologist",
                           "H2O, 103, up and down."}));
    // One line describes one paragraph: its alignment, list and indents, then its runs, so a
    // switch that is not turned off in time shows up as a wrongly marked run. Splitting at '\n'
    // leaves the line separator in the signature's paragraph alone. The empty second paragraph
    // still has a font and size to compare.
    EXPECT_EQ(describe(doc).split('\n'),
              QStringList({
                  R"(center [Arial 14pt b]"AUDIOMETRY REPORT")",
                  R"(left (empty Arial 10pt))",
                  R"(left [Arial 10pt b]"Right ear:" [Arial 10pt]" normal hearing; " [Arial 10pt i]"mild" [Arial 10pt]" loss at 4000 Hz.")",
                  R"(left [Arial 10pt u]"Left ear:" [Arial 10pt]" " [Arial 10pt #ff0000]"moderate" [Arial 10pt]" loss, " [Arial 10pt s]"none" [Arial 10pt]".")",
                  R"(left bullet li120 [Arial 10pt]"Pure tone average: 15 dB")",
                  R"(left bullet li120 [Arial 10pt]"Speech reception: 20 dB")",
                  QString::fromUtf8(R"(justify li720 ri720 [Times New Roman 12pt]"Remarks: the patient’s results	are within normal limits.")"),
                  QString::fromUtf8(R"(right [Arial 10pt]"Dr. José Santos)") + QChar::LineSeparator + R"(Audiologist")",
                  R"(left [Arial 10pt]"H" [Arial 10pt sub]"2" [Arial 10pt]"O, 10" [Arial 10pt super]"3" [Arial 10pt]", " [Arial 10pt up6]"up" [Arial 10pt]" and " [Arial 10pt up-6]"down" [Arial 10pt]".")",
              }));
}

// Paragraphs in groups of their own, \bullet as text, \uN with its fallback.
TEST(OtherWriters, Pandoc) {
    QTextDocument doc;
    EXPECT_EQ(rtf::read(fixture("pandoc.rtf"), doc), QStringList());
    // Here the bullet and its tab are ordinary characters of the paragraph, so they have to come
    // through in the text; no list is made of them.
    EXPECT_EQ(paragraphs(doc),
              QStringList({"AUDIOMETRY REPORT", "Right ear: normal hearing, mild loss at 4000 Hz.",
                           QString::fromUtf8("•\tPure tone average: 15 dB"),
                           QString::fromUtf8("•\tSpeech reception: 20 dB"),
                           Characters + QString::fromUtf8(", Ñ, α β, 日本, {braces} and back\\slash.")}));
    EXPECT_EQ(charText(formatOf(doc, "AUDIOMETRY"), doc), "Helvetica 18pt b");
    EXPECT_EQ(charText(formatOf(doc, "Right ear"), doc), "Helvetica 12pt b");
    EXPECT_EQ(charText(formatOf(doc, "mild"), doc), "Helvetica 12pt i");
    // "normal" follows the bold "Right ear" in the same paragraph, so a plain result shows that
    // the bold ended with its words.
    EXPECT_EQ(charText(formatOf(doc, "normal"), doc), "Helvetica 12pt");
    // Qt's margin times 15 gives twips: a left margin of 24 is 360, and a text indent of -24 is
    // -360. Together they start the first line at 0, where the bullet stands.
    EXPECT_EQ(blockOf(doc, "Pure tone").blockFormat().leftMargin() * 15, 360);
    EXPECT_EQ(blockOf(doc, "Pure tone").blockFormat().textIndent() * 15, -360);
}

// A word processor's file: a style sheet, list tables, page setup, a table and a picture around the
// text; its lists in the newer form, kept as their text.
TEST(OtherWriters, WordProcessor) {
    QTextDocument doc;
    // The lists are compared in order, Tables before Pictures. A table is reported even though its
    // words are kept: each row becomes a paragraph with tabs between the cells.
    EXPECT_EQ(rtf::read(fixture("wordprocessor.rtf"), doc), QStringList({rtf::Tables, rtf::Pictures}));
    EXPECT_EQ(paragraphs(doc),
              QStringList({"AUDIOMETRY REPORT",
                           "Right ear: normal, mild loss, see note, struck, red text, H2O, x2.",
                           "Right aligned", "Justified paragraph text.",
                           QString::fromUtf8("•\tPure tone average: 15 dB"),
                           QString::fromUtf8("•\tSpeech reception: 20 dB"), "Freq\tLeft\tRight", "500\t10\t15",
                           "Picture: ",
                           Characters + QString::fromUtf8(", € 5, Ñ, α β, 日本, {braces} and back\\slash.")}));
    const QTextBlock heading = doc.begin();
    // Alignment is a set of flags, so the wanted bit is tested instead of comparing the whole
    // value.
    EXPECT_TRUE(heading.blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(charText(formatOf(doc, "AUDIOMETRY"), doc), "Arial 18pt b");
    EXPECT_EQ(charText(formatOf(doc, "normal"), doc), "Arial 12pt b");
    EXPECT_EQ(charText(formatOf(doc, "mild"), doc), "Arial 12pt i");
    EXPECT_EQ(charText(formatOf(doc, "see note"), doc), "Arial 12pt u");
    EXPECT_EQ(charText(formatOf(doc, "struck"), doc), "Arial 12pt s");
    EXPECT_EQ(charText(formatOf(doc, "red text"), doc), "Arial 12pt #ff0000");
    // The search words pick out which 2 is meant: "2O" occurs in "H2O" and "2." in "x2.". This
    // file lowers and raises them by an offset, so they read as up-2 and up8, not as the sub and
    // super of the box's form.
    EXPECT_EQ(charText(formatOf(doc, "2O"), doc), "Arial 12pt up-2");
    EXPECT_EQ(charText(formatOf(doc, "2."), doc), "Arial 12pt up8");
    EXPECT_TRUE(blockOf(doc, "Right aligned").blockFormat().alignment() & Qt::AlignRight);
    EXPECT_TRUE(blockOf(doc, "Justified").blockFormat().alignment() & Qt::AlignJustify);
}

} // namespace
