#!/usr/bin/env python3
"""The page's figures in each engine: the passes a second at Full, each second of 10 s after three
starts; Slow's passes a second and the spread of its frame intervals; the longest gap between two
frames while ?passes=100000000 draws, and how long a press waits to be answered then; the page's
engine against the program's, with dots and with lines; a 10 s Fast GIF made in the page against
the program on one core; the site's size, plain and gzip-compressed. Prints one JSON object.
Firefox and WebKit need the X server in DISPLAY.

    page_bench.py SITE_FOLDER MORVANE [chromium] [firefox] [webkit]
"""
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
site, morvane = sys.argv[1], sys.argv[2]
engines = sys.argv[3:] or ["chromium"]
sys.argv = [sys.argv[0], site, morvane, "chromium"]
import firefox_bidi  # noqa: E402
import page_test  # noqa: E402  the tests' browsers and server

HEADLESS = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}

FRAMES = """
const done = arguments[arguments.length - 1];
const gaps = [];
let last = performance.now();
const end = last + arguments[0];
function frame(now) {
  gaps.push(now - last);
  last = now;
  if (now < end) requestAnimationFrame(frame); else done(gaps);
}
requestAnimationFrame(frame);"""


def open_page(driver, origin, query, wanted="ready"):
    driver.get(f"{origin}/{query}")
    for _ in range(400):
        if driver.execute_script(f"return document.body.dataset.{wanted}") == "true":
            return
        time.sleep(0.05)
    raise RuntimeError(f"{query} never got {wanted}")


def passes(driver):
    return driver.execute_script("return morvane.passes()")


def full_speed(driver, origin):
    starts = []
    for _ in range(3):
        open_page(driver, origin, "?run")
        time.sleep(0.5)
        samples = [(time.monotonic(), passes(driver))]
        for _ in range(10):
            time.sleep(1)
            samples.append((time.monotonic(), passes(driver)))
        rates = [(b[1] - a[1]) / (b[0] - a[0]) for a, b in zip(samples, samples[1:])]
        starts.append({"slowest": round(min(rates)), "fastest": round(max(rates)),
                       "spread_percent": round(100 * (max(rates) - min(rates)) / statistics.mean(rates), 1)})
    return starts


def slow_speed(driver, origin):
    open_page(driver, origin, "?run&speed=slow")
    time.sleep(0.5)
    start, before = time.monotonic(), passes(driver)
    gaps = driver.execute_async_script(FRAMES, 5000)
    rate = (passes(driver) - before) / (time.monotonic() - start)
    return {"passes_per_s": round(rate, 1), "frame_interval_sd_ms": round(statistics.pstdev(gaps[1:]), 2)}


def long_passes(driver, origin):
    open_page(driver, origin, "?seed=1&passes=100000000&lines", "ready")
    gaps = driver.execute_async_script(FRAMES, 5000)
    pressed = driver.execute_async_script("""
        const done = arguments[0];
        const start = performance.now();
        document.getElementById('Command1').click();
        requestAnimationFrame(() => done(performance.now() - start));""")
    return {"longest_frame_gap_ms": round(max(gaps[1:]), 1), "press_answered_ms": round(pressed, 1),
            "said": driver.find_element(page_test.By.ID, "status").text}


def native_seconds(*arguments):
    """The wall time of the program run without a display, the best of three."""
    best = None
    for _ in range(3):
        start = time.monotonic()
        subprocess.run([morvane, *arguments], check=True, env=HEADLESS, stdout=subprocess.DEVNULL)
        spent = time.monotonic() - start
        best = spent if best is None else min(best, spent)
    return best


def native_passes_per_s(count, *options):
    """The program's engine: the passes of a render less a render of one pass, a second."""
    with tempfile.TemporaryDirectory() as work:
        png = os.path.join(work, "p.png")
        many = native_seconds("--render", png, "--passes", str(count), *options)
        one = native_seconds("--render", png, "--passes", "1", *options)
    return count / (many - one)


def engine_against_native(driver, origin):
    """The page's core running passes at once, against the program's, seeded or not."""
    figures = {}
    for name, query, options, count in (("dots", "", [], 20_000_000),
                                        ("lines", "&lines", ["--lines"], 2_000_000)):
        open_page(driver, origin, f"?seed=1{query}")
        page = max(count / (driver.execute_script("return morvane.timePasses(arguments[0])", count) / 1000)
                   for _ in range(3))
        seeded = native_passes_per_s(count, "--seed", "1", *options)
        unseeded = native_passes_per_s(count, *options)
        figures[name] = {"page_passes_per_s": round(page), "to_native_seeded": round(page / seeded, 3),
                         "to_native_unseeded": round(page / unseeded, 3)}
    return figures


def fast_gif(driver, origin):
    """A 10 s Fast GIF recorded by the page's recipe, against the program on one core."""
    start = time.monotonic()
    open_page(driver, origin, "?seed=1&speed=fast&record=fast.gif&seconds=10", "ready")
    for _ in range(2400):
        if driver.execute_script("return document.body.dataset.recorded") == "fast.gif":
            break
        time.sleep(0.05)
    page = time.monotonic() - start
    with tempfile.TemporaryDirectory() as work:
        native = native_seconds("--record", os.path.join(work, "fast.gif"), "--seconds", "10",
                                "--speed", "fast", "--seed", "1")
        start = time.monotonic()
        subprocess.run(["taskset", "-c", "0", morvane, "--record", os.path.join(work, "one.gif"),
                        "--seconds", "10", "--speed", "fast", "--seed", "1"], check=True, env=HEADLESS)
        one_core = time.monotonic() - start
    return {"page_s": round(page, 2), "native_s": round(native, 2), "native_one_core_s": round(one_core, 2),
            "to_one_core": round(page / one_core, 2)}


def site_size():
    files = [os.path.join(site, name) for name in os.listdir(site)]
    plain = sum(os.path.getsize(f) for f in files)
    packed = sum(len(gzip.compress(open(f, "rb").read(), 9)) for f in files)
    return {"bytes": plain, "gzip_bytes": packed}


server = page_test.serve()
origin = f"http://127.0.0.1:{server.server_address[1]}"
figures = {"site": site_size()}
for engine in engines:
    driver = (page_test.webkit(1400, 1000) if engine == "webkit"
              else firefox_bidi.Firefox(1400, 1000) if engine == "firefox"
              else page_test.chromium("--window-size=1400,1000"))
    try:
        figures[engine] = {"full_passes_per_s_by_start": full_speed(driver, origin),
                           "slow": slow_speed(driver, origin),
                           "passes_100000000": long_passes(driver, origin),
                           "engine": engine_against_native(driver, origin),
                           "fast_gif_10s": fast_gif(driver, origin)}
    finally:
        driver.quit()
server.shutdown()
print(json.dumps(figures))
