#!/usr/bin/env python3
"""Rewrites a package (.tar.gz, .zip or .deb) so that it depends on nothing
but the files in it and the release date: its members in the order of their
names, each owned by root:root (0:0), no time newer than the release date,
and, for the tarball, a gzip header with neither a file name nor a time.
Any two builds of the same source then give the same bytes, wherever and
whenever they run.

    normalize-archive.py PACKAGE EPOCH

EPOCH is the release date in seconds since 1970 (SOURCE_DATE_EPOCH). CPack
calls this after it writes a package (cmake/cpack-post-build.cmake). Its
tarball and ZIP keep the order in which the file system lists the staged
files and the builder's user and group; its .deb is in order and owned by
root, but the modes of its ar members follow the builder's umask.
"""

import gzip
import io
import struct
import sys
import tarfile
import time
import zipfile


def normalize_tarball(path, epoch):
    with tarfile.open(path, "r:gz") as source:
        members = [(m, source.extractfile(m).read() if m.isfile() else None)
                   for m in source.getmembers()]
    members.sort(key=lambda item: item[0].name.rstrip("/"))
    out = io.BytesIO()
    # No name and time 0 in the gzip header; level 9 as Debian's gzip -9n.
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as packed:
        # The GNU format carries no extended headers with access times.
        with tarfile.open(fileobj=packed, mode="w", format=tarfile.GNU_FORMAT) as target:
            for member, data in members:
                member.uid = member.gid = 0
                member.uname = member.gname = "root"
                member.mtime = min(int(member.mtime), epoch)
                member.pax_headers = {}
                target.addfile(member, io.BytesIO(data) if data is not None else None)
    with open(path, "wb") as f:
        f.write(out.getvalue())


def normalize_zip(path, epoch):
    with zipfile.ZipFile(path) as source:
        members = [(info, source.read(info)) for info in source.infolist()]
    members.sort(key=lambda item: item[0].filename.rstrip("/"))
    # A ZIP keeps its times as local date and time with no zone; they are
    # written in UTC so that the builder's zone does not show.
    stamp = time.gmtime(epoch)[:6]
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as target:
        for old, data in members:
            info = zipfile.ZipInfo(old.filename, date_time=stamp)
            info.create_system = 3  # Unix, so that unzip reads the modes below
            mode = old.external_attr >> 16 or (0o40755 if old.is_dir() else 0o100644)
            info.external_attr = (mode << 16) | (0x10 if old.is_dir() else 0)
            info.compress_type = zipfile.ZIP_STORED if old.is_dir() else zipfile.ZIP_DEFLATED
            # Info-ZIP's extra fields: the time in seconds ("UT") and the
            # owner, root:root ("ux": version 1, 4-byte uid, 4-byte gid).
            info.extra = (struct.pack("<2sHBI", b"UT", 5, 1, epoch) +
                          struct.pack("<2sHBBIBI", b"ux", 11, 1, 4, 0, 4, 0))
            target.writestr(info, data, compresslevel=9)
    with open(path, "wb") as f:
        f.write(out.getvalue())


def normalize_deb(path, epoch):
    # An ar archive: a signature, then per member a 60-byte header (name 16,
    # time 12, uid 6, gid 6, mode 8, size 10, then a backquote and a newline)
    # and the data, padded to an even length. The members keep their order,
    # which dpkg prescribes; each header gets the fields dpkg-deb writes.
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if not data.startswith(b"!<arch>\n"):
        sys.exit(f"normalize-archive.py: {path} is not an ar archive")
    pos = 8
    while pos < len(data):
        header = data[pos:pos + 60]
        if len(header) != 60 or header[58:60] != b"`\n":
            sys.exit(f"normalize-archive.py: {path}: a broken ar header at byte {pos}")
        mtime = min(int(header[16:28]), epoch)
        size = int(header[48:58])
        data[pos + 16:pos + 48] = b"%-12d%-6d%-6d%-8s" % (mtime, 0, 0, b"100644")
        pos += 60 + size + size % 2
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        sys.exit("usage: normalize-archive.py PACKAGE.tar.gz|PACKAGE.zip|PACKAGE.deb EPOCH")
    path, epoch = sys.argv[1], int(sys.argv[2])
    if path.endswith(".tar.gz"):
        normalize_tarball(path, epoch)
    elif path.endswith(".zip"):
        normalize_zip(path, epoch)
    elif path.endswith(".deb"):
        normalize_deb(path, epoch)
    else:
        sys.exit(f"normalize-archive.py: {path} is no .tar.gz, .zip or .deb")


if __name__ == "__main__":
    main()
