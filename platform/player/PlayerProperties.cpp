/*
 * Decodes the control's saved state into PlayerProperties. Parse walks kTags in step with the
 * block, has CReader decode each value, and gives up at the first mismatch. CReader's failure flag
 * is never reset, so one test after several reads covers them all.
 */
#include "platform/player/PlayerProperties.h"

#include <QVariant>
#include <QtEndian>

#include <array>
#include <bit>
#include <vector>

namespace platform {

namespace {

constexpr quint16 kTagInt = 3;
constexpr quint16 kTagDouble = 5;
constexpr quint16 kTagString = 8;
constexpr quint16 kTagBool = 11;

// The typed values in the order the player stores them.
enum Property {
    URL, Rate, Balance, CurrentPosition, DefaultFrame, PlayCount, AutoStart, CurrentMarker, InvokeURLs, BaseURL,
    Volume, Mute, UiMode, StretchToFit, WindowlessVideo, Enabled, EnableContextMenu, FullScreen, SAMIStyle,
    SAMILang, SAMIFilename, CaptioningID, EnableErrorDialogs, PropertyCount
};

// One tag for each Property, in the same order, so a change to one list needs the same change in
// the other. A tag left out at the end would be 0, which Typed rejects.
constexpr std::array<quint16, PropertyCount> kTags = {
    kTagString, kTagDouble, kTagInt,  kTagDouble, kTagString, kTagInt,    kTagBool,   kTagInt,
    kTagBool,   kTagString, kTagInt,  kTagBool,   kTagString, kTagBool,   kTagBool,   kTagBool,
    kTagBool,   kTagBool,   kTagString, kTagString, kTagString, kTagString, kTagBool,
};

// Reads little-endian values off the block; any read past its end fails the whole reader.
class CReader {
public:
    explicit CReader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    bool Failed() const { return m_bFailed; }

    template <typename T>
    T Read()
    {
        if (!Take(sizeof(T)))
            return T{};
        // Take has already moved m_nAt past the value, so it starts sizeof(T) bytes back: for the
        // first quint32, m_nAt is 4 and the read begins at 0.
        return qFromLittleEndian<T>(m_bytes.data() + m_nAt - static_cast<qsizetype>(sizeof(T)));
    }

    // The value of one tag; an invalid QVariant when the tag is unknown or its value malformed.
    QVariant Typed(quint16 nTag)
    {
        switch (nTag) {
        case kTagInt:
            return Read<qint32>();
        case kTagDouble:
            // The byte order is put right on the integer, and only then are its bits taken as a
            // double.
            return std::bit_cast<double>(Read<quint64>());
        case kTagBool:
            return Read<qint16>() != 0;
        case kTagString:
            return String();
        default:
            m_bFailed = true;
            return {};
        }
    }

private:
    bool Take(quint64 nCount)
    {
        // Compares with the bytes left instead of adding to m_nAt, so a huge count cannot
        // overflow. With 10 bytes and m_nAt at 4, a count of 7 exceeds 6 and fails, leaving m_nAt
        // where it was.
        if (m_bFailed || nCount > static_cast<quint64>(m_bytes.size() - m_nAt)) {
            m_bFailed = true;
            return false;
        }
        m_nAt += static_cast<qsizetype>(nCount);
        return true;
    }

    QString String()
    {
        const quint32 nBytes = Read<quint32>();
        if (nBytes % 2 != 0 || !Take(nBytes)) {
            m_bFailed = true;
            return {};
        }
        if (nBytes == 0)
            return {};
        // For "none" stored with its zero, nBytes is 10 and nUnits 5; the zero is chopped below
        // and 4 characters remain.
        const qsizetype nUnits = nBytes / 2;
        QString str(nUnits, Qt::Uninitialized);
        const char* pText = m_bytes.data() + m_nAt - static_cast<qsizetype>(nBytes);
        for (qsizetype i = 0; i < nUnits; ++i)
            str[i] = QChar(qFromLittleEndian<quint16>(pText + 2 * i));
        // The count includes the terminating zero character.
        if (str.endsWith(QChar(0)))
            str.chop(1);
        return str;
    }

    QByteArrayView m_bytes;
    qsizetype m_nAt = 0;
    bool m_bFailed = false;
};

} // namespace

std::optional<PlayerProperties> PlayerProperties::Parse(QByteArrayView state)
{
    CReader reader(state);
    // Neither word's value is checked; a block too short for them is caught by the loop's first
    // Failed test.
    reader.Read<quint32>();
    reader.Read<quint32>(); // the format's version
    std::vector<QVariant> values;
    values.reserve(PropertyCount);
    for (const quint16 nExpected : kTags) {
        const quint16 nTag = reader.Read<quint16>();
        QVariant value = reader.Typed(nTag);
        if (reader.Failed() || nTag != nExpected)
            return std::nullopt;
        values.push_back(std::move(value));
    }
    reader.Read<quint32>(); // the extent, which the dialog template's rectangle gives as well
    reader.Read<quint32>();
    // Bytes after the extent are not looked at, so a longer block is still accepted.
    if (reader.Failed())
        return std::nullopt;

    // The loop has stored PropertyCount values, so each index below exists. Values not copied
    // here, such as URL, were decoded only to keep the position right.
    PlayerProperties props;
    props.dRate = values[Rate].toDouble();
    props.nBalance = values[Balance].toInt();
    props.nPlayCount = values[PlayCount].toInt();
    props.bAutoStart = values[AutoStart].toBool();
    props.nVolume = values[Volume].toInt();
    props.bMute = values[Mute].toBool();
    props.strUiMode = values[UiMode].toString();
    props.bStretchToFit = values[StretchToFit].toBool();
    props.bWindowlessVideo = values[WindowlessVideo].toBool();
    props.bEnableContextMenu = values[EnableContextMenu].toBool();
    props.bEnableErrorDialogs = values[EnableErrorDialogs].toBool();
    return props;
}

} // namespace platform
