/*
 * The DDX functions look up controls through the exchange object, which remembers the last one
 * prepared. m_bSaveAndValidate sets the direction: DDX_Text either writes the member into the edit
 * or parses the edit's text back into it. When parsing fails, Fail works on the remembered control
 * and leaves by exception, so a control must be prepared before its value is checked.
 */
#include "platform/win/DataExchange.h"

#include "platform/win/ControlWidget.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Wnd.h"

#include <climits>

namespace platform {

namespace {
// The class library reads an edit through a buffer of 64 characters.
constexpr int kMaxIntText = 63;
} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

QWidget* CDataExchange::PrepareCtrl(int nIDC)
{
    m_pLastControl = FindDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    m_bEditLastControl = false;
    return m_pLastControl;
}

QWidget* CDataExchange::PrepareEditCtrl(int nIDC)
{
    PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return m_pLastControl;
}

void CDataExchange::Fail()
{
    if (m_pLastControl) {
        m_pLastControl->setFocus(Qt::OtherFocusReason);
        if (auto* pEdit = ControlOf<ControlKind::Edit>(m_pLastControl); pEdit && m_bEditLastControl)
            pEdit->selectAll();
    }
    throw Failure{};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A wrapper that already has a window or control object is left alone, so running the exchange
    // again does not rebind it.
    if (!rControl.GetSafeHwnd() && !rControl.GetControlUnknown())
        rControl.AttachControl(pDX->PrepareCtrl(nIDC));
}

std::optional<int> ParseDialogInt(const QString& strText)
{
    const QString text = strText.left(kMaxIntText);
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        bNegative = text[i++] == u'-';
    long long value = 0;
    const qsizetype firstDigit = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stops long before value could overflow, yet lets 2147483648 through: with a minus it is
        // INT_MIN, without one the range check below rejects it.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (i == firstDigit)
        return std::nullopt;
    if (bNegative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    auto* pEdit = ControlOf<ControlKind::Edit>(pDX->PrepareEditCtrl(nIDC));
    if (!pEdit)
        return;
    if (!pDX->m_bSaveAndValidate) {
        pEdit->setText(QString::number(value));
        return;
    }
    const std::optional<int> parsed = ParseDialogInt(pEdit->text());
    if (!parsed) {
        AfxMessageBox(AFX_IDP_PARSE_INT);
        // Fail throws, so value keeps its old content and the empty optional is never read.
        pDX->Fail();
    }
    value = *parsed;
}

} // namespace platform
