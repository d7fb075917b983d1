/*
 * Records what a simulated scanner sends in a range of sessions, as framed objects that can seed
 * the fuzz targets. Each scenario sets up its own Session, feeds commands straight to the
 * controller, and moves the resulting recording out. Texts are framed by the controller's callback
 * as they are sent, while images are developed and framed by Session::scan(), so the objects stand
 * in the order in which they were produced. Small scenarios cover many features at once, and whole
 * pages cover size. The schema version must be set before the first profile is made, which
 * recordSessions() does.
 */
#include "tests/fuzz/seeds/recording.h"

#include "api/images/lcms_handles.h"
#include "api/images/target_profiles.h"
#include "profile/conversion/defaults.h"
#include "profile/schema.h"
#include "profile/text_writer.h"
#include "simulator/firmware/controller.h"
#include "simulator/firmware/framing.h"
#include "tests/support/data_objects.h"

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

namespace kestra::fuzz {
namespace {

using namespace simulator;

// A raw string, so the backslashes are part of the command: they escape the quotes inside the
// host's name.
constexpr std::string_view CONNECT = R"(connect "seeds \"for\" fuzzing" 158 15)";

// The scanner's end of one session, without the firmware's thread: each command takes effect at once, and a scan runs
// to its end as fast as a host could take the images.
class Session {
public:
    explicit Session(std::string name) : recording{std::move(name), {}} {}
    // The scanner's callback holds this object's address, so a copy would write into the
    // original's recording. Deleting the copies also rules out moves.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void ask(std::string_view command) { scanner.execute(command); }

    // Plays both the paper path and the host. Paper has to be loaded beforehand, and the outer
    // loop runs until the path wants no more sheets.
    void scan() {
        ask("ready");
        ask("start");
        PaperPath& path = scanner.paperPath;
        while (path.wantsSheet()) {
            path.pickSheet();
            while (const PlannedImage* next = path.nextImage()) {
                // The path's own image is const, so this works on a copy. Developing comes before
                // framing, so that anything develop() changes in the information is sent with the
                // file.
                PlannedImage image = *next;
                std::vector<uint8_t> file = develop(image);
                recording.objects.push_back(frameImage(image.info, std::move(file)));
                // The path is told only once the object is recorded, as it would be after a real
                // transfer.
                path.imageSent();
            }
        }
    }

    // Declared before the scanner, whose callback writes to it, so that it is built first and
    // destroyed last.
    Recording recording;
    Controller scanner{[this](std::string_view text) { recording.objects.push_back(frameText(text)); }};
};

// About `size` bytes on one line, with each byte that the text form escapes.
std::string longText(std::string_view word, size_t size) {
    std::string text;
    while (text.size() < size)
        text.append(word).append(" \"").append(std::to_string(text.size())).append("\" \\ ");
    return text;
}

ProfileData factoryProfile(std::string name = "Invoices") {
    ProfileData profile;
    setProfileDefaults(profile);
    // The name comes after the defaults, so that they cannot replace it.
    profile.name = std::move(name);
    return profile;
}

// Every text in it runs to kilobytes, far beyond what an operator would type.
ProfileData longTextProfile() {
    ProfileData profile = factoryProfile(longText("Invoices", 8 * 1024));
    for (ProfileCounter& counter : profile.counter)
        counter.name = longText("Counter", 2 * 1024);
    for (ProfileSide& side : profile.sides)
        side.color.iccProfile = longText("Profile", 4 * 1024);
    for (ProfileAnnotationsSide& imprinter : profile.annotations.sides)
        imprinter.text = longText("%CNT1% imprinted", 24 * 1024);
    for (ProfileAnnotationsBatesStamp& stamp : profile.annotations.bates)
        stamp.text = longText("%SID% stamped", 8 * 1024);
    profile.annotations.fixedText.text = longText("Fixed", 16 * 1024);
    profile.scanner.barcodeTriggerValue = longText("Barcode", 4 * 1024);
    profile.scanner.barcode2DTriggerValue = longText("QR", 16 * 1024);
    return profile;
}

// Covers the commands that need no paper: queries, switches, a long profile sent as text, and the
// ways an edit can end.
Recording settingsSession() {
    Session session("settings");
    // The names include a very long one and one with quotes and a backslash, so that listing them
    // needs escaping.
    session.scanner.profiles.setStored(
        {factoryProfile(), factoryProfile(longText("Letters", 4 * 1024)), factoryProfile(R"(Photos "colour" \ 2)")});
    const std::string longProfile = writeProfile(longTextProfile());

    session.ask(CONNECT);
    for (const std::string_view command :
         {"settime 1767000000 250", "getversion", "getversionconfig", "getserviceparam", "getusercurrent",
          "getconfigdefault", "configselection", "setsheets 5", "start", "switch_inhopper", "switch_outhopper_up",
          "switch_torear", "lamp on"})
        session.ask(command);
    session.ask("config " + longProfile);
    for (const std::string_view command : {"getconfig", "getnameremote", "setcounter 1 77", "editconfig"})
        session.ask(command);
    // Three edits, each opened by its own editconfig, end differently: with a whole profile as
    // text, with just a name, and cancelled with an error.
    session.scanner.finishEdit(longProfile);
    session.ask("editconfig");
    session.scanner.finishEdit("Invoices");
    session.ask("editconfig");
    session.scanner.cancelEdit(ERR_SCANNER_NOTIDLE);
    // None of the profiles stored above has this name.
    session.ask(R"(selectconfig "nothing")");
    session.ask("disconnect");
    // A member is not moved out implicitly on return, so without the move all the objects would be
    // copied.
    return std::move(session.recording);
}

std::string logLines(size_t size) {
    std::string log;
    for (int line = 0; log.size() < size; ++line)
        log += "08:01:" + std::to_string(line % 60) + " feeder: sheet " + std::to_string(line) + " picked, skew 0." +
               std::to_string(line % 7) + " mm\r\n";
    return log;
}

// Three files of different kinds: one short line, about 200 KiB of text, and 40 KiB of binary
// data.
Recording logSession() {
    Session session("logs");
    const std::vector<uint8_t> dump = test::pattern(40 * 1024);
    session.scanner.logFiles = {
        {"boot.log", "Self-test passed.\n"},
        {"scanner.log", logLines(200 * 1024)},
        {"dsp.bin", {dump.begin(), dump.end()}},
    };
    session.ask(CONNECT);
    session.ask("getalllogfiles");
    session.ask("disconnect");
    return std::move(session.recording);
}

// A scanner's own colour profile is a table, between curves for the device's values and for the connection space's.
// One of 33 points to an axis fills four segments of a JPEG file.
std::vector<uint8_t> tableProfile() {
    // Starting from a complete matrix profile supplies the header and the other tags; only the
    // table tag has to be added.
    const std::vector<uint8_t> matrix = api::targetProfile(EnumIccTarget::ADOBE_RGB);
    const api::IccProfile profile(cmsOpenProfileFromMem(matrix.data(), static_cast<cmsUInt32Number>(matrix.size())));
    const std::unique_ptr<cmsPipeline, api::ReleaseWith<cmsPipelineFree>> pipeline(cmsPipelineAlloc(nullptr, 3, 3));
    if (!profile || !pipeline)
        throw std::bad_alloc();

    // 33 x 33 x 33 points with three 16-bit values take 215,622 bytes. A JPEG segment holds at
    // most 65,519 bytes of a profile, so four are needed. The pipeline owns the stage once it is
    // inserted, so it must not be freed here.
    cmsStage* const table = cmsStageAllocCLut16bit(nullptr, 33, 3, 3, nullptr);
    // Writes each grid point's input as its output, so the table changes no colour. Returning 0
    // would stop the sampling.
    const auto same = [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> cmsInt32Number {
        std::copy(in, in + 3, out);
        return 1;
    };
    cmsUInt32Number size = 0;
    // The order of the calls is the order of the stages: curves, table, curves. Curves given as
    // null are identities. A stage that could not be allocated makes its insertion fail, so it
    // needs no check of its own. The last call has no buffer and only reports the size.
    if (!cmsPipelineInsertStage(pipeline.get(), cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr)) ||
        !cmsPipelineInsertStage(pipeline.get(), cmsAT_END, table) ||
        !cmsStageSampleCLut16bit(table, same, nullptr, 0) ||
        !cmsPipelineInsertStage(pipeline.get(), cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr)) ||
        !cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline.get()) ||
        !cmsSaveProfileToMem(profile.get(), nullptr, &size))
        throw std::runtime_error("Little CMS cannot make a table profile.");
    std::vector<uint8_t> bytes(size);
    // The second call fills the buffer that the first one measured.
    cmsSaveProfileToMem(profile.get(), bytes.data(), &size);
    return bytes;
}

// Both sides in all three streams, each with the colour profile when it can carry one.
ProfileData allStreams(EnumCompression compression) {
    ProfileData profile = factoryProfile();
    for (ProfileSide& side : profile.sides) {
        side.enabledColor = side.enabledGray = side.enabledBitonal = true;
        side.color.compression = side.gray.compression = side.bitonal.compression = compression;
        side.color.attachIccProfile = side.gray.attachIccProfile = true;
    }
    // A blank back is deleted, and only its information is sent.
    ProfileSide& back = profile.sides[BACK_SIDE];
    back.enabledBlankPageDetection = true;
    back.blankPageDetection.deleteThres = 10;
    back.blankPageDetection.transferWhiteImgAtRemove = false;
    return profile;
}

// Small pages in every stream, with codes and a deleted side, and a jam.
Recording smallPages(std::string name, EnumCompression compression) {
    Session session(std::move(name));
    Controller& scanner = session.scanner;
    scanner.profiles.accept(allStreams(compression));
    // Rows of 5 or 3 colour pixels take 15 or 9 bytes, neither a multiple of four, so BMP rows
    // need padding while the objects stay tiny.
    scanner.equipment.pageSize = PixelSize{5, 3};
    scanner.equipment.iccProfiles = {api::targetProfile(EnumIccTarget::ADOBE_RGB),
                                     api::targetProfile(EnumIccTarget::SRGB)};
    // The long QR code makes an image's information large although its pixels are few.
    scanner.paperPath.loadPaper(1, {.barcodeType = 1, .barcode = "4711", .qrCode = longText("QR", 4000)});
    // The blank back meets the detection that allStreams() turns on, so it is the deleted side.
    scanner.paperPath.loadPaper(1, {.blankBack = true, .patchCode = 2});
    // The jam comes last, so the two good sheets are through before it.
    scanner.paperPath.loadPaper(1, {.fault = Fault{PAPER_JAM.type, PAPER_JAM.detail, 2}});

    session.ask(CONNECT);
    session.ask("setsheets 0");
    session.scan();
    // Asked again to record how the scanner answers after the jam.
    session.ask("ready");
    session.ask("disconnect");
    return std::move(session.recording);
}

// One sheet of real size. The settings are made to the profile, and its paper is the page.
Recording wholePage(std::string name, EnumPaperFormat paper, const std::function<void(ProfileData&)>& set,
                    std::vector<uint8_t> iccProfile = {}) {
    Session session(std::move(name));
    Controller& scanner = session.scanner;
    ProfileData profile = factoryProfile();
    profile.paper.formatSelection = paper;
    // Colour is turned off before set() runs, so a caller gets colour only by asking for it. In
    // the other order its choice would be undone.
    for (ProfileSide& side : profile.sides)
        side.enabledColor = false;
    set(profile);
    scanner.profiles.accept(profile);
    // Both entries get the same profile, which is empty unless the caller passes one.
    scanner.equipment.iccProfiles = {iccProfile, iccProfile};
    scanner.paperPath.loadPaper(1, {});

    session.ask(CONNECT);
    session.scan();
    // Unlike the other sessions this one ends with the scan, without a disconnect.
    return std::move(session.recording);
}

} // namespace

std::vector<Recording> recordSessions() {
    using Compression = EnumCompression;
    using Resolution = EnumStreamResolution;
    ensureOwnSchemaVersion();
    std::vector<Recording> recordings;
    recordings.push_back(settingsSession());
    recordings.push_back(logSession());
    recordings.push_back(smallPages("bmp", Compression::UNCOMPRESSED_BMP));
    recordings.push_back(smallPages("tiff", Compression::UNCOMPRESSED_TIFF));
    recordings.push_back(smallPages("jpeg", Compression::JPEG));

    // A4 at 100 dpi is about 827 by 1169 pixels, so one grey image comes close to a megabyte.
    recordings.push_back(wholePage("grey_a4", EnumPaperFormat::A4, [](ProfileData& profile) {
        ProfileSide& front = profile.sides[FRONT_SIDE];
        front.enabledGray = true;
        front.gray.resolution = Resolution::DPI_100;
        front.gray.compression = Compression::UNCOMPRESSED_BMP;
    }));
    recordings.push_back(wholePage("bitonal_a4", EnumPaperFormat::A4, [](ProfileData& profile) {
        for (ProfileSide& side : profile.sides) {
            side.enabledBitonal = true;
            side.bitonal.resolution = Resolution::DPI_200;
        }
        profile.sides[FRONT_SIDE].bitonal.compression = Compression::UNCOMPRESSED_TIFF;
        // Replaces the 200 dpi from the loop, so front and back differ in both resolution and
        // compression.
        profile.sides[BACK_SIDE].bitonal.resolution = Resolution::DPI_300;
        profile.sides[BACK_SIDE].bitonal.compression = Compression::GROUP_4;
    }));
    // Made once and copied into both colour recordings.
    const std::vector<uint8_t> table = tableProfile();
    recordings.push_back(wholePage(
        "colour_tiff", EnumPaperFormat::A6,
        [](ProfileData& profile) {
            ProfileSide& front = profile.sides[FRONT_SIDE];
            // Only the front is scanned, so a single TIFF file carries the large profile.
            front.enabledColor = front.color.attachIccProfile = true;
            front.color.resolution = Resolution::DPI_100;
            front.color.compression = Compression::UNCOMPRESSED_TIFF;
        },
        table));
    recordings.push_back(wholePage(
        "colour_jpeg", EnumPaperFormat::A5,
        [](ProfileData& profile) {
            // Both sides carry the profile, so each JPEG file has it split over several segments.
            for (ProfileSide& side : profile.sides) {
                side.enabledColor = side.color.attachIccProfile = true;
                side.color.resolution = Resolution::DPI_150;
                side.color.compression = Compression::JPEG;
            }
        },
        table));
    return recordings;
}

} // namespace kestra::fuzz
