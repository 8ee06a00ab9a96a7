// Malformed and hostile RTF: read as far as it makes sense, never stopping the program or stalling it.
#include "support/DocView.h"

#include "platform/rtf/Rtf.h"

#include <gtest/gtest.h>

using namespace rtftest;

namespace {

// Feeds the RTF reader broken, truncated and oversized inputs and compares the paragraphs it
// yields, and the list it returns of what was dropped, with those expected. Each entry of the
// table runs as a test of its own, chosen by index, and its document is then written and read
// again. A separate test pins the limits on indents and font sizes.
struct Case {
    const char* name;
    QByteArray input;
    QStringList paragraphs;
    // Compared in order with what the read returns; a case that omits it expects an empty list.
    QStringList notKept = {};
};

QByteArray repeated(const QByteArray& piece, int times) {
    return piece.repeated(times);
}

// The table is static, so references to its entries stay good for the whole run.
const std::vector<Case>& cases() {
    // Half a surrogate pair: -10179 + 65536 is 0xD83D, a high half alone, so U+FFFD is expected.
    // Numbers beyond range: the first character becomes U+FFFF and the huge skip count swallows
    // only the eight letters a to h, leaving "ij". Binary data: the five braces after \bin5 are
    // data, b is still in the picture, and the sixth brace closes it, so "ac" remains.
    static const std::vector<Case> all = {
        {"empty input", "", {""}},
        {"not RTF: plain text, a paragraph a line", "first\r\nsecond\nthird", {"first", "second", "third"}},
        {"cut off inside the document", "{\\rtf1 abc {\\b bold", {"abc bold"}},
        {"cut off inside a destination", "{\\rtf1 abc\\par def{\\*\\unknown ghi", {"abc", "def"}},
        {"cut off inside an escape", "{\\rtf1 abc\\'4", {"abc"}},
        {"cut off after a backslash", "{\\rtf1 abc\\", {"abc"}},
        {"stray closing braces and text after the end", "{\\rtf1 abc}}} def {\\rtf1 ghi}", {"abc"}},
        {"blanks before the document", "  \r\n{\\rtf1 abc}", {"abc"}},
        {"a bad escape", "{\\rtf1 a\\'zzb\\'}", {"azzb"}},
        {"a control byte escaped", "{\\rtf1 a\\'0ab\\'00c\\u10?d\\u8233?e}", {"abcde"}},
        {"half of a surrogate pair", "{\\rtf1 a\\u-10179?b}", {QString::fromUtf8("a\uFFFDb")}},
        {"numbers beyond any range",
         "{\\rtf1\\uc99999999999999 \\u99999999999 abcdefghij\\uc1 \\u-99999999999 yz}",
         {QChar(0xFFFF) + QStringLiteral("ij") + QChar(0x8000) + QStringLiteral("z")}},
        {"an overlong control word", "{\\rtf1 a\\" + repeated("x", 100000) + "123 b}", {"ab"}},
        {"a huge font size and unknown font and colour",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;}\\f99\\cf99\\fs99999999999 big}", {"big"}},
        {"a font name ending in a control character", "{\\rtf1{\\fonttbl{\\f0 Arial \\u2?;}}\\f0 a}", {"a"}},
        {"an unknown code page", "{\\rtf1\\ansicpg99999 caf\\'e9}", {QString::fromUtf8("café")}},
        {"another code page", "{\\rtf1\\ansicpg1251 \\'cf\\'f0\\'e8}", {QString::fromUtf8("При")}},
        {"two-byte characters", "{\\rtf1\\ansicpg932 \\'93\\'fa\\'96\\'7b}", {QString::fromUtf8("日本")}},
        {"binary data longer than the input", "{\\rtf1 a{\\pict\\bin99999999 }}", {"a"}, {rtf::Pictures}},
        {"binary data that looks like RTF", "{\\rtf1 a{\\pict\\bin5 }}}}}b}c}", {"ac"}, {rtf::Pictures}},
        {"objects and footnotes", "{\\rtf1 a{\\object{\\result b}} c{\\footnote d}}", {"a c"},
         {rtf::Objects, rtf::Footnotes}},
        {"deep groups", "{\\rtf1 " + repeated("{", 1000000) + "deep" + repeated("}", 1000000) + " end}",
         {"deep end"}},
        {"deep groups left open", "{\\rtf1 " + repeated("{\\b ", 300000) + "open", {"open"}},
        {"many paragraphs of bullets and cells",
         "{\\rtf1 " + repeated("{\\*\\pn\\pnlvlblt}a\\cell\\par", 20000) + "}",
         QStringList(20000, QStringLiteral("a")), {rtf::Tables}},
    };
    return all;
}

class Hostile : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Hostile, ReadsWhatMakesSense) {
    const Case& k = cases()[GetParam()];
    SCOPED_TRACE(k.name);
    QTextDocument doc;
    EXPECT_EQ(rtf::read(k.input, doc), k.notKept);
    EXPECT_EQ(paragraphs(doc), k.paragraphs);
    // Whatever was read is written so that it reads back the same.
    QTextDocument back;
    rtf::read(rtf::write(doc), back);
    EXPECT_EQ(describe(back), describe(doc));
}

// The end of the range is excluded, so the last index is size() - 1.
INSTANTIATE_TEST_SUITE_P(Inputs, Hostile, ::testing::Range<std::size_t>(0, cases().size()));

TEST(Hostile, LimitsOfSizesAndIndents) {
    QTextDocument doc;
    rtf::read("{\\rtf1\\li99999999\\ri-5\\fi-99999999\\fs99999 a\\par\\pard\\up99999 b\\fs0 c}", doc);
    const QTextBlockFormat first = doc.begin().blockFormat();
    // RTF gives indents in twips, 1440 to the inch; 15 of them make one unit of the margin at 96
    // to the inch.
    EXPECT_EQ(first.leftMargin() * 15, rtf::MaxIndent);
    EXPECT_EQ(first.rightMargin(), 0);
    EXPECT_EQ(first.textIndent() * 15, -rtf::MaxIndent);
    EXPECT_EQ(formatOf(doc, "a").fontPointSize(), rtf::MaxFontSize);
    EXPECT_EQ(charText(formatOf(doc, "b"), doc).section(' ', -1), QStringLiteral("up%1").arg(2 * rtf::MaxFontSize));
    EXPECT_EQ(formatOf(doc, "c").fontPointSize(), 1);
}

} // namespace
