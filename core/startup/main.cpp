// Program entry.
#include "core/startup/Startup.h"

int main(int argc, char** argv) {
    startup::ConstructProcessServices();
    return startup::RunMorvane(argc, argv);
}
