// Everything that capabilities and their adaptors reach. All of it outlives them.
#pragma once

#include "TW_DS/camera.h"
#include "TW_DS/stage.h"
#include "TW_DS/twain/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestra::twain {

class CameraManager;
class CapabilityTable;
class KestraScannerInterface;
class MemoryInterface;
class SourceProfile;
struct Configuration;

// What the capabilities need of the parts of the data source that stand above them. It is called on the thread of the
// triplet with no lock held, also by the reset of all capabilities at start-up.
class CapabilityHost {
public:
    struct ImageTime {
        std::string date;
        std::string time;
    };

    virtual Stage stage() const = 0;

    // From Stage::DsOpen to Stage::DsConfig, by sending the profile and the sheet count and holding the images back.
    virtual TwainResult prepareScanner() = 0;

    // From Stage::DsConfig back to Stage::DsOpen. Does nothing in any other stage.
    virtual void leaveConfigStage() = 0;

    // Whether the application of this triplet and the source both speak TWAIN 2, and whether both speak 2.2.
    virtual bool twain2Pair() const = 0;
    virtual bool twain22Pair() const = 0;

    // The camera that is DAT_FILESYSTEM's current directory, if any.
    virtual std::optional<Camera> fileSystemCamera() const = 0;

    // Images of fewer bytes are dropped as blank. TWBP_DISABLE drops none.
    virtual void setMinimumSizes(int32_t front, int32_t back) = 0;

    // Of the current image, as the scanner wrote them.
    virtual ImageTime imageTime() const = 0;

protected:
    ~CapabilityHost() = default;
};

// What the data source hands to its capabilities.
struct CapabilityServices {
    const Configuration& configuration;
    MemoryInterface& memory;
    KestraScannerInterface& scanner;
    SourceProfile& profiles;
    CapabilityHost& host;
};

struct CapabilityContext : CapabilityServices {
    CapabilityTable& table;
    CameraManager& cameras;
};

} // namespace kestra::twain
