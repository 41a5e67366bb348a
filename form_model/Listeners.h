#pragma once
// The listeners to one kind of change (a form's controls, the page list).
// A notice is delivered synchronously, in the order the listeners were
// added. A listener may add or remove listeners, itself included, while it
// runs: one added during a notice hears from the next notice on, and one
// removed (or the whole list destroyed, when a handler closes the window that
// owns it) hears nothing more, not even the rest of the notice in progress,
// so a listener whose owner is gone is never called.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillora {

template <typename... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    Listeners() = default;
    // A copy holds copies of the listeners under the same ids; removing one
    // from either list leaves the other as it was.
    Listeners(const Listeners& other) : nextId_(other.nextId_)
    {
        entries_.reserve(other.entries_.size());
        for (const auto& e : other.entries_)
            entries_.push_back(std::make_shared<Entry>(e->id, e->listener));
    }
    Listeners(Listeners&& other) noexcept
        : entries_(std::exchange(other.entries_, {})), nextId_(std::exchange(other.nextId_, 1))
    {
    }
    Listeners& operator=(const Listeners& other)
    {
        if (this != &other)
            *this = Listeners(other);
        return *this;
    }
    Listeners& operator=(Listeners&& other) noexcept
    {
        if (this != &other) {
            dropAll();
            entries_ = std::exchange(other.entries_, {});
            nextId_ = std::exchange(other.nextId_, 1);
        }
        return *this;
    }
    ~Listeners() { dropAll(); }

    // Returns the id to remove the listener with; ids are never reused.
    int add(Listener listener)
    {
        const int id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(id, std::move(listener)));
        return id;
    }

    // An id that is not (or no longer) in the list changes nothing.
    void remove(int id)
    {
        std::erase_if(entries_, [id](const std::shared_ptr<Entry>& e) {
            if (e->id != id)
                return false;
            e->removed = true;
            return true;
        });
    }

    void notify(Args... args) const
    {
        // Walks the listeners there were when the notice began; each entry
        // lives until the walk has passed it even if it leaves the list, and
        // one that left is skipped. Nothing of *this is read once the walk
        // has begun, since a listener may destroy the list.
        const std::vector<std::shared_ptr<Entry>> present = entries_;
        for (const auto& e : present) {
            if (!e->removed)
                e->listener(args...);
        }
    }

private:
    struct Entry {
        Entry(int i, Listener l) : id(i), listener(std::move(l)) {}
        int id;
        Listener listener;
        bool removed = false;
    };

    void dropAll()
    {
        for (const auto& e : entries_)
            e->removed = true;
        entries_.clear();
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace quillora
