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

// Chooses dependency `number` by `act` (a click, keys) and waits until the
// page has drawn it.
async function chooseDependency(page, number, act) {
  const before = await page.evaluate(() => Number(document.body.dataset.choices || 0));
  await act();
  await page.waitForFunction((n, count) => Number(document.body.dataset.choices || 0) > count &&
                                 document.body.dataset.chosen === String(n),
                             {}, number, before);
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
      await b.typeInput(page, fs.readFileSync(file, 'utf8'));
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
    await b.decideTyped(page, text);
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
  const button = await page.$('#report [data-dependency].lost');
  assert.ok(button, 'a lost dependency to choose');
  const number = await button.evaluate((item) => Number(item.dataset.dependency));
  await chooseDependency(page, number, () => button.click());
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

// --- The drawings: grid, marks, trace table, tableaux, layout ---------------

// Inputs of the drawings' tests, written to the scratch folder as NAME.txt.
// `long` has names of 20 characters and more and many lost dependencies.
function longNamesInput() {
  const name = (k) => `attribute_of_a_relation_${String(k).padStart(2, '0')}`;
  const lines = [];
  for (let c = 0; c < 10; ++c) {
    lines.push([0, 1, 2, 3].map((k) => name((4 * c + k) % 40)).join(','));
  }
  lines.push('');
  for (let i = 0; i < 40; ++i) {
    lines.push(`${name(i)},${name((i + 7) % 40)}->${name((i + 13) % 40)},${name((i + 21) % 40)}`);
  }
  return lines.join('\n') + '\n';
}

const drawnCases = {
  lost: 'A,C\nB,C\n\nA->B\nB->C\n',
  lossy: 'A,B\nC,D\n\nA->B\nC->D\n',
  forms: 'street,city,zip\n\nstreet,city->zip\nzip->city\n',
  chain: 'A,B\nB,C\nC,D\nA,D,E\n\nA->D\nB->E\nE->C\nA,A->B,F\n',
  long: longNamesInput(),
};

function caseFile(name) {
  const file = path.join(scratch, `${name}.txt`);
  fs.writeFileSync(file, drawnCases[name]);
  return file;
}

// fdexplain's own lists for `file`: the --json document, the --trace steps
// under each dependency (as [pass, component, added] rows), the text lines
// of the lost ones' missing: and reached: names, and the --tableau table.
function fdexplainLists(file) {
  const json = JSON.parse(decoder.decode(run(b.fdexplain, ['--json', file]).stdout));
  const traced = decoder.decode(run(b.fdexplain, ['--trace', file]).stdout).split('\n');
  const steps = [];
  for (const line of traced.slice(0, traced.indexOf(''))) {
    const step = /^\tpass (\d+): component (\d+) \(.*\) added (.*)$/.exec(line);
    if (step) {
      steps[steps.length - 1].push([step[1], step[2], step[3]]);
    } else {
      steps.push([]);
    }
  }
  const text = decoder.decode(run(b.fdexplain, [file]).stdout).split('\n');
  const outcomes = text.slice(0, text.indexOf('')).map((line) => {
    const fields = line.split('\t');
    const named = (key) => fields.find((field) => field.startsWith(key))?.slice(key.length);
    return {missing: named('missing: ')?.split(','), reached: named('reached: ')?.split(',')};
  });
  const table = path.join(scratch, 'tableau.txt');
  run(b.fdexplain, ['--tableau', table, file]);
  const tableau = fs.readFileSync(table, 'utf8').split('\n').filter((line) => line !== '')
      .map((line) => line.split('\t').slice(1));
  return {json, steps, outcomes, tableau};
}

// The grid as the page shows it: the names of its header, each one's
// data-mark, and each row's names.
function shownGrid(page) {
  return page.evaluate(() => {
    const names = [...document.querySelectorAll('#grid thead th.name')];
    const rows = [...document.querySelectorAll('#grid tbody tr')];
    return {
      names: names.map((cell) => cell.textContent),
      marks: names.map((cell) => cell.getAttribute('data-mark')),
      rows: rows.map((row) => [...row.querySelectorAll('td')].slice(0, names.length)
          .flatMap((cell, k) => cell.textContent === '●' ? [names[k].textContent] : [])),
    };
  });
}

// What the marks of a dependency should be, from fdexplain's lists.
function expectedMarks(names, dependency, outcome) {
  return names.map((name) => {
    const words = [];
    if (dependency.left.includes(name)) {
      words.push('left');
    }
    if (dependency.right.includes(name)) {
      words.push('right');
    }
    if (!dependency.preserved && outcome.reached.includes(name)) {
      words.push('reached');
    }
    if (!dependency.preserved && outcome.missing.includes(name)) {
      words.push('missing');
    }
    return words.length === 0 ? null : words.join(' ');
  });
}

async function openCase(name) {
  const page = await b.open(browser);
  await b.openFile(page, caseFile(name));
  return page;
}

describe('the grid', () => {
  test('a row per component, a column per name, R\'s names first', async () => {
    for (const name of Object.keys(drawnCases)) {
      const file = caseFile(name);
      const page = await openCase(name);
      const lists = fdexplainLists(file);
      const seen = await shownGrid(page);
      // The tableau's header: "row", then the names in the grid's order.
      assert.deepEqual(seen.names, lists.tableau[0].slice(1), name);
      assert.deepEqual(seen.rows.map((row) => [...row].sort()),
                       lists.json.components.map((names) => [...new Set(names)].sort()), name);
      await page.close();
    }
  });

  test('choosing a dependency marks exactly its names, and for a lost one what Z reached and ' +
       'missed', async () => {
    for (const name of ['lost', 'chain', 'long']) {
      const file = caseFile(name);
      const page = await openCase(name);
      const lists = fdexplainLists(file);
      const {names} = await shownGrid(page);
      for (const [i, dependency] of lists.json.dependencies.entries()) {
        const number = i + 1;
        await chooseDependency(page, number,
                               () => page.click(`#report [data-dependency="${number}"]`));
        const seen = await shownGrid(page);
        assert.deepEqual(seen.marks, expectedMarks(names, dependency, lists.outcomes[i]),
                         `${name}: dependency ${number}`);
      }
      await page.close();
    }
  });

  test('the keyboard chooses too: arrows move along the list, Enter chooses', async () => {
    const page = await openCase('chain');
    await page.focus('#report [data-dependency="1"]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await chooseDependency(page, 3, () => page.keyboard.press('Enter'));
    const selected = await page.$$eval('#report [aria-selected="true"]',
                                       (items) => items.map((item) => item.dataset.dependency));
    assert.deepEqual(selected, ['3']);
    const lists = fdexplainLists(caseFile('chain'));
    const seen = await shownGrid(page);
    assert.deepEqual(seen.marks, expectedMarks(seen.names, lists.json.dependencies[2],
                                               lists.outcomes[2]));
    await page.close();
  });

  test('each component\'s normal form, keys and witness stand beside its row', async () => {
    const page = await openCase('forms');
    const cells = await page.$$eval('#grid tbody tr', (rows) => rows.map((row) =>
      [...row.querySelectorAll('td.form, td.keys, td.witness')].map((cell) => cell.textContent)));
    const result = run(b.fdexplain, ['--normal-forms', caseFile('forms')]);
    const lines = decoder.decode(result.stdout).split('\n')
        .filter((line) => line.startsWith('normal form\t')).map((line) => line.split('\t'));
    assert.deepEqual(cells, lines.map((fields) =>
      [fields[2], fields[3].replace(/^keys: /, ''), fields[4] ?? '']));
    assert.match(cells[0][2], /BCNF fails/);
    await page.close();
  });
});

describe('the trace table', () => {
  test('has the steps fdexplain --trace writes, the right side\'s names ticked', async () => {
    for (const name of ['lost', 'chain', 'long']) {
      const file = caseFile(name);
      const page = await openCase(name);
      const lists = fdexplainLists(file);
      for (const [i, dependency] of lists.json.dependencies.entries()) {
        const number = i + 1;
        await chooseDependency(page, number,
                               () => page.click(`#report [data-dependency="${number}"]`));
        const seen = await page.$$eval('#trace-table tbody tr', (rows) => rows.map((row) =>
          [...row.cells].map((cell) => cell.textContent)));
        assert.deepEqual(seen, lists.steps[i], `${name}: dependency ${number}`);
        const ticked = await page.$$eval('#trace-table span.right', (spans) =>
          spans.map((span) => span.textContent));
        const added = lists.steps[i].flatMap((step) => step[2].split(','));
        assert.deepEqual(ticked, added.filter((n) => dependency.right.includes(n)));
      }
      await page.close();
    }
  });
});

describe('the verdict and the join', () => {
  test('the verdict says what it means, and says so when the input drew warnings', async () => {
    const cases = [
      ['lost', /^1 of 2 dependencies is lost; the join is lossy\.$/, 'lost'],
      ['forms', /^Every dependency is preserved; the join is lossless\.$/, 'preserved'],
    ];
    for (const [name, meaning, kind] of cases) {
      const page = await openCase(name);
      assert.match(await page.$eval('#meaning', (e) => e.textContent), meaning);
      assert.equal(await page.$eval('#verdict-box', (e) => e.className), `verdict-box ${kind}`);
      await page.close();
    }
    // A textbook layout typed without a blank line: two warnings.
    const text = 'R(A,B,C,D,E)\nF = {AB->C, C->D}\n';
    const named = path.join(scratch, 'input');
    fs.writeFileSync(named, text);
    const expected = fdexplainReport(named);
    const page = await b.open(browser);
    await b.decideTyped(page, text);
    const count = expected.warnings.length;
    assert.ok(count >= 2);
    assert.match(await page.$eval('#meaning', (e) => e.textContent),
                 new RegExp(`, with ${count} warnings about the input;`));
    assert.match(await page.$eval('#verdict-box', (e) => e.className), / warned$/);
    await page.close();
  });

  test('the final tableau of a lossless join is drawn too, as --tableau writes it', async () => {
    for (const name of ['forms', 'chain']) {
      const page = await openCase(name);
      const lists = fdexplainLists(caseFile(name));
      const seen = await page.$$eval('#lossless-tableau tr', (rows) => rows.map((row) =>
        [...row.cells].map((cell) => cell.textContent)));
      assert.deepEqual(seen, lists.tableau, name);
      assert.equal(await page.$eval('#lossless-tableau-box', (e) => e.hidden), false);
      await page.close();
    }
  });
});

describe('the examples menu', () => {
  test('each example opens and shows its result', async () => {
    const page = await b.open(browser);
    const options = await page.$$eval('#examples option', (items) =>
      items.map((item) => ({value: item.value, label: item.textContent})));
    const examplesShown = options.filter((option) => option.value !== '');
    assert.ok(examplesShown.length >= 4);
    // The first visit shows the first example, decided.
    assert.equal(await page.$eval('#input', (e) => e.value), examplesShown[0].value);
    assert.notEqual(await page.$eval('#verdict', (e) => e.textContent), '');
    for (const option of examplesShown) {
      const before = await b.runsOf(page);
      await page.select('#examples', option.value);
      await b.waitForRun(page, before);
      const named = path.join(scratch, 'input');
      fs.writeFileSync(named, option.value);
      expectSameAsFdexplain(await shown(page), fdexplainReport(named));
    }
    await page.close();
  });
});

// Every element outside the boxes that scroll inside themselves lies within
// the window's width; returns those that do not.
function overflowing(page) {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const scrolls = (node) => ['auto', 'scroll'].includes(getComputedStyle(node).overflowX);
    const wide = [];
    for (const node of document.body.querySelectorAll('*')) {
      let inside = false;
      for (let up = node.parentElement; up && up !== document.body; up = up.parentElement) {
        inside ||= scrolls(up);
      }
      const box = node.getBoundingClientRect();
      if (!inside && box.width > 0 && (box.right > width + 0.5 || box.left < -0.5)) {
        wide.push(`${node.tagName.toLowerCase()}#${node.id}.${node.className}: ${box.right}`);
      }
    }
    return {wide, scrollWidth: document.documentElement.scrollWidth, width};
  });
}

const screenshotDir = path.join(path.dirname(b.pagePath), 'screenshots');

describe('the layout', () => {
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    test(`at ${width}x${height} nothing is wider than the window but the scrolling boxes`,
         async () => {
      fs.mkdirSync(screenshotDir, {recursive: true});
      for (const name of ['lost', 'lossy', 'forms', 'long']) {
        const page = await b.open(browser);
        await page.setViewport({width, height});
        await b.openFile(page, caseFile(name));
        const seen = await overflowing(page);
        assert.deepEqual(seen.wide, [], `${name} at ${width}`);
        assert.ok(seen.scrollWidth <= seen.width, `${name}: ${seen.scrollWidth} in ${seen.width}`);
        // Side by side on the wide screen, stacked on the phone.
        const [input, answer] = await page.$$eval(['#input-side', '#results'].join(','),
                                                  (nodes) => nodes.map((node) => {
          const box = node.getBoundingClientRect();
          return {left: box.left, right: box.right, top: box.top, bottom: box.bottom};
        }));
        if (width >= 1280) {
          assert.ok(input.right <= answer.left, 'input beside the answer');
        } else {
          assert.ok(input.bottom <= answer.top, 'input above the answer');
        }
        await page.screenshot({path: path.join(screenshotDir, `${name}-${width}x${height}.png`),
                               fullPage: true});
        await page.close();
      }
    });
  }

  test('a large lossy design shows the first rows of its grid and tableau, and says how many',
       async () => {
    const lines = [];
    for (let c = 0; c < 120; ++c) {
      lines.push(Array.from({length: 6}, (_, k) => `n${(c * 3 + k * 67) % 400}`).join(','));
    }
    lines.push('');
    for (let i = 0; i < 400; ++i) {
      lines.push(`n${i}->n${(i * 7 + 1) % 400}`);
    }
    const file = path.join(scratch, 'lossy120.txt');
    fs.writeFileSync(file, lines.join('\n') + '\n');
    const page = await b.open(browser);
    await b.openFile(page, file);
    const expected = fdexplainReport(file);
    assert.equal(expected.joinLine, 'join: lossy');
    const seen = await page.evaluate(() => ({
      gridRows: document.querySelectorAll('#grid tbody tr').length,
      gridNames: document.querySelectorAll('#grid thead th.name').length,
      tableauRows: document.querySelectorAll('#tableau tbody tr').length,
      gridSize: document.getElementById('grid-size').textContent,
      tableauSize: document.getElementById('tableau-size').textContent,
    }));
    assert.ok(seen.gridRows >= 1 && seen.gridRows < 120, String(seen.gridRows));
    assert.ok(seen.gridNames >= 1 && seen.gridNames <= 400, String(seen.gridNames));
    // The rows shown and the joined row.
    assert.equal(seen.tableauRows, seen.gridRows + 1);
    assert.match(seen.gridSize, new RegExp(`the first ${seen.gridRows} of its 120 components`));
    assert.match(seen.tableauSize, new RegExp(`first ${seen.gridRows} of its 120 rows`));
    if (seen.gridNames < 400) {
      assert.match(seen.gridSize, new RegExp(`the first ${seen.gridNames} of its 400 names`));
      assert.match(seen.tableauSize, new RegExp(`first ${seen.gridNames} of its 400 columns`));
    }
    await page.close();
  });
});
