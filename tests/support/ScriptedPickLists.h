#pragma once

#include "platform/components/PickList.h"
#include "platform/error/Error.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

namespace testsupport {

// The components' pick lists, answered from a script: each request is recorded with the rows it would
// show; the answer is the queued code, or the first row when none is queued.
class ScriptedPickLists : public components::PickListService {
  public:
    ScriptedPickLists() { previous_ = components::setPickListService(this); }
    ~ScriptedPickLists() override { components::setPickListService(previous_); }
    struct Request {
        QString title;
        QString searchText;
        std::vector<QStringList> rows;
    };
    std::optional<QString> pick(const components::PickListRequest& r) override {
        requests.push_back({r.title, r.searchText, r.rows(r.searchText)});
        if (failNoCurrentRecord > 0) {
            --failNoCurrentRecord;
            throw db::NoCurrentRecord();
        }
        if (!answers.empty()) {
            std::optional<QString> a = answers.front();
            answers.pop_front();
            return a;
        }
        const auto& rows = requests.back().rows;
        if (rows.empty())
            return std::nullopt;
        return rows.front().value(0);
    }
    std::vector<Request> requests;
    std::deque<std::optional<QString>> answers;
    int failNoCurrentRecord = 0; // the next lists raise "no current record"

  private:
    components::PickListService* previous_ = nullptr;
};

} // namespace testsupport
