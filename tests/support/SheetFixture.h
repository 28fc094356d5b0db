#pragma once
// The real hidden frame with its sheet and pages, built without the
// application object, torn down again at the end of a test.
#include "tests/support/FakeMachine.h"

#include "app/MainFrame.h"
#include "pages/MainDialog.h"
#include "platform/testing/MessageBoxRecorder.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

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

// The program's frame with its sheet and pages on the made-up machine (FakeMachine), every message
// box recorded and answered OK, torn down in the reverse order at the end of a test. A test names
// only what it changes: the machine, the recorder or a page, through the accessors.
class SheetFixture {
public:
    // Built at once; or by BuildSheet, once the test has changed the machine or the recorder or
    // registered another player; or by the application object under test (CWizardApp), which owns
    // that frame: the fixture then keeps only the machine and the recorder.
    enum class Start { Built, Later, ByTheApplication };
    // Recorded, or shown for real, for the few tests that close a real box themselves.
    enum class MessageBoxes { Recorded, Real };

    explicit SheetFixture(Start start = Start::Built, MessageBoxes boxes = MessageBoxes::Recorded);
    ~SheetFixture();
    SheetFixture(const SheetFixture&) = delete;
    SheetFixture& operator=(const SheetFixture&) = delete;

    void BuildSheet();

    platform::CFakeAdapterInfo& Adapters() const { return *m_machine.m_pAdapters; }
    platform::CFakePowerStatus& Power() const { return *m_machine.m_pPower; }
    platform::CMessageBoxRecorder& Boxes() { return *m_boxes; }
    const platform::CMessageBoxRecorder& Boxes() const { return *m_boxes; }
    QStringList BoxTexts() const;

    CMainDialog* Sheet() const { return m_pFrame->m_pSheet; }
    CSettingsPage& Settings() const { return m_pFrame->m_pageSettings; }
    CScanPage& Scan() const { return m_pFrame->m_pageScan; }
    CPlayPage& Play() const { return m_pFrame->m_pagePlay; }
    CFeedbackPage& Feedback() const { return m_pFrame->m_pageFeedback; }
    QWidget* Window() const;
    // Shows the sheet as the active window, so that keyboard shortcuts reach it.
    bool Activate() const;

private:
    FakeMachine m_machine;
    std::optional<platform::CMessageBoxRecorder> m_boxes;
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
