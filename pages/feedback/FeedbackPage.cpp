/*
 * Shows the scan's results with the current date and time, takes two texts from the user and
 * copies all of it to the clipboard as a report. On activation the page reads the numbers from the
 * scan page and either refuses, sending the user back there, or writes them into its fields. The
 * report is later built from those fields alone, so it carries the values and the time of the last
 * accepted activation. The copy button is enabled from the change handlers once both texts are
 * filled in.
 */
#include "pages/feedback/FeedbackPage.h"

#include "pages/MainDialog.h"
#include "pages/scan/ScanPage.h"
#include "platform/machine/Clipboard.h"
#include "platform/machine/Time.h"
#include "platform/win/DataExchange.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ResourceRegistry.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <ctime>
#include <string>

namespace {

// A printf-style format whose only conversion is "%s": each is replaced by the next text,
// which is inserted as it is and never read as a format itself.
QString FormatStrings(const QString& strFormat, const QStringList& texts)
{
    // The format is scanned once and inserted text is not scanned again, so a "%s" typed by the
    // user survives as typed. A "%s" beyond the end of the list becomes empty, because value()
    // returns a default string there: "%s/%s" with one text "a" gives "a/". Any other percent sign
    // is copied unchanged.
    QString strResult;
    qsizetype nText = 0;
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] == u'%' && i + 1 < strFormat.size() && strFormat[i + 1] == u's') {
            strResult += texts.value(nText++);
            ++i;
        } else {
            strResult += strFormat[i];
        }
    }
    return strResult;
}

// A field that cannot be converted or formatted stays empty.
QString FormatLocalTime(const std::tm* pLocal, const char* pszFormat)
{
    if (!pLocal)
        return {};
    char szBuffer[128];
    // strftime returns 0 if the result does not fit, and the length passed on then makes the text
    // empty, so the buffer's contents are not read.
    const std::size_t nLength = std::strftime(szBuffer, sizeof szBuffer, pszFormat, pLocal);
    return QString::fromLocal8Bit(szBuffer, static_cast<qsizetype>(nLength));
}

void ShowClipboardUnreachable()
{
    platform::AfxMessageBox(QStringLiteral("Zwischenablage nicht erreichbar"), platform::MB_ICONERROR);
}

} // namespace

CFeedbackPage::CFeedbackPage()
    : CPropertyPage(res::IDD_FEEDBACK)
{
}

void CFeedbackPage::DoDataExchange(platform::CDataExchange* pDX)
{
    // Ties the members to the dialog's controls; the other methods reach the controls through
    // these members, so this has to run before them.
    CPropertyPage::DoDataExchange(pDX);
    platform::DDX_Control(pDX, res::IDC_DATE, m_editDate);
    platform::DDX_Control(pDX, res::IDC_TIME, m_editTime);
    platform::DDX_Control(pDX, res::IDC_FEEDBACK_GAIN, m_editGain);
    platform::DDX_Control(pDX, res::IDC_FEEDBACK_PHASE, m_editPhase);
    platform::DDX_Control(pDX, res::IDC_FEEDBACK_CHANNELS, m_editChannels);
    platform::DDX_Control(pDX, res::IDC_UTILITY, m_editUtility);
    platform::DDX_Control(pDX, res::IDC_QUALITY, m_editQuality);
    platform::DDX_Control(pDX, res::IDC_COPY, m_btnCopy);
}

void CFeedbackPage::MessageMap()
{
    ON_BN_CLICKED(res::IDC_COPY, &CFeedbackPage::OnBnClickedCopy);
    ON_EN_CHANGE(res::IDC_UTILITY, &CFeedbackPage::OnEnChangeUtility);
    ON_EN_CHANGE(res::IDC_QUALITY, &CFeedbackPage::OnEnChangeQuality);
}

bool CFeedbackPage::IsWithoutScanAttempt(int nChannels, int nGain, int nPhase)
{
    // 0 and 100 both count as untouched for gain and phase. With no channels, (0, 100, 0) is
    // refused but (0, 101, 100) passes, as one value was moved; with one channel, (1, 100, 100)
    // passes too. Values outside 0 to 50 channels or 0 to 200 for gain and phase are refused
    // whatever the rest.
    const auto untouched = [](int nValue) { return nValue == 0 || nValue == 100; };
    return nChannels < 0 || nChannels > 50 || nGain < 0 || nGain > 200 || nPhase < 0 || nPhase > 200
        || (nChannels == 0 && untouched(nGain) && untouched(nPhase));
}

bool CFeedbackPage::OnSetActive()
{
    CMainDialog* pSheet = CMainDialog::Of(this);
    const CScanPage* pScan = pSheet->GetScanPage();
    const int nChannels = pScan->m_nChannels;
    const int nGain = pScan->m_nGain;
    const int nPhase = pScan->m_nPhase;
    if (IsWithoutScanAttempt(nChannels, nGain, nPhase))
        return pSheet->RefuseActivation(
            QStringLiteral("Danke, aber Rückmeldungen ohne Scan-Versuch können wir nicht auswerten."), kScanPage);
    // Reached only when the activation is not refused; a refusal leaves the fields as they were.
    ShowTime(platform::CTime::GetCurrentTime());
    m_editGain.SetWindowText(QString::number(nGain));
    m_editPhase.SetWindowText(QString::number(nPhase));
    m_editChannels.SetWindowText(QString::number(nChannels));
    return CPropertyPage::OnSetActive();
}

// Date and time come from one reading, so that they belong to the same instant even at midnight.
void CFeedbackPage::ShowTime(const platform::CTime& time)
{
    std::tm local{};
    const std::tm* pLocal = time.GetLocalTm(&local);
    m_editDate.SetWindowText(FormatLocalTime(pLocal, "%Y-%m-%d"));
    m_editTime.SetWindowText(FormatLocalTime(pLocal, "%H:%M:%S"));
}

void CFeedbackPage::OnEnChangeUtility()
{
    // Blanks count as text.
    m_btnCopy.EnableWindow(!m_editUtility.GetWindowText().isEmpty() && !m_editQuality.GetWindowText().isEmpty());
}

void CFeedbackPage::OnEnChangeQuality()
{
    // The button depends on both texts, so both handlers run the same check.
    OnEnChangeUtility();
}

QString CFeedbackPage::FormatReport() const
{
    // The texts are matched to the format by position alone. Their order here must follow the
    // placeholders in the string resource, and a change to one needs the same change in the other.
    return FormatStrings(platform::AfxLoadString(res::IDS_REPORT_FORMAT),
                         {m_editDate.GetWindowText(), m_editTime.GetWindowText(), m_editGain.GetWindowText(),
                          m_editPhase.GetWindowText(), m_editChannels.GetWindowText(),
                          m_editUtility.GetWindowText(), m_editQuality.GetWindowText()});
}

void CFeedbackPage::OnBnClickedCopy()
{
    const QString strReport = FormatReport();
    // The block is prepared before the clipboard is opened, so running out of memory leaves the
    // user's earlier clipboard contents in place.
    std::string strBlock;
    if (!platform::AllocClipboardText(strReport.toStdString(), strBlock)) {
        platform::AfxMessageBox(QStringLiteral("Speicherprobleme"), platform::MB_ICONERROR);
        return;
    }
    if (!platform::OpenClipboard()) {
        ShowClipboardUnreachable();
        return;
    }
    // The clipboard stays open while the failure is shown.
    if (!platform::EmptyClipboard() || !platform::SetClipboardText(std::move(strBlock))) {
        // If emptying fails, the block is not handed over at all, as the second call is skipped.
        // Every path after a successful open has to close the clipboard, this one included.
        ShowClipboardUnreachable();
        platform::CloseClipboard();
        return;
    }
    platform::CloseClipboard();
    // The clipboard is closed first, so it is not held while this box waits for the user. The
    // address is appended after formatting and so is not searched for placeholders.
    platform::AfxMessageBox(FormatStrings(QStringLiteral("Folgender Text wurde kopiert:\n\n%s\nBitte fügen Sie ihn in "
                                                         "eine E-Mail ein und schicken Sie sie an "),
                                          {strReport})
                                + res::FeedbackAddress() + u'.',
                            platform::MB_OK);
}
