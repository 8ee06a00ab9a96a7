#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace components {

// What a component asks the user to choose from: a search box over a list whose rows follow what
// is typed. The first column of every row is the code that the choice returns.
struct PickListRequest {
    QString title;
    QStringList headers;   // one per column
    QList<int> widths;     // twips, one per column
    QString searchText;    // what the box holds when the list opens
    // The rows for a search text, in the order shown.
    std::function<std::vector<QStringList>(const QString& text)> rows;
};

// Shows the pick lists of the components. The window library provides the program's lists; the
// components, which have no windows of their own, only ask.
class PickListService {
public:
    virtual ~PickListService() = default;
    // The code of the row chosen, or nothing when the user left the list without choosing.
    virtual std::optional<QString> pick(const PickListRequest& request) = 0;
};

// Sets the service in use and returns the one it replaces (nullptr for none).
PickListService* setPickListService(PickListService* service);

// Asks the service in use. Throws db::Error when no list can be shown.
std::optional<QString> pick(const PickListRequest& request);

// A LIKE pattern that finds the text itself (its %, _ and [ escaped with a backslash), with the
// wildcard `%` added after it, and before it too when `anywhere` is set. Statements use
// `LIKE ? ESCAPE '\'`.
QString likePattern(const QString& text, bool anywhere);

} // namespace components
