#!/usr/bin/env python3
"""Writes the man page shoal.6 from the text of `shoal --help` (one line per flag: the flag, its
words, two or more spaces, the help), so the page and the binary never disagree.

    python3 tools/make_manpage.py HELP_TEXT VERSION OUT
"""

import re
import sys

GAP = re.compile(r"\S\s{2,}(\S)")


def roff(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def main():
    help_path, version, out = sys.argv[1:4]
    with open(help_path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.lstrip().startswith("--")]
    # The help texts start in one column (the widest flag is followed by a single space).
    starts = [m.start(1) for m in map(GAP.search, lines) if m]
    column = max(set(starts), key=starts.count) if starts else 0
    flags = []
    for line in lines:
        left, text = line[:column].split(), line[column:].strip()
        if left:
            flags.append((left[0], " ".join(left[1:]), text))
    if not flags:
        sys.exit("make_manpage: no flags found in " + help_path)
    page = [
        f'.TH SHOAL 6 "" "shoal {version}" "Games"',
        ".SH NAME",
        "shoal \\- a shark eating schools of fish on the real Earth",
        ".SH SYNOPSIS",
        ".B shoal",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        "Shoal is a top-down arcade game: steer a shark across a sea that maps to the real Earth and "
        "eat flocking schools of fish to grow and stay alive. It opens a window when there is a "
        "display and runs headless otherwise; the headless modes serve tests, soak runs and benchmarks.",
        ".SH OPTIONS",
    ]
    for name, words, text in flags:
        page.append(".TP")
        page.append(f"\\fB{roff(name)}\\fR" + (f" \\fI{roff(words)}\\fR" if words else ""))
        page.append(roff(text))
    page += [
        ".SH FILES",
        ".TP",
        "\\fI$XDG_DATA_HOME/shoal\\fR (default \\fI~/.local/share/shoal\\fR)",
        "The player's progress, settings, log and analytics.",
        ".TP",
        "\\fI/usr/share/games/shoal\\fR",
        "The game's data and assets (relative to the binary: \\fI../share/games/shoal\\fR).",
        ".SH ENVIRONMENT",
        ".TP",
        "\\fBSHOAL_DATA_DIR\\fR, \\fBSHOAL_ASSETS\\fR",
        "Read the game's data or assets from another folder.",
        ".TP",
        "\\fBSHOAL_FONT\\fR",
        "A font file to draw the texts with (it must cover Chinese).",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
