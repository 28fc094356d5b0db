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
// the team's, and nothing a user may have meant as one is replaced by it. One '@' between a local
// part and a domain, neither empty, no blank or control character anywhere; and no more than the
// address: nothing after it (a list, or a comment without its blank), no angle brackets or quote
// around it. A quoted local part, a domain literal or a domain that is no host name is the user's.
bool IsUsableAddress(const std::string& strAddress)
{
    if (strAddress.empty() || strAddress.size() > kMaxAddressLength || !IsValidUtf8(strAddress))
        return false;
    const QString str = QString::fromStdString(strAddress);
    const qsizetype nAt = str.indexOf(u'@');
    if (nAt <= 0 || nAt == str.size() - 1 || str.indexOf(u'@', nAt + 1) >= 0)
        return false;
    if (std::any_of(str.begin(), str.end(), [](QChar c) {
            return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        }))
        return false;
    const QStringView strLocal = QStringView(str).left(nAt);
    const QStringView strDomain = QStringView(str).mid(nAt + 1);
    const bool bQuoteAround = strLocal.startsWith(u'"') && (strLocal.size() < 2 || !strLocal.endsWith(u'"'));
    return !str.startsWith(u'<') && !bQuoteAround
        && std::none_of(strDomain.begin(), strDomain.end(), [](QChar c) { return QStringView(u";#,<>\"").contains(c); });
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
