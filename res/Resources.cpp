#include "res/Resources.h"

#include "res/Templates.h"
#include "res/resource.h"

#include "platform/win/ResourceRegistry.h"

#include <QSettings>

// The icon's Qt resource lives in this static library; nothing would pull it in otherwise.
static void InitResourceFile()
{
    Q_INIT_RESOURCE(res);
}

namespace res {

using namespace platform;

namespace {

QString g_strFeedbackAddress;

// Read only: the program never writes its settings.
QString ReadFeedbackAddress()
{
    const QSettings settings(QStringLiteral("Zeltafinder"), QStringLiteral("Zeltafinder"));
    return settings.value(QStringLiteral("feedback/address"), QStringLiteral("feedback@zeltafinder-team.de"))
        .toString();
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
