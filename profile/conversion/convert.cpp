#include "profile/conversion/convert.h"

#include "profile/codec.h"
#include "profile/conversion/steps.h"

namespace kestra {
namespace {

// The chain of steps: each layout is handed on to the next.

ProfileData toCurrent(const ProfileData& profile, std::string&) {
    return profile;
}

ProfileData toCurrent(const ProfileData68& profile, std::string&) {
    return convertProfile68ToCurrent(profile);
}

ProfileData toCurrent(const ProfileData66& profile, std::string& messages) {
    return toCurrent(convertProfile66To68(profile), messages);
}

ProfileData toCurrent(const ProfileData59& profile, std::string& messages) {
    return toCurrent(convertProfile59To66(profile), messages);
}

ProfileData toCurrent(const ProfileData55& profile, std::string& messages) {
    return toCurrent(convertProfile55To59(profile), messages);
}

ProfileData toCurrent(const ProfileData48& profile, std::string& messages) {
    return toCurrent(convertProfile48To55(profile), messages);
}

ProfileData toCurrent(const ProfileData40& profile, std::string& messages) {
    return toCurrent(convertProfile40To48(profile), messages);
}

ProfileData toCurrent(const ProfileData15& profile, std::string& messages) {
    return toCurrent(convertProfile15To40(profile, messages), messages);
}

template <class Layout>
ProfileData readAs(TextReader& reader, std::string& messages) {
    Layout stored;
    reader >> stored;
    return toCurrent(stored, messages);
}

struct SchemaGroup {
    Range schemas;
    ProfileData (*read)(TextReader& reader, std::string& messages);
};

constexpr SchemaGroup SCHEMA_GROUPS[] = {
    {{15, 29}, readAs<ProfileData15>}, {{40, 42}, readAs<ProfileData40>},
    {{48, 50}, readAs<ProfileData48>}, {{55, 58}, readAs<ProfileData55>},
    {{59, 61}, readAs<ProfileData59>}, {{66, 66}, readAs<ProfileData66>},
    {{68, 68}, readAs<ProfileData68>}, {{minSchemaVersion, CURRENT_SCHEMA_VERSION}, readAs<ProfileData>},
};

const SchemaGroup* findGroup(int schema) {
    for (const SchemaGroup& group : SCHEMA_GROUPS)
        if (group.schemas.contains(schema))
            return &group;
    return nullptr;
}

std::string outcomeLine(int schema, bool supported) {
    const std::string subject = "Profile with version " + toString(schema);
    if (!supported)
        return subject + " not supported!\n";
    return subject + (schema < minSchemaVersion ? " converted" : " is fully compatible") + " to current version " +
           toString(CURRENT_SCHEMA_VERSION) + ".\n";
}

} // namespace

bool convertProfile(ConvertedProfile& target, std::string_view text) {
    target.messages.clear();
    TextReader reader{std::string(text)};
    const int schema = reader.readHeader();

    const SchemaGroup* group = findGroup(schema);
    if (group)
        normalizeProfile(group->read(reader, target.messages), target.profile);
    target.messages += outcomeLine(schema, group != nullptr);

    const bool consistent = isConsistent(target.profile);
    if (!consistent)
        target.messages += "Generated profile is not consistent!\n";
    return group && consistent;
}

void normalizeProfile(const ProfileData& source, ProfileData& target) {
    readProfile(writeProfile(source), target);
    if (target.imagePresets.whiteBg)
        target.scanner.permitBlackPages = true;
}

} // namespace kestra
