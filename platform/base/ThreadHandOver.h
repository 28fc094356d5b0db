#pragma once
// Qt hands a queued call to another thread under locks and reference counts of its own library,
// which ThreadSanitizer cannot see in a Qt that was not built for it: the call, what it carries
// and everything its sender did before would all show as races. Where the program hands a call
// over through Qt, these marks say what Qt guarantees. Outside a ThreadSanitizer build they are
// nothing, and HandOver(call) is the call itself.
#include <utility>

#ifdef ZF_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

#ifdef ZF_TSAN
// What this thread did until now is seen by the thread that next takes over the same address.
inline void MarkHandedOver(const void* pWhat)
{
    __tsan_release(const_cast<void*>(pWhat));
}
inline void MarkTakenOver(const void* pWhat)
{
    __tsan_acquire(const_cast<void*>(pWhat));
}

// A call that marks itself: handed over once Qt has moved it into its own keeping, taken over by
// the thread that runs it, and handed back for whichever thread destroys it last.
template <class Call>
class CHandedOverCall {
public:
    explicit CHandedOverCall(Call call) : m_call(std::move(call)) { MarkHandedOver(this); }
    CHandedOverCall(CHandedOverCall&& other) noexcept : m_call(std::move(other.m_call)) { MarkHandedOver(this); }
    CHandedOverCall(const CHandedOverCall& other) : m_call(other.m_call) { MarkHandedOver(this); }
    CHandedOverCall& operator=(const CHandedOverCall&) = delete;
    ~CHandedOverCall() { MarkTakenOver(this); }

    void operator()()
    {
        MarkTakenOver(this);
        m_call();
        MarkHandedOver(this);
    }

private:
    Call m_call;
};

template <class Call>
CHandedOverCall<Call> HandOver(Call call)
{
    return CHandedOverCall<Call>(std::move(call));
}
#else
inline void MarkHandedOver(const void*) {}
inline void MarkTakenOver(const void*) {}

template <class Call>
Call HandOver(Call call)
{
    return call;
}
#endif

} // namespace platform
