// Draws the screen kit's sprites into a folder: make_ui_art FOLDER.

#include "game/screens/art/UiArt.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_art FOLDER\n");
        return 2;
    }
    std::string error;
    if (!game::ui_art::WriteAll(argv[1], error)) {
        std::fprintf(stderr, "make_ui_art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
