/*
 * Keeps a number inside a range that the application may narrow. m_allowed stays fixed as the
 * outer limit and the source for a reset, while m_bounds is the range in force. Sets, constraints
 * and resets end in selectValue, which validates, checks the bounds, rounds, stores and applies,
 * in that order. Constraints and resets change m_bounds first, because selectValue checks against
 * it.
 */
#include "TW_DS/CapabilityDef/range_capability.h"

#include "TW_DS/CapabilityDef/capability_context.h"
#include "TW_DS/log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kestra::twain {

namespace {

// Less than the 65536th in which a TW_FIX32 counts.
constexpr double TOLERANCE = 0.00001;

bool isMultiple(Number value, Number step) {
    return value % step == 0;
}

bool isMultiple(float value, float step) {
    // Inexact floats leave a remainder close to 0 or close to a whole step, and both count as a
    // multiple. With a step of 0.1, 0.3 leaves about 0.00000001 and 0.7 leaves about 0.09999998.
    const double remainder = std::fmod(double{value}, double{step});
    return std::abs(remainder) < TOLERANCE || std::abs(remainder - step) < TOLERANCE;
}

// Rounding counts the steps from zero, not from the minimum. Whole numbers go up, fractions away from zero.
Number roundToStep(Number value, Number step) {
    // The remainder has the sign of the value. In steps of 5, 7 leaves 2 and becomes 7 - 2 + 5 =
    // 10, while -7 leaves -2 and becomes -5.
    const Number remainder = value % step;
    return value - remainder + (remainder > 0 ? step : 0);
}

float roundToStep(float value, float step) {
    // For example, 0.6 in steps of 0.25 is 2.4 steps, which ceil makes 3, so the result is 0.75.
    return std::copysign(std::ceil(std::abs(value) / step) * step, value);
}

} // namespace

template <class T>
RangeCapability<T>::RangeCapability(const CapabilityContext& context, ItemType<T> type, TW_UINT16 supportMask,
                                    Bounds<T> bounds, T defaultValue, std::unique_ptr<BaseAdaptor<T>> adaptor)
    : GenericCapability<T>(context, type, supportMask, std::move(adaptor)), m_allowed(bounds), m_bounds(bounds),
      m_current(defaultValue), m_default(defaultValue) {}

template <class T>
TwainResult RangeCapability<T>::getTwainContainer(TW_CAPABILITY& capability) {
    T current{};
    // The live value is fetched first, so a failed read builds no container.
    const TwainResult result = this->currentValue(current);
    return result.failed() ? result : this->builder(capability).buildRange(m_bounds, current, m_default);
}

template <class T>
TwainResult RangeCapability<T>::answerDefault(TW_CAPABILITY& capability) {
    return this->builder(capability).buildOneValue(m_default);
}

template <class T>
TwainResult RangeCapability<T>::setFromTwainValue(const TW_CAPABILITY& capability) {
    // Of a range, a plain set uses just CurrentValue and ignores the bounds. Another container
    // type leaves the value empty, which ends in BAD_VALUE.
    std::optional<T> value;
    if (capability.ConType == TWON_ONEVALUE)
        value = this->receiveItem(capability, offsetof(TW_ONEVALUE, Item));
    else if (capability.ConType == TWON_RANGE)
        value = this->receiveItem(capability, offsetof(TW_RANGE, CurrentValue));
    return value ? selectValue(*value, Cause::Set) : BAD_VALUE;
}

template <class T>
TwainResult RangeCapability<T>::setconstraintFromTwainValue(const TW_CAPABILITY& capability) {
    if (capability.ConType != TWON_RANGE)
        return setFromTwainValue(capability);

    const ReceivedContainer container(this->context().memory, capability, this->type());
    if (!container.usable())
        return BAD_VALUE;
    const Bounds<T> bounds{container.item(offsetof(TW_RANGE, MinValue)), container.item(offsetof(TW_RANGE, MaxValue)),
                           container.item(offsetof(TW_RANGE, StepSize))};
    return constrainRange(bounds, container.item(offsetof(TW_RANGE, CurrentValue)));
}

template <class T>
TwainResult RangeCapability<T>::restoreDefault() {
    // The full range must be back before the default is selected. Had it been narrowed to 100 to
    // 200, a default of 300 would be refused.
    m_bounds = m_allowed;
    return selectValue(m_default, Cause::Reset);
}

template <class T>
TwainResult RangeCapability<T>::constrainRange(Bounds<T> bounds, T current) {
    logInfo("Values:  min ", bounds.min);
    logInfo("Values:  max ", bounds.max);
    logInfo("Values: step ", bounds.step);
    logInfo("Values:  val ", current);
    // Compared with m_allowed and not with m_bounds, so a later constraint may widen what an
    // earlier one narrowed. If the allowed step is 5, a step of 10 or 0 passes and 7 does not.
    if (bounds.min < m_allowed.min || bounds.max > m_allowed.max || bounds.step < 0 ||
        !isMultiple(bounds.step, m_allowed.step))
        return BAD_VALUE;
    // The new bounds stay even if their current value is refused.
    m_bounds = bounds;
    return selectValue(current, Cause::Set);
}

template <class T>
TwainResult RangeCapability<T>::selectValue(T value, Cause cause) {
    // Comes before the bounds check so that the adaptor can bring in a default that lies outside.
    if (const TwainResult result = this->validate(value, cause); result != success())
        return result;
    const auto [min, max, step] = m_bounds;
    if (value < min || value > max)
        return BAD_VALUE;

    // A constraint may leave the step at 0. There is no grid then, and nothing to round to.
    const bool onGrid = step != 0 && isMultiple(value - min, step);
    // Rounding can overshoot the top of the range: with a maximum of 99, 98 in steps of 5 would
    // become 100 and is cut to 99.
    if (!onGrid && step != 0)
        value = std::min(roundToStep(value, step), max);
    m_current = value;

    const TwainResult result = this->apply(value, cause);
    // CHECK_STATUS replaces nothing but a plain success, so a failure from apply still reaches the
    // caller.
    return result == success() && !onGrid ? CHECK_STATUS : result;
}

template class RangeCapability<Number>;
template class RangeCapability<float>;

} // namespace kestra::twain
