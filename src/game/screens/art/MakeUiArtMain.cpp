// Draws the screen kit's sprites into a folder and, when a second folder is
// given, the tables' icons into it: make_ui_art FOLDER [ICONS].

#include "game/screens/art/UiArt.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_ui_art FOLDER [ICONS]\n");
        return 2;
    }
    std::string error;
    if (!game::ui_art::WriteAll(argv[1], error) || (argc == 3 && !game::ui_art::WriteIcons(argv[2], error))) {
        std::fprintf(stderr, "make_ui_art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
