#pragma once
// The automation interface of an embedded control: calls by dispatch id, as
// the class library's dispatch driver makes them.
#include <QObject>
#include <QVariant>

namespace platform {

using DISPID = long;
using WORD = unsigned short;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;

class IDispatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs member dispIdMember as wFlags says; a property get or a method's result comes back, else an
    // invalid QVariant. An object the call returns comes as a QObject* (an IDispatch).
    virtual QVariant Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList& args) = 0;
};

// The interface a call returned; nullptr when it returned none.
inline IDispatch* DispatchOf(const QVariant& result)
{
    return qobject_cast<IDispatch*>(result.value<QObject*>());
}

} // namespace platform
