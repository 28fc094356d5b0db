/*
 * Swaps in a thread starter that throws the EAGAIN error std::thread itself raises when resources
 * run out; destruction installs an empty starter rather than restoring an earlier one.
 */
#include "platform/testing/ThreadCreationFailure.h"

#include "platform/machine/WorkerThread.h"

#include <cerrno>
#include <system_error>

namespace platform {

CThreadCreationFailure::CThreadCreationFailure()
{
    InstallThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(EAGAIN, std::generic_category());
    });
}

CThreadCreationFailure::~CThreadCreationFailure()
{
    InstallThreadStarter({});
}

} // namespace platform
