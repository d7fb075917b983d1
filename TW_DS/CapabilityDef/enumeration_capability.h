#pragma once

#include "TW_DS/CapabilityDef/base_capability.h"
#include "platform/mutex.h"

namespace kestra::twain {

// One value out of a list, which MSG_SETCONSTRAINT narrows and a reset restores.
//
// The API's threads read some stored values and fill the list of profiles, so a leaf lock guards the state. It is never
// held across a call to the adaptor, which may well replace the lists.
template <class T>
class EnumerationCapability : public GenericCapability<T> {
public:
    // `defaultValue` must be one of the values.
    EnumerationCapability(const CapabilityContext& context, ItemType<T> type, TW_UINT16 supportMask,
                          std::vector<T> values, T defaultValue, std::unique_ptr<BaseAdaptor<T>> adaptor);

    // MSG_GET moves the stored value to the live one if that is on offer; MSG_GETCURRENT does not.
    T storedValue() const override;

    // Moves the stored value without asking the adaptor. False if the value is not on offer.
    bool store(const T& value);

    // The same with the log lines and the answer of a MSG_SET.
    TwainResult selectStoredValue(const T& value);

protected:
    struct State {
        std::vector<T> allowedvalues;
        std::vector<T> currentvalues; // those on offer
        T defaultValue;
        T stored;
    };

    // Runs `use` under the lock.
    auto withState(auto use) {
        const platform::Lock lock(m_mutex);
        return use(m_state);
    }

    // For good: a reset keeps the new list. Its first value becomes the default and the stored value.
    void replaceLists(const std::vector<T>& values);

    const char* currentLabel() const override { return "  Curr: "; }
    TwainResult getTwainContainer(TW_CAPABILITY& capability) override;
    TwainResult answerDefault(TW_CAPABILITY& capability) override;
    TwainResult setFromTwainValue(const TW_CAPABILITY& capability) override;
    TwainResult setconstraintFromTwainValue(const TW_CAPABILITY& capability) override;
    TwainResult restoreDefault() override;

private:
    T defaultValue();
    std::vector<T> listCurrentValues();
    void logValues(const std::vector<T>& values, size_t currentIndex) const;
    std::optional<T> receiveCurrentItem(const TW_CAPABILITY& capability) const;
    TwainResult constrainValues(const std::vector<T>& values, size_t currentIndex);
    TwainResult selectValue(T value);
    TwainResult storeOrRefuse(const T& value);

    mutable platform::Mutex m_mutex;
    State m_state GUARDED_BY(m_mutex);
};

extern template class EnumerationCapability<Number>;
extern template class EnumerationCapability<float>;
extern template class EnumerationCapability<std::string>;

} // namespace kestra::twain
