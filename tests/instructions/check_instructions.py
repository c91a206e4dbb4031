#!/usr/bin/env python3
"""The instruction-count check of the compressor.

Runs the driver velmora_compress_once under valgrind's callgrind once per
input and counts the instructions executed inside compress_rom alone. The
counts are exact and do not depend on the machine's load, so a slowdown shows
up without a clock. A count more than LIMIT times its figure in the figures
file fails the check; --update writes the current counts there instead.
"""

import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

LIMIT = 1.5
# Below this share of its figure a count has room to grow unnoticed.
STALE = 1 / LIMIT

# Generated inputs by the driver's name for them, then real ROMs from the
# folder of real ROMs (VELMORA_ROMS_DIR), which a fresh clone may not have.
GENERATED = ["empty", "equal4096", "random", "ff_heavy", "near_equal", "small_alphabet",
             "rare_after_runs"]
REAL_ROMS = ["octogon.ch8", "applejak.ch8"]

UPDATE_HINT = """\
When a change makes the search faster, or slower on purpose, record the new
counts and commit them with it:
    scripts/test-instructions.sh --update     (writes {figures})"""


def read_figures(path):
    """The figures file's comment lines and its counts by input name."""
    header, figures = [], {}
    for line in path.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            header.append(line)
            continue
        name, count = line.split()
        figures[name] = int(count)
    return header, figures


def write_figures(path, header, figures, made_with):
    lines = [line for line in header if not line.startswith("# Made with:")]
    lines.append(f"# Made with: {made_with}")
    lines += [f"{name} {count}" for name, count in figures.items()]
    path.write_text("\n".join(lines) + "\n")


def count_instructions(driver, argument):
    """Instructions inside compress_rom for one run of the driver."""
    with tempfile.TemporaryDirectory(prefix="velmora-callgrind-") as folder:
        out = pathlib.Path(folder) / "callgrind.out"
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
             "--collect-atstart=no", "--toggle-collect=velmora::compress_rom(*",
             driver, argument],
            capture_output=True, stdin=subprocess.DEVNULL, timeout=600)
        if done.returncode != 0:
            sys.exit(f"valgrind failed on {argument} (status {done.returncode}):\n"
                     + done.stderr.decode(errors="replace"))
        for line in out.read_text().splitlines():
            if line.startswith("totals:"):
                count = int(line.split()[1])
                if count == 0:
                    sys.exit(f"compress_rom was never entered on {argument}: renamed?")
                return count
    sys.exit(f"no totals in callgrind's output for {argument}")


def inputs(roms_folder):
    """(name, driver argument or None when the ROM is missing) per input."""
    for name in GENERATED:
        yield name, f"--generated={name}"
    for rom in REAL_ROMS:
        path = roms_folder / rom
        yield f"rom:{rom}", str(path) if path.is_file() else None


def compiler_version(compiler):
    if not compiler:
        return "unknown compiler"
    done = subprocess.run([compiler, "--version"], capture_output=True, text=True)
    return done.stdout.splitlines()[0] if done.returncode == 0 else compiler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("driver", help="the velmora_compress_once program")
    parser.add_argument("figures", type=pathlib.Path, help="the committed figures")
    parser.add_argument("--roms", type=pathlib.Path, required=True, help="the real ROMs' folder")
    parser.add_argument("--compiler", help="the C++ compiler the driver was built with")
    parser.add_argument("--update", action="store_true", help="write the counts as figures")
    args = parser.parse_args()

    header, figures = read_figures(args.figures)
    made_with = compiler_version(args.compiler)
    recorded_with = next((line[len("# Made with: "):] for line in header
                          if line.startswith("# Made with: ")), None)
    print(f"Instructions executed inside compress_rom (valgrind's callgrind), against"
          f" {args.figures}; the check fails past {LIMIT} times a figure.")
    if recorded_with and recorded_with != made_with:
        print(f"note: the figures were made with {recorded_with}; this build uses"
              f" {made_with}, and counts depend on the compiler")
    print(f"{'input':<24}{'figure':>12}{'count':>12}{'ratio':>8}")

    failures, stale, counts = [], [], {}
    for name, argument in inputs(args.roms):
        if argument is None:
            print(f"{name:<24}  skipped: not in {args.roms}")
            if name in figures:
                counts[name] = figures[name]
            continue
        count = counts[name] = count_instructions(args.driver, argument)
        figure = figures.get(name)
        if figure is None:
            print(f"{name:<24}{'none':>12}{count:>12}")
            failures.append(f"{name} has no figure")
            continue
        ratio = count / figure
        print(f"{name:<24}{figure:>12}{count:>12}{ratio:>8.2f}")
        if ratio > LIMIT:
            failures.append(f"{name} executed {ratio:.2f} times its figure")
        elif ratio < STALE:
            stale.append(name)

    hint = UPDATE_HINT.format(figures=args.figures)
    if args.update:
        write_figures(args.figures, header, counts, made_with)
        print(f"Wrote these counts to {args.figures}.")
        return 0
    if stale:
        print(f"note: {', '.join(stale)} now take(s) well under the figure; update the figures"
              " so that the check keeps its margin.")
    if failures:
        print("FAILED: " + "; ".join(failures) + f" (limit {LIMIT}).")
        print("The compressor executes more instructions than it did.")
        print(hint)
        return 1
    print(hint)
    return 0


if __name__ == "__main__":
    sys.exit(main())
