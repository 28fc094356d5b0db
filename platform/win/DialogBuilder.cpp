#include "platform/win/DialogBuilder.h"

#include "platform/win/TrackbarControl.h"
#include "platform/win/UpDownControl.h"
#include "platform/win/Wnd.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace platform {

namespace {

int MulDiv(int nValue, int nNumerator, int nDenominator)
{
    return static_cast<int>((static_cast<long long>(nValue) * nNumerator + nDenominator / 2) / nDenominator);
}

bool Has(UINT style, UINT flag)
{
    return (style & flag) != 0;
}

QWidget* CreateStatic(const DialogControl& ctl, QWidget* pDialog)
{
    auto* pLabel = new QLabel(ctl.strText, pDialog);
    Qt::Alignment align = Qt::AlignLeft;
    if (Has(ctl.style, SS_CENTER))
        align = Qt::AlignHCenter;
    else if (Has(ctl.style, SS_RIGHT))
        align = Qt::AlignRight;
    pLabel->setAlignment(align | Qt::AlignTop);
    pLabel->setWordWrap(!Has(ctl.style, SS_LEFTNOWORDWRAP));
    pLabel->setTextFormat(Qt::PlainText);
    if (Has(ctl.style, SS_SUNKEN)) {
        pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pLabel->setLineWidth(1);
    }
    return pLabel;
}

QWidget* CreateEdit(const DialogControl& ctl, QWidget* pDialog)
{
    auto* pEdit = new QLineEdit(ctl.strText, pDialog);
    if (Has(ctl.style, ES_NUMBER))
        pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pEdit));
    if (Has(ctl.style, ES_RIGHT))
        pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pEdit->setReadOnly(Has(ctl.style, ES_READONLY));
    pEdit->setFrame(Has(ctl.style, WS_BORDER));
    return pEdit;
}

QWidget* CreateTrackbar(const DialogControl& ctl, QWidget* pDialog)
{
    auto* pSlider = new CTrackbarControl(pDialog);
    if (Has(ctl.style, TBS_AUTOTICKS))
        pSlider->setTickPosition(Has(ctl.style, TBS_TOP) ? QSlider::TicksAbove : QSlider::TicksBelow);
    return pSlider;
}

QWidget* CreateMediaPlayer(QWidget* pDialog)
{
    // Stands in for the player until the play page brings its control.
    auto* pPlaceholder = new QWidget(pDialog);
    pPlaceholder->setAutoFillBackground(true);
    pPlaceholder->setBackgroundRole(QPalette::Shadow);
    return pPlaceholder;
}

QString WithoutMnemonic(QString strText)
{
    return strText.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

bool TakesLabel(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::ComboBox || kind == ControlKind::UpDown
        || kind == ControlKind::Trackbar;
}

} // namespace

CDialogBuilder::CDialogBuilder(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int nLettersWidth = metrics.horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    m_baseUnits = QSize((nLettersWidth / 26 + 1) / 2, metrics.height());
}

QRect CDialogBuilder::MapDialogRect(int x, int y, int cx, int cy) const
{
    const int hbase = m_baseUnits.width();
    const int vbase = m_baseUnits.height();
    return QRect(MulDiv(x, hbase, 4), MulDiv(y, vbase, 8), MulDiv(cx, hbase, 4), MulDiv(cy, vbase, 8));
}

QSize CDialogBuilder::DialogSize(const DialogTemplate& dlg) const
{
    return MapDialogRect(0, 0, dlg.cx, dlg.cy).size();
}

void CDialogBuilder::Build(const DialogTemplate& dlg, QWidget* pDialog) const
{
    std::vector<QWidget*> widgets;
    widgets.reserve(dlg.controls.size());
    for (const DialogControl& ctl : dlg.controls) {
        QWidget* pControl = CreateControl(ctl, pDialog);
        if (ctl.nID > 0)
            SetDlgCtrlID(pControl, ctl.nID);
        pControl->setEnabled(!Has(ctl.style, WS_DISABLED));
        if (!Has(ctl.style, WS_TABSTOP))
            pControl->setFocusPolicy(static_cast<Qt::FocusPolicy>(pControl->focusPolicy() & ~Qt::TabFocus));
        pControl->setGeometry(ControlRect(ctl, pControl));
        widgets.push_back(pControl);
    }
    NameForScreenReaders(dlg, widgets);
}

QWidget* CDialogBuilder::CreateControl(const DialogControl& ctl, QWidget* pDialog) const
{
    switch (ctl.kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(ctl.strText, pDialog);
    case ControlKind::Static:
        return CreateStatic(ctl, pDialog);
    case ControlKind::Edit:
        return CreateEdit(ctl, pDialog);
    case ControlKind::ComboBox:
        return new QComboBox(pDialog); // a list the user cannot type into, kept in insertion order
    case ControlKind::UpDown:
        return new CUpDownControl(Has(ctl.style, UDS_SETBUDDYINT), Has(ctl.style, UDS_ARROWKEYS), pDialog);
    case ControlKind::PushButton:
        return new QPushButton(ctl.strText, pDialog);
    case ControlKind::Trackbar:
        return CreateTrackbar(ctl, pDialog);
    case ControlKind::MediaPlayer:
        return CreateMediaPlayer(pDialog);
    }
    return new QWidget(pDialog);
}

QRect CDialogBuilder::ControlRect(const DialogControl& ctl, const QWidget* pControl) const
{
    QRect rect = MapDialogRect(ctl.x, ctl.y, ctl.cx, ctl.cy);
    // A drop-down list's height includes its opened list; the closed field is as high as the style makes it.
    if (ctl.kind == ControlKind::ComboBox)
        rect.setHeight(pControl->sizeHint().height());
    // A text drawn in a wider font than the template was made for grows rather than lose its end:
    // a one-line label to the right, a wrapping text downwards.
    if (ctl.kind == ControlKind::Static && !ctl.strText.isEmpty()) {
        const QFontMetrics metrics(pControl->font());
        if (rect.height() < 2 * metrics.height())
            rect.setWidth(std::max(rect.width(), metrics.horizontalAdvance(ctl.strText)));
        else if (pControl->hasHeightForWidth())
            rect.setHeight(std::max(rect.height(), pControl->heightForWidth(rect.width())));
    }
    return rect;
}

void CDialogBuilder::NameForScreenReaders(const DialogTemplate& dlg, const std::vector<QWidget*>& widgets)
{
    for (size_t i = 0; i < widgets.size(); ++i) {
        const DialogControl& ctl = dlg.controls[i];
        QString strName = ctl.strAccessibleName.isEmpty() ? WithoutMnemonic(ctl.strText) : ctl.strAccessibleName;
        if (strName.isEmpty() && TakesLabel(ctl.kind)) {
            if (const std::optional<size_t> nLabel = LabelOf(dlg, i)) {
                strName = WithoutMnemonic(dlg.controls[*nLabel].strText);
                if (auto* pLabel = qobject_cast<QLabel*>(widgets[*nLabel]); pLabel && ctl.kind != ControlKind::Trackbar)
                    pLabel->setBuddy(widgets[i]);
            }
        }
        widgets[i]->setAccessibleName(strName);
    }
}

std::optional<size_t> CDialogBuilder::LabelOf(const DialogTemplate& dlg, size_t nControl)
{
    // A static text right before a field is its label; a slider's caption stands right below it;
    // the arrows beside an edit share the edit's label.
    const std::vector<DialogControl>& controls = dlg.controls;
    size_t nLabel = nControl + 1;
    if (controls[nControl].kind != ControlKind::Trackbar) {
        const bool bBesideEdit = controls[nControl].kind == ControlKind::UpDown && nControl > 0
            && controls[nControl - 1].kind == ControlKind::Edit;
        const size_t nBack = bBesideEdit ? 2 : 1;
        if (nControl < nBack)
            return std::nullopt;
        nLabel = nControl - nBack;
    }
    if (nLabel >= controls.size() || controls[nLabel].kind != ControlKind::Static)
        return std::nullopt;
    return nLabel;
}

} // namespace platform
