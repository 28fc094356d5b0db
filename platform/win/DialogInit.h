#pragma once
// A dialog template's initialisation data: a list of entries (control id,
// message, byte count, bytes), ended by a 16-bit zero, little-endian.
#include <QByteArray>

#include <optional>

namespace platform {

// The message by which the dialog hands a control its saved state.
constexpr unsigned short WM_OCC_LOADFROMSTREAM = 0x0376;

// The saved state for control nID, or nothing when the data hold none or the list is malformed
// before its entry (an entry cut short or a byte count beyond the end).
std::optional<QByteArray> FindControlState(const QByteArray& initData, int nID);

} // namespace platform
