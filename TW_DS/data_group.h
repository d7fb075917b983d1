#pragma once

#include "TW_DS/twain/result.h"

#include <map>
#include <vector>

namespace kestra::twain {

// Answers the triplets of one data argument type.
class BaseDataArgument {
public:
    BaseDataArgument() = default;
    BaseDataArgument(const BaseDataArgument&) = delete;
    BaseDataArgument& operator=(const BaseDataArgument&) = delete;
    virtual ~BaseDataArgument() = default;

    virtual TwainResult forward(TW_UINT16 message, TW_MEMREF data) = 0;
};

template <class Record>
class DataArgument : public BaseDataArgument {
public:
    // `record` is the application's, and may be null.
    virtual TwainResult handle(TW_UINT16 message, Record* record) = 0;

    TwainResult forward(TW_UINT16 message, TW_MEMREF data) final { return handle(message, static_cast<Record*>(data)); }
};

// For the handlers that know a single message, which needs a record.
constexpr TwainResult checkRequest(TW_UINT16 message, TW_UINT16 known, const void* record) {
    if (message != known)
        return failure(TWCC_BADPROTOCOL);
    return record ? success() : failure(TWCC_BADVALUE);
}

// The handlers of one data group, by data argument type.
class DataGroup {
public:
    using Handlers = std::map<TW_UINT16, BaseDataArgument*>;

    // The handlers must outlive the group.
    DataGroup(std::initializer_list<Handlers::value_type> handlers = {}) : m_handlers(handlers) {}

    TwainResult dispatch(TW_UINT16 type, TW_UINT16 message, TW_MEMREF data) const {
        const auto found = m_handlers.find(type);
        return found == m_handlers.end() ? failure(TWCC_BADPROTOCOL) : found->second->forward(message, data);
    }

    // In ascending order.
    std::vector<TW_UINT16> types() const {
        std::vector<TW_UINT16> types;
        for (const auto& [type, handler] : m_handlers)
            types.push_back(type);
        return types;
    }

private:
    Handlers m_handlers;
};

} // namespace kestra::twain
