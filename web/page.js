// The page's script: it takes the input's bytes (typed, from a file, from
// the address or from the examples), hands them to the worker that runs
// fdexplain's core, and shows what comes back (the drawings are in
// page_draw.js, which stands before this text). It decides nothing itself.
//
// Hooks for tests and scripts: #input is the input box, #verdict holds
// exactly the verdict line, #report the dependency lines exactly as fdexplain
// writes them (each with its line end), each listed line an element with
// data-dependency="N" that chooses it; #grid is the decomposition, a header
// cell per name (th.name) which, once a dependency is chosen, carries
// data-mark. document.body.dataset.runs counts the finished runs,
// dataset.choices the finished choices (dataset.chosen the last one's
// number), and window.fdexplainPage.lastRunMs is the last run's time from
// the input to the rendered result.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const draw = fdexplainDraw;
  const decoder = new TextDecoder('utf-8');
  const encoder = new TextEncoder();

  // Inputs larger than this are not shown in the box (they are used all the
  // same); of a longer list of dependencies the first lines are shown, more
  // on demand.
  const kShownInputBytes = 64 * 1024;
  const kListedLines = 200;
  // Chromium takes addresses up to 2 MB; a longer link would be cut.
  const kLongestLink = 2 * 1024 * 1024;

  const page = {runs: 0, lastRunMs: NaN};
  window.fdexplainPage = page;

  // The input: its exact bytes and the name fdexplain's warnings give it.
  let inputBytes = new Uint8Array(0);
  let inputName = 'input';
  let dependencyCount = 0;
  // The last run's answer, and the dependency lines not yet in the list.
  let shownAnswer = null;
  let unlisted = '';
  // The whole text report, asked for with the run's answer: a promise of the
  // worker's answer to 'text'.
  let wholeReport = null;

  // --- The worker -------------------------------------------------------

  const workerUrl = URL.createObjectURL(
      new Blob([$('worker-source').textContent], {type: 'text/javascript'}));
  let worker = null;
  let nextId = 1;
  const pending = new Map();

  function startWorker() {
    worker = new Worker(workerUrl);
    worker.onmessage = (event) => {
      const answer = event.data;
      const waiting = pending.get(answer.id);
      pending.delete(answer.id);
      if (waiting) {
        waiting.resolve(answer);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failAll(`the page's worker failed: ${event.message}`);
    };
  }

  function failAll(message) {
    for (const waiting of pending.values()) {
      waiting.reject(new Error(message));
    }
    pending.clear();
  }

  function ask(kind, fields = {}, transfer = []) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, {resolve, reject});
      worker.postMessage({id, kind, ...fields}, transfer);
    });
  }

  // Stops whatever the worker is doing: a fresh one takes its place.
  function restartWorker(reason) {
    worker.terminate();
    failAll(reason);
    startWorker();
  }

  startWorker();

  // --- Busy state -------------------------------------------------------

  let busyCount = 0;
  function setBusy(busy, text) {
    busyCount += busy ? 1 : -1;
    const on = busyCount > 0;
    $('busy').hidden = !on;
    $('results').setAttribute('aria-busy', on ? 'true' : 'false');
    if (busy) {
      $('busy-text').textContent = text;
    }
  }

  $('cancel').addEventListener('click', () => {
    restartWorker('cancelled');
  });

  // --- Percent-encoded links ----------------------------------------------

  const unreserved = (b) => (b >= 0x30 && b <= 0x39) || (b >= 0x41 && b <= 0x5a) ||
      (b >= 0x61 && b <= 0x7a) || b === 0x2d || b === 0x2e || b === 0x5f || b === 0x7e;
  const hexDigits = '0123456789ABCDEF';

  function percentEncode(bytes) {
    const pieces = [];
    for (const b of bytes) {
      pieces.push(unreserved(b) ? String.fromCharCode(b) :
                                  '%' + hexDigits[b >> 4] + hexDigits[b & 15]);
    }
    return pieces.join('');
  }

  // The bytes a percent-encoded text stands for: %XX is the byte XX, any
  // other character its UTF-8 bytes. Never decoded to a string first, so
  // that bytes which are not UTF-8 (0xFF) come through.
  function percentDecode(text) {
    const bytes = new Uint8Array(text.length * 3);
    let size = 0;
    for (let i = 0; i < text.length;) {
      if (text[i] === '%' && /^[0-9a-fA-F]{2}$/.test(text.substr(i + 1, 2))) {
        bytes[size++] = parseInt(text.substr(i + 1, 2), 16);
        i += 3;
      } else {
        const character = String.fromCodePoint(text.codePointAt(i));
        const encoded = encoder.encode(character);
        bytes.set(encoded, size);
        size += encoded.length;
        i += character.length;
      }
    }
    return bytes.slice(0, size);
  }

  function linkTo(bytes) {
    const base = location.href.split('#')[0];
    return `${base}#input=${percentEncode(bytes)}`;
  }

  $('copy-link').addEventListener('click', async () => {
    const link = linkTo(inputBytes);
    const field = $('link');
    field.value = link;
    if (link.length > kLongestLink) {
      $('link-status').textContent =
          `This input is too large for a link (${link.length} characters; browsers take ` +
          'about 2 million). Share the file instead.';
      return;
    }
    try {
      await navigator.clipboard.writeText(link);
      $('link-status').textContent = 'The link is copied.';
    } catch {
      field.focus();
      field.select();
      $('link-status').textContent = 'The link is in the field above, selected: copy it from there.';
    }
  });

  // --- Setting the input --------------------------------------------------

  // Shows input `bytes` of `size` bytes from `source`; the bytes are only
  // read when the box shows them.
  function showInput(bytes, source, size = bytes.length) {
    $('examples').selectedIndex = 0;
    const box = $('input');
    box.value = size <= kShownInputBytes ? decoder.decode(bytes) : '';
    $('source').textContent = size <= kShownInputBytes ?
        `${source} (${size} bytes, used exactly; editing the box uses what is typed instead).` :
        `${source} (${size} bytes, too many to show here; they are used exactly).`;
  }

  function typedInput() {
    inputBytes = encoder.encode($('input').value);
    inputName = 'input';
  }

  $('input').addEventListener('input', () => {
    $('examples').selectedIndex = 0;
    typedInput();
    $('source').textContent = 'Typed in the box.';
  });
  $('input').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      decide(performance.now());
    }
  });
  $('decide').addEventListener('click', () => decide(performance.now()));

  // The worker reads the file for its run; the page reads it too, for the
  // box and the link (decide says when).
  $('file').addEventListener('change', () => {
    const started = performance.now();
    const file = $('file').files[0];
    if (!file) {
      return;
    }
    inputName = file.name;
    decide(started, file);
  });

  function inputFromAddress() {
    const hash = location.hash;
    if (!hash.startsWith('#input=')) {
      return false;
    }
    inputBytes = percentDecode(hash.slice('#input='.length));
    inputName = 'input';
    showInput(inputBytes, 'From the link');
    return true;
  }

  window.addEventListener('hashchange', () => {
    const started = performance.now();
    if (inputFromAddress()) {
      decide(started);
    }
  });

  // --- A run ----------------------------------------------------------------

  const resultIds = ['verdict', 'meaning', 'counts', 'join', 'trace', 'trace-title', 'status',
                     'repair-status', 'added', 'errors', 'normal-forms', 'grid-size', 'keys-of-r',
                     'report-size', 'tableau-size'];
  const hiddenIds = ['warnings-section', 'verdict-box', 'grid-section', 'dependencies-section',
                     'trace-section', 'join-section', 'tableau-box', 'lossless-tableau-box',
                     'tableau-caption', 'lossless-tableau-caption',
                     'repair-download', 'report-download', 'json-download', 'added', 'errors',
                     'normal-forms-section', 'repair-section', 'more-dependencies'];

  function clearResults() {
    for (const id of resultIds) {
      $(id).textContent = '';
    }
    $('verdict-box').className = 'verdict-box';
    $('warnings').replaceChildren();
    $('report').replaceChildren();
    for (const id of ['grid', 'tableau', 'lossless-tableau']) {
      $(id).tHead.replaceChildren();
      $(id).tBodies[0].replaceChildren();
    }
    for (const id of hiddenIds) {
      $(id).hidden = true;
    }
    dependencyCount = 0;
    shownAnswer = null;
    unlisted = '';
    wholeReport = null;
  }

  let currentRun = 0;

  // Decides inputBytes, or `file` when given, which the page then reads into
  // inputBytes and shows: one the box shows, before the result; a larger one
  // once the result is on screen, so that the page's read does not slow the
  // worker's.
  async function decide(started, file = null) {
    const run = ++currentRun;
    if (busyCount > 0) {
      restartWorker('replaced by a newer input');
    }
    clearResults();
    const source = `From the file ${file?.name}`;
    const read = async () => {
      const buffer = await file.arrayBuffer();
      if (run === currentRun) {
        inputBytes = new Uint8Array(buffer);
        showInput(inputBytes, source);
      }
    };
    const bytes = file ? null : inputBytes.slice();
    const size = file ? file.size : bytes.length;
    const reading = file && size <= kShownInputBytes ? read() : null;
    if (file && !reading) {
      showInput(null, source, size);
    }
    setBusy(true, `Deciding ${size} bytes…`);
    try {
      const input = file ? {file} : {bytes: bytes.buffer};
      const answer = await ask('explain', {...input, name: inputName, listed: kListedLines},
                               file ? [] : [bytes.buffer]);
      await reading;
      if (run !== currentRun) {
        return;
      }
      if (!answer.failure && answer.status !== 2) {
        // Copied out while the page draws the rest.
        wholeReport = ask('text');
        wholeReport.catch(() => {});
      }
      render(answer);
    } catch (error) {
      if (run === currentRun) {
        $('status').textContent = `Not decided: ${error.message}.`;
      }
    } finally {
      setBusy(false);
    }
    if (run !== currentRun) {
      return;
    }
    // Done once the result is on screen: after the next frame.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    page.lastRunMs = performance.now() - started;
    // What is out of view follows: the rest of the list and the download.
    if (file && !reading) {
      await read().catch(() => {});
    }
    await takeWholeReport(run);
    if (run !== currentRun) {
      return;
    }
    page.runs += 1;
    document.body.dataset.runs = String(page.runs);
    // Then the first lost dependency (else the first) is drawn on the grid.
    if (shownAnswer && dependencyCount > 0) {
      choose(shownAnswer.lost.length > 0 ? shownAnswer.lost[0].dependency : 1, false);
    }
  }

  function render(answer) {
    if (answer.failure) {
      $('status').textContent = `Not decided: ${answer.failure}.`;
      return;
    }
    if (answer.errors) {
      renderWarnings(answer);
    }
    if (answer.status === 2) {
      $('status').textContent = 'fdexplain could not decide this input:';
      $('errors').textContent = answer.errors;
      $('errors').hidden = false;
      return;
    }
    shownAnswer = answer;
    dependencyCount = answer.count;
    renderVerdict(answer);
    renderGrid(answer);
    renderDependencies(answer);
    renderJoin(answer);
    $('normal-forms').textContent = answer.normalFormsText;
    $('normal-forms-section').hidden = answer.normalFormsText === '';
    $('repair-section').hidden = false;
    $('json-download').hidden = false;
  }

  // Puts the text report that `wholeReport` brings behind the listed lines
  // and offers it for download.
  async function takeWholeReport(run) {
    if (wholeReport === null) {
      return;
    }
    try {
      const answer = await wholeReport;
      if (run !== currentRun) {
        return;
      }
      if (answer.failure) {
        $('status').textContent = `No text report: ${answer.failure}`;
        return;
      }
      const textReport = new Uint8Array(answer.text);
      unlisted = decoder.decode(textReport.subarray(shownAnswer.listedEnd, answer.reportEnd));
      $('report-rest').textContent = unlisted;
      $('more-dependencies').hidden = unlisted === '';
      offerDownload($('report-download'), textReport, `${baseName()}.report.txt`);
    } catch (error) {
      if (run === currentRun) {
        $('status').textContent = `No text report: ${error.message}.`;
      }
    }
  }

  const plural = (count, word) => `${count} ${word}${count === 1 ? '' : 's'}`;

  // The verdict and, beside it, what it means.
  function renderVerdict(answer) {
    const {lost} = answer.counts;
    const warned = answer.warnings.length;
    $('verdict').textContent = answer.verdict;
    $('verdict-box').className =
        `verdict-box ${answer.status === 0 ? 'preserved' : 'lost'}${warned ? ' warned' : ''}`;
    const dependencies = answer.count === 1 ? 'dependency' : 'dependencies';
    const meaning = lost === 0 ? `every dependency is preserved` :
                                 `${lost} of ${answer.count} ${dependencies} ${lost === 1 ? 'is' : 'are'} lost`;
    const warnings = warned ? `, with ${plural(warned, 'warning')} about the input` : '';
    const join = answer.join.lossless ? 'lossless' : 'lossy';
    $('meaning').textContent =
        `${meaning[0].toUpperCase()}${meaning.slice(1)}${warnings}; the join is ${join}.`;
    $('counts').textContent = answer.countLine;
    $('verdict-box').hidden = false;
  }

  // For each [shown, total, noun] cut short, "`lead` shown of its total noun".
  function cutParts(lead, counts) {
    return counts.filter(([shown, total]) => shown < total)
        .map(([shown, total, noun]) => `${lead} ${shown} of its ${total} ${noun}`);
  }

  function renderGrid(answer) {
    const {grid} = answer;
    draw.drawGrid($('grid'), answer);
    const parts = cutParts('the first', [
      [grid.rows.length, grid.rowCount, 'components'],
      [grid.columns.length, grid.columnCount, 'names'],
    ]);
    $('grid-size').textContent = parts.length === 0 ? '' :
        `The grid shows ${parts.join(' and ')}; the JSON report holds them all.`;
    $('keys-of-r').textContent =
        answer.relationKeys === undefined ? '' : `Keys of R: ${answer.relationKeys}`;
    $('grid-section').hidden = false;
  }

  // The dependency lines, the first kListedLines as options; the rest wait,
  // as one text, in a hidden element at the end of the list, which
  // takeWholeReport fills.
  function renderDependencies(answer) {
    const rest = draw.element('span', {id: 'report-rest', hidden: true});
    $('report').append(rest);
    listLines(answer.listedLines);
    $('report').classList.toggle('only-lost', $('only-lost').checked);
    $('trace-number').max = String(Math.max(answer.count, 1));
    $('dependencies-section').hidden = false;
  }

  // Moves the next kListedLines lines from the hidden text into the list.
  function listMore() {
    let end = 0;
    let count = 0;
    while (count < kListedLines && end < unlisted.length) {
      end = unlisted.indexOf('\n', end) + 1;
      count += 1;
    }
    const text = unlisted.slice(0, end);
    unlisted = unlisted.slice(end);
    $('report-rest').textContent = unlisted;
    $('more-dependencies').hidden = unlisted === '';
    listLines(text);
  }

  // Adds an option per line of `text` (whole lines) to the list, before the
  // hidden rest.
  function listLines(text) {
    const first = $('report').querySelectorAll('[role=option]').length + 1;
    const lines = text.split('\n');
    lines.pop();
    draw.addDependencies($('report-rest'), lines, first, shownAnswer.preserved);
    if (first === 1 && lines.length > 0) {
      $('report').firstChild.tabIndex = 0;
    }
    const listed = first + lines.length - 1;
    $('report-size').textContent = listed === dependencyCount ? '' :
        `The list shows the first ${listed} of ${dependencyCount} dependencies; the number ` +
        'field chooses any.';
  }

  $('more-dependencies').addEventListener('click', () => listMore());
  $('only-lost').addEventListener('change', () => {
    $('report').classList.toggle('only-lost', $('only-lost').checked);
  });
  // Each warning as fdexplain writes it; where the core gave its lines and
  // the box shows the input, a button selects those lines in the box.
  function renderWarnings(answer) {
    const list = $('warnings');
    const lines = answer.errors.split('\n').filter((line) => line !== '');
    lines.forEach((line, w) => {
      const item = document.createElement('li');
      const text = document.createElement('code');
      text.textContent = line;
      item.append(text);
      const where = answer.warnings ? answer.warnings[w] : undefined;
      if (where && $('input').value !== '') {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = where.last_line === where.line ? `Show line ${where.line}` :
                                                              `Show lines ${where.line} to ${where.last_line}`;
        button.addEventListener('click', () => selectLines(where.line, where.last_line));
        item.append(' ', button);
      }
      list.append(item);
    });
    $('warnings-section').hidden = list.children.length === 0;
  }

  // Where line `line` (from 1) of `text` starts; its length past the end.
  function lineStart(text, line) {
    let at = 0;
    for (let n = 1; n < line; ++n) {
      const end = text.indexOf('\n', at);
      if (end < 0) {
        return text.length;
      }
      at = end + 1;
    }
    return at;
  }

  function selectLines(first, last) {
    const box = $('input');
    const start = lineStart(box.value, first);
    const end = box.value.indexOf('\n', lineStart(box.value, last));
    box.focus();
    box.setSelectionRange(start, end < 0 ? box.value.length : end);
  }

  // The join line and the final tableau, lossless or lossy, its first rows.
  function renderJoin(answer) {
    $('join').textContent = answer.joinLine;
    const {tableau, grid, join} = answer;
    $('join-section').hidden = false;
    if (!tableau) {
      return;
    }
    const id = join.lossless ? 'lossless-tableau' : 'tableau';
    draw.drawTableau($(id), grid.columns, tableau.rows, join.lossless ? null : join.joined);
    $(`${id}-box`).hidden = false;
    $(`${id}-caption`).hidden = false;
    const parts = cutParts('its first', [
      [tableau.rows.length, tableau.row_count, 'rows'],
      [grid.columns.length, grid.columnCount, 'columns'],
    ]);
    $('tableau-size').textContent = parts.length === 0 ? '' :
        `The tableau shows ${parts.join(' and ')}; the JSON report holds it whole.`;
  }

  function baseName() {
    return inputName.replace(/\.txt$/, '') || 'input';
  }

  function offerDownload(link, bytes, name) {
    if (link.href.startsWith('blob:')) {
      URL.revokeObjectURL(link.href);
    }
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = name;
    link.hidden = false;
  }

  // --- On demand: a dependency, the repair, the JSON report -------------------

  // Line `number` (from 1) of the text report `textReport`, decoded.
  function reportLine(textReport, number) {
    let at = 0;
    for (let k = 1; k < number; ++k) {
      at = textReport.indexOf(10, at) + 1;
    }
    return decoder.decode(textReport.subarray(at, textReport.indexOf(10, at)));
  }

  // Chooses dependency `number`: marks it in the list and its names on the
  // grid, and shows its trace. Moves the focus to it when `focus`.
  let currentChoice = 0;
  async function choose(number, focus = true) {
    $('trace-number').value = String(number);
    if (!Number.isInteger(number) || number < 1 || number > dependencyCount) {
      $('trace-title').textContent = dependencyCount === 0 ?
          'There is no dependency to choose.' :
          `There is no dependency ${number}: give a number from 1 to ${dependencyCount}.`;
      $('trace-section').hidden = false;
      return;
    }
    const choice = ++currentChoice;
    const run = currentRun;
    const report = wholeReport;
    selectOption(number, focus);
    try {
      const answer = await ask('choose', {number});
      if (choice !== currentChoice || run !== currentRun) {
        return;
      }
      if (answer.failure) {
        $('trace-title').textContent = `No trace: ${answer.failure}`;
        return;
      }
      // The worker answered for the whole report before this.
      const textReport = new Uint8Array((await report).text);
      showChoice(number, answer, textReport);
    } catch (error) {
      $('trace-title').textContent = `No trace: ${error.message}.`;
    }
    document.body.dataset.chosen = String(number);
    document.body.dataset.choices = String(Number(document.body.dataset.choices || 0) + 1);
  }

  function showChoice(number, answer, textReport) {
    draw.markGrid($('grid'), shownAnswer.grid.keys, {
      left: answer.left,
      right: answer.right,
      reached: answer.preserved ? [] : answer.reached,
      missing: answer.preserved ? [] : answer.missing,
    });
    draw.drawTrace($('trace-table'), answer);
    $('trace').textContent = answer.trace;
    const none = answer.preserved ? ' (no step: its right side lies within its left side)' :
                                    ' (no step: no component adds a name to its left side)';
    $('trace-title').textContent =
        `Dependency ${number}: ${reportLine(textReport, number)}${answer.steps.length === 0 ? none : ''}`;
    $('trace-box').hidden = answer.steps.length === 0;
    $('trace-section').hidden = false;
  }

  // The list's option for dependency `number` becomes the selected one and
  // the one the Tab key reaches; when `focus`, it takes the focus.
  function selectOption(number, focus) {
    const list = $('report');
    for (const option of list.querySelectorAll('[aria-selected=true]')) {
      option.setAttribute('aria-selected', 'false');
      option.tabIndex = -1;
    }
    const option = list.querySelector(`[data-dependency="${number}"]`);
    if (!option) {
      return;
    }
    list.querySelector('[tabindex="0"]')?.setAttribute('tabindex', '-1');
    option.setAttribute('aria-selected', 'true');
    option.tabIndex = 0;
    if (focus) {
      option.focus();
    }
  }

  $('report').addEventListener('click', (event) => {
    const option = event.target.closest('[data-dependency]');
    if (option) {
      choose(Number(option.dataset.dependency));
    }
  });
  // Up and Down move between the shown options, Home and End to the ends;
  // Enter or Space chooses.
  $('report').addEventListener('keydown', (event) => {
    const option = event.target.closest('[data-dependency]');
    if (!option) {
      return;
    }
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      choose(Number(option.dataset.dependency));
      return;
    }
    const options = [...$('report').querySelectorAll('[role=option]')]
        .filter((item) => item.offsetParent !== null);
    const at = options.indexOf(option);
    const to = {ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: options.length - 1}[event.key];
    if (to === undefined || !options[to]) {
      return;
    }
    event.preventDefault();
    option.tabIndex = -1;
    options[to].tabIndex = 0;
    options[to].focus();
  });

  $('trace-button').addEventListener('click', () => {
    choose(Number($('trace-number').value));
  });
  $('trace-number').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      choose(Number($('trace-number').value));
    }
  });

  // An example replaces the input and is decided at once.
  function openExample(text) {
    $('input').value = text;
    typedInput();
    $('source').textContent = 'An example, in the box.';
    decide(performance.now());
  }

  $('examples').addEventListener('change', () => {
    if ($('examples').value !== '') {
      openExample($('examples').value);
    }
  });

  $('repair').addEventListener('click', async () => {
    if (shownAnswer === null) {
      $('repair-status').textContent = 'Decide an input first.';
      return;
    }
    setBusy(true, 'Computing the repair…');
    try {
      const answer = await ask('repair');
      if (answer.failure) {
        $('repair-status').textContent = `No repair: ${answer.failure}`;
        return;
      }
      const added = answer.added === '' ? 0 : answer.added.split('\n').length - 1;
      $('repair-status').textContent = added === 0 ?
          'Nothing to add: every dependency is preserved.' :
          `${added} component${added === 1 ? '' : 's'} to add:`;
      $('added').textContent = answer.added;
      $('added').hidden = added === 0;
      offerDownload($('repair-download'), new Uint8Array(answer.repaired),
                    `${baseName()}.repaired.txt`);
    } catch (error) {
      $('repair-status').textContent = `No repair: ${error.message}.`;
    } finally {
      setBusy(false);
    }
  });

  $('json-download').addEventListener('click', async () => {
    setBusy(true, 'Writing the JSON report…');
    try {
      const answer = await ask('json');
      if (answer.failure) {
        $('status').textContent = `No JSON report: ${answer.failure}`;
        return;
      }
      const link = document.createElement('a');
      offerDownload(link, new Uint8Array(answer.json), `${baseName()}.json`);
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    } catch (error) {
      $('status').textContent = `No JSON report: ${error.message}.`;
    } finally {
      setBusy(false);
    }
  });

  // --- Start --------------------------------------------------------------

  // A first visit shows an example decided.
  if (inputFromAddress()) {
    decide(performance.now());
  } else {
    $('examples').selectedIndex = 1;
    openExample($('examples').value);
  }
})();
