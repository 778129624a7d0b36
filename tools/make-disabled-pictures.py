#!/usr/bin/env python3
"""Makes the grey pictures of disabled buttons from the coloured ones.

Every colour in the SVG becomes a light grey of the same lightness order, so
the disabled picture keeps the drawing but reads as switched off. Run from the
repository root after changing a button picture:

    python3 tools/make-disabled-pictures.py
"""
import pathlib
import re

PAIRS = {
    "101-next-question": "111-next-question-disabled",
    "102-previous-question": "112-previous-question-disabled",
    "103-all-questions": "113-all-questions-disabled",
    "104-add-photo": "114-add-photo-disabled",
    "105-edit-cover": "115-edit-cover-disabled",
    "106-print-preview": "116-print-preview-disabled",
    "125-order-book": "126-order-book-disabled",
}

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "resources" / "bitmaps"


def grey(match):
    value = match.group(1)
    if len(value) == 3:
        value = "".join(c * 2 for c in value)
    r, g, b = (int(value[i:i + 2], 16) for i in (0, 2, 4))
    lightness = 0.299 * r + 0.587 * g + 0.114 * b
    level = round(120 + lightness * 0.52)
    return "#{0:02x}{0:02x}{0:02x}".format(min(level, 250))


for source, target in PAIRS.items():
    text = (FOLDER / f"{source}.svg").read_text()
    text = re.sub(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b", grey, text)
    (FOLDER / f"{target}.svg").write_text(text)
    print(f"{target}.svg")
