// The leaves of a record by their paths, such as "sides[1].color.jpegQuality".
#pragma once

#include "profile/fields.h"

#include <map>
#include <string>
#include <variant>

namespace kestra {

// Calls visit(path, leaf) in the order of the text. The leaves are writable if the record is.
template <class T>
void forEachField(T& value, auto&& visit, const std::string& path = {}) {
    if constexpr (Leaf<T>) {
        visit(path, value);
    } else if constexpr (Record<T>) {
        const std::string prefix = path.empty() ? path : path + '.';
        T::fields(value, [&](const char* name, auto& field, Range) { forEachField(field, visit, prefix + name); });
    } else {
        for (size_t index = 0; index < value.size(); ++index)
            forEachField(value[index], visit, path + '[' + std::to_string(index) + ']');
    }
}

// An enumeration is held as its number.
using FieldValue = std::variant<bool, int, std::string>;
using FieldValues = std::map<std::string, FieldValue>;

template <Leaf T>
using FieldValueType = std::conditional_t<Enumeration<T>, int, T>;

FieldValues valuesOf(const Record auto& record) {
    FieldValues values;
    forEachField(record, [&]<class T>(const std::string& path, const T& leaf) {
        values.emplace(path, static_cast<FieldValueType<T>>(leaf));
    });
    return values;
}

// Sets each leaf for which there is a value of the same path and kind. The others stay as they are.
void assignValues(Record auto& record, const FieldValues& values) {
    forEachField(record, [&]<class T>(const std::string& path, T& leaf) {
        if (const auto found = values.find(path); found != values.end())
            if (const auto* value = std::get_if<FieldValueType<T>>(&found->second))
                leaf = static_cast<T>(*value);
    });
}

} // namespace kestra
