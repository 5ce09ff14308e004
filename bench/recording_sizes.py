#!/usr/bin/env python3
"""Records 4 seconds of the walk with seed 3 at every capped speed, at 1x and 4x, with dots and
lines, every refresh mode and each of the settings that change what a frame shows (the bright
colours, the backgrounds black, purple and yellow, the longest move), as a GIF and as a WebP;
then the default settings for 0.1 s and for 600 s at every speed. Each GIF goes to gifsicle -O3
and to gif2webp -min_size (libwebp's own animation encoder, keeping the GIF's every frame), and
gifsicle --unoptimize reads it. Prints one JSON object: bytes a second of each, the GIF's size
to gifsicle's, the WebP's to the GIF's and to gif2webp's, the worst of each, the files with a
local colour table or that gifsicle could not unoptimize, and how much of ten minutes at Fast a
GIF holds.

    recording_sizes.py MORVANE WORK_FOLDER
"""
import concurrent.futures
import json
import os
import subprocess
import sys

program, work = sys.argv[1], sys.argv[2]
speeds = ["crawl", "slow", "medium", "fast"]
zooms = ["1", "4"]
marks = ["dots", "lines"]
refreshes = ["never", "always", "on-wrap"]
looks = {"default": [], "bright": ["--colours", "bright"], "black": ["--background", "black"],
         "purple": ["--background", "purple"], "yellow": ["--background", "yellow"],
         "spacing-6": ["--spacing", "6"]}
lengths = ["0.1", "600"]
environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
environment["XDG_CONFIG_HOME"] = os.path.join(work, "config")


def record(path, *options):
    subprocess.run([program, "--record", path, "--seed", "3", *options], env=environment,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def measure(setting):
    speed, zoom, mark, refresh, look, seconds = setting
    name = os.path.join(work, "-".join(setting))
    options = ["--seconds", seconds, "--speed", speed, "--zoom", zoom, "--refresh", refresh]
    options += looks[look] + (["--lines"] if mark == "lines" else [])
    record(name + ".gif", *options)
    record(name + ".webp", *options)
    subprocess.run(["gifsicle", "-O3", name + ".gif", "-o", name + ".o3.gif"], check=True,
                   stderr=subprocess.DEVNULL)
    converted = None
    if seconds != "600":
        subprocess.run(["gif2webp", "-min_size", "-quiet", name + ".gif", "-o", name + ".g.webp"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        converted = os.path.getsize(name + ".g.webp")
        os.remove(name + ".g.webp")
    info = subprocess.run(["gifsicle", "--info", name + ".gif"], check=True, text=True,
                          capture_output=True).stdout
    unoptimized = subprocess.run(["gifsicle", "--unoptimize", name + ".gif", "-o", os.devnull],
                                 text=True, capture_output=True)
    gif, optimised, webp = (os.path.getsize(name + ext) for ext in (".gif", ".o3.gif", ".webp"))
    for ext in (".gif", ".o3.gif", ".webp"):
        os.remove(name + ext)
    local_table = "local color table" in info
    warned = unoptimized.returncode != 0 or unoptimized.stderr.strip() != ""
    return setting, float(seconds), gif, optimised, webp, converted, local_table, warned


settings = [(s, z, m, r, look, "4") for s in speeds for z in zooms for m in marks
            for r in refreshes for look in looks]
settings += [(s, "1", "dots", "never", "default", length) for s in speeds for length in lengths]
figures = {"gif_bytes_per_s": {}, "webp_bytes_per_s": {}, "gif_to_gifsicle_o3": {},
           "webp_to_gif": {}, "webp_to_gif2webp_min_size": {}}
worst = {"gif_to_gifsicle_o3": (0.0, None), "webp_to_gif2webp_min_size": (0.0, None)}
worst_webp_to_gif = {}
over_gifsicle, local_tables, not_unoptimized = [], [], []
with concurrent.futures.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) // 2)) as pool:
    for result in pool.map(measure, settings):
        setting, seconds, gif, optimised, webp, converted, local_table, warned = result
        speed, zoom, mark, refresh, look, length = setting
        key = "/".join((speed.capitalize(), zoom + "x", mark, refresh, look, length + " s"))
        figures["gif_bytes_per_s"][key] = round(gif / seconds)
        figures["webp_bytes_per_s"][key] = round(webp / seconds)
        figures["gif_to_gifsicle_o3"][key] = round(gif / optimised, 4)
        figures["webp_to_gif"][key] = round(webp / gif, 3)
        worst["gif_to_gifsicle_o3"] = max(worst["gif_to_gifsicle_o3"], (gif / optimised, key))
        if gif > optimised:
            over_gifsicle.append({"at": key, "gif": gif, "gifsicle": optimised})
        if converted is not None:
            figures["webp_to_gif2webp_min_size"][key] = round(webp / converted, 3)
            worst["webp_to_gif2webp_min_size"] = max(worst["webp_to_gif2webp_min_size"],
                                                     (webp / converted, key))
        by_speed = worst_webp_to_gif.get(speed, (0.0, None))
        worst_webp_to_gif[speed] = max(by_speed, (webp / gif, key))
        if local_table:
            local_tables.append(key)
        if warned:
            not_unoptimized.append(key)
for name, (ratio, at) in worst.items():
    figures["worst_" + name] = {"ratio": round(ratio, 4), "at": at}
figures["worst_webp_to_gif_by_speed"] = {speed: {"ratio": round(r, 3), "at": at}
                                         for speed, (r, at) in worst_webp_to_gif.items()}
figures["gif_over_gifsicle_o3"] = over_gifsicle
figures["gif_with_a_local_colour_table"] = local_tables
figures["gif_gifsicle_could_not_unoptimize"] = not_unoptimized

# Ten minutes at Fast and 1x, the longest a recording runs: the share of them the file holds.
long_gif = os.path.join(work, "fast600.gif")
result = subprocess.run([program, "--record", long_gif, "--seconds", "600", "--speed", "fast",
                         "--seed", "3"], env=environment, stderr=subprocess.PIPE, text=True)
figures["fast_600s_gif"] = {"bytes": os.path.getsize(long_gif), "status": result.returncode,
                            "cut_short": "limit" in result.stderr}
os.remove(long_gif)
print(json.dumps(figures))
