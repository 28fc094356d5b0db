#include "res/Templates.h"
#include "res/resource.h"

namespace res {

using namespace platform;

DialogTemplate SettingsTemplate()
{
    return PageTemplate(IDD_SETTINGS, QStringLiteral("Einstellungen"), {
        {ControlKind::GroupBox, IDC_STATIC, "Netzwerkkabel", 7, 7, 306, 89},
        {ControlKind::Static, IDC_STATIC, "Netzwerkkarte:", 13, 21, 50, 8, WS_GROUP},
        // The height includes the opened list.
        {ControlKind::ComboBox, IDC_ADAPTER, {}, 66, 19, 240, 63, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {ControlKind::Static, IDC_STATIC, "Kabellänge:", 14, 48, 38, 8, WS_GROUP},
        // The unit stands behind the field, where a screen reader does not look: its name says it.
        {ControlKind::Edit, IDC_CABLE_LENGTH, {}, 67, 46, 40, 14,
         ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, QStringLiteral("Kabellänge in Zentimetern:")},
        // No wrap at the bounds; the page sets the buddy itself. The arrows share their field's name.
        {ControlKind::UpDown, IDC_CABLE_SPIN, {}, 106, 46, 11, 14, UDS_SETBUDDYINT | UDS_ARROWKEYS,
         QStringLiteral("Kabellänge in Zentimetern:")},
        {ControlKind::Static, IDC_STATIC, "cm", 122, 48, 10, 8, WS_GROUP},
        {ControlKind::PushButton, IDC_TEST, "Testen", 134, 74, 50, 14, WS_TABSTOP},
        {ControlKind::GroupBox, IDC_STATIC, "Hilfe", 7, 183, 306, 64},
        {ControlKind::Static, IDC_STATIC,
         "Bitte wählen Sie in der Liste die Netzwerkkarte aus, die Sie für den ZELTA-Empfang vorbereitet haben.",
         13, 194, 292, 20, WS_GROUP},
        {ControlKind::Static, IDC_STATIC,
         "Bei der Eingabe der Länge des verwendeten Netzwerkkabels sollten Sie zu dem gemessenen Wert 3 - 10 "
         "Zentimeter zugeben, um der Verbindung innerhalb des Rechners bis zum Netzwerk-Chip Rechnung zu tragen.",
         13, 214, 292, 26, WS_GROUP},
    });
}

} // namespace res
