"""Runs the real velmora binary for the end-to-end tests.

The binary comes from VELMORA_BIN (set by CTest). VELMORA_EMULATOR, when set,
is a command line put in front of it (Wine for the Windows build).
"""

import os
import shlex
import subprocess
import tempfile
import unittest
from dataclasses import dataclass
from pathlib import Path

BIN = os.environ.get("VELMORA_BIN", "")
EMULATOR = shlex.split(os.environ.get("VELMORA_EMULATOR", ""))
WINDOWS = BIN.lower().endswith(".exe")
# The program name that usage texts show.
PROGRAM = "velmora.exe" if WINDOWS else "velmora"
# Reads a link file back with libtifiles (tests/tifiles_reader.cc); may be absent.
TIFILES_READER = os.environ.get("VELMORA_TIFILES_READER", "")
# Real CHIP-8 programs (the folder VELMORA_ROMS_DIR names), when that folder exists.
SHARED_ROMS = Path(os.environ.get("VELMORA_ROMS_DIR", "/nonexistent"))
PROJECT_DIR = Path(__file__).resolve().parents[2]


@dataclass
class Outcome:
    status: int
    stdout: bytes
    stderr: bytes


def os_error_line(code, kind, message):
    """The failure line that an operating-system error gives."""
    return f'Error: Os {{ code: {code}, kind: {kind}, message: "{message}" }}\n'.encode()


# The failure line for a ROM of more than 4096 bytes.
INVALID_DATA = b"Error: Kind(InvalidData)\n"


def command(args):
    """The full command line that runs velmora with `args` (bytes or str)."""
    return EMULATOR + [BIN] + list(args)


def run(args, cwd=None, env=None, stdin=subprocess.DEVNULL, timeout=60):
    """Runs velmora with `args` and returns its status, stdout and stderr."""
    full_env = dict(os.environ)
    full_env.pop("NO_COLOR", None)
    if env:
        full_env.update(env)
    done = subprocess.run(command(args), cwd=cwd, env=full_env, stdin=stdin,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return Outcome(done.returncode, done.stdout, done.stderr)


def files_in(folder):
    """Every file below `folder`, by relative path, with its bytes."""
    folder = Path(folder)
    return {str(p.relative_to(folder)): p.read_bytes()
            for p in sorted(folder.rglob("*")) if p.is_file()}


class TempDirTestCase(unittest.TestCase):
    """A test case with a fresh temporary folder in self.dir."""

    def setUp(self):
        if not BIN:
            self.skipTest("VELMORA_BIN is not set")
        self._tmp = tempfile.TemporaryDirectory(prefix="velmora-e2e-")
        self.dir = Path(self._tmp.name)

    def tearDown(self):
        self._tmp.cleanup()

    def write(self, name, data):
        path = self.dir / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return path

    def run_tool(self, args, **kwargs):
        kwargs.setdefault("cwd", self.dir)
        return run(args, **kwargs)
