// Prints how long the page takes to show its result against fdexplain on the
// same file, as the ratio page / fdexplain, each the best of several runs in
// this one process, on two designs:
//
//   node web/measure_web.js [DESIGN] [--runs N]
//
// DESIGN (200,000 dependencies) defaults to build-bench/design_200000.txt,
// made by `build-bench/bench/fdgen design 200000 DESIGN` when missing; its
// first run after the page opens, on code the browser has not optimised
// yet, is printed on its own too (targets: first run 2.5, later runs 2). The
// second design, made here, is lossy: 120 components over 400 names, whose
// grid and tableau the page draws (target: on screen within 3 times
// fdexplain's time plus 100 ms). The page's time runs from the file
// control's change event to the result on screen
// (window.fdexplainPage.lastRunMs): reading the file, the worker's core,
// the text report and the digest, and rendering. fdexplain's is the whole
// process, writing its report to a file.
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

// 120 components of 6 names over 400 names, and 400 dependencies: a lossy
// join with a tableau of 120 rows by 400 columns.
function writeLossyDesign(file) {
  const lines = [];
  for (let c = 0; c < 120; ++c) {
    lines.push(Array.from({length: 6}, (_, k) => `n${(c * 3 + k * 67) % 400}`).join(','));
  }
  lines.push('');
  for (let i = 0; i < 400; ++i) {
    lines.push(`n${i}->n${(i * 7 + 1) % 400}`);
  }
  fs.writeFileSync(file, lines.join('\n') + '\n');
}

// Runs `design` `runs` times in the page and in fdexplain, alternating, so
// that both see the same state of the machine; returns both lists of times.
async function measure(page, design, runs, out) {
  const pageTimes = [];
  const toolTimes = [];
  let verdict = '';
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
  const lines = report.split('\n');
  console.log(`design: ${path.basename(design)}, ${lines.indexOf('')} dependencies, ` +
              `verdict ${verdict}`);
  return {pageTimes, toolTimes};
}

const best = (times) => Math.min(...times);
const listed = (times) => times.map((t) => t.toFixed(0)).join(', ');

function print({pageTimes, toolTimes}, runs) {
  console.log(`fdexplain: best ${best(toolTimes).toFixed(0)} ms of ${runs} (${listed(toolTimes)})`);
  console.log(`page:      best ${best(pageTimes).toFixed(0)} ms of ${runs} (${listed(pageTimes)})`);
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
    const large = await measure(page, design, runs, out);
    print(large, runs);
    const tool = best(large.toolTimes);
    console.log(`ratio page / fdexplain: ${(best(large.pageTimes) / tool).toFixed(2)} ` +
                `(first run alone: ${(large.pageTimes[0] / tool).toFixed(2)})`);

    const lossy = path.join(scratch, 'lossy_120x400.txt');
    writeLossyDesign(lossy);
    const drawn = await measure(page, lossy, runs, out);
    print(drawn, runs);
    const bound = 3 * best(drawn.toolTimes) + 100;
    console.log(`page on screen: ${best(drawn.pageTimes).toFixed(0)} ms, bound 3 x fdexplain + ` +
                `100 ms = ${bound.toFixed(0)} ms (ratio to the bound ` +
                `${(best(drawn.pageTimes) / bound).toFixed(2)})`);
  } finally {
    await browser.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(`measure_web: ${error.message}`);
  process.exit(1);
});
