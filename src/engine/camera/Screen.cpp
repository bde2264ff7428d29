/*
 * Keeps one screen size for the whole process, starting at the defaults. SetSize changes both
 * sides or neither: 0x600 is logged and the old size stays.
 */
#include "engine/camera/Screen.h"

#include "engine/kernel/Log.h"

namespace engine {
namespace {

int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;

} // namespace

int Screen::Width() {
    return gWidth;
}
int Screen::Height() {
    return gHeight;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::ErrorF("Screen", "SetSize refused {0}x{1}", width, height);
        return;
    }
    gWidth = width;
    gHeight = height;
}

} // namespace engine
