#pragma once
// What screen readers are told of the sheet where Qt's own account of its widgets falls short: the
// sheet is a frame named by its caption, the current tab is the selected one and has the focus only
// while the tab bar has it, and a read-only field is not editable.
namespace platform {

class CAccessibleFactory {
public:
    // Safe to call more than once; the first call installs the factory for the whole process.
    static void Install();
};

} // namespace platform
