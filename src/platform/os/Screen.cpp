/*
 * Holds one screen size for the program; a non-positive width or height leaves that side
 * unchanged.
 */
#include "platform/os/Screen.h"

namespace eng {
namespace {
int g_w = 1920, g_h = 1080;
}
int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::setSize(int w, int h) {
    if (w > 0) g_w = w;
    if (h > 0) g_h = h;
}
}  // namespace eng
