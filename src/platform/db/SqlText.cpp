/*
 * Scans SQL text by hand, one token at a time, so that names are examined only outside literals,
 * quoted names and comments. The small scanners take an index and return the one just past what
 * they recognise; identEnd() and commentEnd() return the same index when there is no match. For a
 * statement text, SqliteConnection tries parseExec() first and calls rewrite() only on nullopt,
 * while a procedure's body goes straight to rewrite(). objectKey() must join database and object
 * as rewrite() does, since functions are registered under its key and called by the rewritten
 * name.
 */
#include "platform/db/SqlText.h"

#include "platform/error/Error.h"
#include "platform/text/Limits.h"

namespace db::sqltext {

namespace {

// @ is left out on purpose: parseExec() and rewrite() handle parameter markers themselves.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'#';
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Index just past the identifier starting at i (i itself if none starts there).
qsizetype identEnd(const QString& s, qsizetype i) {
    if (i >= s.size() || !isIdentStart(s[i]))
        return i;
    while (i < s.size() && isIdentChar(s[i]))
        ++i;
    return i;
}

qsizetype skipSpaces(const QString& s, qsizetype i) {
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// The server's words for a statement whose literal or quoted name is never closed.
[[noreturn]] void unclosedQuote(const QString& s, qsizetype open) {
    // The message quotes everything from behind the opening mark to the end of the text, because
    // the run has no end.
    throw Error(
        105, QStringLiteral("Database"),
        QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(s.mid(open + 1)));
}

// Index just past a quoted run that starts at i with `open` and ends with `close` (doubled close escapes).
// Throws when the run is never closed.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar close) {
    const qsizetype open = i;
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            // A doubled mark stays inside the run: in 'it''s' the scan steps over both middle
            // quotes and ends after the last one. A ] closes at once, which is also how SQLite
            // reads a bracketed name.
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    unclosedQuote(s, open);
}

// Index just past a comment starting at i, or i when none starts there. Throws for a block comment that
// is never closed.
qsizetype commentEnd(const QString& s, qsizetype i) {
    if (i + 1 < s.size() && s[i] == u'-' && s[i + 1] == u'-') {
        // Stops on the newline, not past it, so the caller still sees it as a blank.
        while (i < s.size() && s[i] != u'\n')
            ++i;
        return i;
    }
    if (i + 1 < s.size() && s[i] == u'/' && s[i + 1] == u'*') {
        const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
        if (e < 0)
            throw Error(113, QStringLiteral("Database"), QStringLiteral("Missing end comment mark '*/'."));
        return e + 2;
    }
    return i;
}

QString quoteIdent(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString quoteLiteral(const QString& text) {
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

bool isDatePartFunction(const QString& id) {
    for (const char* f : {"DATEDIFF", "DATEADD", "DATEPART"})
        if (id.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Each pass copies or replaces the token at i and moves i past it. The order of the tests matters:
// comments, quoted runs, parameters and numbers must be consumed whole before the identifier
// branch, or words inside them would be taken for names.
QString rewrite(const QString& sql, const QString& defaultDatabase) {
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Tested before quotes, since an apostrophe in a comment would otherwise open a literal.
        if (const qsizetype e = commentEnd(sql, i); e != i) {
            out += QStringView(sql).mid(i, e - i);
            i = e;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype e = quotedEnd(sql, i, close);
            out += QStringView(sql).mid(i, e - i);
            i = e;
            continue;
        }
        if (c == u'@' || c == u':' || c == u'$') { // a parameter name is never a database name
            qsizetype e = i + 1;
            while (e < n && isIdentChar(sql[e]))
                ++e;
            out += QStringView(sql).mid(i, e - i);
            i = e;
            continue;
        }
        // Without this branch the e5 of 1e5 would be scanned as an identifier.
        if (fmt::isDigit(c)) { // numbers such as 1e5 or 12.50 are not names
            qsizetype e = i;
            while (e < n && (sql[e].isLetterOrNumber() || sql[e] == u'.' || sql[e] == u'_'))
                ++e;
            out += QStringView(sql).mid(i, e - i);
            i = e;
            continue;
        }
        if (!isIdentStart(c)) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype e = identEnd(sql, i);
        const QString ident = sql.mid(i, e - i);
        // Db..obj
        if (e + 1 < n && sql[e] == u'.' && sql[e + 1] == u'.') {
            // With Lab..tests, e is 3 and the object runs from 5 to 10, giving "Lab.tests", or
            // "tests" when Lab is the default database. If no plain identifier follows the dots,
            // the name falls through and is copied unchanged.
            const qsizetype oe = identEnd(sql, e + 2);
            if (oe > e + 2) {
                const QString obj = sql.mid(e + 2, oe - e - 2);
                const bool inDefault =
                    !defaultDatabase.isEmpty() && ident.compare(defaultDatabase, Qt::CaseInsensitive) == 0;
                out += quoteIdent(inDefault ? obj : ident + u'.' + obj);
                i = oe;
                continue;
            }
        }
        // Db.dbo.obj
        if (e + 5 < n && sql[e] == u'.' &&
            QStringView(sql).mid(e + 1, 3).compare(u"dbo", Qt::CaseInsensitive) == 0 && sql[e + 4] == u'.') {
            // In Lab.dbo.tests, e is 3, the second dot is at e + 4 = 7 and the object starts at e
            // + 5 = 8.
            const qsizetype oe = identEnd(sql, e + 5);
            if (oe > e + 5) {
                const QString obj = sql.mid(e + 5, oe - e - 5);
                const bool inDefault =
                    !defaultDatabase.isEmpty() && ident.compare(defaultDatabase, Qt::CaseInsensitive) == 0;
                out += quoteIdent(inDefault ? obj : ident + u'.' + obj);
                i = oe;
                continue;
            }
        }
        const qsizetype paren = skipSpaces(sql, e);
        // The parenthesis, with or without blanks before it, separates a call from a keyword: LEFT
        // JOIN stays as it is.
        const bool call = paren < n && sql[paren] == u'(';
        if (call && ident.compare(QLatin1String("ISNULL"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("IFNULL");
            // Only the name is consumed, so the arguments pass through the loop and calls nested
            // in them are rewritten too.
            i = e;
            continue;
        }
        if (call && (ident.compare(QLatin1String("LEFT"), Qt::CaseInsensitive) == 0 ||
                     ident.compare(QLatin1String("RIGHT"), Qt::CaseInsensitive) == 0)) {
            out +=
                quoteIdent(ident.toUpper()); // LEFT/RIGHT are join words to SQLite; quoted they are functions
            i = e;
            continue;
        }
        if (call && isDatePartFunction(ident)) {
            // DATEDIFF(day, a, b) -> DATEDIFF('day', a, b)
            const qsizetype ps = skipSpaces(sql, paren + 1);
            const qsizetype pe = identEnd(sql, ps);
            // Only a bare word followed by a comma is quoted; a part that is already a literal, or
            // a longer expression, is left alone.
            if (pe > ps && skipSpaces(sql, pe) < n && sql[skipSpaces(sql, pe)] == u',') {
                out += QStringView(sql).mid(i, ps - i);
                out += quoteLiteral(sql.mid(ps, pe - ps));
                i = pe;
                continue;
            }
        }
        if (call && ident.compare(QLatin1String("CONVERT"), Qt::CaseInsensitive) == 0) {
            // CONVERT(varchar(10), d, 101) -> CONVERT('varchar(10)', d, 101)
            const qsizetype ts = skipSpaces(sql, paren + 1);
            if (ts < n && isIdentStart(sql[ts])) {
                qsizetype k = ts;
                int depth = 0;
                // The type ends at the first comma or closing parenthesis at depth 0. In
                // CONVERT(decimal(10, 2), x) the inner comma is met at depth 1 and passed, so the
                // literal becomes 'decimal(10, 2)'. Since a ) at depth 0 stops the loop, depth
                // never goes negative.
                while (k < n && !(depth == 0 && (sql[k] == u',' || sql[k] == u')'))) {
                    if (sql[k] == u'(')
                        ++depth;
                    else if (sql[k] == u')')
                        --depth;
                    ++k;
                }
                if (k < n && sql[k] == u',') {
                    out += QStringView(sql).mid(i, ts - i);
                    out += quoteLiteral(sql.mid(ts, k - ts).trimmed());
                    // Resumes at the comma, so the remaining arguments are still rewritten.
                    i = k;
                    continue;
                }
            }
        }
        out += ident;
        i = e;
    }
    return out;
}

QString objectKey(const QString& name, const QString& defaultDatabase) {
    QString n = name.trimmed();
    // Quoting marks are dropped first, so [Lab]..[spx] and Lab..spx share a key.
    n.remove(u'[').remove(u']').remove(u'"');
    QString db, obj;
    qsizetype p;
    // The longer separators are tried before the single dot: splitting Lab..spx or Lab.dbo.spx at
    // the last dot would leave "Lab." or "Lab.dbo" as the database.
    if ((p = n.indexOf(QStringLiteral(".."))) >= 0) {
        db = n.left(p);
        obj = n.mid(p + 2);
    } else if ((p = n.indexOf(QStringLiteral(".dbo."), 0, Qt::CaseInsensitive)) >= 0) {
        db = n.left(p);
        obj = n.mid(p + 5);
    } else if ((p = n.lastIndexOf(u'.')) >= 0) {
        db = n.left(p);
        obj = n.mid(p + 1);
    } else {
        obj = n;
    }
    // A lone dbo prefix names the schema, not a database, so dbo.spx gives "spx".
    if (db.isEmpty() || db.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 ||
        (!defaultDatabase.isEmpty() && db.compare(defaultDatabase, Qt::CaseInsensitive) == 0))
        return obj.toLower();
    return (db + u'.' + obj).toLower();
}

std::optional<ExecCall> parseExec(const QString& sql) {
    const qsizetype n = sql.size();
    // Blanks and comments may alternate, so this repeats until neither moves the index; at the end
    // of the text it returns n.
    auto skip = [&](qsizetype i) {
        for (;;) {
            i = skipSpaces(sql, i);
            const qsizetype e = commentEnd(sql, i);
            if (e == i)
                return i;
            i = e;
        }
    };
    qsizetype i = skip(0);
    const qsizetype ke = identEnd(sql, i);
    const QString kw = sql.mid(i, ke - i);
    if (kw.compare(QLatin1String("EXEC"), Qt::CaseInsensitive) != 0 &&
        kw.compare(QLatin1String("EXECUTE"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    i = skip(ke);
    const qsizetype ns = i;
    while (i < n && (isIdentChar(sql[i]) || sql[i] == u'.' || sql[i] == u'[' || sql[i] == u']'))
        ++i;
    if (i == ns)
        return std::nullopt;
    ExecCall call;
    // Kept as written; procedure() derives the key through objectKey().
    call.procedure = sql.mid(ns, i - ns);
    i = skip(i);
    bool first = true;
    while (i < n && sql[i] != u';') {
        if (!first) {
            if (sql[i] != u',')
                return std::nullopt;
            // A trailing comma leads to the end of the text here, and the check below then yields
            // nullopt.
            i = skip(i + 1);
        }
        first = false;
        ExecArg arg;
        if (i >= n)
            return std::nullopt;
        const QChar c = sql[i];
        if (c == u'?') {
            arg.kind = ExecArg::Kind::Positional;
            ++i;
        } else if (c == u'@') {
            // Only the name is read. In @a = 1 the equals sign is not the comma the next pass
            // requires, so the result is nullopt.
            const qsizetype e = identEnd(sql, i + 1);
            if (e == i + 1)
                return std::nullopt;
            arg.kind = ExecArg::Kind::Named;
            arg.name = sql.mid(i + 1, e - i - 1);
            i = e;
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && sql[i + 1] == u'\'')) {
            // s is the opening quote, behind the N if there is one. For N'it''s' the run from s is
            // 7 characters long, so 5 are taken between the quotes and unescaped to it's.
            const qsizetype s = c == u'\'' ? i : i + 1;
            const qsizetype e = quotedEnd(sql, s, u'\'');
            arg.value = sql.mid(s + 1, e - s - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            i = e;
        } else if (fmt::isDigit(c) || c == u'-' || c == u'+' || c == u'.') {
            qsizetype e = i + 1;
            while (e < n && (fmt::isDigit(sql[e]) || sql[e] == u'.'))
                ++e;
            const QString num = sql.mid(i, e - i);
            bool ok = false;
            // 12 stays a 64-bit integer, while 12.50 and 9223372036854775808 become doubles. A
            // lone sign or 1.2.3 fails both conversions and yields nullopt.
            if (!num.contains(u'.'))
                arg.value = num.toLongLong(&ok);
            if (!ok) // decimals, or digits beyond the 64-bit range: a number the parameter's type may refuse
                arg.value = num.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            i = e;
        } else {
            // NULL is the one bare word accepted; arg.value keeps its default, the null value.
            const qsizetype e = identEnd(sql, i);
            if (sql.mid(i, e - i).compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
                return std::nullopt;
            i = e;
        }
        call.args.push_back(std::move(arg));
        i = skip(i);
    }
    if (i < n) { // only blanks may follow the closing semicolon
        // A second statement, as in EXEC p; SELECT 1, makes the whole text nullopt; a trailing
        // comment is allowed because skip() passes it.
        if (skip(i + 1) != n)
            return std::nullopt;
    }
    return call;
}

} // namespace db::sqltext
