"""Usage-error reports of the real binary: exact standard error, nothing on standard output, status 2."""

import os
import subprocess
import unittest

import harness
from harness import TempDirTestCase, WINDOWS, PROGRAM

FULL = f"USAGE:\n    {PROGRAM} [OPTIONS] --calc <CALC> <FILE>"
CALC_FILE = f"USAGE:\n    {PROGRAM} --calc <CALC> <FILE>"
POSSIBLE = "\n\t[possible values: ti89, ti92p, v200]"


def usage(*forms):
    """The context form with the heading: the program name and the forms given."""
    return "USAGE:\n    " + " ".join((PROGRAM,) + forms)


def report(message, usage_text=None):
    text = "error: " + message
    if usage_text is not None:
        text += "\n\n" + usage_text
    return (text + "\n\nFor more information try --help\n").encode()


def unexpected(shown, suggestion=None, usage_text=FULL):
    message = f"Found argument '{shown}' which wasn't expected, or isn't valid in this context"
    if suggestion:
        message += f"\n\n\tDid you mean '--{suggestion}'?"
    if shown.startswith("-"):
        message += (f"\n\n\tIf you tried to supply `{shown}` as a value rather than a flag, "
                    f"use `-- {shown}`")
    return report(message, usage_text)


def not_possible(quoted, suggestion=None):
    message = f"{quoted} isn't a valid value for '--calc <CALC>'" + POSSIBLE
    if suggestion:
        message += f'\n\n\tDid you mean "{suggestion}"?'
    return report(message)


def value_missing(form):
    message = f"The argument '{form}' requires a value but none was supplied"
    return report(message + (POSSIBLE if form == "--calc <CALC>" else ""))


def required(*forms, usage_text):
    lines = "".join("\n    " + f for f in forms)
    return report("The following required arguments were not provided:" + lines, usage_text)


def on_flag(value, flag, usage_line):
    return report(f"The value '{value}' was provided to '{flag}' but it wasn't expecting any more "
                  "values", usage_line)


NOT_UNICODE = report("Invalid UTF-8 was detected in one or more arguments", FULL)

# (arguments, standard error) for the cases that tell a sound walk from a near miss.
EDGE_CASES = [
    (["rom.ch8"], required("--calc <CALC>", usage_text=CALC_FILE)),
    (["-v", "x"], required("--calc <CALC>", "<FILE>",
                           usage_text=usage("--calc <CALC>", "--var-name <VAR_NAME>", "<FILE>"))),
    # A repeated option leaves the list by swapping in its last entry, then rejoins at the end.
    (["-o", "a", "-v", "b", "-f", "c", "-o", "d"],
     required("--calc <CALC>", "<FILE>", usage_text=usage(
         "--calc <CALC>", "--folder <FOLDER>", "--var-name <VAR_NAME>", "--output <OUTPUT>",
         "<FILE>"))),
    (["-c", "ti", "rom.ch8"], not_possible('"ti"', "ti89")),
    (["-c", "TI89", "rom.ch8"], not_possible('"TI89"')),
    (["--calc=", "rom.ch8"], not_possible('""')),
    (["-c", "a\tb", "rom.ch8"], not_possible('"a\\tb"')),
    (["-c", "nonsense", "-f", "x", "rom.ch8"], not_possible('"nonsense"')),
    (["-c", "nonsense", "-c", "ti89", "rom.ch8"], not_possible('"nonsense"')),
    (["-c", "nonsense", "-h"], not_possible('"nonsense"')),
    (["rom.ch8", "-c"], value_missing("--calc <CALC>")),
    (["-c"], value_missing("--calc <CALC>")),
    (["-c", "--"], value_missing("--calc <CALC>")),
    (["rom.ch8", "-f"], value_missing("--folder <FOLDER>")),
    (["-c", "-f", "x", "rom.ch8"], value_missing("--calc <CALC>")),
    (["-f", "-c", "ti89", "rom.ch8"], value_missing("--folder <FOLDER>")),
    (["-c", "-f", "x"], required("<FILE>", usage_text=usage(
        "--calc <CALC>", "--folder <FOLDER>", "<FILE>"))),
    (["--bogus=1"], unexpected("--bogus")),
    (["--=x"], unexpected("--")),
    (["--hlep"], unexpected("--hlep", "help", usage("--calc <CALC>", "--help", "<FILE>"))),
    (["--colour"], unexpected("--colour")),
    (["-c", "nonsense", "--bogus"], unexpected("--bogus", usage_text=CALC_FILE)),
    (["rom.ch8", "--outptu", "x"],
     unexpected("--outptu", "output", usage("--calc <CALC>", "--output <OUTPUT>", "<FILE>"))),
    (["-x"], unexpected("-x")),
    (["-c", "ti89", "-xc"], unexpected("-x")),
    (["a.ch8", "b.ch8"], unexpected("b.ch8")),
    (["a.ch8", "--", "-b"], unexpected("-b")),
    (["rom.ch8", "-c", "--", "ti89"], unexpected("ti89")),
    (["--help="], on_flag("", "--help", f"{PROGRAM} [OPTIONS] --calc <CALC> <FILE>")),
    (["-o", "out", "-c", "ti89", "--version=1"],
     on_flag("1", "--version", f"{PROGRAM} --calc <CALC> --output <OUTPUT> <FILE>")),
    (["-o", "out", "--version=1"],
     on_flag("1", "--version", f"{PROGRAM} [OPTIONS] --calc <CALC> <FILE>")),
]

# Invalid UTF-8 in each place an argument can carry it; shown parts become U+FFFD.
NOT_UNICODE_CASES = [
    ([b"r\xff.ch8", b"-c", b"ti89"], NOT_UNICODE),
    ([b"rom.ch8", b"-c", b"ti89", b"--var-name", b"\xff"], NOT_UNICODE),
    ([b"rom.ch8", b"-c", b"ti89", b"--folder=\xfe"], NOT_UNICODE),
    ([b"rom.ch8", b"-c", b"ti89", b"-o\xc3"], NOT_UNICODE),
    ([b"rom.ch8", b"-c", b"ti89", b"x\xffy"], unexpected("x\ufffdy")),
    ([b"--outp\xffut", b"-c", b"ti89", b"rom.ch8"],
     unexpected("--outp\ufffdut", "output", usage("--calc <CALC>", "--output <OUTPUT>", "<FILE>"))),
    ([b"-\xffc"], unexpected("-\ufffd")),
    ([b"-c", b"ti\xff89", b"rom.ch8"], not_possible('"ti\ufffd89"', "ti89")),
    ([b"--help=\xff"], on_flag("\ufffd", "--help", f"{PROGRAM} [OPTIONS] --calc <CALC> <FILE>")),
]


class UsageErrorReports(TempDirTestCase):
    def check(self, args, expected):
        out = self.run_tool(args)
        self.assertEqual((out.status, out.stdout), (2, b""), args)
        self.assertEqual(out.stderr.decode(errors="replace"), expected.decode(), args)
        self.assertEqual(out.stderr, expected, args)

    def test_no_arguments(self):
        self.check([], f"""\
error: The following required arguments were not provided:
    --calc <CALC>
    <FILE>

USAGE:
    {PROGRAM} [OPTIONS] --calc <CALC> <FILE>

For more information try --help
""".encode())

    def test_invalid_calculator_with_suggestion(self):
        self.check(["-c", "ti92", "rom.ch8"], b"""\
error: "ti92" isn't a valid value for '--calc <CALC>'
\t[possible values: ti89, ti92p, v200]

\tDid you mean "ti92p"?

For more information try --help
""")

    def test_unknown_option_with_suggestion(self):
        self.check(["--outpt", "x", "-c", "ti89", "rom.ch8"], f"""\
error: Found argument '--outpt' which wasn't expected, or isn't valid in this context

\tDid you mean '--output'?

\tIf you tried to supply `--outpt` as a value rather than a flag, use `-- --outpt`

USAGE:
    {PROGRAM} --calc <CALC> --output <OUTPUT> <FILE>

For more information try --help
""".encode())

    def test_value_on_the_help_flag(self):
        self.check(["--help=x"], f"""\
error: The value 'x' was provided to '--help' but it wasn't expecting any more values

{PROGRAM} [OPTIONS] --calc <CALC> <FILE>

For more information try --help
""".encode())

    def test_edge_cases(self):
        rom = self.write("rom.ch8", b"\x00\xe0")
        for args, expected in EDGE_CASES:
            with self.subTest(args=args):
                self.check(args, expected)
        # A usage error ends the run before any file is touched.
        self.assertEqual(harness.files_in(self.dir), {"rom.ch8": rom.read_bytes()})

    @unittest.skipIf(WINDOWS, "Wine decodes argument bytes itself, invalid ones as U+FFFD")
    def test_arguments_that_are_not_utf8(self):
        for args, expected in NOT_UNICODE_CASES:
            with self.subTest(args=args):
                self.check(args, expected)


class UnwritableStandardError(TempDirTestCase):
    def test_closed_pipe_still_gives_status_2(self):
        proc = subprocess.Popen(harness.command(["--bogus"]), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        proc.stderr.close()
        out, _ = proc.communicate(timeout=60)
        self.assertEqual((proc.returncode, out), (2, b""))

    @unittest.skipIf(WINDOWS, "needs a closed descriptor and /dev/full")
    def test_closed_or_full_stream_still_gives_status_2(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run(harness.command([]), stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=full, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (2, b""))
        done = subprocess.run(harness.command(["-x"]), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, preexec_fn=lambda: os.close(2),
                              timeout=60)
        self.assertEqual((done.returncode, done.stdout), (2, b""))


if __name__ == "__main__":
    unittest.main()
