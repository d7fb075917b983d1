// The profiles that are stored in the scanner, and the counters, which can be set even while one of those is in force.
#pragma once

#include "TW_DS/adaptors/context_adaptor.h"

namespace kestra::twain {

// Selects a profile in the scanner and reads it. "remote", or a reset, puts the source's own profile in force again.
class ProfileSelectAdapter final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
    TwainResult set(const std::string& value, Cause cause) override;
};

// TRUE while a stored profile is in force.
class GetProfileTypeAdapter final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
};

// The value of counter 0 to 3. Our own profile takes it to the scanner; a stored one is not sent, so it goes at once.
class CounterAdaptor final : public NumberAdaptor {
public:
    CounterAdaptor(const CapabilityContext& context, size_t index) : NumberAdaptor(context), m_index(index) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    const size_t m_index;
};

class CounterNextAdaptor final : public BaseAdaptor<Number> {
public:
    explicit CounterNextAdaptor(ProfileCounter& counter) : m_counter(counter) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    ProfileCounter& m_counter;
};

} // namespace kestra::twain
