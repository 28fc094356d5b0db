#include "platform/win/DialogBuilder.h"

#include "platform/win/AccessibleFactory.h"
#include "platform/win/ContrastStyle.h"
#include "platform/win/ControlLooks.h"
#include "platform/win/ControlWidget.h"
#include "platform/win/DialogInit.h"
#include "platform/win/SingleLineEdit.h"
#include "platform/win/Wnd.h"

#include <QFontMetrics>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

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

ControlWidget<ControlKind::Static>::Type* CreateStatic(const DialogControl& ctl, QWidget* pDialog)
{
    auto* pLabel = new ControlWidget<ControlKind::Static>::Type(ctl.strText, pDialog);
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

ControlWidget<ControlKind::Edit>::Type* CreateEdit(const DialogControl& ctl, QWidget* pDialog)
{
    auto* pEdit = new CSingleLineEdit(Has(ctl.style, ES_NUMBER), pDialog);
    // Before anything that may make a screen reader's interface for it, which is chosen once.
    pEdit->setReadOnly(Has(ctl.style, ES_READONLY));
    if (pEdit->isReadOnly())
        KeepReadOnlyLook(pEdit);
    pEdit->setText(ctl.strText);
    if (Has(ctl.style, ES_RIGHT))
        pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pEdit->setFrame(Has(ctl.style, WS_BORDER));
    CContrastStyle::Apply(pEdit);
    return pEdit;
}

ControlWidget<ControlKind::Trackbar>::Type* CreateTrackbar(const DialogControl& ctl, QWidget* pDialog)
{
    auto* pSlider = new ControlWidget<ControlKind::Trackbar>::Type(pDialog);
    if (Has(ctl.style, TBS_AUTOTICKS))
        pSlider->setTickPosition(Has(ctl.style, TBS_TOP) ? QSlider::TicksAbove : QSlider::TicksBelow);
    CContrastStyle::Apply(pSlider);
    return pSlider;
}

std::map<ControlKind, CDialogBuilder::ControlFactory>& ControlFactories()
{
    static std::map<ControlKind, CDialogBuilder::ControlFactory> factories;
    return factories;
}

QWidget* CreateEmbedded(const DialogTemplate& dlg, const DialogControl& ctl, QWidget* pDialog)
{
    const auto it = ControlFactories().find(ctl.kind);
    if (it != ControlFactories().end()) {
        if (QWidget* pControl = it->second(FindControlState(dlg.initData, ctl.nID).value_or(QByteArray()), pDialog))
            return pControl;
    }
    // Stands in for the control where its library has not registered it, or could not make it.
    auto* pPlaceholder = new QWidget(pDialog);
    pPlaceholder->setAutoFillBackground(true);
    pPlaceholder->setBackgroundRole(QPalette::Shadow);
    return pPlaceholder;
}

// The size a label needs to show its whole text in one line.
QSize OneLineSize(QLabel& label)
{
    const bool bWordWrap = label.wordWrap();
    label.setWordWrap(false);
    QSize size = label.sizeHint();
    label.setWordWrap(bWordWrap);
    // The wrapping layout may round a line a pixel higher than the single line.
    if (bWordWrap)
        size.setHeight(std::max(size.height(), label.heightForWidth(size.width())));
    return size;
}

// The control's own extent along one axis of a layout, and where it stands across it.
struct Span {
    int nLo, nHi;           // before any control moved, grown controls at their old size
    int nGrown;             // its extent once its text is in
    int nCrossLo, nCrossHi; // across the axis, as the controls stand now
};

bool Overlap(int nLo1, int nHi1, int nLo2, int nHi2)
{
    return nLo1 < nHi2 && nLo2 < nHi1;
}

// Moves the controls along one axis so that none runs into a control before it that it stood clear
// of: a control moves only as far as it must, keeping at most nGap to the one it follows, and one
// that overlapped another keeps its place relative to it. A group box grows with its contents. With
// bKeepLines, controls that start at the same place move together, so that a column of fields stays
// one when a single label beside it grows. Returns the new start and end of each control.
std::vector<std::pair<int, int>> Push(const std::vector<Span>& spans, const std::vector<std::vector<size_t>>& contents,
                                      int nGap, bool bKeepLines)
{
    const size_t n = spans.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&spans](size_t a, size_t b) { return spans[a].nLo < spans[b].nLo; });

    std::vector<int> shift(n, 0);
    std::vector<bool> placed(n, false);
    const auto isContent = [&contents](size_t nGroup, size_t i) {
        return std::find(contents[nGroup].begin(), contents[nGroup].end(), i) != contents[nGroup].end();
    };
    // A group box keeps its margin beyond the content that reached furthest.
    std::vector<int> margin(n, 0);
    for (size_t i = 0; i < n; ++i) {
        for (size_t c : contents[i])
            margin[i] = std::max(margin[i], spans[c].nHi);
        margin[i] = spans[i].nHi - margin[i];
    }
    const auto newHi = [&](size_t i) {
        int nHi = spans[i].nLo + shift[i] + spans[i].nGrown;
        for (size_t c : contents[i]) {
            if (placed[c])
                nHi = std::max(nHi, spans[c].nLo + shift[c] + spans[c].nGrown + margin[i]);
        }
        return nHi;
    };
    const auto required = [&](size_t i, size_t nPlaced) {
        int nShift = 0;
        for (size_t nBefore = 0; nBefore < nPlaced; ++nBefore) {
            const size_t j = order[nBefore];
            if (isContent(j, i) || !Overlap(spans[i].nCrossLo, spans[i].nCrossHi, spans[j].nCrossLo, spans[j].nCrossHi))
                continue;
            const int nRequired = spans[j].nHi <= spans[i].nLo
                ? newHi(j) + std::min(spans[i].nLo - spans[j].nHi, nGap) - spans[i].nLo
                : newHi(j) - spans[j].nHi;
            nShift = std::max(nShift, nRequired);
        }
        return nShift;
    };
    for (size_t nAt = 0; nAt < n;) {
        size_t nEnd = nAt + 1;
        while (bKeepLines && nEnd < n && spans[order[nEnd]].nLo == spans[order[nAt]].nLo)
            ++nEnd;
        int nShift = 0;
        for (size_t k = nAt; k < nEnd; ++k)
            nShift = std::max(nShift, required(order[k], nAt));
        for (size_t k = nAt; k < nEnd; ++k) {
            shift[order[k]] = nShift;
            placed[order[k]] = true;
        }
        nAt = nEnd;
    }
    std::vector<std::pair<int, int>> result(n);
    for (size_t i = 0; i < n; ++i)
        result[i] = {spans[i].nLo + shift[i], newHi(i)};
    return result;
}

// The controls inside each group box, in their template positions.
std::vector<std::vector<size_t>> GroupContents(const DialogTemplate& dlg, const std::vector<QRect>& rects)
{
    std::vector<std::vector<size_t>> contents(rects.size());
    for (size_t g = 0; g < rects.size(); ++g) {
        if (dlg.controls[g].kind != ControlKind::GroupBox)
            continue;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (i != g && rects[g].contains(rects[i]))
                contents[g].push_back(i);
        }
    }
    return contents;
}

// The label a control without a text of its own is named by: the static text right before it.
const DialogControl* LabelBefore(const DialogTemplate& dlg, size_t nControl)
{
    if (nControl == 0 || dlg.controls[nControl - 1].kind != ControlKind::Static)
        return nullptr;
    return &dlg.controls[nControl - 1];
}

} // namespace

void CDialogBuilder::RegisterControlFactory(ControlKind kind, ControlFactory factory)
{
    if (factory)
        ControlFactories()[kind] = std::move(factory);
    else
        ControlFactories().erase(kind);
}

CDialogBuilder::CDialogBuilder(const QFont& font)
    : m_font(font)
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
    return LayOut(dlg).size;
}

QSize CDialogBuilder::Build(const DialogTemplate& dlg, QWidget* pDialog) const
{
    const Layout layout = LayOut(dlg);
    std::vector<QWidget*> widgets;
    widgets.reserve(dlg.controls.size());
    for (size_t i = 0; i < dlg.controls.size(); ++i) {
        const DialogControl& ctl = dlg.controls[i];
        QWidget* pControl = CreateControl(dlg, ctl, pDialog);
        if (ctl.nID > 0)
            SetDlgCtrlID(pControl, ctl.nID);
        pControl->setEnabled(!Has(ctl.style, WS_DISABLED));
        if (!Has(ctl.style, WS_TABSTOP))
            pControl->setFocusPolicy(static_cast<Qt::FocusPolicy>(pControl->focusPolicy() & ~Qt::TabFocus));
        pControl->setGeometry(layout.rects[i]);
        widgets.push_back(pControl);
    }
    NameForScreenReaders(dlg, widgets);
    return layout.size;
}

CDialogBuilder::Layout CDialogBuilder::LayOut(const DialogTemplate& dlg) const
{
    // The template's places; a text that does not fit grows, and what stands after it on its row or
    // below it moves along, first across, then down, so that no control ever covers another.
    const size_t n = dlg.controls.size();
    std::vector<QRect> grown = MeasuredRects(dlg);
    std::vector<QRect> rects = grown;
    for (size_t i = 0; i < n; ++i) {
        const DialogControl& ctl = dlg.controls[i];
        if (ctl.kind == ControlKind::Static)
            rects[i] = MapDialogRect(ctl.x, ctl.y, ctl.cx, ctl.cy);
        // Arrows placed a unit into the edit before them would cover its border: they start where it ends.
        if (ctl.kind == ControlKind::UpDown && i > 0 && dlg.controls[i - 1].kind == ControlKind::Edit
            && rects[i].intersects(rects[i - 1])) {
            rects[i].moveLeft(rects[i - 1].left() + rects[i - 1].width());
            grown[i] = rects[i];
        }
    }
    const std::vector<std::vector<size_t>> contents = GroupContents(dlg, rects);
    const QRect gap = MapDialogRect(2, 2, 0, 0);

    std::vector<Span> across(n);
    for (size_t i = 0; i < n; ++i) {
        const QRect& rc = rects[i];
        across[i] = {rc.left(), rc.left() + rc.width(), grown[i].width(), rc.top(), rc.top() + rc.height()};
    }
    const std::vector<std::pair<int, int>> xs = Push(across, contents, gap.x(), true);
    std::vector<Span> down(n);
    for (size_t i = 0; i < n; ++i) {
        const QRect& rc = rects[i];
        down[i] = {rc.top(), rc.top() + rc.height(), grown[i].height(), xs[i].first, xs[i].second};
    }
    const std::vector<std::pair<int, int>> ys = Push(down, contents, gap.y(), false);

    Layout layout{{}, MapDialogRect(0, 0, dlg.cx, dlg.cy).size()};
    QPoint ptEnd, ptOldEnd;
    for (size_t i = 0; i < n; ++i) {
        layout.rects.emplace_back(xs[i].first, ys[i].first, xs[i].second - xs[i].first, ys[i].second - ys[i].first);
        ptEnd = QPoint(std::max(ptEnd.x(), xs[i].second), std::max(ptEnd.y(), ys[i].second));
        ptOldEnd = QPoint(std::max(ptOldEnd.x(), rects[i].left() + rects[i].width()),
                          std::max(ptOldEnd.y(), rects[i].top() + rects[i].height()));
    }
    // The dialog keeps its margin around controls that moved out.
    const QPoint ptMargin = QPoint(layout.size.width(), layout.size.height()) - ptOldEnd;
    layout.size = layout.size.expandedTo(QSize(ptEnd.x() + ptMargin.x(), ptEnd.y() + ptMargin.y()));
    return layout;
}

std::vector<QRect> CDialogBuilder::MeasuredRects(const DialogTemplate& dlg) const
{
    // Measured on controls like the ones the dialog gets, in its font, never shown.
    QWidget probe;
    probe.setFont(m_font);
    std::vector<QRect> rects;
    rects.reserve(dlg.controls.size());
    for (const DialogControl& ctl : dlg.controls) {
        QRect rect = MapDialogRect(ctl.x, ctl.y, ctl.cx, ctl.cy);
        // A drop-down list's height includes its opened list; the closed field is as high as the style makes it.
        if (ctl.kind == ControlKind::ComboBox)
            rect.setHeight(ControlWidget<ControlKind::ComboBox>::Type(&probe).sizeHint().height());
        // A text drawn in a wider font than the template was made for grows rather than lose its end:
        // a one-line label to the right, a wrapping text downwards.
        if (ctl.kind == ControlKind::Static && !ctl.strText.isEmpty()) {
            const std::unique_ptr<QLabel> pLabel(CreateStatic(ctl, &probe));
            if (rect.height() < 2 * QFontMetrics(m_font).height())
                rect.setSize(rect.size().expandedTo(OneLineSize(*pLabel)));
            else
                rect.setHeight(std::max(rect.height(), pLabel->heightForWidth(rect.width())));
        }
        rects.push_back(rect);
    }
    return rects;
}

QWidget* CDialogBuilder::CreateControl(const DialogTemplate& dlg, const DialogControl& ctl, QWidget* pDialog) const
{
    switch (ctl.kind) {
    case ControlKind::GroupBox:
        return new ControlWidget<ControlKind::GroupBox>::Type(ctl.strText, pDialog);
    case ControlKind::Static:
        return CreateStatic(ctl, pDialog);
    case ControlKind::Edit:
        return CreateEdit(ctl, pDialog);
    case ControlKind::ComboBox: {
        auto* pCombo = new ControlWidget<ControlKind::ComboBox>::Type(pDialog); // a list the user cannot type into, kept in insertion order
        CAccessibleFactory::TellChoices(pCombo);
        return pCombo;
    }
    case ControlKind::UpDown:
        return new ControlWidget<ControlKind::UpDown>::Type(Has(ctl.style, UDS_SETBUDDYINT), Has(ctl.style, UDS_ARROWKEYS),
                                                            pDialog);
    case ControlKind::PushButton:
        return new ControlWidget<ControlKind::PushButton>::Type(ctl.strText, pDialog);
    case ControlKind::Trackbar:
        return CreateTrackbar(ctl, pDialog);
    case ControlKind::MediaPlayer:
        return CreateEmbedded(dlg, ctl, pDialog);
    }
    return new QWidget(pDialog);
}

bool ConnectNotification(QWidget* pControl, ControlNotification code, QObject* pContext, NotificationHandler handler)
{
    const auto noArgs = [handler] { handler(0, 0); };
    switch (code) {
    case ControlNotification::Clicked:
        if (auto* pButton = ControlOf<ControlKind::PushButton>(pControl))
            return QObject::connect(pButton, &QPushButton::clicked, pContext, noArgs);
        return false;
    case ControlNotification::Changed:
        if (auto* pEdit = ControlOf<ControlKind::Edit>(pControl))
            return QObject::connect(pEdit, &QLineEdit::textChanged, pContext, noArgs);
        return false;
    case ControlNotification::SelChange:
        if (auto* pCombo = ControlOf<ControlKind::ComboBox>(pControl))
            return QObject::connect(pCombo, &QComboBox::activated, pContext, noArgs);
        return false;
    case ControlNotification::HScroll:
        if (auto* pTrackbar = ControlOf<ControlKind::Trackbar>(pControl))
            return QObject::connect(pTrackbar, &CTrackbarControl::HScroll, pContext,
                                    [handler](UINT nSBCode, UINT nPos, QWidget*) { handler(nSBCode, nPos); });
        return false;
    }
    return false;
}

void CDialogBuilder::NameForScreenReaders(const DialogTemplate& dlg, const std::vector<QWidget*>& widgets)
{
    // One rule for every control: the name the template gives, else its own text, else the text of
    // the label right before it. The template names a control wherever its order would mislead.
    for (size_t i = 0; i < widgets.size(); ++i) {
        const DialogControl& ctl = dlg.controls[i];
        QString strName = ctl.strAccessibleName.isEmpty() ? SpokenText(ctl.strText) : ctl.strAccessibleName;
        if (strName.isEmpty()) {
            if (const DialogControl* pLabel = LabelBefore(dlg, i)) {
                strName = SpokenText(pLabel->strText);
                if (auto* pLabelWidget = qobject_cast<QLabel*>(widgets[i - 1]))
                    pLabelWidget->setBuddy(widgets[i]);
            }
        }
        widgets[i]->setAccessibleName(strName);
    }
}

} // namespace platform
