"""Fault injection on the real binary (Linux): a preloaded shim makes chosen opens, reads, writes
and closes of the ROM and the output file fail, and each case checks the status, both streams and
what is left on disk."""

import os
import subprocess
import unittest

import harness
from harness import TempDirTestCase, WINDOWS

SHIM = os.environ.get("VELMORA_FAULT_SHIM", "")
# The shim cannot reach the static velmora; this is the same program linked dynamically.
DYNAMIC_BIN = os.environ.get("VELMORA_DYNAMIC_BIN", "")

os_error = harness.os_error_line

WRITE_ZERO = b'Error: Error { kind: WriteZero, message: "failed to write whole buffer" }\n'
EIO = os_error(5, "Uncategorized", "Input/output error")
ENOSPC = os_error(28, "StorageFull", "No space left on device")
EACCES = os_error(13, "PermissionDenied", "Permission denied")
EROFS = os_error(30, "ReadOnlyFilesystem", "Read-only file system")
EDQUOT = os_error(122, "FilesystemQuotaExceeded", "Disk quota exceeded")

# Large enough for several reads when they are cut short, with escapes in its stream.
ROM = bytes(range(256)) + bytes(144)
ARGS = ["-c", "ti89", "-v", "game", "-o", "out"]
OLD_OUTPUT = b"an earlier file that must survive"


@unittest.skipIf(WINDOWS, "LD_PRELOAD is Linux's")
class FaultInjectionTest(TempDirTestCase):

    def setUp(self):
        super().setUp()
        if not SHIM or not DYNAMIC_BIN:
            self.skipTest("VELMORA_FAULT_SHIM or VELMORA_DYNAMIC_BIN is not set")

    def run_faulty(self, rules, rom_name="rom.ch8", output="out"):
        """Runs the dynamic binary with the shim preloaded; returns status, stdout, stderr and the
        faults the shim injected."""
        log = self.dir.parent / f"{self.dir.name}.faults"
        env = dict(os.environ, LD_PRELOAD=SHIM, VELMORA_FAULT=rules, VELMORA_FAULT_LOG=str(log))
        # A sanitizer runtime wants to be loaded first; the shim needs none of its own.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"),
                                                     "verify_asan_link_order=0"]))
        args = ["-c", "ti89", "-v", "game", "-o", output, rom_name]
        done = subprocess.run([DYNAMIC_BIN] + args, cwd=self.dir, env=env, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=60)
        injected = log.read_text().splitlines() if log.exists() else []
        log.unlink(missing_ok=True)
        return done.returncode, done.stdout, done.stderr, injected

    def assert_injected(self, rules, injected):
        """Every rule hit at least once, so that no case passes with nothing injected."""
        for rule in rules.split(","):
            op, when, kind = rule.split(":")
            self.assertIn(f"{op} {when.rstrip('+')} {kind}", injected, rule)

    def clean_output(self, rom):
        """The file a run without faults writes for `rom`."""
        self.write("clean.ch8", rom)
        status, stdout, stderr, _ = self.run_faulty("", "clean.ch8", "clean")
        self.assertEqual((status, stdout, stderr), (0, b"", b""))
        data = (self.dir / "clean.89y").read_bytes()
        for name in ("clean.ch8", "clean.89y"):
            (self.dir / name).unlink()
        return data

    def test_retried_and_completed_calls_give_the_clean_file(self):
        clean = self.clean_output(ROM)
        for rules in ["read:1:eintr",
                      "read:1+:short",
                      "write:1:eintr,write:3:eintr",
                      "write:1+:short",
                      "read:1:eintr,read:2:short,write:2:short,write:3:eintr",
                      # The output is closed first, then the ROM, which was only read: a
                      # failure to close that one loses nothing.
                      "close:2:EIO"]:
            with self.subTest(rules=rules):
                self.write("rom.ch8", ROM)
                status, stdout, stderr, injected = self.run_faulty(rules)
                self.assertEqual((status, stdout, stderr), (0, b"", b""))
                self.assert_injected(rules, injected)
                self.assertEqual(sorted(os.listdir(self.dir)), ["out.89y", "rom.ch8"])
                self.assertEqual((self.dir / "out.89y").read_bytes(), clean)

    def test_broken_pipe_on_read_ends_the_input(self):
        # The first read is cut to half the request (half of 400 + 1 bytes), then the pipe breaks:
        # what arrived before is the ROM.
        expected = self.clean_output(ROM[:200])
        self.write("rom.ch8", ROM)
        rules = "read:1:short,read:2:EPIPE"
        status, stdout, stderr, injected = self.run_faulty(rules)
        self.assertEqual((status, stdout, stderr), (0, b"", b""))
        self.assert_injected(rules, injected)
        self.assertEqual((self.dir / "out.89y").read_bytes(), expected)

    def test_failed_write_or_close_leaves_the_pieces_before_it(self):
        clean = self.clean_output(ROM)
        header, data, trailer = clean[:91], clean[91:-8], clean[-8:-2]
        empty = self.clean_output(b"")
        # The four pieces are header, data, trailer and checksum, one write each; an empty ROM
        # has no data piece and so issues no write for it. A close that fails (a network file
        # system reporting a write it held back) fails the run like a write, and the file it
        # was given stays; when a write failed before, that failure is the one told.
        for rom, rules, stderr, left in [
                (ROM, "write:1:zero", WRITE_ZERO, b""),
                (ROM, "write:2:zero", WRITE_ZERO, header),
                (ROM, "write:2:short,write:3:zero", WRITE_ZERO,
                 header + data[:len(data) // 2]),
                (ROM, "write:3:EIO", EIO, header + data),
                (ROM, "write:4:ENOSPC", ENOSPC, header + data + trailer),
                (b"", "write:3:EIO", EIO, empty[:-2]),
                (ROM, "close:1:EIO", EIO, clean),
                (ROM, "close:1:ENOSPC", ENOSPC, clean),
                (ROM, "close:1:EDQUOT", EDQUOT, clean),
                (b"", "close:1:EIO", EIO, empty),
                (ROM, "write:2:EIO,close:1:ENOSPC", EIO, header)]:
            with self.subTest(rules=rules, rom_size=len(rom)):
                self.write("rom.ch8", rom)
                status, stdout, stderr_seen, injected = self.run_faulty(rules)
                self.assertEqual((status, stdout, stderr_seen), (1, b"", stderr))
                self.assert_injected(rules, injected)
                self.assertEqual(sorted(os.listdir(self.dir)), ["out.89y", "rom.ch8"])
                self.assertEqual((self.dir / "out.89y").read_bytes(), left)

    def test_failed_open_read_or_create_leaves_nothing_new(self):
        for rules, stderr in [("open:1:EACCES", EACCES),
                              ("read:1:EIO", EIO),
                              ("read:1:short,read:2:EIO", EIO),
                              ("create:1:EACCES", EACCES),
                              ("create:1:EROFS", EROFS)]:
            for existing in (None, OLD_OUTPUT):
                with self.subTest(rules=rules, existing_output=existing is not None):
                    for name in os.listdir(self.dir):
                        (self.dir / name).unlink()
                    self.write("rom.ch8", ROM)
                    before = {"rom.ch8": ROM}
                    if existing is not None:
                        before["out.89y"] = self.write("out.89y", existing).read_bytes()
                    status, stdout, stderr_seen, injected = self.run_faulty(rules)
                    self.assertEqual((status, stdout, stderr_seen), (1, b"", stderr))
                    self.assert_injected(rules, injected)
                    self.assertEqual({name: (self.dir / name).read_bytes()
                                      for name in os.listdir(self.dir)}, before)


if __name__ == "__main__":
    unittest.main()
