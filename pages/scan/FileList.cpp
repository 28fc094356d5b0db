/*
 * Each method holds the mutex for its whole body, so a reader meets an append either finished or
 * not begun.
 */
#include "pages/scan/FileList.h"

void CFileList::AddTail(const QString& strPath)
{
    const std::lock_guard lock(m_mutex);
    m_lstPaths.append(strPath);
}

int CFileList::GetCount() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<int>(m_lstPaths.size());
}

QString CFileList::GetAt(int nIndex) const
{
    const std::lock_guard lock(m_mutex);
    return m_lstPaths.value(nIndex);
}
