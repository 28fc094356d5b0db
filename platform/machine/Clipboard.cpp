/*
 * Passes each free clipboard call on to one process-wide IClipboard. Until one is installed, calls
 * go to a CNoClipboard: its Open fails, so nothing can be put, while AllocText still works through
 * the base class.
 */
#include "platform/machine/Clipboard.h"

#include <new>

namespace platform {

namespace {

// A process without a window system has no clipboard: the text can be made, never put.
class CNoClipboard : public IClipboard {
public:
    bool Open() override { return false; }
    bool Empty() override { return false; }
    bool SetText(std::string) override { return false; }
    void Close() override {}
};

std::unique_ptr<IClipboard>& InstalledClipboard()
{
    static std::unique_ptr<IClipboard> pClipboard;
    return pClipboard;
}

IClipboard& Clipboard()
{
    std::unique_ptr<IClipboard>& pClipboard = InstalledClipboard();
    // Checked on every call, so after InstallClipboard(nullptr) the next use creates a
    // CNoClipboard again.
    if (!pClipboard)
        pClipboard = std::make_unique<CNoClipboard>();
    return *pClipboard;
}

} // namespace

bool IClipboard::AllocText(std::string_view strText, std::string& strBlock)
{
    try {
        // The copy is the only step that can throw; the swap cannot, so strBlock changes only once
        // the whole text is there.
        std::string strCopy(strText);
        strBlock.swap(strCopy);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void InstallClipboard(std::unique_ptr<IClipboard> pClipboard)
{
    InstalledClipboard() = std::move(pClipboard);
}

bool AllocClipboardText(std::string_view strText, std::string& strBlock)
{
    return Clipboard().AllocText(strText, strBlock);
}

bool OpenClipboard()
{
    return Clipboard().Open();
}

bool EmptyClipboard()
{
    return Clipboard().Empty();
}

bool SetClipboardText(std::string strBlock)
{
    return Clipboard().SetText(std::move(strBlock));
}

void CloseClipboard()
{
    Clipboard().Close();
}

} // namespace platform
