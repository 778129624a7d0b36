#pragma once

#include <QString>

#include <QElapsedTimer>

#include <algorithm>

// What the benchmarks share: memory figures of this process (Linux /proc),
// a generated photo of the size the reference book uses, the sentences of
// its answers, and the best of several timings.
namespace BenchSupport {

// Peak resident memory in KiB since the start or the last resetPeak(). Read
// from /proc rather than getrusage, because Linux keeps ru_maxrss across
// exec and a child would report its parent's peak. 0 when unknown.
long peakKb();
// Resident memory now, KiB; 0 when unknown.
long currentKb();
// Starts a new peak (writes "5" to clear_refs), so a figure shows one step.
void resetPeak();

// A 1600 × 1200 JPEG with gradients and lines, different for each seed, so
// that it compresses like a photo rather than like a flat colour.
bool writePhoto(const QString &path, int seed);

// The sentences the reference book's answers are made of, as memoirs are
// written; index taken modulo their number.
QString memoirSentence(int index);
constexpr int MemoirSentences = 5;

// The fastest of runs calls of f, in milliseconds.
template <typename F>
double bestMs(int runs, F f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}
