// Updater hot paths on generated data: hashing a large file, reading a 16 MiB list, a warm plan
// over 20,000 files (every hash from the cache), inflating, hashing and writing 200 MiB delivered
// in 16 KiB pieces, and the worst-case wildcard pattern.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/PatchApply.h"
#include "launcher/PatchCrypto.h"
#include "launcher/PatchFiles.h"
#include "launcher/PatchList.h"
#include "launcher/PatchPaths.h"
#include "launcher/PatchPlan.h"
#include "launcher/PatchState.h"

namespace {

// One scratch folder for the whole run, removed at exit.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "patchbench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

Scratch& Dir() {
    static Scratch scratch;
    return scratch;
}

// Bytes that compress somewhat, like game data: runs of noise with repeats.
std::string GameLikeBytes(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        if (i % 4096 < 1024) {
            seed = seed * 1103515245u + 12345u;
            out[i] = static_cast<char>(seed >> 24);
        } else {
            out[i] = out[i - 1024];
        }
    }
    return out;
}

void PatchWriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void BM_Sha256File_64MiB(benchmark::State& st) {
    static const std::string path = [] {
        const std::string p = Dir() / "hash64.bin";
        PatchWriteFile(p, GameLikeBytes(64u << 20, 7));
        return p;
    }();
    std::string digest;
    uint64_t size = 0;
    for (auto _ : st) {
        if (!patch::Sha256File(path, digest, size)) st.SkipWithError("cannot read");
        benchmark::DoNotOptimize(digest);
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * (64 << 20));
}
BENCHMARK(BM_Sha256File_64MiB)->Unit(benchmark::kMillisecond);

void BM_ParseList_16MiB(benchmark::State& st) {
    static const std::string text = [] {
        std::string t = "QYXPATCH\t1\nversion\t12\nsweep\t1\nkeep\t*.log\n";
        const std::string sha = patch::Sha256Text("x");
        char line[200];
        for (int i = 0;; ++i) {
            const int n = std::snprintf(line, sizeof line, "file\t%s\t%d\tGame Files/folder%03d/data file %06d.dda\n",
                                        sha.c_str(), 1000 + i, i % 500, i);
            if (t.size() + n > patch::kMaxListBytes) break;
            t.append(line, n);
        }
        return t;
    }();
    patch::List list;
    std::string error;
    for (auto _ : st) {
        if (!patch::ParseList(text, list, error)) st.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(list);
    }
    st.counters["files"] = static_cast<double>(list.files.size());
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseList_16MiB)->Unit(benchmark::kMillisecond);

// 20,000 listed files in 200 folders, all current; the state was warmed by one plan, so a plan
// reads no content (sizes and times only) and the sweep walks the whole folder.
void BM_PlanUpdate_Warm_20000Files(benchmark::State& st) {
    struct Fixture {
        std::string game;
        patch::List list;
        patch::State state;
    };
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        f->game = Dir() / "game";
        f->list.version = 1;
        f->list.sweep = true;
        for (int i = 0; i < 20000; ++i) {
            char path[96];
            std::snprintf(path, sizeof path, "Game Files/Folder%03d/File%05d.dda", i % 200, i);
            const std::string content = "content " + std::to_string(i);
            PatchWriteFile(f->game + "/" + path, content);
            f->list.files.push_back({patch::Sha256Text(content), content.size(), path});
        }
        patch::PlanUpdate(f->list, f->game, "", f->state, {true, false, ""});
        return f;
    }();
    size_t downloads = 0;
    for (auto _ : st) {
        const patch::Plan plan = patch::PlanUpdate(fixture->list, fixture->game, "", fixture->state, {true, false, ""});
        downloads = plan.downloads.size() + plan.deletes.size();
    }
    if (downloads != 0) st.SkipWithError("the warm folder should be current");
    st.SetItemsProcessed(static_cast<int64_t>(st.iterations()) * 20000);
}
BENCHMARK(BM_PlanUpdate_Warm_20000Files)->Unit(benchmark::kMillisecond);

// One 200 MiB file through the whole download path: gzip body in 16 KiB pieces, inflate, size and
// SHA-256 check, write, flush, rename.
void BM_InflateHashWrite_200MiB_16KiBPieces(benchmark::State& st) {
    struct Body {
        patch::FileEntry entry;
        std::string gz;
    };
    static const Body* body = [] {
        auto* b = new Body;
        const std::string content = GameLikeBytes(200u << 20, 11);
        b->entry = {patch::Sha256Text(content), content.size(), "Game Files/big.dda"};
        patch::GzipText(content, b->gz);
        return b;
    }();
    const std::string game = Dir() / "apply";
    patch::Plan plan;
    plan.downloads = {body->entry};
    plan.totalBytes = body->entry.size;
    const patch::Fetcher fetcher = [&](const std::string&, const patch::ByteSink& sink) {
        constexpr size_t kPiece = 16 << 10;
        for (size_t at = 0; at < body->gz.size(); at += kPiece)
            if (!sink(body->gz.data() + at, std::min(kPiece, body->gz.size() - at))) return false;
        return true;
    };
    for (auto _ : st) {
        patch::State state;
        std::string error;
        bool inUse = false;
        if (!patch::ApplyUpdate(plan, game, "https://patch.invalid/", fetcher, state, nullptr, error, inUse))
            st.SkipWithError(error.c_str());
    }
    st.counters["compressed_MiB"] = static_cast<double>(body->gz.size()) / (1 << 20);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(body->entry.size));
}
BENCHMARK(BM_InflateHashWrite_200MiB_16KiBPieces)->Unit(benchmark::kMillisecond)->Iterations(3);

// "*a*a...*a*b" (200 bytes) against 240 'a': exponential for a plain backtracking match.
void BM_WildcardMatch_StarRun(benchmark::State& st) {
    std::string pattern;
    while (pattern.size() + 2 <= 198) pattern += "*a";
    pattern += "*b";
    const std::string text(240, 'a');
    for (auto _ : st) benchmark::DoNotOptimize(patch::WildcardMatch(pattern.c_str(), text.c_str()));
}
BENCHMARK(BM_WildcardMatch_StarRun)->Unit(benchmark::kMicrosecond);

}  // namespace
