// A variable set for the length of a scope: the value it had is put back when
// the scope ends, however it ends (re-entry switches, saved settings).
#pragma once

#include <utility>

namespace zb {

template <class T>
class ScopedValue {
public:
    ScopedValue(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T saved_;
};

}  // namespace zb
