// Program entry.
#include "app/Startup.h"

int main(int argc, char** argv) {
    startup::ConstructProcessServices();
    return startup::RunMorvane(argc, argv);
}
