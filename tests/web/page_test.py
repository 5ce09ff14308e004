#!/usr/bin/env python3
"""Drives the page in a real headless Chromium, served from 127.0.0.1 on a free port, and holds it
to the program: the page loads with no console error and no request outside its folder; Toggle
starts and stops the walk and the labels follow; every Options item moves its check mark and
changes the walk; the zooms keep pixels whole; a recipe gives the native render's pixels and the
native recording's bytes; a recording made in the page decodes; Chromium and Firefox show every
frame of a recording as PIL does, and an image element in every engine plays one to the last
picture PIL gives; the keyboard alone reaches every
item; a bad value gets the command line's message.

    page_test.py SITE_FOLDER MORVANE [chromium|firefox|webkit [TEST ...]]
The engine is Chromium, through chromium-driver, unless another is named: Firefox ESR through
WebDriver BiDi, or Debian's WebKitGTK through its WebKitWebDriver, both on the X server in
DISPLAY. Exits 77 (skipped) when the site has not been built or the engine is not installed.
"""
import base64
import contextlib
import http.server
import io
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from functools import partial

from PIL import Image, ImageSequence
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import gif_facts

SITE, MORVANE = sys.argv[1], sys.argv[2]
ENGINE = sys.argv[3] if len(sys.argv) > 3 else "chromium"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
if not os.path.exists(os.path.join(SITE, "index.html")):
    print("skipped: the site is not built (scripts/web builds it)")
    sys.exit(77)
if ENGINE == "webkit" and not (os.path.exists("/usr/bin/WebKitWebDriver") and os.path.exists(MINIBROWSER)):
    print("skipped: WebKitGTK's driver is not installed (scripts/test installs it)")
    sys.exit(77)
if ENGINE == "firefox" and not os.path.exists("/usr/bin/firefox-esr"):
    print("skipped: Firefox ESR is not installed (scripts/test installs it)")
    sys.exit(77)
chromium_only = unittest.skipUnless(ENGINE == "chromium", "what only Chromium offers a test")
if ENGINE == "firefox":
    import firefox_bidi


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve():
    handler = partial(QuietHandler, directory=SITE)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native(*arguments):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    subprocess.run([MORVANE, *arguments], check=True, env=environment)


def played_once(data, delay):
    """The GIF with no loop and every frame's delay that many hundredths of a second."""
    parts = [data[:gif_facts.screen_table(data)[1]]]
    for start, end, kind, label, sub_blocks in gif_facts.blocks(data):
        if kind == 0x21 and label == 0xFF and sub_blocks and sub_blocks[0] == b"NETSCAPE2.0":
            continue
        block = bytearray(data[start:end])
        if kind == 0x21 and label == 0xF9:
            block[4:6] = delay.to_bytes(2, "little")
        parts.append(bytes(block))
    return b"".join(parts) + b"\x3b"


def frames_transparent_past_their_table(data):
    """How many frames have as their transparent entry one past the colour table they use."""
    screen, count, transparent = gif_facts.screen_table(data)[0], 0, None
    for _, _, kind, label, sub_blocks in gif_facts.blocks(data):
        if kind == 0x21 and label == 0xF9:
            control = sub_blocks[0]
            transparent = control[3] if control[0] & 1 else None
        if kind == 0x2C:
            table = 2 << (label & 7) if label & 0x80 else screen
            count += transparent is not None and transparent >= table
            transparent = None
    return count


# Where each case's screenshot goes, for a person to look at.
SCREENSHOTS = os.path.join(os.path.dirname(os.path.abspath(SITE)), "screenshots", ENGINE)


def chromium(*arguments, mobile=None):
    """A headless Chromium with these arguments, emulating a phone's screen and touch if asked."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--disable-gpu", f"--user-data-dir={tempfile.mkdtemp()}",
                     *arguments):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    if mobile:
        options.add_experimental_option("mobileEmulation", mobile)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def webkit(across, down, ratio=1):
    """WebKitGTK's MiniBrowser, its window of that size, at a whole device pixel ratio."""
    from selenium.webdriver.webkitgtk.options import Options
    os.environ["GDK_SCALE"] = str(ratio)
    options = Options()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
    driver.set_window_size(across, down)
    return driver


def press(driver, keys):
    """Types the keys at whatever has the focus."""
    if ENGINE == "firefox":
        driver.type_keys(keys)
    else:
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(driver).send_keys(keys).perform()


def browser(across, down, *arguments):
    """The engine under test with a viewport of about that size."""
    if ENGINE == "webkit":
        return webkit(across, down)
    if ENGINE == "firefox":
        return firefox_bidi.Firefox(across, down)
    return chromium(f"--window-size={across},{down}", *arguments)


def screenshot(driver, name):
    os.makedirs(SCREENSHOTS, exist_ok=True)
    driver.save_screenshot(os.path.join(SCREENSHOTS, name + ".png"))


# Where the surface is, in device pixels, what overlaps it, and what the viewport holds.
GEOMETRY = """
const ratio = devicePixelRatio;
const rect = (e) => e.getBoundingClientRect();
const s = rect(document.getElementById('surface'));
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const w = rect(document.getElementById('window'));
return {
  ratio, left: s.left * ratio, top: s.top * ratio, width: s.width * ratio, height: s.height * ratio,
  viewport: [innerWidth * ratio, innerHeight * ratio],
  scrollWidth: document.documentElement.scrollWidth, clientWidth: document.documentElement.clientWidth,
  overlapping: [...document.querySelectorAll('#client > :not(#surface)')]
    .filter((e) => getComputedStyle(e).display !== 'none' && overlap(rect(e), s)).map((e) => e.id),
  windowRight: w.right, windowBottom: w.bottom,
  disabled: [...document.querySelectorAll('[id^=mnuZoom][aria-disabled=true]')].map((e) => e.id),
  fullScreen: !!document.fullscreenElement,
};"""


class Driving:
    """What every case does with its driver: open the page, read it, click through its menus."""

    def open(self, query="", drawn=True):
        """Opens the page with the recipe, and waits until it is ready and, unless told otherwise,
        has drawn the recipe's passes."""
        self.driver.get(f"{self.origin}/{query}")
        wanted = "drawn" if drawn else "ready"
        for _ in range(2400):
            if self.driver.execute_script(f"return document.body.dataset.{wanted}") == "true":
                return
            time.sleep(0.05)
        self.fail(f"the page {query} never got {wanted}")

    def wait_until(self, condition, seconds=10):
        """Polls the condition until it holds or the seconds pass; its last answer."""
        for _ in range(int(seconds * 20)):
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def text(self, name):
        return self.driver.find_element(By.ID, name).text

    def status(self):
        return self.text("status")

    def choose(self, *path):
        """Clicks through the menus to the item at the end of the path of object names."""
        for name in path:
            self.driver.find_element(By.ID, name).click()

    def checked(self, name):
        return self.driver.find_element(By.ID, name).get_attribute("aria-checked")

    def recipe_shown(self):
        self.choose("mnuMorvane", "mnuCopyLink")
        for _ in range(50):
            if "?" in self.status():
                return self.status().split("?", 1)[1]
            time.sleep(0.05)
        self.fail(f"Copy Link said {self.status()!r}")

    def surface_pixels(self):
        data = self.driver.execute_script("""
            const c = document.getElementById('surface');
            return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);""")
        return Image.frombytes("RGBA", (320, 200), bytes(data)).convert("RGB")

    def downloaded(self, name, timeout=60):
        """The bytes of the file the page downloaded by that name: in Chromium the file that
        arrived, elsewhere the bytes the page handed over."""
        if ENGINE != "chromium":
            return self.handed_over(name, timeout)
        path = os.path.join(self.downloads, name)
        for _ in range(timeout * 20):
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                with open(path, "rb") as file:
                    data = file.read()
                os.remove(path)
                return data
            time.sleep(0.05)
        self.fail(f"{name} was never downloaded; the page said {self.status()!r}")

    def handed_over(self, name, timeout):
        for _ in range(timeout * 20):
            data = self.driver.execute_async_script("""
                const done = arguments[1];
                const url = window.morvane && morvane.download(arguments[0]);
                if (!url) return done(null);
                fetch(url).then((r) => r.arrayBuffer()).then((buffer) => {
                  let text = "";
                  for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
                  done(btoa(text));
                });""", name)
            if data is not None:
                return base64.b64decode(data)
            time.sleep(0.05)
        self.fail(f"{name} was never handed over; the page said {self.status()!r}")


class Page(Driving, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        cls.downloads = tempfile.mkdtemp()
        cls.driver = browser(1600, 1200)
        if ENGINE == "chromium":
            cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                       {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()

    def test_loads_with_no_console_error_and_nothing_from_outside(self):
        self.open()
        time.sleep(0.5)
        if ENGINE == "chromium":
            errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
            self.assertEqual(errors, [])
        if ENGINE == "firefox":
            self.assertEqual([e for e in self.driver.log if e.get("level") == "error"], [])
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(r => r.name)")
        self.assertTrue(resources)
        self.assertEqual([r for r in resources if not r.startswith(self.origin + "/")], [])
        self.assertEqual(self.text("Label5"), "Off")
        self.assertEqual(self.text("Label3"), "Xpos")
        self.assertEqual(self.text("Label4"), "Ypos")
        self.assertEqual(self.text("Command1"), "Toggle On/Off")

    def test_toggle_starts_and_stops_the_walk_and_the_labels_follow(self):
        self.open("?speed=medium")
        button = self.driver.find_element(By.ID, "Command1")
        before = (self.text("Label1"), self.text("Label2"))
        button.click()
        self.assertEqual(self.text("Label5"), "On")
        time.sleep(0.5)
        during = (self.text("Label1"), self.text("Label2"))
        self.assertNotEqual(before, during, "the labels did not follow the walk")
        button.click()
        self.assertEqual(self.text("Label5"), "Off")
        stopped = (self.text("Label1"), self.text("Label2"))
        time.sleep(0.3)
        self.assertEqual(stopped, (self.text("Label1"), self.text("Label2")), "the walk went on")

    def test_every_options_item_moves_its_check_mark_and_changes_the_walk(self):
        self.open()
        cases = [
            (["mnuoptions", "mnuDrawObject"], "mnuLines", "lines", "mnuPixelS"),
            (["mnuoptions", "mnuDrawObject"], "mnuPixelS", None, "mnuLines"),
            (["mnuoptions", "mnuDrawSettings", "mnuRefresh"], "mnuRefreshi2", "refresh=always", "mnuRefreshi3"),
            (["mnuoptions", "mnuDrawSettings", "mnuRefresh"], "mnuRefreshi1", "refresh=on-wrap", "mnuRefreshi2"),
            (["mnuoptions", "mnuDrawSettings", "mnuRefresh"], "mnuRefreshi3", "refresh=never", "mnuRefreshi1"),
            (["mnuoptions", "mnuDrawSettings", "mnuPixelspacing"], "mnuPixelspacing4", "spacing=4", "mnuPixelspacing1"),
            (["mnuoptions", "mnuColorsPic"], "mnuColorPic2", "colours=bright", "mnuColorPic1"),
            (["mnuoptions", "mnuBGColorSetting"], "mnuBGColorSetting2", "background=black", "mnuBGColorSetting1"),
            (["mnuSpeed"], "mnuSpeedCrawl", "speed=crawl", "mnuSpeedFull"),
        ]
        for menus, item, recipe, unchecked in cases:
            with self.subTest(item=item):
                self.choose("mnuMorvane", *menus, item)
                self.assertEqual(self.checked(item), "true")
                self.assertEqual(self.checked(unchecked), "false")
                shown = self.recipe_shown()
                if recipe:
                    self.assertIn(recipe, shown.split("&"))
                else:
                    self.assertNotIn("lines", shown.split("&"))
        self.choose("mnuMorvane", "mnuoptions", "mnuBGColorSetting", "mnuBGColorSetting2")
        self.assertEqual(self.surface_pixels().getpixel((0, 0)), (0, 0, 0), "black erases the surface")

    def test_every_zoom_keeps_pixels_whole(self):
        self.open()
        fitting = [zoom for zoom in (1, 2, 3, 4)
                   if self.driver.find_element(By.ID, f"mnuZoom{zoom}").get_attribute("aria-disabled") != "true"]
        self.assertGreaterEqual(len(fitting), 3, "a viewport of 1600 x 1200 takes zooms up to 3 at least")
        for zoom in fitting:
            with self.subTest(zoom=zoom):
                self.choose("mnuMorvane", "mnuZoom", f"mnuZoom{zoom}")
                self.assertEqual(self.checked(f"mnuZoom{zoom}"), "true")
                device_width = self.driver.execute_script(
                    "const s = document.getElementById('surface');"
                    "return s.getBoundingClientRect().width * devicePixelRatio")
                self.assertAlmostEqual(device_width, 320 * zoom, delta=0.01)
                rendering = self.driver.execute_script(
                    "return getComputedStyle(document.getElementById('surface')).imageRendering")
                self.assertEqual(rendering, "pixelated")

    def test_a_recipe_gives_the_native_renders_pixels(self):
        for query, options in (
                ("?seed=1029&passes=5000&lines&refresh=on-wrap&background=black",
                 ["--seed", "1029", "--lines", "--refresh", "on-wrap", "--background", "black"]),
                ("?seed=18446744073709551615&passes=20000&spacing=3&colours=bright",
                 ["--seed", "18446744073709551615", "--spacing", "3", "--colours", "bright"])):
            with self.subTest(query=query):
                passes = query.split("passes=")[1].split("&")[0]
                self.open(query)
                with tempfile.TemporaryDirectory() as work:
                    png = os.path.join(work, "render.png")
                    native("--render", png, "--passes", passes, *options)
                    expected = Image.open(png).convert("RGB")
                self.assertEqual(list(self.surface_pixels().getdata()), list(expected.getdata()))

    def test_copy_link_replays_the_picture_shown_with_the_changes_made_along_the_walk(self):
        passes = lambda: self.driver.execute_script("return morvane.passes()")
        for query in ("?speed=medium", "?seed=5&speed=fast&spacing=2"):
            with self.subTest(query=query):
                self.open(query)
                self.driver.find_element(By.ID, "Command1").click()
                for item in (("mnuoptions", "mnuDrawObject", "mnuLines"),
                             ("mnuoptions", "mnuBGColorSetting", "mnuBGColorSetting8"),
                             ("mnuoptions", "mnuColorsPic", "mnuColorPic2"),
                             ("mnuoptions", "mnuDrawSettings", "mnuRefresh", "mnuRefreshi1")):
                    seen = passes()
                    self.assertTrue(self.wait_until(lambda: passes() > seen + 300))
                    self.choose("mnuMorvane", *item)
                seen = passes()
                self.assertTrue(self.wait_until(lambda: passes() > seen + 300))
                self.driver.find_element(By.ID, "Command1").click()
                shown = self.surface_pixels()
                link = self.recipe_shown()
                fields = dict(p.partition("=")[::2] for p in link.split("&"))
                self.assertIn("seed", fields)
                self.assertEqual(int(fields["passes"]), passes())
                self.assertEqual(len(fields["changes"].split(",")), 4, link)
                screenshot(self.driver, "link-seeded" if "seed=" in query else "link-seed-drawn")
                self.open("?" + link)
                self.assertEqual(self.checked("mnuColorPic2"), "true", "the menu shows the changes")
                self.assertEqual(self.checked("mnuBGColorSetting8"), "true")
                self.assertEqual(list(self.surface_pixels().getdata()), list(shown.getdata()),
                                 "the link shows another picture")
                with tempfile.TemporaryDirectory() as work:
                    png = os.path.join(work, "render.png")
                    native("--render", png, "--recipe", f"{self.origin}/?{link}")
                    rendered = Image.open(png).convert("RGB")
                self.assertEqual(list(rendered.getdata()), list(shown.getdata()),
                                 "the program renders another picture from the link")

    def test_save_picture_is_the_picture_at_the_zoom(self):
        self.open("?seed=7&passes=3000&zoom=3")
        self.choose("mnuMorvane", "mnuSavePicture")
        picture = Image.open(io.BytesIO(self.downloaded("morvane.png"))).convert("RGB")
        with tempfile.TemporaryDirectory() as work:
            png = os.path.join(work, "render.png")
            native("--render", png, "--passes", "3000", "--seed", "7", "--zoom", "3")
            expected = Image.open(png).convert("RGB")
        self.assertEqual(picture.size, (960, 600))
        self.assertEqual(list(picture.getdata()), list(expected.getdata()))

    def test_a_recorded_recipe_is_the_native_files_bytes(self):
        for name, query, options in (
                ("walk.gif", "speed=slow&lines&refresh=on-wrap", ["--speed", "slow", "--lines", "--refresh", "on-wrap"]),
                ("walk.webp", "speed=fast&zoom=2", ["--speed", "fast", "--zoom", "2"]),
                ("crawl.gif", "speed=crawl&background=purple&spacing=6", ["--speed", "crawl", "--background", "purple", "--spacing", "6"])):
            with self.subTest(name=name):
                self.open(f"?seed=1029&record={name}&seconds=2.5&{query}")
                made = self.downloaded(name)
                with tempfile.TemporaryDirectory() as work:
                    path = os.path.join(work, name)
                    native("--record", path, "--seconds", "2.5", "--seed", "1029", *options)
                    with open(path, "rb") as file:
                        expected = file.read()
                self.assertEqual(len(made), len(expected))
                self.assertTrue(made == expected, f"{name} differs from the native file")
                frames = Image.open(io.BytesIO(made))
                self.assertGreater(getattr(frames, "n_frames", 1), 1)

    def test_a_recording_made_in_the_page_decodes(self):
        self.open("?speed=fast&run")
        self.choose("mnuMorvane", "mnuRecordGif")
        time.sleep(2)
        self.assertTrue(self.status().startswith("Recording GIF 0:0"), self.status())
        self.choose("mnuMorvane", "mnuRecordGif")
        made = Image.open(io.BytesIO(self.downloaded("morvane.gif")))
        self.assertGreater(made.n_frames, 10)
        made.seek(made.n_frames - 1)
        self.assertEqual(made.size, (320, 200))

    def test_a_live_recording_stops_at_ten_minutes_with_the_programs_message(self):
        # The page's worker fed frames of a walk's clock ten minutes on, as the page feeds it.
        self.open("?speed=slow")
        said = self.driver.execute_async_script("""
            const done = arguments[0];
            const worker = new Worker("./worker.js", { type: "module" });
            worker.onmessage = ({ data }) => done(data.type === "file"
                ? { said: data.said, seconds: data.seconds, size: data.bytes.length } : data);
            const picture = new Uint32Array(320 * 200).fill(0xFF000000);
            worker.postMessage({ type: "begin", format: "gif", name: "morvane.gif", zoom: 1,
              background: 1, colours: 1, refresh: 3, speed: 200, picture, timeNs: 0 });
            for (let s = 1; s <= 610; ++s)
              worker.postMessage({ type: "frame", box: [s % 320, 0, s % 320 + 1, 1],
                rows: new Uint32Array([0xFFFFFFFF - s]), timeNs: s * 1e9 });
            worker.postMessage({ type: "finish", timeNs: 700e9 });""")
        self.assertEqual(said.get("said", said), "Recording stopped at its limit of ten minutes; the animation "
                                       "of 10:00 is saved in \u201cmorvane.gif\u201d.")
        self.assertEqual(said["seconds"], 600)
        self.assertGreater(said["size"], 0)

    @unittest.skipIf(ENGINE == "webkit", "WebKit has no ImageDecoder")
    def test_the_browser_shows_every_frame_of_a_recording_as_pil_does(self):
        # The browser's own decoders, frame by frame, against PIL's: GIF frames whose LZW table
        # is kept once full, lines whose table is emptied, a small palette; WebP frames blended
        # and frames that are not.
        decode = """
            const done = arguments[arguments.length - 1];
            (async () => {
              const data = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
              const decoder = new ImageDecoder({ data, type: arguments[1] });
              await decoder.tracks.ready;
              await decoder.completed;
              const sums = [];
              for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
                const { image } = await decoder.decode({ frameIndex: i });
                const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
                const context = canvas.getContext("2d");
                context.drawImage(image, 0, 0);
                image.close();
                const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
                let sum = 0;
                for (let k = 0; k < pixels.length; k += 4)
                  sum = (sum * 31 + pixels[k] * 65536 + pixels[k + 1] * 256 + pixels[k + 2]) >>> 0;
                sums.push(sum);
              }
              decoder.close();
              done(sums);
            })().catch((error) => done(String(error)));"""
        self.open()
        with tempfile.TemporaryDirectory() as folder:
            for name, options in (("dots.gif", ["--speed", "fast", "--zoom", "4"]),
                                  ("lines.gif", ["--speed", "fast", "--lines"]),
                                  ("bright.gif", ["--speed", "medium", "--zoom", "2", "--lines",
                                                  "--colours", "bright", "--background", "purple"]),
                                  ("cleared.webp", ["--speed", "crawl", "--lines", "--refresh",
                                                    "always", "--background", "black"]),
                                  ("wrapping.webp", ["--speed", "medium", "--zoom", "2",
                                                     "--refresh", "on-wrap"])):
                path = os.path.join(folder, name)
                native("--record", path, "--seconds", "1", "--seed", "21", *options)
                with open(path, "rb") as file:
                    shown = self.driver.execute_async_script(
                        decode, base64.b64encode(file.read()).decode(),
                        "image/" + name.rsplit(".", 1)[1])
                expected = []
                with Image.open(path) as recording:
                    for frame in ImageSequence.Iterator(recording):
                        total, rgb = 0, frame.convert("RGB").tobytes()
                        for k in range(0, len(rgb), 3):
                            total = (total * 31 + rgb[k] * 65536 + rgb[k + 1] * 256 +
                                     rgb[k + 2]) & 0xFFFFFFFF
                        expected.append(total)
                self.assertGreater(len(expected), 10, name)
                self.assertEqual(shown, expected, name)

    def test_an_image_element_plays_a_recording_once_to_its_last_picture_as_pil_shows_it(self):
        # What a person sees of a GIF, in every engine (WebKit has no ImageDecoder), through
        # frames whose transparent entry is the one past their table: played once, at 20 ms a
        # frame, it must stop on the picture PIL gives its last frame.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "lines.gif")
            native("--record", path, "--seconds", "1", "--seed", "21", "--speed", "fast", "--lines")
            with open(path, "rb") as file:
                data = file.read()
        self.assertGreater(frames_transparent_past_their_table(data), 10)
        with Image.open(io.BytesIO(data)) as recording:
            frames = recording.n_frames
            recording.seek(frames - 1)
            last = recording.convert("RGB")
        self.open()
        self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
            const image = new Image();
            image.style.cssText = "position: fixed; left: 0; top: 0; z-index: 2147483647";
            image.onload = () => done();
            image.src = URL.createObjectURL(new Blob([bytes], { type: "image/gif" }));
            document.body.append(image);""", base64.b64encode(played_once(data, 2)).decode())
        time.sleep(frames * 0.02 + 2)
        shown = []
        for _ in range(2):
            with Image.open(io.BytesIO(self.driver.get_screenshot_as_png())) as shot:
                shown.append(shot.convert("RGB").crop((0, 0, last.width, last.height)))
            time.sleep(1)
        screenshot(self.driver, "recording_played_once")
        self.assertEqual(shown[0].tobytes(), shown[1].tobytes(), "the image was still moving")
        self.assertEqual(shown[0].tobytes(), last.tobytes())

    def test_the_keyboard_alone_reaches_every_item(self):
        self.open()
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.TAB)
        focused = lambda: self.driver.switch_to.active_element.get_attribute("id")
        self.assertEqual(focused(), "mnuMorvane")
        actions = self.driver.switch_to.active_element
        actions.send_keys(Keys.ENTER)
        self.assertEqual(focused(), "mnuoptions")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(focused(), "mnuDrawObject")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(focused(), "mnuDrawSettings")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(focused(), "mnuRefresh")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(focused(), "mnuRefreshi3")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.checked("mnuRefreshi2"), "true")
        self.assertEqual(focused(), "mnuMorvane")
        roles = self.driver.execute_script(
            "return [...document.querySelectorAll('[role^=menuitem]')].map(e => e.getAttribute('role'))")
        self.assertIn("menuitemradio", roles)
        self.assertEqual(self.driver.find_element(By.ID, "menubar").get_attribute("role"), "menubar")

    def test_the_keyboard_alone_reaches_every_item_of_every_menu(self):
        self.open()
        focused = lambda: self.driver.switch_to.active_element
        self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
        focused().send_keys(Keys.ENTER)
        reached = set()

        def walk_menu():
            """Visits every item of the open menu by arrows, and every submenu's, then comes back."""
            first = focused().get_attribute("id")
            while True:
                item = focused()
                name = item.get_attribute("id")
                reached.add(name)
                if item.get_attribute("aria-haspopup") == "true":
                    item.send_keys(Keys.ARROW_RIGHT)
                    walk_menu()
                    self.assertEqual(focused().get_attribute("id"), name, "left a submenu elsewhere")
                focused().send_keys(Keys.ARROW_DOWN)
                if focused().get_attribute("id") == first:
                    break
            focused().send_keys(Keys.ARROW_LEFT)

        walk_menu()
        every = set(self.driver.execute_script(
            "return [...document.querySelectorAll('[role=menu] [role^=menuitem]:not([aria-disabled=true])')]"
            ".map(e => e.id)"))
        self.assertEqual(every - reached, set())

    def test_escape_tab_and_a_click_outside_close_the_menus(self):
        self.open()
        shown = lambda: self.driver.execute_script(
            "return [...document.querySelectorAll('[role=menu]:not([hidden])')].length")
        keys = lambda key: press(self.driver, key)
        self.choose("mnuMorvane")
        keys(Keys.ESCAPE)
        self.assertEqual(shown(), 0, "Escape left the menu opened with the mouse open")
        self.choose("mnuMorvane", "mnuoptions")
        self.assertEqual(shown(), 2)
        keys(Keys.ESCAPE)
        self.assertEqual(shown(), 1, "Escape closes the deepest menu first")
        keys(Keys.ESCAPE)
        self.assertEqual(shown(), 0)
        self.choose("mnuMorvane", "mnuSpeed")
        keys(Keys.TAB)
        self.assertEqual(shown(), 0, "Tab left a menu open")
        self.choose("mnuMorvane")
        self.driver.find_element(By.ID, "Label3").click()
        self.assertEqual(shown(), 0, "a click outside left a menu open")
        self.driver.find_element(By.ID, "mnuMorvane").send_keys(Keys.ENTER)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "mnuoptions")
        keys(Keys.ESCAPE)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "mnuMorvane",
                         "the focus did not go back to where the menu was opened from")

    def test_long_work_shows_its_progress_and_toggle_or_escape_stops_it(self):
        self.open("?seed=1&passes=100000000&lines&run", drawn=False)
        self.wait_until(lambda: self.status().startswith("Drawing "))
        self.assertRegex(self.status(), r"^Drawing [0-9,]+ of 100,000,000 passes")
        self.driver.find_element(By.ID, "Command1").click()
        self.assertRegex(self.status(), r"^Stopped after [0-9,]+ of 100,000,000 passes\.$")
        self.assertEqual(self.text("Label5"), "Off", "the walk started after the passes were stopped")
        self.open("?seed=1&record=long.gif&seconds=600&speed=fast&zoom=4", drawn=False)
        self.wait_until(lambda: self.status().startswith("Recording long.gif: "), 20)
        self.assertRegex(self.status(), r"^Recording long\.gif: [0-9.]+ of 600 seconds")
        press(self.driver, Keys.ESCAPE)
        self.wait_until(lambda: "stopped" in self.status())
        self.assertEqual(self.status(), "The recording of long.gif was stopped; nothing was saved.")
        time.sleep(0.5)
        self.assertFalse(os.path.exists(os.path.join(self.downloads, "long.gif")))

    def test_opened_as_a_file_it_says_it_must_be_served(self):
        self.driver.get("file://" + os.path.abspath(os.path.join(SITE, "index.html")))
        time.sleep(0.5)
        self.assertEqual(self.status(), "This page must be served, not opened as a file: run "
                         "scripts/web --serve, or put the folder on any web server.")

    def test_once_visited_it_opens_and_records_with_no_network(self):
        server = serve()
        origin = f"http://127.0.0.1:{server.server_address[1]}"
        self.driver.get(f"{origin}/")
        self.assertTrue(self.driver.execute_async_script("""
            const done = arguments[0];
            navigator.serviceWorker.ready.then(() => done(true), () => done(false));"""))
        manifest = self.driver.execute_script(
            "return fetch('manifest.webmanifest').then((r) => r.json())")
        self.assertEqual((manifest["name"], manifest["display"]), ("Morvane", "standalone"))
        server.shutdown()
        server.server_close()
        self.driver.get(f"{origin}/?seed=1029&record=offline.gif&seconds=1&speed=slow")
        recorded = lambda: self.driver.execute_script("return document.body.dataset.recorded")
        self.assertTrue(self.wait_until(lambda: recorded() == "offline.gif"),
                        f"offline, the page said {self.status()!r}")
        self.downloaded("offline.gif")

    def test_a_bad_value_gets_the_command_lines_message_and_the_defaults(self):
        for query, message in (
                ("?speed=warp", "--speed: 'warp' is not one of full, fast, medium, slow, crawl."),
                ("?seed=-1", "--seed: '-1' is not a whole number from 0 to 18446744073709551615."),
                ("?record=a.gif", "--record needs --seconds: how long to record, 0.1 to 600."),
                ("?record=a.bmp&seconds=2", "--record: 'a.bmp' does not end in .gif or .webp."),
                ("?zoom=9&lines", "--zoom: '9' is not one of 1, 2, 3, 4."),
                ("?passes=100000001", "--passes: '100000001' is too many: 100000000 at the most."),
                ("?record=../../x.gif&seconds=1",
                 "--record: '../../x.gif' names a folder: the page saves a file by its name alone."),
                ("?record=.x.gif&seconds=1",
                 "--record: '.x.gif' starts with a dot, which a browser takes off a download's name."),
                ("?record=a%3Fb.gif&seconds=1",
                 "--record: 'a?b.gif' holds a character a browser replaces in a download's name."),
                ("?record=" + "w" * 250 + ".gif&seconds=1",
                 "--record: '" + "w" * 250 + ".gif' is too long a name for a download: 200 bytes at the most."),
                ("?passes=10&changes=20:draw=lines",
                 "--changes: '20:draw=lines' comes after the walk's 10 passes."),
                ("?frog=1", "Unknown option 'frog'.")):
            with self.subTest(query=query):
                self.open(query)
                self.assertEqual(self.status(), message)
                self.assertEqual(self.checked("mnuZoom1"), "true")
                self.assertEqual(self.checked("mnuPixelS"), "true")


class Displays(Driving, unittest.TestCase):
    """The page at other device pixel ratios, on a phone and in full screen, each in a browser of
    its own."""

    @classmethod
    def setUpClass(cls):
        cls.server = serve()
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    @contextlib.contextmanager
    def browsing(self, driver):
        """The case's browser, quit at its end, whatever the end."""
        self.driver = driver
        try:
            yield
        finally:
            driver.quit()

    def geometry(self):
        return self.driver.execute_script(GEOMETRY)

    def assert_on_whole_device_pixels(self, shown, scale, what):
        # Layout keeps 64ths of a CSS pixel; painting snaps those to the nearest device pixel.
        close = 0.02 * shown["ratio"]
        self.assertAlmostEqual(shown["width"], 320 * scale, delta=close, msg=what)
        self.assertAlmostEqual(shown["height"], 200 * scale, delta=close, msg=what)
        for edge in ("left", "top"):
            self.assertAlmostEqual(shown[edge], round(shown[edge]), delta=close, msg=f"{what}: {edge}")

    def test_every_ratio_keeps_the_layout_and_whole_device_pixels(self):
        # WebKitGTK takes whole scales alone, from GDK_SCALE.
        ratios = {"chromium": (1, 1.25, 1.5, 2, 3), "firefox": (1, 1.5, 2), "webkit": (1, 2)}
        for ratio in ratios[ENGINE]:
            made = (chromium(f"--force-device-scale-factor={ratio}", "--window-size=1400,1000")
                    if ENGINE == "chromium" else webkit(1400, 1000, ratio) if ENGINE == "webkit"
                    else firefox_bidi.Firefox(1400, 1000, ratio))
            with self.subTest(ratio=ratio), self.browsing(made):
                self.open("?seed=3&passes=3000")
                self.assertEqual(self.geometry()["ratio"], ratio)
                for zoom in (1, 2, 3, 4):
                    shown = self.geometry()
                    if f"mnuZoom{zoom}" in shown["disabled"]:
                        continue
                    self.choose("mnuMorvane", "mnuZoom", f"mnuZoom{zoom}")
                    shown = self.geometry()
                    what = f"ratio {ratio}, zoom {zoom}"
                    self.assertEqual(self.checked(f"mnuZoom{zoom}"), "true", what)
                    self.assert_on_whole_device_pixels(shown, int(zoom * ratio + 1e-9), what)
                    self.assertEqual(shown["overlapping"], [], what)
                    self.assertLessEqual(shown["windowRight"], shown["clientWidth"], what)
                    screenshot(self.driver, f"ratio-{ratio}-zoom-{zoom}")
                self.assertIn("mnuZoom4", shown["disabled"], "the window at 4x fits 1400 x 1000")
                self.assertNotIn("mnuZoom1", shown["disabled"])

    def phone(self, across, down):
        if ENGINE == "webkit":
            return webkit(across, down)
        if ENGINE == "firefox":
            return firefox_bidi.Firefox(across, down, ratio=3, touch=True)
        return chromium(mobile={"deviceMetrics": {"width": across, "height": down, "pixelRatio": 3,
                                                  "touch": True},
                                "userAgent": "Mozilla/5.0 (Linux; Android 14) Mobile"})

    def menus_shown(self):
        return self.driver.execute_script("""
            return [...document.querySelectorAll('[role=menu]:not([hidden])')].map((m) => {
              const r = m.getBoundingClientRect();
              return [m.opener.id, r.left, r.top, r.right, r.bottom];
            });""")

    def test_a_phone_keeps_every_menu_inside_and_takes_a_finger(self):
        # WebKitGTK's driver emulates no touch: there a window of the phone's size, with a mouse.
        touch = ENGINE != "webkit"
        for size in ((390, 844), (360, 640)):
            with self.subTest(size="x".join(map(str, size))), self.browsing(self.phone(*size)):
                self.open("?seed=3&passes=3000")
                shown = self.geometry()
                across, down = shown["viewport"] if not touch else size
                self.assertEqual(shown["scrollWidth"], shown["clientWidth"], "the page scrolls across")
                self.assertLessEqual(shown["windowRight"], across)
                self.assertEqual(shown["disabled"], ["mnuZoom2", "mnuZoom3", "mnuZoom4"])
                self.assertEqual(self.driver.execute_script("return matchMedia('(pointer: coarse)').matches"), touch)
                openers = self.driver.execute_script(
                    "return [...document.querySelectorAll('[role=menu] [aria-haspopup=true]')].map((e) => e.id)")
                paths = [["mnuMorvane"]] + [self.path_to(name) for name in openers]
                for path in paths:
                    self.close_menus()
                    self.choose(*path)
                    menus = self.menus_shown()
                    self.assertEqual(len(menus), len(path), path)
                    for opener, left, top, right, bottom in menus:
                        self.assertTrue(0 <= left and right <= across and 0 <= top and bottom <= down,
                                        f"the menu of {opener} at {left, top, right, bottom}")
                    self.assertEqual(self.geometry()["scrollWidth"], across, f"{path} widened the page")
                    small = self.driver.execute_script("""
                        return [...document.querySelectorAll('[role=menu]:not([hidden]) > [role^=menuitem], #mnuMorvane')]
                          .map((e) => [e.id, e.getBoundingClientRect()])
                          .filter(([, r]) => r.width < 44 || r.height < 44).map(([id]) => id);""")
                    if touch:
                        self.assertEqual(small, [], f"targets under 44 px in {path}")
                screenshot(self.driver, f"phone-{across}x{down}-menus")
                self.close_menus()
                button = self.driver.execute_script("""
                    const b = document.getElementById('Command1').getBoundingClientRect();
                    const x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
                    return [document.elementFromPoint(x, y - 21.5).id, document.elementFromPoint(x, y + 21.5).id,
                            b.width];""")
                if touch:
                    self.assertEqual(button[:2], ["Command1", "Command1"], "the button's target is under 44 px")
                    self.assertGreaterEqual(button[2], 44)
                self.driver.find_element(By.ID, "Command1").click()
                self.assertEqual(self.text("Label5"), "On")
                screenshot(self.driver, f"phone-{across}x{down}")

    def close_menus(self):
        """Escape closes the deepest open menu, as on the desktop, and in time all of them."""
        for _ in range(len(self.menus_shown())):
            press(self.driver, Keys.ESCAPE)
        self.assertEqual(self.menus_shown(), [], "Escape left a menu open")

    def settle(self):
        """Waits for two of the page's frames, for its layout to follow what changed."""
        self.driver.execute_async_script(
            "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));")

    def assert_shown_on_screen(self, shown):
        """What the screen shows in full screen is the surface, not a black or an empty box: in
        WebKit read back from the X server, in headless Chromium from the browser."""
        if ENGINE in ("webkit", "firefox"):
            from PIL import ImageGrab
            screen = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
        else:
            screen = Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")
        scale = shown["width"] / 320
        surface = self.surface_pixels()
        differing = sum(
            screen.getpixel((int(shown["left"] + (x + 0.5) * scale), int(shown["top"] + (y + 0.5) * scale)))
            != surface.getpixel((x, y)) for x in range(0, 320, 8) for y in range(0, 200, 8))
        self.assertEqual(differing, 0, "the screen does not show the surface's pixels")
        if shown["left"] < 2 and shown["top"] < 2:
            return  # the surface fills the screen: nothing is beside it
        beside = ((int(shown["left"]) - 2, int(shown["top"] + shown["height"] / 2)) if shown["left"] >= 2
                  else (int(shown["left"] + shown["width"] / 2), int(shown["top"]) - 2))
        self.assertEqual(screen.getpixel(beside), (0, 0, 0), "the surface is not on black")

    def path_to(self, name):
        """The object names of the items that lead to the submenu of the item, then the item."""
        return self.driver.execute_script("""
            const path = [];
            for (let item = document.getElementById(arguments[0]); item; ) {
              path.unshift(item.id);
              const menu = item.closest('[role=menu]');
              item = menu ? menu.opener : null;
            }
            return path;""", name)

    def test_full_screen_is_the_surface_alone_at_a_whole_scale_and_space_toggles(self):
        # WebKit and Firefox fill the screen of the X server they are given.
        for size in ("1280x800", "1920x1080") if ENGINE == "chromium" else ("screen",):
            made = (chromium(f"--window-size={size.replace('x', ',')}", f"--screen-info={{{size}}}")
                    if ENGINE == "chromium" else webkit(1280, 800) if ENGINE == "webkit"
                    else firefox_bidi.Firefox(1280, 800))
            with self.subTest(size=size), self.browsing(made):
                self.open("?seed=3&passes=3000")
                if ENGINE == "firefox":
                    made.take_focus()
                self.choose("mnuMorvane", "mnuFullScreen")
                self.wait_until(lambda: self.geometry()["fullScreen"])
                self.settle()
                shown = self.geometry()
                self.assertTrue(shown["fullScreen"])
                across, down = shown["viewport"]
                scale = int(min(across / 320, down / 200))
                self.assert_on_whole_device_pixels(shown, scale, size)
                self.assertLessEqual(abs(shown["left"] - (across - shown["width"]) / 2), 1)
                self.assertLessEqual(abs(shown["top"] - (down - shown["height"]) / 2), 1)
                self.assertEqual(shown["overlapping"], [])
                screenshot(self.driver, f"full-screen-{size if ENGINE == 'chromium' else f'{across}x{down}'}")
                self.assert_shown_on_screen(shown)
                passes = lambda: self.driver.execute_script("return morvane.passes()")
                before = passes()
                page = self.driver.switch_to.active_element
                page.send_keys(Keys.SPACE)
                self.assertTrue(self.wait_until(lambda: passes() > before), "Space did not start the walk")
                page.send_keys(Keys.ENTER)
                stopped = passes()
                time.sleep(0.3)
                self.assertEqual(passes(), stopped, "Enter did not stop the walk")
                if ENGINE == "webkit":
                    # WebKitWebDriver never answers a key that ends full screen: the page leaves
                    # as Escape would have it, through the browser.
                    self.driver.execute_script("document.exitFullscreen()")
                else:
                    page.send_keys(Keys.ESCAPE)
                self.assertTrue(self.wait_until(lambda: not self.geometry()["fullScreen"]),
                                "Escape did not leave full screen")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
