#pragma once
// Fills the platform's resource registry with the program's resources.
#include <QString>

namespace res {

// The address that the feedback page asks the user to mail the report to: the setting
// feedback/address of the organisation and application "Zeltafinder", as it was when the
// resources were registered, else the team's own address.
QString FeedbackAddress();

// Reads the feedback address, then registers strings, dialog templates, menu, accelerators and
// icon; calling it again changes nothing unless the setting has changed.
void RegisterResources();

} // namespace res
