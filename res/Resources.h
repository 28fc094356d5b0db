#pragma once
// Fills the platform's resource registry with the program's resources.

namespace res {

// The address that the feedback page asks the user to mail the report to.
inline constexpr char kFeedbackAddress[] = "feedback@zeltafinder.example";

// Registers strings, dialog templates, menu, accelerators and icon; calling it again changes nothing.
void RegisterResources();

} // namespace res
