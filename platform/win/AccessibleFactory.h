#pragma once
// What screen readers are told of the sheet where Qt's own account of its widgets falls short: the
// sheet is a frame named by its caption, the current tab is the selected one and has the focus only
// while the tab bar has it, a page is named by its tab and the area that holds the pages is no container
// of its own, a read-only field is not editable, the field beside an up-down control is a spin box with
// what it holds as value, a drop-down list shows its chosen entry as its text and its entries as items,
// and a caret moves only in the field with the focus.
class QComboBox;

namespace platform {

class CAccessibleFactory {
public:
    // Safe to call more than once; the first call installs the factory for the whole process, and each
    // call puts the filter of caret events in front of the handler of events installed then.
    static void Install();
    // Tells screen readers of each entry that becomes the list's current one.
    static void TellChoices(QComboBox* pCombo);
};

} // namespace platform
