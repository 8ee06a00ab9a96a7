/*
 * Rebuilds a row's Mustache data from its joined texts while a template is rendered. List items
 * are placeholders: pushing one finds its list by address, turns its offset into a row number and
 * builds that row's object, which lives until the matching pop. Lookups walk the stack from its
 * back, the innermost item.
 */
#include "platform/report/ListRows.h"

namespace report::rows {

// Each text starts where the one before it ends: with two fields, row 1's first text runs from
// ends_[1] to ends_[2].
mus::data Texts::object(std::size_t row) const {
    mus::data r(mus::data::type::object);
    const std::size_t first = row * names_.size();
    for (std::size_t c = 0; c < names_.size(); ++c) {
        const std::size_t from = first + c == 0 ? 0 : ends_[first + c - 1];
        r.set(names_[c], texts_.substr(from, ends_[first + c] - from));
    }
    return r;
}

void Context::standFor(mus::list& list, const Texts& texts, std::size_t first, std::size_t count) {
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        list.emplace_back(mus::data::type::bool_true);
    if (!list.empty())
        lists_[list.data()] = Rows{list.data() + list.size(), &texts, first};
}

void Context::push(const mus::data* data) {
    std::unique_ptr<mus::data> made;
    // The last list starting at or before data is the one that could hold it; its end rules out
    // other items. With first 10, the item at begin + 3 gives row 13.
    const auto it = lists_.upper_bound(data);
    if (it != lists_.begin()) {
        const auto& [begin, rows] = *std::prev(it);
        if (std::less<>{}(data, rows.end)) {
            made = std::make_unique<mus::data>(
                rows.texts->object(rows.first + static_cast<std::size_t>(data - begin)));
            data = made.get();
        }
    }
    items_.push_back(data);
    made_.push_back(std::move(made));
}

void Context::pop() {
    items_.pop_back();
    made_.pop_back();
}

const mus::data* Context::get(const std::string& name) const {
    if (name == ".")
        return items_.back();
    if (name.find('.') == std::string::npos)
        return get_partial(name);
    const std::vector<std::string> names = mus::split(name, '.');
    // The whole path must resolve within one item; otherwise the search restarts from the first
    // name one item further out.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        const mus::data* var = *item;
        for (const std::string& n : names)
            if (!(var = var->get(n)))
                break;
        if (var)
            return var;
    }
    return nullptr;
}

const mus::data* Context::get_partial(const std::string& name) const {
    for (auto item = items_.rbegin(); item != items_.rend(); ++item)
        if (const mus::data* var = (*item)->get(name))
            return var;
    return nullptr;
}

} // namespace report::rows
