// Whether a Qt application can open its windows in this session, asked before it creates its
// QApplication: when the platform Qt picks finds no display, Qt aborts the process.
#pragma once

#include <string>

namespace parvox {

// The exit code of a program that stops because there is no display (EX_UNAVAILABLE), so that
// a script can tell it from a failure.
inline constexpr int kNoDisplayExitCode = 69;

// NoDisplayReason(): why Qt would find no display, worded to follow the program's name; empty
// when it can start: a platform is chosen (QT_QPA_PLATFORM, or -platform among the arguments,
// offscreen for one), or a session is named by DISPLAY (X11) or WAYLAND_DISPLAY.
std::string NoDisplayReason(int argc, const char* const* argv);

}  // namespace parvox
