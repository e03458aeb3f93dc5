// The holder of a precompiled header for programs: a program of its own that does nothing.
int main() { return 0; }
