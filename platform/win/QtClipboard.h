#pragma once
#include "platform/machine/Clipboard.h"

namespace platform {

// The window system's clipboard through Qt. Qt reports no failure of its own,
// so a set counts only once the text reads back as it was put.
class CQtClipboard : public IClipboard {
public:
    bool Open() override;
    bool Empty() override;
    bool SetText(std::string strBlock) override;
    void Close() override;

private:
    bool m_bOpen = false;
};

} // namespace platform
