#pragma once
// Qt hands a call posted to another thread over under locks and reference counts of its own
// library, which ThreadSanitizer cannot see in a Qt that was not built for it: the call, the queue it
// waits in and everything its sender did before would all show as races. The player posts such
// calls through PostTo, which in a ThreadSanitizer build (ZF_TSAN) says what Qt guarantees: what the
// sender did until the post happens before the call runs, and Qt's own bookkeeping of the post is
// not watched. In other builds it is QMetaObject::invokeMethod.
#include <QMetaObject>
#include <QObject>

#include <utility>

#ifdef ZF_TSAN
#include <sanitizer/tsan_interface.h>

// In the runtime, not in its header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace platform {

#ifdef ZF_TSAN
// A call that marks itself: handed over once Qt has moved it into its keeping, taken over by the
// thread that runs it, and handed back for whichever thread destroys it last.
template <class Call>
class CHandedOverCall {
public:
    explicit CHandedOverCall(Call call) : m_call(std::move(call)) { HandOver(); }
    CHandedOverCall(CHandedOverCall&& other) noexcept : m_call(std::move(other.m_call)) { HandOver(); }
    CHandedOverCall(const CHandedOverCall& other) : m_call(other.m_call) { HandOver(); }
    CHandedOverCall& operator=(const CHandedOverCall&) = delete;
    ~CHandedOverCall() { TakeOver(); }

    void operator()()
    {
        TakeOver();
        m_call();
        HandOver();
    }

private:
    void HandOver() { __tsan_release(this); }
    void TakeOver() { __tsan_acquire(this); }

    Call m_call;
};
#endif

// Queues the call for the thread of pReceiver.
template <class Call>
void PostTo(QObject* pReceiver, Call call)
{
#ifdef ZF_TSAN
    struct CUnwatched {
        CUnwatched() { __tsan_ignore_thread_begin(); }
        ~CUnwatched() { __tsan_ignore_thread_end(); }
    } unwatched;
    QMetaObject::invokeMethod(pReceiver, CHandedOverCall<Call>(std::move(call)), Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(pReceiver, std::move(call), Qt::QueuedConnection);
#endif
}

} // namespace platform
