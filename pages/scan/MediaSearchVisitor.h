#pragma once
// What the media search takes of a folder walk: every folder that is not on the skip list, and the
// files whose name is a video's and valid UTF-8 (the list shows its names, and one that is not
// UTF-8 cannot be shown). The scan page's worker walks with it, and so does the benchmark's lister,
// so that both list the same files. It includes nothing of Qt, so that the lister links none of it.
#include "platform/machine/FolderVisitor.h"

#include <string>
#include <vector>

class CMediaSearchVisitor : public platform::IFolderVisitor {
public:
    // What the visitor asks its owner: before each entry, whether the search goes on (the worker's
    // safe point, where it may wait while paused); and each video the walk has checked.
    class IOwner {
    public:
        virtual bool KeepSearching() = 0;
        virtual void OnVideo(const std::string& strPath) = 0;

    protected:
        ~IOwner() = default;
    };

    // The skip list stays the owner's; it may grow between two walks.
    CMediaSearchVisitor(const std::vector<std::string>& lstSkipFolders, IOwner& owner);

    // The folders every search leaves out, appended in this order where their lookup succeeds:
    // the Windows folder and the program files folder.
    static void AppendSystemFolders(std::vector<std::string>& lstSkipFolders);

    Action Visit(const std::string& strPath, Kind kind) override;
    void OnFile(const std::string& strPath) override;

private:
    bool IsSkipped(const std::string& strFolder) const;

    const std::vector<std::string>& m_lstSkipFolders;
    IOwner& m_owner;
};
