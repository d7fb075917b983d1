// Searching a capability's list of values.
#pragma once

#include <algorithm>
#include <vector>

namespace kestra::twain {

// Of the first entry equal to `value`, or the list's size.
template <class T>
size_t indexOf(const std::vector<T>& list, const std::type_identity_t<T>& value) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), value) - list.begin());
}

template <class T>
bool contains(const std::vector<T>& list, const std::type_identity_t<T>& value) {
    return indexOf(list, value) < list.size();
}

template <class T>
bool containsAll(const std::vector<T>& list, const std::vector<T>& values) {
    return std::all_of(values.begin(), values.end(), [&](const T& value) { return contains(list, value); });
}

} // namespace kestra::twain
