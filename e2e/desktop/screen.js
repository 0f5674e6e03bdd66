// Finding and using what the screen shows, by the names a user sees (texts, labels, dialogs, toasts).
import { By } from "selenium-webdriver";
import { clickWhenReady, waitFor } from "./harness.js";

/** `text` as an XPath string literal (XPath has no escapes: quotes of the other kind enclose it). */
const literal = (text) => (text.includes('"') ? `'${text}'` : `"${text}"`);

/** A button named `name` by its text or its label. */
export const button = (name, scope = "") => By.xpath(`${scope}//button[normalize-space(.)=${literal(name)} or @aria-label=${literal(name)}]`);

/** The open dialog titled `title`. */
export const dialog = (title) => `//*[@role='dialog'][.//*[normalize-space(.)=${literal(title)}]]`;

/** A toast holding `text`; `type` narrows it to one kind ("error", "success"). */
export const toast = (text, type) => By.xpath(`//*[@data-sonner-toast${type ? ` and @data-type=${literal(type)}` : ""}][contains(., ${literal(text)})]`);

/** Whether `locator` finds anything now. */
export const present = async (driver, locator) => (await driver.findElements(locator)).length > 0;

/** Runs `wait`; a time-out says what the screen showed instead. */
async function telling(driver, wait) {
  try {
    return await wait();
  } catch (error) {
    const shown = await driver.executeScript("return location.pathname + '\\n' + document.body.innerText").catch(() => "(the page did not answer)");
    throw new Error(`${error.message}; the screen showed:\n${shown}`);
  }
}

export const press = (driver, locator, what = String(locator)) => telling(driver, () => clickWhenReady(driver, locator, 30_000, what));

export const seen = (driver, locator, what = String(locator), ms = 30_000) => telling(driver, () => waitFor(() => present(driver, locator), ms, what));

export const gone = (driver, locator, what = String(locator), ms = 30_000) =>
  telling(driver, () => waitFor(async () => !(await present(driver, locator)), ms, `${what} gone`));

/** The value of the field `css` finds ("" while it is not there). */
export const valueOf = (driver, css) => driver.executeScript("return document.querySelector(arguments[0])?.value ?? ''", css);

/** Waits until the field `css` finds holds `value` (a stored record has loaded into it). */
export const holding = (driver, css, value, what = `${css} holding "${value}"`) =>
  telling(driver, () => waitFor(async () => (await valueOf(driver, css)) === value, 30_000, what));

/** Replaces what the field `css` finds holds with `text`, as typed. */
export async function typeOver(driver, css, text) {
  const field = await driver.findElement(By.css(css));
  await driver.executeScript("arguments[0].focus(); arguments[0].select()", field);
  await field.sendKeys(text);
}

/** Loads the app afresh at `path`. */
export async function open(driver, path) {
  const origin = await driver.executeScript("return location.origin");
  await driver.get(`${origin}${path}`);
}

export const pathname = (driver) => driver.executeScript("return location.pathname");
