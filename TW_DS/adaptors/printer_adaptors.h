// The imprinters. CAP_PRINTER chooses the one that is addressed, and the printer index is the first counter.
#pragma once

#include "TW_DS/adaptors/value_adaptors.h"

namespace kestra::twain {

class PrinterEnabledAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// Composes the imprinter's text from the printer string and, in compound mode, the counter and the suffix.
class PrinterModeAdaptor final : public StoreAdaptor {
public:
    using StoreAdaptor::StoreAdaptor;

    TwainResult set(const Number& value, Cause cause) override;

private:
    std::string converted(std::string text) const;
};

// The printer string or the suffix. In single-string mode either reads the imprinter's whole text.
class PrinterUpdateAdaptor final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
    TwainResult set(const std::string& value, Cause cause) override;

private:
    size_t addressedSide() const;
    BaseAdaptor<Number>& modeAdaptor() const;
    Number mode() const;

    std::array<std::string, SIDE_COUNT> m_texts;
};

class PrinterIndexAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// The counter steps on one event only. All six patch codes together are one; otherwise the last one counts.
class PrinterTriggerAdaptor final : public ListAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult getValues(std::vector<Number>& values) override;
    TwainResult setValues(const std::vector<Number>& values) override;
};

// The value at which the counter starts again. With 0 it never does.
class PrinterMaxValueAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// In the profile's own unit.
class PrinterOffsetAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;
};

// Both sides' switches as bits. The front is 2 for the imprinters, but 1 for the Bates stamps.
class AnnotationsEnableAdaptor final : public NumberAdaptor {
public:
    enum class Kind { Imprinters, BatesStamps };

    AnnotationsEnableAdaptor(const CapabilityContext& context, Kind kind) : NumberAdaptor(context), m_kind(kind) {}

    TwainResult get(Number& value) override;
    TwainResult set(const Number& value, Cause cause) override;

private:
    bool& switchOf(int bit) const;

    const Kind m_kind;
};

} // namespace kestra::twain
