// A document written as RTF and read back shows as it did, and the RTF says it in the plain words other
// readers know.
#include "support/DocView.h"

#include "platform/rtf/Rtf.h"

#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

#include <functional>

using namespace rtftest;

namespace {

// Family and size are stated before the caller's change is applied, so a case names just what
// differs from Arial 10 pt and can still override either of the two.
QTextCharFormat format(std::function<void(QTextCharFormat&)> set) {
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Arial")});
    f.setFontPointSize(10);
    set(f);
    return f;
}

QTextCharFormat plain() {
    return format([](QTextCharFormat&) {});
}

// At the very start the document already has one empty paragraph, which is formatted in place;
// inserting a block there would leave a stray empty one on top. Later calls insert a block, which
// copies the format of the paragraph before it, and setBlockFormat then replaces that copy so that
// indents and list membership do not carry over.
void paragraph(QTextCursor& c, Qt::Alignment a = Qt::AlignLeft) {
    if (!c.atStart())
        c.insertBlock();
    QTextBlockFormat bf;
    bf.setAlignment(a);
    c.setBlockFormat(bf);
}

void bullet(QTextCursor& c, const QString& text) {
    paragraph(c);
    c.insertText(text, plain());
    QTextBlock previous = c.block().previous();
    // Neighbouring bullets share one list: "second" joins the list of "first". After an ordinary
    // paragraph, or at the start of the document where there is no previous block, a new list is
    // made.
    if (previous.isValid() && previous.textList()) {
        previous.textList()->add(c.block());
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        c.createList(lf);
    }
}

// The build function fills a new document through a cursor at its start. The pieces are looked up
// one by one as substrings, so their order in the RTF is not checked.
struct Case {
    const char* name;
    std::function<void(QTextCursor&)> build;
    std::vector<QByteArray> written; // pieces the RTF holds
};

// The static list is built on the first call, so the suite's range and the tests' indexes refer to
// the same finished cases whichever asks first.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"attributes",
         [](QTextCursor& c) {
             c.insertText("plain ", plain());
             c.insertText("bold ", format([](auto& f) { f.setFontWeight(QFont::Bold); }));
             c.insertText("italic ", format([](auto& f) { f.setFontItalic(true); }));
             c.insertText("underline ", format([](auto& f) { f.setFontUnderline(true); }));
             c.insertText("struck ", format([](auto& f) { f.setFontStrikeOut(true); }));
             c.insertText("all", format([](auto& f) {
                              f.setFontWeight(QFont::Bold);
                              f.setFontItalic(true);
                              f.setFontUnderline(true);
                              f.setFontStrikeOut(true);
                          }));
         },
         {"\\b bold", "\\i italic", "\\ul underline", "\\strike struck", "\\b\\i\\ul\\strike all"}},
        {"fonts, sizes and colours",
         [](QTextCursor& c) {
             c.insertText("Arial ten ", plain());
             c.insertText("Courier fourteen ", format([](auto& f) {
                              f.setFontFamilies({QStringLiteral("Courier New")});
                              f.setFontPointSize(14);
                          }));
             // RTF counts font sizes in half points, so 10.5 pt becomes \fs21 without losing the
             // half, and 14 pt becomes \fs28.
             c.insertText("half ", format([](auto& f) { f.setFontPointSize(10.5); }));
             // The colour table opens with an empty entry, number 0, so the first colour used is
             // \cf1 and the second \cf2.
             c.insertText("red ", format([](auto& f) { f.setForeground(QColor(255, 0, 0)); }));
             c.insertText("blue", format([](auto& f) { f.setForeground(QColor(0, 0, 128)); }));
         },
         {"{\\f2\\fnil\\fcharset0 Courier New;}", "\\f2\\fs28 Courier", "\\fs21 half",
          "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}", "\\cf1 red", "\\cf2 blue"}},
        {"a font name holding a semicolon",
         [](QTextCursor& c) {
             // In the font table a semicolon ends the name, so the one inside the name has to go
             // out as the escaped byte \'3b; left bare, it would cut the name to "Lab".
             c.insertText("named", format([](auto& f) { f.setFontFamilies({QStringLiteral("Lab; Mono")}); }));
         },
         {"{\\f1\\fnil\\fcharset0 Lab\\'3b Mono;}", "\\f1\\fs20 named"}},
        {"raised and lowered",
         [](QTextCursor& c) {
             c.insertText("H", plain());
             c.insertText("2", format([](auto& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }));
             c.insertText("O x", plain());
             c.insertText("2", format([](auto& f) {
                              f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                          }));
             c.insertText(" up", format([](auto& f) { f.setBaselineOffset(30); })); // 3 pt of 10
             c.insertText(" down", format([](auto& f) { f.setBaselineOffset(-10); }));
         },
         {"\\sub 2", "\\super 2", "\\up6  up", "\\dn2  down"}},
        {"alignment and indents",
         [](QTextCursor& c) {
             paragraph(c, Qt::AlignLeft);
             c.insertText("left", plain());
             paragraph(c, Qt::AlignHCenter);
             c.insertText("centred heading", format([](auto& f) { f.setFontWeight(QFont::Bold); }));
             paragraph(c, Qt::AlignRight);
             c.insertText("right", plain());
             paragraph(c, Qt::AlignJustify);
             c.insertText("justified", plain());
             paragraph(c);
             // This format replaces the one paragraph() has just set. Lengths become twips at 15
             // to the unit: 48 is \li720, 24 is \ri360 and -16 is \fi-240.
             QTextBlockFormat bf;
             bf.setLeftMargin(48);
             bf.setRightMargin(24);
             bf.setTextIndent(-16);
             c.setBlockFormat(bf);
             c.insertText("indented", plain());
         },
         {"\\pard\\ql", "\\pard\\qc", "\\pard\\qr", "\\pard\\qj", "\\li720\\ri360\\fi-240"}},
        {"bullets",
         [](QTextCursor& c) {
             c.insertText("Findings:", plain());
             bullet(c, "first");
             bullet(c, "second");
             paragraph(c);
             c.insertText("between", plain());
             // The paragraph before this one is in no list, so a second list starts here.
             bullet(c, "again");
         },
         {"{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}",
          "{\\f1\\fnil\\fcharset2 Symbol;}"}},
        {"code-page and other characters",
         [](QTextCursor& c) {
             c.insertText(QString::fromUtf8("Café € “quoted” — Ñ ¼"), plain());
             paragraph(c);
             c.insertText(QString::fromUtf8("α β 日本 😀"), plain());
         },
         {"Caf\\'e9 \\'80 \\'93quoted\\'94 \\'97 \\'d1 \\'bc", "\\u945\\'3f \\u946\\'3f \\u26085\\'3f\\u26412\\'3f \\u-10179\\'3f\\u-8704\\'3f"}},
        {"braces, backslashes, tabs and line breaks",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("{braces} and \\back\\slash\\"), plain());
             paragraph(c);
             c.insertText(QStringLiteral("a\tb") + QChar::LineSeparator + QStringLiteral("next line"), plain());
             paragraph(c);
             // Runs of blanks have to survive as they are, at the paragraph's start too. No blank
             // follows \~ in the expected RTF, because a blank there would be read as text.
             c.insertText(QStringLiteral("  two  blanks  ") + QChar(0x00A0) + QStringLiteral("kept"), plain());
         },
         {"\\{braces\\} and \\\\back\\\\slash\\\\", "a\\tab b\\line next line", "  two  blanks  \\~kept"}},
        {"empty paragraphs keep their size",
         [](QTextCursor& c) {
             c.insertText("above", plain());
             paragraph(c);
             // An empty paragraph has no run to hold a font, so its size is set on the block's own
             // character format; 20 pt is expected as \fs40 directly before \par.
             c.setBlockCharFormat(format([](auto& f) { f.setFontPointSize(20); }));
             paragraph(c);
             c.insertText("below", plain());
             paragraph(c);
         },
         {"\\fs40\\par"}},
        {"an empty document", [](QTextCursor&) {}, {"\\pard\\ql"}},
    };
    return all;
}

// The parameter is an index into cases(), so a test's own name says just a number; the trace adds
// the case's name to a failure.
class RoundTrip : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RoundTrip, ReadsBackAsWritten) {
    const Case& k = cases()[GetParam()];
    SCOPED_TRACE(k.name);
    QTextDocument doc;
    QTextCursor c(&doc);
    k.build(c);

    const QByteArray written = rtf::write(doc);
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0"));
    // The last paragraph is closed by \par as well, even in an empty document. The reader must not
    // open another paragraph for that mark, which the block count below would show.
    EXPECT_TRUE(written.endsWith("\\par\r\n}"));
    // Where char is signed, a byte such as 0xE9 is negative and would pass a plain comparison with
    // 0x80, hence the cast.
    for (const char ch : written)
        ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80) << "the RTF is ASCII";
    for (const QByteArray& piece : k.written)
        EXPECT_TRUE(written.contains(piece)) << piece.constData() << "\nin\n" << written.constData();

    QTextDocument back;
    EXPECT_EQ(rtf::read(written, back), QStringList());
    EXPECT_EQ(describe(back), describe(doc));
    EXPECT_EQ(back.blockCount(), doc.blockCount());
    // Writing the copy again must give the same bytes, which also catches differences that
    // describe does not print.
    EXPECT_EQ(rtf::write(back), written);
}

INSTANTIATE_TEST_SUITE_P(Documents, RoundTrip, ::testing::Range<std::size_t>(0, cases().size()));

// Text as the database hands it over: characters beyond ASCII outside the escapes stand for themselves;
// an escaped byte still goes through the code page.
TEST(Rtf, TextFromTheDatabaseKeepsItsCharacters) {
    QTextDocument doc;
    // This passes a QString, not bytes: the two Japanese characters have no place in code page
    // 1252 and must not go through it, while \'e9 still becomes é.
    rtf::read(QString::fromUtf8("{\\rtf1\\ansi Señor \\'e9t\\'e9 日本}"), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Señor été 日本"));
}

// A run of nothing but characters the writer leaves out states no format and names no font: the RTF read
// back writes the same bytes again.
TEST(Rtf, RunOfUnwrittenCharactersWritesNoFormat) {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("before ", plain());
    c.insertText(QString(QChar(0xFFFC)), format([](auto& f) {
                     f.setFontWeight(QFont::Bold);
                     f.setFontFamilies({QStringLiteral("Courier New")});
                 }));
    c.insertText(QString(QChar(0x0001)), format([](auto& f) { f.setFontItalic(true); }));
    c.insertText("after", plain());

    const QByteArray written = rtf::write(doc);
    // These are substring checks, so they match any control word that begins with b or i. They
    // hold because this document gives the writer no reason to use one.
    EXPECT_FALSE(written.contains("\\b")) << written.constData();
    EXPECT_FALSE(written.contains("\\i")) << written.constData();
    EXPECT_FALSE(written.contains("Courier")) << written.constData();
    QTextDocument back;
    rtf::read(written, back);
    // With the two characters gone, the text on either side has equal formats and reads back as
    // one run.
    EXPECT_EQ(describe(back), R"(left [Arial 10pt]"before after")");
    EXPECT_EQ(rtf::write(back), written);
}

// Hidden text is neither shown nor printed: its characters, tabs, breaks and list text are dropped, a hidden
// paragraph mark joins its paragraph to the next, and nothing of it is written back.
TEST(Rtf, HiddenTextIsDropped) {
    struct Case {
        const char* name;
        const char* body;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"a hidden group among formatted words", "Result: {\\v\\b code 123 }{\\b normal}\\par",
         R"(left [Arial 10pt]"Result: " [Arial 10pt b]"normal")"},
        {"switched on and off, escapes and breaks inside",
         "a \\v secret\\'e9\\u945?\\tab\\line\\~\\emdash\\v0 b\\v1 c\\v0\\par", R"(left [Arial 10pt]"a b")"},
        {"a hidden paragraph mark", "first {\\v note\\par}second\\par third",
         R"(left [Arial 10pt]"first second")"
         "\n"
         R"(left [Arial 10pt]"third")"},
        {"plain ends it", "\\v gone\\plain\\f0\\fs20 kept", R"(left [Arial 10pt]"kept")"},
        {"hidden list text", "{\\pntext\\v 1.\\tab}item", R"(left [Arial 10pt]"item")"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QTextDocument doc;
        // The body starts in Arial 10 pt. The blank after \fs20 ends that control word, so it is
        // not part of the text that follows.
        EXPECT_EQ(rtf::read(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + k.body + "}", doc),
                  QStringList());
        EXPECT_EQ(describe(doc), k.shown);

        const QByteArray written = rtf::write(doc);
        // Each case is checked against the words of all of them, and \v itself must be absent:
        // hidden text is left out, not written back as hidden.
        for (const char* word : {"code", "secret", "gone", "note", "1.", "\\v"})
            EXPECT_FALSE(written.contains(word)) << word << " in\n" << written.constData();
        QTextDocument back;
        rtf::read(written, back);
        EXPECT_EQ(describe(back), k.shown);
    }
}

} // namespace
