// The main of every benchmark program: Google Benchmark's own, but for a child a benchmark started
// to measure a work in a process of its own (bench/BenchChild.h), which does that work alone.
#include <benchmark/benchmark.h>

#include "bench/BenchChild.h"

int main(int argc, char** argv) {
    int status = 0;
    if (bench_child::RunIfChild(argc, argv, status)) return status;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
