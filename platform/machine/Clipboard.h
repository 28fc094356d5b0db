#pragma once
// The clipboard as the pages use it: the text is copied into a block first,
// then the clipboard is opened, emptied, given the block and closed again.
// Text is UTF-8, put as it is: no line ends are changed and no zero byte is added.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Copies strText into strBlock; false when memory is short (strBlock is then left as it was).
    virtual bool AllocText(std::string_view strText, std::string& strBlock);
    virtual bool Open() = 0;
    // Whatever the clipboard held stays until a text is set in its place, so a failed set loses nothing.
    virtual bool Empty() = 0;
    // Puts the block on the clipboard as plain text; false when it did not take.
    virtual bool SetText(std::string strBlock) = 0;
    virtual void Close() = 0;
};

// The window system installs its clipboard; until then there is none to reach. Tests install fakes.
void InstallClipboard(std::unique_ptr<IClipboard> pClipboard);

bool AllocClipboardText(std::string_view strText, std::string& strBlock);
bool OpenClipboard();
bool EmptyClipboard();
bool SetClipboardText(std::string strBlock);
void CloseClipboard();

} // namespace platform
