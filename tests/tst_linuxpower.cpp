// The power status reader on made-up sysfs trees laid out as the kernel lays
// them out: supply folders below their devices, linked from /sys/class/power_supply.
#include "tests/support/TestMain.h"

#include "platform/machine/LinuxPowerStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <dirent.h>
#include <sys/stat.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// An attribute's content that puts a folder in its place.
const QString kFolder = QStringLiteral("<folder>");
const QString kSupplies = QStringLiteral("/sys/class/power_supply");

// Builds one sysfs tree in a temporary folder. Paths are given as the kernel names them, and
// Host() puts the temporary folder in front of them; Root() is that same prefix, handed to the
// reader.
class CPowerSupplyFixture {
public:
    CPowerSupplyFixture() { QVERIFY(m_dir.isValid()); }

    std::string Root() const { return m_dir.path().toStdString(); }
    QString Host(const QString& strPath) const { return m_dir.path() + strPath; }

    // "BAT0/status=Discharging": the supply's attribute, the supply made first if need be;
    // "gone->nowhere": an entry of the supplies' folder that is a link to the given target.
    void Add(const QString& strAttribute)
    {
        // The arrow is looked for first because a link's target may hold slashes of its own. In
        // "loop->loop" it stands at 4, so the name is the first 4 characters and the target starts
        // at 6.
        const qsizetype nArrow = strAttribute.indexOf("->");
        if (nArrow > 0)
            return Link(kSupplies + '/' + strAttribute.left(nArrow), strAttribute.mid(nArrow + 2).toStdString());
        const qsizetype nSlash = strAttribute.indexOf('/');
        const qsizetype nEquals = strAttribute.indexOf('=');
        // The supply's name may not be empty, and the slash must come before the equals sign; the
        // text after that sign is free.
        QVERIFY(nSlash > 0 && nEquals > nSlash);
        const QString strName = strAttribute.left(nSlash);
        AddSupply(strName);
        // In "BAT0/status=Full" the slash is at 4 and the equals sign at 11, so 11 - 4 - 1 = 6
        // characters from 5 on give "status".
        const QString strPath = SupplyFolder(strName) + '/' + strAttribute.mid(nSlash + 1, nEquals - nSlash - 1);
        const QString strText = strAttribute.mid(nEquals + 1);
        if (strText == kFolder)
            return MakeFolder(strPath);
        QFile file(Host(strPath));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The newline is added because sysfs ends its text attributes with one, so the reader has
        // to cope with it in every row.
        file.write((strText + '\n').toUtf8());
    }

    // mkpath makes missing parents and also succeeds on a folder that exists, so callers need not
    // check first.
    void MakeFolder(const QString& strPath) { QVERIFY(QDir().mkpath(Host(strPath))); }

    // The target is stored as given, neither checked nor put below the temporary folder. That
    // allows dangling links and loops, and means an absolute target would point out of the tree.
    void Link(const QString& strLink, const fs::path& target)
    {
        std::error_code error;
        fs::create_symlink(target, Host(strLink).toStdString(), error);
        QVERIFY2(!error, error.message().c_str());
    }

private:
    static QString SupplyFolder(const QString& strName)
    {
        return "/sys/devices/platform/" + strName + "/power_supply/" + strName;
    }

    void AddSupply(const QString& strName)
    {
        const QString strFolder = SupplyFolder(strName);
        // A supply's second and later attributes end here; making its link again would fail
        // because the name is taken.
        if (QDir(Host(strFolder)).exists())
            return;
        MakeFolder(strFolder);
        MakeFolder(kSupplies);
        const fs::path link = Host(kSupplies + '/' + strName).toStdString();
        // The target is relative to the link's own folder, for BAT0
        // "../../devices/platform/BAT0/power_supply/BAT0", so it stays inside the temporary tree.
        Link(kSupplies + '/' + strName, fs::relative(Host(strFolder).toStdString(), link.parent_path()));
    }

    // Deletes the tree when the fixture goes, so the fixture must outlive every read.
    QTemporaryDir m_dir;
};

} // namespace

class TestLinuxPower : public QObject {
    Q_OBJECT

private slots:
    void status_data();
    void status();
    void unlistableFolderFails_data();
    void unlistableFolderFails();
};

// Each row gives the attributes to create, the expected line status (0 offline, 1 online, 255
// unknown) and the exact battery flag byte.
void TestLinuxPower::status_data()
{
    QTest::addColumn<QStringList>("supplies");
    QTest::addColumn<int>("acLine");
    QTest::addColumn<int>("batteryFlag");

    // Flags are turned into int because QTest checks at run time that a value's type is that of
    // its column.
    const int kNoBattery = BATTERY_FLAG_NO_BATTERY;
    const int kUnknown = BATTERY_FLAG_UNKNOWN;

    QTest::newRow("desktop or virtual machine") << QStringList() << 1 << kNoBattery;
    QTest::newRow("mains online, battery charging")
        << QStringList{"AC/type=Mains", "AC/online=1", "BAT0/type=Battery", "BAT0/status=Charging", "BAT0/capacity=50"}
        << 1 << int(BATTERY_FLAG_CHARGING);
    QTest::newRow("mains online, battery full")
        << QStringList{"AC/type=Mains", "AC/online=1", "BAT0/type=Battery", "BAT0/status=Full", "BAT0/capacity=100"}
        << 1 << int(BATTERY_FLAG_HIGH);
    QTest::newRow("mains offline, battery discharging")
        << QStringList{"AC/type=Mains", "AC/online=0", "BAT0/type=Battery", "BAT0/status=Discharging", "BAT0/capacity=20"}
        << 0 << int(BATTERY_FLAG_LOW);
    QTest::newRow("mains offline, no battery") << QStringList{"AC/type=Mains", "AC/online=0"} << 0 << kNoBattery;
    // One online supply is enough, whatever the others say.
    QTest::newRow("mains offline, usb online")
        << QStringList{"AC/type=Mains", "AC/online=0", "ucsi-source-psy-1/type=USB", "ucsi-source-psy-1/online=1"}
        << 1 << kNoBattery;
    QTest::newRow("usb charger of an older kernel") << QStringList{"usb/type=USB_C", "usb/online=2"} << 1 << kNoBattery;
    QTest::newRow("ups online") << QStringList{"ups/type=UPS", "ups/online=1"} << 1 << kNoBattery;
    // A battery of scope Device powers a peripheral. Its "Discharging" must not make the machine
    // look offline, so the result equals that of no supplies at all.
    QTest::newRow("mouse battery only")
        << QStringList{"hidpp_battery_0/type=Battery", "hidpp_battery_0/scope=Device",
                       "hidpp_battery_0/status=Discharging", "hidpp_battery_0/capacity=40"}
        << 1 << kNoBattery;
    QTest::newRow("mouse battery beside mains offline")
        << QStringList{"AC/type=Mains", "AC/online=0", "mouse/type=Battery", "mouse/scope=Device", "mouse/capacity=90"}
        << 0 << kNoBattery;
    // With no mains entry the line follows the battery: discharging means offline. The flag is 0
    // because 50 is neither high nor low.
    QTest::newRow("system scope battery counts")
        << QStringList{"BAT0/type=Battery", "BAT0/scope=System", "BAT0/status=Discharging", "BAT0/capacity=50"} << 0 << 0;
    // With present=0 the missing capacity does not matter: the answer is "no battery", not
    // "unknown".
    QTest::newRow("empty battery slot")
        << QStringList{"AC/type=Mains", "AC/online=1", "BAT1/type=Battery", "BAT1/present=0", "BAT1/status=Unknown"}
        << 1 << kNoBattery;
    QTest::newRow("battery only, not charging")
        << QStringList{"BAT0/type=Battery", "BAT0/status=Not charging", "BAT0/capacity=80"} << 1 << int(BATTERY_FLAG_HIGH);
    QTest::newRow("battery only, charging")
        << QStringList{"BAT0/type=Battery", "BAT0/status=Charging", "BAT0/capacity=10"} << 1
        << int(BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING);
    // The two results are independent: the unknown status leaves the line at 255, while capacity
    // 50 still gives a valid flag of 0.
    QTest::newRow("battery only, status unknown")
        << QStringList{"BAT0/type=Battery", "BAT0/status=Unknown", "BAT0/capacity=50"} << 255 << 0;
    QTest::newRow("battery only, status missing") << QStringList{"BAT0/type=Battery", "BAT0/capacity=50"} << 255 << 0;
    // The text is 4 + 4200 + 11 = 4215 characters. A reader that cut it at 4096 and trimmed the
    // blanks would see "Full" and report online.
    QTest::newRow("battery status longer than a page")
        << QStringList{"BAT0/type=Battery", "BAT0/status=Full" + QString(4200, ' ') + "Discharging", "BAT0/capacity=50"}
        << 255 << 0;
    // Entries that are no supply folder are no supplies.
    const QStringList offline = {"AC/type=Mains", "AC/online=0", "BAT0/type=Battery", "BAT0/status=Discharging",
                                 "BAT0/capacity=20"};
    QTest::newRow("dangling link beside mains offline")
        << offline + QStringList{"gone->../../devices/platform/gone/power_supply/gone"} << 0 << int(BATTERY_FLAG_LOW);
    QTest::newRow("link loop beside mains offline") << offline + QStringList{"loop->loop"} << 0 << int(BATTERY_FLAG_LOW);
    // This target exists, so finding the link's target is not enough; it must also be a folder.
    QTest::newRow("link to a file beside mains offline")
        << offline + QStringList{"file->../../devices/platform/AC/power_supply/AC/type"} << 0 << int(BATTERY_FLAG_LOW);
    // One discharging battery puts the line offline. The flag 0 fits the mean of 80 and 20, which
    // is 50; the first alone would give HIGH, the second LOW.
    QTest::newRow("one of two batteries discharging")
        << QStringList{"BAT0/type=Battery", "BAT0/status=Not charging", "BAT0/capacity=80",
                       "BAT1/type=Battery", "BAT1/status=Discharging", "BAT1/capacity=20"}
        << 0 << 0;

    // The charge bits at their edges, with mains online so that only the battery varies.
    const QStringList mains = {"AC/type=Mains", "AC/online=1", "BAT0/type=Battery", "BAT0/status=Discharging"};
    QTest::newRow("capacity 67") << mains + QStringList{"BAT0/capacity=67"} << 1 << int(BATTERY_FLAG_HIGH);
    QTest::newRow("capacity 66") << mains + QStringList{"BAT0/capacity=66"} << 1 << 0;
    QTest::newRow("capacity 33") << mains + QStringList{"BAT0/capacity=33"} << 1 << 0;
    QTest::newRow("capacity 32") << mains + QStringList{"BAT0/capacity=32"} << 1 << int(BATTERY_FLAG_LOW);
    QTest::newRow("capacity 5") << mains + QStringList{"BAT0/capacity=5"} << 1 << int(BATTERY_FLAG_LOW);
    // Critical starts below 5 and is added to LOW, not put in its place.
    QTest::newRow("capacity 4") << mains + QStringList{"BAT0/capacity=4"} << 1
                                << int(BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL);
    QTest::newRow("capacity 0") << mains + QStringList{"BAT0/capacity=0"} << 1
                                << int(BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL);

    // Unreadable or malformed files: "not available", never a guess.
    QTest::newRow("capacity missing") << mains << 1 << kUnknown;
    QTest::newRow("capacity garbage") << mains + QStringList{"BAT0/capacity=full"} << 1 << kUnknown;
    // An impossible value is rejected, not clamped; clamped to 100 it would give HIGH.
    QTest::newRow("capacity beyond 100") << mains + QStringList{"BAT0/capacity=250"} << 1 << kUnknown;
    QTest::newRow("capacity a folder") << mains + QStringList{"BAT0/capacity=" + kFolder} << 1 << kUnknown;
    QTest::newRow("mains online missing") << QStringList{"AC/type=Mains"} << 255 << kNoBattery;
    QTest::newRow("mains online garbage") << QStringList{"AC/type=Mains", "AC/online=yes"} << 255 << kNoBattery;
    QTest::newRow("mains online a folder") << QStringList{"AC/type=Mains", "AC/online=" + kFolder} << 255 << kNoBattery;
    QTest::newRow("mains online unreadable, usb online")
        << QStringList{"AC/type=Mains", "AC/online=?", "usb/type=USB", "usb/online=1"} << 1 << kNoBattery;
    // A supply of unreadable type could be a charger or a battery, so both results become unknown,
    // even with online=1.
    QTest::newRow("type missing") << QStringList{"X/online=1"} << 255 << kUnknown;
    QTest::newRow("type garbage") << QStringList{"X/type=Battery!", "X/online=0"} << 255 << kUnknown;
    QTest::newRow("type a folder") << QStringList{"X/type=" + kFolder} << 255 << kUnknown;
}

void TestLinuxPower::status()
{
    QFETCH(QStringList, supplies);
    QFETCH(int, acLine);
    QFETCH(int, batteryFlag);

    CPowerSupplyFixture sysfs;
    // Made even for a row without supplies, so that row tests an empty folder; a missing one is
    // tested in unlistableFolderFails.
    sysfs.MakeFolder(kSupplies);
    for (const QString& strAttribute : supplies)
        sysfs.Add(strAttribute);

    CLinuxPowerStatus reader(sysfs.Root());
    SYSTEM_POWER_STATUS status;
    QVERIFY(reader.GetSystemPowerStatus(status));
    QCOMPARE(static_cast<int>(status.ACLineStatus), acLine);
    QCOMPARE(static_cast<int>(status.BatteryFlag), batteryFlag);
}

void TestLinuxPower::unlistableFolderFails_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("no folder: a kernel without supplies") << "missing" << true;
    QTest::newRow("a file in its place") << "file" << false;
    QTest::newRow("a link to nowhere") << "dangling" << false;
    QTest::newRow("no permission") << "unreadable" << false;
}

void TestLinuxPower::unlistableFolderFails()
{
    QFETCH(QString, folder);
    QFETCH(bool, succeeds);

    CPowerSupplyFixture sysfs;
    // Only the parent is made, so each branch below decides what stands at the supplies' path.
    // "missing" has no branch and leaves it absent.
    sysfs.MakeFolder("/sys/class");
    const QString strHost = sysfs.Host(kSupplies);
    if (folder == "file") {
        QFile file(strHost);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (folder == "dangling") {
        // Opening a dangling link reports ENOENT just as a missing folder does, yet here the call
        // must fail, so that error alone cannot tell the two rows apart.
        sysfs.Link(kSupplies, "nowhere");
    } else if (folder == "unreadable") {
        // The supply is added before the permissions go, since its link could not be created
        // afterwards.
        sysfs.Add("BAT0/type=Battery");
        QVERIFY(::chmod(strHost.toLocal8Bit().constData(), 0) == 0);
        // Root can list the folder even with mode 0, so the row would prove nothing; a trial
        // opendir finds this out.
        if (DIR* pDir = ::opendir(strHost.toLocal8Bit().constData())) {
            ::closedir(pDir);
            ::chmod(strHost.toLocal8Bit().constData(), 0755);
            QSKIP("permissions do not bind this user");
        }
    }

    CLinuxPowerStatus reader(sysfs.Root());
    SYSTEM_POWER_STATUS status;
    const bool bSucceeded = reader.GetSystemPowerStatus(status);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and the
    // temporary tree could then not be deleted.
    if (folder == "unreadable")
        ::chmod(strHost.toLocal8Bit().constData(), 0755);
    QCOMPARE(bSucceeded, succeeds);
    // The fields are compared only after success; on failure the test expects nothing of them.
    if (succeeds) {
        QCOMPARE(static_cast<int>(status.ACLineStatus), static_cast<int>(AC_LINE_ONLINE));
        QCOMPARE(static_cast<int>(status.BatteryFlag), static_cast<int>(BATTERY_FLAG_NO_BATTERY));
    }
}

ZF_TEST_MAIN(TestLinuxPower)
#include "tst_linuxpower.moc"
