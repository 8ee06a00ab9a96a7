/*
 * Forwards pick requests to one process-wide service and builds LIKE patterns. The service is not
 * owned here, so it must stay alive while it is set.
 */
#include "platform/components/PickList.h"

#include "platform/error/Error.h"

namespace components {

namespace {
PickListService* current = nullptr;
}

PickListService* setPickListService(PickListService* service) {
    PickListService* before = current;
    current = service;
    return before;
}

std::optional<QString> pick(const PickListRequest& request) {
    if (!current) throw db::Error(429, "components", "The pick list \"" + request.title + "\" cannot be shown.");
    return current->pick(request);
}

QString likePattern(const QString& text, bool anywhere) {
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar ch : text) {
        // The backslash is escaped too, since it is the escape character: 5%_a becomes 5\%\_a%
        // when anywhere is false.
        if (ch == '%' || ch == '_' || ch == '[' || ch == '\\') escaped += '\\';
        escaped += ch;
    }
    return (anywhere ? QStringLiteral("%") : QString()) + escaped + QStringLiteral("%");
}

} // namespace components
