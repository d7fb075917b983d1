// The image slot on its own, so that the API's thread can be held in the middle of a delivery.
#include "TW_DS/image/image_slot.h"
#include "TW_DS/manager/dat_entrypoint.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace kestra::test {
namespace {

// A slot of an enabled source, into which the API's thread is delivering an image. It stops where the image is
// converted, with the lock given up, until `finish`; then the conversion succeeds or runs out of memory.
struct SlowDelivery {
    explicit SlowDelivery(bool runsOutOfMemory) : outOfMemory(runsOutOfMemory) {
        state.moveTo(Stage::DsEnabled);
        api = std::jthread([this] {
            std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xD9};
            ImageProperties_t properties{};
            properties.seqId = 1;
            properties.bitsPerPixel = 8;
            properties.size = static_cast<uint32_t>(jpeg.size());
            properties.fileformat = KES_IP_FILEFORMAT_JPEG;
            slot.setImage(properties, platform::SharedBuffer::copyOf(jpeg));
        });
        converting.get_future().wait();
    }

    void finish() {
        convert.set_value();
        api.join();
    }

    TW_UINT16 mechanism() {
        converting.set_value();
        convert.get_future().wait();
        if (outOfMemory)
            throw std::bad_alloc();
        return TWSX_MEMFILE;
    }

    const bool outOfMemory;
    ApplicationState state;
    DatEntrypoint manager{state};
    Notifier notifier{manager};
    DatDeviceEvents events{notifier, [](TW_UINT16) { return false; }};
    KestraScannerInterface scanner{0, 0, 0};
    ProfileExchange profiles{scanner, [] { return false; }};
    ImageSlot slot{{state, notifier, events, scanner, profiles, [this] { return mechanism(); }}};
    std::promise<void> converting;
    std::promise<void> convert;
    std::jthread api;
};

TEST(ImageSlot, FillsItselfOnlyForTheJobThatTheImageCameIn) {
    struct Case {
        const char* name;
        bool outOfMemory;
        bool jobEnds;
        Stage stage;
        bool image;
        std::optional<uint32_t> hardError;
    };
    const Case cases[] = {
        {"converted", false, false, Stage::XferReady, true, std::nullopt},
        {"too large", true, false, Stage::XferReady, false, ERROR_NO_MEMORY},
        {"left behind", false, true, Stage::DsEnabled, false, std::nullopt},
        {"left behind, too large", true, true, Stage::DsEnabled, false, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SlowDelivery delivery(row.outOfMemory);
        if (row.jobEnds) {
            // MSG_DISABLEDS, and MSG_ENABLEDS at once.
            delivery.slot.abandonJob();
            delivery.slot.stopDiscarding();
            delivery.slot.clear(Stage::DsOpen);
            delivery.slot.clear(Stage::DsConfig);
            delivery.state.moveTo(Stage::DsEnabled);
            delivery.slot.beginJob();
        }
        delivery.finish();

        const ImageSlot::Content content = delivery.slot.content();
        EXPECT_EQ(delivery.state.stage(), row.stage);
        EXPECT_EQ(content.image != nullptr, row.image);
        EXPECT_EQ(content.marked, row.hardError.has_value());
        const auto error = delivery.slot.takeError();
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, row.hardError);
        EXPECT_TRUE(!error || error->isHard());
    }
}

} // namespace
} // namespace kestra::test
