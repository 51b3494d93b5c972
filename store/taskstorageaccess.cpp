/*
 * Keeps one process-wide function pointer and calls it afresh at each request; release and acquire
 * let one thread install it while another asks.
 */
#include "taskstorageaccess.h"

#include <atomic>

namespace {

std::atomic<TaskStorageAccess::Provider> provider{nullptr};

} // namespace

void TaskStorageAccess::setProvider(Provider newProvider)
{
    provider.store(newProvider, std::memory_order_release);
}

std::shared_ptr<TaskStorage> TaskStorageAccess::storage()
{
    const Provider current = provider.load(std::memory_order_acquire);
    return current ? current() : std::shared_ptr<TaskStorage>();
}
