#pragma once
// Fills the platform's resource registry with the program's resources.
#include <QString>

namespace res {

// The address that the feedback page asks the user to mail the report to: the setting address
// in the group [feedback] of Zeltafinder/Zeltafinder.conf in the user's configuration folder, as
// it was when the resources were registered, if it is a usable address, else the team's own.
QString FeedbackAddress();

// Reads the feedback address, then registers strings, dialog templates, menu, accelerators and
// icon; calling it again changes nothing unless the setting has changed.
void RegisterResources();

} // namespace res
