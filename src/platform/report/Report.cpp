#include "platform/report/Report.h"

#include "platform/db/Connection.h"
#include "platform/db/SqliteConnection.h"
#include "platform/report/Document.h"
#include "platform/report/ListRows.h"
#include "platform/report/PackedRows.h"
#include "platform/report/Pages.h"
#include "platform/rtf/Rtf.h"
#include "platform/text/Format.h"
#include "platform/text/Money.h"

#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <kainjow/mustache.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

namespace report {

namespace mus = kainjow::mustache;

namespace {

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Names of the @parameters a statement uses, outside its string literals, in order of first use.
QStringList statementParameters(const QString& sql) {
    QStringList names;
    bool inLiteral = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == '\'') {
            inLiteral = !inLiteral;
            continue;
        }
        if (inLiteral || c != '@')
            continue;
        if (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_' || sql[i - 1] == '@'))
            continue;
        qsizetype j = i + 1;
        while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_'))
            ++j;
        if (j > i + 1) {
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
        i = j - 1;
    }
    return names;
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

// No report nests its sections deeper than a few levels (groups, their rows, a note inside); the Mustache
// reader keeps a copy of every section's text, so a template nested thousands deep would cost memory with
// the square of its size.
constexpr int MaxSectionDepth = 32;

// The deepest nesting of {{#x}} / {{^x}} sections in a Mustache text, following {{=<% %>=}} delimiter
// changes and {{{x}}} tags as the reader does. Stops counting at an unclosed or malformed tag, which the
// reader itself refuses.
int sectionDepth(const std::string& text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    auto trim = [&](std::string s) {
        std::size_t b = 0, e = s.size();
        while (b < e && blank(s[b]))
            ++b;
        while (e > b && blank(s[e - 1]))
            --e;
        return s.substr(b, e - b);
    };
    std::string open = "{{", close = "}}";
    int depth = 0, deepest = 0;
    std::size_t i = 0;
    while ((i = text.find(open, i)) != std::string::npos) {
        std::size_t contents = i + open.size();
        const bool triple = open == "{{" && close == "}}" && contents < text.size() && text[contents] == '{';
        if (triple)
            ++contents;
        const std::string& end = triple ? std::string("}}}") : close;
        const std::size_t e = text.find(end, contents);
        if (e == std::string::npos)
            break;
        const std::string tag = trim(text.substr(contents, e - contents));
        i = e + end.size();
        if (tag.empty())
            continue;
        if (tag[0] == '=') { // {{=<% %>=}}: new delimiters, without blanks or '='
            if (tag.size() < 5 || tag.back() != '=')
                break;
            const std::string inner = trim(tag.substr(1, tag.size() - 2));
            const std::size_t space = inner.find(' ');
            if (space == std::string::npos)
                break;
            const std::string b = inner.substr(0, space);
            const std::string c = trim(inner.substr(space + 1));
            auto valid = [&](const std::string& d) {
                return !d.empty() &&
                       std::none_of(d.begin(), d.end(), [&](char ch) { return ch == '=' || blank(ch); });
            };
            if (!valid(b) || !valid(c))
                break;
            open = b;
            close = c;
        } else if (triple) {
            continue;
        } else if (tag[0] == '#' || tag[0] == '^') {
            deepest = std::max(deepest, ++depth);
        } else if (tag[0] == '/') {
            depth = std::max(0, depth - 1);
        }
    }
    return deepest;
}

// The HTML of an RTF value's document: the inside of its body, in a block that keeps blanks and tabs as
// the document's own style sheet would.
QString rtfHtml(const db::Value& v) {
    QTextDocument doc;
    rtf::read(v.toString(), doc);
    const QString html = doc.toHtml();
    const qsizetype body = html.indexOf(QLatin1String("<body"));
    const qsizetype start = body < 0 ? -1 : html.indexOf('>', body);
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"));
    if (start < 0 || end < start)
        return {};
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") + html.mid(start + 1, end - start - 1) +
           QStringLiteral("</div>");
}

// Mustache's data takes what it is given by copy: a new list is put in place empty and filled where it
// lies. The data reached is the object's own, not constant.
mus::list& listIn(mus::data& object, const std::string& name) {
    object.set(name, mus::data(mus::data::type::list));
    return const_cast<mus::list&>(object.get(name)->list_value());
}

// A field's sum over the rows read, as the database's SUM gives it: exact to four decimals, a whole number
// when every value is one, and none at all when no row has a value.
struct FieldSum {
    Money total;
    bool any = false, whole = true;

    void add(const db::Value& v) {
        if (v.isNull())
            return;
        any = true;
        whole = whole && (v.type() == db::Value::Type::Int || v.type() == db::Value::Type::Bool);
        total += v.toMoney();
    }
    db::Value value() const {
        if (!any)
            return {};
        return whole ? db::Value(static_cast<long long>(total.units() / Money::Scale)) : db::Value(total);
    }
};

// The rows counted and the fields summed of a group or of a whole query.
struct RowSums {
    std::int64_t rows = 0;
    std::vector<FieldSum> fields;

    explicit RowSums(std::size_t n) : fields(n) {}
    void add(const std::vector<db::Value>& row, const std::vector<int>& at) {
        ++rows;
        for (std::size_t f = 0; f < at.size(); ++f)
            fields[f].add(row[static_cast<std::size_t>(at[f])]);
    }
};

} // namespace

void ParameterField::AddCurrentValue(const db::Value& v) {
    switch (Type) {
    case Kind::Text:
        current_ = v.isNull() ? db::Value() : db::Value(v.toString());
        return;
    case Kind::Number: {
        if (v.isNull()) {
            current_ = db::Value();
            return;
        }
        if (v.type() == db::Value::Type::Int ||
            (v.type() == db::Value::Type::Double && std::isfinite(v.toDouble()))) {
            current_ = v;
            return;
        }
        bool ok = false;
        const QString t = v.toString().trimmed();
        const qlonglong i = t.toLongLong(&ok);
        if (ok) {
            current_ = db::Value(i);
            return;
        }
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d)) { // "inf" and "nan" are no numbers to print or bind
            current_ = db::Value(d);
            return;
        }
        break;
    }
    case Kind::Date: {
        if (v.isNull()) {
            current_ = db::Value();
            return;
        }
        const QDateTime d = v.toDateTime();
        if (d.isValid()) {
            current_ = db::Value(d);
            return;
        }
        break;
    }
    }
    throw Error(Error::ParameterRefused,
                QStringLiteral("Report \"%1\": the value \"%2\" is not valid for the "
                               "parameter field %3.")
                    .arg(TemplateName, v.toString(), Name));
}

void DatabaseTable::SetLogOnInfo(db::Connection& connection, const QString& database) {
    connection_ = &connection;
    database_ = database;
}

std::shared_ptr<Report> Report::open(const QString& path) {
    QFile f(path);
    if (!f.exists())
        throw Error(Error::FileNotFound,
                    QStringLiteral("Report \"%1\" was not found (%2).").arg(fileNameOf(path), path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(
            Error::FileNotFound,
            QStringLiteral("Report \"%1\" cannot be read: %2.").arg(fileNameOf(path), f.errorString()));
    std::shared_ptr<Report> r(new Report);
    r->path_ = path;
    r->parse(QString::fromUtf8(f.readAll()));
    return r;
}

QString Report::FileName() const {
    return fileNameOf(path_);
}
QString Report::ReportName() const {
    return QFileInfo(path_).completeBaseName();
}

void Report::fault(const QString& what) const {
    throw Error(Error::TemplateFault, QStringLiteral("Report \"%1\": %2").arg(FileName(), what));
}

// Header lines are "key: value"; a query is "query <Name>:" followed by its indented statement lines.
// A line of three or more dashes ends the header; the rest of the file is the body.
void Report::parse(const QString& text) {
    const QStringList lines = text.split('\n');
    static const QRegularExpression separator(QStringLiteral("^-{3,}\\s*$"));
    static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z-]+)\\s*:\\s*(.*)$"));
    static const QRegularExpression queryLine(QStringLiteral("^query\\s+([A-Za-z_]\\w*)\\s*:\\s*$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_]\\w*$"));

    qsizetype i = 0;
    bool ended = false;
    DatabaseTable* query = nullptr;
    QString group;
    for (; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const int lineNo = static_cast<int>(i) + 1;
        if (separator.match(line).hasMatch()) {
            ended = true;
            ++i;
            break;
        }
        if (query && (line.isEmpty() || line[0].isSpace())) {
            query->Sql += line.trimmed().isEmpty() ? QString() : line.trimmed() + '\n';
            continue;
        }
        query = nullptr;
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith('#'))
            continue;
        if (auto m = queryLine.match(t); m.hasMatch()) {
            DatabaseTable q;
            q.Name = m.captured(1);
            // Until it is logged on elsewhere, a table counts as one of the hospital's Clinical_Area.
            q.Location = QStringLiteral("Clinical_Area.dbo.") + q.Name;
            tables_.push_back(q);
            query = &tables_.back();
            continue;
        }
        const auto m = keyLine.match(t);
        if (!m.hasMatch())
            fault(QStringLiteral("line %1 of the header cannot be read.").arg(lineNo));
        const QString key = m.captured(1).toLower();
        const QString value = m.captured(2).trimmed();
        if (key == "title") {
            title_ = value;
        } else if (key == "page-header") {
            pageHeader_ = value;
        } else if (key == "parameter") {
            const QStringList parts = value.split(' ', Qt::SkipEmptyParts);
            if (parts.size() != 2 || !name.match(parts[0]).hasMatch())
                fault(QStringLiteral(
                          "line %1: a parameter is written \"parameter: <Name> <text|number|date>\".")
                          .arg(lineNo));
            ParameterField p;
            p.Name = parts[0];
            p.TemplateName = FileName();
            const QString type = parts[1].toLower();
            if (type == "text")
                p.Type = ParameterField::Kind::Text;
            else if (type == "number")
                p.Type = ParameterField::Kind::Number;
            else if (type == "date")
                p.Type = ParameterField::Kind::Date;
            else
                fault(QStringLiteral("line %1: unknown parameter type \"%2\".").arg(lineNo).arg(parts[1]));
            if (ParameterFieldByName(p.Name))
                fault(QStringLiteral("line %1: parameter %2 is declared twice.").arg(lineNo).arg(p.Name));
            params_.push_back(p);
        } else if (key == "format") {
            const qsizetype eq = value.indexOf('=');
            if (eq < 0)
                fault(QStringLiteral("line %1: a format is written \"format: <Field> ... = <pattern>\".")
                          .arg(lineNo));
            FieldFormat ff{value.left(eq).split(' ', Qt::SkipEmptyParts), value.mid(eq + 1).trimmed()};
            if (ff.Fields.isEmpty() || ff.Pattern.isEmpty())
                fault(QStringLiteral("line %1: a format needs fields and a pattern.").arg(lineNo));
            formats_.push_back(ff);
        } else if (key == "group") {
            group = value;
        } else if (key == "group-label") {
            groupLabel_ = value;
        } else if (key == "sum") {
            const QStringList fields = value.split(' ', Qt::SkipEmptyParts);
            if (fields.isEmpty())
                fault(QStringLiteral("line %1: a sum is written \"sum: <Query>.<Field> ...\".").arg(lineNo));
            for (const QString& f : fields) {
                const qsizetype dot = f.indexOf('.');
                const QString query = f.left(dot), field = dot < 0 ? QString() : f.mid(dot + 1);
                if (dot <= 0 || !name.match(query).hasMatch() || !name.match(field).hasMatch())
                    fault(QStringLiteral("line %1: a sum is written \"sum: <Query>.<Field> ...\".")
                              .arg(lineNo));
                if (!sumQuery_.isEmpty() && sumQuery_.compare(query, Qt::CaseInsensitive) != 0)
                    fault(QStringLiteral("line %1: the sums add up fields of one query, %2.")
                              .arg(lineNo)
                              .arg(sumQuery_));
                if (field.compare(QLatin1String("Count"), Qt::CaseInsensitive) == 0)
                    fault(QStringLiteral("line %1: Sum.Count is the number of rows; a field named Count is "
                                         "not summed.")
                              .arg(lineNo));
                sumQuery_ = query;
                if (!sumFields_.contains(field, Qt::CaseInsensitive))
                    sumFields_ << field;
            }
        } else if (key == "paper") {
            const QStringList parts = value.toLower().split(' ', Qt::SkipEmptyParts);
            for (const QString& p : parts) {
                if (p == "letter")
                    paper_ = QPageSize::Letter;
                else if (p == "legal")
                    paper_ = QPageSize::Legal;
                else if (p == "a4")
                    paper_ = QPageSize::A4;
                else if (p == "a5")
                    paper_ = QPageSize::A5;
                else if (p == "portrait")
                    orientation_ = QPageLayout::Portrait;
                else if (p == "landscape")
                    orientation_ = QPageLayout::Landscape;
                else
                    fault(QStringLiteral("line %1: unknown paper \"%2\".").arg(lineNo).arg(p));
            }
        } else {
            fault(QStringLiteral("line %1: unknown header entry \"%2\".").arg(lineNo).arg(m.captured(1)));
        }
    }
    if (!ended)
        fault(QStringLiteral("the header is not closed by a line of dashes."));
    body_ = lines.mid(i).join('\n');
    if (title_.isEmpty())
        title_ = ReportName();

    for (DatabaseTable& q : tables_) {
        if (q.Sql.trimmed().isEmpty())
            fault(QStringLiteral("query %1 has no statement.").arg(q.Name));
        if (ParameterFieldByName(q.Name))
            fault(QStringLiteral("query %1 has the name of a parameter.").arg(q.Name));
        q.ParameterNames = statementParameters(q.Sql);
        for (const QString& p : q.ParameterNames)
            if (!ParameterFieldByName(p))
                fault(QStringLiteral("query %1 uses @%2, which is not a parameter of the report.")
                          .arg(q.Name, p));
    }
    for (std::size_t a = 0; a < tables_.size(); ++a)
        for (std::size_t b = a + 1; b < tables_.size(); ++b)
            if (tables_[a].Name.compare(tables_[b].Name, Qt::CaseInsensitive) == 0)
                fault(QStringLiteral("query %1 is declared twice.").arg(tables_[a].Name));

    if (!group.isEmpty()) {
        const qsizetype dot = group.indexOf('.');
        groupQuery_ = group.left(dot);
        groupField_ = dot < 0 ? QString() : group.mid(dot + 1);
        const bool known = std::any_of(tables_.begin(), tables_.end(), [&](const DatabaseTable& q) {
            return q.Name.compare(groupQuery_, Qt::CaseInsensitive) == 0;
        });
        if (!known || groupField_.isEmpty())
            fault(QStringLiteral("the group \"%1\" must name a query and its key field (\"Query.Field\").")
                      .arg(group));
        if (groupLabel_.isEmpty())
            groupLabel_ = groupField_;
    }

    if (!sumQuery_.isEmpty()) {
        const auto summed = std::find_if(tables_.begin(), tables_.end(), [&](const DatabaseTable& q) {
            return q.Name.compare(sumQuery_, Qt::CaseInsensitive) == 0;
        });
        if (summed == tables_.end())
            fault(
                QStringLiteral("the sums name the query %1, which the report does not have.").arg(sumQuery_));
        sumQuery_ = summed->Name;
        // The sums are the body's Sum: a parameter or query of that name would be hidden.
        if (ParameterFieldByName(QStringLiteral("Sum")) ||
            std::any_of(tables_.begin(), tables_.end(), [](const DatabaseTable& q) {
                return q.Name.compare(QLatin1String("Sum"), Qt::CaseInsensitive) == 0;
            }))
            fault(QStringLiteral("a report with sums has no parameter or query named Sum."));
    }

    for (const auto& [what, text] : {std::pair{"body", &body_}, std::pair{"page header", &pageHeader_}})
        if (sectionDepth(utf8(*text)) > MaxSectionDepth)
            fault(QStringLiteral("the %1 nests sections deeper than %2 levels.")
                      .arg(what)
                      .arg(MaxSectionDepth));
    mus::mustache body(utf8(body_));
    if (!body.is_valid())
        fault(
            QStringLiteral("the body cannot be read: %1.").arg(QString::fromStdString(body.error_message())));
    mus::mustache header(utf8(pageHeader_));
    if (!header.is_valid())
        fault(QStringLiteral("the page header cannot be read: %1.")
                  .arg(QString::fromStdString(header.error_message())));
}

ParameterField* Report::ParameterFieldByName(const QString& name) {
    for (ParameterField& p : params_)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void Report::SetParameterValues(const std::vector<db::Value>& values) {
    for (std::size_t k = 0; k < params_.size() && k < values.size(); ++k) {
        params_[k].ClearCurrentValueAndRange();
        params_[k].AddCurrentValue(values[k]);
    }
}

void Report::LogOnTables(db::Connection& connection, const QString& database) {
    for (DatabaseTable& t : tables_)
        t.SetLogOnInfo(connection, database);
}

// The rows of a report's queries; the one read in parts is completed as its rows are asked for.
struct Report::Rows final : db::RowReader {
    std::vector<db::Recordset> results;
    int stepped = -1; // the query read in parts
    QString failure;  // what names that query in a message
    QStringList names;
    rows::Packed read;
    std::unique_ptr<db::PartialResult> rest; // none once every row is read
    bool kept = false;                       // every row read, held in `read` (see Spent)
    // The groups' labels, kept when the rows go once the whole report is written.
    std::optional<std::vector<QString>> labels;
    bool written = false;

    void columns(const QStringList& n) override { names = n; }
    void row(std::vector<db::Value>& values) override { read.push(values); }

    bool complete() const { return !rest; }
    // Reads up to `count` more rows; false once every row is read, which completes the results.
    bool readMore(std::size_t count) {
        if (!rest)
            return false;
        bool more = false;
        try {
            more = rest->read(static_cast<qsizetype>(count), *this);
        } catch (const db::Error& e) {
            rest.reset();
            throw Error(e.Number, failure + e.Description);
        }
        if (!more) {
            rest.reset();
            results[static_cast<std::size_t>(stepped)] = db::Recordset(names, {});
            kept = true;
        }
        return more;
    }
    // At least `count` rows read, or every row.
    void readUpTo(std::size_t count) {
        while (rest && read.size() < count)
            readMore(count - read.size());
    }
    // The results with the rows read so far.
    std::vector<db::Recordset> readSoFar() const {
        std::vector<db::Recordset> sofar = results;
        if (rest || kept)
            sofar[static_cast<std::size_t>(stepped)] = db::Recordset(names, read.unpackAll());
        return sofar;
    }
    Spent spent() { return kept ? Spent{stepped, &read} : Spent{-1, nullptr}; }
};

std::shared_ptr<Report::Rows> Report::openQueries(bool inParts) const {
    db::NamedParams bound;
    for (const ParameterField& p : params_)
        bound.emplace_back(p.Name, p.CurrentValue());
    auto rows = std::make_shared<Rows>();
    rows->results.resize(tables_.size());
    // The group query is opened after the others: a query run while it is being read reads it whole.
    std::vector<std::size_t> order;
    for (std::size_t t = 0; t < tables_.size(); ++t)
        if (!inParts || tables_[t].Name.compare(groupQuery_, Qt::CaseInsensitive) != 0)
            order.push_back(t);
    if (order.size() < tables_.size())
        for (std::size_t t = 0; t < tables_.size(); ++t)
            if (tables_[t].Name.compare(groupQuery_, Qt::CaseInsensitive) == 0)
                order.push_back(t);
    for (std::size_t t : order) {
        const DatabaseTable& q = tables_[t];
        if (!q.LoggedOnConnection())
            throw Error(
                Error::NotLoggedOn,
                QStringLiteral("Report \"%1\": the table %2 is not logged on.").arg(FileName(), q.Name));
        db::NamedParams params;
        for (const QString& n : q.ParameterNames)
            for (const auto& [pn, v] : bound)
                if (pn.compare(n, Qt::CaseInsensitive) == 0)
                    params.emplace_back(n, v);
        const QString failure = QStringLiteral("Report \"%1\", query %2: ").arg(FileName(), q.Name);
        try {
            if (inParts && q.Name.compare(groupQuery_, Qt::CaseInsensitive) == 0) {
                rows->stepped = static_cast<int>(t);
                rows->failure = failure;
                rows->rest = db::openInParts(*q.LoggedOnConnection(), q.Sql, params);
            } else {
                rows->results[t] = q.LoggedOnConnection()->open(q.Sql, params);
            }
        } catch (const db::Error& e) {
            throw Error(e.Number, failure + e.Description);
        }
    }
    return rows;
}

std::vector<db::Recordset> Report::runQueries() const {
    return std::move(openQueries(false)->results);
}

// Whether the body or the page header opens a section of that name: {{#Name}} or {{^Name}}.
bool Report::listsQuery(const QString& name) const {
    const QRegularExpression section(
        QStringLiteral("\\{\\{\\s*[#^]\\s*%1\\s*\\}\\}").arg(QRegularExpression::escape(name)));
    return body_.contains(section) || pageHeader_.contains(section);
}

Report::Rendered Report::render(const std::vector<db::Recordset>& results, std::size_t rowLimit,
                                Spent spent) const {
    Rendered out;
    // The pattern that prints a field or parameter, by its name in any letter case.
    std::map<QString, QString> patterns;
    for (const FieldFormat& ff : formats_)
        for (const QString& f : ff.Fields)
            patterns[f.toLower()] = ff.Pattern;
    // A field of the format "rtf" prints its document as HTML: the one place a value brings markup. The
    // body prints such HTML unescaped, and only what the codec made of a value of such a field.
    std::unordered_set<std::string> markup;
    auto text = [&](const QString& field, const db::Value& v) -> std::string {
        const auto it = patterns.find(field.toLower());
        if (it == patterns.end())
            return utf8(v.toString());
        if (it->second.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0)
            return *markup.insert(utf8(v.isNull() ? QString() : rtfHtml(v))).first;
        return utf8(fmt::Format(v, it->second));
    };
    auto escape = [&](const std::string& s) {
        return markup.count(s) ? s : mus::html_escape<std::string>(s);
    };

    mus::data root(mus::data::type::object);
    root.set("Title", utf8(title_));
    mus::data hospital(mus::data::type::object);
    hospital.set("Name", utf8(HospitalName));
    hospital.set("Address", utf8(HospitalAddress));
    root.set("Hospital", hospital);
    for (const ParameterField& p : params_)
        root.set(utf8(p.Name), text(p.Name, p.CurrentValue()));

    // Each list of rows stands for the rows' printed texts, kept apart: a row's Mustache data is made
    // while the body shows it (see ListRows.h). The lists are put in place once all are known, a later
    // one of the same name in place of an earlier.
    std::vector<rows::Texts> texts;
    texts.reserve(tables_.size());
    struct Rows {
        const rows::Texts* texts;
        std::size_t first, count;
    };
    struct List {
        bool groups = false;
        std::vector<mus::data> group; // of the groups: the fields of its first row, its key, label, anchor
        std::vector<Rows> rows;       // a list of rows, or each group's
    };
    std::map<std::string, List> lists; // by name
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        const DatabaseTable& q = tables_[t];
        const db::Recordset& rs = results[t];
        const QStringList names = rs.FieldNames();
        rows::Packed* spending = static_cast<int>(t) == spent.table ? spent.rows : nullptr;
        const std::size_t rowCount = spending ? spending->size() : rs.rows().size();
        std::vector<db::Value> unpacked;
        const bool grouped = q.Name.compare(groupQuery_, Qt::CaseInsensitive) == 0;
        const int keyIndex = grouped ? rs.indexOf(groupField_) : -1;
        const int labelIndex = grouped ? rs.indexOf(groupLabel_) : -1;
        if (grouped && (keyIndex < 0 || labelIndex < 0))
            fault(QStringLiteral("query %1 has no field %2.")
                      .arg(q.Name, keyIndex < 0 ? groupField_ : groupLabel_));

        // The sums are added up from the rows as they are written, each group's and the whole query's.
        const bool summed = q.Name == sumQuery_;
        std::vector<int> sumAt;
        if (summed)
            for (const QString& f : sumFields_) {
                sumAt.push_back(rs.indexOf(f));
                if (sumAt.back() < 0)
                    fault(QStringLiteral("query %1 has no field %2 to sum.").arg(q.Name, f));
            }
        RowSums sums(sumAt.size());
        std::vector<RowSums> groupSums;

        if (rowCount > rowLimit)
            out.Cut = true;
        const std::size_t count = std::min(rowCount, rowLimit);
        std::vector<std::string> keys;
        for (const QString& n : names)
            keys.push_back(utf8(n));
        rows::Texts& printed = texts.emplace_back(std::move(keys));
        printed.reserve(count);
        // The rows of a grouped query are its groups' own; the query's list of them is written only
        // for a template that shows it.
        if (!grouped || listsQuery(q.Name))
            lists[utf8(q.Name)] = List{false, {}, {Rows{&printed, 0, count}}};
        List groups{true, {}, {}};
        QString groupKey;
        for (std::size_t i = 0; i < count; ++i) {
            if (spending)
                spending->unpack(i, unpacked);
            const std::vector<db::Value>& row = spending ? unpacked : rs.rows()[i];
            for (int c = 0; c < names.size(); ++c)
                printed.add(text(names[c], row[c]));
            // The row is in its texts now; the group's key and label are read before the rows written go.
            const auto letGo = qScopeGuard([&] {
                if (spending)
                    spending->releaseBefore(i + 1);
            });
            if (summed)
                sums.add(row, sumAt);
            if (!grouped)
                continue;
            const QString key = row[keyIndex].toString();
            if (!groups.rows.empty() && key == groupKey) {
                ++groups.rows.back().count;
                if (summed)
                    groupSums.back().add(row, sumAt);
                continue;
            }
            if (summed) {
                groupSums.emplace_back(sumAt.size());
                groupSums.back().add(row, sumAt);
            }
            groupKey = key;
            mus::data group = printed.object(i);
            const QString anchor = QStringLiteral("group-%1").arg(out.Anchors.size() + 1);
            group.set("Key", utf8(key));
            group.set("Label", text(names[labelIndex], row[labelIndex]));
            group.set("Anchor", utf8(anchor));
            out.Anchors.push_back(anchor);
            out.Labels.push_back(row[labelIndex].toString().trimmed());
            groups.group.push_back(std::move(group));
            groups.rows.push_back(Rows{&printed, i, 1});
        }
        if (summed) {
            // Sum.Count and Sum.<Field>: a field without a value in any row has none, which prints nothing
            // and is false in a section.
            auto sumData = [&](const RowSums& r) {
                mus::data d(mus::data::type::object);
                d.set("Count", std::to_string(r.rows));
                for (std::size_t f = 0; f < r.fields.size(); ++f) {
                    const QString& name = sumFields_[static_cast<qsizetype>(f)];
                    const db::Value v = r.fields[f].value();
                    d.set(utf8(name),
                          v.isNull() ? mus::data(mus::data::type::bool_false) : mus::data(text(name, v)));
                }
                return d;
            };
            for (std::size_t g = 0; g < groupSums.size(); ++g)
                groups.group[g].set("Sum", sumData(groupSums[g]));
            root.set("Sum", sumData(sums));
        }
        if (grouped)
            lists["Groups"] = std::move(groups);
    }
    rows::Context context(root);
    for (auto& [name, l] : lists) {
        mus::list& list = listIn(root, name);
        if (!l.groups) {
            context.standFor(list, *l.rows.front().texts, 0, l.rows.front().count);
            continue;
        }
        // Made as long as it will be at once: a list of Mustache data copies its items when it grows.
        list.reserve(l.group.size());
        for (std::size_t g = 0; g < l.group.size(); ++g) {
            list.push_back(l.group[g]);
            context.standFor(listIn(list.back(), "Rows"), *l.rows[g].texts, l.rows[g].first, l.rows[g].count);
        }
    }

    // The body is written into the text the layout reads as the engine renders it, without a copy of it
    // whole in between.
    struct Written {
        QString& html;
        Written& operator<<(const std::string& s) {
            html += QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
            return *this;
        }
    };
    auto expand = [&](const QString& tmpl, const char* what) {
        mus::mustache m(utf8(tmpl));
        m.set_custom_escape(escape);
        QString html;
        Written written{html};
        m.render(context, written);
        if (!m.is_valid())
            fault(QStringLiteral("the %1 cannot be rendered: %2.")
                      .arg(what, QString::fromStdString(m.error_message())));
        return html;
    };
    out.Body = expand(body_, "body");
    out.Header =
        expand(pageHeader_.isEmpty() ? QStringLiteral("<b>{{Title}}</b>") : pageHeader_, "page header");
    return out;
}

std::unique_ptr<Document> Report::layOut(const Rendered& r, const QString& reportName, const QString& title,
                                         QPageSize::PageSizeId paper, QPageLayout::Orientation orientation,
                                         const std::atomic<bool>* stop, std::size_t rowsAtATime,
                                         std::atomic<int>* pagesLaidOut) {
    QPageLayout layout(QPageSize(paper), orientation, QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    auto headerDoc = htmlDocument(r.Header, QSizeF(Document::ContentSize(layout).width(), -1));
    std::shared_ptr<const BodyPages> body;
    try {
        body = BodyPages::cut(r.Body, Document::BodyPageSize(layout, *headerDoc), rowsAtATime, stop, pagesLaidOut);
    } catch (const BodyPages::NoRoom&) {
        throw Error(Error::TemplateFault,
                    QStringLiteral("Report \"%1\": the page header leaves no room for the body.").arg(reportName));
    }
    if (!body)
        return nullptr;
    return std::make_unique<Document>(reportName, title, layout, std::move(body), r.Header,
                                      headerDoc->size().height(), r.Anchors, r.Labels);
}

std::unique_ptr<Document> Report::Build(std::size_t rowsAtATime) const {
    return layOut(render(runQueries(), std::numeric_limits<std::size_t>::max()), ReportName(), title_, paper_,
                  orientation_, nullptr, rowsAtATime);
}

std::vector<QString> Report::groupLabels(const std::vector<db::Recordset>& results, Spent spent) const {
    std::vector<QString> labels;
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        if (tables_[t].Name.compare(groupQuery_, Qt::CaseInsensitive) != 0)
            continue;
        const db::Recordset& rs = results[t];
        const int keyIndex = rs.indexOf(groupField_), labelIndex = rs.indexOf(groupLabel_);
        if (keyIndex < 0 || labelIndex < 0)
            return labels; // rendering the report says which field is missing
        QString key;
        if (static_cast<int>(t) == spent.table) {
            // Of a packed row only its key is read, and the label of a group's first row.
            const rows::Packed& packed = *spent.rows;
            const auto keyAt = static_cast<std::size_t>(keyIndex);
            const auto labelAt = static_cast<std::size_t>(labelIndex);
            for (std::size_t i = 0; i < packed.size(); ++i)
                if (QString k = packed.field(i, keyAt).toString(); labels.empty() || k != key) {
                    key = std::move(k);
                    labels.push_back(packed.field(i, labelAt).toString().trimmed());
                }
            continue;
        }
        for (const auto& row : rs.rows())
            if (labels.empty() || row[keyIndex].toString() != key) {
                key = row[keyIndex].toString();
                labels.push_back(row[labelIndex].toString().trimmed());
            }
    }
    return labels;
}

Report::Parts Report::BuildInParts(std::size_t firstRows) const {
    const std::shared_ptr<Rows> rows = openQueries(true);
    Parts parts;
    std::size_t count = std::max<std::size_t>(firstRows, 1);
    rows->readUpTo(count + 1);
    Rendered first = render(rows->readSoFar(), count);
    while (first.Cut) {
        // The body written with twice the rows agrees with the whole report's body past the end of the
        // first rows' body, so where the two first differ is where the first rows' body leaves the
        // whole one; the opening pages are cut there, at the start of a tag: nothing after the cut can
        // change the pages before the last one. The whole report is written out and laid out later.
        rows->readUpTo(count * 2 + 1);
        Rendered more = render(rows->readSoFar(), count * 2);
        const QString& all = more.Body;
        const qsizetype common =
            std::mismatch(all.begin(), all.end(), first.Body.begin(), first.Body.end()).first - all.begin();
        const qsizetype cut = all.lastIndexOf('<', std::min(common, all.size() - 1));
        if (cut <= 0)
            break;
        auto opening = layOut(Rendered{all.left(cut), more.Header, {}, {}, true}, ReportName(), title_,
                              paper_, orientation_);
        if (opening->PageCount() < 2) {
            first = std::move(more);
            count *= 2;
            continue;
        }
        opening->KeepOpeningPages();
        parts.First = std::move(opening);
        // The rest is read on the program's connection, a step at a time; the worker writes the body
        // from its own copy of the template and every row read.
        parts.ReadMore = [rows] { return rows->readMore(RowsReadAtATime); };
        const auto self = std::shared_ptr<const Report>(new Report(*this));
        parts.GroupLabels = [self, rows] {
            if (!rows->labels)
                rows->labels = self->groupLabels(rows->results, rows->spent());
            return *rows->labels;
        };
        parts.Whole = [self, rows, stop = parts.Stop,
                       laid = parts.PagesLaidOut]() -> std::unique_ptr<Document> {
            if (!rows->complete() || rows->written)
                throw Error(Error::TemplateFault,
                            (rows->written ? QStringLiteral("Report \"%1\": its rows were laid out once already.")
                                           : QStringLiteral("Report \"%1\": its rows are not all read."))
                                .arg(self->FileName()));
            if (*stop)
                return nullptr;
            const Rendered whole =
                self->render(rows->results, std::numeric_limits<std::size_t>::max(), rows->spent());
            // The rows are written: they go before the body is laid out, which takes memory of its own.
            if (!rows->labels)
                rows->labels = whole.Labels;
            rows->results = {};
            rows->read = {};
            rows->written = true;
            if (*stop)
                return nullptr;
            return layOut(whole, self->ReportName(), self->title_, self->paper_, self->orientation_,
                          stop.get(), RowsAtATime, laid.get());
        };
        return parts;
    }
    rows->readUpTo(std::numeric_limits<std::size_t>::max());
    const Rendered whole = first.Cut
                               ? render(rows->results, std::numeric_limits<std::size_t>::max(), rows->spent())
                               : std::move(first);
    const std::vector<QString> labels = whole.Labels;
    parts.GroupLabels = [labels] { return labels; };
    parts.First = layOut(whole, ReportName(), title_, paper_, orientation_);
    return parts;
}

} // namespace report
