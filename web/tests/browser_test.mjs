// The pages in a real browser: headless Chromium, driven through puppeteer-core.
//   node browser_test.mjs BUILD_WEB_DIR
// Every check opens its own page; a failed check is reported and the others still run. The
// browser is found on PATH (chromium) unless ZENTREL_CHROMIUM names it. With ZENTREL_WEB_PICTURES
// set, the menu's screenshot is written into doc/ for the README.
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const buildDir = path.resolve(process.argv[2] || "build-web");
const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(path.join(sourceDir, "web/package.json"));

const kCheckTimeoutMs = 40000;
const kPictureWidth = 752;
const kPictureHeight = 432;
const kBorder = 16;
const kPcRgb = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
// ANSI colour numbers in the PC's order (blue 1, green 2, red 4): the map is its own inverse.
const kAnsiToPc = [0, 4, 2, 6, 1, 5, 3, 7];

function findChromium() {
  if (process.env.ZENTREL_CHROMIUM) return process.env.ZENTREL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

const checks = [];
function check(name, run) {
  checks.push({ name, run });
}

let browser;
async function openPage(file, query = "", { beforeLoad, waitReady = true } = {}) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(pathToFileURL(path.join(buildDir, file)).href + query);
  if (waitReady) await page.evaluate(() => window.zentrel.ready);
  return page;
}

const snapshot = (page, format) => page.evaluate((f) => window.zentrel.snapshot(f), format);

function waitForText(page, text, timeout = 10000) {
  return page.waitForFunction((t) => window.zentrel.snapshot("text").includes(t),
                              { timeout, polling: 10 }, text);
}

async function typeLine(page, text) {
  for (const c of text) await page.keyboard.press(c);
  await page.keyboard.press("Enter");
}

// Two animation frames: whatever the program drew is on the canvas.
function settle(page) {
  return page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The cells of an ANSI snapshot: each its character and its colours as 0xRRGGBB, and whether
// it blinks.
function cellsOfAnsi(ansi) {
  const rows = [];
  for (const line of ansi.split("\n").filter((l) => l.length > 0)) {
    const cells = [];
    let foreground = 7, background = 0, blink = false;
    for (let i = 0; i < line.length; ) {
      if (line[i] === "\x1b") {
        const end = line.indexOf("m", i);
        for (const p of line.slice(i + 2, end).split(";").map(Number)) {
          if (p === 0) [foreground, background, blink] = [7, 0, false];
          else if (p === 5) blink = true;
          else if (p >= 30 && p <= 37) foreground = kAnsiToPc[p - 30];
          else if (p >= 90 && p <= 97) foreground = kAnsiToPc[p - 90] + 8;
          else if (p >= 40 && p <= 47) background = kAnsiToPc[p - 40];
        }
        i = end + 1;
        continue;
      }
      const character = String.fromCodePoint(line.codePointAt(i));
      i += character.length;
      cells.push({ character, foreground: kPcRgb[foreground], background: kPcRgb[background], blink });
    }
    rows.push(cells);
  }
  return rows;
}

// --- The checks ---

check("the page fits its budget and reaches the menu in time", async () => {
  const bytes = fs.statSync(path.join(buildDir, "scrtest.html")).size;
  expect(bytes <= 400 * 1024, `scrtest.html is ${bytes} bytes`);
  const page = await openPage("scrtest.html");
  const readyAt = await page.evaluate(() => window.zentrel.readyAt);
  console.log(`  scrtest.html ${(bytes / 1024).toFixed(0)} KB, menu after ${readyAt.toFixed(0)} ms`);
  expect(readyAt <= 300, `the menu came after ${readyAt} ms`);
});

check("the menu's SVG snapshot is the README's picture", async () => {
  const page = await openPage("scrtest.html");
  const svg = await snapshot(page, "svg");
  expect(svg === fs.readFileSync(path.join(sourceDir, "doc/scrtest-menu.svg"), "utf8"),
         "the SVG differs from doc/scrtest-menu.svg");
  expect((await snapshot(page, "text")).includes("Enter selection to test"), "no menu text");
  expect((await snapshot(page, "ansi")).startsWith("\x1b["), "no ANSI snapshot");
  expect((await snapshot(page, "bmp")) === "", "an unknown format rendered something");
});

check("the canvas shows every cell in the snapshot's colours", async () => {
  const page = await openPage("scrtest.html", "?fast");
  await typeLine(page, "6");  // FillColCell: every column its own letter and attribute
  await waitForText(page, "Total Time");
  await settle(page);
  const rows = cellsOfAnsi(await snapshot(page, "ansi"));
  expect(rows.length === 25 && rows.every((r) => r.length === 80), "the snapshot is not 80 x 25");
  const faults = await page.evaluate((rows, border, width, height) => {
    const canvas = document.getElementById("zentrel-canvas");
    const pixels = canvas.getContext("2d").getImageData(0, 0, width, height).data;
    const faults = [];
    rows.forEach((cells, row) => cells.forEach((cell, column) => {
      let foreground = 0, background = 0, other = 0;
      for (let y = 0; y < 16; ++y) {
        for (let x = 0; x < 9; ++x) {
          const at = ((border + row * 16 + y) * width + border + column * 9 + x) * 4;
          const rgb = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
          if (rgb === cell.background) ++background;
          else if (rgb === cell.foreground) ++foreground;
          else ++other;
        }
      }
      const blank = cell.character === " " || cell.character === "\u00a0";
      const full = cell.character === "\u2588";
      if (other > 0 || (background === 0 && !full) || (foreground === 0 && !blank && !cell.blink &&
                                                       cell.foreground !== cell.background)) {
        faults.push(`row ${row} column ${column} '${cell.character}': ${foreground} foreground, ` +
                    `${background} background, ${other} other pixels`);
      }
    }));
    return faults;
  }, rows, kBorder, kPictureWidth, kPictureHeight);
  expect(faults.length === 0, faults.slice(0, 5).join("; "));
});

// Item 9 (FillFrameCell) takes the 5.11 s it reports on the PC, and far less at the host's pace.
for (const [query, least, most] of [["", 4500, 6500], ["?fast", 0, 1000]]) {
  check(`item 9 at ${query || "the PC's pace"} takes ${least} to ${most} ms`, async () => {
    const page = await openPage("scrtest.html", query);
    for (const c of "9") await page.keyboard.press(c);
    const start = Date.now();
    await page.keyboard.press("Enter");
    await waitForText(page, "Total Time", 15000);
    const elapsed = Date.now() - start;
    console.log(`  item 9 took ${elapsed} ms`);
    expect((await snapshot(page, "text")).includes("Total Time = 511"), "the total is not 511");
    expect(elapsed >= least && elapsed <= most, `it took ${elapsed} ms`);
  });
}

check("key events reach GetKey as the PC keyboard's BIOS pairs", async () => {
  const page = await openPage("tests/key_echo.html");
  const client = await page.createCDPSession();
  // Each: the keys held and the key pressed, or a raw event (a page's own event where the
  // browser cannot be asked for it), and the pair the PC gets.
  const cases = [
    [[], "KeyA", "1E61"], [["Shift"], "KeyA", "1E41"], [["Control"], "KeyA", "1E01"],
    [["Alt"], "KeyA", "1E00"], [["Control"], "Digit2", "0300"], [[], "Digit5", "0635"],
    [["Shift"], "Digit5", "0625"], [[], "Space", "3920"], [[], "Escape", "011B"],
    [[], "Enter", "1C0D"], [["Control"], "Enter", "1C0A"], [[], "Tab", "0F09"],
    [["Shift"], "Tab", "0F00"], [[], "Backspace", "0E08"], [["Control"], "Backspace", "0E7F"],
    [[], "F1", "3B00"], [["Shift"], "F1", "5400"], [["Alt"], "F10", "7100"], [[], "F11", "8500"],
    [["Control"], "F12", "8A00"], [[], "ArrowUp", "4800"], [["Control"], "ArrowLeft", "7300"],
    [[], "Home", "4700"], [[], "End", "4F00"], [[], "PageUp", "4900"],
    [["Control"], "PageDown", "7600"], [[], "Insert", "5200"], [["Alt"], "Delete", "A300"],
    [[], "Numpad7", "4700"], [[], "NumpadEnter", "1C0D"], [[], "NumpadAdd", "4E2B"],
    [["Control"], "NumpadDivide", "9500"],
    // A combination the PC cannot make gives nothing: the next key is the next one counted.
    [["Control"], "Digit1", null], [[], "KeyB", "3062"],
    // Characters of other layouts, as raw events: their code page 437 byte.
    [{ key: "é", code: "Digit2", text: "é" }, null, "0082"],
    [{ key: "ß", code: "Minus", text: "ß" }, null, "00E1"],
    // AltGr (Ctrl and Alt in the event) types the layout's character: a German AltGr-Q is @.
    [{ key: "@", code: "KeyQ", ctrlKey: true, altKey: true, modifierAltGraph: true }, "event",
     "0340"],
    // The keypad with Num Lock on types its digits.
    [{ key: "7", code: "Numpad7", text: "7" }, null, "4737"],
    [{ key: ".", code: "NumpadDecimal", text: "." }, null, "532E"],
  ];
  let counted = 0;
  for (const [held, key, pair] of cases) {
    if (Array.isArray(held)) {
      for (const k of held) await page.keyboard.down(k);
      await page.keyboard.press(key);
      for (const k of held.slice().reverse()) await page.keyboard.up(k);
    } else if (key === "event") {  // what the browser cannot be asked to send
      await page.evaluate((init) => window.dispatchEvent(new KeyboardEvent("keydown", init)), held);
    } else {
      await client.send("Input.dispatchKeyEvent", { type: "keyDown", ...held });
      await client.send("Input.dispatchKeyEvent", { type: "keyUp", key: held.key, code: held.code });
    }
    if (pair === null) continue;
    ++counted;
    await waitForText(page, `${counted}: ${pair}`, 3000).catch(async () => {
      throw new Error(`${held} ${key}: wanted ${counted}: ${pair}, the page shows ` +
                      (await snapshot(page, "text")).split("\n")[0].trim());
    });
  }
  expect((await snapshot(page, "text")).startsWith(`${counted}: 532E 0B2`), "GetKey's code");
});

// Notes every oscillator the page starts, as the audio graph sees it, in window.tonesHeard.
function noteTones() {
  window.tonesHeard = [];
  const create = BaseAudioContext.prototype.createOscillator;
  BaseAudioContext.prototype.createOscillator = function () {
    const oscillator = create.call(this);
    const tone = {};
    window.tonesHeard.push(tone);
    const start = oscillator.start.bind(oscillator);
    const stop = oscillator.stop.bind(oscillator);
    oscillator.start = (when) => {
      Object.assign(tone, { type: oscillator.type, hertz: oscillator.frequency.value, when });
      start(when);
    };
    oscillator.stop = (when) => {
      tone.length = when - tone.when;
      stop(when);
    };
    return oscillator;
  };
}

// The first tone heard is a square wave of the timer's rate / `divisor` for the `passes` of the
// delay loop (17 cycles each at 4.77 MHz).
async function expectFirstTone(page, divisor, passes) {
  await page.waitForFunction(() => window.tonesHeard.length > 0 && window.tonesHeard[0].length,
                             { timeout: 5000 });
  const [tone] = await page.evaluate(() => window.tonesHeard);
  const hertz = 1193182 / divisor;
  const length = (passes * 17) / (4 * 1193182);
  console.log(`  tone of ${tone.hertz.toFixed(2)} Hz for ${(tone.length * 1000).toFixed(1)} ms`);
  expect(tone.type === "square", `a ${tone.type} wave`);
  expect(Math.abs(tone.hertz - hertz) < 0.01, `${tone.hertz} Hz, not ${hertz}`);
  expect(Math.abs(tone.length - length) < 1e-4, `${tone.length} s, not ${length}`);
}

check("the line editor's error tone sounds at its pitch for its length", async () => {
  const page = await openPage("scrtest.html", "", { beforeLoad: noteTones });
  await typeLine(page, "4");  // EditSt
  await page.waitForFunction(() => !window.zentrel.snapshot("text").includes("41. Quit"));
  await page.keyboard.press("F3");  // a key the editor refuses
  await expectFirstTone(page, 7000, 10 * 2000);
});

check("a tone lasts its time on the PC's clock, even unpaced", async () => {
  // Unpaced, the tone's stop comes at once; it still lasts its 178 ms.
  const page = await openPage("tests/refused_keys.html", "?fast", { beforeLoad: noteTones });
  await page.keyboard.press("KeyA");
  await expectFirstTone(page, 3000, 10 * 5000);
});

check("a page waiting for a key uses no processor time", async () => {
  const page = await openPage("scrtest.html");
  await new Promise((resolve) => setTimeout(resolve, 500));
  const before = await page.metrics();
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const after = await page.metrics();
  const busy = (after.TaskDuration - before.TaskDuration) * 1000;
  const script = (after.ScriptDuration - before.ScriptDuration) * 1000;
  console.log(`  2 s at the menu: ${busy.toFixed(1)} ms of tasks, ${script.toFixed(1)} ms of script`);
  expect(script < 5, `${script} ms of script while waiting`);
  expect(busy < 40, `${busy} ms of tasks while waiting`);
});

check("a hidden page's PC stops until the page shows again", async () => {
  const page = await openPage("scrtest.html", "?fast");
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await hide(true);
  await typeLine(page, "9");
  await new Promise((resolve) => setTimeout(resolve, 1500));
  expect(!(await snapshot(page, "text")).includes("Total Time"), "it ran on while hidden");
  const before = await page.metrics();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const busy = ((await page.metrics()).TaskDuration - before.TaskDuration) * 1000;
  expect(busy < 40, `${busy} ms of tasks while hidden`);
  await hide(false);
  await waitForText(page, "Total Time = 511", 5000);
});

check("bad input: odd key events, focus, resizes and pastes are safe", async () => {
  const page = await openPage("tests/key_echo.html", "", {
    // Input before the program has started.
    beforeLoad: () => window.addEventListener("DOMContentLoaded", () => {
      window.dispatchEvent(new KeyboardEvent("keydown", { code: "KeyA", key: "a" }));
      window.dispatchEvent(new ClipboardEvent("paste", { clipboardData: new DataTransfer() }));
      window.earlySnapshot = window.zentrel.snapshot("text");
    }),
  });
  expect((await page.evaluate(() => window.earlySnapshot)) === "", "a snapshot before the start");
  const client = await page.createCDPSession();
  const odd = ["", "KeyA", "Numpad", "NumpadX", "Digit", "F0", "F13", "Key", "x".repeat(10000),
               "\u0000", "🙂", "Fn", "Unidentified", "Dead"];
  for (let i = 0; i < 300; ++i) {
    const code = odd[i % odd.length];
    const key = odd[(i * 7) % odd.length];
    await client.send("Input.dispatchKeyEvent",
                      { type: "keyDown", code, key, modifiers: i % 16, text: i % 3 ? key : "" });
  }
  await page.evaluate(() => {
    document.getElementById("zentrel-canvas").blur();
    window.dispatchEvent(new Event("blur"));
    window.dispatchEvent(new Event("focus"));
    const paste = (text) => {
      const data = new DataTransfer();
      data.setData("text/plain", text);
      window.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data }));
    };
    paste("é\r\n\u0000\ud800 tab\t€🙂" + "z".repeat(100000));
    paste("");
    window.dispatchEvent(new ClipboardEvent("paste"));
  });
  for (const [width, height] of [[1, 1], [4000, 300], [300, 4000], [800, 600]]) {
    await page.setViewport({ width, height });
  }
  await page.keyboard.press("KeyQ");
  await page.waitForFunction(() => window.zentrel.snapshot("text").includes(": 1071 0F5"),
                             { timeout: 20000, polling: 50 });
  expect(page.errors.length === 0, page.errors.join("; "));
});

check("a browser without WebAssembly is told so in plain words", async () => {
  const page = await openPage("hello_box.html", "", {
    waitReady: false,
    beforeLoad: () => {
      delete globalThis.WebAssembly;
    },
  });
  const message = await page.$eval("#zentrel-message", (e) => (e.hidden ? "" : e.textContent));
  expect(message.includes("WebAssembly") && message.includes("does not offer"), `"${message}"`);
});

check("the examples run as pages", async () => {
  const box = await openPage("hello_box.html");
  expect((await snapshot(box, "text")).includes("Hello from Zentrel"), "no greeting");
  const book = await openPage("phone_book.html");
  await book.keyboard.press("KeyA");
  await waitForText(book, "New entry");
  await book.keyboard.type("ada");
  await book.keyboard.press("Enter");
  await book.keyboard.type("123");
  await book.keyboard.press("Enter");
  await waitForText(book, "ada");
});

// The middle of the cell at 1-based `row`, `column` of an 80-column page, in the page's pixels.
async function cellPoint(page, row, column) {
  const box = await page.$eval("#zentrel-canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / c.width };
  });
  return { x: box.left + (kBorder + (column - 1) * 9 + 4.5) * box.scale,
           y: box.top + (kBorder + (row - 1) * 16 + 8) * box.scale };
}

// The canvas's colour as 0xRRGGBB at the middle of the bottom line of a cell (blank in most
// glyphs, and in a space).
function cellColour(page, row, column) {
  return page.evaluate((x, y) => {
    const [r, g, b] = document.getElementById("zentrel-canvas").getContext("2d")
                        .getImageData(x, y, 1, 1).data;
    return (r << 16) | (g << 8) | b;
  }, kBorder + (column - 1) * 9 + 4, kBorder + (row - 1) * 16 + 15);
}

// Waits, frame by frame, until `read()` gives `wanted`; fails after 5 s naming `what`.
async function waitUntil(page, read, wanted, what) {
  const deadline = Date.now() + 5000;
  for (;;) {
    const got = await read();
    if (got === wanted) return;
    if (Date.now() > deadline) throw new Error(`${what} is ${got.toString(16)}, not ${wanted.toString(16)}`);
    await settle(page);
  }
}

function waitForCellColour(page, row, column, rgb) {
  return waitUntil(page, () => cellColour(page, row, column), rgb, `the canvas at ${row},${column}`);
}

// A cell's background in video memory, and as the text pointer's default masks (77FFh, 7700h)
// show it: its colour turned over, without blink.
async function backgrounds(page, row, column) {
  const cell = cellsOfAnsi(await snapshot(page, "ansi"))[row - 1][column - 1];
  expect(cell.character === " ", `cell ${row},${column} is "${cell.character}", not a space`);
  return { memory: cell.background, pointer: kPcRgb[(kPcRgb.indexOf(cell.background) & 7) ^ 7] };
}

check("the phone book takes clicks, and the pointer follows the mouse", async () => {
  const book = await openPage("phone_book.html");
  for (const [name, number] of [["ada", "123"], ["bob", "456"]]) {
    await book.keyboard.press("KeyA");
    await waitForText(book, "New entry");
    await typeLine(book, name);
    await typeLine(book, number);
    await book.waitForFunction(() => !window.zentrel.snapshot("text").includes("New entry"));
  }
  // Clicking ada's line (row 3) chooses it: its line turns cyan. Column 10 is past the name.
  const ada = await cellPoint(book, 3, 10);
  await book.mouse.click(ada.x, ada.y);
  await waitUntil(book, async () => (await backgrounds(book, 3, 10)).memory, kPcRgb[3],
                  "ada's line");
  const chosen = await backgrounds(book, 3, 10);
  // The pointer is drawn over the cell, never into video memory.
  await waitForCellColour(book, 3, 10, chosen.pointer);
  expect((await backgrounds(book, 3, 10)).memory === kPcRgb[3], "the pointer is in video memory");
  // It follows the mouse, and the cell it left shows as it is.
  const empty = await cellPoint(book, 8, 30);
  await book.mouse.move(empty.x, empty.y);
  await waitForCellColour(book, 8, 30, (await backgrounds(book, 8, 30)).pointer);
  await waitForCellColour(book, 3, 10, chosen.memory);
  // The Delete pop-up's buttons: No keeps ada, Yes deletes her.
  for (const [column, kept] of [[47, true], [31, false]]) {
    await book.keyboard.press("KeyD");
    await waitForText(book, "Delete ada?");
    const button = await cellPoint(book, 13, column);
    await book.mouse.click(button.x, button.y);
    // The pop-up closes, and the list is drawn again: bob stays either way.
    await book.waitForFunction((kept) => {
      const text = window.zentrel.snapshot("text");
      return !text.includes("Delete ada?") && text.includes("bob") && text.includes("ada") === kept;
    }, { timeout: 5000, polling: 20 }, kept);
  }
  expect(book.errors.length === 0, book.errors.join("; "));
});

check("before the program resets the mouse, the mouse changes nothing", async () => {
  const page = await openPage("scrtest.html");
  await settle(page);
  const picture = () => page.evaluate(() => {
    const c = document.getElementById("zentrel-canvas");
    return Array.from(c.getContext("2d").getImageData(0, 0, c.width, c.height).data).join();
  });
  const [text, before] = [await snapshot(page, "text"), await picture()];
  await page.evaluate(() => window.addEventListener("contextmenu", (event) => {
    window.menuKept = event.defaultPrevented;
  }));
  for (const [row, column] of [[5, 10], [12, 40], [25, 80]]) {
    const at = await cellPoint(page, row, column);
    await page.mouse.move(at.x, at.y);
    await page.mouse.click(at.x, at.y);
  }
  const menu = await cellPoint(page, 3, 3);
  await page.mouse.click(menu.x, menu.y, { button: "right" });
  await page.mouse.wheel({ deltaY: 300 });
  await new Promise((resolve) => setTimeout(resolve, 200));
  await settle(page);
  expect((await snapshot(page, "text")) === text, "the screen changed");
  expect((await picture()) === before, "the canvas changed");
  expect((await page.evaluate(() => window.menuKept)) === false, "the browser lost its menu");
});

check("a screenshot of the menu", async () => {
  const page = await openPage("scrtest.html");
  await page.setViewport({ width: kPictureWidth, height: kPictureHeight, deviceScaleFactor: 1 });
  await settle(page);
  // The cursor blinks by itself; the picture shows the screen without it.
  await page.$eval("#zentrel-cursor", (e) => (e.style.visibility = "hidden"));
  const folder = process.env.ZENTREL_WEB_PICTURES ? path.join(sourceDir, "doc") : buildDir;
  const file = path.join(folder, "scrtest-web-menu.png");
  await (await page.$("#zentrel-screen")).screenshot({ path: file });
  console.log(`  ${path.relative(process.cwd(), file)}`);
});

// --- Running them ---

const chromium = findChromium();
if (!chromium) {
  console.error("browser_test: no chromium on PATH (set ZENTREL_CHROMIUM)");
  process.exit(1);
}
let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch {
  console.error("browser_test: puppeteer-core is missing: run tools/deps web-test");
  process.exit(1);
}
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zentrel-chromium-"));
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push("--no-sandbox");
browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                   defaultViewport: { width: 800, height: 600 } });
let failed = 0;
try {
  for (const { name, run } of checks) {
    const started = Date.now();
    let timer;
    try {
      await Promise.race([run(), new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error("timed out")), kCheckTimeoutMs);
      })]);
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name}: ${error.message}`);
    } finally {
      clearTimeout(timer);
      for (const page of await browser.pages()) await page.close();
    }
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failed === 0 ? `all ${checks.length} checks passed` : `${failed} of ${checks.length} failed`);
process.exit(failed === 0 ? 0 : 1);
