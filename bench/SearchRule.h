#pragma once
// The search's rule for files, with every folder entered: what the benchmarks' scans visit.
#include "pages/scan/VideoNames.h"
#include "platform/machine/FolderVisitor.h"

#include <string>

inline platform::IFolderVisitor::Action VideosOnly(const std::string& strPath, platform::IFolderVisitor::Kind kind)
{
    return kind != platform::IFolderVisitor::Kind::File || CVideoNames::IsVideoPath(strPath)
        ? platform::IFolderVisitor::Action::Continue
        : platform::IFolderVisitor::Action::Prune;
}
