#pragma once
// What may stand where the program expects one of its small files (the folder
// list, the settings file), made for a test, and the table rows that every
// reader of such a file shares.
#include <QByteArray>
#include <QMetaType>

#include <string>

enum class FileKind {
    Missing,
    Regular,      // holds the row's content
    Fifo,         // nobody ever writes to it
    LinkToZero,   // a link to /dev/zero, endless
    LinkToNull,   // a link to /dev/null
    Folder,
    Unreadable,   // holds the row's content, but nobody may read it
    DanglingLink,
    KernelFile,   // a link to a file of the kernel's (/proc/self/status)
};
Q_DECLARE_METATYPE(FileKind)

// Makes it at strPath, parents as needed; false (with a warning) when it cannot be made.
bool MakeSmallFile(FileKind kind, const std::string& strPath, const QByteArray& content);

// Adds the columns kind (FileKind), content (QByteArray) and expected (QByteArray).
void AddSmallFileColumns();
// Adds a row for each thing that is not a small regular file, all of which must read as a missing
// file: strExpected is what the reader's user then gives. Those that can hold content hold
// goodContent first, so a reader that took them would give its value instead.
void AddRowsReadAsMissing(const QByteArray& goodContent, const QByteArray& expected);
