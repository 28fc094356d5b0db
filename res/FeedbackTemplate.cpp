/*
 * Builds the feedback page: five read-only fields, two input fields, a copy button and a help box.
 * The mail address is fetched while the template is built, so RegisterResources has to store it
 * before it registers the dialogs; built earlier, the help text would name an empty address.
 */
#include "res/Resources.h"
#include "res/Templates.h"
#include "res/resource.h"

namespace res {

using namespace platform;

DialogTemplate FeedbackTemplate()
{
    constexpr UINT kShown = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // The address is copied into the text, so a template already built keeps the old one if the
    // setting is read again.
    const QString strMailHelp = QStringLiteral("Klicken Sie anschließend auf Kopieren und fügen den Text in eine E-Mail an ")
        + FeedbackAddress()
        + QStringLiteral(" ein. Den Text zwischen den Markierungen bitte nicht ändern!");
    // Rows stand 18 units apart, with each field 2 units above its label: labels at 20, 38 up to
    // 128, fields at 18, 36 up to 126. One more row would put a field at 144 to 158, across the
    // button at 152, so the button would have to move down; the group box ends at 7 + 170 = 177.
    return PageTemplate(IDD_FEEDBACK, QStringLiteral("Feedback"), {
        {ControlKind::GroupBox, IDC_STATIC, "Ihre Rückmeldung", 7, 7, 306, 170},
        {ControlKind::Static, IDC_STATIC, "Datum:", 14, 20, 24, 8, WS_GROUP},
        {ControlKind::Edit, IDC_DATE, {}, 60, 18, 243, 14, kShown},
        {ControlKind::Static, IDC_STATIC, "Uhrzeit:", 14, 38, 26, 8, WS_GROUP},
        {ControlKind::Edit, IDC_TIME, {}, 60, 36, 243, 14, kShown},
        {ControlKind::Static, IDC_STATIC, "Verstärkung:", 14, 56, 42, 8, WS_GROUP},
        {ControlKind::Edit, IDC_FEEDBACK_GAIN, {}, 60, 54, 243, 14, kShown},
        {ControlKind::Static, IDC_STATIC, "Phase:", 14, 74, 23, 8, WS_GROUP},
        {ControlKind::Edit, IDC_FEEDBACK_PHASE, {}, 60, 72, 243, 14, kShown},
        {ControlKind::Static, IDC_STATIC, "Kanäle:", 14, 92, 25, 8, WS_GROUP},
        {ControlKind::Edit, IDC_FEEDBACK_CHANNELS, {}, 60, 90, 243, 14, kShown},
        {ControlKind::Static, IDC_STATIC, "Versorger:", 14, 110, 35, 8, WS_GROUP},
        {ControlKind::Edit, IDC_UTILITY, {}, 60, 108, 243, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {ControlKind::Static, IDC_STATIC, "Qualität:", 14, 128, 29, 8, WS_GROUP},
        {ControlKind::Edit, IDC_QUALITY, {}, 60, 126, 243, 14, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        // Enabled once both input fields hold text.
        {ControlKind::PushButton, IDC_COPY, "&Kopieren", 130, 152, 50, 14, WS_DISABLED | WS_TABSTOP},
        {ControlKind::GroupBox, IDC_STATIC, "Hilfe", 7, 183, 306, 64},
        {ControlKind::Static, IDC_STATIC,
         "Bitte tragen Sie den Namen Ihres zuständigen Energieversiorgungsunternehmens und eine subjektive "
         "Einschätzung der Empfangsqualität (Schulnote von 1 bis 6) in die entsprechenden Felder ein.",
         13, 194, 292, 27, WS_GROUP},
        {ControlKind::Static, IDC_STATIC, strMailHelp, 13, 221, 292, 19, WS_GROUP},
    });
}

} // namespace res
