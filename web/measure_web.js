// Prints how long the page takes to decide a design of 200,000 dependencies
// against fdexplain on the same file, as the ratio page / fdexplain, each
// the best of several runs in this one process:
//
//   node web/measure_web.js [DESIGN] [--runs N]
//
// DESIGN defaults to build-bench/design_200000.txt, made by
// `build-bench/bench/fdgen design 200000 DESIGN` when missing. The page's
// time runs from the file control's change event to the result on screen
// (window.fdexplainPage.lastRunMs): reading the file, the worker's core,
// the text report and the digest, and rendering; the first run, on code the
// browser has not optimised yet, is printed on its own too. fdexplain's is the whole process, writing its
// report to a file.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const b = require('./browser.js');

function options() {
  const args = process.argv.slice(2);
  let runs = 5;
  let design = path.join(b.root, 'build-bench', 'design_200000.txt');
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--runs') {
      runs = Number(args[++i]);
    } else {
      design = path.resolve(args[i]);
    }
  }
  return {runs, design};
}

function ensureDesign(design) {
  if (fs.existsSync(design)) {
    return;
  }
  const fdgen = path.join(b.root, 'build-bench', 'bench', 'fdgen');
  const made = spawnSync(fdgen, ['design', '200000', design], {stdio: 'inherit'});
  if (made.status !== 0) {
    throw new Error(`cannot make ${design}: build fdgen with cmake --preset bench`);
  }
}

function fdexplainMs(design, out) {
  const started = process.hrtime.bigint();
  const run = spawnSync(b.fdexplain, [design], {stdio: ['ignore', fs.openSync(out, 'w'), 'ignore']});
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (run.status !== 0 && run.status !== 1) {
    throw new Error(`fdexplain failed with status ${run.status}`);
  }
  return ms;
}

async function main() {
  const {runs, design} = options();
  ensureDesign(design);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fdp-measure-'));
  const out = path.join(scratch, 'report.txt');
  const browser = await b.launch();
  try {
    const page = await b.open(browser);
    // A user takes a moment to choose a file; meanwhile the worker warms
    // its engine up (web/worker.js).
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const pageTimes = [];
    const toolTimes = [];
    let verdict = '';
    // Alternating, so that both see the same state of the machine.
    for (let k = 0; k < runs; ++k) {
      toolTimes.push(fdexplainMs(design, out));
      await b.openFile(page, design);
      pageTimes.push(await page.evaluate(() => window.fdexplainPage.lastRunMs));
      verdict = await page.$eval('#verdict', (e) => e.textContent);
    }
    const report = fs.readFileSync(out, 'utf8');
    const expected = report.trimEnd().split('\n').pop();
    if (verdict !== expected) {
      throw new Error(`the page says '${verdict}', fdexplain '${expected}'`);
    }
    const best = (times) => Math.min(...times);
    const lines = report.split('\n');
    console.log(`design: ${path.basename(design)}, ${lines.indexOf('')} dependencies, ` +
                `verdict ${verdict}`);
    console.log(`fdexplain: best ${best(toolTimes).toFixed(0)} ms of ${runs} ` +
                `(${toolTimes.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`page:      best ${best(pageTimes).toFixed(0)} ms of ${runs} ` +
                `(${pageTimes.map((t) => t.toFixed(0)).join(', ')})`);
    console.log(`ratio page / fdexplain: ${(best(pageTimes) / best(toolTimes)).toFixed(2)} ` +
                `(first run alone: ${(pageTimes[0] / best(toolTimes)).toFixed(2)})`);
  } finally {
    await browser.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(`measure_web: ${error.message}`);
  process.exit(1);
});
