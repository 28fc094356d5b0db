/*
 * Keeps the clipboard's text in memory, records the steps in call order and fails the one that
 * m_failAt names.
 */
#include "platform/testing/FakeClipboard.h"

namespace platform {

bool CFakeClipboard::Fails(Step step)
{
    m_steps.push_back(step);
    return m_failAt == step;
}

bool CFakeClipboard::AllocText(std::string_view strText, std::string& strBlock)
{
    return !Fails(Step::AllocText) && IClipboard::AllocText(strText, strBlock);
}

bool CFakeClipboard::Open()
{
    // Fails comes first so that the step is recorded even when the clipboard is already open,
    // which is refused too.
    if (Fails(Step::Open) || m_bOpen)
        return false;
    m_bOpen = true;
    return true;
}

bool CFakeClipboard::Empty()
{
    return !Fails(Step::Empty) && m_bOpen;
}

bool CFakeClipboard::SetText(std::string strBlock)
{
    if (Fails(Step::SetText) || !m_bOpen)
        return false;
    m_strContent = std::move(strBlock);
    return true;
}

void CFakeClipboard::Close()
{
    m_steps.push_back(Step::Close);
    m_bOpen = false;
}

} // namespace platform
