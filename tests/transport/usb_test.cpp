/*
 * Drives the loaded transport against a simulated USB device, from choosing the device to
 * unloading while connected. A test shapes the device through usb and connects, then pushes
 * transfers in and reads the recorded arrivals, or sends objects and inspects the writes.
 * Receiving runs alongside the test, so tests wait for arrivals, log lines or queued reads before
 * they go on. The status after a close shows whether the device and its transfers were given back.
 */
#include "platform/files.h"
#include "tests/support/data_objects.h"
#include "tests/support/simulated_scanner.h"
#include "tests/transport/transport_client.h"

#include <gmock/gmock.h>

#include <climits>
#include <optional>

namespace kestra::test {
namespace {

using namespace std::literals;
using platform::SharedBuffer;
using simulator::UsbDevice;
using enum simulator::UsbEndpoint::Kind;
using testing::Contains;
using testing::ElementsAre;

constexpr size_t READ_SIZE = 0x40000;
constexpr size_t READ_COUNT = 256;

class Usb : public testing::Test {
protected:
    Usb() { usb.bypassFirmware(); }

    // Once the full ring of reads is queued, a fault set next meets a transport that is already
    // receiving.
    void connectAndAwaitReads() {
        ASSERT_EQ(client->connect(), ERR_NOERROR);
        ASSERT_TRUE(eventually([&] { return usb.status().queuedReads == READ_COUNT; }));
    }

    void sendText(std::string_view text) {
        usb.send(makeObject(protocol::TYPE_TEXT, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
    }

    void expectReleased() {
        EXPECT_FALSE(usb.status().open);
        EXPECT_EQ(usb.status().allocatedTransfers, 0U);
    }

    // The scanner is declared before the client and so destroyed after it: the library is unloaded
    // while the device still exists.
    SimulatedScanner scanner;
    simulator::UsbControl& usb = scanner.usb();
    std::optional<TransportClient> client{binaryFolder()};
    Recorder<TransportClient::Arrival>& arrivals = TransportClient::arrivals;
};

TEST_F(Usb, AcceptsOnlyTheScanner) {
    const auto with = [](decltype(UsbDevice::alternateSettings) settings) {
        return std::vector<UsbDevice>{{.alternateSettings = std::move(settings)}};
    };
    const struct {
        std::vector<UsbDevice> devices;
        uint32_t result;
        const char* logged;
    } cases[] = {
        {{}, 21, "0 USB Devices found\n"},
        {{{.vendorClass = false}}, 21, "0 USB Devices found\n"},
        {{{.vendorId = 7}, {.productId = 2}}, 22, "USB VendorID and ProductID didn't match\n"},
        {{{.canBeOpened = false}}, 22, "1 USB Devices found\n"},
        {with({{{0x81}, {0x01}, {0x83, Interrupt}}}), 23, "Invalid number 4 of USB Endpoints\n"},
        {with({{{0x81}, {0x01, Interrupt}}}), 23, "3 USB Endpoints found\n"},
        {with({{{0x81}, {0x01}}, {{0x82}, {0x02}}}), 23, "USB secondary Bulk OUT Endpoint (Adr=2) - not used\n"},
        {with({{{0x83, Isochronous}}, {{0x81}, {0x01}}}), 23, "2 USB Endpoints found\n"},
        {with({{{0x03}}, {{0x81}, {0x01}}}), 23, "2 USB Endpoints found\n"},
        {{{.acceptsSelection = false, .alternateSettings = {{}, {{0x81}, {0x01}}}}},
         23,
         "USB alternate setting 0 cannot be selected: LIBUSB_ERROR_OTHER\n"},
        {{{.productId = 2}, {.canBeOpened = false}, {.alternateSettings = {{}, {{0x01}, {0x81}}}}},
         0,
         "USB primary Bulk IN Endpoint (Adr=81)\n"},
    };
    for (const auto& [devices, result, logged] : cases) {
        SCOPED_TRACE(logged);
        usb.setDevices(devices);
        client->log.clear();
        EXPECT_EQ(client->connect(), result);
        EXPECT_EQ(usb.status().open, result == ERR_NOERROR);
        EXPECT_THAT(client->log.all(), Contains("[KesUSB] "s + logged));
    }
    // Only the last row connects. Its first setting is empty, so the transport must have chosen
    // the second.
    EXPECT_EQ(usb.status().alternateSetting, 1);
}

TEST_F(Usb, WorksWithAScannerThatRefusesToSelectItsOnlySetting) {
    usb.setDevices({{.acceptsSelection = false}});
    connectAndAwaitReads();
    EXPECT_EQ(client->DataOutUsb(protocol::makeTextObject("ready").release()), ERR_NOERROR);
}

TEST_F(Usb, SendsBlocksEachEndedByAnEmptyTransfer) {
    ASSERT_EQ(client->connect(), ERR_NOERROR);
    auto object = makeObject(protocol::TYPE_TEXT, pattern(1000), 250); // four bytes more than a block
    // Whole blocks are sent, so the 1028 bytes go out as 2048. The buffer has to reach that far,
    // and its padding is compared as well.
    object.resize(2048);
    ASSERT_EQ(client->DataOutUsb(SharedBuffer::copyOf(object).release()), ERR_NOERROR);

    std::vector<size_t> sizes;
    std::vector<uint8_t> sent;
    for (const auto& write : usb.status().writes) {
        EXPECT_EQ(write.timeoutMs, 250U);
        sizes.push_back(write.bytes.size());
        sent.insert(sent.end(), write.bytes.begin(), write.bytes.end());
    }
    EXPECT_THAT(sizes, ElementsAre(1024, 0, 1024, 0));
    EXPECT_EQ(sent, object);
    client->awaitLog(
        "1024 bytes of DataOut Object (1028 bytes, 1000 bytes payload) transferred, 1024 bytes remaining\n");
}

// Natively, an object that one of these paths did not release fails the test as a leak.
TEST_F(Usb, ReleasesWhatItCannotSend) {
    // Overwrites one word of a good object. The transport owns the object after the call, whatever
    // it answers.
    const auto send = [&](size_t offset = 8, uint32_t word = 1000) {
        auto object = protocol::makeTextObject("ready");
        store(object.bytes(), offset, word);
        return client->DataOutUsb(object.release());
    };
    EXPECT_EQ(client->DataOutUsb(nullptr), ERR_WRONG_OBJ_PTR);
    // Nothing is connected yet, so these answers show that the object is checked before the
    // device.
    EXPECT_EQ(send(0, 0xBAD), ERR_WRONG_OBJ_KESSID);
    EXPECT_EQ(send(4, 30), ERR_WRONG_OBJ_LEN);
    EXPECT_EQ(send(), ERR_DEVICE_CLOSED);

    ASSERT_EQ(client->connect(), ERR_NOERROR);
    // With no write allowed the block itself times out; with one, the block goes through and the
    // empty transfer after it does not.
    for (const size_t writes : {0, 1}) {
        usb.limitWrites(writes);
        EXPECT_EQ(send(), ERR_XFEROUT_TIMEOUT);
    }
    for (const char* message : {"Wrong kesSID 00000BAD\n", "Wrong kesLEN 30\n", "USB Device invalid\n",
                                "Timeout during transfer of DataOut Object\n", "Timeout during transfer of ZLP\n"})
        EXPECT_THAT(client->log.all(), Contains("[KesUSB] "s + message));
}

TEST_F(Usb, DeliversInOrderAroundTheRingAndWaitsOutABusyCallback) {
    EXPECT_EQ(client->SetCB_DataInUsb(nullptr, nullptr), ERR_WRONG_CB_PTR);
    ASSERT_EQ(client->connect(), ERR_NOERROR);
    client->busyAnswers = 2;
    const auto block = makeBlock(30916);
    const auto image = pattern(600 * 1024);

    // An image object has 28 + 30916 + 614400 = 645344 bytes and needs three reads of 262144. With
    // the 126 texts a round takes 129 reads, so three rounds take 387 and pass the end of the 256
    // queued.
    for (int round = 0; round < 3; ++round) {
        // The high half of the type is set: the object must still count as an image, and the type
        // must arrive unchanged.
        usb.send(withWord(makeImageObject(block, image), 12, 0x0001000A));
        for (int index = 0; index < 126; ++index)
            sendText(std::to_string(index));
    }
    for (int round = 0; round < 3; ++round) {
        const auto arrival = arrivals.take();
        ASSERT_TRUE(arrival.asImage && arrival.info == block && arrival.data == image);
        EXPECT_EQ(arrival.type, 0x0001000AU);
        for (int index = 0; index < 126; ++index)
            ASSERT_EQ(arrivals.take().text(), std::to_string(index));
    }
}

TEST_F(Usb, ReportsBadBytesOnceAndGoesOn) {
    client.emplace(binaryFolder(), 2);
    ASSERT_EQ(client->connect(), ERR_NOERROR);
    usb.send({1, 2, 3, 4, 5});
    // A second bad start in a row is not reported, so the next arrival below is the text.
    usb.send({6});
    // The block alone fills the first read, so the image starts later and the object comes without
    // info; it is logged and dropped.
    usb.send(makeImageObject(makeBlock(READ_SIZE), pattern(8)));
    sendText("next");

    const auto report = arrivals.take();
    EXPECT_EQ(report.error, ERR_DO_WRONG_KESSID);
    EXPECT_THAT(report.data, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(arrivals.take().text(), "next");
    // Four bytes form one little-endian word; the fifth does not complete another and does not
    // show.
    client->awaitLog("00000000: 04030201 00000000 00000000 00000000 00000000 00000000 00000000 00000000\n");
    client->awaitLog("Error, Control or Setup object is not allowed here\n");
    EXPECT_THAT(client->log.all(), testing::Not(Contains(testing::HasSubstr("BeginDataXfer"))));
}

TEST_F(Usb, ReportsAStallAndAPulledCableAndConnectsAgain) {
    connectAndAwaitReads();
    usb.setStalled(true);
    EXPECT_EQ(arrivals.take().error, ERR_ENDPOINT_HALTED);
    client->awaitLog("1-Error BeginDataXfer: NtStatus=0xC0000001 UsbdStatus=0xC0000030 LIBUSB_ERROR_PIPE\n");

    // The test has neither lifted the stall nor closed the connection: connecting again has to
    // cope with both.
    connectAndAwaitReads();
    arrivals.clear();
    // Cut to exactly one full read, so the object is still incomplete when the cable is pulled.
    auto unfinished = makeImageObject(makeBlock(64), pattern(READ_SIZE));
    unfinished.resize(READ_SIZE);
    usb.send(unfinished);
    const auto start = std::chrono::steady_clock::now();
    usb.unplug();
    for (const auto& report : arrivals.waitForCount(6))
        EXPECT_EQ(report.error, ERR_BEGINDATAXFER);
    // Six reports have five pauses between them, so 80 ms asks for about 16 ms each.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms) << "the reports flood the application";
    EXPECT_EQ(client->connect(), ERR_NO_DEVICE);
    expectReleased();

    usb.plugIn();
    connectAndAwaitReads();
    arrivals.clear();
    sendText("back");
    EXPECT_EQ(arrivals.take().text(), "back");
}

TEST_F(Usb, ClosesWhileTheImageCallbackStaysBusy) {
    ASSERT_EQ(client->connect(), ERR_NOERROR);
    client->busyAnswers = INT_MAX;
    usb.send(makeImageObject(makeBlock(64), pattern(8)));
    client->awaitLog("Image Object received (8 Image Bytes)\n");

    EXPECT_EQ(client->DisconnectUsb(), ERR_NOERROR);
    // The stop makes the transport call again with null buffers, which the client records as an
    // arrival without info.
    EXPECT_TRUE(arrivals.take().info.empty());
    expectReleased();
}

TEST_F(Usb, UnloadsWhileConnected) {
    const auto timerLibrary = platform::Module::search("winmm.dll"); // slow to load, and not our subject
    for (int round = 0; round < 1500; ++round) {
        // Five of the 1500 rounds unload with reads queued and an object just sent; the others
        // only load and unload.
        if (round % 300 == 0) {
            connectAndAwaitReads();
            sendText("in flight");
        }
        client.reset();
        ASSERT_FALSE(platform::Module::loaded("KesUsb.dll"));
        expectReleased();
        client.emplace(binaryFolder());
    }
}

TEST_F(Usb, TellsItsVersionAndLogsDirectly) {
    char* text = nullptr;
    ASSERT_EQ(client->GetUsbVersion(&text), ERR_NOERROR);
    EXPECT_STREQ(SharedBuffer::adopt(text).as<char>(), "KesUsb.dll 2.0.1.0");

    const Sandbox sandbox;
    // The log is written to the current folder, so that is moved into the sandbox, and moved back
    // before the sandbox goes.
    std::filesystem::current_path(sandbox.scratch());
    client->LogDirect("one");
    client->LogDirect("%s two");
    std::filesystem::current_path(binaryFolder());
    EXPECT_EQ(platform::readFile(sandbox.scratch() / "KesUsbDll.log"), "one%s two");
}

} // namespace
} // namespace kestra::test
