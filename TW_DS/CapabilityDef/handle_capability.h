#pragma once

#include "TW_DS/CapabilityDef/one_value_capability.h"

namespace kestra::twain {

// A text of any length, in a block of the manager's memory. Every answer is a new block, which the application frees.
// A block that the application sends stays its own. The default is the empty text.
class HandleCapability final : public OneValueCapability<TW_HANDLE> {
public:
    HandleCapability(const CapabilityContext& context, TW_UINT16 supportMask, std::string& text);

    void discardAnswer(TW_CAPABILITY& capability) override;

private:
    TwainResult answerCurrent(TW_CAPABILITY& capability) override;
    TwainResult answerDefault(TW_CAPABILITY& capability) override;
    TwainResult answer(TW_CAPABILITY& capability, TW_HANDLE text);
};

} // namespace kestra::twain
