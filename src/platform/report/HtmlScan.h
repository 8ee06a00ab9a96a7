#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

// Reading a report body's HTML where the pages are cut: tags and the cells of a table row.
namespace report::html {

// Whether the HTML has the tag at i ("<table", "</tr"...): the name followed by a blank, '>' or '/'.
inline bool tagAt(const QString& html, qsizetype i, QLatin1StringView name) {
    if (i + name.size() >= html.size() ||
        QStringView(html).mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const QChar after = html[i + name.size()];
    return after == '>' || after == '/' || after.isSpace();
}

// The end of the tag that starts at i, past its '>'.
inline qsizetype tagEnd(const QString& html, qsizetype i) {
    const qsizetype e = html.indexOf('>', i);
    return e < 0 ? html.size() : e + 1;
}

// Whether a table's HTML may hold a cell over several rows: its attribute, in any case, anywhere in it.
inline bool mayCoverRows(QStringView table) {
    return table.contains(QLatin1StringView("rowspan"), Qt::CaseInsensitive);
}

// Calls cell(column, span, from, to) for each cell of the row between from and to, with the cell's
// text between from and to (its tags included); a table inside a cell is part of its text.
template <class Cell>
void forEachCell(const QString& html, qsizetype from, qsizetype to, Cell&& cell) {
    int column = 0;
    int depth = 0;
    qsizetype i = html.indexOf('<', from);
    while (i >= 0 && i < to) {
        if (tagAt(html, i, QLatin1StringView("<table")))
            ++depth;
        else if (tagAt(html, i, QLatin1StringView("</table")))
            --depth;
        if (depth == 0 && (tagAt(html, i, QLatin1StringView("<td")) || tagAt(html, i, QLatin1StringView("<th")))) {
            const qsizetype open = tagEnd(html, i);
            int span = 1;
            const QStringView tag = QStringView(html).mid(i, open - i);
            const qsizetype at = tag.indexOf(QLatin1StringView("colspan"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                qsizetype d = at + 7;
                while (d < tag.size() && !tag[d].isDigit())
                    ++d;
                qsizetype e = d;
                while (e < tag.size() && tag[e].isDigit())
                    ++e;
                span = std::max(1, tag.mid(d, e - d).toInt());
            }
            // The cell ends where the next cell of the row begins, or with the row.
            qsizetype end = open;
            int inner = 0;
            for (qsizetype j = html.indexOf('<', open); j >= 0 && j < to; j = html.indexOf('<', j + 1)) {
                if (tagAt(html, j, QLatin1StringView("<table")))
                    ++inner;
                else if (tagAt(html, j, QLatin1StringView("</table")))
                    --inner;
                else if (inner == 0 && (tagAt(html, j, QLatin1StringView("<td")) ||
                                        tagAt(html, j, QLatin1StringView("<th")) ||
                                        tagAt(html, j, QLatin1StringView("</tr"))))
                    break;
                end = j;
            }
            if (end == open)
                end = std::min(to, html.indexOf('<', open) < 0 ? to : html.indexOf('<', open));
            cell(column, span, open, end);
            column += span;
            i = end;
            continue;
        }
        i = html.indexOf('<', i + 1);
    }
}

} // namespace report::html
