#pragma once

#include <QString>

// What the benchmarks share: memory figures of this process (Linux /proc)
// and a generated photo of the size the reference book uses.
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

}
