import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { Button, By, Key } from "selenium-webdriver";
import { input, lastAnswerText, signedInApp, status } from "../chat.js";
import { makeHome, startApp, waitFor } from "../harness.js";
import { startSimulator } from "../sim.js";

const onApp = async (driver) => (await driver.getCurrentUrl()).startsWith("app://localhost/");
const settle = () => new Promise((r) => setTimeout(r, 1_000));

describe("hostile content in an answer", () => {
  const home = makeHome();
  let sim;
  let app;
  before(async () => {
    sim = await startSimulator();
    app = await signedInApp(home, sim);
  });
  after(async () => {
    await app?.stop();
    await sim?.stop();
  });

  test("a middle-click and a data: link leave the window on the app; external links go to the opener", async () => {
    const { driver } = app;
    // The simulator echoes the message, so its answer carries these links.
    await driver
      .findElement(input)
      .sendKeys("vedi [medio](https://example.org/mid) [dati](data:text/html,<b>x</b>) [relativo](//example.net/r)", Key.ENTER);
    await waitFor(async () => (await lastAnswerText(driver)).includes("relativo"), 20_000, "answer with links");
    await waitFor(async () => (await status(driver)) === "ready", 10_000, "ready");
    const answerLink = (text) => driver.findElement(By.xpath(`(//*[@data-testid='message-assistant'])[last()]//a[.='${text}']`));
    const page = await driver.getCurrentUrl();

    await driver.actions().move({ origin: await answerLink("medio") }).press(Button.MIDDLE).release(Button.MIDDLE).perform();
    await waitFor(() => home.openedUrls().includes("https://example.org/mid"), 10_000, "middle-clicked link with the opener");

    await (await answerLink("dati")).click();
    // A data: document that slipped past the renderer is dropped as well.
    await driver.executeScript(`
      const a = document.createElement("a");
      a.id = "hostile"; a.textContent = "hostile"; a.href = "data:text/html,<script>document.title='taken'</script>";
      a.style = "position:fixed;top:10px;left:10px;font-size:40px;z-index:99";
      document.body.append(a);`);
    await driver.findElement(By.id("hostile")).click();

    await (await answerLink("relativo")).click();
    await waitFor(() => home.openedUrls().includes("https://example.net/r"), 10_000, "protocol-relative link with the opener");
    await settle();
    assert.equal(await driver.getCurrentUrl(), page);
    assert.ok(await onApp(driver));
    assert.deepEqual(home.openedUrls(), ["https://example.org/mid", "https://example.net/r"]);
    assert.ok(await driver.executeScript("return window.__VELTRIUM_IPC__ !== undefined"), "the app page is still the one with the bridge");
  });

  test("an injected inline script does not run while requests to the appliance still succeed", async () => {
    const answer = await app.driver.executeAsyncScript(
      `const [appliance, done] = arguments;
       window.__inlineRan = false;
       const script = document.createElement("script");
       script.textContent = "window.__inlineRan = true";
       document.body.append(script);
       const statusOf = (url) => fetch(url).then((r) => r.status, () => "failed");
       Promise.all([
         fetch(appliance + "/health").then((r) => r.status),
         fetch("/").then((r) => r.headers.get("content-security-policy")),
         statusOf("app://evil.example/index.html"),
       ]).then(([health, policy, foreign]) => done({ ran: window.__inlineRan, health, policy, foreign }), (e) => done({ error: String(e) }));`,
      sim.appliance,
    );
    assert.equal(answer.ran, false, "inline script ran");
    assert.equal(answer.health, 200);
    assert.match(answer.policy, /script-src 'self'/);
    assert.notEqual(answer.foreign, 200, "the app is served under a foreign host");
  });
});

describe("first start with a sign-in link", () => {
  const home = makeHome();
  let sim;
  let app;
  before(async () => {
    sim = await startSimulator();
  });
  after(async () => {
    await app?.stop();
    await sim?.stop();
  });

  test("signs the user in, and never prints the token", async () => {
    const token = await sim.token();
    app = await startApp(home, [`veltrium://auth?token=${token}`]);
    const { driver } = app;
    await waitFor(() => driver.executeScript("return JSON.parse(localStorage.getItem('jwt'))").then((t) => t === token), 30_000, "token stored");
    await driver.executeScript("localStorage.setItem('boxAddress', arguments[0])", sim.appliance);
    await driver.navigate().refresh();
    await waitFor(() => driver.findElements(By.xpath("//nav[@aria-label='Sidebar']")).then((f) => f.length > 0), 30_000, "signed-in shell");
    await app.waitForLine("Initial deep link: veltrium://auth?token=[redacted]");
    assert.ok(!app.output.stdout.includes(token) && !app.output.stderr.includes(token), "the token was printed");
  });
});
