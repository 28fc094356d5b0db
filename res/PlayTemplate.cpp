#include "res/Templates.h"
#include "res/resource.h"

#include "platform/win/DialogInit.h"

#include <QtEndian>

#include <bit>

namespace res {

using namespace platform;

namespace {

// Writes little-endian words and the typed values (a 16-bit tag, then the value) of a control's saved state.
class CStateWriter {
public:
    void Word16(quint16 nValue) { Append(nValue); }
    void Word32(quint32 nValue) { Append(nValue); }
    void Bytes(const QByteArray& bytes) { m_bytes += bytes; }

    void NoString()
    {
        Word16(kTagString);
        Word32(0);
    }
    void String(QStringView str) // UTF-16 with its terminating zero, counted in bytes
    {
        Word16(kTagString);
        Word32(static_cast<quint32>((str.size() + 1) * 2));
        for (QChar ch : str)
            Word16(ch.unicode());
        Word16(0);
    }
    void Double(double dValue)
    {
        Word16(kTagDouble);
        Append(std::bit_cast<quint64>(dValue));
    }
    void Int(qint32 nValue)
    {
        Word16(kTagInt);
        Append(nValue);
    }
    void Bool(bool bValue)
    {
        Word16(kTagBool);
        Append<qint16>(bValue ? -1 : 0);
    }

    const QByteArray& Result() const { return m_bytes; }

private:
    static constexpr quint16 kTagInt = 3;
    static constexpr quint16 kTagDouble = 5;
    static constexpr quint16 kTagString = 8;
    static constexpr quint16 kTagBool = 11;

    template <typename T>
    void Append(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian(value, buffer);
        m_bytes.append(buffer, sizeof buffer);
    }

    QByteArray m_bytes;
};

// The player's properties as it stores them: no controls of its own, starts on a URL, video in a window
// of its own stretched to fit, volume 50, no context menu and no error dialogs.
QByteArray PlayerState()
{
    CStateWriter writer;
    writer.Word32(0);
    writer.Word32(0x300);
    writer.NoString();                     // URL
    writer.Double(1.0);                    // rate
    writer.Int(0);                         // balance
    writer.Double(0.0);                    // currentPosition
    writer.String(u"");                    // defaultFrame
    writer.Int(1);                         // playCount
    writer.Bool(true);                     // autoStart
    writer.Int(0);                         // currentMarker
    writer.Bool(true);                     // invokeURLs
    writer.String(u"");                    // baseURL
    writer.Int(50);                        // volume
    writer.Bool(false);                    // mute
    writer.String(u"none");                // uiMode
    writer.Bool(true);                     // stretchToFit
    writer.Bool(false);                    // windowlessVideo
    writer.Bool(true);                     // enabled
    writer.Bool(false);                    // enableContextMenu
    writer.Bool(false);                    // fullScreen
    writer.String(u"");                    // SAMIStyle
    writer.String(u"");                    // SAMILang
    writer.String(u"");                    // SAMIFilename
    writer.String(u"");                    // captioningID
    writer.Bool(false);                    // enableErrorDialogs
    // The control's 360 x 293 pixels at 96 dpi, in hundredths of a millimetre.
    writer.Word32(9525);
    writer.Word32(7752);
    return writer.Result();
}

// One entry for the player, then the 16-bit zero that ends the list.
QByteArray PlayInitData()
{
    const QByteArray state = PlayerState();
    CStateWriter writer;
    writer.Word16(static_cast<quint16>(IDC_PLAYER));
    writer.Word16(WM_OCC_LOADFROMSTREAM);
    writer.Word32(static_cast<quint32>(state.size()));
    writer.Bytes(state);
    writer.Word16(0);
    return writer.Result();
}

} // namespace

DialogTemplate PlayTemplate()
{
    DialogTemplate dlg = PageTemplate(IDD_PLAY, QStringLiteral("Abspielen"), {
        {ControlKind::MediaPlayer, IDC_PLAYER, {}, 7, 7, 240, 180, WS_TABSTOP, QStringLiteral("Videobild")},
        // Its text is a symbol (">" or "||"), so a screen reader gets a word for it; the page changes both.
        {ControlKind::PushButton, IDC_PLAY_PAUSE, ">", 263, 89, 50, 14, WS_TABSTOP,
         QStringLiteral("Wiedergabe")},
        {ControlKind::PushButton, IDC_CHANNEL_UP, "Kanal +", 263, 62, 50, 14, WS_TABSTOP | WS_DISABLED},
        {ControlKind::PushButton, IDC_CHANNEL_DOWN, "Kanal -", 263, 116, 50, 14, WS_TABSTOP | WS_DISABLED},
        {ControlKind::GroupBox, IDC_STATIC, "Hilfe", 7, 198, 306, 49},
        {ControlKind::Static, IDC_STATIC,
         "Hier können Sie die empfangenen ZELTA-Streams betrachten. Die Empfangsqualität wird unter Umständen "
         "verbessert, wenn Sie auf der zweiten Seite einen neuen Scan starten und auf möglichst optimale "
         "Aussteuerung des Empfangssignals achten.",
         13, 209, 292, 30, WS_GROUP},
    });
    // The noise overlay draws on the video window; the page must not paint over it.
    dlg.style |= WS_CLIPCHILDREN;
    dlg.initData = PlayInitData();
    return dlg;
}

} // namespace res
