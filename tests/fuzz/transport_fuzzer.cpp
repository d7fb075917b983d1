// Takes its input both as an object file and as transfers, each a length byte and that many bytes.

#include "tests/fuzz/inputs.h"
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

// The reassembler sets an object's memory aside at its first transfer. Doing that for hundreds of megabytes on a
// header's word is right, but would leave no time for anything else; so the objects of one input may claim only so
// much between them. That is enough for every object that the input fills, and for many that it leaves unfinished.
class Allowance {
public:
    explicit Allowance(size_t inputSize) : m_left(SPARE + 2 * uint64_t{inputSize}) {}

    bool admits(Bytes transfer) {
        const auto header = headerOf(transfer);
        if (checkHeader(header) != ERR_NOERROR)
            return true;
        if (header.kesLEN > m_left)
            return false;
        m_left -= header.kesLEN;
        return true;
    }

private:
    static constexpr uint64_t SPARE = 64 * 1024;
    uint64_t m_left;
};

// A text's time-out of a second outlasts every input, and one of a few milliseconds, which a header may give, runs out
// within one.
constexpr auto TRANSFER_TIME = std::chrono::microseconds(10);

// Writing the log's lines costs far more than the rest, and they read the same words whatever the length of the
// input; so only some short inputs are logged.
constexpr size_t LOGGED_INPUT = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream file(std::string(data, data + size));
    check(readObjectFile(file, size));

    CallbackLog log("", CallbackLog::Delivery::Concurrent);
    log.configure([](const char*) {}, size % 16 == 0 && size <= LOGGED_INPUT ? 3 : 0);
    Reassembler reassembler(log, fuzz::TRANSFER_SIZE);
    Allowance allowance(size);
    Reassembler::Time now;
    for (Bytes rest(data, size); !rest.empty(); now += TRANSFER_TIME) {
        const Bytes transfer = rest.subspan(1, std::min<size_t>(rest[0], rest.size() - 1));
        rest = rest.subspan(1 + transfer.size());
        if (!allowance.admits(transfer))
            continue;
        if (const auto received = reassembler.take(transfer, now))
            check(*received);
    }
    return 0;
}
