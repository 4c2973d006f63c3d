#pragma once

#include <cstdint>

namespace fenmarch {

// The dialog toolkit's basic vocabulary.
using BOOL = int;
using INT_PTR = std::intptr_t;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Dialog end codes and message box answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Message box types: the low bits choose the buttons, the next ones the icon.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;

// Control number of labels and group boxes, which no code refers to.
inline constexpr int IDC_STATIC = -1;

} // namespace fenmarch
