// Stating a capability in one line:
//
//     table.range(KESCAP_F_B_CONTRAST, item::UINT8, SETTABLE, {0, 255}, 30, front.bitonal.contrast);
//     table.enumeration(ICAP_IMAGEFILTER, item::UINT16, SETTABLE, {TWIF_NONE, TWIF_LOWPASS}, TWIF_NONE,
//                       table.adaptor<ImageFilterAdaptor>());
//
// Rows may come in any order, because an adaptor looks other capabilities up only when it is used.
#pragma once

#include "TW_DS/CapabilityDef/base_capability.h"
#include "TW_DS/CapabilityDef/capability_context.h"
#include "profile/profile_data.h"

#include <type_traits>

namespace kestra::twain {

// Where a capability's value lives: in the capability alone, in a field of the profile, or behind an adaptor.
template <class T>
class Binding {
public:
    Binding() = default;
    Binding(std::unique_ptr<BaseAdaptor<T>> adaptor) : m_adaptor(std::move(adaptor)) {}

    Binding(bool& field)
        requires std::is_same_v<T, Number>;
    Binding(int& field)
        requires std::is_arithmetic_v<T>;
    Binding(std::string& field)
        requires std::is_same_v<T, std::string>;

    template <class Code>
        requires std::is_enum_v<Code> && (sizeof(Code) == sizeof(int32_t))
    Binding(Code& field) : m_adaptor(bindCode(&field)) {}

    std::unique_ptr<BaseAdaptor<T>> release() { return std::move(m_adaptor); }

private:
    static std::unique_ptr<BaseAdaptor<Number>> bindCode(void* field);

    std::unique_ptr<BaseAdaptor<T>> m_adaptor;
};

class TableBuilder {
    // Only the item type decides what T is, so the values of a row may be any literals.
    template <class T>
    using As = std::type_identity_t<T>;

public:
    explicit TableBuilder(const CapabilityContext& context) : m_context(context) {}

    const Configuration& configuration() const { return m_context.configuration; }
    ProfileData& profile() const;

    template <class T>
    void oneValue(TW_UINT16 number, ItemType<T> type, TW_UINT16 mask, As<T> value, Binding<As<T>> binding = {});

    template <class T>
    void enumeration(TW_UINT16 number, ItemType<T> type, TW_UINT16 mask, std::vector<As<T>> values, As<T> defaultValue,
                     Binding<As<T>> binding = {});

    // An enumeration of FALSE and TRUE with item::BOOL.
    void flag(TW_UINT16 number, TW_UINT16 mask, bool defaultValue, Binding<Number> binding = {});

    // The bounds are {min, max} or {min, max, step}.
    template <class T>
    void range(TW_UINT16 number, ItemType<T> type, TW_UINT16 mask, Bounds<As<T>> bounds, As<T> defaultValue,
               Binding<As<T>> binding = {});

    // Of TWTY_UINT16.
    void array(TW_UINT16 number, TW_UINT16 mask, std::vector<Number> allowed, std::vector<Number> defaultValues,
               std::unique_ptr<ArrayAdaptor> adaptor = nullptr);

    // A text as one TWTY_HANDLE value.
    void handle(TW_UINT16 number, TW_UINT16 mask, std::string& text);

    // A capability with a class of its own, which knows its number, type, mask and values.
    template <class Capability, class... Arguments>
    void special(Arguments&&... arguments) {
        add(Capability::NUMBER, std::make_unique<Capability>(m_context, std::forward<Arguments>(arguments)...));
    }

    // An adaptor for a row. One that needs the context gets it ahead of the arguments.
    template <class Adaptor, class... Arguments>
    auto adaptor(Arguments&&... arguments) const {
        using Owner = std::unique_ptr<typename Adaptor::Interface>;
        if constexpr (std::is_constructible_v<Adaptor, const CapabilityContext&, Arguments...>)
            return Owner(new Adaptor(m_context, std::forward<Arguments>(arguments)...));
        else
            return Owner(new Adaptor(std::forward<Arguments>(arguments)...));
    }

private:
    void add(TW_UINT16 number, std::unique_ptr<BaseCapability> capability);

    const CapabilityContext& m_context;
};

} // namespace kestra::twain
