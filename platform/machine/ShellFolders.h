#pragma once
// Where the machine keeps its standard folders, and the root that a climb
// from the documents folder ends at.
#include <memory>
#include <string>

namespace platform {

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_PROFILE = 0x0028;

class IShellFolders {
public:
    virtual ~IShellFolders() = default;
    // The folder's full path; false when the machine has none.
    virtual bool SHGetFolderPathA(int nFolder, std::string& strPath) = 0;
    // The folder that has no parent: "/" on the machine.
    virtual std::string GetRootFolder() const = 0;
};

// The machine's folders unless a test has installed others; nullptr puts the machine's back.
// Install only while no search runs.
void InstallShellFolders(std::unique_ptr<IShellFolders> pService);

// Both give paths in normal form: no empty or "." parts, ".." resolved, no '/' at the end but
// for the root itself; a path that does not fit PATH_MAX fails the lookup.
bool SHGetFolderPathA(int nFolder, std::string& strPath);
std::string GetRootFolder();

} // namespace platform
