/*
 * Tests the result template window and the functions behind it: drawing form numbers, converting
 * stored text and counting pages. The TemplateEditor fixture seeds three forms, sets the
 * department code before the window is fetched, and scripts the dialogs. Answers have to be queued
 * before the action that asks for them. Tests work the window's widgets and handlers, then read
 * the table or the document back to see what was kept. To inject failures, a test points the
 * current user's session at a RecordingConnection, and it must hand the real connection back
 * before that recorder goes out of scope.
 */
#include "core/CoreFixture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "results/ResultTemplates.h"
#include "results/ResultsFixture.h"
#include "results/ui/frmResultTemplates.h"
#include "support/Drive.h"
#include "support/RecordingConnection.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <thread>

using testsupport::query;
using testsupport::Rows;

namespace {

// Neurology has forms 7 and 3; ear care has 17, the largest of the table.
const char* FormsSql = R"SQL(
INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, Interpretation, Description, RevenueID) VALUES
 (7, '{\rtf1\ansi NEURO NORMAL\par}', 'NORMAL NEURO', 'NE'),
 (3, '{\rtf1\ansi NEURO FULL\par}', 'FULL NEURO', 'NE'),
 (17, '{\rtf1\ansi HEARING\par}', 'TYMPANO', 'HC');
)SQL";

// Rows come back in order of form number, which the tests rely on when indexing. With the seeded
// forms, index 0 is form 3, index 1 is form 7 and index 2 is form 17, and back() holds the highest
// number.
Rows forms(db::Connection& c) {
    return query(c, "SELECT FormatID, RevenueID, Description, Interpretation FROM "
                    "Clinical_Area..tbGenericResultFormats ORDER BY FormatID");
}

TEST(ResultFormNumbers, DrawnByTheInsertAcrossAllRevenueCodes) {
    auto c = coretest::hospital({});
    // The false and the empty number ask for a new form. In an empty table the first number drawn
    // is 2.
    EXPECT_EQ(results::SaveResultForm(*c, false, {}, "NE", "FIRST", "{\\rtf1 A}"), "2");
    c->execute("INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, RevenueID) VALUES (17, 'HC')");
    // The highest number belongs to an HC form, yet the new NE form gets 18. The sequence is
    // shared by the revenue codes and not kept per code.
    EXPECT_EQ(results::SaveResultForm(*c, false, {}, "NE", "NEXT", "{\\rtf1 B}"), "18");
    EXPECT_EQ(query(*c, "SELECT RevenueID, Description FROM Clinical_Area..tbGenericResultFormats WHERE FormatID = 18"),
              (Rows{{"NE", "NEXT"}}));
}

TEST(ResultFormNumbers, TwoWorkstationsAddingAtOnceNeverShareANumber) {
    QTemporaryDir dir;
    const QString file = coretest::hospitalFile(QDir(dir.path()));
    // The threads save under different revenue codes, so they compete for nothing but the shared
    // form number. Each opens its own connection on the file.
    auto work = [&file](const QString& revenueID, QStringList* numbers) {
        std::unique_ptr<db::Connection> conn = db::Connection::open(file);
        for (int i = 0; i < 100; ++i)
            *numbers << results::SaveResultForm(*conn, false, {}, revenueID, QStringLiteral("F%1").arg(i), "{\\rtf1 x}");
    };
    QStringList a, b;
    std::thread one(work, QStringLiteral("NE"), &a);
    std::thread two(work, QStringLiteral("HC"), &b);
    // Both threads must have ended before their lists are read and the table is counted.
    one.join();
    two.join();
    QStringList all = a + b;
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 200);
    std::unique_ptr<db::Connection> check = db::Connection::open(file);
    // Numbering starts at 2, so 200 forms end at 201. Together with the count of 200 distinct
    // numbers this also shows that none was skipped.
    EXPECT_EQ(query(*check, "SELECT COUNT(DISTINCT FormatID), COUNT(*), MIN(FormatID), MAX(FormatID) FROM "
                            "Clinical_Area..tbGenericResultFormats"),
              (Rows{{"200", "200", "2", "201"}}));
}

// The back quote becomes an apostrophe, while the apostrophe already there stays single and is not
// doubled.
TEST(ResultFormNumbers, StoredTextKeepsApostrophesAndTurnsBackQuotes) {
    EXPECT_EQ(results::StoredInterpretation("{\\rtf1 O`Brien's}"), "{\\rtf1 O'Brien's}");
}

TEST(LinesPerPage, SettingConvertedAndPageRule) {
    struct Case {
        QString setting;
        int lines;
    };
    // Halves go to the even neighbour: 43.5 becomes 44, but 42.5 becomes 42. A negative setting is
    // converted without complaint.
    for (const Case& k : {Case{"43", 43}, Case{"43.5", 44}, Case{"42.5", 42}, Case{"-3", -3}})
        EXPECT_EQ(results::LinesPerPage(k.setting), k.lines) << k.setting.toStdString();
    // 40000 is a proper number and is still refused, so the conversion has an upper limit besides
    // rejecting text and an empty setting.
    for (const QString bad : {"abc", "", "40000"})
        EXPECT_THROW(results::LinesPerPage(bad), db::Error) << bad.toStdString();
    const std::pair<int, int> pages[] = {{0, 1}, {43, 1}, {44, 2}, {86, 2}, {87, 3}};
    for (auto [line, page] : pages)
        EXPECT_EQ(results::PageOfLine(line, 43), page) << line;
    // Zero lines per page would mean dividing by zero, so it is reported as an error.
    EXPECT_THROW(results::PageOfLine(0, 0), db::Error);
}

// Gives each test the seeded forms and the NE department. A test for another department overwrites
// ResultDeptCode before it calls open, since the window lists its forms by that code.
class TemplateEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        c = restest::openHospital(FormsSql);
        frmResultTemplates::ResultDeptCode = "NE"; // as the template window hands it
    }
    void TearDown() override { coretest::closeEverything(); }

    frmResultTemplates& open() {
        auto& w = frmResultTemplates::get();
        return w;
    }
    // Clicks the list row that holds that format.
    static void choose(frmResultTemplates& w, const QString& formatID) {
        // Starts at 1 because row 0 holds the headings; column 1 holds the form number. Without a
        // match the current row stays as it was and is the one clicked.
        for (int r = 1; r < w.Grid1->Rows(); ++r)
            if (w.Grid1->TextMatrix(r, 1) == formatID)
                w.Grid1->setRow(r);
        // The row has to be current before the handler runs, because the handler shows the current
        // row's form.
        w.Grid1_Click();
    }
    // Add comes first because it unlocks both fields. It also raises the prompt for a description,
    // so each call leaves one message in dialogs.
    static void writeNew(frmResultTemplates& w, const QString& description, const QString& body) {
        w.cmdAdd_Click();
        w.txtDescription->setText(description);
        w.txtInterpretation->setPlainText(body);
    }
    // The key goes to the body box. It saves while Save is enabled and does nothing otherwise.
    static void escape(frmResultTemplates& w) {
        QTest::keyClick(w.txtInterpretation, Qt::Key_Escape);
    }

    std::shared_ptr<db::Connection> c;
    testsupport::TempSettings settingsFolder;
    // Keeps the messages shown until clear is called, so a test that counts prompts clears it
    // first.
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(TemplateEditor, OpensIdleWithTheRevenueCodesForms) {
    auto& w = open();
    EXPECT_EQ(w.lblAreaSection->text(), "NE");
    // The heading row plus the two NE forms; the ear-care form 17 is left out.
    EXPECT_EQ(w.Grid1->Rows(), 3);
    EXPECT_EQ((QStringList{w.Grid1->TextMatrix(0, 1), w.Grid1->TextMatrix(0, 2)}), (QStringList{"Format", "Description"}));
    // Form 7 comes before form 3, so the list follows neither the number nor the description.
    // Tests that pick a row by position depend on this.
    EXPECT_EQ((QStringList{w.Grid1->TextMatrix(1, 2), w.Grid1->TextMatrix(2, 2)}),
              (QStringList{"NORMAL NEURO", "FULL NEURO"}));
    // Zero width keeps column 3 in the grid but out of sight.
    EXPECT_EQ(w.Grid1->ColWidth(3), 0);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.txtDescription->isReadOnly());
    EXPECT_TRUE(w.txtInterpretation->Locked());
    for (QPushButton* hidden : {w.cmdAssign, w.cmdAddInterpretation, w.Command1, w.cmdDeleteForm})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(w.Frame3->isHidden());
    EXPECT_TRUE(dialogs.messages().empty());
}

// Walks one window through its states. A click shows a form locked, a double click asks before
// unlocking it, a save returns to idle, and Add opens an empty form.
TEST_F(TemplateEditor, StatesThroughRowClickDoubleClickNewSaveAndEscape) {
    auto& w = open();
    choose(w, "3");
    EXPECT_TRUE(w.EditingFormat);
    EXPECT_EQ(w.lblFormatID->text(), "3");
    EXPECT_EQ(w.txtDescription->text(), "FULL NEURO");
    EXPECT_EQ(w.txtInterpretation->toPlainText().trimmed(), "NEURO FULL");
    EXPECT_FALSE(w.cmdSave->isEnabled());
    escape(w); // nothing while Save is disabled
    EXPECT_EQ(forms(*c).size(), 3u);

    // The answer is queued first because the double click asks while it is still running.
    dialogs.answer(ui::vbNo);
    w.Grid1_DblClick();
    EXPECT_EQ(dialogs.last().prompt, "Do You Want To Edit the Template?");
    // The sum covers buttons, icon and default together. The second button is the default, so
    // pressing Enter by habit answers No.
    EXPECT_EQ(dialogs.last().buttons + dialogs.last().icon + dialogs.last().defaultButton,
              ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2);
    EXPECT_TRUE(dialogs.last().title.isEmpty());
    EXPECT_TRUE(w.txtInterpretation->Locked());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    dialogs.answer(ui::vbYes);
    w.Grid1_DblClick();
    EXPECT_FALSE(w.txtInterpretation->Locked());
    EXPECT_TRUE(w.txtDescription->isReadOnly());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    // This text must never reach the table; the check after the Escape below looks for it.
    w.txtInterpretation->setPlainText("UNSAVED EDIT");

    choose(w, "7"); // another row drops the edit without a question; Save stays enabled
    EXPECT_TRUE(w.txtInterpretation->Locked());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.txtInterpretation->toPlainText().trimmed(), "NEURO NORMAL");
    escape(w); // Escape saves: form 7 is written with its own text
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.EditingFormat);
    EXPECT_TRUE(w.txtDescription->text().isEmpty());
    const Rows after = forms(*c);
    // Index 1 is form 7, because the rows are ordered by number: 3, 7, 17.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1][1], "NE");
    EXPECT_TRUE(after[1][3].contains("NEURO NORMAL"));
    EXPECT_FALSE(after[1][3].contains("UNSAVED"));

    dialogs.clear();
    w.cmdAdd_Click();
    // Add disables itself when used, as checked further down, so it is enabled by hand to show
    // that a second use prompts again.
    w.cmdAdd->setEnabled(true);
    w.cmdAdd_Click(); // the prompt comes every time
    EXPECT_EQ(dialogs.prompts(), (QStringList{"Please write a description for the new format.",
                                              "Please write a description for the new format."}));
    EXPECT_EQ(dialogs.last().title, "Message");
    EXPECT_FALSE(w.txtDescription->isReadOnly());
    EXPECT_FALSE(w.txtInterpretation->Locked());
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.EditingFormat);
}

// The list from the keyboard: Space shows the current row's form, Enter shows it and asks to edit it.
TEST_F(TemplateEditor, SpaceOnTheListShowsAFormAndEnterAsksToEditIt) {
    auto& w = open();
    // The list shows form 7 in row 1 and form 3 in row 2.
    w.Grid1->setRow(2);
    QTest::keyClick(w.Grid1, Qt::Key_Space);
    EXPECT_EQ(w.lblFormatID->text(), "3");
    EXPECT_EQ(w.txtInterpretation->toPlainText().trimmed(), "NEURO FULL");
    // Space just shows the form: no question is asked and Save stays disabled.
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    w.Grid1->setRow(1);
    dialogs.answer(ui::vbYes);
    QTest::keyClick(w.Grid1, Qt::Key_Return);
    // A single Enter does what a click and a double click do with the mouse: the form is shown,
    // and after Yes it is unlocked.
    EXPECT_EQ(dialogs.prompts(), QStringList{"Do You Want To Edit the Template?"});
    EXPECT_EQ(w.lblFormatID->text(), "7");
    EXPECT_EQ(w.txtInterpretation->toPlainText().trimmed(), "NEURO NORMAL");
    EXPECT_FALSE(w.txtInterpretation->Locked());
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(TemplateEditor, NewFormsAreStoredAsTyped) {
    auto& w = open();
    struct Case {
        QString description, body, storedDescription, storedText;
    };
    // The first case mixes a back quote with apostrophes, and the stored text must hold
    // apostrophes alone. The second shows that an empty description is accepted.
    const Case cases[] = {{"O'BRIEN'S FORM", "Patient`s study, O'Brien", "O'BRIEN'S FORM", "Patient's study, O'Brien"},
                          {"", "No description", "", "No description"}};
    // The highest seeded number is 17, so the first new form is 18 and the second 19.
    int id = 18;
    for (const Case& k : cases) {
        writeNew(w, k.description, k.body);
        w.cmdSave->click();
        const Rows row = query(*c, "SELECT RevenueID, Description, Interpretation FROM "
                                   "Clinical_Area..tbGenericResultFormats WHERE FormatID = ?",
                               {id++});
        ASSERT_EQ(row.size(), 1u) << k.body.toStdString();
        EXPECT_EQ(row[0][0], "NE");
        EXPECT_EQ(row[0][1], k.storedDescription);
        EXPECT_TRUE(row[0][2].contains(k.storedText)) << row[0][2].toStdString();
        EXPECT_FALSE(row[0][2].contains('`'));
    }
    // One heading, two seeded NE forms and the two new ones make 5 rows.
    EXPECT_EQ(w.Grid1->Rows(), 5); // both new forms are listed
    EXPECT_TRUE(dialogs.prompts().size() == 2); // the two prompts of New; the save asks and confirms nothing

    w.cmdAdd_Click();
    // Types 101 characters, of which the box keeps 100.
    QTest::keyClicks(w.txtDescription, QString(101, 'x'));
    EXPECT_EQ(w.txtDescription->text().size(), 100);
}

TEST_F(TemplateEditor, UpdateFindsTheFormByNumberAndKeepsItsRevenueCode) {
    frmResultTemplates::ResultDeptCode = "HC";
    auto& w = open();
    // A neurology form shown in the ear-care editor (as a click on a stale row would) keeps its revenue code.
    w.lblFormatID->setText("3");
    w.txtDescription->setText("FULL NEURO");
    // Marks the save as an update, which takes the form number from the label rather than drawing
    // a new one.
    w.EditingFormat = true;
    w.txtInterpretation->setPlainText("REWRITTEN");
    // Save is disabled when the window opens, and clicking a disabled button does nothing.
    w.cmdSave->setEnabled(true);
    w.cmdSave->click();
    const Rows r = query(*c, "SELECT RevenueID, Interpretation FROM Clinical_Area..tbGenericResultFormats "
                             "WHERE FormatID = 3");
    // The editor runs as HC, yet the row stays NE: an update must not move a form to the
    // department that happens to be open.
    EXPECT_EQ(r[0][0], "NE");
    EXPECT_TRUE(r[0][1].contains("REWRITTEN"));
    EXPECT_EQ(forms(*c).size(), 3u);
}

TEST_F(TemplateEditor, AFailedSaveWritesNothing) {
    auto& w = open();
    testsupport::RecordingConnection rec(*c);
    // The shared pointer is built from an empty one plus the recorder's address. It points at the
    // local object without owning it and will not delete it. The session therefore has to get c
    // back before the recorder goes out of scope.
    Module1.CurrentUser->UseSession(std::shared_ptr<db::Connection>(std::shared_ptr<db::Connection>(), &rec), "E100");
    const Rows before = forms(*c);
    // The first round fails while inserting a new form, the second while updating form 3.
    for (bool editing : {false, true}) {
        if (editing)
            choose(w, "3");
        writeNew(w, "FAILS", "NOT STORED");
        // writeNew goes through Add, which turns editing off, so the flag and the form number are
        // set again after it.
        w.EditingFormat = editing;
        if (editing)
            w.lblFormatID->setText("3");
        // The count restarts so that failAt 0 means the first statement of the save that follows.
        rec.statements = 0;
        rec.failAt = 0;
        w.cmdSave->click();
        EXPECT_EQ(forms(*c), before);
        EXPECT_TRUE(dialogs.last().prompt.contains("Injected failure")) << dialogs.last().prompt.toStdString();
        // With -1 no statement fails. The save now gets as far as its commit, and what it had
        // written must be undone as well.
        rec.failAt = -1;
        rec.failCommit = true;
        // Makes sure the button can be clicked whatever state the failed save left it in.
        w.cmdSave->setEnabled(true);
        w.cmdSave->click();
        EXPECT_EQ(forms(*c), before);
        rec.failCommit = false;
    }
    Module1.CurrentUser->UseSession(c, "E100");
}

TEST_F(TemplateEditor, ToolbarFormatsTheSavedBody) {
    auto& w = open();
    EXPECT_FALSE(w.Button("Image")->isVisible());
    EXPECT_FALSE(w.Button("Image")->isEnabled());
    EXPECT_EQ(w.Button("Font")->text(), QString(11, ' '));
    EXPECT_EQ(w.Button("AlignCenter")->toolTip(), "Center");

    // A step pairs a toolbar key with a check. The check receives a separate box loaded from the
    // stored text, so it tests what was saved and not what the window still shows.
    struct Step {
        const char* key;
        std::function<void(ui::RichTextBox*)> check;
    };
    auto selectAll = [&] {
        // The nine characters are the whole of "Head Line".
        w.txtInterpretation->setSelStart(0);
        w.txtInterpretation->setSelLength(9);
    };
    QColor red(200, 0, 0);
    // The order matters at the end: Color has to run before Font, since the font step expects the
    // red that the colour step left behind.
    const Step steps[] = {
        {"Bold", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelBold(), true); }},
        {"Italic", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelItalic(), true); }},
        {"Underline", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelUnderline(), true); }},
        {"Uppercase", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelText(), "HEAD LINE"); }},
        {"Lowercase", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelText(), "head line"); }},
        {"AlignCenter", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelAlignment(), ui::RichTextBox::Alignment::Center); }},
        {"AlignRight", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelAlignment(), ui::RichTextBox::Alignment::Right); }},
        {"AlignLeft", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelAlignment(), ui::RichTextBox::Alignment::Left); }},
        {"Bullets", [](ui::RichTextBox* b) { EXPECT_EQ(b->SelBullet(), true); }},
        {"Color", [&](ui::RichTextBox* b) { EXPECT_EQ(b->SelColor(), red); }},
        {"Font", [&](ui::RichTextBox* b) {
             EXPECT_EQ(b->SelFontSize(), 14.0);
             EXPECT_EQ(b->SelColor(), red); // the font dialog applies the colour it holds
         }},
    };
    for (const Step& s : steps) {
        // Each step begins with a new form, so no format carries over from the body of the step
        // before.
        writeNew(w, "FMT", "Head Line");
        selectAll();
        // The handler is set before the button is triggered, because the modal dialog opens within
        // that call and has to be answered from inside it.
        if (QLatin1String(s.key) == QLatin1String("Color"))
            dialogs.onModal([&](QWidget* d) {
                static_cast<QColorDialog*>(d)->setCurrentColor(red);
                static_cast<QColorDialog*>(d)->accept();
            });
        if (QLatin1String(s.key) == QLatin1String("Font"))
            dialogs.onModal([](QWidget* d) {
                QFont f(QStringLiteral("Arial"));
                f.setPointSize(14);
                static_cast<QFontDialog*>(d)->setCurrentFont(f);
                static_cast<QFontDialog*>(d)->accept();
            });
        w.Button(s.key)->trigger();
        // The next number is the highest stored one plus 1, and it has to be worked out before the
        // save adds its row.
        const QString id = QString::number(forms(*c).back()[0].toInt() + 1);
        w.cmdSave->click();
        const Rows stored = query(*c, "SELECT Interpretation FROM Clinical_Area..tbGenericResultFormats WHERE FormatID = ?",
                                  {id.toInt()});
        ASSERT_EQ(stored.size(), 1u) << s.key;
        ui::RichTextBox back;
        back.setTextRTF(stored[0][0]);
        back.setSelStart(0);
        back.setSelLength(9);
        SCOPED_TRACE(s.key);
        s.check(&back);
    }
    // The centred and right-aligned steps came earlier; the buttons now follow the current body,
    // which is aligned left.
    EXPECT_TRUE(w.Button("AlignLeft")->isChecked());
    EXPECT_FALSE(w.Button("AlignCenter")->isChecked());
    EXPECT_FALSE(w.Button("AlignRight")->isChecked());

    // Bold twice removes it and shows the button released.
    writeNew(w, "TWICE", "Head Line");
    selectAll();
    w.Button("Bold")->trigger();
    w.Button("Bold")->trigger();
    EXPECT_EQ(w.txtInterpretation->SelBold(), false);
    EXPECT_FALSE(w.Button("Bold")->isChecked());

    // Cancel in either dialog changes nothing and shows nothing.
    const QString rtf = w.txtInterpretation->TextRTF();
    dialogs.clear();
    for (const char* key : {"Font", "Color"}) {
        dialogs.onModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        w.Button(key)->trigger();
    }
    EXPECT_EQ(w.txtInterpretation->TextRTF(), rtf);
    EXPECT_EQ(dialogs.prompts(), QStringList());
}

namespace {

// The body as shown: each paragraph's format, then its runs of text, each with its character format.
QStringList shown(const QTextDocument* d) {
    QStringList out;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat p = b.blockFormat();
        out << QString("paragraph align %1 indent %2 left %3 first %4 list %5")
                   .arg(int(p.alignment()))
                   .arg(p.indent())
                   .arg(p.leftMargin())
                   .arg(p.textIndent())
                   .arg(b.textList() ? b.textList()->format().indent() : 0);
        // Declared inside the paragraph loop, so runs of text are never joined across two
        // paragraphs.
        QString format, text;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString next = QString("bold %1 italic %2 underline %3 size %4 font %5 colour %6")
                                     .arg(f.fontWeight() >= QFont::Bold)
                                     .arg(f.fontItalic())
                                     .arg(f.fontUnderline())
                                     .arg(f.fontPointSize())
                                     .arg(f.fontFamilies().toStringList().join(","))
                                     .arg(f.foreground().color().name());
            // The document may cut text of one format into several fragments. They are collected
            // until the format changes, so the way the text is cut does not affect the comparison.
            if (next != format && !text.isEmpty()) {
                out << "  " + format + ": " + text;
                text.clear();
            }
            format = next;
            text += it.fragment().text();
        }
        // Writes the last run, which no change of format has closed. An empty paragraph adds
        // nothing beyond its own paragraph line.
        if (!text.isEmpty())
            out << "  " + format + ": " + text;
    }
    return out;
}

// The texts of `lines` changed by `change`, their formats kept.
QStringList withTexts(QStringList lines, QString (QString::*change)() const&) {
    for (QString& l : lines)
        if (l.startsWith("  ")) {
            // The first ": " ends the description of the format. Everything after it is text, even
            // if it contains a colon itself.
            const qsizetype colon = l.indexOf(": ");
            // Leaves the format part untouched, because changing its case would alter the font
            // names and make the lines differ for the wrong reason.
            l = l.left(colon + 2) + (l.mid(colon + 2).*change)();
        }
    return lines;
}

} // namespace

TEST_F(TemplateEditor, CaseAndBulletsChangeOnlyWhatTheyName) {
    // A centred bold heading over a plain paragraph with italic words.
    const QString mixed = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                          "\\pard\\qc\\b\\f0\\fs28 Head Line\\par"
                          "\\pard\\plain\\f1\\fs20 plain and {\\i italic Words} then\\par}";
    auto& w = open();
    // Every round starts from a new form with the same body loaded and all of it selected, so the
    // result of one button does not reach the next.
    auto begin = [&] {
        w.cmdAdd_Click();
        w.txtInterpretation->setTextRTF(mixed);
        w.txtInterpretation->setSelStart(0);
        // The document counts its closing paragraph mark as a character, hence the 1 taken off to
        // cover just the text.
        w.txtInterpretation->setSelLength(w.txtInterpretation->document()->characterCount() - 1);
    };
    begin();
    const QStringList before = shown(w.txtInterpretation->document());
    const QString rtf = w.txtInterpretation->TextRTF();
    // Two paragraph lines, one run for the heading and three for the second paragraph (plain,
    // italic, plain) make 6. Fewer would mean that the sample lost the mixed formats this test
    // depends on.
    ASSERT_EQ(before.size(), 6) << before.join("\n").toStdString();

    // Each button is paired with the QString function that produces the expected text.
    const struct {
        const char* button;
        QString (QString::*change)() const&;
    } cases[] = {{"Uppercase", &QString::toUpper}, {"Lowercase", &QString::toLower}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.button);
        begin();
        w.Button(k.button)->trigger();
        EXPECT_EQ(shown(w.txtInterpretation->document()), withTexts(before, k.change));
        EXPECT_EQ(w.txtInterpretation->SelStart(), 0); // the whole text stays selected
        EXPECT_EQ(w.txtInterpretation->SelLength(), w.txtInterpretation->document()->characterCount() - 1);
    }

    // Bullets on, then off: the paragraphs are as they were, on screen and as saved.
    begin();
    w.Button("Bullets")->trigger();
    EXPECT_EQ(w.txtInterpretation->SelBullet(), true);
    // Makes sure that the bullets did change the saved form; otherwise the comparison after
    // switching them off would prove nothing.
    EXPECT_NE(w.txtInterpretation->TextRTF(), rtf);
    w.Button("Bullets")->trigger();
    EXPECT_EQ(w.txtInterpretation->SelBullet(), false);
    EXPECT_EQ(shown(w.txtInterpretation->document()), before);
    EXPECT_EQ(w.txtInterpretation->TextRTF(), rtf);
}

TEST_F(TemplateEditor, TheToolbarsKeysWorkInTheBody) {
    auto& w = open();
    writeNew(w, "KEYS", "Head Line");
    w.txtInterpretation->setFocus();
    w.txtInterpretation->setSelStart(0);
    // Selects "Head", the four characters whose format the keys change.
    w.txtInterpretation->setSelLength(4);
    // The keys are pressed in this order on one body, and their effects add up. The last Ctrl+B
    // therefore removes the bold set by the first, and Ctrl+Shift+L has to be told apart from
    // Ctrl+L.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool(ui::RichTextBox*)> done;
    } keys[] = {
        {Qt::Key_B, Qt::ControlModifier, [](ui::RichTextBox* b) { return b->SelBold() == true; }},
        {Qt::Key_I, Qt::ControlModifier, [](ui::RichTextBox* b) { return b->SelItalic() == true; }},
        {Qt::Key_U, Qt::ControlModifier, [](ui::RichTextBox* b) { return b->SelUnderline() == true; }},
        {Qt::Key_E, Qt::ControlModifier,
         [](ui::RichTextBox* b) { return b->SelAlignment() == ui::RichTextBox::Alignment::Center; }},
        {Qt::Key_R, Qt::ControlModifier,
         [](ui::RichTextBox* b) { return b->SelAlignment() == ui::RichTextBox::Alignment::Right; }},
        {Qt::Key_L, Qt::ControlModifier,
         [](ui::RichTextBox* b) { return b->SelAlignment() == ui::RichTextBox::Alignment::Left; }},
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, [](ui::RichTextBox* b) { return b->SelBullet() == true; }},
        {Qt::Key_B, Qt::ControlModifier, [](ui::RichTextBox* b) { return b->SelBold() == false; }},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        testsupport::pressKey(w.txtInterpretation, k.key, k.modifiers);
        EXPECT_TRUE(k.done(w.txtInterpretation));
        // Nothing is typed or deleted, and the selection stays.
        EXPECT_EQ(w.txtInterpretation->toPlainText(), "Head Line");
        EXPECT_EQ(w.txtInterpretation->SelText(), "Head");
    }
    // Both buttons show the end of the sequence: bold was switched on and off again, bullets were
    // switched on once.
    EXPECT_FALSE(w.Button("Bold")->isChecked());
    EXPECT_TRUE(w.Button("Bullets")->isChecked());

    // Ctrl+D is the font dialog.
    dialogs.onModal([](QWidget* d) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(16);
        static_cast<QFontDialog*>(d)->setCurrentFont(f);
        static_cast<QFontDialog*>(d)->accept();
    });
    testsupport::pressKey(w.txtInterpretation, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.txtInterpretation->SelFontSize(), 16.0);
}

TEST_F(TemplateEditor, AFormHoldingAPictureAndATableIsSavedOverOnlyWhenAgreed) {
    c->execute("INSERT INTO Clinical_Area..tbGenericResultFormats (FormatID, Interpretation, Description, RevenueID) "
               "VALUES (9, ?, 'AUDIOGRAM', 'NE')",
               {QString("{\\rtf1\\ansi AUDIOGRAM{\\pict\\pngblip 89504e47}\\par"
                        "\\trowd\\cellx1000\\cellx2000 250 Hz\\cell 20 dB\\cell\\row\\pard NORMAL\\par}")});
    auto& w = open();
    // Opening and unlocking the form asks the usual question, which is answered Yes. The messages
    // are cleared afterwards, so that the count below covers the save alone.
    choose(w, "9");
    dialogs.answer(ui::vbYes);
    w.Grid1_DblClick();
    const Rows before = forms(*c);
    dialogs.clear();
    dialogs.answer(ui::vbNo);
    w.cmdSave_Click();
    ASSERT_EQ(dialogs.prompts().size(), 1);
    EXPECT_TRUE(dialogs.prompts().first().contains("pictures")) << dialogs.prompts().first().toStdString();
    EXPECT_TRUE(dialogs.prompts().first().contains("tables")) << dialogs.prompts().first().toStdString();
    EXPECT_EQ(dialogs.last().buttons, ui::vbYesNo);
    // Answering No must leave the stored form, picture and table included, exactly as it was.
    EXPECT_EQ(forms(*c), before);
    // No keeps the form open for editing.
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.txtInterpretation->Locked());

    dialogs.clear();
    dialogs.answer(ui::vbYes);
    escape(w); // Escape saves, asking the same
    EXPECT_EQ(dialogs.prompts().size(), 1);
    const Rows stored = query(*c, "SELECT Interpretation FROM Clinical_Area..tbGenericResultFormats WHERE FormatID = 9");
    ASSERT_EQ(stored.size(), 1u);
    // After Yes the picture is gone from the stored form, while the words of the table cells are
    // kept as text.
    EXPECT_FALSE(stored[0][0].contains("\\pict"));
    EXPECT_TRUE(stored[0][0].contains("250 Hz")) << stored[0][0].toStdString();
    EXPECT_FALSE(w.cmdSave->isEnabled());

    // A form without them is saved without a question.
    choose(w, "7");
    dialogs.clear();
    dialogs.answer(ui::vbYes);
    w.Grid1_DblClick();
    w.cmdSave_Click();
    // The one prompt is the question before editing; form 7 has neither pictures nor tables, so
    // saving it adds none.
    EXPECT_EQ(dialogs.prompts(), QStringList{"Do You Want To Edit the Template?"});
}

TEST_F(TemplateEditor, CounterFollowsTheCaretAndReportsABadSettingOnce) {
    auto& w = open();
    w.cmdAdd_Click();
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString::number(i);
    w.txtInterpretation->setPlainText(lines.join('\n'));
    auto caretAtLine = [&](int line) {
        w.txtInterpretation->setSelStart(lines.mid(0, line).join('\n').size() + (line ? 1 : 0));
    };
    caretAtLine(1); // the box starts with the caret at 0: a move there would be no change
    const std::pair<int, QString> cases[] = {{0, "1"}, {43, "1"}, {44, "2"}, {86, "2"}, {87, "3"}};
    for (auto [line, page] : cases) {
        caretAtLine(line);
        EXPECT_EQ(w.lblLineBreaks->text(), QString::number(line));
        EXPECT_EQ(w.lblPageNum->text(), page) << line;
    }
    dialogs.clear();
    // "0" converts to a number but allows no page count, while "abc" does not convert at all.
    for (const QString bad : {"0", "abc"}) {
        settings::SaveSetting(frmResultTemplates::TotalLineBreaksPerPage, bad);
        // Two different lines, so that each call really moves the caret and makes the counter work
        // again.
        caretAtLine(5);
        caretAtLine(6);
    }
    // Four moves under two bad settings give one message. The counter is hidden after the first,
    // which spares the user a message at each move of the caret.
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.last().title, "Tessaly");
    EXPECT_EQ(dialogs.last().icon, ui::vbInformation);
    EXPECT_TRUE(w.lblLineBreaks->isHidden());
    EXPECT_TRUE(w.lblPageNum->isHidden());
}

// Ear care's three examinations, form 17 chosen and every examination ticked.
TEST_F(TemplateEditor, SetAssignsTheFormToEveryTickedExaminationOrNothing) {
    frmResultTemplates::ResultDeptCode = "HC";
    auto& w = open();
    choose(w, "17");
    w.cmdAssign->click();
    EXPECT_FALSE(w.Frame3->isHidden());
    // The panel's rows as exam, format and status, in exam order (the list keeps the database's order).
    auto panel = [&] {
        QStringList rows;
        // Row 0 holds the headings. Columns 1, 3 and 4 are the examination, its form and its
        // status.
        for (int r = 1; r < w.grdExams->Rows(); ++r)
            rows << w.grdExams->TextMatrix(r, 1) + " " + w.grdExams->TextMatrix(r, 3) + " " +
                        w.grdExams->TextMatrix(r, 4);
        rows.sort();
        return rows;
    };
    EXPECT_EQ(panel(), (QStringList{"846 None 0", "847 None 0", "900 None 0"}));
    // One click ticks all the listed examinations, which makes three calls when Set is pressed.
    w.chkSelect->click();
    auto assigned = [&] {
        return query(*c, "SELECT ExamID, FormatID, Status, RevenueID, UserID FROM "
                         "Clinical_Area..tbGenericAssignedFormats ORDER BY ExamID");
    };

    // A failure at any of the three calls, or at the commit, assigns nothing and says nothing of success.
    testsupport::RecordingConnection rec(*c);
    // The session borrows the local recorder without owning it, so c is handed back once the
    // failures are done.
    Module1.CurrentUser->UseSession(std::shared_ptr<db::Connection>(std::shared_ptr<db::Connection>(), &rec), "E100");
    // The values 0, 1 and 2 fail the call for one examination each. With -1 all three calls pass
    // and the commit fails instead.
    for (int failAt : {0, 1, 2, -1}) {
        dialogs.clear();
        rec.statements = 0;
        rec.failAt = failAt;
        rec.failCommit = failAt < 0;
        w.cmdSet->click();
        // When the second or third call fails, the assignments made before it must be gone too.
        EXPECT_EQ(assigned(), Rows{}) << failAt;
        // Exactly one message, the failure itself, so a success text shown after it would be
        // caught.
        ASSERT_EQ(dialogs.messages().size(), 1u) << failAt;
        EXPECT_TRUE(dialogs.last().prompt.contains("Injected failure")) << dialogs.last().prompt.toStdString();
    }
    rec.failAt = -1;
    rec.failCommit = false;
    Module1.CurrentUser->UseSession(c, "E100");

    dialogs.clear();
    // The examinations are still ticked after the failed attempts, so the same click now assigns
    // all three.
    w.cmdSet->click();
    EXPECT_EQ(assigned(), (Rows{{"846", "17", "1", "HC", "E100"},
                                {"847", "17", "1", "HC", "E100"},
                                {"900", "17", "1", "HC", "E100"}}));
    EXPECT_EQ(dialogs.prompts(), QStringList{"Format Successfully assigned."});
    EXPECT_TRUE(dialogs.last().title.isEmpty());
    // The panel shows the new form and status at once, without being closed and opened again.
    EXPECT_EQ(panel(), (QStringList{"846 17 1", "847 17 1", "900 17 1"}));
}

} // namespace
