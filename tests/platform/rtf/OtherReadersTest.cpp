// What the writer makes, another program reads to the same text: unrtf, a reader written apart from this
// one, turns it into HTML, and its text is the document's.
#include "support/DocView.h"

#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

// Words as a reader sees them: blanks of any kind and length are one, and bullets are the list's marks.
QString words(QString s) {
    s.remove(QChar(0x2022)).remove(QChar(0x00B7));
    s.replace(QChar::LineSeparator, u' ').replace(QChar::Nbsp, u' ');
    return s.simplified();
}

QString unrtfText(const QByteArray& rtf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.rtf"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
    f.close();
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    QTextDocument html;
    html.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    return html.toPlainText();
}

TEST(OtherReaders, UnrtfReadsTheSameText) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        << "unrtf is installed by scripts/install-deps";

    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("AUDIOMETRY REPORT"), bold);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QString::fromUtf8("Café, naïve — “quoted” 10°C, € 5, Ñ, α β, 日本, {braces} and \\back\\slash."));
    c.insertBlock();
    c.insertText(QStringLiteral("a\tb") + QChar::LineSeparator + QStringLiteral("next line"));
    QTextListFormat disc;
    disc.setStyle(QTextListFormat::ListDisc);
    c.insertBlock();
    c.insertText(QStringLiteral("Pure tone average: 15 dB"));
    c.createList(disc);
    c.insertBlock();
    c.insertText(QStringLiteral("Speech reception: 20 dB"));

    EXPECT_EQ(words(unrtfText(rtf::write(doc))), words(doc.toPlainText()));
}

} // namespace
