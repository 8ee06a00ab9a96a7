/*
 * Writes small report templates into a TemplateDir, opens them and checks either the text they
 * print or the report::Error they raise. The parameter tests set values by position or by name on
 * one shared template, then read the result back from a PDF. Faults surface at three stages: some
 * stop open(), a bad value stops SetParameterValues(), and a query without a logon stops Build().
 * Error tests look for the template's file name in Description, and all but the nesting test also
 * check Number.
 */
#include "PdfText.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>

#include <limits>

using reporttest::pdfText;
using reporttest::squeezed;

namespace {

// Brackets and bars mark where each value begins and ends, so a field without a value shows as
// nothing between them: [ONLY||]. The date's format is the form in which the tests write dates, so
// a date prints back as it was given.
const char* ThreeFields = R"(title: Fields
parameter: First text
parameter: Second number
parameter: Third date
format: Third = mm/dd/yyyy
----
<p>[{{First}}|{{Second}}|{{Third}}]</p>
<p>{{Hospital.Name}} / {{Hospital.Address}}</p>
)";

// Builds the report anew on each call, so it shows the values set up to then. The PDF is read
// before its directory goes out of scope.
QString printed(const report::Report& r) {
    reporttest::TemplateDir out;
    const QString pdf = out.path("out.pdf");
    r.Build()->WritePdf(pdf);
    return squeezed(pdfText(pdf));
}

} // namespace

TEST(ReportParameters, FilledInTheTemplatesOrder) {
    struct Case {
        const char* name;
        std::vector<db::Value> values;
        const char* line;
    };
    // Values go to fields by position. Five values for three fields drop the last two, and the
    // text "7" is taken for the number field as well as the number 12.
    const Case cases[] = {
        {"as many", {"ALPHA", 12, "12/01/2026"}, "[ALPHA|12|12/01/2026]"},
        {"more than fields: extra ignored",
         {"ALPHA", "7", "01/02/2026", "EXTRA", 99},
         "[ALPHA|7|01/02/2026]"},
        {"fewer: the rest stay without a value", {"ONLY"}, "[ONLY||]"},
        {"none: no field touched", {}, "[||]"},
    };
    reporttest::TemplateDir dir;
    const QString path = dir.write("Fields.rpt", ThreeFields);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened again for each case, because values stay in a report from one
        // SetParameterValues() call to the next.
        auto r = report::Report::open(path);
        r->SetParameterValues(c.values);
        EXPECT_TRUE(printed(*r).contains(c.line)) << printed(*r).toStdString();
        const auto& f = r->ParameterFields();
        // With one value only field 0 has a current value; with five, all three have, since k
        // stops at 2.
        for (std::size_t k = 0; k < f.size(); ++k)
            EXPECT_EQ(f[k].HasCurrentValue(), k < c.values.size());
    }
}

TEST(ReportParameters, EmptyListLeavesEarlierValues) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Fields.rpt", ThreeFields));
    r->SetParameterValues({"KEEP", 1, "03/04/2026"});
    // The empty list changes nothing, and the one-value list after it replaces First alone, so 1
    // and the date remain from the first call.
    r->SetParameterValues({});
    r->SetParameterValues({"NEW"});
    EXPECT_TRUE(printed(*r).contains("[NEW|1|03/04/2026]"));
}

TEST(ReportParameters, ByNameInAnyLetterCase) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Fields.rpt", ThreeFields));
    // Asserted, not merely expected, because the pointer is dereferenced below.
    ASSERT_NE(r->ParameterFieldByName("SECOND"), nullptr);
    EXPECT_EQ(r->ParameterFieldByName("Missing"), nullptr);
    // Second is set before First, yet each lands in its own place; Third is never set and prints
    // empty.
    r->ParameterFieldByName("SECOND")->AddCurrentValue("42");
    r->ParameterFieldByName("first")->AddCurrentValue("NAMED");
    EXPECT_TRUE(printed(*r).contains("[NAMED|42|]"));
}

TEST(ReportParameters, RefusedValueNamesTheTemplate) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Fields.rpt", ThreeFields));
    // "A" suits the text field, so the refusal comes from the second or third value. Besides
    // words, the number field must refuse infinity and not-a-number, whether written as text,
    // reached by overflow as in 1e999, or passed as a double.
    for (const std::vector<db::Value>& values :
         {std::vector<db::Value>{"A", "twelve"}, std::vector<db::Value>{"A", 1, "not a date"},
          std::vector<db::Value>{"A", "inf"}, std::vector<db::Value>{"A", "nan"}, std::vector<db::Value>{"A", "1e999"},
          std::vector<db::Value>{"A", std::numeric_limits<double>::infinity()}}) {
        try {
            r->SetParameterValues(values);
            // Records the failure and goes on, so the remaining lists are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.Number, report::Error::ParameterRefused);
            EXPECT_TRUE(e.Description.contains("Fields.rpt")) << e.Description.toStdString();
        }
    }
}

TEST(ReportTexts, HospitalNameAndAddressOnEveryTemplate) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(dir.write("Fields.rpt", ThreeFields));
    r->HospitalName = "ST. JUDE & SONS HOSPITAL";
    // The ampersand and angle brackets are HTML's own characters; they must print as typed, not be
    // read as a tag.
    r->HospitalAddress = "12 <Main> Street";
    EXPECT_TRUE(printed(*r).contains("ST. JUDE & SONS HOSPITAL / 12 <Main> Street"));
}

TEST(ReportTemplate, FaultsNameTheTemplate) {
    struct Case {
        const char* name;
        const char* text;
        long number;
        const char* mentions;
    };
    // These faults must be found by open() alone, as nothing here logs on or builds. The last
    // member is a piece of the message particular to the fault: for sums of two queries it names
    // Q, the query of the first sum.
    const Case cases[] = {
        {"header not closed", "title: X\n\n", report::Error::TemplateFault, "not closed"},
        {"unknown entry", "colour: red\n---\n<p/>", report::Error::TemplateFault, "colour"},
        {"parameter type", "parameter: A money\n---\n<p/>", report::Error::TemplateFault, "money"},
        {"undeclared query parameter", "query Q:\n  SELECT 1 WHERE 1 = @Nope\n---\n<p/>",
         report::Error::TemplateFault, "@Nope"},
        {"query without statement", "query Q:\n---\n<p/>", report::Error::TemplateFault, "Q"},
        {"group of an unknown query", "group: Nope.Key\n---\n<p/>", report::Error::TemplateFault, "Nope.Key"},
        {"sum of an unknown query", "sum: Nope.Amount\n---\n<p/>", report::Error::TemplateFault, "Nope"},
        {"sum without its query", "query Q:\n  SELECT 1 AS Amount\nsum: Amount\n---\n<p/>",
         report::Error::TemplateFault, "sum: <Query>.<Field>"},
        {"sums of two queries",
         "sum: Q.Amount\nsum: R.Amount\nquery Q:\n  SELECT 1 AS Amount\n"
         "query R:\n  SELECT 2 AS Amount\n---\n<p/>",
         report::Error::TemplateFault, "one query, Q"},
        {"a sum named as the count", "sum: Q.Count\nquery Q:\n  SELECT 1 AS Count\n---\n<p/>",
         report::Error::TemplateFault, "Count"},
        {"unclosed section", "title: X\n---\n{{#Rows}}<p/>", report::Error::TemplateFault, "body"},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            report::Report::open(dir.write("Broken.rpt", c.text));
            ADD_FAILURE() << "opened";
        } catch (const report::Error& e) {
            EXPECT_EQ(e.Number, c.number);
            EXPECT_TRUE(e.Description.contains("Broken.rpt")) << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(c.mentions)) << e.Description.toStdString();
        }
    }
}

TEST(ReportTemplate, SectionsNestedBeyondAnyReportAreRefusedNamingTheTemplate) {
    // Depth 2 gives {{#S}}{{#S}}x{{/S}}{{/S}}. The delimiters are passed in so that the same
    // nesting can be written after a change of them.
    const auto nested = [](int depth, const QString& open, const QString& close) {
        QString s;
        for (int k = 0; k < depth; ++k)
            s += open + "#S" + close;
        s += "x";
        for (int k = 0; k < depth; ++k)
            s += open + "/S" + close;
        return s;
    };
    struct Case {
        const char* name;
        QString body;
        bool opens;
    };
    // The limit is on depth, not on the number of sections: 32 levels open and 33 do not, while 33
    // sections side by side are only one level deep. Inverted sections count too; replacing "#S"
    // leaves the closing tags as they were.
    const Case cases[] = {
        {"32 levels", nested(32, "{{", "}}"), true},
        {"33 levels", nested(33, "{{", "}}"), false},
        {"33 levels, inverted", nested(33, "{{", "}}").replace("#S", "^S"), false},
        {"20,000 levels", nested(20000, "{{", "}}"), false},
        {"33 levels after a change of delimiters", "{{=<% %>=}}" + nested(33, "<%", "%>"), false},
        {"a delimiter change inside a triple tag counts", "{{{=<% %>=}}}" + nested(33, "<%", "%>"), false},
        {"33 sections side by side", nested(1, "{{", "}}").repeated(33), true},
    };
    reporttest::TemplateDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write("Deep.rpt", "title: Deep\n---\n" + c.body);
        try {
            report::Report::open(path);
            // Reached only when open() returned, so a body that should have been refused fails
            // here.
            EXPECT_TRUE(c.opens);
        } catch (const report::Error& e) {
            EXPECT_FALSE(c.opens) << e.Description.toStdString();
            // The whole message is compared, so a change of the limit or of the wording must be
            // made here too.
            EXPECT_EQ(e.Description, "Report \"Deep.rpt\": the body nests sections deeper than 32 levels.");
        }
    }
}

TEST(ReportTemplate, MissingFileNamesTheTemplate) {
    reporttest::TemplateDir dir;
    try {
        // The path is named but nothing is written there, which gives FileNotFound rather than
        // TemplateFault.
        report::Report::open(dir.path("Nowhere.rpt"));
        FAIL() << "opened";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Number, report::Error::FileNotFound);
        EXPECT_TRUE(e.Description.contains("Nowhere.rpt"));
    }
}

TEST(ReportTemplate, QueryNotLoggedOnIsRefused) {
    reporttest::TemplateDir dir;
    auto r = report::Report::open(
        dir.write("Q.rpt", "query Rows:\n  SELECT 1 AS One\n---\n{{#Rows}}{{One}}{{/Rows}}"));
    try {
        // The template is sound and its query reads no table, yet Build() must refuse it because
        // LogOnTables() was not called.
        r->Build();
        FAIL() << "built";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.Number, report::Error::NotLoggedOn);
        EXPECT_TRUE(e.Description.contains("Q.rpt"));
    }
}
