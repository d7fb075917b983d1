/*
 * Turns each row of a capability description into an owned capability object and hands it to the
 * context's table. A profile field given for a row becomes a Binding, which wraps the field in a
 * small adaptor; the row method then moves that adaptor into the new capability. The adaptors
 * refer to the fields rather than hold copies, so the fields must stay where they are for as long
 * as the capabilities use them. Every row method ends in add(), the one place here where the table
 * changes.
 */
#include "TW_DS/CapabilityDef/table_builder.h"

#include "TW_DS/CapabilityDef/array_capability.h"
#include "TW_DS/CapabilityDef/capability_table.h"
#include "TW_DS/CapabilityDef/handle_capability.h"
#include "TW_DS/CapabilityDef/range_capability.h"
#include "TW_DS/scanner/source_profile.h"

namespace kestra::twain {

namespace {

// A plain view of one profile field. Nothing is clamped: an unsigned number from 2^31 up is held as a negative one.
template <class T, class Field>
class Adaptor final : public BaseAdaptor<T> {
public:
    explicit Adaptor(Field& field) : m_field(field) {}

    TwainResult get(T& value) override {
        value = static_cast<T>(m_field);
        return success();
    }

    TwainResult set(const T& value, Cause) override {
        // The cast follows the field's type: in a bool field every value but 0 becomes true, so 5
        // reads back as 1, and a float bound to an int field loses its fraction, 2.5 becoming 2.
        m_field = static_cast<Field>(value);
        return success();
    }

private:
    Field& m_field;
};

// The same for a field of any of the profile's enumerations, which are all 32 bits wide.
class CodeAdaptor final : public BaseAdaptor<Number> {
public:
    // The field is seen as four raw bytes, so one class serves enumerations of any type; Binding's
    // size check in the header keeps other widths out.
    explicit CodeAdaptor(void* field) : m_field(static_cast<uint8_t*>(field), sizeof(int32_t)) {}

    TwainResult get(Number& value) override {
        value = load<int32_t>(m_field, 0);
        return success();
    }

    TwainResult set(const Number& value, Cause) override {
        store(m_field, 0, static_cast<int32_t>(value));
        return success();
    }

private:
    std::span<uint8_t> m_field;
};

} // namespace

template <class T>
Binding<T>::Binding(bool& field)
    requires std::is_same_v<T, Number>
    : m_adaptor(std::make_unique<Adaptor<T, bool>>(field)) {}

template <class T>
Binding<T>::Binding(int& field)
    requires std::is_arithmetic_v<T>
    : m_adaptor(std::make_unique<Adaptor<T, int>>(field)) {}

template <class T>
Binding<T>::Binding(std::string& field)
    requires std::is_same_v<T, std::string>
    : m_adaptor(std::make_unique<Adaptor<T, std::string>>(field)) {}

template <class T>
std::unique_ptr<BaseAdaptor<Number>> Binding<T>::bindCode(void* field) {
    // The result is a Number adaptor whatever T is, so an enumeration field compiles only in a row
    // whose values are Numbers.
    return std::make_unique<CodeAdaptor>(field);
}

// The constructors are defined in this file alone, so a Binding of another value type needs its
// own line here to link.
template class Binding<Number>;
template class Binding<float>;
template class Binding<std::string>;

ProfileData& TableBuilder::profile() const {
    return m_context.profiles.profile();
}

template <class T>
void TableBuilder::oneValue(TW_UINT16 number, ItemType<T> type, TW_UINT16 mask, As<T> value, Binding<As<T>> binding) {
    // Without a binding, release() yields null and the capability gets a null adaptor.
    add(number, std::make_unique<OneValueCapability<T>>(m_context, type, mask, std::move(value), binding.release()));
}

template <class T>
void TableBuilder::enumeration(TW_UINT16 number, ItemType<T> type, TW_UINT16 mask, std::vector<As<T>> values,
                               As<T> defaultValue, Binding<As<T>> binding) {
    add(number, std::make_unique<EnumerationCapability<T>>(m_context, type, mask, std::move(values), defaultValue,
                                                           binding.release()));
}

void TableBuilder::flag(TW_UINT16 number, TW_UINT16 mask, bool defaultValue, Binding<Number> binding) {
    // The bools become the Numbers 0 and 1, so a default of true is passed on as 1.
    enumeration(number, item::BOOL, mask, {false, true}, defaultValue, std::move(binding));
}

template <class T>
void TableBuilder::range(TW_UINT16 number, ItemType<T> type, TW_UINT16 mask, Bounds<As<T>> bounds, As<T> defaultValue,
                         Binding<As<T>> binding) {
    add(number, std::make_unique<RangeCapability<T>>(m_context, type, mask, bounds, defaultValue, binding.release()));
}

void TableBuilder::array(TW_UINT16 number, TW_UINT16 mask, std::vector<Number> allowed,
                         std::vector<Number> defaultValues, std::unique_ptr<ArrayAdaptor> adaptor) {
    add(number, std::make_unique<ArrayCapability>(m_context, item::UINT16, mask, std::move(allowed),
                                                  std::move(defaultValues), std::move(adaptor)));
}

void TableBuilder::handle(TW_UINT16 number, TW_UINT16 mask, std::string& text) {
    add(number, std::make_unique<HandleCapability>(m_context, mask, text));
}

void TableBuilder::add(TW_UINT16 number, std::unique_ptr<BaseCapability> capability) {
    m_context.table.add(number, std::move(capability));
}

// Rows can use just these types: a string enumeration or a string range has no instantiation and
// would not link.
template void TableBuilder::oneValue(TW_UINT16, ItemType<Number>, TW_UINT16, Number, Binding<Number>);
template void TableBuilder::oneValue(TW_UINT16, ItemType<float>, TW_UINT16, float, Binding<float>);
template void TableBuilder::oneValue(TW_UINT16, ItemType<std::string>, TW_UINT16, std::string, Binding<std::string>);
template void TableBuilder::enumeration(TW_UINT16, ItemType<Number>, TW_UINT16, std::vector<Number>, Number,
                                        Binding<Number>);
template void TableBuilder::enumeration(TW_UINT16, ItemType<float>, TW_UINT16, std::vector<float>, float,
                                        Binding<float>);
template void TableBuilder::range(TW_UINT16, ItemType<Number>, TW_UINT16, Bounds<Number>, Number, Binding<Number>);
template void TableBuilder::range(TW_UINT16, ItemType<float>, TW_UINT16, Bounds<float>, float, Binding<float>);

} // namespace kestra::twain
