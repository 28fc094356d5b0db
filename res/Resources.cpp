#include "res/Resources.h"

#include "res/Templates.h"
#include "res/resource.h"

#include "platform/machine/PathHelpers.h"
#include "platform/machine/PrivateProfile.h"
#include "platform/machine/ShellFolders.h"
#include "platform/win/ResourceRegistry.h"

#include <algorithm>

// The icon's Qt resource lives in this static library; nothing would pull it in otherwise.
static void InitResourceFile()
{
    Q_INIT_RESOURCE(res);
}

namespace res {

using namespace platform;

namespace {

constexpr size_t kMaxAddressLength = 254; // the longest address mail can carry

QString g_strFeedbackAddress;

// The help text and the success box name the address: only something that can be one replaces
// the team's. A local part of no blank, control character or mail's special characters, one '@',
// and a domain of names of letters, digits and hyphens between dots; so an address followed by
// anything but a comment is none.
bool IsLocalPart(QStringView str)
{
    return !str.isEmpty() && std::none_of(str.begin(), str.end(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || QStringView(u"\"(),:;<>@[\\]").contains(c);
    });
}

bool IsDomain(QStringView str)
{
    const QList<QStringView> labels = str.split(u'.');
    return std::all_of(labels.begin(), labels.end(), [](QStringView label) {
        return !label.isEmpty() && std::all_of(label.begin(), label.end(), [](QChar c) {
            return c.isLetterOrNumber() || c == u'-';
        });
    });
}

bool IsUsableAddress(const std::string& strAddress)
{
    if (strAddress.empty() || strAddress.size() > kMaxAddressLength || !IsValidUtf8(strAddress))
        return false;
    const QString str = QString::fromStdString(strAddress);
    const qsizetype nAt = str.lastIndexOf(u'@');
    return nAt > 0 && IsLocalPart(QStringView(str).left(nAt)) && IsDomain(QStringView(str).mid(nAt + 1));
}

// Read only: the program never writes its settings.
QString ReadFeedbackAddress()
{
    const QString strDefault = QStringLiteral("feedback@zeltafinder-team.de");
    std::string strFolder;
    if (!SHGetFolderPathA(CSIDL_APPDATA, strFolder))
        return strDefault;
    const std::optional<std::string> address
        = GetPrivateProfileStringA("feedback", "address", strFolder + "/Zeltafinder/Zeltafinder.conf");
    return address && IsUsableAddress(*address) ? QString::fromStdString(*address) : strDefault;
}

void RegisterStrings(CResourceRegistry& registry)
{
    registry.AddString(AFX_IDS_APP_TITLE, QStringLiteral("Zeltafinder"));
    registry.AddString(IDR_MAINFRAME, QStringLiteral("Zeltafinder"));
    registry.AddString(IDS_MEDIA_INIT_FAILED, QStringLiteral("Die Medienwiedergabe konnte nicht initialisiert werden."));
    registry.AddString(IDS_REPORT_FORMAT,
                       QStringLiteral("###### BEGIN ZELTA-Dataset ######\r\n"
                                      "Datum:\t%s\r\n"
                                      "Uhrzeit:\t%s\r\n"
                                      "Verstärkung:\t%s\r\n"
                                      "Phase:\t%s\r\n"
                                      "Kanäle:\t%s\r\n"
                                      "EVU:\t%s\r\n"
                                      "Qualität:\t%s\r\n"
                                      "###### END ZELTA-Dataset ######\r\n"));
    registry.AddString(AFX_IDP_PARSE_INT, QStringLiteral("Please enter an integer."));
}

void RegisterDialogs(CResourceRegistry& registry)
{
    registry.AddDialog(SettingsTemplate());
    registry.AddDialog(ScanTemplate());
    registry.AddDialog(PlayTemplate());
    registry.AddDialog(FeedbackTemplate());
}

// The frame cannot be created without a menu, though it is never shown.
void RegisterMenu(CResourceRegistry& registry)
{
    registry.AddMenu(IDR_MAINFRAME, {
        {QStringLiteral("&Datei"), 0, {{QStringLiteral("&Beenden"), ID_APP_EXIT, {}}}},
        {QStringLiteral("&Hilfe"), 0, {{QStringLiteral("&Info über Zeltafinder..."), ID_APP_ABOUT, {}}}},
    });
}

// The class library's standard edit and pane keys.
void RegisterAccelerators(CResourceRegistry& registry)
{
    registry.AddAccelerators(IDR_MAINFRAME, {
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EDIT_CUT},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), ID_EDIT_CUT},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), ID_EDIT_UNDO},
        {QKeySequence(Qt::Key_F6), ID_NEXT_PANE},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), ID_PREV_PANE},
    });
}

} // namespace

QString FeedbackAddress()
{
    return g_strFeedbackAddress;
}

void RegisterResources()
{
    InitResourceFile();
    g_strFeedbackAddress = ReadFeedbackAddress();
    CResourceRegistry& registry = CResourceRegistry::Instance();
    RegisterStrings(registry);
    RegisterDialogs(registry);
    RegisterMenu(registry);
    RegisterAccelerators(registry);
    registry.AddIcon(IDR_MAINFRAME, QStringLiteral(":/res/icons/zeltafinder.png"));
}

} // namespace res
