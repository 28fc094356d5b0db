// The network interface reader on made-up sysfs trees laid out as the kernel
// lays them out: interface folders below their devices, linked from /sys/class/net.
#include "tests/support/TestMain.h"

#include "platform/machine/LinuxAdapterInfo.h"
#include "platform/machine/UdevHardwareDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Attribute contents that stand for something other than text.
const QString kMissing = QStringLiteral("<missing>");
// Write compares its text with both markers before it creates a file, so a data row can ask for a
// missing attribute or a folder in its place.
const QString kFolder = QStringLiteral("<folder>");

// The same strings serve as modalias files in the tree and as keys of the table below, so a
// description is found just when the reader passes on the modalias unchanged.
const char* const kIntelModalias = "pci:v00008086d000015B8sv00008086sd00000000bc02sc00i00";
const char* const kRealtekModalias = "usb:v0BDAp8153d3100dc00dsc00dp00icFFiscFFip00in00";
const char* const kVirtioPciModalias = "pci:v00001AF4d00001041sv00001AF4sd00001041bc02sc00i00";
const char* const kVirtioModalias = "virtio:d00000001v00001AF4";
const char* const kPlatformModalias = "of:NethernetT(null)Csnps,dwmac";

// Stands in for the udev database so that the expected descriptions do not depend on the machine.
// Lookups are by exact text, without the patterns of the real database.
class CTableHardwareDatabase : public IHardwareDatabase {
public:
    std::string Describe(const std::string& strModalias) override
    {
        // An unknown modalias gives an empty string, which makes the reader fall back to the
        // interface name, as the description test expects.
        const auto it = m_descriptions.find(strModalias);
        return it == m_descriptions.end() ? std::string() : it->second;
    }

    std::map<std::string, std::string> m_descriptions = {
        {kIntelModalias, "Intel Corporation Ethernet Connection (2) I219-V"},
        {kRealtekModalias, "Realtek Semiconductor Corp. RTL8153 Gigabit Ethernet Adapter"},
        {kVirtioPciModalias, "Red Hat, Inc. Virtio 1.0 network device"},
        // Known to the table so that a reader asking on the wrong bus is caught.
        {kVirtioModalias, "virtio level"},
        {kPlatformModalias, "platform level"},
    };
};

// Builds a sysfs tree in a temporary folder that goes away with the fixture. Paths are written as
// on a real system, starting with "/sys", and Host puts them below that folder. Folders have to
// exist before links or files are made in them.
class CSysfsFixture {
public:
    // A failed QVERIFY in the fixture marks the test as failed but returns just from the helper;
    // the test function itself goes on.
    CSysfsFixture() { QVERIFY(m_dir.isValid()); }

    // Handed to the reader as its root, in place of "/" on a real system.
    std::string Root() const { return m_dir.path().toStdString(); }

    // A device folder below /sys/devices, on its bus.
    void AddDevice(const QString& strDevice, const QString& strBus, const QString& strModalias = kMissing)
    {
        const QString strFolder = "/sys/devices/" + strDevice;
        MakeFolder(strFolder);
        // The name of the bus folder is what the subsystem link leads to, and that is how a device
        // shows its bus. Parent folders that mkpath creates along the way get neither a subsystem
        // link nor a modalias.
        MakeFolder("/sys/bus/" + strBus);
        Link(strFolder + "/subsystem", "/sys/bus/" + strBus);
        Write(strFolder + "/modalias", strModalias);
    }

    // An interface in its device's net folder (a virtual one without a device),
    // linked from /sys/class/net; returns its folder.
    QString AddInterface(const QString& strName, int nIndex, const QString& strArpType, const QString& strDevice = {})
    {
        // Without a device the interface goes below /sys/devices/virtual and gets no device link.
        const QString strDeviceFolder = strDevice.isEmpty() ? "/sys/devices/virtual" : "/sys/devices/" + strDevice;
        const QString strFolder = strDeviceFolder + "/net/" + strName;
        MakeFolder(strFolder);
        if (!strDevice.isEmpty())
            Link(strFolder + "/device", strDeviceFolder);
        // These are defaults for an ordinary interface that is down and has no DEVTYPE. Tests that
        // need something else write the attribute again afterwards.
        Write(strFolder + "/ifindex", QString::number(nIndex));
        Write(strFolder + "/type", strArpType);
        Write(strFolder + "/operstate", "down");
        Write(strFolder + "/uevent", QString("INTERFACE=%1\nIFINDEX=%2\n").arg(strName).arg(nIndex));
        // Made just before the link, because a symbolic link cannot be created in a folder that
        // does not exist.
        MakeFolder("/sys/class/net");
        Link("/sys/class/net/" + strName, strFolder);
        return strFolder;
    }

    // mkpath also creates missing parents and succeeds if the folder is already there, so devices
    // can be added in any order.
    void MakeFolder(const QString& strPath) { QVERIFY(QDir().mkpath(Host(strPath))); }

    // Writes a sysfs attribute with its trailing line break, or leaves it out, or puts a folder there.
    void Write(const QString& strPath, const QString& strText)
    {
        // Removing the old file first lets a later call replace a default: with kMissing the
        // attribute disappears, and with kFolder the name becomes free for a folder.
        QFile::remove(Host(strPath));
        if (strText == kMissing)
            return;
        if (strText == kFolder)
            return MakeFolder(strPath);
        QFile file(Host(strPath));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((strText + '\n').toUtf8());
    }

    // A link as sysfs has them: relative to the link's own folder.
    void Link(const QString& strLink, const QString& strTarget)
    {
        // For net0 without a device, the link in /sys/class/net becomes
        // "../../devices/virtual/net/net0". The temporary folder does not appear in the text.
        const fs::path link = Host(strLink).toStdString();
        LinkTo(strLink, fs::relative(Host(strTarget).toStdString(), link.parent_path()).string());
    }

    void LinkTo(const QString& strLink, const std::string& strTargetText)
    {
        // The target text is stored as given and need not lead anywhere, which allows absolute
        // links, links with too many ".." and a link to itself. A link that already exists is an
        // error.
        std::error_code error;
        fs::create_symlink(strTargetText, Host(strLink).toStdString(), error);
        QVERIFY2(!error, error.message().c_str());
    }

private:
    // Plain joining of the two texts, so strPath has to start with a slash.
    QString Host(const QString& strPath) const { return m_dir.path() + strPath; }

    QTemporaryDir m_dir;
};

// Every look at an entry, whether it is a link and where it leads (readlink, readlinkat, lstat), counted to
// show the cost of a walk.
std::atomic<long> g_nLookups{0};

QStringList NamesOf(const std::vector<IP_ADAPTER_INFO>& adapters)
{
    QStringList names;
    for (const IP_ADAPTER_INFO& adapter : adapters)
        names << QString::fromStdString(adapter.AdapterName);
    return names;
}

} // namespace

// The program's own definition is found before the one in the C library, so calls from the reader
// and the standard library pass through here and are counted. The arguments and the result are
// handed on unchanged.
extern "C" ssize_t readlink(const char* __restrict pszPath, char* __restrict pBuffer, size_t nSize) noexcept
{
    using Readlink = ssize_t (*)(const char*, char*, size_t);
    // RTLD_NEXT finds the next definition after this one, the C library's. Calling readlink by
    // name would recurse without end. The static is set once, on the first call.
    static const auto pNext = reinterpret_cast<Readlink>(::dlsym(RTLD_NEXT, "readlink"));
    ++g_nLookups;
    return pNext(pszPath, pBuffer, nSize);
}

// Counted as well because a walk may read links relative to an open folder instead of by full
// path.
extern "C" ssize_t readlinkat(int fdFolder, const char* __restrict pszPath, char* __restrict pBuffer, size_t nSize) noexcept
{
    using Readlinkat = ssize_t (*)(int, const char*, char*, size_t);
    static const auto pNext = reinterpret_cast<Readlinkat>(::dlsym(RTLD_NEXT, "readlinkat"));
    ++g_nLookups;
    return pNext(fdFolder, pszPath, pBuffer, nSize);
}

// Included because asking whether an entry is a link costs a lookup even when no link is read.
extern "C" int lstat(const char* __restrict pszPath, struct stat* __restrict pInfo) noexcept
{
    using Lstat = int (*)(const char*, struct stat*);
    static const auto pNext = reinterpret_cast<Lstat>(::dlsym(RTLD_NEXT, "lstat"));
    ++g_nLookups;
    return pNext(pszPath, pInfo);
}

class TestLinuxAdapters : public QObject {
    Q_OBJECT

private slots:
    void type_data();
    void type();
    void attributeLongerThanAPageIsUnknown_data();
    void attributeLongerThanAPageIsUnknown();
    void orderIsInterfaceIndex();
    void operStatus_data();
    void operStatus();
    void description_data();
    void description();
    void deepDeviceFolder_data();
    void deepDeviceFolder();
    void linksStayInsideRoot_data();
    void linksStayInsideRoot();
    void netFolder_data();
    void netFolder();
    void realHardwareDatabase();
};

void TestLinuxAdapters::type_data()
{
    QTest::addColumn<QString>("arpType");
    QTest::addColumn<bool>("hasDevice");
    QTest::addColumn<QString>("devType");
    QTest::addColumn<bool>("wirelessFolder");
    QTest::addColumn<bool>("phyLink");
    QTest::addColumn<uint>("expected");

    // An ARP type of 1 is not enough for a wired card: it also needs a device link and no DEVTYPE,
    // as the bridge, modem and virtual rows show.
    QTest::newRow("wired card") << "1" << true << QString() << false << false << MIB_IF_TYPE_ETHERNET;
    // One of the three signs is enough for Wi-Fi: the wireless folder, the phy80211 link or the
    // DEVTYPE wlan. Each of these three rows sets just one of them.
    QTest::newRow("wi-fi with wireless folder") << "1" << true << QString() << true << false << IF_TYPE_IEEE80211;
    QTest::newRow("wi-fi with phy link only") << "1" << true << QString() << false << true << IF_TYPE_IEEE80211;
    QTest::newRow("wi-fi by devtype only") << "1" << true << "wlan" << false << false << IF_TYPE_IEEE80211;
    // Loopback and dial-up are told by the ARP type alone; neither has a device here.
    QTest::newRow("loopback") << "772" << false << QString() << false << false << MIB_IF_TYPE_LOOPBACK;
    QTest::newRow("dial-up") << "512" << false << QString() << false << false << MIB_IF_TYPE_PPP;
    QTest::newRow("bridge") << "1" << false << "bridge" << false << false << MIB_IF_TYPE_OTHER;
    // This one has a device and ARP type 1, just like a wired card, so the DEVTYPE has to decide.
    QTest::newRow("modem on a device") << "1" << true << "wwan" << false << false << MIB_IF_TYPE_OTHER;
    QTest::newRow("virtual without device") << "1" << false << QString() << false << false << MIB_IF_TYPE_OTHER;
    QTest::newRow("firewire card") << "24" << true << QString() << false << false << MIB_IF_TYPE_OTHER;
    // The whole text has to be a number. A parser that stops at the first letter would read 1 and
    // report a wired card.
    QTest::newRow("type garbage") << "1x" << true << QString() << false << false << MIB_IF_TYPE_OTHER;
    QTest::newRow("type missing") << kMissing << true << QString() << false << false << MIB_IF_TYPE_OTHER;
    // A folder can be opened for reading on Linux, but reading from it fails; that has to count as
    // an unknown type, not as an error of the whole call.
    QTest::newRow("type a folder") << kFolder << true << QString() << false << false << MIB_IF_TYPE_OTHER;
}

void TestLinuxAdapters::type()
{
    QFETCH(QString, arpType);
    QFETCH(bool, hasDevice);
    QFETCH(QString, devType);
    QFETCH(bool, wirelessFolder);
    QFETCH(bool, phyLink);
    QFETCH(uint, expected);

    CSysfsFixture sysfs;
    const QString strDevice = hasDevice ? "pci0000:00/0000:00:1f.6" : QString();
    if (hasDevice)
        sysfs.AddDevice(strDevice, "pci", kIntelModalias);
    const QString strFolder = sysfs.AddInterface("net0", 2, arpType, strDevice);
    // Replaces the uevent that AddInterface wrote. DEVTYPE stands between two other lines, so the
    // reader has to look through the lines and cannot rely on the first or the last.
    if (!devType.isEmpty())
        sysfs.Write(strFolder + "/uevent", "INTERFACE=net0\nDEVTYPE=" + devType + "\nIFINDEX=2");
    if (wirelessFolder)
        sysfs.MakeFolder(strFolder + "/wireless");
    if (phyLink) {
        // Creates the folder first so that the phy80211 link leads to something that exists.
        sysfs.MakeFolder("/sys/devices/pci0000:00/0000:00:1f.6/ieee80211/phy0");
        sysfs.Link(strFolder + "/phy80211", "/sys/devices/pci0000:00/0000:00:1f.6/ieee80211/phy0");
    }

    // The reader takes ownership of the database, so each test hands it a new one.
    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    QVERIFY(reader.GetAdaptersInfo(adapters));
    // Checked before the entries are used: a failed QCOMPARE leaves the test, so adapters[0] is
    // not read from an empty list.
    QCOMPARE(adapters.size(), std::size_t(1));
    QCOMPARE(adapters[0].AdapterName, std::string("net0"));
    QCOMPARE(adapters[0].Type, expected);
}

void TestLinuxAdapters::attributeLongerThanAPageIsUnknown_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");

    // Written with a line break: 4,095 characters fill the page exactly.
    const QString strPage = "INTERFACE=net0\nX=" + QString(4095 - 17, 'x');
    // "INTERFACE=net0", the line break and "X=" make 17 characters, the filler brings them to
    // 4,095, and the final line break to 4,096. A full page is still accepted.
    QTest::newRow("uevent of a page") << "uevent" << strPage << MIB_IF_TYPE_ETHERNET;
    // DEVTYPE starts right after the first page. A reader that silently cut the text there would
    // miss it and report a wired card.
    QTest::newRow("uevent with DEVTYPE after a page") << "uevent" << strPage + "\nDEVTYPE=bridge" << MIB_IF_TYPE_OTHER;
    // Cut after a page, this would be a 1 followed by spaces and could pass for a valid type. The
    // garbage beyond it has to make the type unknown.
    QTest::newRow("type with garbage after a page") << "type" << "1" + QString(4200, ' ') + "garbage" << MIB_IF_TYPE_OTHER;
}

void TestLinuxAdapters::attributeLongerThanAPageIsUnknown()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(uint, expected);

    CSysfsFixture sysfs;
    sysfs.AddDevice("pci0000:00/0000:00:1f.6", "pci", kIntelModalias);
    // AddInterface returns the interface's folder, so the attribute it has just written is
    // replaced in the same step.
    sysfs.Write(sysfs.AddInterface("net0", 2, "1", "pci0000:00/0000:00:1f.6") + '/' + attribute, text);

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    QVERIFY(reader.GetAdaptersInfo(adapters));
    QCOMPARE(adapters.size(), std::size_t(1));
    QCOMPARE(adapters[0].Type, expected);
}

void TestLinuxAdapters::orderIsInterfaceIndex()
{
    CSysfsFixture sysfs;
    sysfs.AddDevice("pci0000:00/0000:00:1c.0/0000:02:00.0", "pci", kIntelModalias);
    sysfs.AddDevice("pci0000:00/0000:00:1f.6", "pci", kIntelModalias);
    // The Wi-Fi card has no modalias; it still has to be listed, with its type.
    sysfs.AddDevice("pci0000:00/0000:00:14.3", "pci", kMissing);
    // Created out of order, names against the order, and 10 after 9 only as numbers.
    sysfs.AddInterface("eth0", 10, "1", "pci0000:00/0000:00:1f.6");
    sysfs.AddInterface("lo", 1, "772");
    sysfs.AddInterface("eth1", 9, "1", "pci0000:00/0000:00:1c.0/0000:02:00.0");
    const QString strWifi = sysfs.AddInterface("wlan0", 3, "1", "pci0000:00/0000:00:14.3");
    sysfs.MakeFolder(strWifi + "/wireless");
    // Entries that are no interfaces, or one whose index cannot be read, are left out.
    sysfs.Write("/sys/class/net/bonding_masters", "bond0");
    // The interface is complete except for its index, so the unreadable index alone keeps it out
    // of the list.
    sysfs.Write(sysfs.AddInterface("gone", 4, "1") + "/ifindex", "x");

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    QVERIFY(reader.GetAdaptersInfo(adapters));
    // The indexes are 1, 3, 9 and 10. Sorted as text, 10 would come before 3, and eth0 would be
    // second instead of last.
    QCOMPARE(NamesOf(adapters), QStringList({"lo", "wlan0", "eth1", "eth0"}));
    QList<uint> types;
    for (const IP_ADAPTER_INFO& adapter : adapters)
        types << adapter.Type;
    // Checks that the types moved along with the names when the list was sorted.
    QCOMPARE(types, QList<uint>({MIB_IF_TYPE_LOOPBACK, IF_TYPE_IEEE80211, MIB_IF_TYPE_ETHERNET, MIB_IF_TYPE_ETHERNET}));

    // Both calls have to list the same interfaces in the same order, so that entries of the two
    // lists can be matched by position.
    std::vector<IP_ADAPTER_ADDRESSES> addresses;
    QVERIFY(reader.GetAdaptersAddresses(addresses));
    QStringList addressNames;
    for (const IP_ADAPTER_ADDRESSES& address : addresses)
        addressNames << QString::fromStdString(address.AdapterName);
    QCOMPARE(addressNames, NamesOf(adapters));
}

void TestLinuxAdapters::operStatus_data()
{
    QTest::addColumn<QString>("operstate");
    QTest::addColumn<int>("expected");

    // The state words are matched exactly. Whatever is not one of the seven, or cannot be read,
    // gives IfOperStatusUnknown rather than an error.
    QTest::newRow("up") << "up" << int(IfOperStatusUp);
    QTest::newRow("down") << "down" << int(IfOperStatusDown);
    QTest::newRow("testing") << "testing" << int(IfOperStatusTesting);
    QTest::newRow("unknown") << "unknown" << int(IfOperStatusUnknown);
    QTest::newRow("dormant") << "dormant" << int(IfOperStatusDormant);
    QTest::newRow("notpresent") << "notpresent" << int(IfOperStatusNotPresent);
    QTest::newRow("lowerlayerdown") << "lowerlayerdown" << int(IfOperStatusLowerLayerDown);
    QTest::newRow("upper case") << "UP" << int(IfOperStatusUnknown);
    // Starts with "up" and so catches a comparison that looks just at the beginning.
    QTest::newRow("up with more") << "upper" << int(IfOperStatusUnknown);
    QTest::newRow("garbage") << "\x01\xff" << int(IfOperStatusUnknown);
    // The file exists and holds nothing but the line break that Write adds.
    QTest::newRow("empty") << "" << int(IfOperStatusUnknown);
    QTest::newRow("missing") << kMissing << int(IfOperStatusUnknown);
    QTest::newRow("a folder") << kFolder << int(IfOperStatusUnknown);
}

void TestLinuxAdapters::operStatus()
{
    QFETCH(QString, operstate);
    QFETCH(int, expected);

    CSysfsFixture sysfs;
    // A second interface left at its default "down" shows that the state under test does not spill
    // over to its neighbour.
    sysfs.AddInterface("lo", 1, "772");
    sysfs.AddDevice("pci0000:00/0000:00:1f.6", "pci", kIntelModalias);
    sysfs.Write(sysfs.AddInterface("eth0", 2, "1", "pci0000:00/0000:00:1f.6") + "/operstate", operstate);

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    QVERIFY(reader.HasGetAdaptersAddresses());
    std::vector<IP_ADAPTER_ADDRESSES> addresses;
    QVERIFY(reader.GetAdaptersAddresses(addresses));
    QCOMPARE(addresses.size(), std::size_t(2));
    QCOMPARE(addresses[0].AdapterName, std::string("lo"));
    QCOMPARE(addresses[0].OperStatus, IfOperStatusDown);
    QCOMPARE(addresses[1].AdapterName, std::string("eth0"));
    QCOMPARE(int(addresses[1].OperStatus), expected);
}

void TestLinuxAdapters::description_data()
{
    // Each level: a device folder below /sys/devices, its bus and its modalias.
    QTest::addColumn<QStringList>("levels");
    // The folder in which the interface is placed: the deepest of the levels, or empty for a
    // virtual interface.
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pci card") << QStringList{"pci0000:00/0000:00:1f.6|pci|" + QString(kIntelModalias)}
                              << "pci0000:00/0000:00:1f.6" << "Intel Corporation Ethernet Connection (2) I219-V";
    // The interface sits on the lowest USB level, and its modalias gives the description. The USB
    // device above has no modalias, and the PCI controller's is not in the table, so asking either
    // of them would give "net0".
    QTest::newRow("usb adapter")
        << QStringList{"pci0000:00/0000:00:14.0|pci|pci:v00008086d0000A36Dsv00008086sd00000000bc0Csc03i30",
                       "pci0000:00/0000:00:14.0/usb2/2-1|usb|" + kMissing,
                       "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0|usb|" + QString(kRealtekModalias)}
        << "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0" << "Realtek Semiconductor Corp. RTL8153 Gigabit Ethernet Adapter";
    // The virtio level has an entry in the table too, but it must not be used. The reader has to
    // go on up to the PCI device.
    QTest::newRow("virtio card below its pci device")
        << QStringList{"pci0000:00/0000:00:03.0|pci|" + QString(kVirtioPciModalias),
                       "pci0000:00/0000:00:03.0/virtio2|virtio|" + QString(kVirtioModalias)}
        << "pci0000:00/0000:00:03.0/virtio2" << "Red Hat, Inc. Virtio 1.0 network device";
    // The device is on PCI and has a modalias, but the table does not know it, so the interface
    // name takes the place of the description.
    QTest::newRow("device unknown to the database")
        << QStringList{"pci0000:00/0000:00:1f.6|pci|pci:v00008086d0000FFFFsv00008086sd00000000bc02sc00i00"}
        << "pci0000:00/0000:00:1f.6" << "net0";
    // The table would answer for this modalias with "platform level". Expecting "net0" shows that
    // the reader does not ask for a device on this bus.
    QTest::newRow("card on neither pci nor usb") << QStringList{"platform/ff3f0000.ethernet|platform|" + QString(kPlatformModalias)}
                                                 << "platform/ff3f0000.ethernet" << "net0";
    QTest::newRow("no device") << QStringList() << QString() << "net0";
}

void TestLinuxAdapters::description()
{
    QFETCH(QStringList, levels);
    QFETCH(QString, device);
    QFETCH(QString, expected);

    CSysfsFixture sysfs;
    for (const QString& strLevel : levels) {
        // Splits a level into folder, bus and modalias. A modalias of kMissing passes through to
        // Write, which then leaves the file out.
        const QStringList parts = strLevel.split('|');
        sysfs.AddDevice(parts[0], parts[1], parts[2]);
    }
    sysfs.AddInterface("net0", 2, "1", device);

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    QVERIFY(reader.GetAdaptersInfo(adapters));
    QCOMPARE(adapters.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(adapters[0].Description), expected);
}

void TestLinuxAdapters::deepDeviceFolder_data()
{
    QTest::addColumn<int>("nDepth");
    // Deep enough to tell a walk whose cost grows with the depth from one whose cost grows with
    // its square.
    QTest::newRow("200 levels") << 200;
    // About as deep as a path can go.
    QTest::newRow("1900 levels") << 1900;
}

void TestLinuxAdapters::deepDeviceFolder()
{
    QFETCH(int, nDepth);

    // The card's device folder lies that many levels below its pci device.
    CSysfsFixture sysfs;
    const QString strPciDevice = "pci0000:00/0000:00:1f.6";
    sysfs.AddDevice(strPciDevice, "pci", kIntelModalias);
    QString strDevice = "/sys/devices/" + strPciDevice;
    // The added levels have no subsystem link and no modalias, so the reader has to climb over
    // each of them. At 1900 levels they take 3,800 characters, close to the 4,096 that Linux
    // allows for a path.
    for (int i = 0; i < nDepth; ++i)
        strDevice += "/d";
    sysfs.MakeFolder(strDevice);
    // The interface is added without a device and gets its link by hand, because AddInterface
    // would place it inside the device folder and make the path longer still.
    sysfs.Link(sysfs.AddInterface("net0", 2, "1") + "/device", strDevice);

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    // Building the tree also looks up links, so the count starts again right before the call to be
    // measured.
    g_nLookups = 0;
    QVERIFY(reader.GetAdaptersInfo(adapters));
    // For 200 levels, between 200 and 600 lookups are accepted. Resolving the path from the root
    // again at each level would take about 20,000. The lower bound also shows that the counting
    // functions are really in use.
    const long nLookups = g_nLookups;

    QCOMPARE(adapters.size(), std::size_t(1));
    QCOMPARE(adapters[0].Type, MIB_IF_TYPE_ETHERNET);
    QCOMPARE(adapters[0].Description, std::string("Intel Corporation Ethernet Connection (2) I219-V"));
    // Following the device link looks at each level once, the walk up to the pci device once more.
    QVERIFY2(nLookups >= nDepth && nLookups <= 3 * nDepth, qPrintable(QString::number(nLookups)));
}

void TestLinuxAdapters::linksStayInsideRoot_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("relative") << "relative";
    QTest::newRow("absolute") << "absolute";
    QTest::newRow("more .. than levels") << "surplus";
}

void TestLinuxAdapters::linksStayInsideRoot()
{
    QFETCH(QString, how);

    CSysfsFixture sysfs;
    sysfs.AddDevice("pci0000:00/0000:00:1f.6", "pci", kIntelModalias);
    // The interface is put together by hand here because AddInterface would create its links in
    // the relative form.
    const QString strFolder = "/sys/devices/pci0000:00/0000:00:1f.6/net/eth0";
    sysfs.MakeFolder(strFolder);
    sysfs.Write(strFolder + "/ifindex", "2");
    sysfs.Write(strFolder + "/type", "1");
    sysfs.Write(strFolder + "/uevent", "INTERFACE=eth0");
    sysfs.MakeFolder("/sys/class/net");
    if (how == "relative") {
        sysfs.Link("/sys/class/net/eth0", strFolder);
        sysfs.Link(strFolder + "/device", "/sys/devices/pci0000:00/0000:00:1f.6");
    } else if (how == "absolute") {
        // Followed by the system itself, this link would lead to the machine's own /sys. The
        // reader has to take it as starting at its own root.
        sysfs.LinkTo("/sys/class/net/eth0", strFolder.toStdString());
        sysfs.LinkTo(strFolder + "/device", "/sys/devices/pci0000:00/0000:00:1f.6");
    } else {
        // At the root, ".." stays at the root, as it does for the system's own links.
        sysfs.LinkTo("/sys/class/net/eth0", "../../../../../../../.." + strFolder.toStdString());
        // The folder lies six levels below the root and the link has more ".." than that. Followed
        // by the system, it would climb out of the temporary folder.
        sysfs.LinkTo(strFolder + "/device", "../../../../../../../../../sys/devices/pci0000:00/0000:00:1f.6");
    }

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    QVERIFY(reader.GetAdaptersInfo(adapters));
    QCOMPARE(adapters.size(), std::size_t(1));
    // A wired type needs the device link, and the description needs the device's modalias, so
    // these two checks show that both links were followed to the right place.
    QCOMPARE(adapters[0].Type, MIB_IF_TYPE_ETHERNET);
    QCOMPARE(adapters[0].Description, std::string("Intel Corporation Ethernet Connection (2) I219-V"));
}

void TestLinuxAdapters::netFolder_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<bool>("succeeds");

    // A net folder that cannot be listed is a failure, while an empty one is a success with no
    // adapters. The caller can so tell a missing sysfs from a machine without interfaces.
    QTest::newRow("no sysfs") << kMissing << false;
    QTest::newRow("a file in its place") << "eth0" << false;
    QTest::newRow("a link loop") << "loop" << false;
    QTest::newRow("no interfaces") << kFolder << true;
}

void TestLinuxAdapters::netFolder()
{
    QFETCH(QString, net);
    QFETCH(bool, succeeds);

    CSysfsFixture sysfs;
    // Just the parent is created, since each case puts something different in the place of net.
    sysfs.MakeFolder("/sys/class");
    if (net == "loop")
        sysfs.LinkTo("/sys/class/net", "net");
    else
        sysfs.Write("/sys/class/net", net);

    CLinuxAdapterInfo reader(sysfs.Root(), std::make_unique<CTableHardwareDatabase>());
    std::vector<IP_ADAPTER_INFO> adapters;
    QCOMPARE(reader.GetAdaptersInfo(adapters), succeeds);
    // The list has to be empty after a failure as well as after a success without interfaces.
    QVERIFY(adapters.empty());
    std::vector<IP_ADAPTER_ADDRESSES> addresses;
    QCOMPARE(reader.GetAdaptersAddresses(addresses), succeeds);
    QVERIFY(addresses.empty());
}

void TestLinuxAdapters::realHardwareDatabase()
{
    // The places where udev keeps its compiled database. One that exists is enough to run the
    // test; otherwise it is skipped, not failed.
    const QStringList databases = {"/etc/systemd/hwdb/hwdb.bin", "/etc/udev/hwdb.bin", "/usr/lib/systemd/hwdb/hwdb.bin",
                                   "/usr/lib/udev/hwdb.bin"};
    if (std::none_of(databases.begin(), databases.end(), [](const QString& strPath) { return QFileInfo::exists(strPath); }))
        QSKIP("this machine has no udev hardware database");

    CUdevHardwareDatabase database;
    // The wording may differ between versions of the database, so the check covers just the vendor
    // at the start and the model name.
    const QString strIntel = QString::fromStdString(database.Describe(kIntelModalias));
    QVERIFY2(strIntel.startsWith("Intel Corporation ") && strIntel.contains("I219-V"), qPrintable(strIntel));
    // A known vendor with a model it does not know: no description rather than a bare vendor.
    QCOMPARE(database.Describe("pci:v00008086d0000FFFFsv00008086sd00000000bc02sc00i00"), std::string());
}

// The generated moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
ZF_TEST_MAIN(TestLinuxAdapters)
#include "tst_linuxadapters.moc"
