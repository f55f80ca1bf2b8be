// The page in a real browser (headless Chromium), held to the programs: on
// the same bytes, the page's verdict, dependency lines, warnings, join,
// tableau, traces and repair are what build/fdexplain and build/fdpreserve
// write. Run with `node --test web/browser_test.js` after building the page
// (cmake --preset web && cmake --build build-web) and the programs (build/).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {spawnSync} = require('node:child_process');
const b = require('./browser.js');

const decoder = new TextDecoder('utf-8');
const examplesDir = path.join(b.root, 'examples');
const examples = fs.readdirSync(examplesDir).filter((name) => name.endsWith('.txt')).sort();

// Runs a program in `cwd` and returns its status and outputs as bytes.
function run(program, args, cwd) {
  const result = spawnSync(program, args, {cwd});
  assert.ok(result.status === 0 || result.status === 1,
            `${program} ${args.join(' ')}: status ${result.status}`);
  return result;
}

// fdexplain's report split as the page shows it: the dependency lines (with
// their line ends), the lines after them, and the verdict (the last line).
function fdexplainReport(file, args = []) {
  const result = run(b.fdexplain, [...args, path.basename(file)], path.dirname(file));
  const text = decoder.decode(result.stdout);
  const lines = text.split('\n');
  lines.pop();
  const blank = lines.indexOf('');
  return {
    report: lines.slice(0, blank).map((line) => line + '\n').join(''),
    countLine: lines[blank + 1],
    joinLine: lines[blank + 2],
    tableau: lines.slice(blank + 3, -1).filter((line) => line.startsWith('\t')),
    verdict: lines[lines.length - 1],
    warnings: decoder.decode(result.stderr).split('\n').filter((line) => line !== ''),
    stdout: result.stdout,
  };
}

function fdpreserveVerdict(file, scratch) {
  const out = path.join(scratch, 'fdpreserve.out');
  run(b.fdpreserve, [file, out]);
  return fs.readFileSync(out, 'utf8').trimEnd().split('\n').pop();
}

// What the page shows, read off its elements.
function shown(page) {
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    const rows = [...document.querySelectorAll('#tableau tr')];
    return {
      report: text('report'),
      verdict: text('verdict'),
      countLine: text('counts'),
      joinLine: text('join'),
      warnings: [...document.querySelectorAll('#warnings li code')].map((code) => code.textContent),
      tableau: document.getElementById('tableau-box').hidden ?
          [] :
          rows.map((row) => '\t' + [...row.cells].map((cell) => cell.textContent).join('\t')),
    };
  });
}

// The page's tableau leaves the cells of the joined row empty under names
// that are not in R; the text ends that row after R.
function textTableau(rows) {
  return rows.map((row) => row.startsWith('\tjoined') ? row.replace(/\t+$/, '') : row);
}

function expectSameAsFdexplain(seen, expected) {
  assert.equal(seen.verdict, expected.verdict);
  assert.equal(seen.report, expected.report);
  assert.equal(seen.countLine, expected.countLine);
  assert.equal(seen.joinLine, expected.joinLine);
  assert.deepEqual(textTableau(seen.tableau), expected.tableau);
}

let browser;
let scratch;
before(async () => {
  browser = await b.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fdp-browser-'));
});
after(async () => {
  await browser?.close();
  fs.rmSync(scratch, {recursive: true, force: true});
});

describe('every example', () => {
  assert.ok(examples.length >= 5);
  for (const name of examples) {
    const file = path.join(examplesDir, name);

    test(`${name}, opened as a file`, async () => {
      const page = await b.open(browser);
      await b.openFile(page, file);
      const expected = fdexplainReport(file);
      const seen = await shown(page);
      expectSameAsFdexplain(seen, expected);
      assert.deepEqual(seen.warnings, expected.warnings);
      assert.deepEqual(page.pageErrors, []);
      await page.close();
    });

    test(`${name}, typed into the box`, async () => {
      const page = await b.open(browser);
      const before = await b.runsOf(page);
      await page.focus('#input');
      await page.evaluate((text) => {
        const box = document.getElementById('input');
        box.value = text;
        box.dispatchEvent(new Event('input'));
      }, fs.readFileSync(file, 'utf8'));
      await page.keyboard.down('Control');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Control');
      await b.waitForRun(page, before);
      // A typed input is named "input" in the warnings.
      const named = path.join(scratch, 'input');
      fs.copyFileSync(file, named);
      const expected = fdexplainReport(named);
      const seen = await shown(page);
      expectSameAsFdexplain(seen, expected);
      assert.deepEqual(seen.warnings, expected.warnings);
      await page.close();
    });
  }
});

describe('normal forms', () => {
  test('each example shows the lines fdexplain --normal-forms adds', async () => {
    for (const name of examples) {
      const file = path.join(examplesDir, name);
      const page = await b.open(browser);
      await b.openFile(page, file);
      const result = run(b.fdexplain, ['--normal-forms', path.basename(file)], path.dirname(file));
      const expected = decoder.decode(result.stdout).split('\n')
          .filter((line) => line.startsWith('normal form\t') || line.startsWith('keys of R\t'))
          .map((line) => line + '\n').join('');
      assert.ok(expected.length > 0, name);
      const seen = await page.evaluate(() => ({
        text: document.getElementById('normal-forms').textContent,
        hidden: document.getElementById('normal-forms-section').hidden,
      }));
      assert.equal(seen.text, expected, name);
      assert.equal(seen.hidden, false, name);
      await page.close();
    }
  });
});

describe('warnings', () => {
  test('each is fdexplain\'s line, and its button selects its line in the box', async () => {
    const text = 'A, B\nB,C\n\nA->B\nB->C->D\n';
    const named = path.join(scratch, 'input');
    fs.writeFileSync(named, text);
    const expected = fdexplainReport(named);
    assert.ok(expected.warnings.length >= 2);
    const page = await b.open(browser);
    const before = await b.runsOf(page);
    await page.evaluate((typed) => {
      const box = document.getElementById('input');
      box.value = typed;
      box.dispatchEvent(new Event('input'));
    }, text);
    await page.click('#decide');
    await b.waitForRun(page, before);
    const seen = await shown(page);
    assert.deepEqual(seen.warnings, expected.warnings);
    const buttons = await page.$$('#warnings li button');
    assert.equal(buttons.length, expected.warnings.length);
    for (let w = 0; w < buttons.length; ++w) {
      await buttons[w].click();
      const selected = await page.evaluate(() => {
        const box = document.getElementById('input');
        return box.value.slice(box.selectionStart, box.selectionEnd);
      });
      const line = Number(expected.warnings[w].split(':')[1]);
      assert.equal(selected, text.split('\n')[line - 1], expected.warnings[w]);
    }
    await page.close();
  });
});

describe('links', () => {
  test('#input= opens the case, and the copied link opens it again', async () => {
    const file = path.join(examplesDir, 'abc_lost.txt');
    const hash = '#input=' +
        [...fs.readFileSync(file)].map((byte) => '%' + byte.toString(16).padStart(2, '0')).join('');
    const page = await b.open(browser, hash);
    await b.waitForRun(page, 0);
    const expected = fdexplainReport(file);
    expectSameAsFdexplain(await shown(page), expected);

    await page.click('#copy-link');
    const link = await page.$eval('#link', (field) => field.value);
    assert.match(link, /^file:.*#input=/);
    const again = await browser.newPage();
    await again.goto(link);
    await b.waitForRun(again, 0);
    expectSameAsFdexplain(await shown(again), expected);
    await page.close();
    await again.close();
  });

  test('bytes that are not UTF-8 survive a link', async () => {
    // Names with 0xFF and NUL, and a CR before the line end that belongs
    // to a name only because a second CR precedes it.
    const bytes = Buffer.from('A\xff,B\0\r\r\nB\0,C\n\nA\xff->C\n', 'latin1');
    const file = path.join(scratch, 'odd.txt');
    fs.writeFileSync(file, bytes);
    const page = await b.open(browser);
    await b.openFile(page, file);
    await page.click('#copy-link');
    const link = await page.$eval('#link', (field) => field.value);
    assert.ok(link.includes('%FF') && link.includes('%00') && link.includes('%0D%0D%0A'));
    const again = await browser.newPage();
    await again.goto(link);
    await b.waitForRun(again, 0);
    expectSameAsFdexplain(await shown(again), fdexplainReport(file));
    await page.close();
    await again.close();
  });
});

test('a file with NUL and 0xFF bytes gets the verdict fdpreserve gives', async () => {
  const cases = [
    // 0xFF joins the name, NUL too: A\xff->B\0 is lost, as its names are in no
    // component together.
    Buffer.from('A\xff,C\nB\0,C\n\nA\xff->B\0\n', 'latin1'),
    Buffer.from('\0,\xff\n\n\0->\xff\n\xff->\0\n', 'latin1'),
  ];
  for (const [k, bytes] of cases.entries()) {
    const file = path.join(scratch, `bytes${k}.txt`);
    fs.writeFileSync(file, bytes);
    const page = await b.open(browser);
    await b.openFile(page, file);
    const seen = await shown(page);
    assert.equal(seen.verdict, fdpreserveVerdict(file, scratch));
    expectSameAsFdexplain(seen, fdexplainReport(file));
    await page.close();
  }
});

test('the trace of a lost dependency is what fdexplain --trace writes under it', async () => {
  const file = path.join(examplesDir, 'abc_lost.txt');
  const page = await b.open(browser);
  await b.openFile(page, file);
  const traced = decoder.decode(run(b.fdexplain, ['--trace', file]).stdout).split('\n');
  const button = await page.$('#lost li button');
  assert.ok(button, 'a lost dependency with a trace button');
  const number = await page.$eval('#lost li', (item) => item.value);
  await button.click();
  await page.waitForFunction(() => document.getElementById('trace-title').textContent !== '');
  // The lines under dependency `number`: its step lines, which start with a
  // tab, up to the next dependency's line.
  const dependencyLines = [];
  for (let k = 0; traced[k] !== ''; ++k) {
    if (!traced[k].startsWith('\t')) {
      dependencyLines.push(k);
    }
  }
  const under = [];
  for (let k = dependencyLines[number - 1] + 1; traced[k].startsWith('\tpass '); ++k) {
    under.push(traced[k] + '\n');
  }
  assert.ok(under.length > 0);
  assert.equal(await page.$eval('#trace', (e) => e.textContent), under.join(''));
  await page.close();
});

test('the repair downloads what fdexplain --repair writes', async () => {
  for (const name of ['chain_lost.txt', 'abc_preserved.txt']) {
    const file = path.join(examplesDir, name);
    const page = await b.open(browser);
    await b.openFile(page, file);
    await page.click('#repair');
    await page.waitForFunction(() => !document.getElementById('repair-download').hidden);
    const downloaded = await page.$eval('#repair-download', async (link) => {
      const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
      return [...bytes];
    });
    const expected = spawnSync(b.fdexplain, ['--repair', file]).stdout;
    assert.deepEqual(Buffer.from(downloaded), expected);
    await page.close();
  }
});

test('a large input is decided in the worker while the page stays responsive', async () => {
  // 100,000 dependencies, each within one of 20 components of 6 names.
  const lines = [];
  for (let c = 0; c < 20; ++c) {
    lines.push([0, 1, 2, 3, 4, 5].map((k) => `a${6 * c + k}`).join(','));
  }
  lines.push('');
  for (let i = 0; i < 100000; ++i) {
    const c = i % 20;
    lines.push(`a${6 * c + (i % 5)}->a${6 * c + 5}`);
  }
  const file = path.join(scratch, 'large.txt');
  fs.writeFileSync(file, lines.join('\n') + '\n');
  const page = await b.open(browser);
  // Records, from before the upload, whether the busy state showed, and how
  // often the main thread ran a timer while it did: were the decision made
  // on the main thread, no timer could run until it ended.
  await page.evaluate(() => {
    window.seen = {busy: false, ariaBusy: false, ticksWhileBusy: 0};
    const busy = () => !document.getElementById('busy').hidden;
    const observer = new MutationObserver(() => {
      window.seen.busy ||= busy();
      window.seen.ariaBusy ||= document.getElementById('results').ariaBusy === 'true';
    });
    observer.observe(document.body, {attributes: true, subtree: true});
    setInterval(() => {
      window.seen.ticksWhileBusy += busy() ? 1 : 0;
    }, 5);
  });
  await b.openFile(page, file);
  const seen = await page.evaluate(() => window.seen);
  assert.equal(seen.busy, true);
  assert.equal(seen.ariaBusy, true);
  assert.ok(seen.ticksWhileBusy > 0, 'no timer ran while the input was decided');
  assert.equal(await page.$eval('#busy', (e) => e.hidden), true);
  assert.equal(await page.$eval('#verdict', (e) => e.textContent), 'Fuggosegorzo');
  assert.equal(await page.$eval('#counts', (e) => e.textContent), '100000 preserved, 0 lost');
  await page.close();
});

test('every control has a label, and at 200% zoom nothing overflows the page', async () => {
  const page = await b.open(browser);
  // 200% zoom of a 1280-pixel window: 640 CSS pixels across.
  await page.setViewport({width: 640, height: 800, deviceScaleFactor: 2});
  await b.openFile(page, path.join(examplesDir, 'university.txt'));
  await page.click('#repair');
  await page.waitForFunction(() => !document.getElementById('repair-download').hidden);
  const unlabelled = await page.evaluate(() => {
    const controls = [...document.querySelectorAll('input, textarea, select')];
    const buttons = [...document.querySelectorAll('button, a[href]')];
    return [
      ...controls.filter((c) => c.labels.length === 0 && !c.getAttribute('aria-label')),
      ...buttons.filter((c) => c.textContent.trim() === ''),
    ].map((c) => c.outerHTML);
  });
  assert.deepEqual(unlabelled, []);
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth,
                                            document.documentElement.clientWidth]);
  assert.ok(widths[0] <= widths[1], `the page is ${widths[0]} pixels wide in ${widths[1]}`);

  // Keyboard alone: Tab from the box reaches Decide, and Enter decides.
  const before = await b.runsOf(page);
  await page.focus('#input');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'decide');
  await page.keyboard.press('Enter');
  await b.waitForRun(page, before);
  await page.close();
});
