#include "platform/win/QtMessageBoxService.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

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

// Qt keeps a box within the screen's width by wrapping, but not within its height. Whether the
// wrapped text takes more than half the screen's height, counted at a narrower width than Qt
// wraps at, so that a text close to the limit errs towards scrolling.
bool IsTallerThanHalfTheScreen(const QMessageBox& box, const QString& strText, const QRect& rcScreen)
{
    const QFontMetrics metrics(box.font());
    const int nWrapWidth = std::max(1, std::min(rcScreen.width() / 2, 500));
    const qsizetype nMaxLines = rcScreen.height() / 2 / std::max(1, metrics.lineSpacing());
    qsizetype nLines = 0;
    for (const QStringView line : QStringView(strText).split(u'\n')) {
        nLines += 1 + metrics.horizontalAdvance(line.toString()) / nWrapWidth;
        if (nLines > nMaxLines)
            return true;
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

} // namespace

int CQtMessageBoxService::Show(QWidget* pOwner, const QString& strCaption, const QString& strText, UINT nType)
{
    // A box owned by a window that is not on the screen (yet) stands centred on its own.
    QWidget* pParent = pOwner && pOwner->isVisible() ? pOwner : nullptr;
    QMessageBox box(IconFor(nType), strCaption, strText, QMessageBox::Ok, pParent);
    const QRect rcScreen = box.screen()->availableGeometry();
    if (IsTallerThanHalfTheScreen(box, strText, rcScreen))
        ScrollText(box, strText, rcScreen);
    box.exec();
    return IDOK;
}

} // namespace platform
