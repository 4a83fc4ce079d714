#pragma once

#include <cassert>

namespace eng {

// Base of every engine object: an intrusive reference count. Objects made by a static create()
// start with one reference owned by the current autorelease pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: every frame's walk and action step retains and releases.
    void retain() {
        assert(refCount_ > 0);
        ++refCount_;
    }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0)
            delete this;
    }
    Ref* autorelease();
    unsigned int retainCount() const { return refCount_; }

    // Called from every Ref's destructor; the scheduler installs one so that timers left for a dying
    // target are dropped (it does not retain its targets).
    using DestroyHook = void (*)(Ref*);
    static void addDestroyHook(DestroyHook hook);
    static void removeDestroyHook(DestroyHook hook);

    // Number of live Ref objects, for leak checks in tests.
    static long liveCount();

protected:
    Ref();

private:
    unsigned int refCount_ = 1;
};

// Retains on construction, releases on destruction; for engine objects held by plain C++ owners.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { // NOLINT(google-explicit-constructor)
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        T* t = p_;
        p_ = o.p_;
        o.p_ = t;
        return *this;
    }
    void reset() {
        if (p_) {
            T* t = p_;
            p_ = nullptr;
            t->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace eng
