#pragma once

#include <kainjow/mustache.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A report's rows as the body's lists show them. The Mustache data of a long report's rows (each field a
// keyed value of its own) took twice the memory of the rows and the body together; here a row is its
// fields' printed texts, one after the other, and its Mustache data is made only while a section of the
// body shows that row. The template is read and rendered by the Mustache engine as before: only where it
// finds a row's values changes.
namespace report::rows {

namespace mus = kainjow::mustache;

// The printed texts of a query's rows, field after field.
class Texts {
  public:
    explicit Texts(std::vector<std::string> names = {}) : names_(std::move(names)) {}

    void reserve(std::size_t rows) { ends_.reserve(rows * names_.size()); }
    // The next field's text of the row being added; a row is complete once every field has one.
    void add(const std::string& text) {
        texts_ += text;
        ends_.push_back(texts_.size());
    }
    std::size_t size() const { return names_.empty() ? 0 : ends_.size() / names_.size(); }
    // The row's Mustache data: each field by its name.
    mus::data object(std::size_t row) const;

  private:
    std::vector<std::string> names_;
    std::string texts_;
    std::vector<std::size_t> ends_; // where each text ends in texts_
};

// The context a template is rendered in: the data given it, and lists whose items stand for rows of
// Texts. When a section pushes such an item, the row's data is made and stands in its place until the
// section pops it. Lookups follow the Mustache rules: from the innermost data out, a dotted name through
// objects.
class Context final : public mus::basic_context<std::string> {
  public:
    explicit Context(const mus::data& root) { push(&root); }
    // Fills the empty list with `count` items that stand for rows of `texts` from row `first` on. The
    // list stays as it is, where it is, while the context is used.
    void standFor(mus::list& list, const Texts& texts, std::size_t first, std::size_t count);

    void push(const mus::data* data) override;
    void pop() override;
    const mus::data* get(const std::string& name) const override;
    const mus::data* get_partial(const std::string& name) const override;

  private:
    struct Rows {
        const mus::data* end;
        const Texts* texts;
        std::size_t first;
    };
    std::map<const mus::data*, Rows, std::less<>> lists_; // by a list's first item
    std::vector<const mus::data*> items_;                 // the innermost first
    std::vector<std::unique_ptr<mus::data>> made_;        // beside items_: the rows' data made for them
};

} // namespace report::rows
