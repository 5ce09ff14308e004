#!/usr/bin/env python3
"""Prints the facts of an animated WebP file that the tests check, one per line: width x height,
loops (yes/no), frames, the longest duration of a frame but the last, the last frame's duration
and the sum of the durations, in milliseconds. Exits 1 when the file is not a whole animated WebP."""
import struct
import sys


def facts(data):
    if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
        raise ValueError("no RIFF WEBP header")
    size = struct.unpack("<I", data[4:8])[0]
    if size + 8 != len(data):
        raise ValueError("the RIFF size says %d bytes, the file has %d" % (size + 8, len(data)))
    at, width, height, loops, durations = 12, 0, 0, None, []
    while at < len(data):
        tag, length = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            raise ValueError("a chunk runs past the end")
        if tag == b"VP8X":
            width = 1 + int.from_bytes(body[4:7], "little")
            height = 1 + int.from_bytes(body[7:10], "little")
        elif tag == b"ANIM":
            loops = struct.unpack("<H", body[4:6])[0] == 0
        elif tag == b"ANMF":
            durations.append(int.from_bytes(body[12:15], "little"))
        at += 8 + length + (length & 1)
    if not durations:
        raise ValueError("no frames")
    return ["%d x %d" % (width, height), "yes" if loops else "no", str(len(durations)),
            str(max(durations[:-1], default=0)), str(durations[-1]), str(sum(durations))]


try:
    with open(sys.argv[1], "rb") as f:
        print("\n".join(facts(f.read())))
except (OSError, ValueError, IndexError, struct.error) as error:
    print("not a whole animated WebP: %s" % error, file=sys.stderr)
    sys.exit(1)
