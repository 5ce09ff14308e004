#!/usr/bin/env python3
"""Prints the facts of a GIF file that the tests check, one per line:
version, width x height, loops (yes/no), global palette size, frames, smallest delay and the sum
of the delays in hundredths of a second, then the largest delay. Exits 1 when the file is not a whole GIF."""
import struct
import sys


def screen_table(data):
    """The size of the screen's colour table, and where the blocks after it start."""
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("no GIF header")
    flags = data[10]
    palette = 2 << (flags & 7) if flags & 0x80 else 0
    return palette, 13 + 3 * palette


def blocks(data):
    """Each block after the screen's table up to the trailer, as (start, end, kind, label,
    sub-blocks): kind 0x21 for an extension, whose label it gives with its sub-blocks, or 0x2C
    for an image, whose packed byte it gives as the label, with no sub-blocks."""
    at = screen_table(data)[1]
    while True:
        start, kind = at, data[at]
        at += 1
        if kind == 0x3B:
            return
        if kind == 0x21:
            label = data[at]
            at += 1
            parts = []
            while data[at]:
                parts.append(data[at + 1:at + 1 + data[at]])
                at += 1 + data[at]
            yield start, at + 1, kind, label, parts
            at += 1
        elif kind == 0x2C:
            local = data[at + 8]
            at += 9
            if local & 0x80:
                at += 3 * (2 << (local & 7))
            at += 1
            while data[at]:
                at += 1 + data[at]
            yield start, at + 1, kind, local, []
            at += 1
        else:
            raise ValueError("a damaged block")


def facts(data):
    width, height = struct.unpack("<HH", data[6:10])
    palette = screen_table(data)[0]
    loops, frames, delays = False, 0, []
    for _, _, kind, label, parts in blocks(data):
        if kind == 0x21 and label == 0xFF and parts and parts[0] == b"NETSCAPE2.0":
            loops = True
        if kind == 0x21 and label == 0xF9:
            delays.append(struct.unpack("<H", parts[0][1:3])[0])
        if kind == 0x2C:
            frames += 1
    return [data[:6].decode(), "%d x %d" % (width, height), "yes" if loops else "no",
            str(palette), str(frames), str(min(delays) if delays else 0), str(sum(delays)),
            str(max(delays) if delays else 0)]


if __name__ == "__main__":
    try:
        with open(sys.argv[1], "rb") as f:
            print("\n".join(facts(f.read())))
    except (OSError, ValueError, IndexError, struct.error) as error:
        print("not a whole GIF: %s" % error, file=sys.stderr)
        sys.exit(1)
