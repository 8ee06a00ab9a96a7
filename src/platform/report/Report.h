#pragma once

#include "platform/db/Value.h"
#include "platform/error/Error.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace report {

class Document;
namespace rows {
class Packed;
}

// A report that cannot be opened or built: a missing or unreadable template, a fault in its header or
// body, a refused parameter value or a failing query. The description names the template, so the
// printing window's usual error message says which report failed.
class Error : public db::Error {
  public:
    static constexpr long FileNotFound = 20501;
    static constexpr long TemplateFault = 20502;
    static constexpr long ParameterRefused = 20503;
    static constexpr long NotLoggedOn = 20504;
    static constexpr long TableLocation = 20505;

    Error(long number, QString description)
        : db::Error(number, QStringLiteral("Report"), std::move(description)) {}
};

// One parameter field of a template, in the template's order.
struct ParameterField {
    enum class Kind { Text, Number, Date };

    QString Name;
    Kind Type = Kind::Text;

    bool HasCurrentValue() const { return current_.has_value(); }
    // The value the report prints and binds; null while the field has none.
    db::Value CurrentValue() const { return current_.value_or(db::Value()); }

    void ClearCurrentValueAndRange() { current_.reset(); }
    // Converts the value to the field's type; throws report::Error when the field refuses it.
    void AddCurrentValue(const db::Value& v);

    // Filled in by the report that owns the field, for the messages.
    QString TemplateName;

  private:
    std::optional<db::Value> current_;
};

// A named query of the template. Logging it on gives it the connection it runs on; its location records
// which database its tables live in ("Clinical_Area.dbo.Items"). The queries name their databases
// themselves and run on the program's connection, so no password is ever handed to a report.
struct DatabaseTable {
    QString Name;
    QString Sql;
    QStringList ParameterNames; // the @names the statement uses, in order of first use
    QString Location;

    void SetLogOnInfo(db::Connection& connection, const QString& database);
    db::Connection* LoggedOnConnection() const { return connection_; }
    QString LogOnDatabase() const { return database_; }

  private:
    db::Connection* connection_ = nullptr;
    QString database_;
};

// A `format:` line of the header: the fields (of any query) or parameters printed through a pattern.
struct FieldFormat {
    QStringList Fields;
    QString Pattern;
};

// An opened template (Reports/<Name>.rpt): a header of title, parameters, queries, grouping, formats and
// paper, then an HTML body with Mustache tags.
class Report {
  public:
    // Reads and checks the template; throws report::Error for a missing file or a fault in it.
    static std::shared_ptr<Report> open(const QString& path);

    QString FileName() const;   // "PriceList.rpt"
    QString ReportName() const; // "PriceList"
    const QString& Path() const { return path_; }
    const QString& Title() const { return title_; }

    // The two report-level texts every template can print: the hospital's name ({{Hospital.Name}})
    // and its address ({{Hospital.Address}}).
    QString HospitalName;
    QString HospitalAddress;

    std::vector<ParameterField>& ParameterFields() { return params_; }
    const std::vector<ParameterField>& ParameterFields() const { return params_; }
    // The field of that name in any letter case, or nullptr.
    ParameterField* ParameterFieldByName(const QString& name);

    // Fills the fields in the template's order: value i into field i. Extra values are ignored, fields
    // past the last value keep what they had, an empty list touches none.
    void SetParameterValues(const std::vector<db::Value>& values);

    std::vector<DatabaseTable>& Tables() { return tables_; }
    const std::vector<DatabaseTable>& Tables() const { return tables_; }

    // Logs every table on to the connection, with the database its location names.
    void LogOnTables(db::Connection& connection, const QString& database);

    // Runs the queries and lays the report out in pages, about rowsAtATime rows of its tables at a time
    // (see BodyPages). Throws report::Error naming the template when a table is not logged on, a query
    // fails or the body cannot be rendered.
    static constexpr std::size_t RowsAtATime = 256;
    std::unique_ptr<Document> Build(std::size_t rowsAtATime = RowsAtATime) const;

    // The report in two steps, for a viewer that shows its opening pages at once. The queries run now;
    // a grouped report's group query, its long list, is read a part at a time. When every query has at
    // most firstRows rows, First is the whole report and Whole is empty. Otherwise First holds the
    // opening pages, laid out from the report cut after the first rows (more when they do not fill two
    // pages), the same page for page as in the whole report; ReadMore reads the group query's next rows
    // on the program's connection (run it to its end, false, on the connection's thread, while the
    // program is idle); then GroupLabels lists the groups and Whole lays out the whole report. Whole
    // touches no database and may run on another thread, where it also writes the whole body out, so a
    // long report costs the caller only its first rows and its opening pages.
    struct Parts {
        std::unique_ptr<Document> First;
        std::function<bool()> ReadMore;
        std::function<std::unique_ptr<Document>()> Whole;
        // Set when the whole report is no longer wanted: Whole stops at its next step and returns none.
        std::shared_ptr<std::atomic<bool>> Stop = std::make_shared<std::atomic<bool>>(false);
        // The pages of the whole report laid out so far, while Whole runs.
        std::shared_ptr<std::atomic<int>> PagesLaidOut = std::make_shared<std::atomic<int>>(0);
        std::function<std::vector<QString>()> GroupLabels; // the whole report's groups, before their pages
    };
    // Rows of the group query read by one step of ReadMore.
    static constexpr std::size_t RowsReadAtATime = 128;
    Parts BuildInParts(std::size_t firstRows) const;

    // Paper of the template.
    QPageSize::PageSizeId Paper() const { return paper_; }
    QPageLayout::Orientation Orientation() const { return orientation_; }

    const QString& GroupQuery() const { return groupQuery_; }
    const QString& GroupField() const { return groupField_; }
    const QString& GroupLabelField() const { return groupLabel_; }

  private:
    // The body and page header written out for a set of query results.
    struct Rendered {
        QString Body, Header;
        std::vector<QString> Anchors, Labels;
        bool Cut = false; // a query had more rows than were written
    };
    struct Rows;
    // Runs the queries; with `inParts`, the group query is opened last and read as its rows are asked for.
    std::shared_ptr<Rows> openQueries(bool inParts) const;
    std::vector<db::Recordset> runQueries() const;
    bool listsQuery(const QString& name) const;
    // The rows of the query read in parts, held packed apart from its recordset (which keeps its field
    // names): writing the whole body lets the rows go as they are written, so a long report's rows and
    // their Mustache data are not held in full together.
    struct Spent {
        int table; // -1: none
        rows::Packed* rows;
    };
    Rendered render(const std::vector<db::Recordset>& results, std::size_t rowLimit, Spent spent = {-1, nullptr}) const;
    // Of every group.
    std::vector<QString> groupLabels(const std::vector<db::Recordset>& results, Spent spent = {-1, nullptr}) const;
    static std::unique_ptr<Document>
    layOut(const Rendered& r, const QString& reportName, const QString& title, QPageSize::PageSizeId paper,
           QPageLayout::Orientation orientation, const std::atomic<bool>* stop = nullptr,
           std::size_t rowsAtATime = RowsAtATime, std::atomic<int>* pagesLaidOut = nullptr);

    Report() = default;
    void parse(const QString& text);
    [[noreturn]] void fault(const QString& what) const;

    QString path_;
    QString title_;
    QString pageHeader_;
    QString body_;
    std::vector<ParameterField> params_;
    std::vector<DatabaseTable> tables_;
    std::vector<FieldFormat> formats_;
    QString groupQuery_, groupField_, groupLabel_;
    QString sumQuery_; // the query whose fields the `sum:` lines add up, and those fields
    QStringList sumFields_;
    QPageSize::PageSizeId paper_ = QPageSize::Letter;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

} // namespace report
