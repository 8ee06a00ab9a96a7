/*
 * Drives the rich text box through its selection properties and through key presses, then checks
 * both what it shows and what it would save. A typical test loads the stored result, selects a
 * word by its text, changes the selection and reads the saved RTF into a second document, so a
 * format that only the live document holds is caught. Formats are compared as short strings such
 * as "Arial 14pt b". The keyboard tests put the box in a shown window and give it the focus first,
 * while the line count and paste tests load small texts of their own.
 */
#include "platform/ui/RichTextBox.h"

#include "platform/rtf/Rtf.h"
#include "support/DocView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace rtftest;
using ui::RichTextBox;

namespace {

// A stored result: a bold centred heading, a plain paragraph, two bullets.
const QString Stored = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
    "\\uc1\\pard\\qc\\b\\f0\\fs28 HEARING TEST\\b0\\fs20\\par"
    "\\pard Right ear: normal, left ear: mild loss.\\par"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720 first\\par"
    "{\\pntext\\f1\\'B7\\tab}second\\par}");

// The box's content as it is saved: its RTF, read into a document of its own.
struct Saved {
    QTextDocument doc;
    explicit Saved(const RichTextBox& box) { rtf::read(box.TextRTF(), doc); }
    QString format(const QString& text) const { return charText(formatOf(doc, text), doc); }
};

// Selects the first place where the text occurs; a "\n" in it stands for a paragraph's end and
// counts as one position. The start is set before the length because setting the start drops the
// selection. A failed ASSERT leaves only this helper, so the calling test goes on with its old
// selection.
void select(RichTextBox& box, const QString& text) {
    const int at = box.toPlainText().indexOf(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box.setSelStart(at);
    box.setSelLength(static_cast<int>(text.size()));
}

TEST(RichTextBox, ShowsStoredRtfAndSavesItAgain) {
    RichTextBox box;
    box.setTextRTF(Stored);
    // The \par after "second" ends that paragraph and adds no empty one after it.
    EXPECT_EQ(box.toPlainText(),
              "HEARING TEST\nRight ear: normal, left ear: mild loss.\nfirst\nsecond");
    EXPECT_EQ(box.NotKept(), QStringList());
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_FALSE(box.document()->isUndoAvailable()); // the stored text is not undone into nothing

    Saved saved(box);
    // Comparing whole descriptions catches a loss anywhere in the text; the checks below then pin
    // a few formats by value, in case both documents are wrong alike.
    EXPECT_EQ(describe(saved.doc), describe(*box.document()));
    EXPECT_TRUE(saved.doc.begin().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(saved.format("HEARING"), "Arial 14pt b");
    EXPECT_TRUE(isBullet(blockOf(saved.doc, "second")));

    // The picture is dropped and reported, while the spaces on both sides of it stay, hence two in
    // a row.
    box.setTextRTF(QStringLiteral("{\\rtf1 Audiogram: {\\pict\\pngblip 89504e47} see chart.}"));
    EXPECT_EQ(box.toPlainText(), "Audiogram:  see chart.");
    EXPECT_EQ(box.NotKept(), QStringList({rtf::Pictures}));
    // Text that does not start as RTF is taken as it is, and the list of things not kept starts
    // afresh with each load.
    box.setTextRTF(QStringLiteral("plain text from an older result"));
    EXPECT_EQ(box.toPlainText(), "plain text from an older result");
    EXPECT_EQ(box.NotKept(), QStringList());
}

TEST(RichTextBox, ReadsTheSelectionsFormatMixedAsNone) {
    RichTextBox box;
    box.setTextRTF(Stored);
    select(box, "HEARING");
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelFontSize(), 14);
    EXPECT_EQ(box.SelFontName(), "Arial");
    EXPECT_EQ(box.SelAlignment(), RichTextBox::Alignment::Center);
    EXPECT_EQ(box.SelBullet(), false);
    select(box, "TEST\nRight"); // the heading's end and the next paragraph's start
    EXPECT_EQ(box.SelBold(), std::nullopt);
    EXPECT_EQ(box.SelFontSize(), std::nullopt);
    // Each property is judged by itself: neither piece is italic, so the answer is false, though
    // bold and size are mixed.
    EXPECT_EQ(box.SelItalic(), false);
    EXPECT_EQ(box.SelAlignment(), std::nullopt);
    select(box, "loss.\nfirst");
    EXPECT_EQ(box.SelBullet(), std::nullopt);
    select(box, "first\nsecond");
    EXPECT_EQ(box.SelBullet(), true);
    box.setSelStart(3); // the caret in the heading: what typing there would take
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelLength(), 0);
}

// Each member changes the selection only, and the saved RTF says so.
TEST(RichTextBox, FormatsTheSelectionAsSaved) {
    struct Case {
        const char* name;
        std::function<void(RichTextBox&)> change;
        QString word;
        QString expected; // the word's saved format
    };
    // The offset is given in twips, 20 to a point, but the saved format counts half points: 60
    // twips are 3 points, written up6. The "bold off" case must leave a word that was not bold
    // unchanged.
    const std::vector<Case> cases = {
        {"bold", [](RichTextBox& b) { b.setSelBold(true); }, "normal", "Arial 10pt b"},
        {"bold off", [](RichTextBox& b) { b.setSelBold(false); }, "normal", "Arial 10pt"},
        {"italic", [](RichTextBox& b) { b.setSelItalic(true); }, "normal", "Arial 10pt i"},
        {"underline", [](RichTextBox& b) { b.setSelUnderline(true); }, "normal", "Arial 10pt u"},
        {"strikethrough", [](RichTextBox& b) { b.setSelStrikethru(true); }, "normal", "Arial 10pt s"},
        {"colour", [](RichTextBox& b) { b.setSelColor(QColor(0, 0, 255)); }, "normal", "Arial 10pt #0000ff"},
        {"font", [](RichTextBox& b) { b.setSelFontName("Courier New"); }, "normal", "Courier New 10pt"},
        {"size", [](RichTextBox& b) { b.setSelFontSize(16); }, "normal", "Arial 16pt"},
        {"raised 3 points", [](RichTextBox& b) { b.setSelCharOffset(60); }, "normal", "Arial 10pt up6"},
    };
    // A new box for each case keeps one change from adding to the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RichTextBox box;
        box.setTextRTF(Stored);
        select(box, k.word);
        k.change(box);
        Saved saved(box);
        EXPECT_EQ(saved.format(k.word), k.expected);
        // "Right" stands before the changed word and ", left" directly after it, so a change that
        // spreads beyond the selection shows in one of them.
        EXPECT_EQ(saved.format("Right"), "Arial 10pt");
        EXPECT_EQ(saved.format(", left"), "Arial 10pt");
    }
}

TEST(RichTextBox, CharOffsetIsInTwipsOfEachSize) {
    RichTextBox box;
    box.setTextRTF(Stored);
    select(box, "TEST\nRight"); // 14 and 10 points
    // 40 twips down are 2 points, so up-4 in half points, whatever the font size; being equal in
    // both pieces, the offset reads back as a number and not as mixed.
    box.setSelCharOffset(-40);
    EXPECT_EQ(box.SelCharOffset(), -40);
    Saved saved(box);
    EXPECT_EQ(saved.format("TEST"), "Arial 14pt b up-4");
    EXPECT_EQ(saved.format("Right"), "Arial 10pt up-4");
}

TEST(RichTextBox, AlignsAndBulletsTheSelectedParagraphs) {
    RichTextBox box;
    box.setTextRTF(Stored);
    // Part of a paragraph is enough: alignment and bullets apply to the whole paragraph that the
    // selection touches.
    select(box, "Right ear");
    box.setSelAlignment(RichTextBox::Alignment::Right);
    select(box, "second");
    box.setSelBullet(false);
    select(box, "HEARING TEST\nRight");
    box.setSelBullet(true);
    EXPECT_EQ(box.SelBullet(), true);
    Saved saved(box);
    // The heading stays centred and the second paragraph stays right aligned when they get
    // bullets. "second" loses its bullet but keeps its indent of li120.
    EXPECT_EQ(describe(saved.doc).split('\n').mid(0, 4),
              QStringList({R"(center bullet [Arial 14pt b]"HEARING TEST")",
                           R"(right bullet [Arial 10pt]"Right ear: normal, left ear: mild loss.")",
                           R"(left bullet li120 [Arial 10pt]"first")", R"(left li120 [Arial 10pt]"second")"}));
}

TEST(RichTextBox, SelectsAndReplacesText) {
    RichTextBox box;
    box.setTextRTF(Stored);
    box.setSelStart(8);
    box.setSelLength(6); // the heading's last word, its end, and the next paragraph's first letter
    // The paragraph's end counts as one position in the length but comes out as two characters, so
    // a length of 6 gives 7 characters.
    EXPECT_EQ(box.SelText(), "TEST\r\nR");
    select(box, "normal");
    // The CR LF pair makes one new paragraph, not two, and the caret ends up behind the inserted
    // text.
    box.setSelText("NORMAL\r\nnew paragraph");
    EXPECT_EQ(box.toPlainText(),
              "HEARING TEST\nRight ear: NORMAL\nnew paragraph, left ear: mild loss.\nfirst\nsecond");
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(box.SelStart(), box.toPlainText().indexOf(", left"));
    select(box, "HEARING");
    box.setSelText("hearing"); // keeps the replaced text's format
    EXPECT_EQ(Saved(box).format("hearing"), "Arial 14pt b");
    box.setSelStart(1000); // past the end: the end
    // characterCount includes the end mark of the last paragraph, so the last place for the caret
    // is one less.
    EXPECT_EQ(box.SelStart(), box.document()->characterCount() - 1);
}

// The window owns the box, the line edit and the layout, and deletes them. The second control is
// there so that Tab has somewhere to go.
TEST(RichTextBox, LockedTakesNoTypingButMovesAndSelects) {
    QWidget window;
    auto* box = new RichTextBox(&window);
    auto* next = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    box->setTextRTF(Stored);
    box->setFocus();
    box->setLocked(true);
    EXPECT_TRUE(box->Locked());
    QTest::keyClicks(box, "typed");
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText().left(12), "HEARING TEST");
    // Loading left the caret at 0 and the locked box took no typing, so this selects just the "H"
    // whose bold is taken off below.
    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(box->SelLength(), 1);
    box->setSelBold(false); // the program still formats it
    EXPECT_EQ(Saved(*box).format("H"), "Arial 14pt");

    box->setLocked(false);
    // Drops the selected "H", which the typed "A" would otherwise replace.
    box->setSelStart(0);
    QTest::keyClicks(box, "A");
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText().left(4), "A\tHE");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), next); // Tab goes on to the next control
}

TEST(RichTextBox, SelChangeOncePerMove) {
    QWidget window;
    auto* box = new RichTextBox(&window);
    window.show();
    box->setFocus();
    box->setTextRTF(Stored);
    // Created after the text is loaded, so that only the moves below are counted.
    QSignalSpy spy(box, &RichTextBox::SelChange);
    QTest::keyClick(box, Qt::Key_Right);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(spy.count(), 2);
    // Typing over the selected character both removes and inserts text, yet must give one signal.
    QTest::keyClicks(box, "x");
    EXPECT_EQ(spy.count(), 3);
    box->setSelStart(box->SelStart()); // no move
    EXPECT_EQ(spy.count(), 3);
    box->setSelStart(0);
    EXPECT_EQ(spy.count(), 4);
}

TEST(RichTextBox, LineFromCharCountsWrappedLines) {
    QWidget window;
    auto* box = new RichTextBox(&window);
    // The fixed width together with the wrap mode makes the 300 characters of the long paragraph
    // break into several lines.
    box->setGeometry(0, 0, 300, 400);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    window.show();
    const QString longLine = QStringLiteral("word ").repeated(60);
    box->setTextRTF(QStringLiteral("{\\rtf1 one\\par two\\par three\\par ") + longLine + "\\par four\\par}");
    const int longStart = static_cast<int>(box->toPlainText().indexOf("word"));
    const int fourStart = static_cast<int>(box->toPlainText().indexOf("four"));
    EXPECT_EQ(box->GetLineFromChar(0), 0);
    // Position 5 is the "w" of "two": "one" and its paragraph end take 0 to 3. Lines count from 0.
    EXPECT_EQ(box->GetLineFromChar(5), 1);
    EXPECT_EQ(box->GetLineFromChar(longStart), 3);
    // Two before "four" is the long paragraph's last character, as the paragraph end lies between
    // them; so this is its last wrapped line.
    const int wrapped = box->GetLineFromChar(fourStart - 2);
    EXPECT_GT(wrapped, 4); // the long paragraph takes several lines
    EXPECT_EQ(box->GetLineFromChar(fourStart), wrapped + 1);
    EXPECT_EQ(box->GetLineFromChar(100000), wrapped + 1); // past the end: the last line
}

TEST(RichTextBox, PastesOnlyWhatItKeeps) {
    // Makes the protected paste handler public, so the test can hand it data without the
    // clipboard.
    struct Box : RichTextBox {
        using RichTextBox::insertFromMimeData;
    } box;
    box.setTextRTF(QStringLiteral("{\\rtf1 before after}"));
    box.setSelStart(7);
    QMimeData data;
    data.setHtml(QStringLiteral("<b>bold</b> <table><tr><td>a</td><td>b</td></tr></table>"
                                "<img src=\"data:image/png;base64,iVBORw0KGgo=\"> "));
    box.insertFromMimeData(&data);
    QTextDocument saved;
    rtf::read(box.TextRTF(), saved);
    // After the paste the box must show just what it would save, so nothing vanishes when the text
    // is next loaded.
    EXPECT_EQ(describe(saved), describe(*box.document()));
    EXPECT_TRUE(box.toPlainText().contains("bold"));
    // Only the last part of the format is compared, which leaves the font and size open.
    EXPECT_EQ(charText(formatOf(*box.document(), "bold"), *box.document()).section(' ', -1), "b");
}

} // namespace
