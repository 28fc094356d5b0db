#pragma once
// The player control's initial properties and the reader of its saved state,
// as a dialog template carries it (little-endian): two 32-bit words, 23 typed
// values (a 16-bit tag: 8 string as a byte count and UTF-16 text with its
// terminating zero, 5 double, 3 32-bit int, 11 16-bit bool), the extent.
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

struct PlayerProperties {
    double dRate = 1.0;
    int nBalance = 0;
    int nPlayCount = 1;
    bool bAutoStart = true;
    int nVolume = 50;
    bool bMute = false;
    QString strUiMode = QStringLiteral("none");
    bool bStretchToFit = true;
    bool bWindowlessVideo = false;
    bool bEnableContextMenu = false;
    bool bEnableErrorDialogs = false;

    // The properties of a saved state; nothing for a block that is short, has an unknown tag or a value
    // of another type than its property's, a byte count beyond its end or an odd string length.
    static std::optional<PlayerProperties> Parse(QByteArrayView state);
};

} // namespace platform
