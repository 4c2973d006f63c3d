#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace fenmarch {

// A character limit for a text field; 0 means none.
struct DDV_MaxChars {
    int chars = 0;
};

// One row of a dialog's exchange table: a control number bound to a field of `Fields`, a text
// (DDX_Text, optionally limited) or a check box (DDX_Check, 1 when ticked, 0 when not).
template <class Fields> struct ExchangeEntry {
    int id;
    std::variant<std::string Fields::*, std::int32_t Fields::*> field;
    int maxChars;
};

template <class Fields>
constexpr ExchangeEntry<Fields> DDX_Text(int id, std::string Fields::*field,
                                         DDV_MaxChars limit = {})
{
    return {id, field, limit.chars};
}

template <class Fields>
constexpr ExchangeEntry<Fields> DDX_Check(int id, std::int32_t Fields::*field)
{
    return {id, field, 0};
}

// An exchange row bound to one object's fields, as the dialog runs it.
struct DataBinding {
    int id;
    std::variant<std::string*, std::int32_t*> field;
    int maxChars;
};

template <class Fields, std::size_t N>
std::vector<DataBinding> BindExchange(std::span<const ExchangeEntry<Fields>, N> table,
                                      Fields& fields)
{
    std::vector<DataBinding> bindings;
    bindings.reserve(table.size());
    for (const ExchangeEntry<Fields>& entry : table) {
        DataBinding binding{entry.id, {}, entry.maxChars};
        std::visit([&](auto member) { binding.field = &(fields.*member); }, entry.field);
        bindings.push_back(binding);
    }
    return bindings;
}

} // namespace fenmarch
