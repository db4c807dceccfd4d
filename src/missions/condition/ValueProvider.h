#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "missions/condition/ILogicResult.h"
#include "missions/condition/INumberProvider.h"

namespace shoal {

// A value slot that reads as either a truth value or a number. It holds at most one node; each
// Set reuses the node already in its slot when it has the same kind, so updating a variable
// before every check allocates nothing.
class ValueProvider : public ILogicResult, public INumberProvider {
public:
    ValueProvider() = default;
    ~ValueProvider() override = default;
    ValueProvider(const ValueProvider&) = delete;
    ValueProvider& operator=(const ValueProvider&) = delete;

    // The number node's value, else 1/0 from the logic node, else 0.
    double GetNumber() const override;
    // The logic node's value, else whether the number is above 0, else false.
    bool GetResult() const override;
    virtual void Set(bool value);
    virtual void Set(double value);
    virtual void Set(std::function<bool()> callback);
    virtual void Set(std::function<double()> callback);

    // Game counters are ints; route every other arithmetic type to the number slot.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, double>) void Set(T value) {
        Set(static_cast<double>(value));
    }
    // Lambdas pick the slot by their return type.
    template <typename F>
    requires(std::invocable<F&> && !std::is_same_v<std::decay_t<F>, std::function<bool()>> &&
             !std::is_same_v<std::decay_t<F>, std::function<double()>>) void Set(F&& callback) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, bool>) {
            Set(std::function<bool()>(std::forward<F>(callback)));
        } else {
            Set(std::function<double()>(std::forward<F>(callback)));
        }
    }

    const ILogicResult* BoolValue() const { return m_BoolVal.get(); }
    const INumberProvider* NumberValue() const { return m_NumberVal.get(); }

private:
    std::unique_ptr<ILogicResult> m_BoolVal;
    std::unique_ptr<INumberProvider> m_NumberVal;
};

}  // namespace shoal
