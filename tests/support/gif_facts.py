#!/usr/bin/env python3
"""Prints the facts of a GIF file that the tests check, one per line:
version, width x height, loops (yes/no), global palette size, frames, smallest delay and the sum
of the delays in hundredths of a second, then the largest delay. Exits 1 when the file is not a whole GIF."""
import struct
import sys


def facts(data):
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("no GIF header")
    width, height, flags = struct.unpack("<HHB", data[6:11])
    at = 13
    palette = 0
    if flags & 0x80:
        palette = 2 << (flags & 7)
        at += 3 * palette
    loops, frames, delays = False, 0, []
    while True:
        kind = data[at]
        at += 1
        if kind == 0x3B:
            break
        if kind == 0x21:
            label = data[at]
            at += 1
            blocks = []
            while data[at]:
                blocks.append(data[at + 1:at + 1 + data[at]])
                at += 1 + data[at]
            at += 1
            if label == 0xFF and blocks and blocks[0] == b"NETSCAPE2.0":
                loops = True
            if label == 0xF9:
                delays.append(struct.unpack("<H", blocks[0][1:3])[0])
        elif kind == 0x2C:
            local = data[at + 8]
            at += 9
            if local & 0x80:
                at += 3 * (2 << (local & 7))
            at += 1
            while data[at]:
                at += 1 + data[at]
            at += 1
            frames += 1
        else:
            raise ValueError("a damaged block")
    return [data[:6].decode(), "%d x %d" % (width, height), "yes" if loops else "no",
            str(palette), str(frames), str(min(delays) if delays else 0), str(sum(delays)),
            str(max(delays) if delays else 0)]


try:
    with open(sys.argv[1], "rb") as f:
        print("\n".join(facts(f.read())))
except (OSError, ValueError, IndexError, struct.error) as error:
    print("not a whole GIF: %s" % error, file=sys.stderr)
    sys.exit(1)
