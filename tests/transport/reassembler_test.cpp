/*
 * Feeds hand-cut transfers to a Reassembler and compares what comes of them as one line of text.
 * Valid objects are built first, then damaged, split or given arrival times. Each case gets a
 * reassembler of its own, but the transfers of a case share it, so a result can depend on the
 * transfers before it.
 */
#include "transport/reassembler.h"

#include "tests/support/data_objects.h"

#include <gtest/gtest.h>

#include <string>

namespace kestra::transport {
namespace {

using namespace std::chrono_literals;
using namespace test;
using Object = std::vector<uint8_t>;

constexpr uint32_t READ_SIZE = 128;
constexpr size_t LENGTH = 4, PAYLOAD_LENGTH = 16, PAYLOAD_OFFSET = 20, BLOCK_LENGTH = 28, IMAGE_OFFSET = 32;

struct Transfer {
    Object bytes;
    // When the transfer arrives, counted from the start of the case and not from the transfer
    // before.
    std::chrono::milliseconds time{};
};

Object slice(const Object& object, size_t from, size_t to) {
    return {object.data() + from, object.data() + to};
}

// What came of each transfer: "-" for nothing, or the error (or "ok") and the count.
std::string outcomes(const std::vector<Transfer>& transfers) {
    const CallbackLog log("", CallbackLog::Delivery::Concurrent);
    Reassembler reassembler(log, READ_SIZE);
    std::string text;
    for (const auto& [bytes, time] : transfers) {
        const auto received = reassembler.take(bytes, Reassembler::Time(time));
        text += text.empty() ? "" : " ";
        if (!received) {
            text += "-";
            continue;
        }
        EXPECT_LE(received->count, received->data.size());
        text += (received->error ? std::to_string(received->error) : "ok") + (received->info ? "+info/" : "/") +
                std::to_string(received->count);
    }
    return text;
}

// A fault in the first transfer counts all its bytes. A later one counts from the payload or image
// on: the late object has 300 bytes, less the 24 before its payload, so 276; the short image has
// 128 + 20 bytes, less 64, so 84.
TEST(Reassembler, TellsObjectsFromFaults) {
    const Object text = makeObject(protocol::TYPE_TEXT, pattern(8));             // 36 bytes
    const Object longText = makeObject(protocol::TYPE_TEXT, pattern(272), 1000); // 300 bytes
    const Object image = makeImageObject(makeBlock(40), pattern(232), 1000);     // 300 bytes, the image from 64 on
    const Object headerOnly = makeImageObject(makeBlock(40), {});
    // The image would start at 24 + 140 = 164, beyond the first 128 bytes, so this comes out as
    // 148 bytes of plain data without a block.
    const Object lateImage = makeImageObject(makeBlock(140), pattern(8));
    // Not the start of an object. It is reported once, then passed over until an object has begun
    // properly.
    const Object noise = pattern(READ_SIZE);
    // Cuts out the transfer with this index; the last is shorter, so part(image, 2) is bytes 256
    // to 299.
    const auto part = [](const Object& object, size_t index, size_t size = READ_SIZE) {
        return slice(object, index * READ_SIZE, std::min(index * READ_SIZE + size, object.size()));
    };
    Object textAndMore = text;
    textAndMore.insert(textAndMore.end(), text.begin(), text.end());

    const struct {
        const char* name;
        // The offsets that wrap lie near the 32-bit limit: 0xFFFFFFFC + 8 gives 4 in 32 bits,
        // which would pass for a position within the object.
        std::vector<Transfer> transfers;
        const char* expected;
    } cases[] = {
        {"smallest object", {{makeObject(7, {})}}, "ok/0"},
        {"empty transfer within an object",
         {{part(image, 0)}, {}, {part(image, 1)}, {part(image, 2)}},
         "- - - ok+info/232"},
        {"bytes after the end", {{textAndMore}, {text}}, "ok/8 ok/8"},
        {"block without an image", {{headerOnly}}, "ok+info/0"},
        {"image offset beyond the payload", {{withWord(headerOnly, PAYLOAD_LENGTH, 12)}}, "ok+info/0"},
        {"image starts after the first transfer", {{part(lateImage, 0)}, {part(lateImage, 1)}}, "- ok/148"},
        {"only the first of several bad starts", {{noise}, {slice(text, 0, 30)}, {text}, {{1}}}, "53/128 - ok/8 53/1"},
        {"impossible length", {{withWord(text, LENGTH, 30)}}, "52/36"},
        {"short first transfer", {{part(longText, 0, 64)}, {noise}}, "56/64 -"},
        {"short later transfer", {{part(image, 0)}, {part(image, 1, 20)}, {noise}}, "- 56/84 53/128"},
        {"late transfer", {{part(longText, 0)}, {part(longText, 1), 999ms}, {part(longText, 2), 1000ms}}, "- - 54/276"},
        {"no time limit", {{part(lateImage, 0)}, {part(lateImage, 1), 1h}}, "- ok/148"},
        {"first transfer too long", {{withWord(longText, LENGTH, 128)}}, "55/300"},
        {"later transfer too long", {{part(image, 0)}, {pattern(300)}}, "- 51/364"},
        {"payload too long", {{withWord(text, PAYLOAD_LENGTH, 13)}}, "52/36"},
        {"payload offset wraps", {{withWord(text, PAYLOAD_OFFSET, 0xFFFFFFFC)}}, "52/36"},
        {"block too long", {{withWord(headerOnly, BLOCK_LENGTH, 45)}}, "52/68"},
        {"block too short to hold its length", {{withWord(headerOnly, BLOCK_LENGTH, 4)}}, "52/68"},
        {"image offset wraps", {{withWord(headerOnly, IMAGE_OFFSET, 0xFFFFFFF0)}}, "52/68"},
        {"image object without a block", {{makeObject(protocol::TYPE_IMAGE, {})}}, "52/28"},
    };
    for (const auto& [name, transfers, expected] : cases)
        EXPECT_EQ(outcomes(transfers), expected) << name;
}

} // namespace
} // namespace kestra::transport
