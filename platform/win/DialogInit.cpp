/*
 * Walks the packed entries from the start and returns the bytes of the first one whose id and
 * message both match.
 */
#include "platform/win/DialogInit.h"

#include <QtEndian>

namespace platform {

std::optional<QByteArray> FindControlState(const QByteArray& initData, int nID)
{
    constexpr qsizetype kHeader = 2 + 2 + 4;
    qsizetype nAt = 0;
    while (nAt + 2 <= initData.size()) {
        const auto nControl = qFromLittleEndian<quint16>(initData.constData() + nAt);
        if (nControl == 0 || nAt + kHeader > initData.size())
            return std::nullopt;
        const auto nMessage = qFromLittleEndian<quint16>(initData.constData() + nAt + 2);
        const auto nLength = qFromLittleEndian<quint32>(initData.constData() + nAt + 4);
        nAt += kHeader;
        // Compared as unsigned 64-bit, so a huge count cannot turn negative and pass the check.
        if (nLength > static_cast<quint64>(initData.size() - nAt))
            return std::nullopt;
        if (nControl == nID && nMessage == WM_OCC_LOADFROMSTREAM)
            return initData.mid(nAt, static_cast<qsizetype>(nLength));
        // An entry at 0 with 3 bytes of data is followed by the next at 8 + 3 = 11.
        nAt += static_cast<qsizetype>(nLength);
    }
    return std::nullopt;
}

} // namespace platform
