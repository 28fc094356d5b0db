#pragma once
// The warnings with which the pages refuse to be opened too early, as the user reads them.
#include <QString>

inline const QString kScanWarning = QStringLiteral(
    "Bitte wählen Sie zuerst eine Netzwerkkarte aus und überprüfen Sie, ob sie für den Empfang geeignet ist.");
inline const QString kPlayWarning = QStringLiteral(
    "Bislang konnten noch keine ZELTA-Kanäle erfolgreich empfangen werden. Bitte probieren Sie es weiter und "
    "achten Sie darauf, dass die Messwerte möglichst gleichmäßig und hoch sind, ohne zu übersteuern. Eventuell "
    "ist auch die Kabellänge auf der ersten Seite noch nicht richtig eingegeben.");
inline const QString kFeedbackWarning =
    QStringLiteral("Danke, aber Rückmeldungen ohne Scan-Versuch können wir nicht auswerten.");
