/*
 * Checks the checksum, the length limits and the block layout of data objects against fixed
 * values.
 */
#include "protocol/data_object.h"

#include <gtest/gtest.h>

namespace kestra::protocol {
namespace {

using namespace std::literals;

uint32_t crcOf(std::string_view text) {
    return crc({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(DataObject, CrcIsTheScanners) {
    EXPECT_EQ(crcOf("abcd"), 0x4B32383DU);
    EXPECT_EQ(crcOf("abcdefgh"), 0x4CF1B387U);
    EXPECT_EQ(crcOf("\1\0\0\0"sv), 0x1EDC6F41U);
}

TEST(DataObject, LengthRule) {
    // 28 is enough for the 24-byte header and the checksum; 30 and 0x119FFFFF are no multiples of
    // 4.
    const std::pair<uint32_t, bool> cases[] = {{24, false},        {28, true},          {30, false},
                                               {0x119FFFFC, true}, {0x119FFFFF, false}, {0x11A00000, false}};
    for (const auto& [length, valid] : cases)
        EXPECT_EQ((DataObject{.kesLEN = length}.hasValidLength()), valid) << length;
}

TEST(DataObject, TextFillsWholeBlocks) {
    const auto object = makeTextObject("ready");
    ASSERT_EQ(object.size(), 1024U);
    EXPECT_EQ(std::string_view(object.as<char>(), 32), "TseK\0\4\0\0\xE8\3\0\0d\0\0\0\6\0\0\0\x18\0\0\0ready\0\0\0"sv);
    EXPECT_EQ(load<uint32_t>(object.bytes(), 1020), crc(object.bytes().first(1020)));

    // 24 bytes of header, 995 of text, its terminator and 4 of checksum make 1024; one more byte
    // needs a second block.
    EXPECT_EQ(makeTextObject(std::string(995, 'x')).size(), 1024U);
    EXPECT_EQ(makeTextObject(std::string(996, 'x')).size(), 2048U);
}

} // namespace
} // namespace kestra::protocol
