#pragma once
// A clipboard for tests: it holds one text, can be told to fail at any one step,
// and keeps its earlier text unless a set succeeds.
#include "platform/machine/Clipboard.h"

#include <optional>
#include <vector>

namespace platform {

class CFakeClipboard : public IClipboard {
public:
    enum class Step { AllocText, Open, Empty, SetText, Close };

    bool AllocText(std::string_view strText, std::string& strBlock) override;
    bool Open() override;
    bool Empty() override;
    bool SetText(std::string strBlock) override;
    void Close() override;

    // Every step but closing can fail.
    void FailAt(Step step) { m_failAt = step; }
    bool IsOpen() const { return m_bOpen; }

    std::string m_strContent;  // what another program would paste
    std::vector<Step> m_steps; // every call, in order

private:
    bool Fails(Step step);

    std::optional<Step> m_failAt;
    bool m_bOpen = false;
};

} // namespace platform
