"""Hostile inputs to the real binary: odd files as the ROM, huge and invalid arguments, closed and
full standard streams. Each case checks the status, both streams and the files left behind.
(A plain folder, /dev/zero and /dev/full as the output file are in test_convert.)"""

import fcntl
import os
import subprocess
import threading
import unittest

import harness
from harness import INVALID_DATA, TempDirTestCase, WINDOWS


os_error = harness.os_error_line

IS_A_DIRECTORY = os_error(21, "IsADirectory", "Is a directory")
NAME_TOO_LONG = os_error(36, "InvalidFilename", "File name too long")
NOT_FOUND = os_error(2, "NotFound", "No such file or directory")
FULL_USAGE = b"USAGE:\n    velmora [OPTIONS] --calc <CALC> <FILE>\n"
MORE_INFO = b"\n\nFor more information try --help\n"
NOT_UNICODE = (b"error: Invalid UTF-8 was detected in one or more arguments\n\n" + FULL_USAGE +
               MORE_INFO[1:])
POSSIBLE_VALUES = b"\n\t[possible values: ti89, ti92p, v200]"


def not_possible(quoted_value):
    return (b"error: " + quoted_value + b" isn't a valid value for '--calc <CALC>'" +
            POSSIBLE_VALUES + MORE_INFO)


@unittest.skipIf(WINDOWS, "Linux files, devices, argument limits and streams")
class BadInputTest(TempDirTestCase):

    def setUp(self):
        super().setUp()
        # Every ROM converts under the variable name "game", so files can be compared.
        self.write("empty.ch8", b"")
        self.check(["-c", "ti89", "-v", "game", "-o", "empty", "empty.ch8"])
        self.empty_89y = (self.dir / "empty.89y").read_bytes()
        for name in ("empty.ch8", "empty.89y"):
            (self.dir / name).unlink()

    def check(self, args, status=0, stdout=b"", stderr=b"", **kwargs):
        outcome = self.run_tool(args, **kwargs)
        self.assertEqual((outcome.status, outcome.stdout, outcome.stderr),
                         (status, stdout, stderr))

    def assert_files(self, expected):
        self.assertEqual(harness.files_in(self.dir), expected)

    def test_roms_that_are_not_ordinary_files(self):
        (self.dir / "sub").mkdir()
        os.truncate(self.write("sparse.ch8", b""), 10 << 30)
        for rom, stderr in [(".", IS_A_DIRECTORY),
                            ("sub/", IS_A_DIRECTORY),
                            # Reported at once: only one byte more than a ROM may hold is read.
                            ("sparse.ch8", INVALID_DATA)]:
            with self.subTest(rom=rom):
                self.check(["-c", "ti89", "-o", "out", rom], 1, stderr=stderr, timeout=10)
                self.assertFalse((self.dir / "out.89y").exists())
        (self.dir / "sparse.ch8").unlink()

    def test_fifo_whose_writer_closes_at_once_is_an_empty_rom(self):
        fifo = self.dir / "pipe.ch8"
        os.mkfifo(fifo)
        # Opening for writing waits for the tool to open it for reading.
        writer = threading.Thread(target=lambda: open(fifo, "wb").close(), daemon=True)
        writer.start()
        try:
            self.check(["-c", "ti89", "-v", "game", "-o", "out", "pipe.ch8"], timeout=10)
        finally:
            if writer.is_alive():  # the tool never opened it: release the writer
                os.close(os.open(fifo, os.O_RDONLY | os.O_NONBLOCK))
            writer.join(timeout=10)
        fifo.unlink()
        self.assert_files({"out.89y": self.empty_89y})
        self.assertEqual(len(self.empty_89y), 99)

    def test_endless_pipe_is_refused_at_once(self):
        with subprocess.Popen(["yes"], stdout=subprocess.PIPE) as endless:
            self.check(["-c", "ti89", "-o", "out", "/dev/stdin"], 1, stderr=INVALID_DATA,
                       stdin=endless.stdout, timeout=10)
            endless.kill()
        self.assert_files({})

    def test_paths_too_long_for_the_system(self):
        for rom in ["a" * 5000 + ".ch8",  # one component longer than any name may be
                    "d/" * 2100 + "x.ch8"]:  # short components, but beyond PATH_MAX
            with self.subTest(length=len(rom)):
                self.check(["-c", "ti89", "-o", "out", rom], 1, stderr=NAME_TOO_LONG)
                self.assert_files({})
        self.write("game.ch8", b"\x00\xe0")
        self.check(["-c", "ti89", "-o", "o" * 5000, "game.ch8"], 1, stderr=NAME_TOO_LONG)
        self.assert_files({"game.ch8": b"\x00\xe0"})

    def test_invalid_utf8_in_arguments(self):
        self.write("game.ch8", b"\x00\xe0")
        for args, stderr in [([b"rom\xff.ch8"], NOT_UNICODE),
                             ([b"-o", b"out\xc3", b"game.ch8"], NOT_UNICODE),
                             ([b"-v\xed\xa0\x80", b"game.ch8"], NOT_UNICODE),  # a surrogate
                             # ED takes 80..9F next; 7F is ASCII, which breaks the sequence.
                             ([b"-v", b"a\xed\x7f\x80", b"game.ch8"], NOT_UNICODE),
                             ([b"--folder=\xc0\xaf", b"game.ch8"], NOT_UNICODE),  # overlong
                             ([b"game.ch8", b"-c", b"\xff"], not_possible('"\ufffd"'.encode()))]:
            with self.subTest(args=args):
                calc = [] if b"-c" in args else [b"-c", b"ti89"]
                self.check(calc + args, 2, stderr=stderr)
                self.assert_files({"game.ch8": b"\x00\xe0"})

    def test_argument_of_100_kilobytes(self):
        self.write("game.ch8", b"")
        long_value = "x" * 100_000
        # A long variable name is clipped like any other.
        self.check(["-c", "ti89", "-v", "game" + long_value, "game.ch8"])
        clipped = self.empty_89y[:64] + b"gamexxxx" + self.empty_89y[72:]
        self.assert_files({"game.ch8": b"", "game.89y": clipped})
        self.check(["-c", long_value, "game.ch8"], 2,
                   stderr=not_possible(b'"' + long_value.encode() + b'"'))
        self.check([f"--{long_value}=1", "game.ch8"], 2,
                   stderr=b"error: Found argument '--" + long_value.encode() +
                   b"' which wasn't expected, or isn't valid in this context\n\n"
                   b"\tIf you tried to supply `--" + long_value.encode() +
                   b"` as a value rather than a flag, use `-- --" + long_value.encode() +
                   b"`\n\n" + FULL_USAGE + MORE_INFO[1:])
        self.assert_files({"game.ch8": b"", "game.89y": clipped})

    def test_100000_arguments(self):
        self.write("game.ch8", b"")
        repeated = ["-fx"] * 99_997
        for args, status, stderr in [
                # Later occurrences replace earlier ones; the last folder is the one written.
                (repeated + ["-c", "ti89", "-vgame"], 0, b""),
                # Repeating an option does not grow the list the usage text is built from: the
                # repeated option moves to its end.
                (repeated + ["-ffolder", "-vgame", "-ffinal"], 2,
                 b"error: The following required arguments were not provided:\n"
                 b"    --calc <CALC>\n\n"
                 b"USAGE:\n    velmora --calc <CALC> --var-name <VAR_NAME> --folder <FOLDER> "
                 b"<FILE>" + MORE_INFO),
                # The surplus value at the very end is still found.
                (repeated + ["-c", "ti89", "b.ch8"], 2,
                 b"error: Found argument 'b.ch8' which wasn't expected, or isn't valid in this "
                 b"context\n\n" + FULL_USAGE + MORE_INFO[1:])]:
            with self.subTest(args=args[-3:]):
                self.assertEqual(len(args) + 1, 100_001)
                self.check(["game.ch8"] + args, status, stderr=stderr)
        expected = bytearray(self.empty_89y)
        expected[10:18] = b"x\0\0\0\0\0\0\0"  # the folder field, outside the checksum
        self.assert_files({"game.ch8": b"", "game.89y": bytes(expected)})

    def run_with_streams(self, args, redirections):
        """Runs the tool through the shell with its standard streams redirected or closed."""
        script = 'exec "$0" "$@" ' + redirections
        done = subprocess.run(["sh", "-c", script] + harness.command(args), cwd=self.dir,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)
        self.assertEqual((done.stdout, done.stderr), (b"", b""))
        return done.returncode

    def test_closed_and_full_standard_streams(self):
        self.write("game.ch8", b"")
        # With all three closed the ROM is opened as descriptor 0.
        for redirections in [">&- 2>&-", "<&- >&- 2>&-", ">/dev/full 2>/dev/full"]:
            # Help and version that cannot be written are a failure like any other write.
            for args, status, converts in [(["-h"], 1, False), (["--version"], 1, False),
                                           (["-c", "ti90", "game.ch8"], 2, False),
                                           (["-c", "ti89", "missing.ch8"], 1, False),
                                           (["-c", "ti89", "-v", "game", "game.ch8"], 0, True)]:
                with self.subTest(redirections=redirections, args=args):
                    self.assertEqual(self.run_with_streams(args, redirections), status)
                    # With both streams closed the ROM and the output get descriptors 1 and 2:
                    # nothing meant for a stream may land in them.
                    output = {"game.89y": self.empty_89y} if converts else {}
                    self.assert_files({"game.ch8": b"", **output})
                    (self.dir / "game.89y").unlink(missing_ok=True)

    def test_failure_line_stops_at_the_first_failed_write(self):
        # Standard error is a non-blocking pipe with room for 8 more bytes: "Error: " fits, the
        # rendering does not (a pipe takes a write of up to 4096 bytes whole or not at all), and
        # nothing after the failed piece may be written, although the line feed would fit.
        read_end, write_end = os.pipe()
        try:
            fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, 4096)
            self.assertEqual(fcntl.fcntl(write_end, fcntl.F_GETPIPE_SZ), 4096)
            os.set_blocking(write_end, False)
            filler = b"x" * (4096 - 8)
            self.assertEqual(os.write(write_end, filler), len(filler))
            done = subprocess.run(harness.command(["-c", "ti89", "missing.ch8"]), cwd=self.dir,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=write_end, timeout=60)
            os.close(write_end)
            write_end = None
            with os.fdopen(read_end, "rb") as pipe:
                read_end = None
                received = pipe.read()
        finally:
            for fd in (read_end, write_end):
                if fd is not None:
                    os.close(fd)
        self.assertEqual((done.returncode, done.stdout), (1, b""))
        self.assertEqual(received, filler + b"Error: ")


if __name__ == "__main__":
    unittest.main()
