#!/usr/bin/env python3
"""Holds the program's recordings to the decoders people view them with: 2 s of the walk with
seed 3 at every capped speed at 1x, and 1 s at 4x (all ImageMagick's policy lets it hold), and
0.4 s (few enough frames for a GIF's table of just the colours they show), in three looks, as a
GIF and as a WebP, each read frame by frame by PIL, ImageMagick, libvips and (GIF only: Debian's
ffmpeg reads no animated WebP) ffmpeg. Every decoder must show the same pictures for the same
times as PIL, and the last picture the one --render draws after the recording's passes; a
decoder that refuses a file says so. Prints one JSON object: the files and frames read, each
decoder's files shown exactly, and every difference.

    decoders.py MORVANE WORK_FOLDER
"""
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys

from PIL import Image, ImageSequence

# libvips gives every frame of a file in one tall picture.
Image.MAX_IMAGE_PIXELS = None

program, work = sys.argv[1], sys.argv[2]
seconds = {"1": 2, "4": 1}
# The capped speeds' passes a second, from the design's own table: a number or a constant of it.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "design",
                       "speeds.h")) as table:
    text = table.read()
named = dict(re.findall(r"constexpr int (\w+) = (\d+);", text))
speeds = {key: int(named.get(passes, passes)) for key, passes in
          re.findall(r'\{"(\w+)", "\w+", "[^"]*", (\w+)\}', text)}
speeds = {key: passes for key, passes in speeds.items() if passes > 0}
zooms = ["1", "4"]
looks = {"dots-never": [],
         "lines-always-black": ["--lines", "--refresh", "always", "--background", "black"],
         "lines-on-wrap-bright-yellow": ["--lines", "--refresh", "on-wrap", "--colours", "bright",
                                         "--background", "yellow"]}
environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
environment["XDG_CONFIG_HOME"] = os.path.join(work, "config")


def image_magick():
    """ImageMagick's convert, which Debian names by its version beside the bare name."""
    for name in ("magick", "convert-im6.q16", "convert"):
        try:
            said = subprocess.run([name, "-version"], capture_output=True, text=True).stdout
        except FileNotFoundError:
            continue
        if said.startswith("Version: ImageMagick"):
            return name
    sys.exit("ImageMagick is not installed (scripts/bench installs it)")


convert = image_magick()


def digest(rgba):
    return hashlib.sha256(rgba).hexdigest()


def split(raw, width, height):
    size = width * height * 4
    return [digest(raw[i:i + size]) for i in range(0, len(raw), size)]


def by_pil(path):
    image = Image.open(path)
    frames, delays = [], []
    for frame in ImageSequence.Iterator(image):
        frames.append(digest(frame.convert("RGBA").tobytes()))
        delays.append(frame.info["duration"])
    return frames, delays


def by_image_magick(path, width, height):
    raw = subprocess.run([convert, path, "-coalesce", "-depth", "8", "rgba:-"], check=True,
                         capture_output=True).stdout
    ticks = subprocess.run(["identify", "-format", "%T\n", path], check=True, text=True,
                           capture_output=True).stdout.split()
    return split(raw, width, height), [int(t) * 10 for t in ticks]


def by_libvips(path, width, height):
    pages = path + "[n=-1]"
    raw_path = path + ".vips.png"
    subprocess.run(["vips", "copy", pages, raw_path], check=True, capture_output=True)
    strip = Image.open(raw_path).convert("RGBA")
    os.remove(raw_path)
    delays = subprocess.run(["vipsheader", "-f", "delay", pages], check=True, text=True,
                            capture_output=True).stdout.split()
    frames = [digest(strip.crop((0, top, width, top + height)).tobytes())
              for top in range(0, strip.height, height)]
    return frames, [int(d) for d in delays]


def by_ffmpeg(path, width, height):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-min_delay", "0", "-i", path, "-fps_mode",
                          "passthrough", "-f", "rawvideo", "-pix_fmt", "rgba", "-"], check=True,
                         capture_output=True).stdout
    durations = subprocess.run(["ffprobe", "-v", "error", "-min_delay", "0", "-select_streams",
                                "v", "-show_entries", "packet=duration_time", "-of", "csv=p=0",
                                path], check=True, text=True, capture_output=True).stdout.split()
    return split(raw, width, height), [round(float(d) * 1000) for d in durations]


def check(setting):
    speed, zoom, look, extension, length = setting
    name = os.path.join(work, "-".join(setting[:3] + (length,)) + extension.replace(".", "-"))
    options = ["--seed", "3", "--zoom", zoom] + looks[look]
    recorded = seconds[zoom] if length == "long" else 0.4
    subprocess.run([program, "--record", name + extension, "--seconds", str(recorded), "--speed",
                    speed, *options], env=environment, check=True, capture_output=True)
    subprocess.run([program, "--render", name + ".png", "--passes",
                    str(round(speeds[speed] * recorded)), *options], env=environment, check=True,
                   capture_output=True)
    last = digest(Image.open(name + ".png").convert("RGBA").tobytes())
    path = name + extension
    width, height = 320 * int(zoom), 200 * int(zoom)
    readers = {"PIL": lambda: by_pil(path),
               "ImageMagick": lambda: by_image_magick(path, width, height),
               "libvips": lambda: by_libvips(path, width, height)}
    if extension == ".gif":
        readers["ffmpeg"] = lambda: by_ffmpeg(path, width, height)
    shown, differences = {}, {}
    for decoder, read in readers.items():
        try:
            shown[decoder] = read()
        except subprocess.CalledProcessError as refusal:
            said = (refusal.stderr or b"").decode(errors="replace").strip()[:200]
            differences[decoder] = f"could not read it: {said}"
    os.remove(path)
    os.remove(name + ".png")
    frames, delays = shown.get("PIL", ([], []))
    for decoder, (their_frames, their_delays) in shown.items():
        if not their_frames or their_frames[-1] != last:
            differences[decoder] = "its last picture is not the one --render draws"
        elif their_frames != frames:
            differing = sum(a != b for a, b in zip(frames, their_frames))
            differences[decoder] = (f"{len(their_frames)} frames against PIL's {len(frames)}, "
                                    f"{differing} differing")
        elif their_delays != delays:
            differences[decoder] = f"delays {their_delays[:8]}... against {delays[:8]}..."
    return setting, len(frames), list(readers), differences


settings = [(s, z, look, ext, "long") for s in speeds for z in zooms for look in looks
            for ext in (".gif", ".webp")]
settings += [(s, z, look, ext, "short") for s in speeds for z in zooms for look in looks
             for ext in (".gif", ".webp")]
report = {"files": 0, "frames": 0, "shown_exactly": {}, "differences": {}}
with concurrent.futures.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) // 2)) as pool:
    for setting, frames, decoders, differences in pool.map(check, settings):
        report["files"] += 1
        report["frames"] += frames
        for decoder in decoders:
            if decoder not in differences:
                report["shown_exactly"][decoder] = report["shown_exactly"].get(decoder, 0) + 1
        if differences:
            report["differences"]["/".join(setting)] = differences
print(json.dumps(report))
