#pragma once

#include "platform/files.h"
#include "profile/conversion/defaults.h"
#include "profile/field_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kestra::test {

inline std::string dataFile(const std::string& name) {
    return platform::readFile(platform::toPath(PROFILE_DATA_FOLDER "/" + name)).value();
}

inline ProfileData profileOf(std::string_view text) {
    ProfileData profile;
    readProfile(text, profile);
    return profile;
}

// The factory settings, with some fields changed.
inline ProfileData factoryProfile(const FieldValues& changes = {}) {
    ProfileData profile;
    setProfileDefaults(profile);
    assignValues(profile, changes);
    const FieldValues values = valuesOf(profile);
    for (const auto& [path, value] : changes)
        EXPECT_EQ(values.at(path), value) << path;
    return profile;
}

// Names the fields that differ.
inline void expectSameProfile(const ProfileData& actual, const ProfileData& expected) {
    const FieldValues values = valuesOf(actual);
    for (const auto& [path, value] : valuesOf(expected))
        EXPECT_EQ(values.at(path), value) << path;
}

// The message with which an action fails, or an empty text.
std::string failureOf(auto&& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

inline std::string assertion(const std::string& check) {
    return "assertion \"" + check + "\" failed";
}

} // namespace kestra::test
