/*
 * Runs scans against the simulated scanner and checks that images arrive complete, in order and at
 * a bearable pace. Images and messages reach a test through callbacks on the api, while the
 * firmware records the commands it received and the images it sent. To make timing predictable,
 * tests hold a callback back until they grant a permit, or let the scanner feed one sheet at a
 * time. The rest covers the header checks, colour conversion, logging and dumping that an image
 * passes on its way to the application.
 */
#include "imaging/memory_tiff.h"
#include "tests/api/api_test.h"
#include "tests/support/data_objects.h"

#include <lcms2.h>

#include <map>

namespace kestra::test {
namespace {

using simulator::FirmwareStatus;

class Scanning : public ApiTest {
protected:
    // The count changes on other threads, so it is polled until it fits instead of being read
    // once.
    bool fifoHolds(uint32_t images) {
        return eventually([&] { return api->ImagesInFifo() == images; });
    }

    // Has the image callback take one image for each permit.
    void deliverOnPermit() {
        api->onImage = [this](const auto&) { permits.take(); };
    }

    void sendImages(int count) {
        for (int image = 0; image < count; ++image)
            firmware.sendImage({}, {});
    }

    // Serves as a semaphore: add() grants a permit and take() waits for one. The value itself is
    // not looked at.
    Recorder<bool> permits;
};

// Works on its own copy, three bytes a pixel: {10, 20, 30} becomes {20, 10, 30}. The size must be
// a multiple of three.
std::vector<uint8_t> swapRedAndGreen(std::vector<uint8_t> pixels) {
    for (size_t at = 0; at < pixels.size(); at += 3)
        std::swap(pixels[at], pixels[at + 1]);
    return pixels;
}

// An sRGB camera with two of its channels crossed, so that the conversion to sRGB is known without computing it.
std::vector<uint8_t> crossedCameraProfile() {
    const cmsHPROFILE profile = cmsCreate_sRGBProfile();
    // Copies the value out, because the pointer from cmsReadTag belongs to the profile and does
    // not outlive the writing of that tag. Both colorants are therefore read before either is
    // written.
    const auto colorant = [&](cmsTagSignature tag) { return *static_cast<cmsCIEXYZ*>(cmsReadTag(profile, tag)); };
    const cmsCIEXYZ red = colorant(cmsSigRedColorantTag), green = colorant(cmsSigGreenColorantTag);
    cmsWriteTag(profile, cmsSigRedColorantTag, &green);
    cmsWriteTag(profile, cmsSigGreenColorantTag, &red);
    std::vector<uint8_t> bytes(4096);
    // Goes in as the room in the buffer and comes back as the bytes used, to which the vector is
    // then cut.
    cmsUInt32Number size = 4096;
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    bytes.resize(size);
    return bytes;
}

// The camera profile calls red what is green and the reverse, so a correct conversion equals the
// rendered page with these two channels swapped.
void expectConverted(const ApiHost::Image& image, const simulator::Page& page) {
    const auto expected = swapRedAndGreen(simulator::renderPage(page));
    const imaging::TiffReader tiff(image.file.bytes());
    // The first strip must hold the whole picture. This has to be an assertion that stops, since
    // the subspan below relies on the size.
    ASSERT_EQ(tiff.firstStripByteCount(), expected.size());
    // Rounding in the conversion may shift a value by one: 127 against 128 passes, 127 against 129
    // does not.
    EXPECT_TRUE(std::ranges::equal(image.file.bytes().subspan(*tiff.firstStripOffset(), expected.size()), expected,
                                   [](int left, int right) { return std::abs(left - right) <= 1; }));
}

TEST_F(Scanning, DeliversEveryImageOnceInOrderAndIntact) {
    constexpr size_t SHEETS = 40, IMAGES = SHEETS * 4;
    load();
    api->configure(0, 4);
    std::atomic<size_t> delivered = 0;
    api->onImage = [&](const auto&) {
        // A slow consumer that now and then asks for a pause from here, as the ISIS driver does.
        if (++delivered % 7 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        if (delivered % 25 == 0) {
            EXPECT_EQ(api->ScanBreak(), ERR_NOERROR);
        }
    };
    connect();

    ProfileData profile = firmware.profile();
    // A bitonal image next to the colour image on both sides makes the four images a sheet that
    // IMAGES counts on.
    for (ProfileSide& side : profile.sides) {
        side.enabledBitonal = true;
        // Without compression the pixels in the file can be compared directly.
        side.color.compression = EnumCompression::UNCOMPRESSED_TIFF;
    }
    // Only the front colour images are converted. The other three of each sheet must arrive byte
    // for byte as sent.
    profile.sides[FRONT_SIDE].color.convertToProfile = EnumIccTarget::SRGB;
    firmware.setIccProfile(KES_IP_SIDE_FRONT, crossedCameraProfile());
    ASSERT_EQ(api->setProfile(writeProfile(profile)), ERR_NOERROR);
    startScan(SHEETS);

    std::vector<ApiHost::Image> images;
    while (images.size() < IMAGES) {
        images.push_back(api->images.take());
        // Breaks at 3, 13, 23 and so on are ended at once by the next block. That block also ends
        // the breaks that the callback asks for at 25, 50 and so on; if one stayed in force,
        // take() would wait for images that are held back.
        if (images.size() % 10 == 3) {
            ASSERT_EQ(api->ScanBreak(), ERR_NOERROR);
        }
        if (images.size() % 10 == 3 || images.size() % 25 == 0) {
            ASSERT_EQ(api->ScanContinue(), ERR_NOERROR);
        }
    }
    ASSERT_TRUE(reachesState(KES_STATE_READY));
    // The number of callbacks is compared as well, since an image delivered twice could otherwise
    // go unnoticed after the loop has ended.
    EXPECT_EQ(delivered, IMAGES);
    // The last continue may still be on its way, so this waits for the brake to be released.
    EXPECT_TRUE(firmware.waitUntil([](const FirmwareStatus& status) { return !status.braked; }));

    const auto sent = firmware.takeSentImages();
    ASSERT_EQ(sent.size(), IMAGES);
    // Both lists are in order of arrival, so comparing them index by index checks order and
    // completeness together.
    for (size_t index = 0; index < IMAGES; ++index) {
        SCOPED_TRACE(index);
        const ImageProperties_t& properties = images[index].properties();
        ASSERT_TRUE(properties.seqId == sent[index].page.sheet && properties.side == sent[index].page.side &&
                    properties.stream == sent[index].stream);
        if (properties.side == KES_IP_SIDE_FRONT && properties.stream == KES_IP_STREAM_COLOR)
            expectConverted(images[index], sent[index].page);
        else
            EXPECT_TRUE(std::ranges::equal(images[index].file.bytes(), sent[index].file));
    }
}

TEST_F(Scanning, ReportsOneBatchEvenWhenImagesOvertakeTheNotices) {
    load();
    // Stops the delivery of messages at "block", so that the state notices queue up behind it
    // while images still get through.
    api->onMessage = [&](const Message& message) {
        if (message.text == "block")
            permits.take();
    };
    connect();
    firmware.sendText("block");
    firmware.sendText("state scanning");
    sendImages(1);
    api->images.take();
    // The fifo runs empty between the two images, which must not be taken for the end of a batch.
    ASSERT_TRUE(fifoHolds(0));
    sendImages(1);
    api->images.take();
    firmware.sendText("state ready");
    permits.add(true);

    std::vector<uint32_t> states;
    while (states.empty() || states.back() != KES_STATE_READY) {
        // Other messages, such as the "block" text, arrive here too and are passed over.
        if (const Message message = api->messages.take(); message.type == CTYPE_STATUS)
            states.push_back(message.value);
    }
    EXPECT_THAT(states, ElementsAre(KES_STATE_SCANNING, KES_STATE_READY));
}

TEST_F(Scanning, BrakesAtTheLimitOfTheFifoAndContinuesBelowIt) {
    load();
    api->configure(1, 4);
    deliverOnPermit();
    connect();
    // Limits the scanner to one sheet per step. Set before the start, or it would feed on its own.
    firmware.stepSheets(1);
    startScan(10);
    // One sheet gives two images. The one that waits in the callback still counts, so the fifo
    // holds two, below the limit of four.
    ASSERT_TRUE(fifoHolds(2));
    EXPECT_THAT(firmware.commands("brake"), IsEmpty());

    // The second sheet brings the count to four, which is the limit, and the brake follows.
    firmware.stepSheets(1);
    ASSERT_TRUE(firmware.waitForCommand("brake"));
    // This step is granted while the scanner is braked, so the third sheet waits for the next
    // continue.
    firmware.stepSheets(1);

    // While flow control holds the scanner, the application's hold and its end send nothing.
    EXPECT_EQ(api->ScanBreak(), ERR_NOERROR);
    EXPECT_EQ(api->ScanContinue(), ERR_NOERROR);
    EXPECT_THAT(takeCommands(), ElementsAre("ready", "start", "brake"));
    EXPECT_EQ(api->ImagesInFifo(), 4U);

    // One image leaves, 4 - 1 = 3 is below the limit, and continue is sent. The third sheet then
    // adds two, 3 + 2 = 5, and the scanner is braked again.
    permits.add(true);
    ASSERT_TRUE(firmware.waitForCommand("brake"));
    ASSERT_TRUE(fifoHolds(5));
    EXPECT_THAT(takeCommands(), ElementsAre("continue", "brake"));
    EXPECT_EQ(firmware.status().sheetsFed, 3U);

    // Releases the remaining five of the six images.
    for (int image = 0; image < 5; ++image)
        permits.add(true);
    EXPECT_TRUE(fifoHolds(0));
}

TEST_F(Scanning, HoldsImagesForTheApplication) {
    load();
    api->configure(1, 2);
    connect();
    // A refused brake sets up no hold, so the next image is delivered as usual.
    firmware.refuse("brake", ERR_SCANNER_NOTSCANNING);
    EXPECT_EQ(api->ScanBreak(), ERR_SCANNER_NOTSCANNING);
    sendImages(1);
    api->images.take();
    ASSERT_TRUE(fifoHolds(0));

    EXPECT_EQ(api->ScanBreak(), ERR_NOERROR);
    // A second break while one is in force succeeds without another command: the list at the end
    // has two brakes for three calls.
    EXPECT_EQ(api->ScanBreak(), ERR_NOERROR);
    sendImages(1);
    // If the scanner refuses to continue, the hold must stay in force and the image must stay in
    // the fifo.
    firmware.refuse("continue", ERR_SCANNER_NOTSCANNING);
    EXPECT_EQ(api->ScanContinue(), ERR_SCANNER_NOTSCANNING);
    EXPECT_EQ(api->logged("Command return \"continue_nack\" should never occur!"), 1U);
    // Gives the library time to deal with what was sent, so that the count below would show a
    // wrongly released image.
    takeMessages();
    EXPECT_EQ(api->ImagesInFifo(), 1U);

    EXPECT_EQ(api->ScanContinue(), ERR_NOERROR);
    api->images.take();
    EXPECT_THAT(takeCommands(), ElementsAre("brake", "brake", "continue", "continue"));
}

TEST_F(Scanning, LetsTheApplicationContinueWhenFlowControlCouldNot) {
    load();
    // With a limit of one, a single image is enough for the brake.
    api->configure(1, 1);
    deliverOnPermit();
    connect();
    firmware.refuse("continue", ERR_SCANNER_NOTSCANNING);
    sendImages(1);
    ASSERT_TRUE(firmware.waitForCommand("brake"));
    permits.add(true);
    ASSERT_TRUE(firmware.waitForCommand("continue"));

    // The application never asked for a break, yet its call must send continue, because the
    // refused one left the scanner braked.
    EXPECT_EQ(api->ScanContinue(), ERR_NOERROR);
    EXPECT_FALSE(firmware.status().braked);
}

TEST_F(Scanning, ReportsAJamAndWorksOnceItIsCleared) {
    connect();
    startScan(1, {.fault = simulator::PAPER_JAM});
    ASSERT_TRUE(firmware.waitUntil([](const FirmwareStatus& status) { return status.errorActive; }));
    EXPECT_THAT(takeMessages(), testing::Contains(Message{CTYPE_SCANERROR_PAPERJAM, 1, "131"}));
    EXPECT_EQ(api->ScanStart(), ERR_SCANNER_ERRORACTIVE);
    // Disconnecting must work while the error is still active.
    EXPECT_EQ(api->ScannerDisconnect(), ERR_NOERROR);

    firmware.clearError();
    connect();
    expectScanWorks();
}

TEST_F(Scanning, HandsOnOnlyWhatAnApplicationCanReadSafely) {
    connect();
    const struct {
        // The length given in the header, the image size stated there, and the number of image
        // bytes really sent.
        uint32_t blockLength, statedSize, sentSize;
        std::optional<size_t> delivered;
    } cases[] = {
        {4218, 10, 10, std::nullopt},
        {4219, 10, 10, 10},
        {sizeof(ImageInfo_t), 11, 10, std::nullopt},
        {4219, 6, 10, 6},
        {4219, 10, 0, 0},
        {sizeof(ImageInfo_t), 0, 10, 0},
    };
    for (uint64_t seqId = 0; const auto& [blockLength, statedSize, sentSize, delivered] : cases) {
        SCOPED_TRACE(++seqId);
        ImageInfo_t info{.length = blockLength, .imageproperties = {.seqId = seqId, .size = statedSize}};
        // Lies beyond the first 4219 bytes, so it must read zero in the delivered header unless
        // the full length was stated.
        info.imageproperties.reserved4[2047] = 1;
        firmware.sendImage(info, pattern(sentSize));
        // A dropped image has nothing to take. If it were delivered after all, the next round
        // would get the wrong seqId.
        if (!delivered)
            continue;
        const auto image = api->images.take();
        EXPECT_TRUE(image.properties().seqId == seqId);
        EXPECT_EQ(image.properties().reserved4[2047], blockLength == sizeof info);
        EXPECT_TRUE(std::ranges::equal(image.file.bytes(), pattern(*delivered)));
    }
    EXPECT_EQ(api->logged("dropped"), 2U);
    EXPECT_THAT(takeMessages(), testing::Contains(Message{CTYPE_ERROR, ERR_DO_WRONG_KESLEN}).Times(2));
    EXPECT_EQ(api->logged("(ImageInfo only)"), 2U);
}

TEST_F(Scanning, LogsAndDumpsEachImageAndNeverConvertsAJpeg) {
    const auto folder = sandbox.makeFolder("dumps");
    // Has to be written before connect(), since the library reads its settings when it starts.
    sandbox.makeFile(DATA_FOLDER + std::string("config.ini"), "[Logging]\r\nImageStorage=" + platform::toText(folder));
    connect();
    ProfileData profile = firmware.profile();
    // Asks for a conversion that a JPEG does not get: the log reports the failure and the bytes
    // arrive unchanged.
    profile.sides[BACK_SIDE].color.convertToProfile = EnumIccTarget::SRGB;
    ASSERT_EQ(api->setProfile(writeProfile(profile)), ERR_NOERROR);
    api->configure(3);

    const ImageInfo_t info{.length = 5000,
                           .imageproperties = {.stream = 2,
                                               .side = 5,
                                               .seqId = 17,
                                               .resolution = 75,
                                               .lines = 40,
                                               .pixelsPerLine = 61,
                                               .bitsPerPixel = 24,
                                               .size = 300,
                                               .fileformat = KES_IP_FILEFORMAT_JPEG,
                                               .compression = KES_IP_COMPRESSION_JPEG}};
    firmware.sendImage(info, pattern(300));
    EXPECT_TRUE(std::ranges::equal(api->images.take().file.bytes(), pattern(300)));

    auto lines = api->log.all();
    // Leaves out the first letter of the word to find both "SeqID" and "seqID".
    std::erase_if(lines, [](const std::string& line) { return line.find("eqID") == line.npos; });
    const std::string values = " (Stream 2): SeqID         17,   61 x   40 @  75 dpi, 24 bpp,       300 bytes\n";
    EXPECT_THAT(lines,
                ElementsAre("[KesAPI] Rear  Image In " + values,
                            "[KesAPI] Write header and image files to disk (seqID=17)\n",
                            "[KesAPI] Rear  Image JPG" + values,
                            "[KesAPI] Rear  Image JPG (Stream 2): SeqID         17 failed to process ICC profile\n",
                            "[KesAPI] Rear  Image RDY" + values, "[KesAPI] Rear  Image Out" + values));

    // What arrived is dumped, also when it is too short to be delivered.
    ImageInfo_t cut = info;
    cut.imageproperties.seqId = 18;
    // States one byte more than is sent, so the image is dropped, but only after its 300 bytes
    // have been dumped.
    cut.imageproperties.size = 301;
    firmware.sendImage(cut, pattern(300));
    EXPECT_THAT(takeMessages(), testing::Contains(Message{CTYPE_ERROR, ERR_DO_WRONG_KESLEN}));

    std::map<std::string, uintmax_t> dumps;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::string name = platform::toText(file.path().filename());
        // The first 26 characters hold the prefix and the time of day and date. Masking stops
        // there, so the digits of the seqID stay comparable.
        std::replace_if(name.begin(), name.begin() + 26, isdigit, '#');
        dumps[name] = file.file_size();
    }
    // The header file is as long as the stated header length, 5000, and the map has sorted the
    // names, as a directory yields them in no fixed order.
    EXPECT_THAT(dumps, ElementsAre(testing::Pair("DO_##-##-####_##-##-##-###_00017_5_2.iih", 5000),
                                   testing::Pair("DO_##-##-####_##-##-##-###_00017_5_2.jpg", 300),
                                   testing::Pair("DO_##-##-####_##-##-##-###_00018_5_2.iih", 5000),
                                   testing::Pair("DO_##-##-####_##-##-##-###_00018_5_2.jpg", 300)));
}

} // namespace
} // namespace kestra::test
