// A value read and written through its owner's accessors, so that window code
// can say `HelpTB->Left = Nobody->Left + 20;`.
#pragma once

#include <utility>

namespace forms {

template <typename Owner, typename T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Property {
public:
    explicit Property(Owner* owner) : owner_(owner) {}
    Property(const Property&) = delete;

    operator T() const { return (owner_->*Get)(); }

    Property& operator=(T value) {
        (owner_->*Set)(std::move(value));
        return *this;
    }
    Property& operator=(const Property& other) { return *this = static_cast<T>(other); }

    T operator()() const { return (owner_->*Get)(); }

private:
    Owner* owner_;
};

// Read-only form of the same.
template <typename Owner, typename T, T (Owner::*Get)() const>
class ReadOnlyProperty {
public:
    explicit ReadOnlyProperty(Owner* owner) : owner_(owner) {}
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;
    ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

    operator T() const { return (owner_->*Get)(); }
    T operator()() const { return (owner_->*Get)(); }

private:
    Owner* owner_;
};

}  // namespace forms
