#pragma once
// A place in a sysfs tree below a root folder, held open: its path with every
// link followed, as if the root were "/". Each step looks at one entry relative
// to the open folder, so a walk over a folder thousands of levels deep costs the
// same at every level.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class CSysfsFolder {
public:
    // The root of the tree (strRoot on the machine).
    explicit CSysfsFolder(std::string strRoot);
    CSysfsFolder(const CSysfsFolder& other);
    CSysfsFolder(CSysfsFolder&& other) noexcept;
    CSysfsFolder& operator=(const CSysfsFolder&) = delete;
    CSysfsFolder& operator=(CSysfsFolder&&) = delete;
    ~CSysfsFolder();

    // Moves along the path, following links; false for a link loop. An entry that
    // does not exist or is no folder stands as it is, and so does all below it.
    bool Follow(const std::filesystem::path& path);
    // True when the place is a folder that exists.
    bool IsOpen() const;
    bool IsRoot() const { return m_strPath.empty(); }
    std::filesystem::path Path() const;

    // An attribute's text without its trailing line break and blanks; nullopt when
    // it is no readable regular file or longer than a page (no attribute is).
    std::optional<std::string> ReadAttribute(const std::filesystem::path& entry) const;
    // The last component of the path that the entry's link leads to (a device's
    // bus); nullopt when the entry is no link.
    std::optional<std::string> LinkTargetName(const std::string& strName) const;

private:
    void Enter(const std::string& strName);
    void Leave();
    void Reopen(int fd);

    std::string m_strRoot;
    std::string m_strPath; // below the root, "" for the root itself
    int m_fd = -1;         // the open folder: the path but its last m_nBeyond components
    std::size_t m_nBeyond = 0;
};

} // namespace platform
