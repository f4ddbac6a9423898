// The whole content build of the demo tables (parse the 33 texts into the holders, then
// the 22 build steps) next to RapidJSON alone parsing the same texts. The files are read
// into memory once, outside the timing; both parse with the flags the game uses. Goal:
// the build costs at most 2 times the parse. On a loaded machine compare the fastest of
// several repetitions (--benchmark_repetitions=20 --benchmark_enable_random_interleaving=true).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/core/GlobalCtrl.h"

namespace {

const std::map<std::string, std::string>& Texts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> t;
        for (const auto& s : GlobalCtrl::GetTableSources()) {
            auto text = engine::ReadFile(engine::Resources::Root() + "/Json/" + s.name + ".json");
            if (!text) {
                std::fprintf(stderr, "missing table %s\n", s.name);
                std::exit(1);
            }
            t[s.name] = std::move(*text);
        }
        return t;
    }();
    return texts;
}

size_t TotalBytes() {
    size_t n = 0;
    for (const auto& [name, text] : Texts()) n += text.size();
    return n;
}

void BM_RapidJsonParseOnly(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const auto& [name, text] : texts) {
            rapidjson::Document doc;
            doc.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
            benchmark::DoNotOptimize(doc.IsArray());
        }
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)TotalBytes());
}
BENCHMARK(BM_RapidJsonParseOnly)->Unit(benchmark::kMillisecond);

// The game's own parse of the same texts (the nesting limit kept in the same pass): the
// build's first half, to tell the parse's share from the build steps'.
void BM_GameParseOnly(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const auto& [name, text] : texts) {
            engine::JsonDocument doc = engine::JsonDocument::Parse(text);
            benchmark::DoNotOptimize(doc.IsValid());
        }
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)TotalBytes());
}
BENCHMARK(BM_GameParseOnly)->Unit(benchmark::kMillisecond);

void BM_ContentBuild(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        GlobalCtrl::ReadTables([&](const std::string& name) -> std::optional<std::string> { return texts.at(name); });
        GlobalCtrl::InitAllDictionaryThread();
        if (GlobalCtrl::m_contentError) {
            state.SkipWithError(GlobalCtrl::m_contentError->what());
            break;
        }
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)TotalBytes());
}
BENCHMARK(BM_ContentBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
