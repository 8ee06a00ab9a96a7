#pragma once

#include "results/TemplateResult.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

// The template editor's reads and writes, free of widgets: the result forms of a revenue code are
// listed with results::LoadResultForms; a new form's number is drawn by its own insert.
namespace results {

// Adds a form to the revenue code and returns its number: one more than the largest of the whole table
// (2 on an empty one), drawn by the insert itself so two workstations never share one. A body that is
// null leaves the column null. Run inside the caller's transaction; a failure raises db::Error.
QString AddResultForm(db::Connection& conn, const QString& revenueID, const QString& description,
                      const QString* interpretation);
// Rewrites the description and body of the form with that number, whatever its revenue code.
void UpdateResultForm(db::Connection& conn, const QString& formatID, const QString& description,
                      const QString& interpretation);
// The body as it is stored: every back-quote becomes an apostrophe.
QString StoredInterpretation(QString rtf);

// A form saved from the editor: updated when editing is true, else added. Returns the form's number.
// One transaction: nothing is written when a statement fails.
QString SaveResultForm(db::Connection& conn, bool editing, const QString& formatID, const QString& revenueID,
                       const QString& description, const QString& interpretation);

// Deletes the revenue code's form with that number.
void DeleteResultForm(db::Connection& conn, const QString& revenueID, const QString& formatID);

// One examination of the revenue code with its assignment: "Format" is "None" when it has none, and
// "Status" the assignment's status as one character ("0" when there is none).
struct ExamAssignment {
    QString ExamID, Description, Format, Status;
};
std::vector<ExamAssignment> LoadExamAssignments(db::Connection& conn, const QString& revenueID);

// Assigns (status "1") or withdraws the form from each examination, in order, in one transaction:
// nothing stays assigned when a call fails or leaves an error behind.
void AssignFormat(db::Connection& conn, const QString& revenueID, const QString& formatID, const QString& userID,
                  const std::vector<ExamAssignment>& exams);

} // namespace results

namespace results {

// The lines a page holds, from the setting's text: a fraction goes to the nearest whole number, a half to
// the even one. A text that is no number or lies outside -32768 to 32767 raises db::Error.
int LinesPerPage(const QString& setting);
// The page that holds the line of that index (from 0): 1 below linesPerPage, else the quotient rounded
// up. 0 lines per page raises db::Error.
int PageOfLine(int lineIndex, int linesPerPage);

} // namespace results
