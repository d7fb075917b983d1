// fuzz_seeds FOLDER SHORT LIMIT: writes the seeds of each fuzz target, from what the simulated scanner sends, into
// FOLDER/short/TARGET if they have up to SHORT bytes and into FOLDER/long/TARGET otherwise. It fails if one would be
// longer than LIMIT bytes, which a fuzzer would cut short.

#include "protocol/command_text.h"
#include "protocol/data_object.h"
#include "tests/fuzz/inputs.h"
#include "tests/fuzz/seeds/recording.h"

#include <kestra/api.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace kestra::fuzz {
namespace {

namespace fs = std::filesystem;
using protocol::DataObject;
using Seed = std::vector<uint8_t>;

class SeedFolder {
public:
    SeedFolder(fs::path root, size_t shortSize, size_t limit)
        : m_root(std::move(root)), m_shortSize(shortSize), m_limit(limit) {
        fs::remove_all(m_root);
    }

    void write(const std::string& target, const std::string& name, Bytes seed) const {
        if (seed.size() > m_limit)
            throw std::length_error(target + "/" + name + " has " + std::to_string(seed.size()) + " bytes");
        // Both folders are there for each target that has seeds, for a fuzzer refuses to start without them.
        fs::create_directories(m_root / "short" / target);
        fs::create_directories(m_root / "long" / target);
        std::ofstream(m_root / (seed.size() <= m_shortSize ? "short" : "long") / target / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }

private:
    fs::path m_root;
    size_t m_shortSize;
    size_t m_limit;
};

// An object as the fuzz targets see it.
struct Sent {
    Bytes object;
    DataObject header;
    std::string text;   // of a text object
    ImageInfo_t info{}; // of an image
    Bytes file;         // empty for a deleted image

    explicit Sent(Bytes bytes) : object(bytes), header(load<DataObject>(bytes, 0)) {
        const Bytes payload = object.subspan(header.payloadOffset, header.payloadLength);
        if (protocol::hasType(header.type, protocol::TYPE_TEXT)) {
            text.assign(payload.begin(), std::ranges::find(payload, 0));
        } else {
            std::memcpy(&info, payload.data(), std::min<size_t>(sizeof info, payload.size()));
            file = payload.subspan(info.imageOffset);
        }
    }

    bool isText() const { return protocol::hasType(header.type, protocol::TYPE_TEXT); }
    const ImageProperties_t& properties() const { return info.imageproperties; }
};

Bytes asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

template <class Head>
Seed headed(const Head& head, Bytes body) {
    Seed seed(sizeof head);
    std::memcpy(seed.data(), &head, sizeof head);
    seed.insert(seed.end(), body.begin(), body.end());
    return seed;
}

// The objects of a session in full transfers and a short last one, each after its length byte.
Seed asTransfers(const std::vector<Sent>& session) {
    Seed seed;
    for (const Sent& sent : session) {
        for (Bytes rest = sent.object; !rest.empty();
             rest = rest.subspan(std::min<size_t>(rest.size(), TRANSFER_SIZE))) {
            const Bytes transfer = rest.first(std::min<size_t>(rest.size(), TRANSFER_SIZE));
            seed.push_back(static_cast<uint8_t>(transfer.size()));
            seed.insert(seed.end(), transfer.begin(), transfer.end());
        }
    }
    return seed;
}

class SeedWriter {
public:
    explicit SeedWriter(const SeedFolder& folder) : m_folder(folder) {}

    void add(const Recording& recording) {
        std::vector<Sent> session(recording.objects.begin(), recording.objects.end());
        const std::string& name = recording.name;
        m_folder.write("transport_fuzzer", name + ".transfers", asTransfers(session));

        std::string lines;
        size_t largest = 0;
        for (size_t index = 0; index < session.size(); ++index) {
            const Sent& sent = session[index];
            if (sent.isText()) {
                lines += sent.text + '\n';
                notePayload(sent.text);
            } else {
                addImage(name, index, sent);
            }
            if (isFirstOfItsKind(name, sent))
                writeObject(name, index, sent);
            if (sent.object.size() > session[largest].object.size())
                largest = index;
        }
        writeObject(name, largest, session[largest]);
        if (!lines.empty())
            m_folder.write("dispatcher_fuzzer", name + ".txt", asBytes(lines));
    }

    // The longest payload of each reply that the profile library reads: profiles, lists, maps, texts and base64.
    void finish() const {
        for (const auto& [keyword, payload] : m_payloads) {
            if (!payload.empty())
                m_folder.write("profile_fuzzer", keyword + ".txt", asBytes(payload));
        }
    }

private:
    // An object file for each kind of object in a session, texts, images and deleted images, and for the largest.
    void writeObject(const std::string& session, size_t index, const Sent& sent) const {
        m_folder.write("transport_fuzzer", session + "-" + std::to_string(index) + ".dob", sent.object);
    }

    bool isFirstOfItsKind(const std::string& session, const Sent& sent) {
        return m_objectKinds.emplace(session, sent.isText(), sent.file.empty()).second;
    }

    void notePayload(std::string_view text) {
        const std::string_view keyword = protocol::keywordOf(text);
        if (keyword.size() == text.size())
            return;
        const std::string_view payload = text.substr(keyword.size() + 1);
        std::string& longest = m_payloads[std::string(keyword)];
        const bool readable = payload.find_first_of("(\"") != std::string_view::npos || keyword == "data";
        if (readable && payload.size() > longest.size())
            longest = payload;
    }

    // One seed for each stream of each side and session.
    void addImage(const std::string& session, size_t index, const Sent& sent) {
        const ImageProperties_t& image = sent.properties();
        if (sent.file.empty() || !m_imageKinds.emplace(session, image.side, image.stream).second)
            return;
        const std::string name = session + "-" + std::to_string(index);
        m_folder.write("conversion_fuzzer", name,
                       headed(ImageClaims{image.lines, image.bytesPerLine, image.pixelsPerLine, image.fileformat,
                                          image.compression},
                              sent.file));

        const bool group4 = image.compression == KES_IP_COMPRESSION_GROUP4;
        if (image.fileformat == KES_IP_FILEFORMAT_BMP || group4) {
            // The window's tags vary too: white is 0 in a bitonal page, and the back side asks for the bits reversed.
            const auto photometric = static_cast<uint8_t>(image.stream == KES_IP_STREAM_BITONAL ? 0 : 1);
            const auto fillOrder = static_cast<uint8_t>(image.side == KES_IP_SIDE_FRONT ? 1 : 2);
            m_folder.write(
                "isis_image_fuzzer", name,
                headed(BmpDescription{{image.pixelsPerLine, image.lines, image.bytesPerLine}, photometric, fillOrder},
                       sent.file));
        }
        if (image.fileformat == KES_IP_FILEFORMAT_TIFF && image.bitsPerPixel == 24)
            m_folder.write("icc_fuzzer", name,
                           headed(RowLayout{image.pixelsPerLine, image.lines, image.bytesPerLine}, sent.file));
    }

    const SeedFolder& m_folder;
    std::set<std::tuple<std::string, bool, bool>> m_objectKinds;
    std::set<std::tuple<std::string, uint32_t, uint32_t>> m_imageKinds;
    std::map<std::string, std::string> m_payloads;
};

} // namespace
} // namespace kestra::fuzz

int main(int argc, char** argv) try {
    using namespace kestra::fuzz;
    if (argc != 4)
        throw std::invalid_argument("usage: fuzz_seeds FOLDER SHORT LIMIT");
    const SeedFolder folder(argv[1], std::stoul(argv[2]), std::stoul(argv[3]));
    SeedWriter writer(folder);
    for (const Recording& recording : recordSessions())
        writer.add(recording);
    writer.finish();
    return 0;
} catch (const std::exception& error) {
    std::cerr << "fuzz_seeds: " << error.what() << '\n';
    return 1;
}
