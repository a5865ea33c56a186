// Reading and re-writing a document of about 10 MB. Run by hand:
//   build/jsontext_bench [--save=FILE | --doc=FILE] [benchmark flags]
// --save writes the generated document to FILE (to time another program on
// the same text); --doc reads FILE instead of generating one. With --once the
// program reads the document, writes it indented to standard output and
// ends, to be timed as a whole process beside another one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "internal/tool/jsontext/parse.hpp"
#include "internal/tool/jsontext/writer.hpp"

namespace jt = vantrel::tool::jsontext;

namespace {

// Appends whole records until the length reaches `size`, so the result runs over by at most one
// record and the closing "]}". A size of 0 gives an empty records array.
std::string Generate(std::size_t size) {
  std::string doc = "{\"schema_version\":\"2.5\",\"records\":[";
  for (int i = 0; doc.size() < size; ++i) {
    if (i > 0) doc += ',';
    // Doubled braces come out as single ones, and the backslash escapes in the raw strings reach
    // the document undecoded, leaving them for the parser to decode beside plain UTF-8. Record 4
    // gets "ok":false, "score":4.4e-3, "big":9007199254740997, four x's in its text and 28 in its
    // list.
    doc += fmt::format(
        R"({{"id":{},"name":"host-{}.example.com","ok":{},"score":{}.{}e-3,"big":{},)"
        R"("tags":["edge","a<b>&c","caf\u00e9"],"text":"line\twith \"quotes\", é ✓ and \u2028 {} {}",)"
        R"("nested":{{"list":[1,-0,10.0,{}],"none":null,"empty":{{}},"again":[]}}}})",
        i, i, i % 3 == 0 ? "true" : "false", i % 97, i % 13, 9007199254740993LL + i,
        std::string(i % 40, 'x'), "\\ud83d\\ude00", i * 7);
  }
  doc += "]}";
  return doc;
}

// The one text that all the benchmarks read. main must fill it before they run and leave it alone
// afterwards, as they hold references to it.
std::string& Document() {
  static std::string doc;
  return doc;
}

void ParseOnly(benchmark::State& state) {
  const std::string& doc = Document();
  // `parsed` lives for one pass, so freeing the tree is part of the time.
  for (auto _ : state) {
    auto parsed = jt::Parse(doc);
    if (!parsed) state.SkipWithError(parsed.error().Message().c_str());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

// The reader a saved report goes through: the tree borrows the input.
void ParseDocumentOnly(benchmark::State& state) {
  const std::string& doc = Document();
  for (auto _ : state) {
    // ParseDocument is given its input by move, so each pass needs a fresh copy; the pause keeps
    // that copying out of the time.
    state.PauseTiming();
    std::string input = doc;
    state.ResumeTiming();
    auto parsed = jt::ParseDocument(std::move(input));
    if (!parsed) state.SkipWithError(parsed.error().Message().c_str());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

// Does the same work in the same style as --once, so the two can be compared.
void ParseAndWrite(benchmark::State& state) {
  const std::string& doc = Document();
  const jt::Style style{jt::Escaping::Standard, true};
  for (auto _ : state) {
    auto parsed = jt::Parse(doc);
    if (!parsed) {
      state.SkipWithError(parsed.error().Message().c_str());
      break;
    }
    jt::Writer w(style, doc.size() * 2);
    w.Write(parsed->Value);
    auto text = w.Finish();
    benchmark::DoNotOptimize(text);
  }
  // The rate counts bytes of input read, not the longer indented text written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

void WriteOnly(benchmark::State& state) {
  const std::string& doc = Document();
  // Parsed once, ahead of the loop, so that only encoding is timed. The style is HTMLSafe here but
  // Standard in ParseAndWrite, so this figure is not simply that one less ParseOnly.
  auto parsed = jt::Parse(doc);
  if (!parsed) {
    state.SkipWithError(parsed.error().Message().c_str());
    return;
  }
  for (auto _ : state) {
    auto text = jt::Encode(parsed->Value, jt::Style{jt::Escaping::HTMLSafe, true});
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}

BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(ParseDocumentOnly)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(WriteOnly)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK(ParseAndWrite)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  std::string save, load;
  bool once = false;
  // Starts at 0 so that the program's name stays first in `rest`, where Initialize expects it. The
  // flags handled here are held back, since they are not the library's.
  for (int i = 0; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.starts_with("--save=")) {
      save = a.substr(7);
    } else if (a == "--once") {
      once = true;
    } else if (a.starts_with("--doc=")) {
      load = a.substr(6);
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!load.empty()) {
    // Opened at its end so that tellg gives the size; the seek back to 0 must come before the
    // read.
    std::ifstream in(load, std::ios::binary | std::ios::ate);
    Document().resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(Document().data(), static_cast<std::streamsize>(Document().size()));
  } else {
    Document() = Generate(10 << 20);
  }
  // Comes after either source is in place, so with --doc it writes out a copy of the loaded file.
  if (!save.empty()) {
    std::ofstream(save, std::ios::binary) << Document();
    std::cerr << "wrote " << Document().size() << " bytes to " << save << "\n";
  }
  // Returns before the library is initialized, so benchmark flags have no effect with --once. A
  // failed parse or write ends with status 1 and nothing on standard output.
  if (once) {
    auto parsed = jt::Parse(Document());
    if (!parsed) {
      std::cerr << parsed.error().Message() << "\n";
      return 1;
    }
    jt::Writer w(jt::Style{jt::Escaping::Standard, true}, Document().size() * 2);
    w.Write(parsed->Value);
    auto text = w.Finish();
    if (!text) return 1;
    *text += '\n';
    std::fwrite(text->data(), 1, text->size(), stdout);
    return 0;
  }
  // Initialize takes the flags it knows out of `rest` and lowers `n` to match.
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
