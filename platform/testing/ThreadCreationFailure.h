#pragma once
// For the life of the object, no worker thread can be created, as when the
// system has run out of threads.
namespace platform {

class CThreadCreationFailure {
public:
    CThreadCreationFailure();
    ~CThreadCreationFailure();
    CThreadCreationFailure(const CThreadCreationFailure&) = delete;
    CThreadCreationFailure& operator=(const CThreadCreationFailure&) = delete;
};

} // namespace platform
