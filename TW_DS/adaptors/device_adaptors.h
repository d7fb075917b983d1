// What the scanner says about itself, and how many sheets it is to feed.
#pragma once

#include "TW_DS/adaptors/value_adaptors.h"

namespace kestra::twain {

class FeederLoadedAdaptor final : public NumberAdaptor {
public:
    enum class Query {
        Loaded,
        LoadedOrWaiting, // also TRUE whenever the profile has the scanner wait for paper
        NextLoaded,
    };

    FeederLoadedAdaptor(const CapabilityContext& context, Query query) : NumberAdaptor(context), m_query(query) {}

    TwainResult get(Number& value) override;

private:
    const Query m_query;
};

class FeederSideAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
};

// TRUE while the scanner is online.
class OfflineAdaptor final : public NumberAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(Number& value) override;
};

// The two counts go to the scanner at once. A refusal is not reported here, because they are sent again on enabling.
class XferCountAdaptor final : public StoreAdaptor {
public:
    using StoreAdaptor::StoreAdaptor;

    TwainResult validate(Number& value) override;
    void changed(const Number& value) override;
};

class SheetCountAdaptor final : public StoreAdaptor {
public:
    using StoreAdaptor::StoreAdaptor;

    void changed(const Number& value) override;
};

// Switching it on while the source is enabled starts the scanner.
class AutoscanAdaptor final : public StoreAdaptor {
public:
    using StoreAdaptor::StoreAdaptor;

    void changed(const Number& value) override;
};

// When the image that is being transferred was scanned. Empty at any other time.
class DeviceDateAdaptor final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
};

class ScannerNameAdaptor final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
};

class ScannerVersionAdaptor final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
};

class ApiVersionAdaptor final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
};

class ScannerSerialNumberAdaptor final : public TextAdaptor {
public:
    using ContextAdaptor::ContextAdaptor;

    TwainResult get(std::string& value) override;
};

} // namespace kestra::twain
