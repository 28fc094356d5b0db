#pragma once
// Window class names and the walk over a window's descendants.
#include <QWidget>

#include <string>

namespace platform {

// Gives the window the class name that GetClassNameA reports for it.
void SetClassName(QWidget* hWnd, const char* pszClassName);
// The window's class name: the one given to it, else the name of its widget class; empty for no window.
std::string GetClassNameA(const QWidget* hWnd);

// Called for each descendant; false ends the walk.
using WNDENUMPROC = bool (*)(QWidget* hWnd, void* lParam);
// Visits every descendant of hWndParent, depth first (a child, then its children), in creation order.
// A window that goes away during the walk is skipped.
void EnumChildWindows(QWidget* hWndParent, WNDENUMPROC lpEnumFunc, void* lParam);

} // namespace platform
