// A day of use, accelerated (about 1.5 s a turn on two idle cores): drives the real app over WebDriver through many chat turns
// across many chats, visits every screen again and again, attaches files, types in a document and
// asks the copilot, and takes the appliance away now and then, while sampling the PSS of the host
// and its web processes. Prints growth after warm-up and the fitted slope per 1,000 turns of the
// memory the app allocated (PSS without file-backed pages), and writes an SVG plot of memory
// against turns.
// Run under Xvfb and a private D-Bus session (scripts/bench does both).
// SOAK_CHATS (100) and SOAK_TURNS (20 per chat) make a shorter or longer day; SOAK_WARMUP (a tenth of
// the turns) sets how many turns to leave out before measuring.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Key, Origin } from "../../e2e/desktop/node_modules/selenium-webdriver/index.js";
import { pressSendWhenReady } from "../../e2e/desktop/chat.js";
import { binary, makeHome, root, startApp, waitFor } from "../../e2e/desktop/harness.js";
import { startSimulator } from "../../e2e/desktop/sim.js";
import { findHost, fit, growth, plot, sample } from "./memory.mjs";

const chats = Number(process.env.SOAK_CHATS ?? 100);
const turnsPerChat = Number(process.env.SOAK_TURNS ?? 20);
const totalTurns = chats * turnsPerChat;
const warmUpTurns = Number(process.env.SOAK_WARMUP ?? Math.round(totalTurns / 10));
const ids = { notes: "65c000000000000000000001", manuals: "65d000000000000000000001", template: "65e000000000000000000001" };
const screens = ["/inter", "/inter/editor", `/inter/editor/${ids.notes}`, "/dc", "/dc/plugins", `/dc/vector/${ids.manuals}`, `/dc/documentemplate/${ids.template}`, "/userpage"];
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const home = makeHome();
const accounts = await startSimulator();
const sim = await startSimulator({ keepData: true, account: false });
const configure = (body) => sim.control("/config", body);
await configure({ frameDelayMs: 0 });

const app = await startApp(home);
const { driver } = app;
await driver.executeScript("localStorage.setItem('boxAddress', arguments[0]); localStorage.setItem('jwt', JSON.stringify(arguments[1]))", sim.appliance, await sim.token());
await driver.navigate().refresh();
await waitFor(() => driver.executeScript("return !!document.querySelector(\"[data-testid='multimodal-input']\")"), 30_000, "the composer");
const hostPid = findHost(binary);

const go = (path) => driver.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", path);
// Whether the last turn asked `question` and its answer, holding `answer` too, has ended. One
// script per look: the chat list draws only the rows near the window, so the last rows are read.
const answered = (question, answer = "") =>
  driver.executeScript(
    `const [question, answer] = arguments;
     if (document.querySelector("[data-status]")?.dataset.status !== "ready") return false;
     const rows = document.querySelectorAll("[data-testid='message-user'], [data-testid='message-assistant']");
     const last = rows[rows.length - 1], before = rows[rows.length - 2];
     return !!last && last.dataset.testid === "message-assistant" && last.innerText.trim() !== "" && last.innerText.includes(answer) &&
       !!before && before.innerText.includes(question);`,
    question,
    answer,
  );
const connected = () => driver.executeScript("return document.querySelector(\"[data-testid='server-connection']\")?.innerText === 'Connected'");

// Keys go to the focused composer rather than through an element handle: the automation keeps
// every element it hands out alive as long as the page, and with it the screen it was part of, so
// finding the composer each turn would keep every old chat's screen in memory.
const focusComposer = () =>
  driver.executeScript(`
    const field = document.querySelector("[data-testid='multimodal-input']");
    if (!field || field.disabled) return false;
    field.focus();
    return document.activeElement === field;`);
const composerHolds = (text) => driver.executeScript("return document.querySelector(\"[data-testid='multimodal-input']\")?.value === arguments[0]", text);

/** Types `text` into the composer, then `after` (e.g. Enter) once the composer holds the text. */
function typeInComposer(text, ...after) {
  const attempt = async () => {
    if (!(await focusComposer())) return false;
    // A redraw while typing loses keys: whatever landed is cleared and the text typed again.
    await driver.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).sendKeys(Key.BACK_SPACE, text).perform();
    if (!(await composerHolds(text))) return false;
    if (after.length) await driver.actions().sendKeys(...after).perform();
    return true;
  };
  return waitFor(() => attempt().catch(() => false), 30_000, "the composer");
}

async function turn(n) {
  await typeInComposer(`domanda numero ${n}`, Key.ENTER);
  await waitFor(() => answered(`domanda numero ${n}`, `domanda numero ${n}"`), 60_000, `answer ${n}`);
}

// No step keeps an element the automation handed out (see focusComposer): files are chosen and
// controls pressed through scripts and pointer moves to where the page says the control is.

/** Chooses a text file named `name` in the file input `css`, as the file chooser would. */
const chooseFile = (css, name, text) =>
  driver.executeScript(
    `const [css, name, text] = arguments;
     const field = document.querySelector(css);
     const files = new DataTransfer();
     files.items.add(new File([text], name, { type: "text/plain" }));
     field.files = files.files;
     field.dispatchEvent(new Event("change", { bubbles: true }));`,
    css,
    name,
    text,
  );

/** Clicks, with the pointer, the middle of the first element matching `xpath`, once it is drawn. */
async function clickOn(xpath, what) {
  const centre = await waitFor(
    () =>
      driver.executeScript(
        `const found = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
         const box = found?.getBoundingClientRect();
         return box && box.width > 0 ? { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) } : false;`,
        xpath,
      ),
    30_000,
    what,
  );
  await driver.actions().move({ x: centre.x, y: centre.y, origin: Origin.VIEWPORT }).click().perform();
}

async function attach(n) {
  const question = `riassumi gli appunti ${n}`;
  await typeInComposer(question);
  await chooseFile("[data-testid='document-picker']", `appunti-${n}.txt`, `appunti del giro ${n}\n`.repeat(50));
  await pressSendWhenReady(driver);
  await waitFor(() => answered(question), 60_000, "the answer about the attachment");
}

const documentText = () => driver.executeScript("return document.querySelector('.document-page')?.innerText ?? ''");

async function writeWithCopilot(n) {
  await go(`/inter/editor/${ids.notes}`);
  await waitFor(async () => (await documentText()) !== "", 30_000, "the document");
  // The caret at the end of the document, then a new paragraph typed there.
  await driver.executeScript(`
    const page = document.querySelector(".document-page");
    page.focus();
    getSelection().selectAllChildren(page);
    getSelection().collapseToEnd();`);
  await driver.actions().sendKeys(Key.ENTER, `Paragrafo ${n} da migliorare`).perform();
  await waitFor(async () => (await documentText()).includes(`Paragrafo ${n} da migliorare`), 10_000, "the typed paragraph");
  await driver.executeScript(`
    const paragraphs = document.querySelectorAll(".document-page p");
    const text = paragraphs[paragraphs.length - 1].firstChild;
    const range = document.createRange();
    range.setStart(text, text.length - "migliorare".length);
    range.setEnd(text, text.length);
    getSelection().removeAllRanges();
    getSelection().addRange(range);`);
  await clickOn("//button[normalize-space()='AI']", "the AI button");
  await clickOn("//*[@role='menuitem'][normalize-space()='Migliora testo']", "the copilot's menu");
  await waitFor(async () => (await documentText()).includes(`Paragrafo ${n} da migliorare (migliorato)`), 30_000, "the copilot's answer");
}

async function outage() {
  await sim.stop();
  await pause(3000);
  await sim.start();
  await configure({ frameDelayMs: 0 });
  await waitFor(connected, 90_000, "connected again after the outage");
}

const points = [];
function record(turnCount) {
  const { host, web, allocated } = sample(hostPid);
  points.push({ turn: turnCount, host: host / 1024, web: web / 1024, allocated: (allocated.host + allocated.web) / 1024 });
}

const started = Date.now();
let done = 0;
try {
  record(0);
  for (let chat = 0; chat < chats; chat++) {
    await go("/");
    for (let t = 0; t < turnsPerChat; t++) {
      if (t === 1 && chat % 5 === 0) await attach(done);
      await turn(++done);
      if (done % 5 === 0) record(done);
    }
    for (const screen of screens) {
      await go(screen);
      await pause(300);
    }
    if (chat % 10 === 9) await writeWithCopilot(done);
    if (chat % 25 === 24) await outage();
    if (chat % 10 === 9) console.log(`  ${done} turns, ${Math.round((Date.now() - started) / 1000)} s, ${(points.at(-1).host + points.at(-1).web).toFixed(0)} MiB, allocated ${points.at(-1).allocated.toFixed(0)} MiB`);
  }
} finally {
  await app.stop();
  await sim.stop();
  await accounts.stop();
}

const measured = points.filter((p) => p.turn >= warmUpTurns);
const total = (p) => p.host + p.web;
// The goals are judged on what the app allocated: the file-backed rest of its PSS is shared with
// every other WebKit program running on the machine, so it moves as they start and end.
const allocated = (p) => p.allocated;
const line = fit(measured.map((p) => ({ x: p.turn, y: allocated(p) })));
const rise = growth(measured.map(allocated));
const slope = line.slope * 1000;
const out = join(root, "build/bench");
mkdirSync(out, { recursive: true });
writeFileSync(join(out, "soak.svg"), plot(points, line, warmUpTurns));
writeFileSync(join(out, "soak.json"), JSON.stringify(points));

const growthGoal = 50;
const slopeGoal = 10;
console.log(`soak: ${done} turns across ${chats} chats in ${Math.round((Date.now() - started) / 1000)} s, warm-up ${warmUpTurns} turns`);
for (const [name, value] of [["host", (p) => p.host], ["web", (p) => p.web], ["total", total], ["allocated", allocated]]) {
  console.log(`  ${name.padEnd(9)} after warm-up ${value(measured[0]).toFixed(1)} MiB, at the end ${value(measured.at(-1)).toFixed(1)} MiB, growth ${growth(measured.map(value)).toFixed(1)} MiB`);
}
console.log(`  allocated growth after warm-up ${rise.toFixed(1)} MiB  goal < ${growthGoal} MiB ${rise < growthGoal ? "met" : "MISSED"}`);
console.log(`  fitted slope ${slope.toFixed(1)} MiB per 1,000 turns  goal ≤ ${slopeGoal} (no upward trend) ${slope <= slopeGoal ? "met" : "MISSED"}`);
console.log(`  plot: ${join(out, "soak.svg")}`);
