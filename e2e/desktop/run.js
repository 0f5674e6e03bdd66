// Runs the desktop test files named on the command line (folders stand for their *.test.js
// files), one node test run each, one after another. A file that failed only because
// WebKitWebDriver left a command unanswered runs once more, and says so.
import { spawn } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { stalledCommand } from "./harness.js";

const files = process.argv.slice(2).flatMap((path) =>
  statSync(path).isDirectory()
    ? readdirSync(path).filter((name) => name.endsWith(".test.js")).sort().map((name) => join(path, name))
    : [path],
);

/** Runs one file; answers its exit code and whether a command stalled. */
function run(file) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, ["--test", "--test-concurrency=1", file], { stdio: ["ignore", "pipe", "inherit"] });
    let stalled = false;
    let tail = "";
    child.stdout.on("data", (chunk) => {
      process.stdout.write(chunk);
      // The words may arrive split over two chunks.
      tail = tail.slice(-stalledCommand.length) + String(chunk);
      if (tail.includes(stalledCommand)) stalled = true;
    });
    child.on("exit", (code) => resolve({ code: code ?? 1, stalled }));
  });
}

const failed = [];
for (const file of files) {
  let outcome = await run(file);
  if (outcome.code !== 0 && outcome.stalled) {
    console.log(`# ${file}: ${stalledCommand}; running the file once more`);
    outcome = await run(file);
  }
  if (outcome.code !== 0) failed.push(file);
}
console.log(failed.length ? `# failed files: ${failed.join(" ")}` : `# all ${files.length} files passed`);
process.exit(failed.length ? 1 : 0);
