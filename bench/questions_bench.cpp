// Questions generated per second, for each question kind (and fraction operands).
#include <benchmark/benchmark.h>

#include "questions/AutoAnswer.h"
#include "questions/Generator.h"
#include "questions/Marking.h"

namespace {

using namespace zun::questions;

// Each iteration passes the state returned by the previous one, so the iterations continue one
// sequence of questions from seed 1 with ',' as decimal separator. Items processed equals
// iterations, so the reported rate is questions per second.
void generate(benchmark::State& bench, const char* code) {
    SeededRandom rnd(1);
    const PackageParameters params{code, "1", "20", 0};
    QuestionState state;
    for (auto _ : bench) {
        TickResult r = questionTick(params, state, ',', rnd);
        // Marking the question text as used keeps the generation from being optimised away.
        benchmark::DoNotOptimize(r.state.soal.data());
        state = std::move(r.state);
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.SetLabel(code);
}

void standardWhole(benchmark::State& s) {
    generate(s, "T-B-S");
}
void standardFraction(benchmark::State& s) {
    generate(s, "F-P-S");
}
void missingOperand(benchmark::State& s) {
    generate(s, "M-B-M");
}
void conversion(benchmark::State& s) {
    generate(s, "T-B-K");
}
void comparison(benchmark::State& s) {
    generate(s, "T-Q-C");
}
void simplification(benchmark::State& s) {
    generate(s, "X-5-Q");
}

// A whole round of the race screen: question, automatic answer with its marking.
void questionAndAutomaticAnswer(benchmark::State& bench) {
    SeededRandom rnd(2);
    const PackageParameters params{"F-H-H", "1", "20", 0};
    QuestionState state;
    // Each iteration times one new question followed by its automatic answer and marking on the
    // state just made.
    for (auto _ : bench) {
        state = questionTick(params, state, ',', rnd).state;
        const AutoAnswer a = autoAnswer(state, ',');
        benchmark::DoNotOptimize(a.result.record.key.data());
    }
    bench.SetItemsProcessed(bench.iterations());
}

void markTyped(benchmark::State& bench) {
    SeededRandom rnd(3);
    // The question is made once, outside the loop, so the loop times only the marking of the fixed
    // typed "5/6", whether it is right or wrong.
    const QuestionState state = questionTick({"T-P-S", "0", "20", 0}, {}, ',', rnd).state;
    for (auto _ : bench) {
        const MarkResult r = markTypedAnswer(state, "5/6", ',');
        benchmark::DoNotOptimize(r.record.nilai);
    }
    bench.SetItemsProcessed(bench.iterations());
}

}  // namespace

BENCHMARK(standardWhole);
BENCHMARK(standardFraction);
BENCHMARK(missingOperand);
BENCHMARK(conversion);
BENCHMARK(comparison);
BENCHMARK(simplification);
BENCHMARK(questionAndAutomaticAnswer);
BENCHMARK(markTyped);
