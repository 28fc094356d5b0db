/*
 * Builds the scan page: a sunken area for the signal with the channel count beside it, two sliders
 * and a help box. The template gives the sliders only their place, style and spoken name; it holds
 * no range or position for them.
 */
#include "res/Templates.h"
#include "res/resource.h"

namespace res {

using namespace platform;

DialogTemplate ScanTemplate()
{
    // Shared by both sliders; the ticks go on top because the caption stands below.
    constexpr UINT kSlider = TBS_AUTOTICKS | TBS_TOP | WS_TABSTOP;
    // The signal area, sliders and captions share x 7 and width 202, so they line up. The count's
    // right-aligned text ends at 223 + 90 = 313, the right edge of the help box (7 + 306).
    return PageTemplate(IDD_SCAN, QStringLiteral("Scannen"), {
        // Becomes the strip chart.
        {ControlKind::Static, IDC_SCANNER, {}, 7, 7, 202, 97, SS_SUNKEN | SS_LEFTNOWORDWRAP,
         QStringLiteral("Empfangssignal")},
        {ControlKind::Static, IDC_CHANNELS_FOUND, "0 Kanäle gefunden", 223, 96, 90, 8, SS_RIGHT},
        // Each slider's caption stands below it, so a screen reader gets the caption as its name.
        {ControlKind::Trackbar, IDC_GAIN, {}, 7, 108, 202, 21, kSlider, QStringLiteral("Verstärkungsfaktor")},
        {ControlKind::Static, IDC_STATIC, "Verstärkungsfaktor", 7, 131, 202, 8, SS_CENTER},
        {ControlKind::Trackbar, IDC_PHASE, {}, 7, 146, 202, 21, kSlider, QStringLiteral("Phasenlage")},
        {ControlKind::Static, IDC_STATIC, "Phasenlage", 7, 168, 202, 8, SS_CENTER},
        {ControlKind::GroupBox, IDC_STATIC, "Hilfe", 7, 182, 306, 64},
        {ControlKind::Static, IDC_STATIC, "Das Programm versucht nun, ZELTA-Streams zu finden.", 13, 195, 292, 11},
        {ControlKind::Static, IDC_STATIC,
         "Dazu müssen Sie mit den beiden Regern versuchen, das Empfangssignal möglichst optimal auszusteuern. "
         "Die Messwerte sollen den dunkelgrünen Bereich möglichst komplett ausfüllen, dürfen aber auf keinen Fall "
         "in den roten Bereich übersteuern.",
         13, 208, 292, 26},
    });
}

} // namespace res
