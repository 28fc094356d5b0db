#include "platform/win/QtMessageBoxService.h"

#include <QFontMetrics>
#include <QLabel>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

constexpr int kTitleButtons = 3; // a title bar's usual buttons beside its caption

QMessageBox::Icon IconFor(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default: // a plain OK box gets the exclamation icon
        return QMessageBox::Warning;
    }
}

// Qt wraps a box's text to keep the box within the screen's width, but it breaks a long word only
// at the full width of a small screen, frame not counted, and it never limits the height. True when
// a word takes more than the width the check wraps at, or the wrapped text more than half the
// screen's height; the width is narrower than Qt's, so that a text close to a limit errs towards
// scrolling.
bool NeedsScrolling(const QMessageBox& box, const QString& strText, const QRect& rcScreen)
{
    const QFontMetrics metrics(box.font());
    const int nWrapWidth = std::max(1, std::min(rcScreen.width() / 2, 500));
    const qsizetype nMaxLines = rcScreen.height() / 2 / std::max(1, metrics.lineSpacing());
    qsizetype nLines = 0;
    for (const QStringView line : QStringView(strText).split(u'\n')) {
        nLines += 1 + metrics.horizontalAdvance(line.toString()) / nWrapWidth;
        if (nLines > nMaxLines)
            return true;
        qsizetype nWordStart = 0;
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && !line[i].isSpace())
                continue;
            if (metrics.horizontalAdvance(line.mid(nWordStart, i - nWordStart).toString()) > nWrapWidth)
                return true;
            nWordStart = i + 1;
        }
    }
    return false;
}

// Puts the text into a scrolling view of its own in place of the box's label.
void ScrollText(QMessageBox& box, const QString& strText, const QRect& rcScreen)
{
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const QLabel* pLabel) { return pLabel->text() == strText; });
    if (label == labels.end())
        return;
    auto* pView = new QPlainTextEdit(&box);
    pView->setReadOnly(true);
    pView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pView->setPlainText(strText);
    pView->setFixedSize(std::min(rcScreen.width() * 2 / 5, 600), rcScreen.height() / 2);
    delete box.layout()->replaceWidget(*label, pView);
    (*label)->hide();
}

// A short text makes a narrow box, whose title bar then cuts the caption: the box is kept as wide as the
// caption in a bold title font, with room for the title bar's buttons.
void KeepCaptionWhole(QMessageBox& box, const QString& strCaption)
{
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int nWidth = metrics.horizontalAdvance(strCaption) + kTitleButtons * 2 * metrics.height();
    if (auto* pGrid = qobject_cast<QGridLayout*>(box.layout()))
        pGrid->addItem(new QSpacerItem(nWidth, 0), pGrid->rowCount(), 0, 1, pGrid->columnCount());
}

} // namespace

int CQtMessageBoxService::Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType)
{
    // A box owned by a window that is not on the screen (yet) stands centred on its own.
    QWidget* pParent = pOwner && pOwner->isVisible() ? pOwner : nullptr;
    QMessageBox box(IconFor(nType), strCaption, strText, QMessageBox::Ok, pParent);
    const QRect rcScreen = box.screen()->availableGeometry();
    if (NeedsScrolling(box, strText, rcScreen))
        ScrollText(box, strText, rcScreen);
    KeepCaptionWhole(box, strCaption);
    box.exec();
    return IDOK;
}

} // namespace platform
