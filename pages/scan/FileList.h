#pragma once
// The found video files, shared between the search worker, which appends, and
// the pages on the user-interface thread, which read. An entry becomes visible
// only once it is complete; entries are never removed or reordered.
#include <QString>
#include <QStringList>

#include <mutex>

class CFileList {
public:
    // Appends a full path at the tail.
    void AddTail(const QString& strPath);
    // The number of complete entries.
    int GetCount() const;
    // Entry n (channel n); an empty string beyond the end.
    QString GetAt(int nIndex) const;

private:
    mutable std::mutex m_mutex;
    QStringList m_lstPaths;
};
