#pragma once
// For tests: the automation interface of a fake player; records each call,
// and serves as its own controls object.
#include "platform/win/Dispatch.h"

#include <QStringList>

namespace platform {

class CFakePlayerDispatch : public IDispatch {
    Q_OBJECT
public:
    QVariant Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList& args) override;

    // "URL <path>", "play", "pause", in the order of the calls.
    QStringList m_calls;
};

} // namespace platform
