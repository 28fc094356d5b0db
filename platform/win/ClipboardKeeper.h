#pragma once
// What the program leaves on the clipboard stays there after it has ended. On X11 the clipboard's
// content lives in the program that owns the selection: as the program ends, a clipboard manager
// takes it over where one runs (Qt hands it over as the application goes); where none runs, the
// program starts itself once more as a keeper, which offers the same formats and bytes until
// another program takes the clipboard, and then ends.
#include <QByteArray>

#include <memory>

class QMimeData;

namespace platform {

class CClipboardKeeper {
public:
    // The command line the program is started with as the keeper.
    static bool IsKeeperCommandLine(int argc, char* argv[]);
    // The keeper: reads what to offer from its standard input, takes the clipboard with it unless
    // another program has taken it meanwhile, says so with one byte on its standard output and
    // ends with 0 once another program takes the clipboard. It ends with 1 at once when the input is
    // not one whole packing of at most a few dozen formats within 5 s, or no X display answers.
    static int Run(int argc, char* argv[]);
    // As the program's event loop ends: starts the keeper where it is needed and can own the
    // clipboard, and waits until it does.
    static void KeepAfterExit();
    // The X display the keeper is to use, where the program's own environment no longer names it.
    static void SetDisplay(const QByteArray& display);

    // Every format of the data with its bytes, for the keeper, and the window that offers them now.
    static QByteArray Pack(quint32 nOwner, const QMimeData& data);
    // Null unless the bytes are one whole packing.
    static std::unique_ptr<QMimeData> Unpack(const QByteArray& packed, quint32& nOwner);
};

} // namespace platform
