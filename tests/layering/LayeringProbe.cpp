// Links the headless libraries whole so the layering check sees their symbols.
#include "engine/kernel/Log.h"

int main() {
    engine::Log::Info("LayeringProbe", "linked");
    return 0;
}
