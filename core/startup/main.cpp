// Program entry. Start-up wires the areas together here and nowhere else.
#include <cstdio>

int main(int argc, char** argv) {
    std::printf("morvane: start-up\n");
    return 0;
}
