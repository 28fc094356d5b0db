/*
 * Makes the things a reader may meet at a small file's path, and fills a QTest table with them.
 * The columns must be added before the rows, whose values follow the column order kind, content,
 * expected. A row only describes its case: nothing is on the disk until MakeSmallFile gets its
 * kind and content.
 */
#include "tests/support/SmallFileFixture.h"

#include "platform/machine/SmallFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteFile(const std::string& strPath, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(QString::fromStdString(strPath));
    // The permissions come last, when the file is already open and written, so that even an empty
    // set does not hinder the writing.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.setPermissions(permissions);
}

bool Make(FileKind kind, const std::string& strPath, const QByteArray& content)
{
    switch (kind) {
    case FileKind::Missing:
        // Succeeds without touching the path, so whatever already stands there stays.
        return true;
    case FileKind::Regular:
        return WriteFile(strPath, content, QFile::ReadOwner | QFile::WriteOwner);
    case FileKind::Fifo:
        return ::mkfifo(strPath.c_str(), 0644) == 0;
    case FileKind::LinkToZero:
        return ::symlink("/dev/zero", strPath.c_str()) == 0;
    case FileKind::LinkToNull:
        return ::symlink("/dev/null", strPath.c_str()) == 0;
    case FileKind::Folder:
        return ::mkdir(strPath.c_str(), 0755) == 0;
    case FileKind::Unreadable:
        // No permission bits at all. A process that may override permissions, as root usually can,
        // reads the file all the same.
        return WriteFile(strPath, content, {});
    case FileKind::DanglingLink:
        return ::symlink((strPath + ".gone").c_str(), strPath.c_str()) == 0;
    case FileKind::KernelFile:
        return ::symlink("/proc/self/status", strPath.c_str()) == 0;
    }
    return false;
}

} // namespace

bool MakeSmallFile(FileKind kind, const std::string& strPath, const QByteArray& content)
{
    const QString strFolder = QFileInfo(QString::fromStdString(strPath)).path();
    if (!QDir().mkpath(strFolder) || !Make(kind, strPath, content)) {
        qWarning("cannot make %s", strPath.c_str());
        return false;
    }
    return true;
}

void AddSmallFileColumns()
{
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
}

void AddRowsReadAsMissing(const QByteArray& goodContent, const QByteArray& expected)
{
    QByteArray longer = goodContent;
    // The good content stays in front, so a reader that merely cut the file off at the limit would
    // still find it and give itself away. A length equal to the limit gets one more line, so the
    // result is always longer.
    while (longer.size() <= qsizetype(platform::kSmallFileLimit))
        longer += "# a comment to make the file longer than any folder list or settings file\n";
    QTest::newRow("no file") << FileKind::Missing << goodContent << expected;
    QTest::newRow("FIFO") << FileKind::Fifo << goodContent << expected;
    QTest::newRow("link to /dev/zero") << FileKind::LinkToZero << goodContent << expected;
    QTest::newRow("link to /dev/null") << FileKind::LinkToNull << goodContent << expected;
    QTest::newRow("folder") << FileKind::Folder << goodContent << expected;
    QTest::newRow("unreadable") << FileKind::Unreadable << goodContent << expected;
    QTest::newRow("dangling link") << FileKind::DanglingLink << goodContent << expected;
    QTest::newRow("a kernel file") << FileKind::KernelFile << goodContent << expected;
    QTest::newRow("over the limit") << FileKind::Regular << longer << expected;
}
