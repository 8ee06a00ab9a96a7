// Reading and writing a ten-page result (43 lines a page): headings, formatted words, bullets and tabs,
// as the template result window opens and saves it; the same result set into a rich text box shown on
// the screen; the template editor's page counter following the caret through it; and a document that
// names many fonts and writes a word in each, read at two sizes, whose times must grow as its size does.
#include "BenchMain.h"
#include "core/Module1.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/StandIn.h"
#include "platform/rtf/Rtf.h"
#include "platform/ui/RichTextBox.h"
#include "results/ui/frmResultTemplates.h"

#include <QApplication>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

namespace {

QByteArray tenPages() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain, bold, italic;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    bold = plain;
    bold.setFontWeight(QFont::Bold);
    italic = plain;
    italic.setFontItalic(true);
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);
    int lines = 0;
    for (int section = 0; lines < 430; ++section) {
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        if (section > 0)
            c.insertBlock(centred);
        else
            c.setBlockFormat(centred);
        c.insertText(QStringLiteral("FINDINGS, PART %1").arg(section + 1), bold);
        ++lines;
        for (int p = 0; p < 4; ++p, lines += 2) {
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("Right ear:\t"), bold);
            c.insertText(QStringLiteral("air conduction thresholds within normal limits from 250 to 2000 Hz, "),
                         plain);
            c.insertText(QString::fromUtf8("mild"), italic);
            c.insertText(QString::fromUtf8(" sensorineural loss at 4000 Hz (35 dB), speech discrimination "
                                           "96% at 40 dB SL; tympanogram type A, ±10 daPa."),
                         plain);
        }
        for (int b = 0; b < 5; ++b, ++lines) {
            c.insertBlock(QTextBlockFormat());
            c.insertText(QStringLiteral("Pure tone average %1: 15 dB HL").arg(b + 1), plain);
            if (b == 0)
                c.createList(disc);
            else
                c.block().previous().textList()->add(c.block());
        }
    }
    return rtf::write(doc);
}

const QByteArray& result() {
    static const QByteArray r = tenPages();
    return r;
}

void BM_ReadTenPages(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(result(), doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.counters["bytes"] = static_cast<double>(result().size());
}
BENCHMARK(BM_ReadTenPages)->Unit(benchmark::kMillisecond);

void BM_WriteTenPages(benchmark::State& state) {
    QTextDocument doc;
    rtf::read(result(), doc);
    state.counters["paragraphs"] = doc.blockCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::write(doc));
}
BENCHMARK(BM_WriteTenPages)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteTenPages(benchmark::State& state) {
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(result(), doc);
        benchmark::DoNotOptimize(rtf::write(doc));
    }
}
BENCHMARK(BM_ReadAndWriteTenPages)->Unit(benchmark::kMillisecond);

// A font table of N fonts, then a word in each font, a paragraph every ten words.
QByteArray manyFonts(int fonts) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int i = 0; i < fonts; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil Font " + QByteArray::number(i) + ";}";
    rtf += "}\r\n";
    for (int i = 0; i < fonts; ++i) {
        rtf += "\\f" + QByteArray::number(i) + " word ";
        if (i % 10 == 9)
            rtf += "\\par\r\n";
    }
    rtf += "}";
    return rtf;
}

void BM_ReadManyFonts(benchmark::State& state) {
    const QByteArray rtf = manyFonts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.counters["bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_ReadManyFonts)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The box as the window shows it: the result set, laid out to its last line, and taken back for a save.
void BM_BoxTenPages(benchmark::State& state) {
    ui::RichTextBox box;
    box.resize(800, 500);
    box.show();
    const QString text = QString::fromLatin1(result());
    for (auto _ : state) {
        box.setTextRTF(text);
        benchmark::DoNotOptimize(box.GetLineFromChar(box.document()->characterCount() - 1));
        benchmark::DoNotOptimize(box.TextRTF());
    }
}
BENCHMARK(BM_BoxTenPages)->Unit(benchmark::kMillisecond);

// The template editor on the screen with the ten pages in its box: the caret moved to the last line and
// back to the first, each move running the page counter (the line found among the wrapped lines, the
// lines-per-page setting read and the page worked out).
void BM_PageCounterCaretMove(benchmark::State& state) {
    std::shared_ptr<db::Connection> c(db::Connection::open(QStringLiteral(":memory:")));
    db::loadStandIn(*c);
    Module1.CurrentUser = std::make_unique<Varnex_User::clsCurrentUser>();
    Module1.CurrentUser->UseSession(c, QStringLiteral("1003"));
    Module1.ResultDeptCode = QStringLiteral("AU");
    auto& w = frmResultTemplates::get();
    w.show();
    w.txtInterpretation->setTextRTF(QString::fromLatin1(result()));
    const int last = w.txtInterpretation->document()->characterCount() - 1;
    w.txtInterpretation->GetLineFromChar(last); // laid out once, as on the screen
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        w.txtInterpretation->setSelStart(atEnd ? last : 0);
    }
    w.txtInterpretation->setSelStart(last);
    state.counters["last_line"] = w.lblLineBreaks->text().toDouble();
    state.counters["last_page"] = w.lblPageNum->text().toDouble();
    w.Unload();
    Module1 = {};
}
BENCHMARK(BM_PageCounterCaretMove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(argc, argv);
}
