"""End-to-end conversion: the real binary, its streams, status and the files it leaves."""

import json
import os
import random
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import harness
from harness import INVALID_DATA, TempDirTestCase, WINDOWS


def decode_stream(stream):
    """The calculator's reading of a compressed stream: the ROM it stands for."""
    out = bytearray()
    i = 0
    while i < len(stream):
        b = stream[i]
        if b != 0xFF:
            out.append(b)
            i += 1
        elif stream[i + 1] == 0:
            out.append(0xFF)
            i += 2
        else:
            length = stream[i + 1] & 0x3F
            distance = (stream[i + 1] >> 6) * 256 + stream[i + 2] + 1
            if distance > len(out):
                raise ValueError("back-reference before the start of the output")
            for _ in range(length):
                out.append(out[-distance])
            i += 3
    return bytes(out)


def os_error(posix, windows):
    """The failure line for an operating-system error, per host: (code, kind, message)."""
    return harness.os_error_line(*(windows if WINDOWS else posix))


NOT_FOUND = os_error((2, "NotFound", "No such file or directory"), (2, "NotFound", "File not found."))
PATH_NOT_FOUND = os_error((2, "NotFound", "No such file or directory"),
                          (3, "NotFound", "Path not found."))

# The six bytes "aaaaaa" as variable "game" in folder "main" for the TI-89.
GAME_89Y = bytes.fromhex(
    "2a2a54493839 2a2a 0100 6d61696e00000000" + "00" * 40 +
    "0100 52000000 67616d6500000000 1c000000 67000000 a55a 00000000"
    "000d 010000 61ff0500 0063683800f8 6e03")
# An empty ROM as variable "empty": 99 bytes, variable size 9, checksum 517.
EMPTY_89Y = (GAME_89Y[:64] + b"empty\0\0\0" + GAME_89Y[72:76] +
             bytes.fromhex("63000000 a55a 00000000 0009 010000 0063683800f8 0502"))


class ConversionTest(TempDirTestCase):

    def convert(self, args, status=0, stderr=b""):
        outcome = self.run_tool(args)
        self.assertEqual((outcome.status, outcome.stdout, outcome.stderr), (status, b"", stderr))
        return outcome

    def read_back(self, path):
        """What libtifiles finds in a link file, checked against its own bytes."""
        if not harness.TIFILES_READER:
            return None
        done = subprocess.run([harness.TIFILES_READER, str(path)], capture_output=True, check=True)
        found = json.loads(done.stdout)
        data = path.read_bytes()
        self.assertEqual(len(found["entries"]), 1)
        self.assertEqual(found["stored_checksum"], int.from_bytes(data[-2:], "little"))
        self.assertEqual(found["stored_checksum"], sum(data[86:-2]) % 65536)
        return found

    def assert_link_file(self, path, rom, folder="main", name=None, model="TI89"):
        """The file holds `rom` as a ch8 variable, as link software reads it."""
        data = path.read_bytes()
        self.assertEqual(len(data), int.from_bytes(data[76:80], "little"))
        self.assertEqual(decode_stream(data[91:-8]), rom)
        found = self.read_back(path)
        if found is None:
            return
        entry = found["entries"][0]
        self.assertEqual(found["model"], model)
        self.assertEqual((entry["folder"], entry["name"], entry["type"]),
                         (folder, name if name is not None else path.stem, 0x1C))
        self.assertEqual(bytes.fromhex(entry["data"])[-6:], b"\0ch8\0\xf8")

    def test_example_rom_lands_beside_it(self):
        rom = (harness.PROJECT_DIR / "examples" / "smile.ch8").read_bytes()
        self.write("roms/pong.ch8", rom)
        self.convert(["-c", "ti89", "roms/pong.ch8"])
        self.assertEqual(sorted(harness.files_in(self.dir)), ["roms/pong.89y", "roms/pong.ch8"])
        self.assert_link_file(self.dir / "roms/pong.89y", rom, name="pong")

    def test_exact_bytes_for_every_model(self):
        self.write("game.ch8", b"aaaaaa")
        self.write("empty.ch8", b"")
        for calc, extension, signature, model in [("ti89", ".89y", b"**TI89**", "TI89"),
                                                  ("ti92p", ".9xy", b"**TI92P*", "TI92+"),
                                                  ("v200", ".v2y", b"**TI92P*", "V200")]:
            with self.subTest(calc=calc):
                self.convert(["--calc", calc, "game.ch8"])
                self.convert([f"--calc={calc}", "empty.ch8"])
                game = self.dir / f"game{extension}"
                self.assertEqual(game.read_bytes(), signature + GAME_89Y[8:])
                self.assertEqual((self.dir / f"empty{extension}").read_bytes(),
                                 signature + EMPTY_89Y[8:])
                self.assert_link_file(game, b"aaaaaa", model=model)

    def test_names_and_folder_options_reach_the_calculator(self):
        rom = bytes(range(256)) * 3
        self.write("in.rom.ch8", rom)
        self.convert(["-v", "My Game!", "-f", "longfoldername", "-o", "named", "-c=v200",
                      "in.rom.ch8"])
        self.assert_link_file(self.dir / "named.v2y", rom, folder="longfold", name="My Game!",
                              model="V200")

    def test_backslash_path_gives_the_file_name(self):
        # On Windows this names the folder games; elsewhere it is one file name with a
        # backslash in it. Either way the variable is the file's own name.
        rom = b"\x00\xe0\x12\x00"
        self.write("games/tetris.rom" if WINDOWS else "games\\tetris.rom", rom)
        self.convert(["-c", "ti89", "games\\tetris.rom"])
        written = self.dir / ("games/tetris.89y" if WINDOWS else "games\\tetris.89y")
        self.assert_link_file(written, rom, name="tetris")
        self.assertEqual(written.read_bytes()[64:72], b"tetris\0\0")

    @unittest.skipUnless(WINDOWS and harness.EMULATOR, "a full Windows path typed in Wine's cmd.exe")
    def test_full_windows_path_in_cmd(self):
        drive_c = Path(os.environ.get("WINEPREFIX", Path.home() / ".wine")) / "drive_c"
        with tempfile.TemporaryDirectory(prefix="velmora-e2e-", dir=drive_c) as folder:
            rom = b"\x00\xe0\x12\x00"
            (Path(folder) / "pong.ch8").write_bytes(rom)
            shutil.copy(harness.BIN, Path(folder) / "velmora.exe")
            windows_folder = f"C:\\{Path(folder).name}"
            line = f"{windows_folder}\\velmora.exe -c ti89 {windows_folder}\\pong.ch8"
            done = subprocess.run(harness.EMULATOR + ["cmd", "/c", line], capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=60)
            self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
            written = Path(folder) / "pong.89y"
            self.assertEqual(written.read_bytes()[64:72], b"pong\0\0\0\0")
            self.assert_link_file(written, rom, name="pong")

    def test_size_limit(self):
        for size, status, stderr in [(4096, 0, b""), (4097, 1, INVALID_DATA)]:
            with self.subTest(size=size):
                rom = bytes(random.Random(size).randrange(256) for _ in range(size))
                self.write(f"r{size}.ch8", rom)
                self.convert(["-c", "ti89", f"r{size}.ch8"], status, stderr)
                out = self.dir / f"r{size}.89y"
                if status == 0:
                    self.assert_link_file(out, rom)
                else:
                    self.assertFalse(out.exists())

    @unittest.skipIf(WINDOWS, "a Linux device")
    def test_endless_input_is_refused_at_once(self):
        self.convert(["-c", "ti89", "-o", "zero", "/dev/zero"], 1, INVALID_DATA)
        self.assertEqual(harness.files_in(self.dir), {})

    def test_unreadable_rom(self):
        (self.dir / "folder.ch8").mkdir()
        is_a_directory = os_error((21, "IsADirectory", "Is a directory"),
                                  (5, "PermissionDenied", "Access denied."))
        for rom, stderr in [("missing.ch8", NOT_FOUND), ("nowhere/missing.ch8", PATH_NOT_FOUND),
                            ("folder.ch8", is_a_directory)]:
            with self.subTest(rom=rom):
                self.convert(["-c", "ti89", rom], 1, stderr)
                self.assertEqual(harness.files_in(self.dir), {})

    def test_output_in_missing_folder_leaves_rom_untouched(self):
        self.write("pong.ch8", b"\x12\x00")
        self.convert(["-c", "ti89", "-o", "nowhere/out", "pong.ch8"], 1, PATH_NOT_FOUND)
        self.assertEqual(harness.files_in(self.dir), {"pong.ch8": b"\x12\x00"})

    def test_existing_output_is_replaced(self):
        self.write("game.ch8", b"aaaaaa")
        self.write("game.89y", b"old content that is longer than the new file" * 10)
        self.convert(["game.ch8", "-c", "ti89"])
        self.assertEqual((self.dir / "game.89y").read_bytes(), GAME_89Y)

    @unittest.skipIf(WINDOWS, "POSIX permission bits")
    def test_new_output_is_readable_and_writable_by_all_the_umask_allows(self):
        self.write("game.ch8", b"aaaaaa")
        for umask, mode in [(0o022, 0o644), (0o000, 0o666), (0o077, 0o600), (0o002, 0o664)]:
            with self.subTest(umask=oct(umask)):
                done = subprocess.run(harness.command(["-c", "ti89", "-o", "new", "game.ch8"]),
                                      cwd=self.dir, umask=umask, capture_output=True,
                                      stdin=subprocess.DEVNULL, timeout=60)
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
                self.assertEqual(oct((self.dir / "new.89y").stat().st_mode & 0o7777), oct(mode))
                (self.dir / "new.89y").unlink()

    def test_output_naming_the_rom_replaces_it(self):
        self.write("game.89y", b"aaaaaa")
        self.convert(["-c", "ti89", "-v", "game", "-o", "game", "game.89y"])
        self.assertEqual(harness.files_in(self.dir), {"game.89y": GAME_89Y})

    @unittest.skipIf(WINDOWS, "a Linux device")
    def test_full_disk(self):
        self.write("game.ch8", b"aaaaaa")
        os.symlink("/dev/full", self.dir / "full.89y")
        storage_full = os_error((28, "StorageFull", "No space left on device"), None)
        self.convert(["-c", "ti89", "-o", "full", "game.ch8"], 1, storage_full)

    def test_real_programs(self):
        roms = sorted(harness.SHARED_ROMS.glob("*")) if harness.SHARED_ROMS.is_dir() else []
        if not roms:
            self.skipTest(f"no real ROMs in {harness.SHARED_ROMS}")
        for i, source in enumerate(roms):
            rom = source.read_bytes()
            with self.subTest(rom=source.name):
                self.write(f"rom{i}.ch8", rom)
                if len(rom) <= 4096:
                    self.convert(["-c", "ti92p", f"rom{i}.ch8"])
                    self.assert_link_file(self.dir / f"rom{i}.9xy", rom, model="TI92+")
                else:
                    self.convert(["-c", "ti92p", f"rom{i}.ch8"], 1, INVALID_DATA)


if __name__ == "__main__":
    unittest.main()
