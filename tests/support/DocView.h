#pragma once
// What a reader of a document sees: its paragraphs' texts, and the formats of a piece of text, so that
// the tests (and the RTF fuzz target) compare documents as they show, whatever properties hold the formats.

#include "support/Drive.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>

namespace rtftest {

inline QStringList paragraphs(const QTextDocument& doc) {
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

inline bool isBullet(const QTextBlock& b) {
    return b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc;
}

inline QString family(const QTextCharFormat& f, const QTextDocument& doc) {
    const QStringList fs = f.fontFamilies().toStringList();
    return fs.isEmpty() ? doc.defaultFont().family() : fs.front();
}

inline double points(const QTextCharFormat& f, const QTextDocument& doc) {
    return f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
}

inline QString charText(const QTextCharFormat& f, const QTextDocument& doc) {
    QString s = QStringLiteral("%1 %2pt").arg(family(f, doc)).arg(points(f, doc));
    if (f.fontWeight() > QFont::Medium)
        s += " b";
    if (f.fontItalic())
        s += " i";
    if (f.fontUnderline())
        s += " u";
    if (f.fontStrikeOut())
        s += " s";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s += " super";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s += " sub";
    if (f.baselineOffset() != 0) // in half-points, as RTF gives it
        s += QStringLiteral(" up%1").arg(std::lround(f.baselineOffset() * points(f, doc) / 50));
    if (f.foreground().style() != Qt::NoBrush)
        s += " " + f.foreground().color().name();
    return s;
}

// Every paragraph with its alignment, indents (twips), bullet and runs; runs of equal format are joined,
// as a reader sees no seam between them.
inline QString describe(const QTextDocument& doc) {
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const Qt::Alignment a = bf.alignment();
        QString line = (a & Qt::AlignHCenter)   ? "center"
                       : (a & Qt::AlignJustify) ? "justify"
                       : (a & Qt::AlignRight)   ? "right"
                                                : "left";
        if (isBullet(b))
            line += " bullet";
        for (const auto& [name, v] : {std::pair{" li", bf.leftMargin()}, std::pair{" ri", bf.rightMargin()},
                                      std::pair{" fi", bf.textIndent()}})
            if (v != 0)
                line += name + QString::number(std::lround(v * 15));
        QString lastFormat, run;
        auto flush = [&] {
            if (!run.isEmpty())
                line += QStringLiteral(" [%1]\"%2\"").arg(lastFormat, run);
            run.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString f = charText(it.fragment().charFormat(), doc);
            if (f != lastFormat)
                flush();
            lastFormat = f;
            run += it.fragment().text();
        }
        flush();
        if (b.text().isEmpty())
            line += " (empty " + charText(b.charFormat(), doc) + ")";
        lines << line;
    }
    return lines.join('\n');
}

// The format of the first character of the first occurrence of the text.
inline QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return {};
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

inline QTextBlock blockOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    return found.isNull() ? QTextBlock() : found.block();
}

} // namespace rtftest
