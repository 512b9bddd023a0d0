// Linked into every test program: tests draw windows, and they must do so with
// no display at all (CI, ctest run from a plain shell), so Qt's offscreen
// platform is the default unless the caller picked another.
#include <cstdlib>

namespace {
const bool kOffscreenDefault = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();
} // namespace
