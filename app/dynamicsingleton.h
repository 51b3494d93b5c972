#pragma once

#include <atomic>
#include <mutex>

// A lazily created process-wide instance. Nothing destroys it automatically: main deletes
// each one in a fixed order at the end of the run. T may keep its constructor protected.
template <class T> class dynamic_singleton
{
public:
    static T* object()
    {
        T* instance = m_pT().load(std::memory_order_acquire);
        if (instance)
            return instance;
        std::lock_guard<std::mutex> guard(creationMutex());
        instance = m_pT().load(std::memory_order_relaxed);
        if (!instance) {
            instance = new TCreator;
            m_pT().store(instance, std::memory_order_release);
        }
        return instance;
    }

    // For code that must never create the instance (the session-save handler).
    static bool exists() { return m_pT().load(std::memory_order_acquire) != nullptr; }

    static void destroy()
    {
        std::lock_guard<std::mutex> guard(creationMutex());
        delete m_pT().exchange(nullptr, std::memory_order_acq_rel);
    }

protected:
    dynamic_singleton() = default;
    ~dynamic_singleton() = default;

private:
    class TCreator : public T
    {
    public:
        TCreator() = default;
    };

    static std::atomic<T*>& m_pT()
    {
        static std::atomic<T*> pointer{nullptr};
        return pointer;
    }

    static std::mutex& creationMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
};
