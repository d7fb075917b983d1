// Adaptors for values that the profile does not hold.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

// Keeps the value itself. The reset at start-up gives it its first one.
class StoreAdaptor : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    Number m_value = 0;
};

// Keeps the value, and refuses any that is not in its list.
class PredefValueAdaptor : public BaseAdaptor<Number> {
public:
    explicit PredefValueAdaptor(std::vector<Number> accepted) : m_accepted(std::move(accepted)) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    const std::vector<Number> m_accepted;
    Number m_value = m_accepted.front();
};

class SingleValueAdaptor final : public PredefValueAdaptor {
public:
    explicit SingleValueAdaptor(Number value) : PredefValueAdaptor({value}) {}
};

} // namespace kestra::twain
