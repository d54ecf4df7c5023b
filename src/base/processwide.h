// An object the whole process reaches through one accessor (the data module, the code tables,
// the package documents), owned by whoever creates it. The accessors own nothing: they only see
// the object while its owner keeps it, so nothing can refer to it once it is gone.
#pragma once

#include <cassert>
#include <stdexcept>
#include <utility>

namespace osmir {

template <class T> class ProcessWide {
public:
    // Creates the object and puts it in force until this owner is destroyed; the one that was
    // in force before comes back then (a test may nest a fresh one inside another).
    template <class... Args>
    explicit ProcessWide(Args&&... args) : object_(std::forward<Args>(args)...), previous_(Slot()) {
        Slot() = &object_;
    }
    ~ProcessWide() {
        assert(Slot() == &object_ && "process-wide objects end in the reverse order of creation");
        Slot() = previous_;
    }
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    T& operator*() { return object_; }
    T* operator->() { return &object_; }

    // The object in force, or null while no owner keeps one.
    static T* InForce() { return Slot(); }
    // The object in force; throws std::logic_error saying `missing` while there is none.
    static T& Required(const char* missing) {
        if (Slot() == nullptr) {
            throw std::logic_error(missing);
        }
        return *Slot();
    }

private:
    static T*& Slot() {
        // The one mutable global of each kind, by design: it points at what an owner keeps.
        static T* inForce = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
        return inForce;
    }

    T object_;
    T* previous_;
};

} // namespace osmir
