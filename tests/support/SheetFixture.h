#pragma once
// The real hidden frame with its sheet and pages, built without the
// application object, torn down again at the end of a test.
#include "pages/MainDialog.h"
#include "app/MainFrame.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

// Points the settings at an empty folder of the test program's own, so that no user's settings
// reach a test; returns the folder. Call it before anything reads a setting.
QString IsolateSettings();
// Registers the program's resources once per test program, with the settings isolated.
void RegisterTestResources();
// Runs the event loop until the program ends it; false if it did not within nLimit ms.
bool RunUntilQuit(int nLimit);
// Runs posted events (queued page changes and the like) until none is left; false (with a
// warning) when they keep coming. Check it in the test itself: a helper's own failure ends only the helper.
[[nodiscard]] bool Settle();

class SheetFixture {
public:
    SheetFixture();
    ~SheetFixture();
    SheetFixture(const SheetFixture&) = delete;
    SheetFixture& operator=(const SheetFixture&) = delete;

    CMainDialog* Sheet() const { return m_pFrame->m_pSheet; }
    QWidget* Window() const;
    // Shows the sheet as the active window, so that keyboard shortcuts reach it.
    bool Activate() const;

    QPointer<CMainFrame> m_pFrame;
};

// Texts of the boxes a recorder saw.
template <typename Recorder>
QStringList BoxTexts(const Recorder& recorder)
{
    QStringList texts;
    for (const auto& box : recorder.m_boxes)
        texts << box.strText;
    return texts;
}
