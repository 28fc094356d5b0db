/*
 * Keeps a window's class name in a dynamic property of the widget, and walks descendants from a
 * list taken beforehand.
 */
#include "platform/win/WindowClass.h"

#include <QPointer>

namespace platform {

namespace {
constexpr const char* kClassNameProperty = "windowClassName";
} // namespace

void SetClassName(QWidget* hWnd, const char* pszClassName)
{
    hWnd->setProperty(kClassNameProperty, QByteArray(pszClassName));
}

std::string GetClassNameA(const QWidget* hWnd)
{
    if (!hWnd)
        return {};
    const QVariant name = hWnd->property(kClassNameProperty);
    // A name once given counts even when empty; only a widget never given one falls back to its Qt
    // class.
    if (name.isValid())
        return name.toByteArray().toStdString();
    return hWnd->metaObject()->className();
}

void EnumChildWindows(QWidget* hWndParent, WNDENUMPROC lpEnumFunc, void* lParam)
{
    if (!hWndParent)
        return;
    // findChildren lists depth first in creation order; held guarded, since a callback may destroy windows.
    QList<QPointer<QWidget>> descendants;
    for (QWidget* pChild : hWndParent->findChildren<QWidget*>())
        descendants.append(pChild);
    // Windows created by a callback are not in the list and so not visited.
    for (const QPointer<QWidget>& pChild : descendants) {
        if (pChild && !lpEnumFunc(pChild, lParam))
            return;
    }
}

} // namespace platform
