/*
 * Looks folders up in a map; an id without an entry fails and leaves strPath as it was.
 */
#include "platform/testing/FakeShellFolders.h"

namespace platform {

bool CFakeShellFolders::SHGetFolderPathA(int nFolder, std::string& strPath)
{
    // Runs before the map is read, so a folder set by the callback counts for this lookup.
    if (m_onLookup)
        m_onLookup(nFolder);
    const auto it = m_folders.find(nFolder);
    if (it == m_folders.end())
        return false;
    strPath = it->second;
    return true;
}

} // namespace platform
