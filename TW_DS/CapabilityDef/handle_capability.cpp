/*
 * Carries a string owned by someone else in and out of TWAIN as a handle to a memory block.
 * HandleAdaptor copies the string to a new block on each read, and answer puts that block's handle
 * into a one-value container. The string is held by reference, so it must outlive the capability.
 */
#include "TW_DS/CapabilityDef/handle_capability.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/log.h"

#include <cstddef>

namespace kestra::twain {

namespace {

TW_HANDLE textBlock(MemoryInterface& memory, const std::string& text) {
    // The extra byte is for the terminating null: "abc" asks for 4.
    return copyToBlock(memory, std::as_bytes(std::span(text)), text.size() + 1);
}

class HandleAdaptor final : public BaseAdaptor<TW_HANDLE> {
public:
    HandleAdaptor(MemoryInterface& memory, std::string& text) : m_memory(memory), m_text(text) {}

    TwainResult get(TW_HANDLE& handle) override {
        handle = textBlock(m_memory, m_text);
        return handle != nullptr ? success() : failure(TWCC_LOWMEMORY);
    }

    TwainResult set(const TW_HANDLE& handle, Cause cause) override {
        // A reset comes with the null default given to the base class, so the text is cleared
        // without looking at the handle.
        if (cause == Cause::Reset) {
            m_text.clear();
            return success();
        }
        const LockedBlock block(m_memory, handle);
        if (!block)
            return BAD_VALUE;
        // Copies up to the first null, so the text does not depend on the application's block
        // after the call.
        m_text = reinterpret_cast<const char*>(block.data());
        return success();
    }

private:
    MemoryInterface& m_memory;
    std::string& m_text;
};

} // namespace

HandleCapability::HandleCapability(const CapabilityContext& context, TW_UINT16 supportMask, std::string& text)
    : OneValueCapability(context, item::HANDLE, supportMask, nullptr,
                         std::make_unique<HandleAdaptor>(context.memory, text)) {}

void HandleCapability::discardAnswer(TW_CAPABILITY& capability) {
    // The handle to the text is stored inside the container, so it has to be read and its block
    // freed before the base class discards the answer.
    if (const std::optional<TW_HANDLE> text = receiveItem(capability, offsetof(TW_ONEVALUE, Item)))
        context().memory.free(*text);
    OneValueCapability::discardAnswer(capability);
}

TwainResult HandleCapability::answerCurrent(TW_CAPABILITY& capability) {
    TW_HANDLE text = nullptr;
    // The result can be dropped because a failed read leaves the handle null, which answer reports
    // as TWCC_LOWMEMORY.
    currentValue(text);
    return answer(capability, text);
}

TwainResult HandleCapability::answerDefault(TW_CAPABILITY& capability) {
    const TW_HANDLE text = textBlock(context().memory, "");
    logInfo(" Value: ", type().valueToString(text));
    return answer(capability, text);
}

TwainResult HandleCapability::answer(TW_CAPABILITY& capability, TW_HANDLE text) {
    if (text == nullptr)
        return failure(TWCC_LOWMEMORY);
    const TwainResult result = builder(capability).buildOneValue(text);
    // Without a container the application never learns of the block, so it is freed here.
    if (result.failed())
        context().memory.free(text);
    return result;
}

} // namespace kestra::twain
