#!/usr/bin/env python3
"""Records 5 seconds of the walk with seed 3 at every capped speed, at 1x and 4x, with dots and
lines and every refresh mode, as a GIF and as a WebP, and gives each GIF to gifsicle -O3; then,
never clearing, each of the other settings that change what a frame shows: the bright colours,
a background outside the 16 colours, the longest move. Prints one JSON object: bytes a second of
each, the GIF's size to gifsicle's, the WebP's to the GIF's, the worst of each, and how much of
ten minutes at Fast a GIF holds.

    recording_sizes.py MORVANE WORK_FOLDER
"""
import concurrent.futures
import json
import os
import subprocess
import sys

program, work = sys.argv[1], sys.argv[2]
seconds = 5
speeds = ["crawl", "slow", "medium", "fast"]
zooms = ["1", "4"]
marks = ["dots", "lines"]
refreshes = ["never", "always", "on-wrap"]
others = {"bright": ["--colours", "bright"], "purple": ["--background", "purple"],
          "spacing-6": ["--spacing", "6"]}
environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
environment["XDG_CONFIG_HOME"] = os.path.join(work, "config")


def record(path, *options):
    subprocess.run([program, "--record", path, "--seed", "3", *options], env=environment,
                   check=True, stdout=subprocess.DEVNULL)


def measure(setting):
    speed, zoom, mark, refresh = setting
    name = os.path.join(work, "-".join(setting))
    options = ["--seconds", str(seconds), "--speed", speed, "--zoom", zoom]
    options += others[refresh] if refresh in others else ["--refresh", refresh]
    if mark == "lines":
        options.append("--lines")
    record(name + ".gif", *options)
    record(name + ".webp", *options)
    subprocess.run(["gifsicle", "-O3", name + ".gif", "-o", name + ".o3.gif"], check=True,
                   stderr=subprocess.DEVNULL)
    gif, optimised, webp = (os.path.getsize(name + ext) for ext in (".gif", ".o3.gif", ".webp"))
    for ext in (".gif", ".o3.gif", ".webp"):
        os.remove(name + ext)
    return setting, gif, optimised, webp


def nested(table, setting, value):
    for key in setting[:-1]:
        table = table.setdefault(key, {})
    table[setting[-1]] = value


settings = [(s, z, m, r) for s in speeds for z in zooms for m in marks
            for r in refreshes + list(others)]
figures = {"gif_bytes_per_s": {}, "webp_bytes_per_s": {}, "gif_to_gifsicle_o3": {},
           "webp_to_gif": {}}
worst_gif, worst_other_gif, worst_webp = (0.0, None), (0.0, None), {}
with concurrent.futures.ThreadPoolExecutor(max(1, (os.cpu_count() or 2) // 2)) as pool:
    for (speed, zoom, mark, refresh), gif, optimised, webp in pool.map(measure, settings):
        setting = (speed.capitalize(), zoom + "x", mark, refresh)
        nested(figures["gif_bytes_per_s"], setting, round(gif / seconds))
        nested(figures["webp_bytes_per_s"], setting, round(webp / seconds))
        nested(figures["gif_to_gifsicle_o3"], setting, round(gif / optimised, 3))
        nested(figures["webp_to_gif"], setting, round(webp / gif, 3))
        ratio = (round(gif / optimised, 3), "/".join(setting))
        if refresh in others:
            worst_other_gif = max(worst_other_gif, ratio)
        else:
            worst_gif = max(worst_gif, ratio)
        speed_worst = worst_webp.get(setting[0], (0.0, None))
        worst_webp[setting[0]] = max(speed_worst, (round(webp / gif, 3), "/".join(setting)))
figures["worst_gif_to_gifsicle_o3"] = {"ratio": worst_gif[0], "at": worst_gif[1]}
figures["worst_gif_to_gifsicle_o3_other_settings"] = {"ratio": worst_other_gif[0],
                                                      "at": worst_other_gif[1]}
figures["worst_webp_to_gif_by_speed"] = {speed: {"ratio": r, "at": at}
                                         for speed, (r, at) in worst_webp.items()}

# Ten minutes at Fast and 1x, the longest a recording runs: the share of them the file holds.
long_gif = os.path.join(work, "fast600.gif")
result = subprocess.run([program, "--record", long_gif, "--seconds", "600", "--speed", "fast",
                         "--seed", "3"], env=environment, stderr=subprocess.PIPE, text=True)
figures["fast_600s_gif"] = {"bytes": os.path.getsize(long_gif), "status": result.returncode,
                            "cut_short": "limit" in result.stderr}
os.remove(long_gif)
print(json.dumps(figures))
