// From an object's bytes to the buffers that are handed up, for USB and for object files alike.
#pragma once

#include "protocol/data_object.h"

#include <optional>

namespace kestra::transport {

// What goes to a callback: an object, or with an error code the report of a fault and what there is to show for it.
struct Received {
    platform::SharedBuffer info; // an image's information block
    platform::SharedBuffer data; // the image, or the payload of another object
    uint32_t count = 0;          // of the bytes in `data`
    uint32_t type = 0;
    uint32_t error = 0;
};

// An object that is being filled. Each byte is copied once, straight to where its receiver wants it.
class IncomingObject {
public:
    // `start` is the beginning of an object whose magic and length are right. Gives nothing when the header or the
    // information block points outside the object. Throws std::bad_alloc.
    static std::optional<IncomingObject> begin(Bytes start);

    // The same for a complete object, which is stored at once.
    static std::optional<IncomingObject> whole(Bytes object);

    // Stores the next bytes, the first ones included. Those beyond the object's end are dropped.
    void append(Bytes bytes);

    const protocol::DataObject& header() const { return m_header; }
    uint32_t missing() const { return m_header.kesLEN - m_position; }

    Received finish() &&;

    // Gives up the object, and reports the data that has arrived.
    Received abandon(uint32_t error) &&;

private:
    static std::optional<IncomingObject> create(Bytes start, bool alwaysSplit);

    protocol::DataObject m_header{};
    uint32_t m_imageOffset = 0; // from the start of the payload; 0 when the object is not split
    uint32_t m_position = 0;
    platform::SharedBuffer m_info;
    platform::SharedBuffer m_data;
};

// The header in the first bytes of an object, read as zeros where there are too few.
protocol::DataObject headerOf(Bytes start);

// ERR_DO_WRONG_KESSID, ERR_DO_WRONG_KESLEN or ERR_NOERROR.
uint32_t checkHeader(const protocol::DataObject& header);

} // namespace kestra::transport
