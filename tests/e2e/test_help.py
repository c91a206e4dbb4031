"""Help screen, version line and colour: the real binary on pipes, files and a pseudo-terminal."""

import os
import re
import select
import shutil
import subprocess
import tempfile
import tty
import unittest
from pathlib import Path

import harness
from harness import TempDirTestCase, WINDOWS, PROGRAM

ESC = "\x1b"
RESET = ESC + "[0m"
BOLD = ESC + "[1m"
GREEN = ESC + "[32m"
YELLOW = ESC + "[33m"
RED = ESC + "[31m"

VERSION = b"velmora 1.0.0\n"

# Standard output redirected by the shell (or left a pipe nobody reads), and the failure line
# that writing the help or version text to it gives: the line of any other failed write.
if WINDOWS:
    # Wine's codes and texts; Windows' own texts are longer.
    WRITE_FAILURES = [(">/dev/full", harness.os_error_line(112, "StorageFull", "Disk full.")),
                      (">&-", harness.os_error_line(6, "Uncategorized", "Invalid handle.")),
                      ("", harness.os_error_line(233, "Uncategorized", "Pipe not connected."))]
else:
    WRITE_FAILURES = [(">/dev/full",
                       harness.os_error_line(28, "StorageFull", "No space left on device")),
                      (">&-", harness.os_error_line(9, "Uncategorized", "Bad file descriptor")),
                      ("", harness.os_error_line(32, "BrokenPipe", "Broken pipe"))]

OPTION_LINES = [
    "    -c, --calc <CALC>            The target calculator [possible values: ti89, ti92p, v200]",
    "    -f, --folder <FOLDER>        On-calculator folder, clipped to 8 characters [default: main]",
    "    -h, --help                   Print help information",
    "    -o, --output <OUTPUT>        The file to place output in (Optional)",
    "    -v, --var-name <VAR_NAME>    On-calculator variable name, clipped to 8 characters (Optional)",
    "    -V, --version                Print version information",
]


def help_lines(program, first_word="velmora"):
    """Every line of the help screen but the author line (None in its place)."""
    return [
        f"{first_word} 1.0.0",
        None,
        "",
        "USAGE:",
        f"    {program} [OPTIONS] --calc <CALC> <FILE>",
        "",
        "ARGS:",
        "    <FILE>    CHIP-8 ROM",
        "",
        "OPTIONS:",
    ] + OPTION_LINES


def help_pieces(author):
    """The help screen as (colour, text) pieces, cut where the screen is cut for colour."""
    good, warning, plain = GREEN, YELLOW, ""
    nl = (plain, "\n")
    pieces = [(good, "velmora"), (plain, " "), (plain, "1.0.0"), nl, (plain, author), nl,
              nl, (warning, "USAGE:"), nl,
              (plain, "    "), (plain, f"{PROGRAM} [OPTIONS] --calc <CALC> <FILE>"), nl, nl,
              (warning, "ARGS:"), nl,
              (plain, "    "), (good, "<FILE>"), (plain, "    "), (plain, "CHIP-8 ROM"), nl,
              nl, (warning, "OPTIONS:"), nl]
    options = [("-c", "--calc", " <CALC>", 12,
                "The target calculator [possible values: ti89, ti92p, v200]"),
               ("-f", "--folder", " <FOLDER>", 8,
                "On-calculator folder, clipped to 8 characters [default: main]"),
               ("-h", "--help", None, 19, "Print help information"),
               ("-o", "--output", " <OUTPUT>", 8, "The file to place output in (Optional)"),
               ("-v", "--var-name", " <VAR_NAME>", 4,
                "On-calculator variable name, clipped to 8 characters (Optional)"),
               ("-V", "--version", None, 16, "Print version information")]
    for short, long, value, spaces, text in options:
        pieces += [(plain, "    "), (good, short), (plain, ", "), (good, long)]
        if value:
            pieces.append((good, value))
        pieces += [(plain, " " * spaces), (plain, text), nl]
    return pieces


def render(pieces):
    """The bytes a terminal receives for the pieces when colour is on."""
    return "".join(RESET + colour + text + RESET for colour, text in pieces).encode()


def run_on_pty(args, stream, env_changes):
    """Runs velmora with `stream` ("stdout" or "stderr") on a raw pseudo-terminal and the
    other on a pipe; returns (status, terminal bytes, pipe bytes)."""
    env = dict(os.environ)
    env.pop("NO_COLOR", None)
    env.pop("TERM", None)
    env.update(env_changes)
    master, slave = os.openpty()
    tty.setraw(slave)  # no "\n" to "\r\n" translation: the bytes arrive as written
    try:
        streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, stream: slave}
        proc = subprocess.Popen(harness.command(args), env=env, stdin=subprocess.DEVNULL,
                                **streams)
        os.close(slave)
        slave = None
        received = b""
        while True:
            ready, _, _ = select.select([master], [], [], 30)
            if not ready:
                proc.kill()
                raise AssertionError("no output on the terminal within 30 s")
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: every writer has gone
                break
            if not chunk:
                break
            received += chunk
        other = proc.stderr if stream == "stdout" else proc.stdout
        piped = other.read()
        other.close()
        status = proc.wait(timeout=30)
    finally:
        if slave is not None:
            os.close(slave)
        os.close(master)
    return status, received, piped


class HelpAndVersion(TempDirTestCase):
    def check_help(self, out, program=PROGRAM, first_word="velmora"):
        self.assertEqual(out.status, 0)
        self.assertEqual(out.stderr, b"")
        text = out.stdout.decode()
        self.assertTrue(text.endswith("Print version information\n"), text)
        lines = text[:-1].split("\n")
        expected = help_lines(program, first_word)
        self.assertEqual(len(lines), len(expected), text)
        self.assertNotEqual(lines[1].strip(), "", "the author line is empty")
        lines[1] = None
        self.assertEqual(lines, expected)

    def test_help_screen(self):
        outcomes = [self.run_tool(["-h"]), self.run_tool(["--help"])]
        self.check_help(outcomes[0])
        self.assertEqual(outcomes[1].stdout, outcomes[0].stdout)
        self.assertEqual(outcomes[1].status, 0)

    def test_version_line(self):
        for flag in ["-V", "--version"]:
            out = self.run_tool([flag])
            self.assertEqual((out.status, out.stdout, out.stderr), (0, VERSION, b""), flag)

    def test_help_or_version_ends_the_walk(self):
        help_screen = self.run_tool(["-h"]).stdout
        cases = [
            (["-c", "-h"], help_screen),
            (["-h", "--bogus"], help_screen),
            (["-h", "-c", "nonsense", "a.ch8", "b.ch8"], help_screen),
            (["rom.ch8", "--calc=ti89", "--help", "--calc"], help_screen),
            (["-V", "--bogus", "-c"], VERSION),
            (["-v", "name", "--version", "-h"], VERSION),
        ]
        for args, expected in cases:
            out = self.run_tool(args)
            self.assertEqual((out.status, out.stdout, out.stderr), (0, expected, b""), args)

    def test_spaces_in_the_program_name_make_the_first_word(self):
        name = "my tool.exe" if WINDOWS else "my tool"
        program = self.dir / name
        shutil.copy(harness.BIN, program)
        first_word = name.replace(" ", "-")
        outcomes = {}
        for flag in ["-h", "-V"]:
            done = subprocess.run(harness.EMULATOR + [str(program), flag], capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=60)
            outcomes[flag] = harness.Outcome(done.returncode, done.stdout, done.stderr)
        self.check_help(outcomes["-h"], program=name, first_word=first_word)
        self.assertEqual((outcomes["-V"].status, outcomes["-V"].stdout),
                         (0, first_word.encode() + b" 1.0.0\n"))

    @unittest.skipIf(WINDOWS, "the Windows program takes its name from the process, not argv[0]")
    def test_program_name_from_the_first_argument(self):
        cases = [
            ("/opt/tools/velmora-dev", "velmora-dev"),
            ("tools/velmora-dev/./", "velmora-dev"),
            ("tools/..", "velmora"),
            ("", "velmora"),
            (b"tools/bad\xff", "velmora"),
            ("C:conv", "C:conv"),  # no drives here: a colon is part of the name
        ]
        for argv0, program in cases:
            done = subprocess.run([argv0, "-h"], executable=harness.BIN, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=60)
            self.check_help(harness.Outcome(done.returncode, done.stdout, done.stderr),
                            program=program)

    @unittest.skipUnless(WINDOWS and harness.EMULATOR, "a drive prefix typed in Wine's cmd.exe")
    def test_program_name_after_a_drive_prefix(self):
        # Typed in cmd.exe as C:velmora.exe (velmora.exe in drive C's current folder), the path
        # reaches the tool as typed; a start through wine itself would give it a full path.
        drive_c = Path(os.environ.get("WINEPREFIX", Path.home() / ".wine")) / "drive_c"
        with tempfile.TemporaryDirectory(prefix="velmora-e2e-", dir=drive_c) as folder:
            shutil.copy(harness.BIN, Path(folder) / "velmora.exe")
            line = f"cd /d C:\\{Path(folder).name} && C:velmora.exe -x"
            done = subprocess.run(harness.EMULATOR + ["cmd", "/c", line], capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (2, b""))
        self.assertEqual(done.stderr,
                         b"error: Found argument '-x' which wasn't expected, or isn't valid in this"
                         b" context\n\n\tIf you tried to supply `-x` as a value rather than a flag,"
                         b" use `-- -x`\n\nUSAGE:\n    velmora.exe [OPTIONS] --calc <CALC> <FILE>\n"
                         b"\nFor more information try --help\n")

    def test_no_escape_sequences_when_redirected(self):
        colour_env = {"TERM": "xterm-256color"}
        out = self.run_tool(["-h"], env=colour_env)
        self.assertNotIn(b"\x1b", out.stdout)
        error = self.run_tool([], env=colour_env)
        self.assertEqual(error.status, 2)
        self.assertTrue(error.stderr.startswith(b"error:"), error.stderr)
        self.assertNotIn(b"\x1b", error.stderr)
        with open(self.dir / "help.txt", "wb") as f:
            subprocess.run(harness.command(["--help"]), stdout=f, stdin=subprocess.DEVNULL,
                           env=dict(os.environ, **colour_env), timeout=60, check=True)
        self.assertEqual((self.dir / "help.txt").read_bytes(), out.stdout)

    def test_failed_write_of_the_text_is_a_failure(self):
        # Standard output is a pipe whose reader has gone, unless the shell redirects it.
        # Standard error stays a pipe, so the failure line is seen even with standard output
        # closed.
        for redirection, stderr in WRITE_FAILURES:
            for flag in ["--help", "--version"]:
                with self.subTest(redirection=redirection, flag=flag):
                    read_end, write_end = os.pipe()
                    os.close(read_end)
                    try:
                        done = subprocess.run(
                            ["sh", "-c", 'exec "$0" "$@" ' + redirection] +
                            harness.command([flag]), cwd=self.dir, stdin=subprocess.DEVNULL,
                            stdout=write_end, stderr=subprocess.PIPE, timeout=60)
                    finally:
                        os.close(write_end)
                    self.assertEqual((done.returncode, done.stderr), (1, stderr))


@unittest.skipIf(WINDOWS, "Wine re-renders console output, so its bytes are not the program's")
class ColourOnATerminal(TempDirTestCase):
    def setUp(self):
        super().setUp()
        self.plain_help = self.run_tool(["-h"]).stdout
        self.author = self.plain_help.decode().split("\n")[1]

    def test_help_in_colour(self):
        expected = render(help_pieces(self.author))
        for env in [{"TERM": "xterm-256color"}, {}]:
            status, screen, err = run_on_pty(["-h"], "stdout", env)
            self.assertEqual((status, err), (0, b""), env)
            self.assertEqual(screen, expected, env)

    def test_version_in_colour(self):
        status, screen, _ = run_on_pty(["--version"], "stdout", {"TERM": "xterm"})
        self.assertEqual((status, screen), (0, RESET.encode() + VERSION + RESET.encode()))

    def test_plain_on_a_terminal_when_the_environment_says_so(self):
        for env in [{"TERM": "dumb"}, {"NO_COLOR": ""}, {"NO_COLOR": "1", "TERM": "xterm"}]:
            status, screen, _ = run_on_pty(["-h"], "stdout", env)
            self.assertEqual((status, screen), (0, self.plain_help), env)

    def test_usage_error_in_colour(self):
        plain = self.run_tool([]).stderr
        status, report, out = run_on_pty([], "stderr", {"TERM": "xterm"})
        self.assertEqual((status, out), (2, b""))
        text = report.decode()
        error_piece = RESET + BOLD + RED + "error:" + RESET
        self.assertTrue(text.startswith(error_piece), repr(text))
        # Every piece is wrapped in its own reset, with at most a bold and a colour.
        piece = re.escape(RESET) + r"(?:\x1b\[1m)?(?:\x1b\[3[123]m)?([^\x1b]*)" + re.escape(RESET)
        self.assertRegex(text, "^(?:" + piece + ")+$")
        self.assertEqual("".join(re.findall(piece, text)).encode(), plain)
        self.assertEqual(text.count(BOLD), 1)

        status, report, _ = run_on_pty([], "stderr", {"TERM": "dumb"})
        self.assertEqual((status, report), (2, plain))


if __name__ == "__main__":
    unittest.main()
