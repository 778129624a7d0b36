#!/usr/bin/env python3
"""Measures how the running text of a rendered book is set, from its PDF.

    python3 bench/typography.py BOOK.pdf [--size 11.5]

Reads the words and their boxes with poppler's `pdftotext -bbox-layout` and
prints:

- pages: the page count;
- leading: the most common distance between the baselines of two lines of
  one paragraph, in points and as a multiple of the body size (--size);
- flush right: of the body lines that are not a paragraph's last line, the
  share that ends at the right edge of the text (within 0.5 pt);
- word space: the mean space between the words of each such line, against
  the space of a ragged line (the median space of the paragraphs' last
  lines, which are set unstretched): the share of lines at most twice as
  wide, and the 95th percentile as a multiple;
- hyphenated: the share of those lines that end in a hyphen.

How body lines are told apart without font names: a paragraph's lines
follow each other at the body leading (the most common step), while
paragraph spacing, headings, questions and history lines give other steps.
A line followed at that step by a line that starts at the same left edge is
a body line that is not its paragraph's last; a body line followed by
anything else (or nothing) ends its paragraph. The last line of a page is
left out: whether its paragraph goes on is not visible from the page.

Exit code 0 when the figures could be measured, 1 otherwise.
"""

import argparse
import collections
import html.parser
import statistics
import subprocess
import sys


class Words(html.parser.HTMLParser):
    """Collects pages of lines, each a list of (xMin, yMin, xMax, yMax, text)."""

    def __init__(self):
        super().__init__()
        self.pages = []
        self.line = None
        self.word = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "page":
            self.pages.append([])
        elif tag == "line":
            self.line = []
        elif tag == "word":
            self.word = [float(a["xmin"]), float(a["ymin"]), float(a["xmax"]), float(a["ymax"]), ""]

    def handle_data(self, data):
        if self.word is not None:
            self.word[4] += data

    def handle_endtag(self, tag):
        if tag == "word" and self.word is not None:
            self.line.append(tuple(self.word))
            self.word = None
        elif tag == "line" and self.line is not None:
            if self.line:
                self.pages[-1].append(self.line)
            self.line = None


def mode(values, step):
    counts = collections.Counter(round(v / step) * step for v in values)
    return counts.most_common(1)[0][0] if counts else 0.0


def percentile(values, p):
    if not values:
        return 0.0
    s = sorted(values)
    k = min(len(s) - 1, max(0, int(round(p / 100.0 * (len(s) - 1)))))
    return s[k]


def main():
    ap = argparse.ArgumentParser(description="Typography figures of a rendered book PDF.")
    ap.add_argument("pdf")
    ap.add_argument("--size", type=float, default=11.5, help="body font size in points (default 11.5)")
    args = ap.parse_args()

    try:
        out = subprocess.run(["pdftotext", "-bbox-layout", args.pdf, "-"], check=True,
                             capture_output=True).stdout.decode("utf-8", "replace")
    except (OSError, subprocess.CalledProcessError) as e:
        print("cannot read %s: %s" % (args.pdf, e), file=sys.stderr)
        return 1
    parser = Words()
    parser.feed(out)
    pages = parser.pages

    # Lines as (left, right, baseline, height, words) per page, top to bottom.
    laid = []
    for page in pages:
        lines = []
        for words in page:
            left = min(w[0] for w in words)
            right = max(w[2] for w in words)
            base = max(w[3] for w in words)
            height = statistics.median(w[3] - w[1] for w in words)
            lines.append((left, right, base, height, words))
        lines.sort(key=lambda l: l[2])
        laid.append(lines)

    steps = []
    for lines in laid:
        for a, b in zip(lines, lines[1:]):
            if abs(a[0] - b[0]) < 0.5 and abs(a[3] - b[3]) < 0.3:
                steps.append(b[2] - a[2])
    if not steps:
        print("no running text found", file=sys.stderr)
        return 1
    leading = mode(steps, 0.05)
    body_left = mode([l[0] for lines in laid for l in lines], 0.5)

    inner = []   # body lines that are not a paragraph's last
    last = []    # paragraphs' last lines
    for lines in laid:
        for i, line in enumerate(lines):
            prev_in = i > 0 and abs(line[2] - lines[i - 1][2] - leading) < 0.15 and abs(lines[i - 1][0] - line[0]) < 0.75
            if i + 1 >= len(lines):
                continue  # the page's last line: its paragraph may go on
            nxt = lines[i + 1]
            same = abs(nxt[2] - line[2] - leading) < 0.15 and abs(nxt[3] - line[3]) < 0.3
            if same and abs(line[0] - body_left) < 0.75:
                inner.append(line)
            elif prev_in:
                last.append(line)
    if not inner:
        print("no body lines found", file=sys.stderr)
        return 1
    right_edge = mode([l[1] for l in inner], 0.25)

    def gaps(line):
        words = sorted(line[4], key=lambda w: w[0])
        return [b[0] - a[2] for a, b in zip(words, words[1:])]

    ragged = [g for l in last for g in gaps(l) if g > 0]
    space = statistics.median(ragged) if ragged else 0.0
    flush = sum(1 for l in inner if l[1] >= right_edge - 0.5)
    hyphenated = sum(1 for l in inner if sorted(l[4], key=lambda w: w[0])[-1][4].endswith(("-", "\u00ad", "\u2010")))
    ratios = []
    for l in inner:
        g = gaps(l)
        if g and space > 0:
            ratios.append(statistics.mean(g) / space)

    print("pages: %d" % len(pages))
    print("leading: %.2f pt = %.3f x %.1f pt" % (leading, leading / args.size, args.size))
    print("body lines not ending a paragraph: %d (paragraph ends: %d)" % (len(inner), len(last)))
    print("flush right: %.1f %%" % (100.0 * flush / len(inner)))
    print("ragged word space: %.2f pt" % space)
    if ratios:
        print("word space at most 2x ragged: %.1f %% of lines; mean %.2fx, 95th percentile %.2fx, widest %.2fx"
              % (100.0 * sum(1 for r in ratios if r <= 2.0) / len(ratios), statistics.mean(ratios),
                 percentile(ratios, 95), max(ratios)))
    print("hyphenated line ends: %.1f %%" % (100.0 * hyphenated / len(inner)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
