#!/usr/bin/env python3
"""The page's figures in each engine: the passes a second at Full, each second of 10 s after three
starts; Slow's passes a second and the spread of its frame intervals; the longest gap between two
frames while ?passes=100000000 draws, and how long a press waits to be answered then; the site's
size, plain and gzip-compressed. Prints one JSON object. WebKit needs the X server in DISPLAY.

    page_bench.py SITE_FOLDER [chromium] [webkit]
"""
import gzip
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
site = sys.argv[1]
engines = sys.argv[2:] or ["chromium"]
sys.argv = [sys.argv[0], site, "", "chromium"]
import page_test  # noqa: E402  the tests' browsers and server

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


def site_size():
    files = [os.path.join(site, name) for name in os.listdir(site)]
    plain = sum(os.path.getsize(f) for f in files)
    packed = sum(len(gzip.compress(open(f, "rb").read(), 9)) for f in files)
    return {"bytes": plain, "gzip_bytes": packed}


server = page_test.serve()
origin = f"http://127.0.0.1:{server.server_address[1]}"
figures = {"site": site_size()}
for engine in engines:
    driver = page_test.webkit(1400, 1000) if engine == "webkit" else page_test.chromium("--window-size=1400,1000")
    try:
        figures[engine] = {"full_passes_per_s_by_start": full_speed(driver, origin),
                           "slow": slow_speed(driver, origin),
                           "passes_100000000": long_passes(driver, origin)}
    finally:
        driver.quit()
server.shutdown()
print(json.dumps(figures))
