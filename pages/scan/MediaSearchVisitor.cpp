/*
 * Judges each entry of a folder walk by its path and kind, and passes the files the walk reports
 * on to the owner as videos.
 */
#include "pages/scan/MediaSearchVisitor.h"

#include "pages/scan/VideoNames.h"
#include "platform/machine/PathHelpers.h"
#include "platform/machine/ShellFolders.h"

#include <algorithm>

CMediaSearchVisitor::CMediaSearchVisitor(const std::vector<std::string>& lstSkipFolders, IOwner& owner)
    : m_lstSkipFolders(lstSkipFolders)
    , m_owner(owner)
{
}

void CMediaSearchVisitor::AppendSystemFolders(std::vector<std::string>& lstSkipFolders)
{
    std::string strFolder;
    if (platform::SHGetFolderPathA(platform::CSIDL_WINDOWS, strFolder))
        lstSkipFolders.push_back(strFolder);
    if (platform::SHGetFolderPathA(platform::CSIDL_PROGRAM_FILES, strFolder))
        lstSkipFolders.push_back(strFolder);
}

// Paths are compared as bytes, case-sensitively: a folder that differs from a listed one only in
// case is another folder.
platform::IFolderVisitor::Action CMediaSearchVisitor::Visit(const std::string& strPath, Kind kind)
{
    // Asked before the entry is judged, so a stop ends the walk even at one that would be pruned.
    if (!m_owner.KeepSearching())
        return Action::Stop;
    if (kind == Kind::Folder)
        return IsSkipped(strPath) ? Action::Prune : Action::Continue;
    if (kind == Kind::File)
        return CVideoNames::IsVideoPath(strPath) && platform::IsValidUtf8(strPath) ? Action::Continue : Action::Prune;
    return Action::Continue;
}

void CMediaSearchVisitor::OnFile(const std::string& strPath)
{
    m_owner.OnVideo(strPath);
}

bool CMediaSearchVisitor::IsSkipped(const std::string& strFolder) const
{
    // Matches whole paths only: with "/a" listed, "/a/b" is not found here and stays out just
    // because pruning "/a" keeps the walk from descending to it.
    return std::find(m_lstSkipFolders.begin(), m_lstSkipFolders.end(), strFolder) != m_lstSkipFolders.end();
}
