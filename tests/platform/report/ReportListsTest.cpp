#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Pages.h"
#include "platform/report/Report.h"
#include "support/TestDb.h"

#include <QTextDocument>

#include <kainjow/mustache.hpp>

#include <gtest/gtest.h>

namespace mus = kainjow::mustache;

namespace {

// Thirty lines of three departments, among them a name with markup, one that is a Mustache tag and an
// empty one; and notes, none.
QString fixture() {
    QString sql = "CREATE TABLE RptLines (Dept TEXT, DeptName TEXT, Code TEXT, Name TEXT, Amount TEXT);"
                  "CREATE TABLE RptNotes (Note TEXT);";
    const QString names[] = {"<b>SALT & PEPPER</b>", "{{Code}}", ""};
    for (int i = 1; i <= 30; ++i)
        sql += QStringLiteral("INSERT INTO RptLines VALUES ('%1', '%2', 'C%3', '%4', '%5.25');")
                   .arg(i <= 25   ? "LB"
                        : i == 26 ? "US"
                                  : "XR",
                        i <= 25   ? "LABORATORY"
                        : i == 26 ? "ULTRASOUND"
                                  : "X-RAY")
                   .arg(i, 2, 10, QChar('0'))
                   .arg(i % 10 < 3 ? names[i % 10] : QStringLiteral("LINE %1").arg(i))
                   .arg(i * 7);
    return sql;
}

const char* Queries = R"(query Lines:
    SELECT Dept, DeptName, Code, Name, Amount FROM RptLines ORDER BY Dept, Code
query Totals:
    SELECT COUNT(*) AS Lines FROM RptLines
query Notes:
    SELECT Note FROM RptNotes
)";

std::string utf8(const QString& s) {
    return s.toStdString();
}

// A query's rows as Mustache objects, every field's text by its name.
std::vector<mus::data> rowsOf(db::Connection& db, const QString& sql) {
    db::Recordset rs = db.open(sql, db::Params{});
    std::vector<mus::data> rows;
    for (const auto& row : rs.rows()) {
        mus::data r(mus::data::type::object);
        for (int c = 0; c < rs.FieldNames().size(); ++c)
            r.set(utf8(rs.FieldNames()[c]), utf8(row[static_cast<std::size_t>(c)].toString()));
        rows.push_back(r);
    }
    return rows;
}

mus::data listOf(const std::vector<mus::data>& items) {
    mus::data list(mus::data::type::list);
    for (const mus::data& item : items)
        list.push_back(item);
    return list;
}

// What the body prints, as the template reads with every row's data made at once: the report's texts, the
// queries' lists, and the groups of the lines by department, each with the fields of its first line, its
// key, label and anchor and its lines; under the name of a query, the groups when that is their name.
QString expectedBody(db::Connection& db, const QString& body, bool grouped) {
    mus::data root(mus::data::type::object);
    root.set("Title", "Lists");
    mus::data hospital(mus::data::type::object);
    hospital.set("Name", "SAN LORENZO & SONS");
    hospital.set("Address", "1 Hospital Road");
    root.set("Hospital", hospital);
    const std::vector<mus::data> lines =
        rowsOf(db, "SELECT Dept, DeptName, Code, Name, Amount FROM RptLines ORDER BY Dept, Code");
    root.set("Lines", listOf(lines));
    root.set("Totals", listOf(rowsOf(db, "SELECT COUNT(*) AS Lines FROM RptLines")));
    root.set("Notes", listOf({}));
    if (grouped) {
        mus::data groups(mus::data::type::list);
        std::size_t first = 0;
        while (first < lines.size()) {
            const std::string dept = lines[first].get("Dept")->string_value();
            std::size_t end = first;
            while (end < lines.size() && lines[end].get("Dept")->string_value() == dept)
                ++end;
            mus::data group(lines[first]);
            group.set("Key", dept);
            group.set("Label", lines[first].get("DeptName")->string_value());
            group.set("Anchor", "group-" + std::to_string(groups.list_value().size() + 1));
            group.set("Rows", listOf(std::vector<mus::data>(lines.begin() + static_cast<long>(first),
                                                            lines.begin() + static_cast<long>(end))));
            groups.push_back(group);
            first = end;
        }
        root.set("Groups", groups);
    }
    mus::mustache m(utf8(body));
    return QString::fromStdString(m.render(root));
}

} // namespace

// A report's rows are kept as their printed texts, and a row's Mustache data is made only while a section
// of the body shows it. Every shape of template prints the body that the same template prints with every
// row's data made at once: names from outside a row, sections and inverted sections, a list inside a row
// and inside itself, lists with no rows, partials, other delimiters, groups with their rows beside the
// query's own list, and a grouped query named as the groups' list.
TEST(ReportLists, BodyIsTheOneOfEveryRowsDataMadeAtOnce) {
    auto db = testsupport::freshDb(fixture());
    reporttest::TemplateDir dir;
    struct Shape {
        const char* name;
        const char* body;
        bool grouped = false;
        const char* groupQuery = "Lines";
    };
    const Shape shapes[] = {
        {"names around the rows", "{{#Lines}}<p>{{Code}} {{Name}} {{Amount}} {{Title}} {{Hospital.Name}} "
                                  "{{Lines.Code}}</p>\n{{/Lines}}"},
        {"sections in a row", "{{#Lines}}<p>{{#Name}}[{{.}}]{{/Name}}{{^Name}}(none){{/Name}} {{{Name}}} "
                              "{{&Code}} {{.}}</p>\n{{/Lines}}"},
        {"a list in a row, a list in itself",
         "{{#Lines}}<p>{{Code}}: {{#Totals}}{{Lines}} lines{{/Totals}}</p>{{/Lines}}"
         "{{#Totals}}{{#Lines}}{{#Lines}}{{Code}}{{/Lines}};{{/Lines}}{{/Totals}}"},
        {"lists without rows",
         "<table>{{#Notes}}<tr><td>{{Note}}</td></tr>{{/Notes}}</table>{{^Notes}}<p>No notes.</p>{{/Notes}}"
         "{{^Lines}}<p>No lines.</p>{{/Lines}}{{#Notes}}<p>{{Code}}</p>{{/Notes}}"},
        {"partials and other delimiters",
         "{{#Lines}}<p>{{>Name}}|{{>Code}}</p>{{/Lines}}{{=<% %>=}}<%#Lines%><i><%Code%></i><%/Lines%>"},
        {"groups and their rows",
         "{{#Groups}}<p><a name=\"{{Anchor}}\">{{Label}}</a> {{Key}} "
         "{{Code}}</p>\n<table>{{#Rows}}<tr><td>{{Code}}"
         "</td><td>{{DeptName}}</td><td>{{Anchor}}</td></tr>{{/Rows}}</table>\n{{/Groups}}{{^Groups}}none{{/"
         "Groups}}",
         true},
        {"the query's list beside its groups",
         "{{#Lines}}<p>{{Code}} {{Key}}</p>{{/Lines}}{{#Groups}}<p><a name=\"{{Anchor}}\">{{Label}}</a>"
         "{{#Rows}}{{Code}},{{#Lines}}{{/Lines}}{{/Rows}}</p>{{/Groups}}",
         true},
        {"a grouped query named as the groups",
         "{{#Groups}}<p><a name=\"{{Anchor}}\">{{Label}}</a>{{#Rows}}{{Code}},{{/Rows}}</p>{{/Groups}}", true,
         "Groups"},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        QString queries = QString::fromLatin1(Queries);
        QString body = QString::fromLatin1(s.body);
        if (QLatin1String(s.groupQuery) != QLatin1String("Lines"))
            queries.replace("query Lines:", QStringLiteral("query %1:").arg(s.groupQuery));
        const QString header =
            QStringLiteral("title: Lists\n") +
            (s.grouped ? QStringLiteral("group: %1.Dept\ngroup-label: DeptName\n").arg(s.groupQuery)
                       : QString()) +
            queries + "----\n";
        auto r = report::Report::open(dir.write("Lists.rpt", header + body));
        r->HospitalName = "SAN LORENZO & SONS";
        r->HospitalAddress = "1 Hospital Road";
        r->LogOnTables(*db, "Clinical_Area");
        const auto doc = r->Build();
        const auto expected =
            report::htmlDocument(expectedBody(*db, body, s.grouped), doc->Body().pageSize());
        EXPECT_EQ(doc->Body().toPlainText().toStdString(), expected->toPlainText().toStdString());
        EXPECT_TRUE(doc->Body().toHtml() == expected->toHtml()) << "the same text in other forms";
        EXPECT_FALSE(doc->Body().toPlainText().trimmed().isEmpty());
    }
}
