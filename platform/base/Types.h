#pragma once
// Plain types and constants of the services that the pages call on.
#include <cstdint>

namespace platform {

using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using BYTE = std::uint8_t;

// Message box types: button set in the low nibble, icon in the next.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Commands of the class library that the program routes.
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;

// String-table entry of the data-exchange message for an unreadable integer.
constexpr UINT AFX_IDP_PARSE_INT = 61712;
// String-table entry of the application title.
constexpr UINT AFX_IDS_APP_TITLE = 57344;

} // namespace platform
