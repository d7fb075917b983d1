#include "api/profiles/profile_for_scanner.h"

#include "profile/conversion/convert.h"
#include "profile/conversion/convert_down.h"
#include "profile/conversion/defaults.h"
#include "profile/text_reader.h"

namespace kestra::api {
namespace {

std::optional<ProfileData> convertUp(const std::string& text, const CallbackLog& log) {
    ProfileData defaults;
    setProfileDefaults(defaults);
    ConvertedProfile converted;
    normalizeProfile(defaults, converted.profile);

    const bool succeeded = convertProfile(converted, text);
    if (!succeeded)
        log(1, "SetScannerSetup(), incompatible Profile cannot be converted! Error message:\n");
    log(1, "%s", converted.messages.c_str());
    return succeeded ? std::optional(std::move(converted.profile)) : std::nullopt;
}

bool convertDown(ProfileData& profile, int schema, int scannerSchema, const CallbackLog& log) {
    if (schema <= scannerSchema)
        return true;
    if (scannerSchema < minSchemaVersion || scannerSchema > CURRENT_SCHEMA_VERSION) {
        log(1, "SetScannerSetup(), profile too new to migrate down. Scanner Schema too old.\n");
        return false;
    }
    convertProfileDown(profile, scannerSchema);
    return true;
}

} // namespace

std::optional<ProfileData> profileForScanner(const std::string& text, Schemas schemas, const CallbackLog& log) try {
    TextReader reader(text);
    int schema = reader.readHeader();
    const auto logSchemas = [&](uint32_t level, const char* adjective) {
        log(level, "SetScannerSetup() with %sProfile-Version %d (Driver %d, Api %d, Api-Min %d, Scanner %d)\n",
            adjective, schema, schemas.client, CURRENT_SCHEMA_VERSION, minSchemaVersion, schemas.scanner);
    };
    logSchemas(3, "");

    std::optional<ProfileData> profile;
    if (schema < minSchemaVersion) {
        logSchemas(1, "incompatible ");
        profile = convertUp(text, log);
        // Its values now have their current meanings, which an older scanner would misread.
        schema = CURRENT_SCHEMA_VERSION;
    } else {
        reader >> profile.emplace();
    }
    if (!profile || !convertDown(*profile, schema, schemas.scanner, log))
        return std::nullopt;

    if (profile->name == "undefined-remote")
        profile->name = "remote";
    return profile;
} catch (const std::runtime_error& error) {
    log(1, "SetScannerSetup(), caught runtime error while deserializing:\n");
    log(1, "%s", error.what());
    log(1, "Maybe profile is too new for Api and incompatible. Please update Api.\n");
    return std::nullopt;
}

} // namespace kestra::api
