// Takes its input both as an object file and as transfers, each a length byte and that many bytes.

#include "transport/disk_mode.h"
#include "transport/reassembler.h"

#include <cstdlib>
#include <sstream>

using namespace kestra;
using namespace kestra::transport;

namespace {

// A receiver reads all that the count, and the block's own length, tell it to.
void check(const Received& received) {
    if (received.count > received.data.size())
        std::abort();
    if (received.info && load<uint32_t>(received.info.bytes(), 4) != received.info.size())
        std::abort();
}

// Setting aside hundreds of megabytes on a header's word is right, but would leave no time for anything else.
bool announcesHugeObject(Bytes transfer) {
    const auto header = headerOf(transfer);
    return checkHeader(header) == ERR_NOERROR && header.kesLEN > 64 * 1024;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream file(std::string(data, data + size));
    check(readObjectFile(file, size));

    CallbackLog log("", CallbackLog::Delivery::Concurrent);
    log.configure([](const char*) {}, size % 16 == 0 ? 3 : 0);
    Reassembler reassembler(log, 64);
    Reassembler::Time now;
    for (Bytes rest(data, size); !rest.empty(); now += std::chrono::milliseconds(1)) {
        const Bytes transfer = rest.subspan(1, std::min<size_t>(rest[0], rest.size() - 1));
        rest = rest.subspan(1 + transfer.size());
        if (announcesHugeObject(transfer))
            continue;
        if (const auto received = reassembler.take(transfer, now))
            check(*received);
    }
    return 0;
}
